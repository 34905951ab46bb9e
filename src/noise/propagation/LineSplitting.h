#pragma once
// Splitting a line source into equivalent point sources (GOST 31295.2, ISO 9613-2 clause 4): the
// source's polyline is cut into pieces, each no longer than its distance to the receiver divided
// by pi, and every piece is replaced by one point source at its middle that stands for its length.
//
// The cutting rules share one frame (LineSplitting.cpp): each segment, moved sideways towards the
// receiver when an offset is given, becomes one piece, two halves, or a walk of pieces whose
// length the rule sets from the distance of each piece's starting end.

#include "core/GeometryTypes.h"

class TSoundObj;

// The shortest piece a cutting rule makes, m: a receiver on the (shifted) line would otherwise
// permit pieces of no length near it, and a fixed length below it is refused.
inline constexpr double kShortestLinePiece = 0.01;

// The rules of cutting a segment into pieces (the road points cut types of the calculation).
enum class TLineCutType {
  FromSegmentStart = 1,  // piece lengths from the segment's start on
  FromNearestPoint = 2,  // pieces growing outward from the receiver's foot point
  Regular = 3,           // pieces of a fixed length
};

// Cut type 1: on each segment the pieces are walked from its start to its end, every piece no
// longer than its starting end's distance to the receiver divided by pi (the first measured from
// the segment's start, not from the point nearest the receiver). Offset as for type 2, except
// that a receiver on a segment's line leaves it in place. Empty for fewer than two points; a line
// that cannot be cut (a point that is no number, too many pieces) raises.
TLinePointsArray SplitLineByDistance(const TAXYZ& Points, const TXYZ& Receiver, double Offset);

// Cut type 2: on each segment the pieces grow outward from the foot of the perpendicular from the
// receiver (the central piece centred on it), every piece no longer than its starting end's
// distance to the receiver divided by pi; the points of each segment run from its start to its
// end. Offset > 0 moves every segment that far sideways towards the receiver (to the left when
// the receiver lies on its line). Empty for fewer than two points; raises as type 1.
TLinePointsArray SplitLineFromNearestPoint(const TAXYZ& Points, const TXYZ& Receiver, double Offset);

// Cut type 3: pieces of SegLength metres walked from each segment's start, the last one or two
// taking up the rest. Offset as for type 1. Empty when SegLength is below kShortestLinePiece.
TLinePointsArray SplitLineRegular(const TAXYZ& Points, const TXYZ& Receiver, double Offset, double SegLength);

// The shortest distance from the receiver to the polyline, each segment shifted as for type 1;
// -1 for fewer than two points or a distance that is no number.
double DistToShiftedPolyline(const TAXYZ& Points, const TXYZ& Receiver, double Offset);

// One sector per segment (shifted as for type 1) seen from ViewPoint with its shortest distance
// to it, nearest first; equal distances keep the order the exchange sort gives them.
TRoadSectors MakeOptimizedRoadSectors(const TAXYZ& Points, const TXYZ& ViewPoint, double Offset);

// Sorts the equivalent points by DistToMic, nearest first, with the same exchange sort.
void SortRoadPoints(TLinePointsArray& Points);

// The lane of a road's sound lies this far inside its edge; a road narrower than twice as much
// stays on its axis, m.
inline constexpr double kRoadSplitMargin = 1.5;
// How far a road of that width is moved towards the receiver before it is cut: half its width
// less 1.5 m, no shift when that is below 1.5 m.
double RoadSplitShift(double RoadWidth);

// The polyline a line source is cut along, and how far its segments move towards a receiver.
struct TLineSourcePolyline {
  TAXYZ Points;
  double Offset = 0;
};

// A copy of the line source's polyline; a transport flow's raised by its sound height, with the
// offset RoadWidth / 2 - 1.5 (the lane 1.5 m inside the edge on the receiver's side), 0 for a
// road narrower than 6 m and for every other source. No points for a source without a line.
TLineSourcePolyline LineSourcePolyline(const TSoundObj& Snd);
