#pragma once
// A facade wall of a building body: the faces of one plane side (a facade segment, the base or
// the roof) with its outline, corners, normal and facade properties. The faces belong to the
// body; the wall refers to them.
//
// The wall answers what the rest of the program asks of one side of a building: whether a segment
// crosses it from the front or from behind, whether a point or a segment lies on it, whether a
// mirror reflection falls on it, its size, and where a line in plan meets it. The questions only
// read the wall: the parallel point calculations ask them from their tasks.

#include <array>
#include <cstdint>
#include <vector>

#include "core/GeometryTypes.h"
#include "core/WorldBasis.h"
#include "world/bodies/PropertyRecords.h"

class TBody;
class TFace;
class TMyVertex;

// The coarse tolerance in square metres with which a segment's ends lie on a wall: room walls
// and storey outlines lie on the facade only to within their drawing accuracy.
inline constexpr double kSegmentOnWallAreaTolerance = 0.1;

// p lies in the face as SegmentOnWall asks it of each end of a segment: the areas p makes with the
// face's edges add up to the face's own within the coarse tolerance.
bool PointOnWallFace(const TFace& f, const TXYZ& p);

// Wall kinds (tip).
inline constexpr std::uint8_t kWallFacade = 0;
inline constexpr std::uint8_t kWallBase = 1;
inline constexpr std::uint8_t kWallRoof = 2;

class TWall : public TWorldBasis {
 public:
  // Copies the body's colours and its common facade record.
  explicit TWall(TBody* fParentBody);
  const char* ClassName() const override { return "TWall"; }
  // The body, the faces and the outline; an outline that loses a vertex is cleared.
  void WalkReferences(TReferenceWalk& walk) override;

  TBody* ParentBody = nullptr;
  std::uint8_t tip = kWallFacade;
  // Closed outline: outline vertices in ring order, the first repeated at the end.
  std::vector<TMyVertex*> Bound;
  std::array<TXYZ, 2> BoundBox{};
  // Corners of a four-cornered wall in ring order from the lower start.
  std::array<TXYZ, 4> Points{};
  std::vector<TFace*> WallFaces;
  TXYZ Normal;
  TWallProps Props;
  TColor FaceColor = 0;
  TColor RibColor = 0;

  // Chains the feature edges of the faces into Bound, from the first one on, each step taking the
  // earliest listed edge not taken yet at the last vertex; then SetBoundBox. Edges that do not
  // chain into one outline leave Bound empty.
  void BuildBound();
  // BoundBox from Bound and, for four corners, Points from the first corner whose outline segment
  // lies exactly at the lowest height. Nothing while Bound is empty.
  void SetBoundBox();
  // The mirror reflection from FromPnt to ToPnt on the wall: RefPnt on the plane of the first face
  // and inside one of the faces (PointFace; none when false).
  bool CanReflect(const TXYZ& FromPnt, const TXYZ& ToPnt, TXYZ& RefPnt, TFace*& PointFace,
                  double ZeroRadius) const;
  // The first face (list order) the segment enters from the front / leaves through from behind.
  bool HasFrontIntersect(const TXYZ& p1, const TXYZ& p2, TXYZ& Intersect2, TFace*& SecFace) const;
  bool HasBackIntersect(const TXYZ& p1, const TXYZ& p2, TXYZ& Intersect2, TFace*& SecFace) const;
  // p lies in a face of the wall (area test, 0.0001 square metres); PointFace the first such face.
  bool PointOnWall(const TXYZ& p, TFace*& PointFace) const;
  bool PointOnWall(const TXYZ& p) const;
  // Each end of the segment lies in some face of the wall within 0.1 square metres.
  bool SegmentOnWall(const TXYZ& p1, const TXYZ& p2) const;
  double GetWallHeight() const;
  // The length of the first outline segment; 0 for a wall without an outline.
  double GetWallWidth() const;
  // The wall's foot and top where the plan segment p1-p2 crosses the first outline segment; empty
  // when they do not cross or the wall has no outline.
  TAXYZ GetWallLine(const TXYZ& p1, const TXYZ& p2) const;
  double WallSurface() const;
  // Back to the body's common facade record (its NoDefault included).
  void SetDefault();
  void SetNoDefault();
  // The light coefficients of the newly named facade material.
  void ChangeProps();
  // After the wall's thickness was edited: the storeys rebuild their outlines, the wall keeps its
  // own record, and the views repaint.
  void OnChangeWidth();
};
