// The removals from a world's selection.

#include "world/selection/WorldSelection.h"

#include <string>

#include "core/WorldBasis.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"

namespace {

// The last entry of the selection, or none.
TWorldBasis* LastOf(const std::vector<TWorldBasis*>& selection) {
  return selection.empty() ? nullptr : selection.back();
}

}  // namespace

// The list is the only way this function reaches the selected objects, so their Selected flags are
// dropped before it is emptied; otherwise they would stay marked with nothing left to unmark them.
void ClearSelectionBuffer(TWorld& world) {
  for (TWorldBasis* obj : world.Selection) {
    if (obj != nullptr) obj->Selected = false;
  }
  world.Selection.clear();
  world.LastSelected = nullptr;
  world.PrevSelected = nullptr;
  world.LastSelectedBody = world.PrevSelectedBody = nullptr;
  world.LastSelectedFloor = world.PrevSelectedFloor = nullptr;
  world.LastSelectedRoom = world.PrevSelectedRoom = nullptr;
  world.LastSelectedRoomWall = world.PrevSelectedRoomWall = nullptr;
  world.LastSelectedVertex = world.PrevSelectedVertex = nullptr;
  world.LastSelectedFace = world.PrevSelectedFace = nullptr;
  world.LastSelectedEdge = world.PrevSelectedEdge = nullptr;
  world.ActiveDelone = world.PrevDelone = nullptr;
  world.TempPolygons.clear();
  world.RoadPointsForShow.clear();
  world.RoadSectorsForShow.clear();
  world.LastSelectedSoundsGroup = nullptr;
  world.LastSelectedBodiesGroup = nullptr;
  world.ForgetSelectionInMirrors();
}

void DeleteFromSelection(TWorld& world, const TWorldBasis* Obj) {
  // The walk goes from the end so that erasing does not upset it: erase returns the place after
  // the removed entry and the next step moves back from there. In [a, Obj, b], erasing index 1
  // leaves the iterator on b, and the next step reaches a. Null entries go too, and so does a
  // repeated Obj.
  for (auto it = world.Selection.end(); it != world.Selection.begin();) {
    --it;
    if (*it == nullptr) {
      it = world.Selection.erase(it);
    } else if (*it == Obj) {
      (*it)->Selected = false;
      it = world.Selection.erase(it);
    }
  }
  // With no object only the null entries are dropped. Going on would match a null LastSelected
  // below and set it to the last entry.
  if (Obj == nullptr) return;
  // This cast reads the object's runtime type, so Obj must still be alive when it is removed.
  const void* address = dynamic_cast<const void*>(Obj);
  const auto forget = [address](auto*& ref) {
    if (static_cast<const void*>(ref) == address) ref = nullptr;
  };
  forget(world.LastSelectedBody);
  forget(world.LastSelectedFloor);
  forget(world.LastSelectedRoom);
  forget(world.LastSelectedRoomWall);
  forget(world.LastSelectedVertex);
  forget(world.LastSelectedEdge);
  forget(world.LastSelectedFace);
  forget(world.ActiveDelone);
  // Runs after the loop, so the fallback is an entry that stays: removing b from [a, b] makes a
  // the last selected.
  if (world.LastSelected == Obj) world.LastSelected = LastOf(world.Selection);
}

void DeleteClassFromSelection(TWorld& world, const std::string& fClassName) {
  for (auto it = world.Selection.end(); it != world.Selection.begin();) {
    --it;
    if (*it == nullptr) {
      it = world.Selection.erase(it);
    } else if (fClassName == (*it)->ClassName()) {
      (*it)->Selected = false;
      it = world.Selection.erase(it);
    }
  }
  if (fClassName == "TBody") world.LastSelectedBody = nullptr;
  if (fClassName == "TFloor") world.LastSelectedFloor = nullptr;
  if (fClassName == "TRoom") world.LastSelectedRoom = nullptr;
  if (fClassName == "TRoomWall") world.LastSelectedRoomWall = nullptr;
  if (fClassName == "TMyVertex") world.LastSelectedVertex = nullptr;
  if (fClassName == "TEdge") world.LastSelectedEdge = nullptr;
  // The class name is read from the object itself, so LastSelected must still point at a living
  // one.
  if (world.LastSelected != nullptr && fClassName == world.LastSelected->ClassName()) world.LastSelected = LastOf(world.Selection);
}
