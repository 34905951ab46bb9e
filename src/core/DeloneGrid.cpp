// The cells of the field's node index: their size and their hash table.

#include "core/DeloneGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// The cell size is chosen so that a node finds about this many nodes in its own cell, counting
// itself (the average over the nodes of their cells' counts).
constexpr double kNodesPerCellSeen = 2.0;
// Cells far beyond any field are merged into the outermost ones.
constexpr double kFarthestCell = 1 << 30;

}  // namespace

std::int32_t TDeloneGridCells::Column(double x) const {
  const double v = std::floor((x - ox_) / size_);
  if (!(v == v)) return 0;  // not a number
  return static_cast<std::int32_t>(std::clamp(v, -kFarthestCell, kFarthestCell));
}

std::int32_t TDeloneGridCells::Row(double y) const {
  const double v = std::floor((y - oy_) / size_);
  if (!(v == v)) return 0;
  return static_cast<std::int32_t>(std::clamp(v, -kFarthestCell, kFarthestCell));
}

size_t TDeloneGridCells::Hash(Key key) {
  key *= 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(key ^ (key >> 29));
}

int TDeloneGridCells::Find(Key key) const {
  if (cells_.empty()) return -1;
  const size_t mask = cells_.size() - 1;
  for (size_t k = Hash(key) & mask;; k = (k + 1) & mask) {
    if (cells_[k].key == key) return static_cast<int>(k);
    if (cells_[k].key == kNoCell) return -1;
  }
}

int TDeloneGridCells::FindOrAdd(Key key) {
  const size_t mask = cells_.size() - 1;
  for (size_t k = Hash(key) & mask;; k = (k + 1) & mask) {
    if (cells_[k].key == key) return static_cast<int>(k);
    if (cells_[k].key == kNoCell) {
      cells_[k].key = key;
      ++used_;
      return static_cast<int>(k);
    }
  }
}

void TDeloneGridCells::ClearCells() {
  cells_.clear();
  used_ = 0;
  laidOutFor_ = 0;
}

// The cell size at which the average, over the points, of the count of points in a point's own
// cell is about kNodesPerCellSeen, starting from the given size and refining it.
double TDeloneGridCells::CellSizeFor(const std::vector<TXYZ>& points, double size, size_t& cellsTaken) const {
  struct Count {
    Key key = kNoCell;
    std::uint32_t points = 0;
  };
  std::vector<Count> counts(std::bit_ceil(2 * points.size() + 64));
  const size_t mask = counts.size() - 1;
  for (int pass = 0; pass < 3; ++pass) {
    TDeloneGridCells probe;
    probe.ox_ = ox_;
    probe.oy_ = oy_;
    probe.size_ = size;
    std::fill(counts.begin(), counts.end(), Count{});
    double seen = 0;
    cellsTaken = 0;
    for (const TXYZ& p : points) {
      const Key key = probe.KeyOf(p.x, p.y);
      size_t k = Hash(key) & mask;
      while (counts[k].key != key && counts[k].key != kNoCell) k = (k + 1) & mask;
      if (counts[k].key == kNoCell) {
        counts[k].key = key;
        ++cellsTaken;
      }
      // Adding the n-th point of a cell adds 2n - 1 to the sum of the squared counts.
      seen += 2.0 * ++counts[k].points - 1;
    }
    seen /= static_cast<double>(points.size());
    if (seen <= 1.5 * kNodesPerCellSeen && seen >= kNodesPerCellSeen / 1.5) break;
    size *= std::sqrt(kNodesPerCellSeen / seen);
  }
  return size;
}

void TDeloneGridCells::Layout(const std::vector<TXYZ>& points) {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool first = true;
  for (const TXYZ& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    x0 = first ? p.x : std::min(x0, p.x);
    y0 = first ? p.y : std::min(y0, p.y);
    x1 = first ? p.x : std::max(x1, p.x);
    y1 = first ? p.y : std::max(y1, p.y);
    first = false;
  }
  const double n = std::max<double>(1, static_cast<double>(points.size()));
  const double w = x1 - x0, h = y1 - y0;
  // A cell too small to tell neighbouring floating-point coordinates apart is of no use.
  const double smallest = 1e-9 * std::max({1.0, std::fabs(x0), std::fabs(y0), std::fabs(x1), std::fabs(y1)});
  // The first guess: the last size, made smaller as the points grew denser; at first the size
  // at which the points, spread evenly, would stand one to a cell.
  double size = laidOutFor_ > 0 ? size_ * std::sqrt(laidOutFor_ / n)
                                : (w > 0 && h > 0 ? std::sqrt(w * h / n) : std::max(w, h) / n);
  size = std::max(size, smallest);
  laidOutFor_ = n;
  ox_ = x0;
  oy_ = y0;
  size_t cellsTaken = points.size();
  size_ = points.size() > 1 ? std::max(CellSizeFor(points, size, cellsTaken), smallest) : std::max(size, 1.0);
  // The table is at most a quarter full now; when it is half full the cells are laid out again.
  cells_.assign(std::bit_ceil(4 * cellsTaken + 64), Cell{});
  used_ = 0;
}
