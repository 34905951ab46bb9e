// The view of a window through the room in front of it (a loggia or glazed balcony modelled as a
// room of the same building): through which window of that room the view leaves, and the outline
// of that room that limits it on the right, the left, below and above.

#include "daylight/RoomLoggia.h"

#include <algorithm>
#include <vector>

#include "core/Predicates.h"
#include "core/VectorMath.h"
#include "world/bodies/Gap.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"

namespace {

// An exit point within this of a window's bottom edge lies on the window (m).
constexpr double kOnWindow = 0.01;
// A contour point this close to the last one is not repeated (m).
constexpr double kSamePoint = 0.001;

TXYZ AtLevel(TXYZ p, double z) {
  p.z = z;
  return p;
}

struct TCrossing {
  const TRoomWall* Wall = nullptr;
  TXYZ Point;
  double Dist = 0;
};

// The crossings of the plan segment P -> bound with the room's walls, nearest first.
std::vector<TCrossing> Crossings(const TRoom& room, const TXYZ& P, const TXYZ& bound) {
  std::vector<TCrossing> list;
  for (const auto& wall : room.RoomWalls) {
    TXYZ x;
    if (SegmentsIntersection2D(P, bound, wall->v1->pnt, wall->v2->pnt, x))
      list.push_back({wall.get(), x, Distance2D(P, x)});
  }
  std::stable_sort(list.begin(), list.end(), [](const TCrossing& a, const TCrossing& b) { return a.Dist < b.Dist; });
  return list;
}

// Where a view bound leaves the room: the window it leaves through and the point taken as the
// exit, walking the walls from the exit wall towards the entry wall when the exit point lies on a
// solid part of the wall. The right bound walks along Next and ends at the window's corner 0, the
// left one along Prev and ends at its corner 1.
struct TExit {
  TGap* Window = nullptr;
  const TRoomWall* Wall = nullptr;
  TXYZ Point;
};

TExit FindExit(const TCrossing& exit, const TRoomWall* entryWall, bool rightBound) {
  TExit result;
  for (const auto& gap : exit.Wall->Gaps) {
    if (!gap->isDoor && gap->PointOnGap2D(exit.Point, kOnWindow)) {
      result = {gap.get(), exit.Wall, gap->Points[rightBound ? 0 : 1]};
      return result;
    }
  }
  const double along = Distance2D(exit.Wall->v1->pnt, exit.Point);
  const TRoomWall* wall = exit.Wall;
  for (std::size_t guard = 0; wall != nullptr && guard < 1000; ++guard) {
    if (guard > 0 && wall == entryWall) break;
    TGap* best = nullptr;
    for (const auto& gap : wall->Gaps) {
      if (gap->isDoor) continue;
      if (wall == exit.Wall && guard == 0) {
        const bool qualifies = rightBound ? gap->XShift + gap->GapWidth >= along : gap->XShift <= along;
        if (!qualifies) continue;
      }
      if (best == nullptr || (rightBound ? gap->XShift < best->XShift : gap->XShift > best->XShift)) best = gap.get();
    }
    if (best != nullptr) return {best, wall, best->Points[rightBound ? 0 : 1]};
    wall = rightBound ? wall->Next : wall->Prev;
  }
  return result;
}

// The corners of the walls from the entry wall up to the exit wall (end corners walking along
// Next, start corners along Prev), then the exit point.
TAXYZ Contour(const TCrossing& entry, const TExit& exit, bool rightBound) {
  TAXYZ contour{entry.Point};
  const TRoomWall* wall = entry.Wall;
  for (std::size_t guard = 0; wall != nullptr && wall != exit.Wall && guard < 1000; ++guard) {
    contour.push_back(rightBound ? wall->v2->pnt : wall->v1->pnt);
    wall = rightBound ? wall->Next : wall->Prev;
  }
  if (Distance2D(contour.back(), exit.Point) > kSamePoint) contour.push_back(exit.Point);
  return contour;
}

}  // namespace

bool InViewSector(const TRoom& loggia, const TXYZ& pBeg, const TXYZ& pRight, const TXYZ& pLeft,
                  const TXYZ& pUp, const TXYZ& pDown, TAXYZ& LeftContur, TAXYZ& RightContur, TAXYZ& UpContur,
                  TAXYZ& DownContur, bool& CanResolve, TGap*& TargetGap) {
  (void)pUp;  // the upper and lower bounds take no part in the resolution
  (void)pDown;
  CanResolve = false;
  TargetGap = nullptr;
  if (loggia.PointInRoom2D(pBeg, false)) return false;
  const std::vector<TCrossing> right = Crossings(loggia, pBeg, pRight);
  const std::vector<TCrossing> left = Crossings(loggia, pBeg, pLeft);
  if (right.size() != 2 || left.size() != 2) return true;
  if (right[0].Wall != left[0].Wall) return true;
  const TExit rightExit = FindExit(right[1], right[0].Wall, true);
  const TExit leftExit = FindExit(left[1], left[0].Wall, false);
  if (rightExit.Window == nullptr || leftExit.Window == nullptr) return true;
  if (rightExit.Window != leftExit.Window) return true;
  TGap& G = *rightExit.Window;

  RightContur = Contour(right[0], rightExit, true);
  LeftContur = Contour(left[0], leftExit, false);
  if (CrossProduct2D(pBeg, G.Points[0], G.OutPoints[0]) > 0) RightContur.push_back(G.OutPoints[0]);
  if (CrossProduct2D(pBeg, G.Points[1], G.OutPoints[1]) < 0) LeftContur.push_back(G.OutPoints[1]);
  for (TAXYZ* contour : {&RightContur, &LeftContur})
    for (TXYZ& p : *contour) p.z = pBeg.z;

  const TRoomWall& entryWall = *right[0].Wall;
  const TRoomWall& exitWall = *G.RoomWall;
  const auto foot = [&pBeg](const TRoomWall& wall) {
    TXYZ p = ProjectPointToLine2D(wall.v1->pnt, wall.v2->pnt, pBeg);
    p.z = wall.v1->pnt.z;
    return p;
  };
  DownContur = {foot(entryWall), foot(exitWall)};
  UpContur = DownContur;
  for (TXYZ& p : UpContur) p.z += loggia.RoomHeight;
  const double sill = G.Points[0].z;
  const double top = G.Points[2].z;
  if (sill > DownContur[1].z) DownContur.push_back(AtLevel(DownContur[1], sill));
  if (top < UpContur[1].z) UpContur.push_back(AtLevel(UpContur[1], top));
  if (UpContur.back().z > pBeg.z)
    UpContur.push_back(PointAlongDirection(UpContur.back(), G.RoomWall->Normal, -G.RoomWall->Props.Width));
  CanResolve = true;
  TargetGap = &G;
  return true;
}
