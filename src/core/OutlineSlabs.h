#pragma once
// A closed outline for many "is the point inside" questions. The horizontal ray from a point to
// the right can only cross the sides whose heights span the point's, so the sides are filed by
// the horizontal slabs of the outline's height that they span, and a point asks only the sides
// of its slab. The answer is PointInPolygon2D's, side for side.

#include <cstddef>
#include <utility>
#include <vector>

#include "core/GeometryTypes.h"

class TOutlineSlabs {
 public:
  // The outline is kept by reference: it must outlive the slabs and stay as it is.
  explicit TOutlineSlabs(const TAXYZ& ring);
  bool Inside(const TXYZ& p) const;

 private:
  std::size_t SlabOf(double y) const;

  const TAXYZ& ring_;
  std::vector<std::pair<TXYZ, TXYZ>> sides_;
  std::vector<std::vector<std::size_t>> slabs_;
  double y0_ = 0, y1_ = 0, height_ = 0;
};
