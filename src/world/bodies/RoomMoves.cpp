// Moving and turning a room with everything inside it: corners, calculation point, slab
// openings, sources, calculation points and the composite sources leading out of the room
// (those leading in belong to the rooms they come from), and the insolation diagrams of its windows.

#include "core/CommonFunctions.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "world/Architect.h"
#include "world/WindowDiagramms.h"
#include "world/bodies/Body.h"
#include "world/bodies/FloorGap.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomFloorWall.h"

namespace {

// The slab openings take the heights of the recalculated room.
void SettleSlabOpenings(const TRoom& room) {
  for (const TRoomFloorWall* slab : {room.RoomFloorWall.get(), room.RoomUpWall.get()}) {
    for (const auto& gap : slab->Gaps) gap->UpdatePoints();
  }
}

}  // namespace

void TRoom::ShiftRoom(const TXYZ& shift) {
  for (const auto& v : Verts) v->pnt = AddXYZ(v->pnt, shift);
  if (UserDefinedCalcPoint) CalcPoint = AddXYZ(CalcPoint, shift);
  for (const TRoomFloorWall* slab : {RoomFloorWall.get(), RoomUpWall.get()}) {
    for (const auto& gap : slab->Gaps) gap->Shift(shift);
  }
  for (TSoundObj* sound : Sounds) sound->ShiftSound(shift, false);
  for (TMicrofObj* microf : Microfs) microf->Coord = AddXYZ(microf->Coord, shift);
  for (TSoundObj* sound : ComplexSounds) sound->ShiftSound(shift, true);
  for (TSoundObj* sound : AirComplexSounds) sound->ShiftSound(shift, true);
  Recalc();
  SettleSlabOpenings(*this);
  if (TWorld* world = ParentWorld()) ShiftDiagrammsOfRoom(*world, this, shift);
}

void TRoom::RotateRoom(double ang) {
  if (const TBody* body = ParentBody()) RotateRoomAround(ang, body->BoundCentr);
}

void TRoom::RotateRoomAroundSelf(double ang) {
  const TXYZ centre = Centroid;  // Recalc moves the centroid
  RotateRoomAround(ang, centre);
}

void TRoom::RotateRoomAround(double ang, const TXYZ& axis) {
  const TXYZ centre = axis;  // the axis may be a field that moves meanwhile
  for (const auto& v : Verts) v->pnt = RotatePointAround(v->pnt, centre, 0, 0, ang);
  if (UserDefinedCalcPoint) CalcPoint = RotatePointAround(CalcPoint, centre, 0, 0, ang);
  for (const TRoomFloorWall* slab : {RoomFloorWall.get(), RoomUpWall.get()}) {
    for (const auto& gap : slab->Gaps) gap->Rotate(ang, centre);
  }
  for (TSoundObj* sound : Sounds) sound->RotateAroundPoint(ang, centre);
  for (TMicrofObj* microf : Microfs) microf->RotateAroundPoint(ang, centre);
  for (TSoundObj* sound : ComplexSounds) sound->RotateAroundPoint(ang, centre);
  for (TSoundObj* sound : AirComplexSounds) sound->RotateAroundPoint(ang, centre);
  Recalc();
  SettleSlabOpenings(*this);
  if (TWorld* world = ParentWorld()) RecastDiagrammsOfRoom(*world, this);
}
