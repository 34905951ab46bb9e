#pragma once
// Splitting a line source into equivalent point sources (GOST 31295.2, ISO 9613-2 clause 4): the
// source's polyline is cut into pieces, each no longer than its distance to the receiver divided
// by pi, and every piece is replaced by one point source at its middle that stands for its length.
//
// The cutting rules share one frame (LineSplitting.cpp): each segment, moved sideways towards the
// receiver when an offset is given, becomes one piece, two halves, or a walk of pieces whose
// length the rule sets from the distance of each piece's starting end.

#include "core/GeometryTypes.h"

// The rules of cutting a segment into pieces (the road points cut types of the calculation).
enum class TLineCutType {
  FromSegmentStart = 1,  // piece lengths from the segment's start on
  FromNearestPoint = 2,  // pieces growing outward from the receiver's foot point
  Regular = 3,           // pieces of a fixed length
};

// Cut type 2: on each segment the pieces grow outward from the foot of the perpendicular from the
// receiver (the central piece centred on it), every piece no longer than its starting end's
// distance to the receiver divided by pi; the points of each segment run from its start to its
// end. Offset > 0 moves every segment that far sideways towards the receiver (to the left when
// the receiver lies on its line). Empty for fewer than two points or on any failure.
TLinePointsArray SplitLineFromNearestPoint(const TAXYZ& Points, const TXYZ& Receiver, double Offset);
