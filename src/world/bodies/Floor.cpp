#include "world/bodies/Floor.h"

#include "core/Predicates.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Room.h"

TFloor::TFloor(TBody* fParentBody) : ParentBody(fParentBody) {
  Visible = true;
  IndexInGroup = -1;
}

TFloor::~TFloor() {
  for (auto& room : Rooms) room.reset();
  Rooms.clear();
}

void TFloor::CollectOwnedObjects(std::vector<const TWorldBasis*>& out) const {
  for (const auto& room : Rooms) out.push_back(room.get());
  for (const auto& v : FloorVerts) out.push_back(v.get());
}

TRoom* TFloor::AddRoom(std::unique_ptr<TRoom> r) {
  if (r == nullptr) return nullptr;
  Rooms.push_back(std::move(r));
  return Rooms.back().get();
}

bool TFloor::PointInFloor(const TXYZ& p) const {
  return p.z >= BoundBox[0].z && p.z <= BoundBox[1].z && PointInFloor2D(p);
}

bool TFloor::PointInFloor2D(const TXYZ& p) const {
  return !OuterPerimeter.empty() && PointInPolygon2D(OuterPerimeter, p);
}

TRoom* TFloor::RoomOfPoint(const TXYZ& p) const {
  TRoom* best = nullptr;
  for (const auto& room : Rooms) {
    if (!room->PointInRoom(p, false, 0)) continue;
    if (best == nullptr || room->RoomSurface < best->RoomSurface) best = room.get();
  }
  return best;
}
