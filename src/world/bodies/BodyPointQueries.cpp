// The storey and the room of a point in a building body.

#include <utility>

#include "core/SpaceRoutines.h"
#include "platform/FailurePoints.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Room.h"

// The first storey in list order that contains the point wins, even if a later one contains it
// too.
const TFloor* TBody::FloorOfPoint(const TXYZ& p) const {
  for (const auto& floor : Floors) {
    if (floor->PointInFloor(p)) return floor.get();
  }
  return nullptr;
}

const TRoom* TBody::RoomOfPoint(const TXYZ& p) const {
  if (Floors.empty() || !PointInBox(p, BoundBox[0], BoundBox[1])) return nullptr;
  platform::FailurePoint(platform::TFailurePoint::PointInRoom);
  const TRoom* best = nullptr;
  double bestVolume = 0;
  for (const auto& floor : Floors) {
    const TRoom* room = std::as_const(*floor).RoomOfPoint(p);
    if (room == nullptr) continue;
    const double volume = room->RoomSurface * room->RoomHeight;
    // Where storeys overlap the smaller room wins: 45 replaces 60, while an equal volume keeps the
    // earlier room. The null test admits the first room, as bestVolume starts at 0.
    if (best == nullptr || volume < bestVolume) {
      best = room;
      bestVolume = volume;
    }
  }
  return best;
}
