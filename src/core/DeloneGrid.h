#pragma once
// The spatial index of a calculated field: a uniform grid of buckets over the plan, each item
// (a node or a triangle) filed under every cell its box touches. A query visits the items of
// the cells that a box touches; the field picks among them by list position, so its look-ups
// answer exactly as a scan of the whole list would, in time independent of the field's size.
//
// The grid follows the field: when the items outgrow the cells, or many lie beyond the covered
// area (the field grew), it is rebuilt over the items' extent with finer or wider cells.

#include <cstddef>
#include <vector>

#include "core/Delone.h"

class TDeloneGrid {
 public:
  // Files the item under the cells of the box (x0, y0)-(x1, y1); the entry records them.
  void Insert(void* item, TDeloneGridEntry& entry, double x0, double y0, double x1, double y1);
  // Takes the item out; nothing when it is not filed.
  void Erase(void* item, TDeloneGridEntry& entry);
  // Refiles the item under a new box.
  void Update(void* item, TDeloneGridEntry& entry, double x0, double y0, double x1, double y1);
  void Clear();

  // Calls visit(item) for every item of the cells the box touches; an item filed under several
  // of those cells is visited once per cell.
  template <class F>
  void Visit(double x0, double y0, double x1, double y1, F&& visit) const {
    if (items_ == 0) return;
    const int i0 = CellX(x0), i1 = CellX(x1), j0 = CellY(y0), j1 = CellY(y1);
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i)
        for (const Filed& f :
             cells_[static_cast<size_t>(j) * static_cast<size_t>(nx_) + static_cast<size_t>(i)])
          visit(f.item);
    for (const Filed& f : large_) visit(f.item);
  }

  int Count() const { return items_; }

 private:
  struct Filed {
    void* item;
    TDeloneGridEntry* entry;
  };
  int CellX(double x) const;
  int CellY(double y) const;
  void File(void* item, TDeloneGridEntry& entry);
  void Unfile(void* item, TDeloneGridEntry& entry);
  void UnfileCells(void* item, const TDeloneGridEntry& entry);
  void Rebuild(double extraX0, double extraY0, double extraX1, double extraY1);

  std::vector<std::vector<Filed>> cells_;
  // Items whose box spans more cells than is worth filing them under (a few large triangles
  // among many small ones); every query looks at them.
  std::vector<Filed> large_;
  double ox_ = 0, oy_ = 0;  // lower left corner of the covered area
  double cell_ = 1;         // cell size
  int nx_ = 0, ny_ = 0;
  int items_ = 0;
  int outside_ = 0;  // items whose box reaches beyond the covered area
};
