// Windows and doors of room walls: corners, checks of edited sizes, point test, the opening of
// the adjacent room and own properties.

#include "world/bodies/Gap.h"

#include <cmath>

#include "core/CommonFunctions.h"
#include "world/Architect.h"
#include "world/WindowDiagramms.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"

namespace {

// Excess in metres over the wall's length or the room's height that Recalc still accepts, so
// rounding in the sums does not refuse an opening that exactly fills the wall.
constexpr double kOpeningOverrun = 0.001;
// The azimuth is measured between points this far from the opening's first corner.
constexpr double kAzimuthArm = 5;
// The points beyond the wall's other face at which the adjacent room is looked for lie this many
// times the wall thickness from the room-side corners.
constexpr double kOppositeReach = 1.2;

// TColor holds blue in the high byte and red in the low one.
constexpr TColor kOpeningFaceColor = 0xFF0000;  // blue
constexpr TColor kOpeningRibColor = 0xFFFFFF;   // white

std::string OverrunText(const char* what, double excess) {
  return std::string(what) + FormatFloat("#.## м", excess) + "\n\rДействие отменено!";
}

}  // namespace

// The wall may be null, or stand in no body; Props then keeps its own defaults instead of the
// building's common record.
TGap::TGap(TRoomWall* fWall) : RoomWall(fWall) {
  Visible = true;
  IndexInGroup = -1;
  RibColor = kOpeningRibColor;
  FaceColor = kOpeningFaceColor;
  if (fWall != nullptr) {
    if (const TBody* body = fWall->ParentBody()) Props.Assign(body->GlobalGapProps);
  }
}

// Lays the rectangle out along the wall axis. With v1 at (0,0,0), v2 at (5,0,0), XShift 1,
// GapWidth 1.5, ZShift 0.9 and GapHeight 1.4, the corners are (1,0,0.9), (2.5,0,0.9), (2.5,0,2.3)
// and (1,0,2.3). Without a wall or either of its end corners nothing changes.
void TGap::UpdatePoints() {
  if (RoomWall == nullptr || RoomWall->v1 == nullptr || RoomWall->v2 == nullptr) return;
  const TXYZ v1 = RoomWall->v1->pnt;
  const TXYZ v2 = RoomWall->v2->pnt;
  TXYZ A = PointAlongLine(v1, v2, XShift);
  TXYZ B = PointAlongLine(v1, v2, XShift + GapWidth);
  A.z += ZShift;
  B.z += ZShift;
  const TXYZ C{B.x, B.y, B.z + GapHeight};
  const TXYZ D{A.x, A.y, A.z + GapHeight};
  // Must be taken before Points is overwritten. On the first call there is no earlier corner, so
  // the shift stays zero.
  const TXYZ delta = pointsSet ? SubtractXYZ(A, Points[0]) : TXYZ{};
  Points = {A, B, C, D};
  const double width = RoomWall->Props.Width;
  // The normal points into the room, so the negative width leads through the wall to its other
  // face.
  for (int i = 0; i < 4; ++i) OutPoints[i] = PointAlongDirection(Points[i], RoomWall->Normal, -width);

  TXYZ corner = Points[0];
  // The azimuth is the angle at the first corner between the direction out of the room and north,
  // which is +Y. All three points are flattened to z = 0 so that it is measured in plan.
  TXYZ front = PointAlongDirection(Points[0], RoomWall->Normal, -kAzimuthArm);
  TXYZ north = PointAlongDirection(Points[0], TXYZ{0, 1, 0}, kAzimuthArm);
  corner.z = front.z = north.z = 0;
  AngFromNorth = AngleAtVertex(corner, front, north);

  // Fills in only a block size that is not positive: a wall of 0.4 with QuartaWidth 0.1 gives 0.3.
  // A positive value stays as it is even when the wall's width changes later.
  if (Props.BlockSize <= 0) Props.BlockSize = width - Props.QuartaWidth;
  // The insolation diagrams of a window that moved follow it.
  if (pointsSet) {
    if (TWorld* world = RoomWall->ParentWorld()) ShiftDiagrammsOfGap(*world, this, delta);
  }
  pointsSet = true;
}

TEditOutcome TGap::Recalc() {
  if (RoomWall == nullptr || RoomWall->v1 == nullptr || RoomWall->v2 == nullptr ||
      RoomWall->ParentRoom == nullptr) {
    return {};
  }
  // Points still holds the last accepted geometry, because UpdatePoints runs only after the checks
  // pass. The previous sizes and shifts are therefore measured back from the corners.
  const TXYZ v1 = RoomWall->v1->pnt;
  const double L = Distance3D(v1, RoomWall->v2->pnt);
  const double H = RoomWall->ParentRoom->RoomHeight;
  const double oldWidth = Distance3D(Points[0], Points[1]);
  const double oldHeight = Distance3D(Points[0], Points[3]);
  const double oldShift = Distance2D(v1, Points[0]);
  const double oldSill = Points[0].z - v1.z;
  const auto restore = [&] {
    GapHeight = oldHeight;
    GapWidth = oldWidth;
    ZShift = oldSill;
    XShift = oldShift;
  };
  if (XShift < 0) {
    XShift = oldShift;
    return TEditOutcome::Refused("Отрицательный сдвиг невозможен!\n\rДействие отменено!");
  }
  // On a wall 5 long, XShift 1 with GapWidth 4.2 ends at 5.2; the excess of 0.2 is above the
  // tolerance, so the edit is refused. An excess of 0.0005 passes.
  if (XShift + GapWidth > L && XShift + GapWidth - L > kOpeningOverrun) {
    // The excess is taken before restore() overwrites the fields it is computed from.
    const double excess = XShift + GapWidth - L;
    restore();
    return TEditOutcome::Refused(OverrunText(
        "Ширина окна с учётом сдвига от начальной точки стены\n\rпревышает максимально возможную на ",
        excess));
  }
  if (ZShift + GapHeight > H && ZShift + GapHeight - H > kOpeningOverrun) {
    const double excess = ZShift + GapHeight - H;
    restore();
    return TEditOutcome::Refused(OverrunText(
        "Высота окна с учётом высоты подоконника\n\rпревышает максимально возможную на ", excess));
  }
  UpdatePoints();
  return {};
}

bool TGap::PointOnGap2D(const TXYZ& p, double delta) const {
  // The point is raised or lowered to the bottom edge, so the 3D distance equals the distance in
  // plan and the height of p does not matter.
  const TXYZ q{p.x, p.y, Points[0].z};
  const double distance = DistanceToSegment3D(Points[0], Points[1], q);
  // A negative distance counts as a miss, and the upper limit is strict, so a delta of 0 matches
  // nothing.
  return distance >= 0 && distance < delta;
}

TEditOutcome TGap::MakeOppositeGap() {
  TEditOutcome outcome;
  if (RoomWall == nullptr || RoomWall->ParentRoom == nullptr) return outcome;
  TBody* body = RoomWall->ParentBody();
  if (body == nullptr) return outcome;
  UpdatePoints();
  const auto beyond = [this](int i) {
    // Runs from the room-side corner through the outer one: for a wall 0.4 thick it ends 0.48
    // away, 0.08 past the other face.
    return PointAlongLine(Points[i], OutPoints[i], kOppositeReach * Distance3D(Points[i], OutPoints[i]));
  };
  const TXYZ E0 = beyond(0);
  const TXYZ E1 = beyond(1);
  TRoom* room = body->RoomOfPoint(E0);
  // Both lower corners must look into one and the same other room. An outer wall, or an opening
  // that straddles two rooms, ends here with an empty outcome, not a refusal.
  if (room == nullptr || room == RoomWall->ParentRoom || body->RoomOfPoint(E1) != room) return outcome;
  for (const auto& wall : room->RoomWalls) {
    TXYZ X0;
    TXYZ X1;
    // The matching wall is the first one that both probe lines cross in plan.
    if (!SegmentsIntersection2D(Points[0], E0, wall->v1->pnt, wall->v2->pnt, X0)) continue;
    if (!SegmentsIntersection2D(Points[1], E1, wall->v1->pnt, wall->v2->pnt, X1)) continue;
    // The sill is measured anew from the adjacent wall's base: a bottom edge at 3.9 over a base at
    // 3.0 gives 0.9. If that base lies above the edge, no opening is made.
    const double sill = Points[1].z - wall->v1->pnt.z;
    if (sill < 0) return outcome;
    // The shift is measured to the second corner's crossing, which comes first along a wall that
    // runs opposite to this one.
    if (TGap* opposite = wall->MakeGap(GapWidth, GapHeight, Distance2D(X1, wall->v1->pnt), sill, outcome)) {
      opposite->Props.Assign(Props);
    }
    return outcome;
  }
  return outcome;
}

TEditOutcome TGap::ChangeProps() {
  Props.OnTauNameChangeAll();
  return SetNoDefaultProps();
}

TEditOutcome TGap::SetNoDefaultProps() {
  // Marks the record as the opening's own, so SetDefaultOrNoProps no longer replaces it with the
  // building's common one.
  Props.NoDefault = true;
  return Recalc();
}

TEditOutcome TGap::SetDefaultOrNoProps() {
  if (Props.NoDefault || RoomWall == nullptr) return {};
  if (const TBody* body = RoomWall->ParentBody()) Props.Assign(body->GlobalGapProps);
  return Recalc();
}

void TGap::WalkReferences(TReferenceWalk& walk) {
  walk.Field(RoomWall);
}
