#include "world/bodies/Room.h"

#include "core/Predicates.h"
#include "noise/model/SoundCommander.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"

TRoom::TRoom(TFloor* fParentFloor) : ParentFloor(fParentFloor) {
  Visible = true;
  IndexInGroup = -1;
  if (ParentFloor != nullptr) RoomHeight = ParentFloor->FloorHeight;
  SoundProps.FlatTip = kRoomDefaultFlatTip;
  SoundProps.TerrTip = kRoomDefaultTerrTip;
  const TBody* body = ParentFloor != nullptr ? ParentFloor->ParentBody : nullptr;
  const TWorld* world = body != nullptr ? body->ParentWorld : nullptr;
  if (world != nullptr && world->SoundCommander != nullptr) {
    SoundProps.Temperature = world->SoundCommander->SoundParams.Temperature;
    SoundProps.Humidity = world->SoundCommander->SoundParams.Humidity;
  }
}

TRoom::~TRoom() = default;

bool TRoom::PointInRoom2D(const TXYZ& p, bool useOutPerimeter) const {
  const TAXYZ& outline = useOutPerimeter ? OutPerimeter : Perimeter;
  return !outline.empty() && PointInPolygon2D(outline, p);
}

bool TRoom::PointInRoom(const TXYZ& p, bool useOutPerimeter, double HeightDelta) const {
  if (Perimeter.empty()) return false;
  const double floorLevel = Perimeter.front().z;
  if (p.z < floorLevel || p.z > floorLevel + RoomHeight + HeightDelta) return false;
  return PointInRoom2D(p, useOutPerimeter);
}
