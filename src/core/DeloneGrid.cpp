// The spatial index of a calculated field.

#include "core/DeloneGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Rebuild when the items outnumber the cells by this factor (plus a floor for small fields).
constexpr int kItemsPerCellLimit = 4;
constexpr int kRebuildFloor = 64;
// Target items per cell after a rebuild.
constexpr double kItemsPerCellTarget = 1.0;
// An item spanning more cells than this is kept in the list of large items instead.
constexpr int kMaxCellsPerItem = 64;
// The grid never holds more cells than this, whatever the spread of the items.
constexpr double kMaxCells = 1.0e6;

int ClampCell(double v, int n) {
  if (!(v > 0)) return 0;  // NaN and negatives go to the first cell
  if (v >= n - 1) return n - 1;
  return static_cast<int>(v);
}

}  // namespace

int TDeloneGrid::CellX(double x) const {
  return ClampCell(std::floor((x - ox_) / cell_), nx_);
}

int TDeloneGrid::CellY(double y) const {
  return ClampCell(std::floor((y - oy_) / cell_), ny_);
}

void TDeloneGrid::File(void* item, TDeloneGridEntry& e) {
  e.cx0 = CellX(e.x0);
  e.cx1 = CellX(e.x1);
  e.cy0 = CellY(e.y0);
  e.cy1 = CellY(e.y1);
  e.outside = !(e.x0 >= ox_ && e.y0 >= oy_ && e.x1 <= ox_ + cell_ * nx_ && e.y1 <= oy_ + cell_ * ny_);
  if (e.outside) ++outside_;
  if ((e.cx1 - e.cx0 + 1) * (e.cy1 - e.cy0 + 1) > kMaxCellsPerItem) {
    e.large = static_cast<int>(large_.size());
    large_.push_back({item, &e});
    return;
  }
  for (int j = e.cy0; j <= e.cy1; ++j)
    for (int i = e.cx0; i <= e.cx1; ++i)
      cells_[static_cast<size_t>(j) * static_cast<size_t>(nx_) + static_cast<size_t>(i)].push_back(
          {item, &e});
}

void TDeloneGrid::Unfile(void* item, TDeloneGridEntry& e) {
  if (e.large >= 0) {
    large_[static_cast<size_t>(e.large)] = large_.back();
    large_[static_cast<size_t>(e.large)].entry->large = e.large;
    large_.pop_back();
    e.large = -1;
  } else {
    UnfileCells(item, e);
  }
  if (e.outside) --outside_;
  e.cx0 = e.cy0 = e.cx1 = e.cy1 = -1;
  e.outside = false;
}

void TDeloneGrid::UnfileCells(void* item, const TDeloneGridEntry& e) {
  for (int j = e.cy0; j <= e.cy1; ++j)
    for (int i = e.cx0; i <= e.cx1; ++i) {
      auto& cell = cells_[static_cast<size_t>(j) * static_cast<size_t>(nx_) + static_cast<size_t>(i)];
      for (size_t k = 0; k < cell.size(); ++k)
        if (cell[k].item == item) {
          cell[k] = cell.back();
          cell.pop_back();
          break;
        }
    }
}

void TDeloneGrid::Insert(void* item, TDeloneGridEntry& e, double x0, double y0, double x1, double y1) {
  // A small margin keeps a point that a rounding places on the far side of a box edge inside
  // the cells of the box; it only ever adds candidates.
  const double pad = 1e-9 * (1.0 + std::max({std::fabs(x0), std::fabs(y0), std::fabs(x1), std::fabs(y1)}));
  e.x0 = x0 - pad;
  e.y0 = y0 - pad;
  e.x1 = x1 + pad;
  e.y1 = y1 + pad;
  ++items_;
  if (nx_ == 0 || items_ > kItemsPerCellLimit * nx_ * ny_ + kRebuildFloor ||
      outside_ > items_ / 4 + kRebuildFloor) {
    Rebuild(e.x0, e.y0, e.x1, e.y1);
  }
  File(item, e);
}

void TDeloneGrid::Erase(void* item, TDeloneGridEntry& e) {
  if (e.cx0 < 0) return;
  Unfile(item, e);
  --items_;
}

void TDeloneGrid::Update(void* item, TDeloneGridEntry& e, double x0, double y0, double x1, double y1) {
  Erase(item, e);
  Insert(item, e, x0, y0, x1, y1);
}

void TDeloneGrid::Clear() {
  cells_.clear();
  large_.clear();
  nx_ = ny_ = 0;
  items_ = 0;
  outside_ = 0;
}

// Refiles every item over the extent of all items (and the box of the one being added).
void TDeloneGrid::Rebuild(double ex0, double ey0, double ex1, double ey1) {
  std::vector<Filed> all;
  all.reserve(static_cast<size_t>(items_));
  double x0 = ex0, y0 = ey0, x1 = ex1, y1 = ey1;
  for (int j = 0; j < ny_; ++j)
    for (int i = 0; i < nx_; ++i)
      for (const Filed& f :
           cells_[static_cast<size_t>(j) * static_cast<size_t>(nx_) + static_cast<size_t>(i)]) {
        if (f.entry->cx0 != i || f.entry->cy0 != j) continue;  // take each item at its first cell
        all.push_back(f);
        x0 = std::min(x0, f.entry->x0);
        y0 = std::min(y0, f.entry->y0);
        x1 = std::max(x1, f.entry->x1);
        y1 = std::max(y1, f.entry->y1);
      }
  for (const Filed& f : large_) {
    all.push_back(f);
    x0 = std::min(x0, f.entry->x0);
    y0 = std::min(y0, f.entry->y0);
    x1 = std::max(x1, f.entry->x1);
    y1 = std::max(y1, f.entry->y1);
    f.entry->large = -1;
  }
  large_.clear();
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) {
    x0 = y0 = 0;
    x1 = y1 = 1;
  }
  const double w = std::max(x1 - x0, 1e-6);
  const double h = std::max(y1 - y0, 1e-6);
  const double cellsWanted = std::min(kMaxCells, std::max(1.0, items_ / kItemsPerCellTarget));
  cell_ = std::max(std::sqrt(w * h / cellsWanted), std::max(w, h) / std::sqrt(kMaxCells));
  nx_ = std::max(1, static_cast<int>(std::ceil(w / cell_)));
  ny_ = std::max(1, static_cast<int>(std::ceil(h / cell_)));
  ox_ = x0;
  oy_ = y0;
  cells_.assign(static_cast<size_t>(nx_) * static_cast<size_t>(ny_), {});
  outside_ = 0;
  for (const Filed& f : all) File(f.item, *f.entry);
}
