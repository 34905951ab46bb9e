// Questions a world answers over all of its bodies: what a segment meets first, and which room
// or storey holds a point.

#include "core/SpaceRoutines.h"
#include "core/VectorMath.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Room.h"

bool TWorld::CheckBodyOnLine(const TXYZ& pBeg, const TXYZ& pEnd, TXYZ& secpoint, TBody*& ResBody,
                             TFace*& ResFace) const {
  ResBody = nullptr;
  ResFace = nullptr;
  const double length = Distance3D(pBeg, pEnd);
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

TRoom* TWorld::RoomOfPoint(const TXYZ& p) const {
  try {
    for (const auto& body : WBodyes) {
      if (!body->Visible) continue;
      if (TRoom* room = body->RoomOfPoint(p)) return room;
    }
  } catch (...) {
    // A failing query answers "no room".
  }
  return nullptr;
}

void TWorld::FindObjectsOfPoint(const TXYZ& p, TBody*& Body, TFloor*& Floor, TRoom*& Room) const {
  Body = nullptr;
  Floor = nullptr;
  Room = nullptr;
  for (const auto& body : WBodyes) {
    if (TRoom* room = body->RoomOfPoint(p)) {
      Body = body.get();
      Floor = room->ParentFloor;
      Room = room;
      return;
    }
    if (TFloor* floor = body->FloorOfPoint(p)) {
      Body = body.get();
      Floor = floor;
      return;
    }
  }
}
