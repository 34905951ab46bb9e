#include "noise/model/GroundProbe.h"

#include "core/VectorMath.h"
#include "world/Architect.h"
#include "world/queries/WorldQueries.h"

namespace {

// A face counts a crossing only strictly inside it, so a probe straight down a shared edge or
// through a shared node crosses none of the faces that meet there: a point of a field draped over
// the relief often stands exactly over a relief edge. Such a probe is repeated this far beside
// the point in plan, towards the four quarters in directions that no grid, diagonal or axis edge
// follows (one of them reaches into a face also at a corner of the mesh); the height
// found differs from the true one by no more than the slope times this distance.
constexpr double kEdgeNudge = 1e-6;
constexpr double kNudgeDirections[][2] = {{0.6, 0.8}, {-0.8, 0.6}, {-0.6, -0.8}, {0.8, -0.6}};

bool ProbeDown(const TWorld& world, const TXYZ& p, double depth, TXYZ& crossing, TBody*& Body, TFace*& Face) {
  return TWorldQueries(world).CheckBodyOnLine(p, PointAlongDirection(p, MakeXYZ(0, 0, -1), depth), crossing,
                                              Body, Face);
}

TXYZ Beside(const TXYZ& p, const double (&direction)[2]) {
  return MakeXYZ(p.x + direction[0] * kEdgeNudge, p.y + direction[1] * kEdgeNudge, p.z);
}

}  // namespace

double ProbeHeightToGround(const TWorld& world, const TXYZ& p, TBody*& Body, TFace*& Face) {
  const double depth = kGroundProbeExtents * world.BoundDelta;
  TXYZ crossing;
  if (ProbeDown(world, p, depth, crossing, Body, Face)) return Distance3D(p, crossing);
  for (const auto& direction : kNudgeDirections) {
    const TXYZ beside = Beside(p, direction);
    if (ProbeDown(world, beside, depth, crossing, Body, Face)) return beside.z - crossing.z;
  }
  return p.z >= 0 ? p.z : 0;
}

bool ReliefCrossingBelow(const TWorld& world, const TXYZ& top, const TXYZ& bottom, TXYZ& crossing) {
  const TWorldQueries queries(world);
  if (queries.CheckReliefOnLine(top, bottom, crossing)) return true;
  for (const auto& direction : kNudgeDirections)
    if (queries.CheckReliefOnLine(Beside(top, direction), Beside(bottom, direction), crossing)) return true;
  return false;
}
