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

// Neighbouring cells are looked up one after another (the points of a batch come in a spatial
// order, and a look-up asks for the cells around a point): the cells are hashed by blocks of
// kBlockSide x kBlockSide, whose cells stand in consecutive slots of the table, so that they share
// a few cache lines. The blocks themselves are scattered over the table, so that a dense layout
// of cells makes no long runs of taken slots beyond those of a block.
constexpr std::uint32_t kBlockBits = 2;
constexpr std::uint32_t kBlockSide = 1u << kBlockBits;

size_t CellHash(TDeloneGridCells::Key key) {
  const auto i = static_cast<std::uint32_t>(key >> 32);
  const auto j = static_cast<std::uint32_t>(key);
  TDeloneGridCells::Key block = TDeloneGridCells::Pack(static_cast<std::int32_t>(i >> kBlockBits),
                                                       static_cast<std::int32_t>(j >> kBlockBits));
  block *= 0x9E3779B97F4A7C15ull;
  block ^= block >> 29;
  const size_t inBlock = (i & (kBlockSide - 1)) * kBlockSide + (j & (kBlockSide - 1));
  return static_cast<size_t>(block << (2 * kBlockBits)) | inBlock;
}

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
  return CellHash(key);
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

namespace {

// The count of points in each cell of a layout, for choosing the cell size. Points given one
// after another in no spatial order would make a hash table as large as the cells' table ask the
// memory at every point; where the cells the points reach are few for their number (the points
// spread over their box), the counts stand in a plain array over those cells instead, small
// enough to stay in the cache.
class TCellCounts {
 public:
  using Key = TDeloneGridCells::Key;
  // Empties the counts for the cells of the probe's layout. The storage stays from one layout to
  // the next.
  void Begin(const TDeloneGridCells& probe, const std::vector<TXYZ>& points) {
    probe_ = &probe;
    std::int32_t i0 = 0, i1 = -1, j0 = 0, j1 = -1;
    for (const TXYZ& p : points) {
      const std::int32_t i = probe.Column(p.x), j = probe.Row(p.y);
      if (i1 < i0) {
        i0 = i1 = i;
        j0 = j1 = j;
      }
      i0 = std::min(i0, i);
      i1 = std::max(i1, i);
      j0 = std::min(j0, j);
      j1 = std::max(j1, j);
    }
    const double spanned = (static_cast<double>(i1) - i0 + 1) * (static_cast<double>(j1) - j0 + 1);
    dense_.clear();
    if (spanned <= 4.0 * static_cast<double>(points.size()) + 64) {
      i0_ = i0;
      j0_ = j0;
      rows_ = static_cast<size_t>(j1 - j0 + 1);
      dense_.assign(static_cast<size_t>(spanned), 0);
    } else {
      hashed_.assign(std::bit_ceil(2 * points.size() + 64), THashed{});
    }
  }
  // Counts the point in its cell: the new count of the cell, and whether the cell was empty.
  std::uint32_t Add(const TXYZ& p, bool& newCell) {
    std::uint32_t* count = dense_.empty() ? HashedCount(p) : &dense_[DenseIndex(p)];
    newCell = *count == 0;
    return ++*count;
  }

 private:
  struct THashed {
    Key key = ~Key{0};
    std::uint32_t points = 0;
  };
  size_t DenseIndex(const TXYZ& p) const {
    return static_cast<size_t>(probe_->Column(p.x) - i0_) * rows_ +
           static_cast<size_t>(probe_->Row(p.y) - j0_);
  }
  std::uint32_t* HashedCount(const TXYZ& p) {
    const Key key = probe_->KeyOf(p.x, p.y);
    const size_t mask = hashed_.size() - 1;
    size_t k = CellHash(key) & mask;
    while (hashed_[k].key != key && hashed_[k].key != ~Key{0}) k = (k + 1) & mask;
    hashed_[k].key = key;
    return &hashed_[k].points;
  }

  const TDeloneGridCells* probe_ = nullptr;
  std::int32_t i0_ = 0, j0_ = 0;
  size_t rows_ = 0;
  std::vector<std::uint32_t> dense_;
  std::vector<THashed> hashed_;
};

}  // namespace

// The cell size at which the average, over the points, of the count of points in a point's own
// cell is about kNodesPerCellSeen, starting from the given size and refining it.
double TDeloneGridCells::CellSizeFor(const std::vector<TXYZ>& points, double size, size_t& cellsTaken) const {
  TCellCounts counts;
  for (int pass = 0; pass < 3; ++pass) {
    TDeloneGridCells probe;
    probe.ox_ = ox_;
    probe.oy_ = oy_;
    probe.size_ = size;
    counts.Begin(probe, points);
    double seen = 0;
    cellsTaken = 0;
    for (const TXYZ& p : points) {
      bool newCell = false;
      // Adding the n-th point of a cell adds 2n - 1 to the sum of the squared counts.
      seen += 2.0 * counts.Add(p, newCell) - 1;
      cellsTaken += newCell;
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
