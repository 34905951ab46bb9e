#pragma once
// The spatial index of a field's nodes: square cells over the plan, each holding the chain of
// the nodes that stand in it. A node carries the links of its chain itself, so that filing,
// moving and taking out a node cost a few pointer writes and no allocation. Only cells that
// hold nodes take room: they are found through a hash table, so that the cells can be as small
// as the nodes are dense where they stand (a relief from survey lines crowds its points along
// the lines and leaves the rest of the plan empty) and reach as far as the nodes go.
//
// The cell size is chosen when the nodes have doubled in number since it was last chosen: small
// enough that a node finds about two in its own cell, on average over the nodes.

#include <cstdint>
#include <type_traits>
#include <vector>

#include "core/GeometryTypes.h"
#include "platform/LargeBlocks.h"

// The links an indexed item carries: its neighbours in its cell's chain and the cell's place in
// the table.
template <class T>
struct TDeloneGridLink {
  T* next = nullptr;
  T* prev = nullptr;
  int slot = -1;  // -1: not filed
};

// The cells: their size, and the table of the cells that are in use.
class TDeloneGridCells {
 public:
  using Key = std::uint64_t;
  struct Cell {
    Key key = kNoCell;
    void* head = nullptr;
  };

  // The cell of a point.
  Key KeyOf(double x, double y) const { return Pack(Column(x), Row(y)); }
  std::int32_t Column(double x) const;
  std::int32_t Row(double y) const;
  static Key Pack(std::int32_t i, std::int32_t j) {
    return (static_cast<Key>(static_cast<std::uint32_t>(i)) << 32) | static_cast<std::uint32_t>(j);
  }
  // The table slot of a cell, or -1 when the cell holds nothing.
  int Find(Key key) const;
  // The table slot of a cell, made when it is not in use yet.
  int FindOrAdd(Key key);
  void* Head(int slot) const { return cells_[static_cast<size_t>(slot)].head; }
  void SetHead(int slot, void* head) { cells_[static_cast<size_t>(slot)].head = head; }
  // Empties the table and chooses the cell size for the points.
  void Layout(const std::vector<TXYZ>& points);
  void ClearCells();
  // The table is half full: time to lay the cells out again.
  bool Crowded() const { return 2 * (used_ + 1) > static_cast<int>(cells_.size()); }
  template <class F>
  void ForEachHead(F&& f) const {
    for (const Cell& c : cells_)
      if (c.key != kNoCell && c.head != nullptr) f(c.head);
  }

 private:
  static constexpr Key kNoCell = ~Key{0};
  static size_t Hash(Key key);
  // The cell size for the points, refined from the given one, with the number of cells they
  // take at it.
  double CellSizeFor(const std::vector<TXYZ>& points, double size, size_t& cellsTaken) const;

  std::vector<Cell, platform::TLargeBlockAllocator<Cell>> cells_;  // a power of two in length
  int used_ = 0;
  double ox_ = 0, oy_ = 0;
  double size_ = 1;
  double laidOutFor_ = 0;  // the number of points the size was chosen for
};

// T names its link member and Position gives an item's place in the plan.
template <class T, TDeloneGridLink<T> T::*Link, const TXYZ& (*Position)(const T&)>
class TDeloneGrid : private TDeloneGridCells {
 public:
  void Insert(T* item) {
    ++items_;
    if (items_ > 2 * itemsAtLayout_ + kLayoutFloor || Crowded()) LayOutAgain(item);
    File(item);
  }
  void Erase(T* item) {
    if ((item->*Link).slot < 0) return;
    Unfile(item);
    --items_;
  }
  // The item's place changed.
  void Update(T* item) {
    Erase(item);
    Insert(item);
  }
  void Clear() {
    ClearCells();
    items_ = 0;
    itemsAtLayout_ = -kLayoutFloor;
  }
  // Lays the cells out for the filed items together with items about to come at the given
  // places, so that a batch of them is filed without the cells being laid out again on the way
  // (each new layout goes over every item).
  void LayOutFor(const std::vector<TXYZ>& coming) {
    if (coming.empty()) return;
    LayOut(coming.data(), coming.size(), items_ + static_cast<int>(coming.size()));
  }

  // Calls visit(item) for every item in the cells of the box (x0, y0)-(x1, y1).
  template <class F>
  void Visit(double x0, double y0, double x1, double y1, F&& visit) const {
    if (items_ == 0) return;
    const std::int32_t i0 = Column(x0), i1 = Column(x1), j0 = Row(y0), j1 = Row(y1);
    for (std::int32_t j = j0; j <= j1; ++j)
      for (std::int32_t i = i0; i <= i1; ++i) VisitCell(Pack(i, j), visit);
  }

  // Calls visit(item) for the items of the point's cell and then of the rings of cells around
  // it, nearest ring first, until visit returns true or the rings reach the given count.
  template <class F>
  void VisitAround(double x, double y, int rings, F&& visit) const {
    if (items_ == 0) return;
    const std::int32_t ci = Column(x), cj = Row(y);
    for (std::int32_t r = 0; r <= rings; ++r)
      for (std::int32_t j = cj - r; j <= cj + r; ++j)
        for (std::int32_t i = ci - r; i <= ci + r; ++i) {
          if (j != cj - r && j != cj + r && i != ci - r && i != ci + r) continue;
          if (VisitCell(Pack(i, j), visit)) return;
        }
  }

 private:
  static constexpr int kLayoutFloor = 64;

  // True when visit returned true.
  template <class F>
  bool VisitCell(Key key, F&& visit) const {
    const int slot = Find(key);
    if (slot < 0) return false;
    for (T* t = static_cast<T*>(Head(slot)); t != nullptr; t = (t->*Link).next)
      if constexpr (std::is_same_v<decltype(visit(t)), bool>) {
        if (visit(t)) return true;
      } else {
        visit(t);
      }
    return false;
  }

  void File(T* item) {
    const TXYZ& p = Position(*item);
    TDeloneGridLink<T>& l = item->*Link;
    l.slot = FindOrAdd(KeyOf(p.x, p.y));
    T* head = static_cast<T*>(Head(l.slot));
    l.prev = nullptr;
    l.next = head;
    if (head != nullptr) (head->*Link).prev = item;
    SetHead(l.slot, item);
  }

  void Unfile(T* item) {
    TDeloneGridLink<T>& l = item->*Link;
    if (l.prev != nullptr)
      (l.prev->*Link).next = l.next;
    else
      SetHead(l.slot, l.next);
    if (l.next != nullptr) (l.next->*Link).prev = l.prev;
    l = {};
  }

  // Chooses the cell size for every item (and the one being added) and files every item again.
  void LayOutAgain(T* adding) { LayOut(&Position(*adding), 1, items_); }

  // Chooses the cell size for the filed items and the extra places, and files the items again;
  // the cells are laid out next when the items outgrow twice the count given.
  void LayOut(const TXYZ* extra, size_t extraCount, int itemsLaidOutFor) {
    std::vector<T*> all;
    all.reserve(static_cast<size_t>(items_));
    ForEachFiled([&](T* t) { all.push_back(t); });
    std::vector<TXYZ> points;
    points.reserve(all.size() + extraCount);
    for (T* t : all) points.push_back(Position(*t));
    points.insert(points.end(), extra, extra + extraCount);
    Layout(points);
    itemsAtLayout_ = itemsLaidOutFor;
    for (T* t : all) File(t);
  }

  template <class F>
  void ForEachFiled(F&& f) const {
    TDeloneGridCells::ForEachHead([&](void* head) {
      for (T* t = static_cast<T*>(head); t != nullptr;) {
        T* next = (t->*Link).next;
        f(t);
        t = next;
      }
    });
  }

  int items_ = 0;
  int itemsAtLayout_ = -kLayoutFloor;
};
