// Binding noise sources to the rooms that hold them, and turning a source about itself.

#include <algorithm>

#include "core/NumberText.h"
#include "core/ObjectLists.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"
#include "world/queries/WorldQueries.h"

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
    TBody* building = ParentRoom->ParentBody();
    LeaveRoom(*this);
    if (TRoom* room = building != nullptr ? building->RoomOfPoint(R) : nullptr) {
      EnterRoom(*this, room);
      CheckWholeShape(*this);
      return;
    }
    ClearRoomParents(*this);
  }
  if (ParentWorld == nullptr) return;
  TRoom* room = TWorldQueries(*ParentWorld).RoomOfPoint(R);
  if (room == nullptr) return;
  EnterRoom(*this, room);
  CheckWholeShape(*this);
}

void TSoundObj::RotateAroundSelf(double ang) {
  if (const TPolyLineBody* line = LineGeometry(); line != nullptr && !line->Verts.empty()) {
    RotateAroundPoint(ang, line->Verts.front()->pnt);
  } else if (const TPolygonBody* area = AreaGeometry()) {
    RotateAroundPoint(ang, area->BoundCentr);
  }
}
