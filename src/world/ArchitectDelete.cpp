// Deleting objects from a world, and the one purge path every delete runs first.

#include <algorithm>
#include <string>
#include <unordered_set>

#include "core/Delone.h"
#include "core/GroupTrees.h"
#include "core/ObjectLists.h"
#include "noise/model/MicrofsGrid.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "world/Architect.h"
#include "world/PurgeListener.h"
#include "world/WindowDiagramms.h"
#include "world/WorldObserver.h"
#include "world/bodies/BodiesGroup.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"
#include "world/bodies/Wall.h"
#include "world/fields/DeloneGroup.h"
#include "world/fields/WorldFields.h"
#include "world/selection/WorldSelection.h"

namespace {

// The second question of a group deletion.
std::string GroupBodiesQuestion(int count) {
  return "В группе остались сооружения (" +
         std::to_string(count) + " шт.). Удалить их?";
}

void CollectPolygonObjects(const TPolygonBody& plg, std::vector<const TWorldBasis*>& out) {
  out.push_back(&plg);
  for (const auto& f : plg.Faces) out.push_back(f.get());
  for (const auto& e : plg.Edges) out.push_back(e.get());
  for (const auto& v : plg.Verts) out.push_back(v.get());
}

void CollectPolyLineObjects(const TPolyLineBody& pl, std::vector<const TWorldBasis*>& out) {
  out.push_back(&pl);
  for (const auto& v : pl.OwnedVerts()) out.push_back(v.get());
}


}  // namespace

// ---- The purge path ------------------------------------------------------------------------------

void TWorld::WalkReferences(TReferenceWalk& walk) {
  // The history keeps its position on the entry it was on; when that entry goes, on the last
  // kept entry before it (the first entry when none is before); -1 for an empty history.
  std::vector<TWorldBasis*> history;
  int historyIndex = -1;
  for (int i = 0; i < static_cast<int>(SelectionHistory.size()); ++i) {
    TWorldBasis* entry = SelectionHistory[static_cast<std::size_t>(i)];
    if (entry != nullptr && walk.Drops(entry)) continue;
    if (i <= CurSelectionHistoryIndex) historyIndex = static_cast<int>(history.size());
    history.push_back(entry);
  }
  if (history.size() != SelectionHistory.size()) {
    SelectionHistory = std::move(history);
    CurSelectionHistoryIndex = SelectionHistory.empty() || CurSelectionHistoryIndex < 0 ? -1 : std::max(historyIndex, 0);
  }
  walk.List(Selection);
  if (walk.Field(LastSelected)) LastSelected = Selection.empty() ? nullptr : Selection.back();
  walk.Field(PrevSelected);
  walk.Field(LastSelectedBody);
  walk.Field(PrevSelectedBody);
  walk.Field(LastSelectedFloor);
  walk.Field(PrevSelectedFloor);
  walk.Field(LastSelectedRoom);
  walk.Field(PrevSelectedRoom);
  walk.Field(LastSelectedRoomWall);
  walk.Field(PrevSelectedRoomWall);
  walk.Field(LastSelectedVertex);
  walk.Field(PrevSelectedVertex);
  walk.Field(LastSelectedFace);
  walk.Field(PrevSelectedFace);
  walk.Field(LastSelectedEdge);
  walk.Field(PrevSelectedEdge);
  walk.Field(LastSelectedSoundsGroup);
  walk.Field(LastSelectedBodiesGroup);
  walk.Field(LastSelectedMicrofsGroup);
  walk.Field(ActiveDelone);
  walk.Field(PrevDelone);
  walk.Field(Relief);
  walk.List(CopyBuffer);
}

void TWorld::ForgetObjects(const std::vector<const TWorldBasis*>& freedObjects, bool fromViews) {
  TFreedObjects freed(freedObjects);
  // Diagrams of windows that go are deleted with them (after the walk is complete).
  std::vector<TWorldBasis*> orphanDiagrams;
  if (IWindowDiagramms* diagramms = WindowDiagramms()) {
    for (int i = 0; i < diagramms->DiagrammsCount(); ++i) {
      TWorldBasis* diagram = diagramms->GetDiagramm(i);
      if (freed.Has(diagramms->WindowOf(*diagram)) && !freed.Has(diagram)) orphanDiagrams.push_back(diagram);
    }
  }
  // A facade layout whose wall goes is of no use any more.
  if (MicrofsGrid != nullptr && freed.Has(dynamic_cast<const void*>(MicrofsGrid->Wall()))) MicrofsGrid.reset();
  std::erase_if(MicrofLines, [&freed](const std::unique_ptr<TMicrofsLine>& line) { return freed.Has(dynamic_cast<const void*>(line->Wall())); });
  WalkReferences(freed);
  // A copy: a listener may leave the list while it is told.
  for (IPurgeListener* listener : std::vector<IPurgeListener*>(PurgeListeners))
    if (std::find(PurgeListeners.begin(), PurgeListeners.end(), listener) != PurgeListeners.end())
      listener->ObjectsPurged(freed);
  if (fromViews) {
    for (const TWorldBasis* obj : freedObjects) DeleteObjFromMirrors(obj);
  } else {
    // The caller takes the objects out of the scene windows itself; every view still lets go of
    // them (a drawing sheet may show a deleted field).
    for (const TWorldBasis* obj : freedObjects)
      for (TWorldObserver* view : std::vector<TWorldObserver*>(MirrorWindows))
        if (view != nullptr) view->ObjectDeleted(obj);
  }
  // Freed objects are not walked: their own teardown unlinks them. Mesh elements unlink each
  // other as they are freed, and every other object walks its own references.
  ForEachObject(
      [&freed](TWorldBasis& obj) {
        if (!freed.Has(dynamic_cast<const void*>(&obj))) obj.WalkReferences(freed);
      },
      false);
  for (TWorldBasis* diagram : orphanDiagrams) DeleteMeanSolarDiagramm(diagram);
}

void TWorld::AddPurgeListener(IPurgeListener* listener) {
  if (listener != nullptr && std::find(PurgeListeners.begin(), PurgeListeners.end(), listener) == PurgeListeners.end())
    PurgeListeners.push_back(listener);
}

void TWorld::RemovePurgeListener(IPurgeListener* listener) { std::erase(PurgeListeners, listener); }

bool TWorld::DeleteBody(TBody* Body) {
  if (Body == nullptr || Body->BodyTip == kBodyRelief) return false;
  if (!Owns(WBodyes, static_cast<const TBody*>(Body))) return false;
  ClearSelectionBuffer(*this);
  RemoveBody(Body);
  return true;
}

void TWorld::RemoveBody(TBody* Body) {
  if (!Owns(WBodyes, static_cast<const TBody*>(Body))) return;
  // The storeys go from the top down through DeleteFloor, so that every room passes DeleteRoom:
  // its sources, points, composite sources and window diagrams go with it.
  for (std::size_t step = Body->Floors.size(); step > 0 && !Body->Floors.empty(); --step) {
    Body->DeleteFloor(Body->Floors.back().get());
  }
  std::vector<const TWorldBasis*> freed{Body};
  Body->CollectOwnedObjects(freed);
  ForgetObjects(freed);
  DropBodyIndex();
  std::unique_ptr<TBody> owned = TakeOutOf(WBodyes, Body);
  owned.reset();  // the teardown unlinks the body's dependants and deletes its transport sources
  Saved = false;
}

namespace {

// Takes a polyline or polygon object out of the world's list through the purge path and frees
// it; the selection is left to the caller.
template <typename T, typename Collect>
bool RemoveWorldObject(TWorld& world, std::vector<std::unique_ptr<T>>& list, T* item, Collect collect) {
  if (!Owns(list, static_cast<const T*>(item))) return false;
  std::vector<const TWorldBasis*> freed;
  collect(*item, freed);
  world.ForgetObjects(freed);
  TakeOutOf(list, static_cast<const T*>(item)).reset();
  return true;
}

}  // namespace

bool TWorld::DeletePLBody(TPolyLineBody* PLBody) {
  if (!Owns(WPolyLineBodyes, static_cast<const TPolyLineBody*>(PLBody))) return false;
  ClearSelectionBuffer(*this);
  RemoveWorldObject(*this, WPolyLineBodyes, PLBody, CollectPolyLineObjects);
  Saved = false;
  return true;
}

bool TWorld::DeletePolygonBody(TPolygonBody* plg) {
  if (!Owns(WPolygonBodyes, static_cast<const TPolygonBody*>(plg))) return false;
  ClearSelectionBuffer(*this);
  RemoveWorldObject(*this, WPolygonBodyes, plg, CollectPolygonObjects);
  Saved = false;
  return true;
}

bool TWorld::DeleteSoundObj(TSoundObj* Obj) {
  if (Obj == nullptr || SoundCommander == nullptr) return false;
  auto& sounds = SoundCommander->Sounds;
  if (!Owns(sounds, static_cast<const TSoundObj*>(Obj))) return false;

  // The rooms its links name forget it even when they are no longer listed in a storey (the
  // walk of the purge path reaches listed rooms only).
  std::vector<const TWorldBasis*> freed{Obj};
  if (Obj->ComplexMicrof != nullptr) freed.push_back(Obj->ComplexMicrof.get());
  TFreedObjects freedWalk(freed);
  for (TRoom* room : {Obj->ParentRoom, Obj->ComplexRoom})
    if (room != nullptr) room->WalkReferences(freedWalk);
  if (TMyVertex* vertex = Obj->PointGeometry()) freed.push_back(vertex);
  TPolyLineBody* line = Obj->LineGeometry();
  TPolygonBody* area = Obj->AreaGeometry();
  ForgetObjects(freed);
  // The line or area object belongs to the world's list; it goes with the source.
  if (line != nullptr) RemoveWorldObject(*this, WPolyLineBodyes, line, CollectPolyLineObjects);
  if (area != nullptr) RemoveWorldObject(*this, WPolygonBodyes, area, CollectPolygonObjects);
  TakeOutOf(sounds, static_cast<const TSoundObj*>(Obj)).reset();
  Saved = false;
  return true;
}

bool TWorld::DeleteMicrofObj(TMicrofObj* Obj) {
  return DeleteMicrofObjs({Obj}) == 1;
}

int TWorld::DeleteMicrofObjs(const std::vector<TMicrofObj*>& Objs) {
  if (SoundCommander == nullptr) return 0;
  auto& microfs = SoundCommander->Microfs;
  const std::unordered_set<const TMicrofObj*> wanted(Objs.begin(), Objs.end());
  std::vector<const TWorldBasis*> freed;
  for (const auto& mic : microfs)
    if (wanted.contains(mic.get())) freed.push_back(mic.get());
  if (freed.empty()) return 0;
  TFreedObjects freedWalk(freed);
  for (const TWorldBasis* obj : freed) {
    TRoom* room = static_cast<const TMicrofObj*>(obj)->ParentRoom;
    if (room != nullptr) room->WalkReferences(freedWalk);
  }
  ForgetObjects(freed);
  // The list releases the points last first, in one pass.
  std::vector<std::unique_ptr<TMicrofObj>> released;
  std::erase_if(microfs, [&](std::unique_ptr<TMicrofObj>& mic) {
    if (!wanted.contains(mic.get())) return false;
    released.push_back(std::move(mic));
    return true;
  });
  while (!released.empty()) released.pop_back();
  Saved = false;
  return static_cast<int>(freed.size());
}

void TWorld::DeleteMeanSolarDiagramm(TWorldBasis* diag) {
  IWindowDiagramms* diagramms = WindowDiagramms();
  if (diag == nullptr || diagramms == nullptr) return;
  ForgetObjects({diag});
  diagramms->FreeDiagramm(diag);
}

TGroupDeletionQuestions BodiesGroupDeletionQuestions(const TBodiesGroup& group) {
  const int count = group.AllBodiesCount();
  return GroupDeletionQuestions(group.ParentGroup, group.GroupName, count, GroupBodiesQuestion(count));
}

bool TWorld::DeleteBodiesGroup(TBodiesGroup* BG, bool withBodies) {
  if (BG == nullptr || BG->ParentGroup == nullptr) return false;

  std::vector<const TWorldBasis*> groups;
  CollectGroupTree(*BG, groups);
  ForgetObjects(groups);
  BG->DeleteContents(withBodies);
  TBodiesGroup* parent = BG->ParentGroup;
  TakeOutOf(parent->ChildGroups, static_cast<const TBodiesGroup*>(BG)).reset();
  ResetBodiesGroupsIDs();
  Saved = false;
  return true;
}

bool TWorld::DeleteDelone(TDelone* dl) {
  if (!Owns(DeloneList, static_cast<const TDelone*>(dl))) return false;
  DeleteFromSelection(*this, dl);
  // The purge takes the field out of its group, the selection history and the active and
  // previous field; its scene object is the caller's to remove.
  ForgetObjects({dl}, false);
  TakeOutOf(DeloneList, static_cast<const TDelone*>(dl)).reset();
  Saved = false;
  return true;
}

TGroupDeletionQuestions DeloneGroupDeletionQuestions(const TDeloneGroup& group) {
  const int count = group.AllItemsCount();
  return GroupDeletionQuestions(
      group.ParentGroup, group.GroupName, count,
      "В группе остались расчётные поля (" + std::to_string(count) + " шт.). Удалить их?");
}

bool TWorld::DeleteDeloneGroup(TDeloneGroup* DG, bool withFields) {
  if (DG == nullptr || !ListHolds(DeloneGroups, DG) || DG->ParentGroup == nullptr) return false;
  DG->DeleteContents(withFields);
  ListRemoveAll(DeloneGroups, DG);
  DG->ParentGroup->TakeChildGroup(DG).reset();
  RenumberDeloneGroups(*this);
  return true;
}
