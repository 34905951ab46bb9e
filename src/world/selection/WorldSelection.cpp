// Picking objects into a world's selection, the selection as text, and moving and turning the
// selection with the keyboard steps.

#include "world/selection/WorldSelection.h"

#include <algorithm>
#include <string>

#include "core/CommonFunctions.h"
#include "core/Delone.h"
#include "core/ObjectLists.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "world/Architect.h"
#include "world/bodies/BodiesGroup.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/FloorGap.h"
#include "world/bodies/Gap.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"

namespace {

// Picking distances in the floor-plan editor, m.
constexpr double kPlanWallPick = 0.3;
// Reach of the wall test in SelectRoomStaffByLine, applied only after the position is known to lie
// inside the room.
constexpr double kRoomWallPick = 0.5;
// Reach of the wall test in SelectOnlySelectedRoomStaffByLine, which has no inside test and so can
// also take a wall from its outer side.
constexpr double kOnWallPick = 0.2;
constexpr double kRoomGapPick = 0.2;
constexpr double kRoomVertexPick = 0.5;

// Source kind of road sources, which do not move with the selection.
constexpr int kRoadSoundTip = 7;

// Compares pointers, so two different objects with equal contents count as two entries.
bool InList(const std::vector<TWorldBasis*>& list, const TWorldBasis* obj) {
  return std::find(list.begin(), list.end(), obj) != list.end();
}

TWorldBasis* LastOf(const std::vector<TWorldBasis*>& list) {
  return list.empty() ? nullptr : list.back();
}

// Compares the text of the class names exactly. A derived object that reports another name is a
// different class here, even though a dynamic_cast to the base would accept it.
bool SameClass(const TWorldBasis* a, const TWorldBasis* b) {
  return std::string(a->ClassName()) == b->ClassName();
}

}  // namespace

// A new object is marked, takes the place of its class mates unless MultiSelect is set, and goes
// to the end of the list. An object already listed only updates the references, or leaves the list
// when both flags are set. The membership test keeps the list free of duplicates.
void AddToSelection(TWorld& world, TWorldBasis* Obj, bool MultiSelect, bool UnselectDuplets) {
  if (Obj == nullptr) return;
  if (!InList(world.Selection, Obj)) {
    Obj->Selected = true;
    if (auto* body = dynamic_cast<TBody*>(Obj)) body->Detalized = true;
    bool replaced = false;
    if (!MultiSelect) {
      // The selected objects of exactly the same class are replaced, last first; replacing a
      // container drops the selected sub-objects.
      std::vector<TWorldBasis*> same;
      // The matches are copied out first because the loop below changes world.Selection, which
      // would invalidate iterators into it.
      for (auto it = world.Selection.rbegin(); it != world.Selection.rend(); ++it) {
        if (*it != nullptr && SameClass(*it, Obj)) same.push_back(*it);
      }
      for (TWorldBasis* R : same) {
        // The deletions made for an earlier match change the list, so membership is checked
        // against the live selection and not against the copy.
        if (!InList(world.Selection, R)) continue;
        replaced = true;
        R->Selected = false;
        // With several matches the last one handled stays as the previous object. If bodies A and
        // B were picked in that order and C replaces them, B is handled first and A second, so
        // PrevSelected and PrevSelectedBody both end as A.
        world.PrevSelected = R;
        if (auto* body = dynamic_cast<TBody*>(R)) {
          body->Detalized = false;
          world.PrevSelectedBody = body;
          world.LastSelectedBody = dynamic_cast<TBody*>(Obj);
          // The names run over the whole interior of the old body and its mesh parts, so nothing
          // of that body stays selected beside the new one. The storey, room and wall cases below
          // drop only what lies deeper than themselves.
          for (const char* cls : {"TGap", "TRoomWall", "TRoom", "TFloor", "TMyVertex", "TEdge"}) {
            DeleteClassFromSelection(world, cls);
          }
        }
        if (auto* floor = dynamic_cast<TFloor*>(R)) {
          world.PrevSelectedFloor = floor;
          world.LastSelectedFloor = dynamic_cast<TFloor*>(Obj);
          for (const char* cls : {"TGap", "TRoomWall", "TRoom"}) DeleteClassFromSelection(world, cls);
        }
        if (auto* room = dynamic_cast<TRoom*>(R)) {
          world.PrevSelectedRoom = room;
          world.LastSelectedRoom = dynamic_cast<TRoom*>(Obj);
          for (const char* cls : {"TGap", "TRoomWall"}) DeleteClassFromSelection(world, cls);
        }
        if (auto* wall = dynamic_cast<TRoomWall*>(R)) {
          world.PrevSelectedRoomWall = wall;
          world.LastSelectedRoomWall = dynamic_cast<TRoomWall*>(Obj);
          DeleteClassFromSelection(world, "TGap");
        }
        if (auto* vertex = dynamic_cast<TMyVertex*>(R)) {
          world.PrevSelectedVertex = vertex;
          world.LastSelectedVertex = dynamic_cast<TMyVertex*>(Obj);
        }
        if (auto* face = dynamic_cast<TFace*>(R)) {
          world.PrevSelectedFace = face;
          world.LastSelectedFace = dynamic_cast<TFace*>(Obj);
        }
        if (auto* edge = dynamic_cast<TEdge*>(R)) {
          world.PrevSelectedEdge = edge;
          world.LastSelectedEdge = dynamic_cast<TEdge*>(Obj);
        }
        if (auto* field = dynamic_cast<TDelone*>(R)) {
          world.PrevDelone = field;
          world.ActiveDelone = dynamic_cast<TDelone*>(Obj);
        }
        std::erase(world.Selection, R);
      }
    }
    // Appending keeps the newest pick at the end, which LastOf and FindBodyInSelection depend on.
    world.Selection.push_back(Obj);
    // Nothing was replaced, so the previous reference of this kind is reset to null. This also
    // holds for a second object added with MultiSelect, because the replacing loop does not run
    // then.
    if (!replaced) {
      if (auto* body = dynamic_cast<TBody*>(Obj)) world.LastSelectedBody = body, world.PrevSelectedBody = nullptr;
      if (auto* floor = dynamic_cast<TFloor*>(Obj)) world.LastSelectedFloor = floor, world.PrevSelectedFloor = nullptr;
      if (auto* room = dynamic_cast<TRoom*>(Obj)) world.LastSelectedRoom = room, world.PrevSelectedRoom = nullptr;
      if (auto* wall = dynamic_cast<TRoomWall*>(Obj))
        world.LastSelectedRoomWall = wall, world.PrevSelectedRoomWall = nullptr;
      if (auto* vertex = dynamic_cast<TMyVertex*>(Obj))
        world.LastSelectedVertex = vertex, world.PrevSelectedVertex = nullptr;
      if (auto* face = dynamic_cast<TFace*>(Obj)) world.LastSelectedFace = face, world.PrevSelectedFace = nullptr;
      if (auto* edge = dynamic_cast<TEdge*>(Obj)) world.LastSelectedEdge = edge, world.PrevSelectedEdge = nullptr;
      if (auto* field = dynamic_cast<TDelone*>(Obj)) world.ActiveDelone = field, world.PrevDelone = nullptr;
    }
  } else {
    // For a listed body the last reference moves too. With A and B selected and B last, a plain
    // click on A makes A the LastSelectedBody, so the next click on A goes on to its interior in
    // SelectBodyesByLine.
    if (auto* body = dynamic_cast<TBody*>(Obj)) world.LastSelectedBody = world.PrevSelectedBody = body;
    if (auto* floor = dynamic_cast<TFloor*>(Obj)) world.LastSelectedFloor = world.PrevSelectedFloor = floor;
    if (auto* room = dynamic_cast<TRoom*>(Obj)) world.PrevSelectedRoom = room;
    if (auto* wall = dynamic_cast<TRoomWall*>(Obj)) world.PrevSelectedRoomWall = wall;
    if (auto* vertex = dynamic_cast<TMyVertex*>(Obj)) world.PrevSelectedVertex = vertex;
    if (auto* edge = dynamic_cast<TEdge*>(Obj)) world.PrevSelectedEdge = edge;
    if (auto* face = dynamic_cast<TFace*>(Obj)) world.PrevSelectedFace = face;
    if (auto* field = dynamic_cast<TDelone*>(Obj)) world.PrevDelone = field;
    world.PrevSelected = Obj;
    if (MultiSelect && UnselectDuplets) {
      DeleteFromSelection(world, Obj);
      // The deselected object must not become the last selected one, so the new end of the list
      // takes that place and the function returns before the history is touched. With an empty
      // list LastSelected is not set here.
      if (TWorldBasis* last = LastOf(world.Selection)) world.LastSelected = last;
      return;
    }
  }
  world.LastSelected = Obj;
  // The history holds an object once. A first pick puts the index on the new entry, for example 2
  // for the third object; picking a known object again leaves the index where it was.
  if (!InList(world.SelectionHistory, Obj)) {
    world.SelectionHistory.push_back(Obj);
    world.CurSelectionHistoryIndex = static_cast<int>(world.SelectionHistory.size()) - 1;
  }
  // A body or a source brings its own group along, while a group picked directly becomes the last
  // group itself.
  if (const auto* body = dynamic_cast<const TBody*>(Obj)) world.LastSelectedBodiesGroup = body->GetBodiesGroup();
  if (auto* group = dynamic_cast<TBodiesGroup*>(Obj)) world.LastSelectedBodiesGroup = group;
  if (const auto* sound = dynamic_cast<const TSoundObj*>(Obj))
    world.LastSelectedSoundsGroup = sound->GetSoundsGroup();
  if (auto* group = dynamic_cast<TSoundsGroup*>(Obj)) world.LastSelectedSoundsGroup = group;
}

TBody* FindBodyInSelection(const TWorld& world) {
  TWorldBasis* last = LastOf(world.Selection);
  // Only the end of the list counts: a body followed by one of its rooms gives null.
  if (last == nullptr || std::string(last->ClassName()) != "TBody") return nullptr;
  return dynamic_cast<TBody*>(last);
}

// Returns true only when the position lies in a room of the storey; selecting the first storey by
// default is not enough. This function never writes secpoint.
bool SelectFloorStaffByLine(TWorld& world, TBody* TargetBody, TFloor* TargetFloor, const TXYZ& Pos, bool Multiselect,
                                    TXYZ& secpoint) {
  if (TargetBody == nullptr) return false;
  if (TargetFloor == nullptr) {
    if (TargetBody->Floors.empty()) return false;
    TFloor* first = TargetBody->Floors.front().get();
    AddToSelection(world, first, Multiselect, true);
    // The storey passed on is not null, so the call repeats only once.
    return SelectFloorStaffByLine(world, TargetBody, first, Pos, Multiselect, secpoint);
  }
  bool result = false;
  TRoom* room = nullptr;
  TRoomWall* wall = nullptr;
  TGap* gap = nullptr;
  for (const auto& candidate : TargetFloor->Rooms) {
    if (!candidate->PointInRoom2D(Pos, false)) continue;
    // Where rooms lie within one another the smallest wins: if rooms with surfaces 40 and 6 both
    // hold the position, the one with 6 is taken. Equal surfaces keep the earlier room.
    if (room == nullptr || candidate->RoomSurface < room->RoomSurface) room = candidate.get();
  }
  if (room != nullptr) {
    result = true;
    // The room goes in before its wall, and the wall before its window, because replacing a
    // container drops the selected parts below it. In the reverse order a fresh wall would be lost
    // again. With Multiselect a repeated click in the same room deselects it, yet the result stays
    // true.
    AddToSelection(world, room, Multiselect, true);
    wall = room->FindRoomWallOnDistance(Pos, kPlanWallPick);
    if (wall != nullptr) {
      AddToSelection(world, wall, Multiselect, true);
      gap = room->FindGapOnDistance(Pos, kPlanWallPick, wall);
      if (gap != nullptr) AddToSelection(world, gap, Multiselect, true);
    }
  }
  // Levels the click did not reach are cleared. A click in the middle of a room keeps the room but
  // drops a wall and window selected earlier.
  if (gap == nullptr) DeleteClassFromSelection(world, "TGap");
  if (wall == nullptr) DeleteClassFromSelection(world, "TRoomWall");
  if (room == nullptr) DeleteClassFromSelection(world, "TRoom");
  return result;
}

namespace {

// What the room pick found; the wall and window tests differ between the two picks.
struct TRoomPick {
  // A null field means nothing was found at that level, and both callers then clear the matching
  // class from the selection.
  TRoomWall* Wall = nullptr;
  TGap* Gap = nullptr;
  TMyVertex* Vertex = nullptr;
};

// The caller supplies the wall test. The first wall that passes it in list order is taken, even if
// another one is nearer, and windows are looked for on that wall alone.
template <typename OnWall>
TRoomPick PickInRoom(const TRoom& room, const TXYZ& Pos, TSelectionTool tool, OnWall onWall) {
  TRoomPick pick;
  for (const auto& wall : room.RoomWalls) {
    if (onWall(*wall)) {
      pick.Wall = wall.get();
      break;
    }
  }
  if (pick.Wall != nullptr) {
    for (const auto& gap : pick.Wall->Gaps) {
      if (gap->PointOnGap2D(Pos, kRoomGapPick)) {
        pick.Gap = gap.get();
        break;
      }
    }
  }
  // The corner does not depend on a wall being found. Under any other tool it stays null, so the
  // callers drop the selected vertices.
  if (tool == TSelectionTool::RoomVertexEdit) pick.Vertex = room.FindVertex(Pos, kRoomVertexPick);
  return pick;
}

}  // namespace

bool SelectRoomStaffByLine(TWorld& world, TBody* TargetBody, TFloor* TargetFloor, TRoom* TargetRoom,
                           const TXYZ& Pos, bool MultiSelect, TXYZ& /*secpoint*/, TSelectionTool tool) {
  if (TargetBody == nullptr || TargetFloor == nullptr || TargetRoom == nullptr) return false;
  TRoomPick pick;
  const bool inside = TargetRoom->PointInRoom2D(Pos, false);
  // Outside the room the pick stays empty, so the selected walls, windows and vertices are all
  // cleared and the result is false.
  if (inside) {
    pick = PickInRoom(*TargetRoom, Pos, tool,
                      [&Pos](const TRoomWall& wall) { return wall.PointOnWallOrLeft2D(Pos, kRoomWallPick); });
  }
  // The wall comes before the window, since replacing a wall drops the selected windows.
  if (pick.Wall != nullptr) AddToSelection(world, pick.Wall, MultiSelect, true);
  if (pick.Gap != nullptr) AddToSelection(world, pick.Gap, MultiSelect, true);
  if (pick.Vertex != nullptr) AddToSelection(world, pick.Vertex, MultiSelect, true);
  if (pick.Gap == nullptr) DeleteClassFromSelection(world, "TGap");
  if (pick.Wall == nullptr) DeleteClassFromSelection(world, "TRoomWall");
  if (pick.Vertex == nullptr) DeleteClassFromSelection(world, "TMyVertex");
  return inside;
}

// Works on the given room wherever the position lies, and returns true for valid arguments even
// when nothing was hit.
bool SelectOnlySelectedRoomStaffByLine(TWorld& world, TBody* TargetBody, TFloor* TargetFloor,
                                       TRoom* TargetRoom, const TXYZ& Pos, bool MultiSelect,
                                       TXYZ& /*secpoint*/, TSelectionTool tool) {
  if (TargetBody == nullptr || TargetFloor == nullptr || TargetRoom == nullptr) return false;
  const TRoomPick pick = PickInRoom(
      *TargetRoom, Pos, tool, [&Pos](const TRoomWall& wall) { return wall.PointOnWall2D(Pos, kOnWallPick); });
  if (pick.Wall != nullptr) AddToSelection(world, pick.Wall, MultiSelect, true);
  if (pick.Gap != nullptr) AddToSelection(world, pick.Gap, MultiSelect, true);
  if (pick.Vertex != nullptr) AddToSelection(world, pick.Vertex, MultiSelect, true);
  if (pick.Gap == nullptr) DeleteClassFromSelection(world, "TGap");
  if (pick.Wall == nullptr) DeleteClassFromSelection(world, "TRoomWall");
  if (pick.Vertex == nullptr) DeleteClassFromSelection(world, "TMyVertex");
  return true;
}

namespace {

// The name GetSelectionStr shows for an object.
std::string SelectionName(const TWorldBasis* obj) {
  if (const auto* body = dynamic_cast<const TBody*>(obj)) return body->Name;
  if (const auto* floor = dynamic_cast<const TFloor*>(obj)) return floor->Name;
  if (const auto* room = dynamic_cast<const TRoom*>(obj)) return room->Name;
  if (const auto* sound = dynamic_cast<const TSoundObj*>(obj)) return sound->Name;
  if (const auto* microf = dynamic_cast<const TMicrofObj*>(obj)) return microf->Name;
  if (const auto* field = dynamic_cast<const TDelone*>(obj)) return field->Name;
  if (const auto* group = dynamic_cast<const TBodiesGroup*>(obj)) return group->GroupName;
  if (const auto* group = dynamic_cast<const TSoundsGroup*>(obj)) return group->GroupName;
  if (const auto* wall = dynamic_cast<const TRoomWall*>(obj);
      wall != nullptr && wall->ParentRoom != nullptr) {
    // Walls are counted from one within their room, so the wall at index 0 is shown as number 1.
    return "Стена №" + std::to_string(PositionIn(wall->ParentRoom->RoomWalls, wall) + 1);
  }
  // Other kinds, such as windows, vertices, edges and faces, get an empty name column.
  return {};
}

}  // namespace

// Each row starts with its own line break and shows the index in the list, for example "0 | TBody
// | House | Selectded = True". Null entries are skipped without renumbering, so the printed index
// still matches world.Selection.
std::string GetSelectionStr(const TWorld& world) {
  std::string text = "--- sel set -------------------------------------------------------";
  for (std::size_t i = 0; i < world.Selection.size(); ++i) {
    const TWorldBasis* obj = world.Selection[i];
    if (obj == nullptr) continue;
    text += "\n\r" + std::to_string(i) + " | " + obj->ClassName() + " | " + SelectionName(obj) + " | " +
            "Selectded = " + (obj->Selected ? "True" : "False");
  }
  text += "\n\r";
  text += world.LastSelected != nullptr ? std::string("Last selected: ") + world.LastSelected->ClassName()
                                  : "Last selected: nil";
  return text;
}
