// Which room or storey of the world's bodies holds a point, and what the calculations read of the
// world besides its bodies.

#include "core/VectorMath.h"
#include "noise/model/SoundCalcParams.h"
#include "noise/model/SoundCommander.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Room.h"
#include "world/queries/WorldQueries.h"

const TSoundCalcParams& TWorldQueries::SoundParams() const { return world_.SoundCommander->SoundParams; }

double TWorldQueries::ReliefGBySegment(const TXYZ& a, const TXYZ& b) const {
  return world_.Relief != nullptr ? world_.Relief->GetGBySegment(a, b) : -1;
}

double TWorldQueries::ExtentDiagonal() const { return Distance3D(world_.BoundBox[0], world_.BoundBox[1]); }

namespace {

// A body without storeys holds no room (most of a district's houses): not asked.
bool MayHoldRoom(const TBody& body) {
  return body.Visible && !body.Floors.empty();
}

}  // namespace

TRoom* TWorldQueries::RoomOfPoint(const TXYZ& p) const {
  for (const auto& body : world_.WBodyes) {
    if (!MayHoldRoom(*body)) continue;
    if (TRoom* room = body->RoomOfPoint(p)) return room;
  }
  return nullptr;
}

std::vector<TBody*> TWorldQueries::BodiesWithRooms() const {
  std::vector<TBody*> bodies;
  for (const auto& body : world_.WBodyes)
    if (MayHoldRoom(*body)) bodies.push_back(body.get());
  return bodies;
}

TRoom* TWorldQueries::RoomOfPointAmong(const std::vector<TBody*>& bodies, const TXYZ& p) {
  for (TBody* body : bodies)
    if (TRoom* room = body->RoomOfPoint(p)) return room;
  return nullptr;
}

void TWorldQueries::FindObjectsOfPoint(const TXYZ& p, TBody*& Body, TFloor*& Floor, TRoom*& Room) const {
  Body = nullptr;
  Floor = nullptr;
  Room = nullptr;
  for (const auto& body : world_.WBodyes) {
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
