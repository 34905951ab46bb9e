#pragma once
// A plan grid index of a body's faces for the segment and ground-probe questions. For a segment it
// gives the list positions of every face that the segment may cross, in ascending order, so that a
// question walking the candidates instead of the whole list meets the faces in the same order and
// gives exactly the scan's answer: the same nearest face (the earliest among equal distances), the
// same crossing lists in the same order.
//
// Why the candidates are enough: a crossing lies on the segment and inside the face, so its plan
// position lies on the segment's plan projection and in the face's plan box. Every face is filed in
// every cell its plan box (widened by kFaceBoxMargin) touches, and the walk takes every cell the
// projection (widened the same way) touches. A face whose box spans very many cells is kept aside
// and is a candidate of every segment. Each cell also keeps the heights its faces span: a crossing
// in the cell lies at a height of its face, so a cell over whose faces (or under whose faces) the
// segment passes all the way through the cell, by more than kFaceHeightMargin, gives none of its
// faces; the face of a crossing is filed in the cell the crossing lies in, where it is taken.
//
// For a plane the index gives the faces whose box in space the plane may pass through: a section
// walks from those in list order, as it would from the whole list, and walks over the flat layout
// of the mesh the index keeps (TSectionMesh).
//
// The index is a snapshot of the faces' positions: the body drops it whenever its mesh changes and
// builds it again in the preparation of a calculation (TBody::BuildFaceIndex).

#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "core/BoxTree.h"
#include "core/GeometryTypes.h"

class TFace;
class TSectionMesh;

class TFaceIndex {
 public:
  // Plan boxes are widened by this much (m): a crossing point computed from the face's plane may
  // stray from the exact triangle by rounding.
  static constexpr double kFaceBoxMargin = 1e-6;
  // A cell's heights are widened by this much (m), and by a billionth of the heights: beyond the
  // rounding of a crossing, and the 1 mm within which a boundary hit may lie off its face.
  static constexpr double kFaceHeightMargin = 0.01;
  // A face whose box touches more cells than this is kept aside.
  static constexpr std::size_t kMaxCellsPerFace = 64;
  // About this many faces share a cell.
  static constexpr double kFacesPerCell = 2;

  // Indexes the faces in list order (their positions are the candidates' numbers).
  explicit TFaceIndex(const std::vector<const TFace*>& faces);
  ~TFaceIndex();
  TFaceIndex(const TFaceIndex&) = delete;
  TFaceIndex& operator=(const TFaceIndex&) = delete;

  // The positions of the faces the segment p1-p2 may cross, ascending, each once.
  void Candidates(const TXYZ& p1, const TXYZ& p2, std::vector<int>& out) const;

  // The positions of the faces that the plane A*x + B*y + C*z + D = 0 may pass through or come
  // within `tolerance` of (in plane value), ascending, each once: the faces a plane section meets.
  void NearPlane(double A, double B, double C, double D, double tolerance, std::vector<int>& out) const {
    planeTree_.NearPlane(A, B, C, D, tolerance, out);
  }

  // The face at a list position as it was when the index was made.
  const TFace* FaceAt(int position) const { return faces_[static_cast<std::size_t>(position)]; }
  std::size_t FaceCount() const { return faces_.size(); }

  // The faces laid out for the section walks; null when the mesh cannot be (see SectionMesh.h).
  const TSectionMesh* SectionMesh() const { return sectionMesh_.get(); }

 private:
  struct TCellRange {
    int first = 0;
    int last = -1;
  };
  // The cells (of count along an axis starting at origin) that [lo, hi] touches.
  TCellRange Span(double lo, double hi, double origin, int count) const;
  TCellRange Columns(double xMin, double xMax) const { return Span(xMin, xMax, x0_, columns_); }
  TCellRange Rows(double yMin, double yMax) const { return Span(yMin, yMax, y0_, rows_); }
  std::size_t Cell(int column, int row) const { return static_cast<std::size_t>(row) * columns_ + column; }

  std::vector<const TFace*> faces_;
  double x0_ = 0;
  double y0_ = 0;
  double cellSize_ = 1;
  int columns_ = 0;
  int rows_ = 0;
  // The faces of cell c are cellFaces_[cellStart_[c] .. cellStart_[c + 1]), ascending; their
  // corners' lowest and highest heights are cellHeights_[c].
  std::vector<int> cellStart_;
  std::vector<int> cellFaces_;
  struct THeights {
    double low = INFINITY;
    double high = -INFINITY;
  };
  std::vector<THeights> cellHeights_;
  // Faces kept aside, ascending.
  std::vector<int> wide_;
  // The faces' boxes in space, for the plane sections.
  TBoxTree planeTree_;
  std::unique_ptr<TSectionMesh> sectionMesh_;
};
