// The removals from a world's selection.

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

// Each pointer cleared here may outlive its object if left set. The Selected flags go first, while
// Selection still lists their owners.
void TWorld::ClearSelectionBuffer() {
  for (TWorldBasis* obj : Selection) {
    if (obj != nullptr) obj->Selected = false;
  }
  Selection.clear();
  LastSelected = nullptr;
  PrevSelected = nullptr;
  LastSelectedBody = PrevSelectedBody = nullptr;
  LastSelectedFloor = PrevSelectedFloor = nullptr;
  LastSelectedRoom = PrevSelectedRoom = nullptr;
  LastSelectedRoomWall = PrevSelectedRoomWall = nullptr;
  LastSelectedVertex = PrevSelectedVertex = nullptr;
  LastSelectedFace = PrevSelectedFace = nullptr;
  LastSelectedEdge = PrevSelectedEdge = nullptr;
  ActiveDelone = PrevDelone = nullptr;
  TempPolygons.clear();
  RoadPointsForShow.clear();
  RoadSectorsForShow.clear();
  LastSelectedSoundsGroup = nullptr;
  LastSelectedBodiesGroup = nullptr;
  // Last, so the scene windows are told once the world's own selection is already empty.
  ForgetSelectionInMirrors();
}

// Removes each occurrence of Obj and sweeps out null entries on the way. A null Obj does only the
// sweep.
void TWorld::DeleteFromSelection(const TWorldBasis* Obj) {
  for (auto it = Selection.end(); it != Selection.begin();) {
    --it;
    if (*it == nullptr) {
      // erase returns the place after the removed entry, so the next step back lands on its
      // predecessor: in A, X, B, erasing X at 1 gives 1 and the walk goes on at A.
      it = Selection.erase(it);
    } else if (*it == Obj) {
      (*it)->Selected = false;
      it = Selection.erase(it);
    }
  }
  if (Obj == nullptr) return;
  // The complete object's address lets one lambda compare references of different static types.
  const void* address = dynamic_cast<const void*>(Obj);
  const auto forget = [address](auto*& ref) {
    if (static_cast<const void*>(ref) == address) ref = nullptr;
  };
  forget(LastSelectedBody);
  forget(LastSelectedFloor);
  forget(LastSelectedRoom);
  forget(LastSelectedRoomWall);
  forget(LastSelectedVertex);
  forget(LastSelectedEdge);
  forget(LastSelectedFace);
  forget(ActiveDelone);
  // Only after the loop does the back of Selection name a surviving entry.
  if (LastSelected == Obj) LastSelected = LastOf(Selection);
}

// The match is on the exact ClassName text, so an object whose class reports another name stays,
// even if derived.
void TWorld::DeleteClassFromSelection(const std::string& fClassName) {
  for (auto it = Selection.end(); it != Selection.begin();) {
    --it;
    if (*it == nullptr) {
      it = Selection.erase(it);
    } else if (fClassName == (*it)->ClassName()) {
      (*it)->Selected = false;
      it = Selection.erase(it);
    }
  }
  if (fClassName == "TBody") LastSelectedBody = nullptr;
  if (fClassName == "TFloor") LastSelectedFloor = nullptr;
  if (fClassName == "TRoom") LastSelectedRoom = nullptr;
  if (fClassName == "TRoomWall") LastSelectedRoomWall = nullptr;
  if (fClassName == "TMyVertex") LastSelectedVertex = nullptr;
  if (fClassName == "TEdge") LastSelectedEdge = nullptr;
  // ClassName is called through LastSelected, so it must still point to a living object here.
  if (LastSelected != nullptr && fClassName == LastSelected->ClassName()) LastSelected = LastOf(Selection);
}
