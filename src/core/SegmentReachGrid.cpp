#include "core/SegmentReachGrid.h"

#include "core/PositionMarks.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

bool Finite(const TXYZ& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// All six comparisons at once, without a branch each: which of them decides is a toss-up along a
// segment.
bool BeyondOneFace(const TXYZ& a, const TXYZ& b, const TXYZ& min, const TXYZ& max) {
  const bool below = ((a.x < min.x) & (b.x < min.x)) | ((a.y < min.y) & (b.y < min.y)) |
                     ((a.z < min.z) & (b.z < min.z));
  const bool above = ((a.x > max.x) & (b.x > max.x)) | ((a.y > max.y) & (b.y > max.y)) |
                     ((a.z > max.z) & (b.z > max.z));
  return below | above;
}

// The rounding of the walk's own sums is far below this share of the coordinates' magnitude.
constexpr double kWalkRounding = 1e-9;

struct TPlanRect {
  double minX = INFINITY;
  double minY = INFINITY;
  double maxX = -INFINITY;
  double maxY = -INFINITY;

  void Cover(const TSegmentReach& reach) {
    minX = std::min(minX, reach.Min().x);
    minY = std::min(minY, reach.Min().y);
    maxX = std::max(maxX, reach.Max().x);
    maxY = std::max(maxY, reach.Max().y);
  }
};

// The cell along one axis that holds v, the grid's first or last one for a place before or beyond
// it. Monotone in v (a difference and a product by a positive number round monotonically), so an
// item filed from its rectangle's ends lies in every range of cells taken between ends around it.
int CellOf(double v, double origin, double inverseCell, int count) {
  const double k = (v - origin) * inverseCell;
  if (!(k > 0)) return 0;
  if (k >= count - 1) return count - 1;
  return static_cast<int>(k);  // the whole part of a positive number
}

// The items a walk has met already, per thread.
thread_local TPositionMarks metMarks;

}  // namespace

TSegmentReachGrid::TSegmentReachGrid(const std::vector<TItem>& items) : items_(items) {
  finiteBox_.reserve(items.size());
  std::vector<int> filed;
  TPlanRect all;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const TItem& item = items[i];
    const bool finite = Finite(item.BoxMin) && Finite(item.BoxMax);
    finiteBox_.push_back(finite ? 1 : 0);
    if (!finite || item.Reach.IsEverywhere()) {
      apart_.push_back(static_cast<int>(i));
      continue;
    }
    filed.push_back(static_cast<int>(i));
    all.Cover(item.Reach);
  }
  const double wideX = (all.maxX - all.minX) * kWideShare;
  const double wideY = (all.maxY - all.minY) * kWideShare;
  TPlanRect rect;
  std::vector<int> narrow;
  for (int i : filed) {
    const TSegmentReach& reach = items_[static_cast<std::size_t>(i)].Reach;
    if (reach.Max().x - reach.Min().x > wideX || reach.Max().y - reach.Min().y > wideY) {
      apart_.push_back(i);
      continue;
    }
    narrow.push_back(i);
    rect.Cover(reach);
    perLength_ = std::max(perLength_, reach.PerLength());
    magnitude_ = std::max(magnitude_, reach.Magnitude());
  }
  std::sort(apart_.begin(), apart_.end());
  if (narrow.empty()) return;
  // Square cells, about kCellsPerItem of them per item over the rectangle of all the reaches.
  const double width = rect.maxX - rect.minX;
  const double height = rect.maxY - rect.minY;
  const double cells = kCellsPerItem * static_cast<double>(narrow.size());
  double cell = std::sqrt(width * height / cells);
  cell = std::max({cell, std::max(width, height) / kMaxCellsPerSide, 1e-3});
  originX_ = rect.minX;
  originY_ = rect.minY;
  cell_ = cell;
  inverseCell_ = 1 / cell;
  columns_ = std::min(kMaxCellsPerSide, static_cast<int>(width * inverseCell_) + 1);
  rows_ = std::min(kMaxCellsPerSide, static_cast<int>(height * inverseCell_) + 1);
  // Filed by the rectangles of their reaches, the positions of each cell ascending.
  const auto forEachCell = [&](const TSegmentReach& reach, auto visit) {
    const int i0 = CellOf(reach.Min().x, originX_, inverseCell_, columns_);
    const int i1 = CellOf(reach.Max().x, originX_, inverseCell_, columns_);
    const int j0 = CellOf(reach.Min().y, originY_, inverseCell_, rows_);
    const int j1 = CellOf(reach.Max().y, originY_, inverseCell_, rows_);
    for (int j = j0; j <= j1; ++j) {
      for (int i = i0; i <= i1; ++i) visit(j * columns_ + i);
    }
  };
  cellStart_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_) + 1, 0);
  for (int i : narrow) {
    forEachCell(items_[static_cast<std::size_t>(i)].Reach,
                [&](int c) { ++cellStart_[static_cast<std::size_t>(c) + 1]; });
  }
  for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
  cellItems_.resize(static_cast<std::size_t>(cellStart_.back()));
  std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
  for (int i : narrow) {
    forEachCell(items_[static_cast<std::size_t>(i)].Reach,
                [&](int c) { cellItems_[static_cast<std::size_t>(fill[static_cast<std::size_t>(c)]++)] = i; });
  }
}

bool TSegmentReachGrid::Passes(const TSegmentReachTest& segment, const TXYZ& a, const TXYZ& b,
                               int position) const {
  const TItem& item = items_[static_cast<std::size_t>(position)];
  if (finiteBox_[static_cast<std::size_t>(position)] != 0 && BeyondOneFace(a, b, item.BoxMin, item.BoxMax)) return false;
  return segment.Meets(item.Reach);
}

template <typename Visit>
void TSegmentReachGrid::VisitColumn(int column, double vLow, double vHigh, bool alongX, Visit& visit) const {
  const int last = alongX ? CellOf(vHigh, originY_, inverseCell_, rows_)
                          : CellOf(vHigh, originX_, inverseCell_, columns_);
  for (int k = alongX ? CellOf(vLow, originY_, inverseCell_, rows_) : CellOf(vLow, originX_, inverseCell_, columns_);
       k <= last; ++k) {
    const std::size_t c = static_cast<std::size_t>(alongX ? k * columns_ + column : column * columns_ + k);
    for (int i = cellStart_[c]; i < cellStart_[c + 1]; ++i) visit(cellItems_[static_cast<std::size_t>(i)]);
  }
}

// Walks the cells along the plan axis the segment runs most along (u; v is the other): for each
// cell's span of u, the part of the segment within `widen` of it, and the cells of v that part
// covers, widened too.
template <typename Visit>
void TSegmentReachGrid::VisitCells(const TXYZ& a, const TXYZ& b, double widen, Visit visit) const {
  const bool alongX = std::fabs(b.x - a.x) >= std::fabs(b.y - a.y);
  double u0 = alongX ? a.x : a.y;
  double v0 = alongX ? a.y : a.x;
  double u1 = alongX ? b.x : b.y;
  double v1 = alongX ? b.y : b.x;
  if (u1 < u0) {
    std::swap(u0, u1);
    std::swap(v0, v1);
  }
  const double uOrigin = alongX ? originX_ : originY_;
  const int uCount = alongX ? columns_ : rows_;
  const double slope = u1 > u0 ? (v1 - v0) / (u1 - u0) : 0;
  const int first = CellOf(u0 - widen, uOrigin, inverseCell_, uCount);
  const int last = CellOf(u1 + widen, uOrigin, inverseCell_, uCount);
  for (int k = first; k <= last; ++k) {
    // The cell's span of u, open to the grid's ends (the first and last cells hold all beyond).
    const double spanLow = k == 0 ? -INFINITY : uOrigin + k * cell_;
    const double spanHigh = k == uCount - 1 ? INFINITY : uOrigin + (k + 1) * cell_;
    const double low = std::max(u0, spanLow - widen);
    const double high = std::min(u1, spanHigh + widen);
    double vLow = std::min(v0, v1);
    double vHigh = std::max(v0, v1);
    if (u1 > u0 && low <= high) {
      const double va = v0 + (low - u0) * slope;
      const double vb = v0 + (high - u0) * slope;
      vLow = std::min(va, vb);
      vHigh = std::max(va, vb);
    }
    // The other axis's cells are rows when walking along x, columns when walking along y.
    VisitColumn(k, vLow - widen, vHigh + widen, alongX, visit);
  }
}

void TSegmentReachGrid::Crossing(const TXYZ& a, const TXYZ& b, std::vector<int>& out) const {
  Crossing(TSegmentReachTest(a, b), a, b, out);
}

void TSegmentReachGrid::Crossing(const TSegmentReachTest& segment, const TXYZ& a, const TXYZ& b,
                                 std::vector<int>& out) const {
  out.clear();
  if (!Finite(a) || !Finite(b)) {
    // A segment of no numbers: every item is asked.
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (Passes(segment, a, b, static_cast<int>(i))) out.push_back(static_cast<int>(i));
    }
    return;
  }
  if (!cellStart_.empty()) {
    const double widen = segment.Slack(perLength_, magnitude_) +
                         kWalkRounding * (1 + segment.Ends() + magnitude_ + std::fabs(originX_) + std::fabs(originY_));
    TPositionMarks& met = metMarks;
    met.Start(items_.size());
    VisitCells(a, b, widen, [&](int position) {
      if (met.Take(position) && Passes(segment, a, b, position)) out.push_back(position);
    });
  }
  for (int position : apart_) {
    if (Passes(segment, a, b, position)) out.push_back(position);
  }
  std::sort(out.begin(), out.end());
}
