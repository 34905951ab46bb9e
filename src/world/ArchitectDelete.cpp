// Deleting objects from a world, and the one purge path every delete runs first.

#include <algorithm>
#include <string>
#include <unordered_set>

#include "core/Delone.h"
#include "factors/InsolationLib.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "platform/UserInteraction.h"
#include "world/Architect.h"
#include "world/bodies/BodiesGroup.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"

namespace {

// The objects about to be freed, by address. Model objects derive from TWorldBasis alone, so a
// typed reference to one holds the address of the whole object.
class TFreedSet {
 public:
  explicit TFreedSet(const std::vector<const TWorldBasis*>& freed) {
    for (const TWorldBasis* obj : freed) {
      if (obj != nullptr) addresses_.insert(dynamic_cast<const void*>(obj));
    }
  }
  bool Has(const void* p) const { return p != nullptr && addresses_.contains(p); }
  template <typename T>
  void Clear(T*& ref) const {
    if (Has(ref)) ref = nullptr;
  }
  template <typename T>
  void Erase(std::vector<T*>& list) const {
    std::erase_if(list, [this](const T* p) { return p == nullptr || Has(p); });
  }

 private:
  std::unordered_set<const void*> addresses_;
};

// Keeps the history position on the entry it was on; when that entry goes, on the last kept
// entry before it (the first entry when none is before); -1 for an empty history.
int HistoryIndexAfterPurge(const std::vector<TWorldBasis*>& history, int index, const TFreedSet& freed) {
  int newIndex = -1;
  int kept = 0;
  for (int i = 0; i < static_cast<int>(history.size()); ++i) {
    if (history[i] == nullptr || freed.Has(history[i])) continue;
    if (i <= index) newIndex = kept;
    ++kept;
  }
  if (kept == 0 || index < 0) return -1;
  return newIndex < 0 ? 0 : newIndex;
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

template <typename T>
bool IsListed(const std::vector<std::unique_ptr<T>>& list, const T* item) {
  return item != nullptr &&
         std::any_of(list.begin(), list.end(), [item](const auto& p) { return p.get() == item; });
}

template <typename T>
std::unique_ptr<T> ExtractFrom(std::vector<std::unique_ptr<T>>& list, const T* item) {
  auto it = std::find_if(list.begin(), list.end(), [item](const auto& p) { return p.get() == item; });
  if (item == nullptr || it == list.end()) return nullptr;
  std::unique_ptr<T> owned = std::move(*it);
  list.erase(it);
  return owned;
}

// "Вы действительно хотите удалить группу "<name>"".
std::string ConfirmGroupDeletion(const std::string& name) {
  return "Вы действительно хотите удалить группу \"" + name + "\"";
}

// The second question of a group deletion. Its "cооружения" begins with a Latin "c", as the
// program has always shown it.
std::string ConfirmGroupBodiesDeletion(int count) {
  return "В группе остались c\u043e\u043e\u0440\u0443\u0436\u0435\u043d\u0438\u044f (" +
         std::to_string(count) + " шт.). Удалить их?";
}

// Drops a point's references to freed objects: its links, the sources collected for its
// calculation, and the source of every result entry (the entries stay, without their source).
void ForgetInPoint(TMicrofObj& microf, const TFreedSet& freed) {
  if (freed.Has(microf.ParentBody)) {
    microf.ParentBody = nullptr;
    microf.KeepParentBody = false;
  }
  freed.Clear(microf.ParentRoom);
  freed.Clear(microf.ComplexRoom);
  freed.Clear(microf.ComplexSound);
  freed.Clear(microf.ParentFloor);
  freed.Clear(microf.ParentWall);
  freed.Clear(microf.ParentFace);
  freed.Erase(microf.SoundsForCalc);
  for (auto* results : {&microf.CalcResults, &microf.PulseResults, &microf.NoPulseResults})
    for (TSoundCalcResults& entry : *results) freed.Clear(entry.Snd);
  for (TRejectResults& entry : microf.RejectResults) freed.Clear(entry.Snd);
}

// A room that stays drops the freed objects from its lists; one whose sources all went leaves
// the commander's list of rooms with sources.
void ForgetInRoom(TRoom& room, const TFreedSet& freed, TSoundCommander* commander) {
  const bool hadSounds = !room.Sounds.empty();
  freed.Erase(room.Sounds);
  if (hadSounds && room.Sounds.empty() && commander != nullptr) RemoveAllRefs(commander->SoundRooms, &room);
  freed.Erase(room.Microfs);
  freed.Erase(room.ComplexSounds);
  freed.Erase(room.InSounds);
  freed.Erase(room.AirComplexSounds);
  freed.Erase(room.Bodies);
  for (const auto& wall : room.RoomWalls) {
    freed.Clear(wall->Mirror);
    freed.Clear(wall->BodyWall);
  }
}

void CollectGroupTree(const TBodiesGroup& group, std::vector<const TWorldBasis*>& out) {
  out.push_back(&group);
  for (const auto& child : group.ChildGroups) CollectGroupTree(*child, out);
}

}  // namespace

void TWorld::ForgetObjects(const std::vector<const TWorldBasis*>& freedObjects) {
  const TFreedSet freed(freedObjects);

  CurSelectionHistoryIndex = HistoryIndexAfterPurge(SelectionHistory, CurSelectionHistoryIndex, freed);
  freed.Erase(SelectionHistory);
  freed.Erase(Selection);
  if (freed.Has(LastSelected)) LastSelected = Selection.empty() ? nullptr : Selection.back();
  freed.Clear(PrevSelected);
  freed.Clear(LastSelectedBody);
  freed.Clear(PrevSelectedBody);
  freed.Clear(LastSelectedFloor);
  freed.Clear(PrevSelectedFloor);
  freed.Clear(LastSelectedRoom);
  freed.Clear(PrevSelectedRoom);
  freed.Clear(LastSelectedRoomWall);
  freed.Clear(PrevSelectedRoomWall);
  freed.Clear(LastSelectedVertex);
  freed.Clear(PrevSelectedVertex);
  freed.Clear(LastSelectedFace);
  freed.Clear(PrevSelectedFace);
  freed.Clear(LastSelectedEdge);
  freed.Clear(PrevSelectedEdge);
  freed.Clear(LastSelectedSoundsGroup);
  freed.Clear(LastSelectedBodiesGroup);
  freed.Clear(LastSelectedMicrofsGroup);
  freed.Clear(ActiveDelone);
  freed.Clear(PrevDelone);
  freed.Clear(Relief);
  freed.Erase(CopyBuffer);

  for (const TWorldBasis* obj : freedObjects) DeleteObjFromMirrors(obj);

  for (TBodiesGroup* group : BodiesGroups) freed.Erase(group->Bodies);
  for (const auto& body : WBodyes) {
    if (freed.Has(body.get())) continue;  // its own teardown unlinks it
    freed.Clear(body->ParentBody);
    freed.Clear(body->ParentRoom);
    freed.Erase(body->ChildBodyes);
    freed.Erase(body->LinkedBodyes);
    freed.Erase(body->LinkedPLBodyes);
    freed.Erase(body->LinkedPLGBodyes);
    freed.Erase(body->LinkedSounds);
    freed.Erase(body->LinkedMicrofs);
    for (const auto& floor : body->Floors) {
      if (freed.Has(floor.get())) continue;
      freed.Clear(floor->DownFloor);
      freed.Clear(floor->UpFloor);
      for (const auto& room : floor->Rooms) {
        if (!freed.Has(room.get())) ForgetInRoom(*room, freed, SoundCommander.get());
      }
    }
  }
  for (const auto& pl : WPolyLineBodyes) freed.Clear(pl->ParentBody);
  for (const auto& plg : WPolygonBodyes) freed.Clear(plg->ParentBody);

  if (SoundCommander != nullptr) {
    freed.Erase(SoundCommander->SoundRooms);
    freed.Erase(SoundCommander->CalcSoundRooms);
    for (TSoundsGroup* group : SoundCommander->SoundsGroups) freed.Erase(group->Sounds);
    for (TMicrofsGroup* group : SoundCommander->MicrofGroups) freed.Erase(group->Items);
    for (const auto& sound : SoundCommander->Sounds) {
      if (freed.Has(sound.get())) continue;
      freed.Clear(sound->Geometry);
      freed.Clear(sound->ParentSound);
      if (sound->ComplexMicrof != nullptr) ForgetInPoint(*sound->ComplexMicrof, freed);
      if (freed.Has(sound->ParentBody)) {
        sound->ParentBody = nullptr;
        sound->KeepParentBody = false;
      }
      freed.Clear(sound->ParentFace);
      freed.Clear(sound->ParentWall);
      freed.Clear(sound->ParentRoom);
      freed.Clear(sound->ParentRoomWall);
      freed.Clear(sound->ParentRWGap);
      freed.Clear(sound->ParentFloorGap);
      freed.Clear(sound->ParentRoomFloorWall);
      freed.Clear(sound->ComplexRoom);
      freed.Clear(sound->ParentFloor);
    }
    for (const auto& microf : SoundCommander->Microfs) {
      if (!freed.Has(microf.get())) ForgetInPoint(*microf, freed);
    }
  }

  // Diagrams of windows that go are deleted with them (after the walk above is complete).
  std::vector<TMeanSolarDiagramm*> orphanDiagrams;
  if (SolarManager != nullptr) {
    for (int i = 0; i < SolarManager->DiagrammsCount(); ++i) {
      TMeanSolarDiagramm* diagram = SolarManager->GetDiagramm(i);
      if (freed.Has(diagram->GapObj) && !freed.Has(diagram)) orphanDiagrams.push_back(diagram);
    }
  }
  for (TMeanSolarDiagramm* diagram : orphanDiagrams) DeleteMeanSolarDiagramm(diagram);
}

bool TWorld::DeleteBody(TBody* Body) {
  if (Body == nullptr || Body->BodyTip == kBodyRelief) return false;
  if (!IsListed(WBodyes, static_cast<const TBody*>(Body))) return false;
  ClearSelectionBuffer();
  // The storeys go from the top down through DeleteFloor, so that every room passes DeleteRoom:
  // its sources, points, composite sources and window diagrams go with it.
  for (std::size_t step = Body->Floors.size(); step > 0 && !Body->Floors.empty(); --step) {
    Body->DeleteFloor(Body->Floors.back().get());
  }
  std::vector<const TWorldBasis*> freed{Body};
  Body->CollectOwnedObjects(freed);
  ForgetObjects(freed);
  std::unique_ptr<TBody> owned = ExtractFrom(WBodyes, Body);
  owned.reset();  // the teardown unlinks the body's dependants and deletes its transport sources
  Saved = false;
  return true;
}

namespace {

// Takes a polyline or polygon object out of the world's list through the purge path and frees
// it; the selection is left to the caller.
template <typename T, typename Collect>
bool RemoveWorldObject(TWorld& world, std::vector<std::unique_ptr<T>>& list, T* item, Collect collect) {
  if (!IsListed(list, static_cast<const T*>(item))) return false;
  std::vector<const TWorldBasis*> freed;
  collect(*item, freed);
  world.ForgetObjects(freed);
  ExtractFrom(list, static_cast<const T*>(item)).reset();
  return true;
}

}  // namespace

bool TWorld::DeletePLBody(TPolyLineBody* PLBody) {
  if (!IsListed(WPolyLineBodyes, static_cast<const TPolyLineBody*>(PLBody))) return false;
  ClearSelectionBuffer();
  RemoveWorldObject(*this, WPolyLineBodyes, PLBody, CollectPolyLineObjects);
  Saved = false;
  return true;
}

bool TWorld::DeletePolygonBody(TPolygonBody* plg) {
  if (!IsListed(WPolygonBodyes, static_cast<const TPolygonBody*>(plg))) return false;
  ClearSelectionBuffer();
  RemoveWorldObject(*this, WPolygonBodyes, plg, CollectPolygonObjects);
  Saved = false;
  return true;
}

bool TWorld::DeleteSoundObj(TSoundObj* Obj) {
  if (Obj == nullptr || SoundCommander == nullptr) return false;
  auto& sounds = SoundCommander->Sounds;
  if (!IsListed(sounds, static_cast<const TSoundObj*>(Obj))) return false;

  // The rooms its links name forget it even when they are no longer listed in a storey (the
  // walk of the purge path reaches listed rooms only).
  std::vector<const TWorldBasis*> freed{Obj};
  if (Obj->ComplexMicrof != nullptr) freed.push_back(Obj->ComplexMicrof.get());
  for (TRoom* room : {Obj->ParentRoom, Obj->ComplexRoom})
    if (room != nullptr) ForgetInRoom(*room, TFreedSet(freed), SoundCommander.get());
  if (TMyVertex* vertex = Obj->PointGeometry()) freed.push_back(vertex);
  TPolyLineBody* line = Obj->LineGeometry();
  TPolygonBody* area = Obj->AreaGeometry();
  ForgetObjects(freed);
  // The line or area object belongs to the world's list; it goes with the source.
  if (line != nullptr) RemoveWorldObject(*this, WPolyLineBodyes, line, CollectPolyLineObjects);
  if (area != nullptr) RemoveWorldObject(*this, WPolygonBodyes, area, CollectPolygonObjects);
  ExtractFrom(sounds, static_cast<const TSoundObj*>(Obj)).reset();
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
  const TFreedSet freedSet(freed);
  for (const TWorldBasis* obj : freed) {
    TRoom* room = static_cast<const TMicrofObj*>(obj)->ParentRoom;
    if (room != nullptr) ForgetInRoom(*room, freedSet, SoundCommander.get());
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

void TWorld::DeleteMeanSolarDiagramm(TMeanSolarDiagramm* diag) {
  if (diag == nullptr || SolarManager == nullptr) return;
  ForgetObjects({diag});
  SolarManager->DeleteDiagramm(diag);
}

bool TWorld::DeleteBodiesGroup(TBodiesGroup* BG) {
  if (BG == nullptr) return false;
  if (BG->ParentGroup == nullptr) {
    platform::ShowMessage("Нельзя удалить эту группу.");
    return false;
  }
  if (!platform::AskYes(ConfirmGroupDeletion(BG->GroupName))) return false;
  const int count = BG->AllBodiesCount();
  const bool withBodies = count == 0 || platform::AskYes(ConfirmGroupBodiesDeletion(count));

  std::vector<const TWorldBasis*> groups;
  CollectGroupTree(*BG, groups);
  ForgetObjects(groups);
  BG->DeleteContents(withBodies);
  TBodiesGroup* parent = BG->ParentGroup;
  ExtractFrom(parent->ChildGroups, static_cast<const TBodiesGroup*>(BG)).reset();
  ResetBodiesGroupsIDs();
  Saved = false;
  return true;
}
