// Questions the world answers along a segment over all its bodies.

#include "core/VectorMath.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"

bool TWorld::CheckBodyOnLine(const TXYZ& pBeg, const TXYZ& pEnd, TXYZ& secpoint, TBody*& ResBody,
                             TFace*& ResFace) const {
  ResBody = nullptr;
  ResFace = nullptr;
  const double length = Distance3D(pBeg, pEnd);
  double best = length;
  TXYZ bestPoint;
  for (const auto& body : WBodyes) {
    TXYZ hit;
    TFace* face = nullptr;
    TWall* wall = nullptr;
    if (!body->HasFrontIntersect(pBeg, pEnd, hit, face, wall)) continue;
    const double d = Distance3D(pBeg, hit);
    if (d < best) {
      best = d;
      bestPoint = hit;
      ResBody = body.get();
      ResFace = face;
    }
  }
  if (ResBody == nullptr || !(length > best)) {
    ResBody = nullptr;
    ResFace = nullptr;
    return false;
  }
  secpoint = bestPoint;
  return true;
}
