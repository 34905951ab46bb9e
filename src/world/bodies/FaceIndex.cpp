#include "world/bodies/FaceIndex.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "core/PositionMarks.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/SectionMesh.h"

namespace {

// Which faces a thread's current candidate walk has taken already: the copies of a face filed in
// several cells are dropped as they are met.
thread_local TPositionMarks takenMarks;

// At most this many columns and rows: a body of many tiny faces spread far gets larger cells.
constexpr int kMaxCellsPerAxis = 4096;
// The smallest cell (m), for bodies whose faces all lie on one spot.
constexpr double kMinCellSize = 1e-3;

struct TPlanBox {
  double xMin, yMin, xMax, yMax;
  bool finite;
};

TPlanBox PlanBoxOf(const TFace& face) {
  TPlanBox box{INFINITY, INFINITY, -INFINITY, -INFINITY, true};
  for (const TFaceNode& node : face.Nodes) {
    const TXYZ& p = node.v->pnt;
    box.xMin = std::min(box.xMin, p.x);
    box.yMin = std::min(box.yMin, p.y);
    box.xMax = std::max(box.xMax, p.x);
    box.yMax = std::max(box.yMax, p.y);
  }
  box.finite = std::isfinite(box.xMin) && std::isfinite(box.yMin) && std::isfinite(box.xMax) &&
               std::isfinite(box.yMax);
  box.xMin -= TFaceIndex::kFaceBoxMargin;
  box.yMin -= TFaceIndex::kFaceBoxMargin;
  box.xMax += TFaceIndex::kFaceBoxMargin;
  box.yMax += TFaceIndex::kFaceBoxMargin;
  return box;
}

std::vector<TBoxTree::TItemBox> SpaceBoxesOf(const std::vector<const TFace*>& faces) {
  std::vector<TBoxTree::TItemBox> boxes;
  boxes.reserve(faces.size());
  for (const TFace* face : faces) {
    TBoxTree::TItemBox box{{INFINITY, INFINITY, INFINITY}, {-INFINITY, -INFINITY, -INFINITY}};
    const auto grow = [&box](const TXYZ& p) {
      box.Min = {std::min(box.Min.x, p.x), std::min(box.Min.y, p.y), std::min(box.Min.z, p.z)};
      box.Max = {std::max(box.Max.x, p.x), std::max(box.Max.y, p.y), std::max(box.Max.z, p.z)};
    };
    // The ends of the face's edges are what a section tests; they are its nodes.
    for (const TFaceNode& node : face->Nodes) {
      if (node.v != nullptr) grow(node.v->pnt);
    }
    for (const TFaceRib& rib : face->Ribs) {
      if (rib.e == nullptr) continue;
      if (rib.e->v1 != nullptr) grow(rib.e->v1->pnt);
      if (rib.e->v2 != nullptr) grow(rib.e->v2->pnt);
    }
    boxes.push_back(box);
  }
  return boxes;
}

bool Finite(const TXYZ& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

TFaceIndex::TFaceIndex(const std::vector<const TFace*>& faces)
    : faces_(faces), planeTree_(SpaceBoxesOf(faces)), sectionMesh_(TSectionMesh::Make(faces)) {
  std::vector<TPlanBox> boxes;
  boxes.reserve(faces_.size());
  double xMin = INFINITY, yMin = INFINITY, xMax = -INFINITY, yMax = -INFINITY;
  int finiteCount = 0;
  for (const TFace* face : faces_) {
    boxes.push_back(PlanBoxOf(*face));
    const TPlanBox& box = boxes.back();
    if (!box.finite) continue;
    ++finiteCount;
    xMin = std::min(xMin, box.xMin);
    yMin = std::min(yMin, box.yMin);
    xMax = std::max(xMax, box.xMax);
    yMax = std::max(yMax, box.yMax);
  }
  if (finiteCount > 0) {
    const double width = std::max(xMax - xMin, kMinCellSize);
    const double depth = std::max(yMax - yMin, kMinCellSize);
    cellSize_ = std::max({std::sqrt(width * depth * kFacesPerCell / finiteCount), kMinCellSize,
                          width / kMaxCellsPerAxis, depth / kMaxCellsPerAxis});
    x0_ = xMin;
    y0_ = yMin;
    columns_ = std::clamp(static_cast<int>(std::ceil(width / cellSize_)), 1, kMaxCellsPerAxis);
    rows_ = std::clamp(static_cast<int>(std::ceil(depth / cellSize_)), 1, kMaxCellsPerAxis);
  }

  // Two passes over the faces: count the faces of each cell, then file them in list order.
  const std::size_t cellCount = static_cast<std::size_t>(columns_) * rows_;
  std::vector<int> counts(cellCount + 1, 0);
  std::vector<char> filed(faces_.size(), 0);
  for (std::size_t i = 0; i < faces_.size(); ++i) {
    const TPlanBox& box = boxes[i];
    const TCellRange cs = box.finite ? Columns(box.xMin, box.xMax) : TCellRange{};
    const TCellRange rs = box.finite ? Rows(box.yMin, box.yMax) : TCellRange{};
    const std::size_t spanned = static_cast<std::size_t>(std::max(0, cs.last - cs.first + 1)) *
                                static_cast<std::size_t>(std::max(0, rs.last - rs.first + 1));
    if (spanned == 0 || spanned > kMaxCellsPerFace) {
      wide_.push_back(static_cast<int>(i));
      continue;
    }
    filed[i] = 1;
    for (int r = rs.first; r <= rs.last; ++r)
      for (int c = cs.first; c <= cs.last; ++c) ++counts[Cell(c, r) + 1];
  }
  std::partial_sum(counts.begin(), counts.end(), counts.begin());
  cellStart_ = counts;
  cellFaces_.resize(static_cast<std::size_t>(counts.back()));
  std::vector<int> next(counts.begin(), counts.end() - 1);
  cellHeights_.assign(cellCount, {});
  for (std::size_t i = 0; i < faces_.size(); ++i) {
    if (!filed[i]) continue;
    const TCellRange cs = Columns(boxes[i].xMin, boxes[i].xMax);
    const TCellRange rs = Rows(boxes[i].yMin, boxes[i].yMax);
    double low = INFINITY, high = -INFINITY;
    for (const TFaceNode& node : faces_[i]->Nodes) {
      low = std::min(low, node.v->pnt.z);
      high = std::max(high, node.v->pnt.z);
    }
    // A height that is not a number spans everything.
    if (!std::isfinite(low) || !std::isfinite(high)) {
      low = -INFINITY;
      high = INFINITY;
    }
    for (int r = rs.first; r <= rs.last; ++r) {
      for (int c = cs.first; c <= cs.last; ++c) {
        const std::size_t cell = Cell(c, r);
        cellFaces_[static_cast<std::size_t>(next[cell]++)] = static_cast<int>(i);
        cellHeights_[cell].low = std::min(cellHeights_[cell].low, low);
        cellHeights_[cell].high = std::max(cellHeights_[cell].high, high);
      }
    }
  }
}

TFaceIndex::~TFaceIndex() = default;

TFaceIndex::TCellRange TFaceIndex::Span(double lo, double hi, double origin, int count) const {
  TCellRange range;
  if (count == 0 || !(hi >= origin) || !(lo <= origin + count * cellSize_)) return range;
  const double last = count - 1.0;
  range.first = static_cast<int>(std::clamp(std::floor((lo - origin) / cellSize_), 0.0, last));
  range.last = static_cast<int>(std::clamp(std::floor((hi - origin) / cellSize_), 0.0, last));
  return range;
}

void TFaceIndex::Candidates(const TXYZ& p1, const TXYZ& p2, std::vector<int>& out) const {
  out.clear();
  if (!Finite(p1) || !Finite(p2)) {
    // No plan walk for such a segment: every face is a candidate, as in the scan.
    out.resize(faces_.size());
    std::iota(out.begin(), out.end(), 0);
    return;
  }
  const double margin = kFaceBoxMargin;
  const double sxMin = std::min(p1.x, p2.x);
  const double sxMax = std::max(p1.x, p2.x);
  const double dx = p2.x - p1.x;
  // The plan y of the segment at x (x within the segment's x range).
  const auto yAt = [&](double x) {
    if (dx == 0) return p1.y;
    const double t = std::clamp((x - p1.x) / dx, 0.0, 1.0);
    return p1.y + t * (p2.y - p1.y);
  };
  // The part of the segment over a cell, widened by the margin, as the parameters along it.
  const double dy = p2.y - p1.y;
  const double dz = p2.z - p1.z;
  const auto along = [](double lo, double hi, double start, double d, double& tLo, double& tHi) {
    if (d == 0) return;
    const double t1 = (lo - kFaceBoxMargin - start) / d;
    const double t2 = (hi + kFaceBoxMargin - start) / d;
    tLo = std::max(tLo, std::min(t1, t2));
    tHi = std::min(tHi, std::max(t1, t2));
  };
  const double heightRounding = 1e-9 * (std::fabs(p1.z) + std::fabs(p2.z));
  TPositionMarks& taken = takenMarks;
  taken.Start(faces_.size());
  const TCellRange columns = Columns(sxMin - margin, sxMax + margin);
  for (int c = columns.first; c <= columns.last; ++c) {
    const double xLo = std::clamp(x0_ + c * cellSize_, sxMin, sxMax);
    const double xHi = std::clamp(x0_ + (c + 1) * cellSize_, sxMin, sxMax);
    double yLo = std::min(yAt(xLo), yAt(xHi));
    double yHi = std::max(yAt(xLo), yAt(xHi));
    if (dx == 0) {
      yLo = std::min(p1.y, p2.y);
      yHi = std::max(p1.y, p2.y);
    }
    double tColumnLo = 0, tColumnHi = 1;
    along(x0_ + c * cellSize_, x0_ + (c + 1) * cellSize_, p1.x, dx, tColumnLo, tColumnHi);
    const TCellRange rows = Rows(yLo - margin, yHi + margin);
    for (int r = rows.first; r <= rows.last; ++r) {
      const std::size_t cell = Cell(c, r);
      // The heights the segment passes at over the cell: a crossing in the cell lies among its
      // faces' heights.
      double tLo = tColumnLo, tHi = tColumnHi;
      along(y0_ + r * cellSize_, y0_ + (r + 1) * cellSize_, p1.y, dy, tLo, tHi);
      // The segment passes beside the widened cell.
      if (tLo > tHi) continue;
      const double zA = p1.z + tLo * dz;
      const double zB = p1.z + tHi * dz;
      const THeights& heights = cellHeights_[cell];
      const double slack =
          kFaceHeightMargin + heightRounding + 1e-9 * (std::fabs(heights.low) + std::fabs(heights.high));
      if (std::min(zA, zB) > heights.high + slack || std::max(zA, zB) < heights.low - slack) continue;
      for (int k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
        const int face = cellFaces_[static_cast<std::size_t>(k)];
        if (taken.Take(face)) out.push_back(face);
      }
    }
  }
  // The faces kept aside are in no cell.
  out.insert(out.end(), wide_.begin(), wide_.end());
  std::sort(out.begin(), out.end());
}
