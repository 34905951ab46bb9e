#pragma once
// The height of a source or calculation point above the ground: a probe straight down from the
// point through the world's bodies. Read only, so the parallel point calculation may ask it.

#include "core/GeometryTypes.h"

class TWorld;
class TBody;
class TFace;

// The probe reaches this many times the world's extent (BoundDelta) below the point.
inline constexpr double kGroundProbeExtents = 10;

// The distance from p down to the first body face below it (Body and Face report what was hit);
// a point straight over an edge or a node where faces meet takes the faces beside it. With
// nothing below, p's height when it is not negative, else 0 (Body and Face none).
double ProbeHeightToGround(const TWorld& world, const TXYZ& p, TBody*& Body, TFace*& Face);

// Where the vertical line from top down to bottom meets the relief, taken beside the line as
// above when it passes exactly down an edge or through a node of the relief; false when it meets
// no relief face.
bool ReliefCrossingBelow(const TWorld& world, const TXYZ& top, const TXYZ& bottom, TXYZ& crossing);
