#include "noise/model/GroundProbe.h"

#include "core/VectorMath.h"
#include "world/Architect.h"

double ProbeHeightToGround(const TWorld& world, const TXYZ& p, TBody*& Body, TFace*& Face) {
  const TXYZ bottom = PointAlongDirection(p, MakeXYZ(0, 0, -1), kGroundProbeExtents * world.BoundDelta);
  TXYZ crossing;
  if (world.CheckBodyOnLine(p, bottom, crossing, Body, Face)) return Distance3D(p, crossing);
  return p.z >= 0 ? p.z : 0;
}
