// Point and picking queries of rooms. The point tests run on calculation tasks too, so nothing
// here writes to the room: a room whose outline has not been stored yet is tested against an
// outline made locally from its walls.

#include <algorithm>
#include <limits>

#include "core/CommonFunctions.h"
#include "noise/model/SoundObj.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Gap.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"

namespace {

// A crossing this close to the start of a picking line is the start itself.
constexpr double kPickStartTolerance = 0.001;
// A child body lies in a room when its vertices are in the room's outer outline, allowing this
// much above the ceiling.
constexpr double kChildBodyHeightAllowance = 0.5;

// Serves as the starting bound of the nearest-wall searches, which compare with a strict
// less-than, so a wall exactly MaxDist away is not found. A room without a world gets infinity and
// has no limit.
double PickLimit(const TRoom& room) {
  const TWorld* world = room.ParentWorld();
  return world != nullptr ? world->MaxDist : std::numeric_limits<double>::infinity();
}

}  // namespace

// The stored outline takes precedence over the walls. A room with neither reports level 0, which
// is why PointInRoom checks for that case separately.
double TRoom::FloorLevel() const {
  if (!Perimeter.empty()) return Perimeter.front().z;
  return RoomWalls.empty() ? 0 : RoomWalls.front()->v1->pnt.z;
}

// Perimeter alone decides whether the stored outlines are used, so OutPerimeter has to be filled
// whenever Perimeter is.
bool TRoom::PointInRoom2D(const TXYZ& p, bool useOutPerimeter) const {
  if (!Perimeter.empty()) return PointInPolygon2D(useOutPerimeter ? OutPerimeter : Perimeter, p);
  const TAXYZ outline = WallOutline();
  if (outline.empty()) return false;
  return PointInPolygon2D(useOutPerimeter ? OuterOutlineOf(outline) : outline, p);
}

// Both height limits are inclusive, and HeightDelta raises only the upper one: with the floor at
// 3, RoomHeight 2.7 and HeightDelta 0.5, z may run from 3 to 6.2.
bool TRoom::PointInRoom(const TXYZ& p, bool useOutPerimeter, double HeightDelta) const {
  const double floor = FloorLevel();
  if (p.z < floor || p.z > floor + RoomHeight + HeightDelta) return false;
  if (Perimeter.empty() && RoomWalls.empty()) return false;
  return PointInRoom2D(p, useOutPerimeter);
}

TRoomWall* TRoom::FindNearestRoomWall(TXYZ p, TXYZ& secp) const {
  if (RoomWalls.empty()) return nullptr;
  // The point is brought to the walls' level so that the 3D distance measures plan distance only.
  p.z = RoomWalls.front()->v1->pnt.z;
  TRoomWall* nearest = nullptr;
  double best = PickLimit(*this);
  for (const auto& wall : RoomWalls) {
    const double d = DistanceToSegment3D(wall->v1->pnt, wall->v2->pnt, p);
    // Negative distances are skipped. Of equally near walls the earlier in the list wins.
    if (d >= 0 && d < best) {
      best = d;
      nearest = wall.get();
    }
  }
  if (nearest != nullptr) secp = ClosestPointOnSegment3D(nearest->v1->pnt, nearest->v2->pnt, p);
  return nearest;
}

// Looks along the line from StartP to p and takes the crossed wall nearest to StartP, with the
// crossing in secp. secp stays untouched when null is returned.
TRoomWall* TRoom::FindNearestRoomWall(const TXYZ& StartP, TXYZ p, TXYZ& secp) const {
  if (RoomWalls.empty()) return nullptr;
  p.z = RoomWalls.front()->v1->pnt.z;
  TRoomWall* nearest = nullptr;
  TXYZ nearestCrossing;
  double best = PickLimit(*this);
  for (const auto& wall : RoomWalls) {
    TXYZ X;
    if (!SegmentsIntersection2D(StartP, p, wall->v1->pnt, wall->v2->pnt, X)) continue;
    const double d = Distance2D(StartP, X);
    // Skipping a crossing at the start lets a line that begins on one wall find the next wall it
    // meets.
    if (d > kPickStartTolerance && d < best) {
      best = d;
      nearest = wall.get();
      nearestCrossing = X;
    }
  }
  // With no wall crossed, the search falls back to the wall nearest to p itself.
  if (nearest == nullptr) return FindNearestRoomWall(p, secp);
  secp = nearestCrossing;
  return nearest;
}

// Accepts points on the wall or to the left of its v1 to v2 direction, the side Normal points to.
// dist is exclusive and shrinks with each hit, so the nearest wall remains.
TRoomWall* TRoom::FindRoomWallOnDistance(TXYZ p, double dist) const {
  if (RoomWalls.empty()) return nullptr;
  p.z = RoomWalls.front()->v1->pnt.z;
  TRoomWall* nearest = nullptr;
  for (const auto& wall : RoomWalls) {
    const std::uint8_t cls = PointToSegmentClass2D(wall->v1->pnt, wall->v2->pnt, p);
    if (cls != kSegmentClassLeft && cls != kSegmentClassOn) continue;
    const double d = DistanceToSegment3D(wall->v1->pnt, wall->v2->pnt, p);
    if (d >= 0 && d < dist) {
      dist = d;
      nearest = wall.get();
    }
  }
  return nearest;
}

// A wall passed in is used without a distance check of its own. Openings are tried from the end of
// the list, so the last added wins where several match.
TGap* TRoom::FindGapOnDistance(const TXYZ& p, double dist, TRoomWall* fRoomWall) const {
  const TRoomWall* wall = fRoomWall != nullptr ? fRoomWall : FindRoomWallOnDistance(p, dist);
  if (wall == nullptr) return nullptr;
  for (auto it = wall->Gaps.rbegin(); it != wall->Gaps.rend(); ++it) {
    if ((*it)->PointOnGap2D(p, dist)) return it->get();
  }
  return nullptr;
}

// Tells whether sound from SrcRoom reaches this room, directly or through other rooms, by walking
// the incoming sources backwards breadth-first. If A sounds into B and B into C, asking C about A
// queues B first, then finds A among the sources of B.
bool TRoom::IsSoundChild(const TRoom* SrcRoom) const {
  if (InSounds.empty()) return false;
  std::vector<const TRoom*> pending;
  for (const TSoundObj* sound : InSounds) {
    if (sound->ParentRoom == SrcRoom) return true;
    if (sound->ParentRoom != nullptr &&
        std::find(pending.begin(), pending.end(), sound->ParentRoom) == pending.end()) {
      pending.push_back(sound->ParentRoom);
    }
  }
  std::size_t roomCount = 0;
  if (const TBody* body = ParentBody()) {
    for (const auto& floor : body->Floors) roomCount += floor->Rooms.size();
  }
  // A room taken off the queue may be queued again when rooms sound into each other, so the step
  // count is what ends the walk on such loops.
  for (std::size_t step = 0; !pending.empty() && step <= roomCount; ++step) {
    const TRoom* room = pending.front();
    for (const TSoundObj* sound : room->InSounds) {
      if (sound->ParentRoom == SrcRoom) return true;
      const TRoom* origin = sound->ParentRoom;
      if (origin != nullptr && origin != this &&
          std::find(pending.begin(), pending.end(), origin) == pending.end()) {
        pending.push_back(origin);
      }
    }
    pending.erase(pending.begin());
  }
  return false;
}

// Rebuilds the list from scratch and links both ways: the room lists the child body, and the child
// points back to the room. A child without vertices counts as inside.
void TRoom::AddInBodies() {
  Bodies.clear();
  const TBody* building = ParentBody();
  if (building == nullptr) return;
  for (TBody* child : building->ChildBodyes) {
    const bool inside = std::all_of(child->Verts.begin(), child->Verts.end(), [this](const auto& v) {
      return PointInRoom(v->pnt, true, kChildBodyHeightAllowance);
    });
    if (!inside) continue;
    Bodies.push_back(child);
    child->ParentRoom = this;
  }
}
