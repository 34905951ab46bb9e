/*
 * Keeps a tree of groups that own their child groups and hold plain pointers to the sources filed
 * in them. A source's GroupID is used as an index into the commander's flat list to find its
 * present group, so the list order and the IDs must agree whenever sources are moved. Emptying a
 * group works from the leaves up and either deletes the sources through the world or passes them
 * to the parent. Sorting reorders Sounds only; IndexInGroup keeps the order to return to.
 */
#include "noise/model/SoundsGroup.h"

#include <algorithm>

#include "core/GroupTrees.h"
#include "core/ObjectLists.h"
#include "noise/model/ExchangeSort.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/UserInteraction.h"
#include "world/Architect.h"

namespace {

int PositionInGroup(const TSoundObj& snd) {
  return snd.IndexInGroup;
}

}  // namespace

TSoundsGroup::TSoundsGroup(TSoundsGroup* fParentGroup) : ParentGroup(fParentGroup) {
  Visible = true;
  IndexInGroup = -1;
  GroupType = kSoundsGroupPlain;
}

TSoundsGroup::~TSoundsGroup() {
  Sounds.clear();
  // Destroying the subgroups frees memory only; the sources belong to the commander.
  FreeGroupsBelow(*this, TGroupFreeingOrder::FirstChildFirst);
  // The commander's list holds plain pointers, so the group has to leave it before its memory
  // goes.
  if (Commander != nullptr) std::erase(Commander->SoundsGroups, this);
}

TSoundsGroup* TSoundsGroup::NewChildGroup(const std::string& name) {
  auto child = std::make_unique<TSoundsGroup>(this);
  child->Commander = Commander;
  child->GroupName = name;
  // Taken before the move below, which leaves child null.
  TSoundsGroup* raw = child.get();
  ChildGroups.push_back(std::move(child));
  if (Commander != nullptr) {
    Commander->SoundsGroups.push_back(raw);
    // The position just filled: the fourth group listed gets 3. Without a commander no ID is
    // assigned.
    raw->GroupID = static_cast<int>(Commander->SoundsGroups.size()) - 1;
  }
  return raw;
}

platform::TextQuestion TSoundsGroup::SubGroupQuestion() const {
  // With three groups listed the proposal ends in 3, the GroupID the new group would get.
  const std::size_t count = Commander != nullptr ? Commander->SoundsGroups.size() : 0;
  return {"Добавление группы", "Введите название группы", "Группа " + std::to_string(count)};
}

void TSoundsGroup::AddSoundToGroup(TSoundObj* snd, bool KeepIndex) {
  if (snd == nullptr || ListHolds(Sounds, snd)) return;
  if (Commander != nullptr) {
    const auto& groups = Commander->SoundsGroups;
    // The old group is looked up while GroupID still names it; the assignment below would lose it.
    // An ID outside the list names no group, and nothing is removed.
    if (snd->GroupID >= 0 && snd->GroupID < static_cast<int>(groups.size()) && groups[snd->GroupID] != this)
      groups[snd->GroupID]->DeleteSoundFromGroup(snd);
  }
  snd->GroupID = GroupID;
  Sounds.push_back(snd);
  // An index of -1 means none was given yet, so it is filled in even with KeepIndex.
  if (!KeepIndex || snd->IndexInGroup == -1) snd->IndexInGroup = static_cast<int>(Sounds.size()) - 1;
}

// The source's own GroupID and IndexInGroup are left as they were.
void TSoundsGroup::DeleteSoundFromGroup(const TSoundObj* snd) {
  auto it = std::find(Sounds.begin(), Sounds.end(), snd);
  if (it != Sounds.end()) Sounds.erase(it);
}

int TSoundsGroup::AllSoundsCount() const {
  int count = static_cast<int>(Sounds.size());
  for (const auto& child : ChildGroups) count += child->AllSoundsCount();
  return count;
}

void TSoundsGroup::DeleteContents(bool WithSounds) {
  TWorld* world = Commander != nullptr ? Commander->ParentWorld : nullptr;
  while (!ChildGroups.empty()) {
    TSoundsGroup& child = *ChildGroups.back();
    // The child is still linked to its parent here, so without WithSounds its sources move up into
    // this group, and from here on to this group's own parent.
    child.DeleteContents(WithSounds);
    // The world forgets the group (selection, views) before it goes.
    if (world != nullptr) {
      std::vector<const TWorldBasis*> tree;
      CollectGroupTree(child, tree);
      world->ForgetObjects(tree);
    }
    // Destroys the child, whose destructor takes it off the commander's list.
    ChildGroups.pop_back();
  }
  if (!WithSounds) {
    ShiftSoundsToParent();
    return;
  }
  // Each deletion takes the source out of this group, so the last one is always at the back;
  // a source the world refuses is dropped from the group all the same.
  while (!Sounds.empty()) {
    TSoundObj* snd = Sounds.back();
    if (world == nullptr || !world->DeleteSoundObj(snd)) DeleteSoundFromGroup(snd);
  }
}

void TSoundsGroup::ShiftSoundsToParent() {
  if (ParentGroup == nullptr) return;
  // AddSoundToGroup takes the source out of this group, so the last one is always at the back.
  for (std::size_t remaining = Sounds.size(); remaining > 0; --remaining) {
    TSoundObj* snd = Sounds[remaining - 1];
    ParentGroup->AddSoundToGroup(snd, false);
    DeleteSoundFromGroup(snd);  // in case its GroupID did not name this group
  }
}

void TSoundsGroup::InsertBefore(TSoundsGroup* beforeGroup) {
  if (beforeGroup == nullptr || beforeGroup == this || ParentGroup == nullptr ||
      beforeGroup->ParentGroup != ParentGroup)
    return;
  auto& siblings = ParentGroup->ChildGroups;
  const auto find = [&siblings](const TSoundsGroup* g) {
    return std::find_if(siblings.begin(), siblings.end(), [g](const auto& p) { return p.get() == g; });
  };
  auto self = find(this);
  if (self == siblings.end() || find(beforeGroup) == siblings.end()) return;
  // Ownership is taken out first, so that the erase drops an empty pointer and does not destroy
  // this group.
  std::unique_ptr<TSoundsGroup> moved = std::move(*self);
  siblings.erase(self);
  // The target is searched for again because the erase invalidates or shifts positions. Moving C
  // before A turns A, B, C into C, A, B.
  siblings.insert(find(beforeGroup), std::move(moved));

  if (Commander == nullptr) return;
  auto& groups = Commander->SoundsGroups;
  auto selfInList = std::find(groups.begin(), groups.end(), this);
  // If either group is not listed, the new order among the siblings stands and the commander's
  // list is left alone.
  if (selfInList == groups.end() || !ListHolds(groups, beforeGroup)) return;
  groups.erase(selfInList);
  groups.insert(std::find(groups.begin(), groups.end(), beforeGroup), this);
  // Positions have changed, and AddSoundToGroup would find the wrong group through old IDs.
  Commander->ResetGroupsIDs();
}

void TSoundsGroup::SetVisibleOfTree(bool visible) {
  // A root keeps its own flag, while its sources and child groups still change.
  if (ParentGroup != nullptr) Visible = visible;
  for (TSoundObj* snd : Sounds) snd->Visible = visible;
  for (const auto& child : ChildGroups) child->SetVisibleOfTree(visible);
}

void TSoundsGroup::HideAll() {
  SetVisibleOfTree(false);
}

void TSoundsGroup::ShowAll() {
  // Set here because SetVisibleOfTree passes over a root's flag.
  Visible = true;
  SetVisibleOfTree(true);
}

void TSoundsGroup::HideAllChildSounds() {
  for (TSoundObj* snd : Sounds) snd->Visible = false;
}

void TSoundsGroup::ShowAllChildSounds() {
  for (TSoundObj* snd : Sounds) snd->Visible = true;
}

void TSoundsGroup::InvertShow() {
  for (TSoundObj* snd : Sounds) snd->Visible = !snd->Visible;
}

void TSoundsGroup::ShowOnlyPulse() {
  for (TSoundObj* snd : Sounds) snd->Visible = snd->InitialData.isPulse;
}

void TSoundsGroup::ShowOnlyNoPulse() {
  for (TSoundObj* snd : Sounds) snd->Visible = !snd->InitialData.isPulse;
}

// The present order becomes the insertion order: after a sort by name, UnSort returns to the name
// order.
void TSoundsGroup::RefreshSoundsIndexes() {
  for (std::size_t i = 0; i < Sounds.size(); ++i) Sounds[i]->IndexInGroup = static_cast<int>(i);
}

void TSoundsGroup::RenameSounds() {
  RefreshSoundsIndexes();
}

void TSoundsGroup::Sort(std::uint8_t SortByField, bool isDesc) {
  SortSounds(Sounds, SortByField, isDesc, PositionInGroup);
}

void TSoundsGroup::DoSort() {
  unsigned char field = 0;
  bool isDesc = true;
  // When SortType gives no sort arguments the order stays as it is, but Sorted is set all the
  // same.
  if (SortTypeToSortArgs(SortType, field, isDesc)) Sort(field, isDesc);
  Sorted = true;
}

void TSoundsGroup::UnSort() {
  // Key 0 with true puts the lowest IndexInGroup first. SortType is kept, so DoSort can apply the
  // chosen order again.
  Sort(0, true);
  Sorted = false;
}

void TSoundsGroup::WalkReferences(TReferenceWalk& walk) {
  walk.List(Sounds);
  walk.Field(ParentObject);
}
