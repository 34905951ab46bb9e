// Questions the world answers along a segment over all its bodies.

#include "core/SpaceRoutines.h"
#include "core/VectorMath.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"

// On false both ResBody and ResFace are null and secpoint keeps the caller's value, so read it
// only after true.
bool TWorld::CheckBodyOnLine(const TXYZ& pBeg, const TXYZ& pEnd, TXYZ& secpoint, TBody*& ResBody,
                             TFace*& ResFace) const {
  ResBody = nullptr;
  ResFace = nullptr;
  const double length = Distance3D(pBeg, pEnd);
  // Starting from the full length rules out a crossing at pEnd itself: on a segment 10 long with
  // crossings at 10, 7 and 4, the first is refused, 7 is taken, then 4 replaces it.
  double best = length;
  TXYZ bestPoint;
  const auto tryFace = [&](TBody* body, TFace* face) {
    TXYZ crossing;
    if (!face->HasFrontIntersect(pBeg, pEnd, crossing)) return;
    const double distance = Distance3D(pBeg, crossing);
    // Only a strictly nearer crossing replaces the one held: the earliest of equals wins.
    if (distance < best) {
      best = distance;
      bestPoint = crossing;
      ResBody = body;
      ResFace = face;
    }
  };
  for (const auto& body : WBodyes) {
    if (!body->Visible || body->BodyTip == kBodyForest) continue;
    // The box test spares the face-by-face work for bodies the segment cannot reach, so BoundBox
    // must be up to date or crossings are missed.
    if (!SegmentBoxOverlap(pBeg, pEnd, body->BoundBox[0], body->BoundBox[1])) continue;
    if (body->BodyTip == kBodyRoad) {
      for (TFace* face : body->ActiveFaces) tryFace(body.get(), face);
    } else {
      for (const auto& face : body->Faces) tryFace(body.get(), face.get());
    }
  }
  if (ResFace == nullptr || !(length > best)) {
    ResBody = nullptr;
    ResFace = nullptr;
    return false;
  }
  secpoint = bestPoint;
  return true;
}
