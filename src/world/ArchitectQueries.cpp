// Questions a world answers over all of its bodies: which room or storey holds a point.

#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Room.h"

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
