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

// BeyondOneFace for a segment of finite ends against a filed box, both as TCellEntry keeps them:
// both ends lie below a side exactly when the greater one does, and above it exactly when the
// lesser one does, that is when its negation lies below the side's negation (a negation is exact).
// A box's sides as TCellEntry keeps them.
void SidesOf(const TXYZ& min, const TXYZ& max, TSegmentReachGrid::TPair (&sides)[3]) {
  sides[0] = TSegmentReachGrid::TPair{min.x, min.y};
  sides[1] = TSegmentReachGrid::TPair{min.z, -max.x};
  sides[2] = TSegmentReachGrid::TPair{-max.y, -max.z};
}

bool SidesBeyond(const TSegmentReachGrid::TPair (&segment)[3], const TSegmentReachGrid::TPair (&box)[3]) {
  using TMask = long long __attribute__((vector_size(16)));
  const TMask below = (segment[0] < box[0]) | (segment[1] < box[1]) | (segment[2] < box[2]);
  return (below[0] | below[1]) != 0;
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

// A distance bound a little short of itself, for the rounding of the distances compared with it.
constexpr double kDistanceRounding = 1e-9;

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
  cellItemsByY_.resize(static_cast<std::size_t>(cellStart_.back()));
  cellItemsByX_.resize(cellItemsByY_.size());
  std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
  for (int i : narrow) {
    const TItem& item = items_[static_cast<std::size_t>(i)];
    forEachCell(item.Reach, [&](int c) {
      const auto slot = static_cast<std::size_t>(fill[static_cast<std::size_t>(c)]++);
      TPair sides[3];
      SidesOf(item.BoxMin, item.BoxMax, sides);
      cellItemsByY_[slot] = {{sides[0], sides[1], sides[2]}, item.Reach.Min().y, item.Reach.Max().y, i};
      cellItemsByX_[slot] = {{sides[0], sides[1], sides[2]}, item.Reach.Min().x, item.Reach.Max().x, i};
    });
  }
  const auto byAcross = [](const TCellEntry& p, const TCellEntry& q) {
    return p.acrossMin < q.acrossMin || (p.acrossMin == q.acrossMin && p.position < q.position);
  };
  for (std::size_t c = 0; c + 1 < cellStart_.size(); ++c) {
    const auto from = static_cast<std::ptrdiff_t>(cellStart_[c]);
    const auto to = static_cast<std::ptrdiff_t>(cellStart_[c + 1]);
    std::sort(cellItemsByY_.begin() + from, cellItemsByY_.begin() + to, byAcross);
    std::sort(cellItemsByX_.begin() + from, cellItemsByX_.begin() + to, byAcross);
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
    const TCellEntry* const items = alongX ? cellItemsByY_.data() : cellItemsByX_.data();
    const TCellEntry* const end = items + cellStart_[c + 1];
    for (const TCellEntry* entry = items + cellStart_[c]; entry != end && !(entry->acrossMin > vHigh); ++entry) {
      if (!(entry->acrossMax < vLow)) visit(*entry);
    }
  }
}

struct TSegmentReachGrid::TWalk::TMarks : TPositionMarks {};

namespace {

// The items a walk has met already, per thread, and whether a walk of the thread holds them.
thread_local TSegmentReachGrid::TWalk::TMarks threadMarks;
thread_local bool threadMarksBusy = false;

}  // namespace

TSegmentReachGrid::TWalk::TWalk(const TSegmentReachGrid& grid, const TSegmentReachTest& segment, const TXYZ& a,
                                const TXYZ& b)
    : grid_(grid), segment_(segment), a_(a), b_(b) {
  if (threadMarksBusy) {
    marks_ = new TMarks;
    ownMarks_ = true;
  } else {
    marks_ = &threadMarks;
    threadMarksBusy = true;
  }
  marks_->Start(grid.items_.size());
  everything_ = !Finite(a) || !Finite(b);
  if (everything_) return;
  segmentSides_[0] = TPair{std::max(a.x, b.x), std::max(a.y, b.y)};
  segmentSides_[1] = TPair{std::max(a.z, b.z), -std::min(a.x, b.x)};
  segmentSides_[2] = TPair{-std::min(a.y, b.y), -std::min(a.z, b.z)};
  if (grid.cellStart_.empty()) return;
  widen_ = segment.Slack(grid.perLength_, grid.magnitude_) +
           kWalkRounding * (1 + segment.Ends() + grid.magnitude_ + std::fabs(grid.originX_) + std::fabs(grid.originY_));
  alongX_ = std::fabs(b.x - a.x) >= std::fabs(b.y - a.y);
  ua_ = alongX_ ? a.x : a.y;
  va_ = alongX_ ? a.y : a.x;
  ub_ = alongX_ ? b.x : b.y;
  vb_ = alongX_ ? b.y : b.x;
  slope_ = ub_ != ua_ ? (vb_ - va_) / (ub_ - ua_) : 0;
  uOrigin_ = alongX_ ? grid.originX_ : grid.originY_;
  uCount_ = alongX_ ? grid.columns_ : grid.rows_;
  const int low = CellOf(std::min(ua_, ub_) - widen_, uOrigin_, grid.inverseCell_, uCount_);
  const int high = CellOf(std::max(ua_, ub_) + widen_, uOrigin_, grid.inverseCell_, uCount_);
  step_ = ua_ <= ub_ ? 1 : -1;
  column_ = step_ > 0 ? low : high;
  lastColumn_ = step_ > 0 ? high : low;
}

TSegmentReachGrid::TWalk::~TWalk() {
  if (ownMarks_) {
    delete marks_;
  } else {
    threadMarksBusy = false;
  }
}

bool TSegmentReachGrid::TWalk::Next(std::vector<int>& out, double& least) {
  out.clear();
  least = 0;
  if (stage_ == TStage::Apart) {
    stage_ = everything_ || grid_.cellStart_.empty() ? TStage::Over : TStage::Columns;
    if (everything_) {
      for (std::size_t i = 0; i < grid_.items_.size(); ++i) {
        if (grid_.Passes(segment_, a_, b_, static_cast<int>(i))) out.push_back(static_cast<int>(i));
      }
      return true;
    }
    for (int position : grid_.apart_) {
      if (ApartPasses(position)) out.push_back(position);
    }
    if (!out.empty()) return true;
  }
  while (stage_ == TStage::Columns) {
    if (NextColumn(out, least)) return true;
  }
  return false;
}

// Passes for an item tested one by one, the ends being finite: its box, when finite, by the
// columns' test.
bool TSegmentReachGrid::TWalk::ApartPasses(int position) const {
  const TItem& item = grid_.items_[static_cast<std::size_t>(position)];
  if (grid_.finiteBox_[static_cast<std::size_t>(position)] != 0) {
    TPair sides[3];
    SidesOf(item.BoxMin, item.BoxMax, sides);
    if (SidesBeyond(segmentSides_, sides)) return false;
  }
  return segment_.Meets(item.Reach);
}

// The items first met in the next column of the walk; false when it has none (or there is none
// left: the walk is then over). The column's span of u is taken open to the grid's ends (the first
// and last cells hold all beyond); the part of the segment within `widen` of it covers the cells
// of v it passes through, widened too.
//
// Only the items whose reach spans some of that widened range of v are read. One whose reach lies
// beside it is left unmarked for a later column, and that is no later than the batches' distances
// allow: if the segment comes within the allowance of a reach point p at X, p's column is one of
// the walk's, there the part of the segment holds X (within `widen` of p along u), so p's v lies in
// that column's widened range and the item is met there at the latest, as in the cells' argument.
bool TSegmentReachGrid::TWalk::NextColumn(std::vector<int>& out, double& least) {
  const int k = column_;
  if (k == lastColumn_) stage_ = TStage::Over;
  column_ += step_;
  const double spanLow = k == 0 ? -INFINITY : uOrigin_ + k * grid_.cell_;
  const double spanHigh = k == uCount_ - 1 ? INFINITY : uOrigin_ + (k + 1) * grid_.cell_;
  // Every point of an item filed in this column or beyond (away from a) lies at least this far
  // from a along u, less the widening: so does every crossing within its widened reach.
  const double apart = step_ > 0 ? (spanLow - widen_) - ua_ : ua_ - (spanHigh + widen_);
  least = std::max(0.0, apart) * (1 - kDistanceRounding);
  const double u0 = std::min(ua_, ub_);
  const double u1 = std::max(ua_, ub_);
  const double low = std::max(u0, spanLow - widen_);
  const double high = std::min(u1, spanHigh + widen_);
  const double va = va_ + (low - ua_) * slope_;
  const double vb = va_ + (high - ua_) * slope_;
  double vLow = std::min(va, vb);
  double vHigh = std::max(va, vb);
  if (!(low <= high) || u1 == u0) {
    vLow = std::min(va_, vb_);
    vHigh = std::max(va_, vb_);
  }
  TPositionMarks& met = *marks_;
  // Filed items have finite boxes. A box the segment is wholly beyond on one side stops it in every
  // column alike, so only an item whose box lets the segment through needs its mark: the items
  // given are those Passes gives.
  bool ascending = true;
  const auto take = [&](const TCellEntry& entry) {
    if (SidesBeyond(segmentSides_, entry.sides) || !met.Take(entry.position)) return;
    if (!segment_.Meets(grid_.items_[static_cast<std::size_t>(entry.position)].Reach)) return;
    if (!out.empty() && entry.position < out.back()) ascending = false;
    out.push_back(entry.position);
  };
  // The other axis's cells are rows when walking along x, columns when walking along y.
  grid_.VisitColumn(k, vLow - widen_, vHigh + widen_, alongX_, take);
  if (!ascending) std::sort(out.begin(), out.end());
  return !out.empty();
}

void TSegmentReachGrid::Crossing(const TXYZ& a, const TXYZ& b, std::vector<int>& out) const {
  Crossing(TSegmentReachTest(a, b), a, b, out);
}

void TSegmentReachGrid::Crossing(const TSegmentReachTest& segment, const TXYZ& a, const TXYZ& b,
                                 std::vector<int>& out) const {
  out.clear();
  TWalk walk(*this, segment, a, b);
  std::vector<int> batch;
  double least = 0;
  while (walk.Next(batch, least)) out.insert(out.end(), batch.begin(), batch.end());
  std::sort(out.begin(), out.end());
}
