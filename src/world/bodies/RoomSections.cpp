// The sections of a building's rooms by a plane, for the calculation fields that include them.

#include <algorithm>
#include <cmath>

#include "core/CommonFunctions.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"

namespace {

// A plane is vertical when its unit normal has no more z than this.
constexpr double kVerticalPlaneTolerance = 0.001;

// The crossings of the room's walls with the plane, in ring order from the first wall.
TAXYZ WallCrossings(const TRoom& room, double a, double b, double c, double d) {
  TAXYZ crossings;
  if (room.RoomWalls.empty()) return crossings;
  const TRoomWall* first = room.RoomWalls.front().get();
  const TRoomWall* wall = first;
  for (std::size_t step = 0; step < room.RoomWalls.size() && wall != nullptr; ++step) {
    TXYZ X;
    if (SegmentPlaneIntersectionABCD(wall->v1->pnt, wall->v2->pnt, a, b, c, d, X) == kPlaneCrossing) {
      crossings.push_back(X);
    }
    wall = wall->Next;
    if (wall == first) break;
  }
  return crossings;
}

}  // namespace

void TBody::CutRoomsByPlane(const TXYZ& p1, const TXYZ& p2, const TXYZ& p3) {
  RoomsCut.clear();
  if (Floors.empty()) return;
  if (p1.z == p2.z && p1.z == p3.z) {
    // The storey whose rooms the level passes through, from its room floor to its top.
    const double z = p1.z;
    for (const auto& floor : Floors) {
      if (floor->RoomFloorLevel() > z || z > floor->BoundBox[1].z) continue;
      for (const auto& room : floor->Rooms) {
        TAXYZ outline = room->Perimeter;
        SetPointsZ(outline, z);
        RoomsCut.push_back(outline);
      }
      return;
    }
    return;
  }
  if (std::abs(PlaneUnitNormal(p1, p2, p3).z) > kVerticalPlaneTolerance) return;
  double a = 0, b = 0, c = 0, d = 0;
  PlaneByPoints(p1, p2, p3, a, b, c, d);
  for (const auto& floor : Floors) {
    const double top = floor->BoundBox[1].z;
    for (const auto& room : floor->Rooms) {
      TAXYZ crossings = WallCrossings(*room, a, b, c, d);
      if (crossings.size() < 2) continue;
      // The list starts at the crossing nearest to p1 in plan (the first of equal ones).
      std::size_t nearest = 0;
      for (std::size_t i = 1; i < crossings.size(); ++i) {
        if (Distance2D(crossings[i], p1) < Distance2D(crossings[nearest], p1)) nearest = i;
      }
      std::rotate(crossings.begin(), crossings.begin() + static_cast<std::ptrdiff_t>(nearest),
                  crossings.end());
      for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
        const TXYZ& A = crossings[i];
        const TXYZ& B = crossings[i + 1];
        RoomsCut.push_back({A, B, TXYZ{B.x, B.y, top}, TXYZ{A.x, A.y, top}, A});
      }
    }
  }
}
