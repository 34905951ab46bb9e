#pragma once
// A plan grid over items with a box and a reach, for the question "which items may a segment meet":
// the positions of the items whose box the segment is not wholly beyond on one side and whose
// reach it meets (TSegmentReachTest), ascending. Built for worlds of mostly upright bodies standing
// apart in plan (houses, screens), where a segment passes few of them: a question visits only the
// cells its plan trace (widened by the largest allowance) passes through and tests each item filed
// there once, instead of walking down a hierarchy whose nodes mostly overlap.

#include <cstddef>
#include <vector>

#include "core/GeometryTypes.h"
#include "core/SegmentReach.h"

class TSegmentReachGrid {
 public:
  using TItem = TSegmentReachItem;
  // Two doubles compared at once (the compilers' vector extension): the walk's box test.
  using TPair = double __attribute__((vector_size(16)));
  explicit TSegmentReachGrid(const std::vector<TItem>& items);

  void Crossing(const TXYZ& a, const TXYZ& b, std::vector<int>& out) const;
  // The same with the segment's test made already (TSegmentReachTest(a, b)).
  void Crossing(const TSegmentReachTest& segment, const TXYZ& a, const TXYZ& b, std::vector<int>& out) const;

  // The items Crossing gives, in batches away from the segment's start a: first the items tested
  // one by one, then those first met in each column of cells in turn, ascending within a batch.
  // With each batch comes a distance from a that no point within an item's reach, widened by the
  // segment's allowance, is nearer than for the items of that batch and of every later one (a
  // little short of it, for rounding): the batches' distances grow. The walk holds the segment's
  // test and ends: it must end before they do.
  class TWalk {
   public:
    ~TWalk();
    TWalk(const TWalk&) = delete;
    TWalk& operator=(const TWalk&) = delete;
    // The next batch into out and its distance into least; false when the walk is over.
    bool Next(std::vector<int>& out, double& least);

    // The marks of the items met: the thread's, or the walk's own when another walk of the
    // thread is under way.
    struct TMarks;

   private:
    friend class TSegmentReachGrid;
    TWalk(const TSegmentReachGrid& grid, const TSegmentReachTest& segment, const TXYZ& a, const TXYZ& b);
    bool NextColumn(std::vector<int>& out, double& least);
    bool ApartPasses(int position) const;

    const TSegmentReachGrid& grid_;
    const TSegmentReachTest& segment_;
    const TXYZ a_;
    const TXYZ b_;
    enum class TStage { Apart, Columns, Over } stage_ = TStage::Apart;
    // Every item is asked in the first batch when an end is not a number.
    bool everything_ = false;
    TMarks* marks_ = nullptr;
    bool ownMarks_ = false;
    // The greatest of the ends on each axis, then the least negated (the columns' box test, see
    // TCellEntry).
    TPair segmentSides_[3] = {};
    // The walk along u, the plan axis the segment runs most along (v is the other), from a's end.
    bool alongX_ = true;
    double widen_ = 0;
    double ua_ = 0;
    double va_ = 0;
    double ub_ = 0;
    double vb_ = 0;
    double slope_ = 0;
    double uOrigin_ = 0;
    int uCount_ = 0;
    int step_ = 1;
    int column_ = 0;
    int lastColumn_ = 0;
  };
  // Starts the walk (a and b and the test are held by reference only through the walk's life).
  TWalk WalkFrom(const TSegmentReachTest& segment, const TXYZ& a, const TXYZ& b) const { return {*this, segment, a, b}; }

  // The reach of the item at that position.
  const TSegmentReach& ReachAt(int position) const { return items_[static_cast<std::size_t>(position)].Reach; }

 private:
  // Items whose reach spans more than this share of all the reaches' extent along x or y (a relief,
  // a long road) are tested one by one: filed in the grid they would sit in most of its cells.
  static constexpr double kWideShare = 0.25;
  // About this many cells per filed item: a cell about as wide as a house with its gaps, so that a
  // segment's walk takes few columns, an item sits in one or a few cells and a column reads few
  // entries only to pass them over (half as many cells, each twice the area, made the noise map
  // of a block of houses about 4 % slower).
  static constexpr double kCellsPerItem = 1.0;
  static constexpr int kMaxCellsPerSide = 512;

  // Whether the item at that position passes both tests.
  bool Passes(const TSegmentReachTest& segment, const TXYZ& a, const TXYZ& b, int position) const;
  // Calls visit(entry) on the entries of the column's cells from vLow to vHigh whose reach spans
  // some of [vLow, vHigh] across the walk (an item whose reach lies beside that range is met, when
  // the segment meets it, in the column of the reach's point nearest to it: see NextColumn).
  template <typename Visit>
  void VisitColumn(int column, double vLow, double vHigh, bool alongX, Visit& visit) const;

  std::vector<TItem> items_;
  // 1 for an item whose box is finite (a segment beyond one of its sides passes it by).
  std::vector<unsigned char> finiteBox_;
  // Items tested one by one: not finite, reaching everywhere, or wide.
  std::vector<int> apart_;
  // The grid: the cell (i, j) spans [originX + i * cell, originX + (i + 1) * cell) and likewise in y;
  // its items are cellItems_[cellStart_[j * columns + i] .. cellStart_[j * columns + i + 1]).
  double originX_ = 0;
  double originY_ = 0;
  double cell_ = 1;
  double inverseCell_ = 1;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<int> cellStart_;
  // A cell's items, each with a copy of its box and its reach's extent across the walk: the walk
  // reads a cell's entries one after another and touches an item's reach only when its box lets the
  // segment through.
  struct TCellEntry {
    // The box as {min.x, min.y}, {min.z, -max.x}, {-max.y, -max.z}: a segment is wholly beyond one
    // of its sides when one of the segment's {greatest x, y, z, -least x, y, z} lies below the
    // side's value, six comparisons of one kind, two at a time.
    TPair sides[3];
    // The reach's least and greatest coordinate along the other plan axis than the walk's.
    double acrossMin = 0;
    double acrossMax = 0;
    int position = 0;
  };
  // Each cell's items twice: for walks along x, by their reach's least y (then position), and for
  // walks along y, by their least x; a column stops reading a cell at the first item whose reach
  // starts beyond the range the segment passes there.
  std::vector<TCellEntry> cellItemsByY_;
  std::vector<TCellEntry> cellItemsByX_;
  // The largest allowance per length and magnitude of the filed items' reaches.
  double perLength_ = 0;
  double magnitude_ = 0;
};
