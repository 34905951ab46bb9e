// Binding noise sources to the rooms that hold them, turning a source about itself, and sliding
// a composite source along its wall or opening.

#include <algorithm>

#include "core/CommonFunctions.h"
#include "core/NumberText.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Gap.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"
#include "world/bodies/Wall.h"

namespace {

// Takes the source out of its room's list; a room left without sources leaves the commander's
// list of rooms with sources.
void LeaveRoom(TSoundObj& sound) {
  TRoom* room = sound.ParentRoom;
  if (room == nullptr) return;
  ListRemoveAll(room->Sounds, &sound);
  if (room->Sounds.empty() && sound.Commander != nullptr) ListRemoveAll(sound.Commander->SoundRooms, room);
}

void EnterRoom(TSoundObj& sound, TRoom* room) {
  sound.ParentRoom = room;
  sound.ParentFloor = room->ParentFloor;
  sound.ParentBody = room->ParentBody();
  ListAddUnique(room->Sounds, &sound);
  if (sound.Commander != nullptr) sound.Commander->AddToSoundRoomsList(room);
}

void ClearRoomParents(TSoundObj& sound) {
  sound.ParentRoom = nullptr;
  sound.ParentFloor = nullptr;
  sound.ParentBody = nullptr;
}

// The vertices of a line or area source after the first.
std::vector<TXYZ> FurtherVertices(const TSoundObj& sound) {
  std::vector<TXYZ> points;
  if (const TPolyLineBody* line = sound.LineGeometry()) {
    for (std::size_t i = 1; i < line->Verts.size(); ++i) points.push_back(line->Verts[i]->pnt);
  } else if (const TPolygonBody* area = sound.AreaGeometry()) {
    for (std::size_t i = 1; i < area->Verts.size(); ++i) points.push_back(area->Verts[i]->pnt);
  }
  return points;
}

// A line or area source that reaches out of its room belongs to no room.
void CheckWholeShape(TSoundObj& sound) {
  if (sound.ParentRoom == nullptr) return;
  for (const TXYZ& p : FurtherVertices(sound)) {
    if (sound.ParentRoom->PointInRoom(p, false, 0)) continue;
    LeaveRoom(sound);
    ClearRoomParents(sound);
    return;
  }
}

}  // namespace

bool TSoundObj::ReferencePoint(TXYZ& R) const {
  if (const TMyVertex* vertex = PointGeometry()) {
    R = vertex->pnt;
    return true;
  }
  if (const TPolyLineBody* line = LineGeometry(); line != nullptr && !line->Verts.empty()) {
    R = line->Verts.front()->pnt;
    return true;
  }
  if (const TPolygonBody* area = AreaGeometry(); area != nullptr && !area->Verts.empty()) {
    R = area->Verts.front()->pnt;
    return true;
  }
  return false;
}

void TSoundObj::SetRoom() {
  if (isComplexSound) return;
  TXYZ R;
  if (!ReferencePoint(R)) return;
  if (ParentRoom != nullptr) {
    if (ParentRoom->PointInRoom(R, false, 0)) {
      CheckWholeShape(*this);
      return;
    }
    const TBody* building = ParentRoom->ParentBody();
    LeaveRoom(*this);
    if (TRoom* room = building != nullptr ? building->RoomOfPoint(R) : nullptr) {
      EnterRoom(*this, room);
      CheckWholeShape(*this);
      return;
    }
    ClearRoomParents(*this);
  }
  if (ParentWorld == nullptr) return;
  TRoom* room = ParentWorld->RoomOfPoint(R);
  if (room == nullptr) return;
  EnterRoom(*this, room);
  CheckWholeShape(*this);
}

void TSoundObj::RotateAroundSelf(double ang) {
  try {
    if (const TPolyLineBody* line = LineGeometry(); line != nullptr && !line->Verts.empty()) {
      RotateAroundPoint(ang, line->Verts.front()->pnt);
    } else if (const TPolygonBody* area = AreaGeometry()) {
      RotateAroundPoint(ang, area->BoundCentr);
    }
  } catch (...) {
    // The source stays as far as it was turned.
  }
}

namespace {

// Moves a composite point source with its companion point and facade point.
void MoveComposite(TSoundObj& sound, TMyVertex& vertex, const TXYZ& move) {
  vertex.pnt = AddXYZ(vertex.pnt, move);
  sound.ComplexPoint = AddXYZ(sound.ComplexPoint, move);
  sound.ParentPoint = AddXYZ(sound.ParentPoint, move);
  if (sound.ComplexMicrof != nullptr) sound.ComplexMicrof->Coord = sound.ComplexPoint;
}

// The element a composite source slides along: its axis from the second end to the first, its
// length, and the height range the source stays strictly inside.
struct TSlideAxis {
  TXYZ First;
  TXYZ Second;
  double Length = 0;
  bool InPlan = false;
  double Low = 0;
  double High = 0;
};

bool SlideAxisOf(const TSoundObj& sound, TSlideAxis& axis) {
  if (const TGap* gap = sound.ParentRWGap) {
    axis = {gap->Points[0], gap->Points[1],   Distance3D(gap->Points[0], gap->Points[1]),
            false,          gap->Points[0].z, gap->Points[2].z};
    return true;
  }
  if (const TRoomWall* wall = sound.ParentRoomWall; wall != nullptr && wall->ParentRoom != nullptr) {
    const double base = wall->v1->pnt.z;
    axis = {wall->v1->pnt, wall->v2->pnt, Distance2D(wall->v1->pnt, wall->v2->pnt),
            true,          base,          base + wall->ParentRoom->RoomHeight};
    return true;
  }
  return false;
}

// The source finds the room on the far side of its element again after a slide.
void RebindFarSide(TSoundObj& sound, const TXYZ& C) {
  TWorld* world = sound.ParentWorld;
  if (world == nullptr) return;
  const auto renewFaceAndHeight = [&sound, &C] {
    const TBody* building = sound.ParentRoom != nullptr ? sound.ParentRoom->ParentBody() : nullptr;
    const TMyVertex* vertex = sound.PointGeometry();
    if (building != nullptr && vertex != nullptr) {
      TXYZ crossing;
      TFace* face = nullptr;
      TWall* wall = nullptr;
      if (building->HasBackIntersect(sound.ComplexPoint, vertex->pnt, crossing, face, wall)) {
        sound.ParentFace = face;
        sound.ParentWall = wall;
      }
    }
    sound.Get_HeightToGround(C);
  };
  TBody* body = nullptr;
  TFloor* floor = nullptr;
  TRoom* room = nullptr;
  if (sound.ComplexRoom != nullptr) {
    if (sound.ComplexRoom->PointInRoom(C, false, 0)) return;
    ListRemoveAll(sound.ComplexRoom->InSounds, &sound);
    sound.ComplexRoom = world->RoomOfPoint(C);
    if (sound.ComplexRoom != nullptr) {
      sound.ComplexRoom->InSounds.push_back(&sound);
      return;
    }
    world->FindObjectsOfPoint(C, body, floor, room);
  } else {
    world->FindObjectsOfPoint(C, body, floor, room);
    if (room != nullptr) {
      sound.ComplexRoom = room;
      room->InSounds.push_back(&sound);
      return;
    }
  }
  if (body != nullptr) {
    sound.Disabled = true;
  } else {
    renewFaceAndHeight();
  }
}

}  // namespace

void TSoundObj::SlideComplexSound(double dx, double dy) {
  if (!isComplexSound || GeomTip != kSoundPoint) return;
  TMyVertex* vertex = PointGeometry();
  if (vertex == nullptr) return;
  try {
    TXYZ C;
    if (ParentRoomFloorWall != nullptr) {
      if (ParentFloorGap != nullptr) return;  // slab openings do not slide
      const TXYZ move{dx, dy, 0};
      C = AddXYZ(vertex->pnt, move);
      if (ParentRoom != nullptr && ParentRoom->PointInRoom2D(AddXYZ(ComplexPoint, move), false)) {
        MoveComposite(*this, *vertex, move);
      }
    } else {
      TSlideAxis axis;
      if (!SlideAxisOf(*this, axis)) return;
      TXYZ u = SubtractXYZ(axis.First, axis.Second);
      NormalizeVector(u);
      const TXYZ along{u.x * dx, u.y * dx, u.z * dx};
      const TXYZ foot = AddXYZ(ProjectPointToLine3D(axis.First, axis.Second, vertex->pnt), along);
      // Towards the first end the source must stay within the length from the second, and back.
      const TXYZ& from = dx > 0 ? axis.Second : axis.First;
      const double reach = axis.InPlan ? Distance2D(foot, from) : Distance3D(foot, from);
      if (dx != 0 && reach < axis.Length) MoveComposite(*this, *vertex, along);
      C = vertex->pnt;
      const double z = vertex->pnt.z + dy;
      if (z > axis.Low && z < axis.High) MoveComposite(*this, *vertex, TXYZ{0, 0, dy});
    }
    RebindFarSide(*this, C);
  } catch (...) {
    // The source keeps what was moved.
  }
}
