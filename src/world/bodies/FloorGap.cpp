// Openings in floor and ceiling slabs: corners, sizes and shifts, moves and own properties.

#include "world/bodies/FloorGap.h"

#include "core/CommonFunctions.h"
#include "noise/model/SoundObj.h"
#include "world/bodies/Body.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomFloorWall.h"

namespace {

// An opening with another number of corners reads as zero length, width and shift, and the edits
// below leave it untouched.
constexpr std::size_t kCorners = 4;
constexpr TColor kOpeningFaceColor = 0xFF0000;  // blue
constexpr TColor kOpeningRibColor = 0xFFFFFF;   // white

}  // namespace

TFloorGap::TFloorGap(TRoomFloorWall* fRFW) : fRoomFloorWall(fRFW) {
  Visible = true;
  IndexInGroup = -1;
  RibColor = kOpeningRibColor;
  FaceColor = kOpeningFaceColor;
  // Without a slab, a room or a body, Props keep their own defaults. The common record is copied
  // here, so a later change to it reaches the opening when SetDefaultOrNoProps assigns it again.
  if (TRoom* room = Room()) {
    if (const TBody* body = room->ParentBody()) Props.Assign(body->GlobalGapProps);
  }
}

TRoom* TFloorGap::Room() const {
  return fRoomFloorWall != nullptr ? fRoomFloorWall->ParentRoom : nullptr;
}

// One corner outside is enough to refuse an edit, and so is a missing room. The callers pass a
// moved copy of the corners, so a refusal leaves Points as they were.
bool TFloorGap::CornersInRoom(const TAXYZ& corners) const {
  const TRoom* room = Room();
  if (room == nullptr) return false;
  for (const TXYZ& p : corners) {
    if (!room->PointInRoom2D(p, false)) return false;
  }
  return true;
}

double TFloorGap::GapLength() const {
  return Points.size() == kCorners ? Distance2D(Points[0], Points[1]) : 0;
}

double TFloorGap::GapWidth() const {
  return Points.size() == kCorners ? Distance2D(Points[1], Points[2]) : 0;
}

double TFloorGap::XShift() const {
  const TRoom* room = Room();
  if (Points.size() != kCorners || room == nullptr || room->Verts.empty()) return 0;
  // The offset is signed and runs along the world x axis, not along a wall: a corner at x = 5 with
  // the room's first vertex at x = 2 gives 3.
  return Points[0].x - room->Verts.front()->pnt.x;
}

double TFloorGap::YShift() const {
  const TRoom* room = Room();
  if (Points.size() != kCorners || room == nullptr || room->Verts.empty()) return 0;
  return Points[0].y - room->Verts.front()->pnt.y;
}

void TFloorGap::SetGapLength(double x) {
  if (Points.size() != kCorners || x <= 0) return;
  // P0 and P3 stay, while P1 and P2 slide along their own sides to the distance x. With P0 at (0,
  // 0) and P1 at (2, 0), a length of 3 puts P1 at (3, 0).
  const TXYZ p1 = PointAlongLine(Points[0], Points[1], x);
  const TXYZ p2 = PointAlongLine(Points[3], Points[2], x);
  if (!CornersInRoom({p1, p2})) return;
  Points[1] = p1;
  Points[2] = p2;
  UpdatePoints();
}

void TFloorGap::SetGapWidth(double x) {
  if (Points.size() != kCorners || x <= 0) return;
  // The side P0-P1 is the fixed one here; P3 and P2 move.
  const TXYZ p3 = PointAlongLine(Points[0], Points[3], x);
  const TXYZ p2 = PointAlongLine(Points[1], Points[2], x);
  if (!CornersInRoom({p3, p2})) return;
  Points[3] = p3;
  Points[2] = p2;
  UpdatePoints();
}

void TFloorGap::SetXShift(double x) {
  if (Points.size() != kCorners) return;
  // The value asked for is the new offset, not a step: going from an offset of 3 to 5 moves the
  // corners by 2.
  const double d = x - XShift();
  TAXYZ moved = Points;
  for (TXYZ& p : moved) p.x += d;
  if (!CornersInRoom(moved)) return;
  Points = moved;
  UpdatePoints();
}

void TFloorGap::SetYShift(double x) {
  if (Points.size() != kCorners) return;
  const double d = x - YShift();
  TAXYZ moved = Points;
  for (TXYZ& p : moved) p.y += d;
  if (!CornersInRoom(moved)) return;
  Points = moved;
  UpdatePoints();
}

void TFloorGap::UpdatePoints() {
  const TRoom* room = Room();
  if (Points.size() != kCorners || room == nullptr) return;
  const double width = fRoomFloorWall->Props.Width;
  // With the centroid at z = 3.0, a room height of 2.7 and a slab width of 0.2, a floor opening
  // spans 3.0 down to 2.8 and a ceiling opening 5.7 up to 5.9. Whatever z the corners had before
  // is overwritten.
  const double level = fRoomFloorWall->isFloor ? room->Centroid.z : room->Centroid.z + room->RoomHeight;
  const double outer = fRoomFloorWall->isFloor ? level - width : level + width;
  OutPoints.assign(kCorners, TXYZ{});
  for (std::size_t i = 0; i < kCorners; ++i) {
    Points[i].z = level;
    OutPoints[i] = Points[i];
    OutPoints[i].z = outer;
  }
}

bool TFloorGap::PointOnGap2D(const TXYZ& p) const {
  return Points.size() == kCorners && PointInPolygon2D(Points, p);
}

void TFloorGap::Shift(const TXYZ& shift) {
  if (Points.size() != kCorners) return;
  // UpdatePoints replaces the z part of the shift with a level read from the room, so the room's
  // centroid must already be at its new height for the opening to follow.
  for (TXYZ& p : Points) p = AddXYZ(p, shift);
  UpdatePoints();
}

void TFloorGap::Rotate(double ang, const TXYZ& rcentr) {
  if (Points.size() != kCorners) return;
  for (TXYZ& p : Points) p = RotatePointAround(p, rcentr, 0, 0, ang);
  UpdatePoints();
}

void TFloorGap::ManualShift(const TXYZ& shift) {
  if (Points.size() != kCorners) return;
  TAXYZ moved = Points;
  for (TXYZ& p : moved) p = AddXYZ(p, shift);
  if (!CornersInRoom(moved)) return;
  Points = moved;
  UpdatePoints();
  // The room cannot be null here, since CornersInRoom has already refused an opening without one.
  TRoom* room = Room();
  for (const auto* list : {&room->ComplexSounds, &room->AirComplexSounds}) {
    for (TSoundObj* sound : *list) {
      // Sources tied to this opening move by the same shift; the room's other sources stay where
      // they are.
      if (sound->ParentFloorGap == this) sound->ShiftSound(shift, true);
    }
  }
}

void TFloorGap::ManualRotate(double ang) {
  if (Points.size() != kCorners) return;
  // The turning centre is the middle of the diagonal P0-P2: corners at (0, 0) and (4, 2) give (2,
  // 1).
  const TXYZ centre = PointAlongLine(Points[0], Points[2], Distance2D(Points[0], Points[2]) / 2);
  TAXYZ turned = Points;
  for (TXYZ& p : turned) p = RotatePointAround(p, centre, 0, 0, ang);
  if (!CornersInRoom(turned)) return;
  Points = turned;
  UpdatePoints();
}

// An edited record becomes the opening's own. From then on SetDefaultOrNoProps leaves it alone,
// and a storey snapshot stores it as a separate record.
void TFloorGap::ChangeProps() {
  Props.OnTauNameChangeAll();
  SetNoDefaultProps();
}

void TFloorGap::SetNoDefaultProps() {
  Props.NoDefault = true;
}

void TFloorGap::SetDefaultOrNoProps() {
  if (Props.NoDefault) return;
  if (const TRoom* room = Room()) {
    if (const TBody* body = room->ParentBody()) Props.Assign(body->GlobalGapProps);
  }
  Recalc();
}

void TFloorGap::WalkReferences(TReferenceWalk& walk) {
  walk.Field(fRoomFloorWall);
}
