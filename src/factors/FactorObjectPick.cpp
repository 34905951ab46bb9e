/*
 * Runs the places of a world's air-dispersion objects, then its EMI objects, through one filter
 * that keeps a single running best, and returns a non-owning pointer to the winner.
 */
#include "factors/FactorObjectPick.h"

#include "core/CommonFunctions.h"
#include "core/VectorMath.h"
#include "factors/EMILib.h"
#include "factors/ONDLib.h"
#include "world/Architect.h"

namespace {

// The nearest object so far and its distance from the start of the line.
struct TNearest {
  TWorldBasis* object = nullptr;
  // Has meaning only once object is set.
  double distance = 0;
};

void Consider(TNearest& nearest, TWorldBasis* object, const TXYZ& at, const TXYZ& p1, const TXYZ& p2,
              double radius) {
  // The limit is strict, so a radius of 0 picks nothing.
  if (!object->Visible || DistanceToSegment3D(p1, p2, at) >= radius) return;
  const double distance = Distance3D(p1, at);
  // On equal distances the object considered first stays, so the order of the loops below decides
  // ties.
  if (nearest.object == nullptr || distance < nearest.distance) nearest = {object, distance};
}

}  // namespace

TWorldBasis* FactorObjectOnLine(const TWorld& world, const TXYZ& p1, const TXYZ& p2) {
  TNearest nearest;
  const double radius = world.SearchRadius;
  if (const TONDManager* air = world.ONDManager.get()) {
    for (int i = 0; i < air->SourcesCount(); ++i) {
      TPointONDSource* stack = air->Sources(i);
      const TXYZ mouth{stack->Position.x, stack->Position.y, stack->Position.z + stack->SourceHeight()};
      Consider(nearest, stack, stack->Position, p1, p2, radius);
      // Only the two ends are tested, not the shaft between: base z 5 and height 30 test z 5 and
      // 35.
      Consider(nearest, stack, mouth, p1, p2, radius);
    }
    for (int i = 0; i < air->CalcPointsCount(); ++i)
      Consider(nearest, air->CalcPoints(i), air->CalcPoints(i)->Position, p1, p2, radius);
  }
  // A null manager just contributes no candidates.
  if (const TEmiManager* emi = world.EMIManager.get()) {
    for (const auto& antenna : emi->Sources()) Consider(nearest, antenna.get(), antenna->Position, p1, p2, radius);
    for (const auto& point : emi->CalcPoints()) Consider(nearest, point.get(), point->Position, p1, p2, radius);
  }
  return nearest.object;
}
