// Questions a world answers over all of its bodies: which room or storey holds a point; and the
// distances the user measured in the scene.

#include <utility>

#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Room.h"

const TRoom* TWorld::RoomOfPoint(const TXYZ& p) const {
  for (const auto& body : WBodyes) {
    // A body without storeys holds no room (most of a district's houses): not asked.
    if (!body->Visible || body->Floors.empty()) continue;
    if (const TRoom* room = std::as_const(*body).RoomOfPoint(p)) return room;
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

void TWorld::GetBodiesCuts() {}

void TWorld::AddToDistances(const TAXYZ& newdist) {
  Distances.push_back(newdist);
}

void TWorld::ClearDistances() {
  Distances.clear();
}
