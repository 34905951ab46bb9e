// The commander's operations on sources, points and groups: registering and numbering, filing
// into rooms and groups, deleting groups, renumbering, sorting, showing and hiding, lists and
// copies into another world.

#include <algorithm>
#include <stdexcept>

#include "core/GroupTrees.h"
#include "core/NumberText.h"
#include "core/ObjectLists.h"
#include "noise/model/ExchangeSort.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "world/Architect.h"
#include "world/bodies/Room.h"

namespace {

// The number a source or point gets in reports from its group and its position there.
constexpr int kGlobalIndexGroupStep = 10000;

int SoundNumber(const TSoundObj& snd) {
  return snd.Index;
}

// A second owner of an object that the list owns already is a caller's error: it is let go
// unused (the list stays the one owner, nothing changes) and the error is raised.
template <typename T>
void RefuseSecondOwner(const std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T>& item, const char* what) {
  if (!Owns(list, item.get())) return;
  item.release();
  throw std::logic_error(std::string(what) + ": the object is listed and owned already");
}

}  // namespace

// ---- Registering ----

TSoundObj* TSoundCommander::AddSoundToList(std::unique_ptr<TSoundObj> Snd) {
  if (Snd == nullptr) return nullptr;
  RefuseSecondOwner(Sounds, Snd, "AddSoundToList");
  TSoundObj* snd = Snd.get();
  snd->Index = ++MaxSndIndex;
  Sounds.push_back(std::move(Snd));
  int groupType = kSoundsGroupTerritory;
  FileSoundIntoRoom(*snd, groupType);
  FileSoundIntoGroup(*snd, groupType);
  return snd;
}

void TSoundCommander::FileSoundIntoRoom(TSoundObj& Snd, int& GroupType) {
  TRoom* room = Snd.ParentRoom;
  if (room == nullptr) {
    GroupType = kSoundsGroupTerritory;
    return;
  }
  if (!Snd.isComplexSound) {
    AddToSoundRoomsList(room);
    ListAddUnique(room->Sounds, &Snd);
    GroupType = kSoundsGroupInRooms;
    return;
  }
  if (Snd.ComplexRoom == nullptr) {
    ListAddUnique(room->ComplexSounds, &Snd);
    GroupType = kSoundsGroupRoomToAir;
  } else if (Snd.ComplexRoom == room) {
    ListAddUnique(room->AirComplexSounds, &Snd);
    AddToSoundRoomsList(room);
    GroupType = kSoundsGroupAirToRoom;
  } else {
    ListAddUnique(room->ComplexSounds, &Snd);
    ListAddUnique(Snd.ComplexRoom->InSounds, &Snd);
    GroupType = kSoundsGroupRoomToRoom;
  }
  if (Snd.ComplexMicrof == nullptr) MakeCompanionPoint(Snd);
}

// The point at a composite source's measuring point that takes its incoming level: on the
// territory side it has the room's outdoor kind, between rooms the source room's room kind.
void TSoundCommander::MakeCompanionPoint(TSoundObj& Snd) {
  auto mic = std::make_unique<TMicrofObj>(ParentWorld);
  mic->Name = Snd.Name;
  mic->Coord = Snd.ComplexPoint;
  mic->ComplexSound = &Snd;
  TRoom* room = Snd.ParentRoom;
  if (Snd.ComplexRoom == nullptr) {
    mic->ParentRoom = room;
    mic->ComplexRoom = nullptr;
    mic->Tip = room->SoundProps.TerrTip;
  } else if (Snd.ComplexRoom == room) {
    mic->ComplexRoom = room;
    mic->Tip = room->SoundProps.TerrTip;
  } else {
    mic->ParentRoom = room;
    mic->ComplexRoom = Snd.ComplexRoom;
    mic->Tip = room->SoundProps.FlatTip;
  }
  Snd.ComplexMicrof = std::move(mic);
}

void TSoundCommander::FileSoundIntoGroup(TSoundObj& Snd, int GroupType) {
  const int count = static_cast<int>(SoundsGroups.size());
  TSoundsGroup* group = nullptr;
  if (Snd.GroupID > 0 && Snd.GroupID < count) {
    group = SoundsGroups[static_cast<std::size_t>(Snd.GroupID)];
  } else if (Snd.GroupID > 0) {
    Snd.GroupID = 0;
    group = RootSoundsGroup();
  } else {
    group = GetDefaultSoundsGroup(GroupType);
  }
  if (group != nullptr) group->AddSoundToGroup(&Snd, true);
}

TMicrofObj* TSoundCommander::AddMicrofToList(std::unique_ptr<TMicrofObj> Mic) {
  if (Mic == nullptr) return nullptr;
  RefuseSecondOwner(Microfs, Mic, "AddMicrofToList");
  TMicrofObj* mic = Mic.get();
  mic->Index = ++MaxMicIndex;
  Microfs.push_back(std::move(Mic));
  const int id = mic->GroupID;
  if (id >= 0 && id < static_cast<int>(MicrofGroups.size()) && MicrofGroups[static_cast<std::size_t>(id)]) {
    MicrofGroups[static_cast<std::size_t>(id)]->AddItemToGroup(mic, true);
  } else if (TMicrofsGroup* root = RootMicrofsGroup()) {
    // A group that is not there (a stale or foreign number) files the point into the root, so
    // that it is shown and calculated like every other point.
    mic->GroupID = 0;
    root->AddItemToGroup(mic, false);
  }
  return mic;
}

TSoundsGroup* TSoundCommander::GetDefaultSoundsGroup(int GroupTypeForFind) const {
  if (SoundsGroups.empty()) return nullptr;
  for (TSoundsGroup* group : SoundsGroups)
    if (group->GroupType == GroupTypeForFind) return group;
  return SoundsGroups.front();
}

// ---- Deleting groups ----

TGroupDeletionQuestions SoundsGroupDeletionQuestions(const TSoundsGroup& group) {
  const int count = group.AllSoundsCount();
  return GroupDeletionQuestions(
      group.ParentGroup, group.GroupName, count,
      "В группе остались источники шума (" + std::to_string(count) + " шт.). Удалить эти источники?");
}

TGroupDeletionQuestions MicrofsGroupDeletionQuestions(const TMicrofsGroup& group) {
  const int count = group.AllItemsCount();
  return GroupDeletionQuestions(
      group.ParentGroup, group.GroupName, count,
      "В группе остались расчётные точки (" + std::to_string(count) + " шт.). Удалить их?");
}

bool TSoundCommander::DeleteSoundsGroup(TSoundsGroup* SG, bool withSounds) {
  if (SG == nullptr || SG->ParentGroup == nullptr) return false;
  std::vector<const TWorldBasis*> groups;
  CollectGroupTree(*SG, groups);
  if (ParentWorld != nullptr) ParentWorld->ForgetObjects(groups);
  SG->DeleteContents(withSounds);
  TSoundsGroup* parent = SG->ParentGroup;
  TakeOutOf(parent->ChildGroups, SG).reset();  // the group leaves SoundsGroups as it goes
  ResetGroupsIDs();
  if (ParentWorld != nullptr) ParentWorld->Saved = false;
  return true;
}

bool TSoundCommander::DeleteMicrofsGroup(TMicrofsGroup* MG, bool withPoints) {
  if (MG == nullptr || MG->ParentGroup == nullptr) return false;
  std::vector<const TWorldBasis*> groups;
  CollectGroupTree(*MG, groups);
  if (ParentWorld != nullptr) ParentWorld->ForgetObjects(groups);
  while (!MG->ChildGroups.empty()) {
    auto* child = dynamic_cast<TMicrofsGroup*>(MG->ChildGroups.back().get());
    if (child == nullptr || !DeleteMicrofsGroup(child, withPoints)) MG->ChildGroups.pop_back();
  }
  if (withPoints) {
    // The points go through the world's delete, which takes them out of this group, their
    // rooms and their bodies; one the world refuses is dropped from the group all the same.
    std::vector<TMicrofObj*> points;
    for (auto it = MG->Items.rbegin(); it != MG->Items.rend(); ++it)
      if (auto* mic = dynamic_cast<TMicrofObj*>(*it)) points.push_back(mic);
    if (ParentWorld != nullptr) ParentWorld->DeleteMicrofObjs(points);
    while (!MG->Items.empty()) MG->DeleteItemFromGroup(MG->Items.back());
  } else {
    MG->ShiftItemsToParent();
  }
  MG->ParentGroup->TakeChildGroup(MG).reset();  // the group leaves MicrofGroups as it goes
  ResetGroupsIDs();
  if (ParentWorld != nullptr) ParentWorld->Saved = false;
  return true;
}

void TSoundCommander::AddToSoundRoomsList(TRoom* Item) {
  if (Item == nullptr) return;
  ListAddUnique(SoundRooms, Item);
}

void TSoundCommander::ResetGroupsIDs() {
  for (std::size_t i = 0; i < SoundsGroups.size(); ++i) {
    TSoundsGroup* group = SoundsGroups[i];
    const int id = static_cast<int>(i);
    group->GroupID = id;
    group->RefreshSoundsIndexes();
    for (TSoundObj* snd : group->Sounds) {
      snd->GroupID = id;
      snd->GlobalIndex = id * kGlobalIndexGroupStep + snd->IndexInGroup;
    }
  }
  for (std::size_t i = 0; i < MicrofGroups.size(); ++i) {
    TMicrofsGroup* group = MicrofGroups[i];
    const int id = static_cast<int>(i);
    group->GroupID = id;
    group->RefreshIndexes();
    for (TWorldBasis* mic : group->Items) {
      mic->GroupID = id;
      mic->GlobalIndex = id * kGlobalIndexGroupStep + mic->IndexInGroup;
    }
  }
}

// ---- Sorting, showing and hiding ----

void TSoundCommander::Sort(std::uint8_t SortByField, bool isDesc) {
  std::vector<TSoundObj*> order;
  order.reserve(Sounds.size());
  for (const auto& snd : Sounds) order.push_back(snd.get());
  SortSounds(order, SortByField, isDesc, SoundNumber);
  // The owning list takes the order of the references.
  for (std::size_t i = 0; i < order.size(); ++i) {
    auto it = std::find_if(Sounds.begin() + static_cast<std::ptrdiff_t>(i), Sounds.end(),
                           [snd = order[i]](const auto& p) { return p.get() == snd; });
    std::iter_swap(Sounds.begin() + static_cast<std::ptrdiff_t>(i), it);
  }
}

void TSoundCommander::DoSort() {
  unsigned char field = 0;
  bool isDesc = true;
  if (SortTypeToSortArgs(SortType, field, isDesc)) Sort(field, isDesc);
  Sorted = true;
}

void TSoundCommander::UnSort() {
  Sort(0, true);
  Sorted = false;
}

void TSoundCommander::DoFilter() {
  switch (FilterType) {
    case 1:
      HideAll();
      break;
    case 2:
      ShowOnlyNoPulse();
      break;
    case 3:
      ShowOnlyPulse();
      break;
    case 4:
      InvertShow();
      break;
    default:
      ShowAll();
      break;
  }
}

void TSoundCommander::ShowAll() {
  for (const auto& snd : Sounds) snd->Visible = true;
}

void TSoundCommander::HideAll() {
  for (const auto& snd : Sounds) snd->Visible = false;
}

void TSoundCommander::InvertShow() {
  for (const auto& snd : Sounds) snd->Visible = !snd->Visible;
}

void TSoundCommander::ShowOnlyPulse() {
  for (const auto& snd : Sounds) snd->Visible = snd->InitialData.isPulse;
}

void TSoundCommander::ShowOnlyNoPulse() {
  for (const auto& snd : Sounds) snd->Visible = !snd->InitialData.isPulse;
}

void TSoundCommander::ShowAllMicrofs() {
  for (const auto& mic : Microfs) mic->Visible = true;
}

void TSoundCommander::HideAllMicrofs() {
  for (const auto& mic : Microfs) mic->Visible = false;
}

void TSoundCommander::InvertShowMicrofs() {
  for (const auto& mic : Microfs) mic->Visible = !mic->Visible;
}

// ---- Lists, labels and copies ----

namespace {

// Group trees are shallow; the bound only guards against a child list that loops.
constexpr int kMaxGroupDepth = 10000;

void CollectVisiblePoints(const TWorldBasisGroup& group, std::vector<TMicrofObj*>& out, int depth) {
  if (depth > kMaxGroupDepth) return;
  for (TWorldBasis* item : group.Items) {
    auto* mic = dynamic_cast<TMicrofObj*>(item);
    if (mic != nullptr && mic->Visible) out.push_back(mic);
  }
  for (const auto& child : group.ChildGroups) CollectVisiblePoints(*child, out, depth + 1);
}

}  // namespace

void TSoundCommander::MakeActiveMicrofsList(std::vector<TMicrofObj*>& fList) const {
  fList.clear();
  if (RootMicrofsGroup() != nullptr) CollectVisiblePoints(*RootMicrofsGroup(), fList, 0);
}

std::string TSoundCommander::GetSourceAlias(const std::string& SourceName) {
  if (SourceName.empty() || SourceName == SourceID0Name) return SourceID0Name;
  auto it = std::find(Sources.begin(), Sources.end(), SourceName);
  if (it == Sources.end()) it = Sources.insert(Sources.end(), SourceName);
  const auto n = it - Sources.begin();
  if (n == 0) return SourceID0Name;
  std::string alias = "[";
  alias += std::to_string(n);
  alias += ']';
  return alias;
}

void TSoundCommander::UpdateDefaultFon() {
  SoundParams.TerrFon.CalcLa();
  SoundParams.FlatFon.CalcLa();
  for (const auto& mic : Microfs) {
    if (mic->NoDefaultFon) continue;
    mic->TerrFon = SoundParams.TerrFon;
    mic->FlatFon = SoundParams.FlatFon;
  }
}

void TSoundCommander::UpdateAutoCalcStatus() {
  for (const auto& mic : Microfs) mic->AutoCalc = AutoCalc;
}

TMicrofObj* TSoundCommander::ExportMicrof(const TMicrofObj* mic, TWorld* OtherWorld) {
  if (mic == nullptr || OtherWorld == nullptr || OtherWorld->SoundCommander == nullptr) return nullptr;
  auto copy = std::make_unique<TMicrofObj>(OtherWorld);
  copy->Assign(*mic, true);
  copy->Name = "ex_" + mic->Name;
  return OtherWorld->SoundCommander->AddMicrofToList(std::move(copy));
}
