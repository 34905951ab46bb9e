#pragma once
// The world's index over its bodies' boxes, for the questions asked along a segment over every
// body. For a segment it gives the list positions of the bodies whose box the segment is not
// wholly beyond on one side (those SegmentBoxOverlap passes) and whose faces it may cross, in
// ascending order: a question walking them instead of the whole list meets the bodies in the
// list's order and gives exactly the scan's answer. "May cross" is decided on the box of the
// corners of the body's faces: a face's crossing lies over its triangle, so a segment passing
// outside that box (by more than rounding can move a crossing) crosses no face of the body.
//
// It also files the bodies' boxes by their plan (BoxesReaching), for the questions asked over a
// plan rectangle, and indexes the surfaces that can reflect sound (ReflectorIndex.h), so that a
// reflection search between two points tests only those that may carry a reflection between them.
//
// The index is a snapshot of the list and the boxes: the world drops it whenever a body's box or
// the list changes (TWorld::DropBodyIndex) and builds it again in the preparation of a calculation
// (TWorld::BuildFaceIndexes). Everything but the building only reads it.

#include <memory>
#include <vector>

#include "core/GeometryTypes.h"
#include "core/SegmentReachGrid.h"
#include "world/queries/ReflectorIndex.h"

class TBody;

class TBodyIndex {
 public:
  explicit TBodyIndex(const std::vector<std::unique_ptr<TBody>>& bodies);

  // The positions in `bodies` of the bodies whose box the segment a-b may reach and whose faces
  // it may cross, ascending, into out. False when `bodies` is no longer the list indexed (its size or a
  // candidate's body differs): the caller then scans the whole list.
  bool NearSegment(const std::vector<std::unique_ptr<TBody>>& bodies, const TXYZ& a, const TXYZ& b,
                   std::vector<int>& out) const;
  // The same with the segment's test made already (TSegmentReachTest(a, b)).
  bool NearSegment(const std::vector<std::unique_ptr<TBody>>& bodies, const TSegmentReachTest& segment,
                   const TXYZ& a, const TXYZ& b, std::vector<int>& out) const;
  // The walk over NearSegment's positions in batches away from a (TSegmentReachGrid::TWalk); the
  // caller checks the list with Indexes before it and each position with Indexes as it comes.
  TSegmentReachGrid::TWalk WalkAlong(const TSegmentReachTest& segment, const TXYZ& a, const TXYZ& b) const {
    return grid_.WalkFrom(segment, a, b);
  }
  // Whether `bodies` is the list indexed, as far as its size tells, and holds at that position
  // the body indexed there.
  bool Indexes(const std::vector<std::unique_ptr<TBody>>& bodies) const { return bodies.size() == bodies_.size(); }
  bool Indexes(const std::vector<std::unique_ptr<TBody>>& bodies, int position) const {
    return bodies[static_cast<std::size_t>(position)].get() == bodies_[static_cast<std::size_t>(position)];
  }
  // Where a crossing of a segment with the faces of the body at that position can lie (see
  // TSegmentReach): no nearer to a segment's start than that reach, widened by the segment's
  // allowance, is to it.
  const TSegmentReach& ReachOf(int position) const { return grid_.ReachAt(position); }

  // The positions of the bodies whose box (BoundBox) may reach the plan rectangle from (xMin, yMin)
  // to (xMax, yMax), ascending, into out: every body whose box's plan reaches it, and the bodies
  // whose box is not a box of numbers. False when `bodies` is not the list indexed.
  bool BoxesReaching(const std::vector<std::unique_ptr<TBody>>& bodies, double xMin, double yMin, double xMax,
                     double yMax, std::vector<int>& out) const;

  // The surfaces of the bodies indexed that can reflect, for the reflection searches.
  const TReflectorIndex& Reflectors() const { return reflectors_; }

 private:
  void FilePlanBoxes();

  std::vector<const TBody*> bodies_;
  // The bodies' boxes, each with where a crossing of a segment with the body's faces can lie.
  TSegmentReachGrid grid_;
  // The bodies' plan boxes: the cell (i, j) spans [x0 + i * cell, x0 + (i + 1) * cell) and likewise
  // in y; its bodies are planBodies_[planStart_[j * columns + i] .. planStart_[j * columns + i + 1]).
  // Bodies over many cells, or without a box of numbers, are asked every time (planApart_).
  double planX0_ = 0;
  double planY0_ = 0;
  double planCell_ = 1;
  int planColumns_ = 0;
  int planRows_ = 0;
  std::vector<int> planStart_;
  std::vector<int> planBodies_;
  std::vector<int> planApart_;
  TReflectorIndex reflectors_;
};
