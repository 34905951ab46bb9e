#pragma once
// One crossing of a segment with a body of the world, and the crossing lists the world's line
// queries return, always ordered by the distance from the segment's start.

#include <vector>

#include "core/GeometryTypes.h"

class TBody;
class TFace;

struct TOnLineResult {
  // The crossing point.
  TXYZ sec;
  TBody* Body = nullptr;
  TFace* Face = nullptr;
  // Distance in space from the segment's start to sec.
  double DistToBeg = 0;
  // The segment's start lies on or in front of the face's plane: the segment enters the body here.
  bool isFront = false;
};

// Ascending DistToBeg; crossings at equal distances keep the order in which they were found.
using TOnLineResultArray = std::vector<TOnLineResult>;
