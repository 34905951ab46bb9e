/*
 * Keeps the two-way link between a model object and the group that lists it: the group's Items
 * holds the object, and the object's WBGroup points back. Adding, removing and both destructors
 * update the two sides together, so code that edits Items directly must do the same. Whole-tree
 * operations recurse through ChildGroups, while moving objects up and finding the freeing callback
 * follow ParentGroup. Removal does not renumber the remaining objects; their IndexInGroup is stale
 * until RefreshIndexes runs.
 */
#include "core/WorldBasis.h"

#include <algorithm>

#include "core/GroupTrees.h"
#include "core/ObjectLists.h"
#include "platform/UserInteraction.h"

TWorldBasis::~TWorldBasis() {
  if (WBGroup != nullptr) WBGroup->DeleteItemFromGroup(this);
}

TFreedObjects::TFreedObjects(const std::vector<const TWorldBasis*>& freed) {
  for (const TWorldBasis* obj : freed) {
    // The cast to void yields the address of the complete object, the one typed references are
    // compared by. It reads the run-time type, so the set must be built while the objects are
    // still alive.
    if (obj != nullptr) addresses_.insert(dynamic_cast<const void*>(obj));
  }
}

void TWorldBasis::WalkReferences(TReferenceWalk&) {}

void TWorldBasisGroup::WalkReferences(TReferenceWalk& walk) {
  walk.List(Items);
  walk.Field(ParentObject);
}

TWorldBasisGroup::TWorldBasisGroup(TWorldBasisGroup* fParentGroup) : ParentGroup(fParentGroup) {
  Visible = true;
}

TWorldBasisGroup::~TWorldBasisGroup() {
  FreeGroupsBelow(*this, TGroupFreeingOrder::FirstChildFirst);
  // The objects outlive the group here; with WBGroup left set, their own destructors would later
  // call into a destroyed group.
  for (TWorldBasis* item : Items) {
    item->WBGroup = nullptr;
    item->TWorldBasis::GroupID = -1;
  }
  Items.clear();
}

std::unique_ptr<TWorldBasisGroup> TWorldBasisGroup::TakeChildGroup(TWorldBasisGroup* child) {
  return TakeOutOf(ChildGroups, child);
}

void TWorldBasisGroup::Sort(std::uint8_t, bool) {
  throw EAbstractError();
}

void TWorldBasisGroup::DoSort() {
  throw EAbstractError();
}

void TWorldBasisGroup::UnSort() {
  throw EAbstractError();
}

void TWorldBasisGroup::AddItemToGroup(TWorldBasis* Item, bool KeepIndex) {
  if (Item == nullptr) return;
  if (std::find(Items.begin(), Items.end(), Item) != Items.end()) return;
  // The object is erased from its former group's list directly, since WBGroup and GroupID are
  // overwritten just below.
  if (Item->WBGroup != nullptr && Item->WBGroup != this) {
    std::vector<TWorldBasis*>& former = Item->WBGroup->Items;
    former.erase(std::remove(former.begin(), former.end(), Item), former.end());
  }
  Item->WBGroup = this;
  Item->TWorldBasis::GroupID = GroupID;
  Items.push_back(Item);
  // Added as the third object, Item gets index 2; with KeepIndex true an earlier index of 7 stays
  // 7, while -1 still becomes 2.
  if (!KeepIndex || Item->IndexInGroup == -1) Item->IndexInGroup = static_cast<int>(Items.size()) - 1;
}

void TWorldBasisGroup::DeleteItemFromGroup(TWorldBasis* Item) {
  auto it = std::find(Items.begin(), Items.end(), Item);
  if (it == Items.end()) return;
  Item->TWorldBasis::GroupID = -1;
  Item->WBGroup = nullptr;
  Items.erase(it);
}

platform::TextQuestion TWorldBasisGroup::SubGroupQuestion() const {
  return {"Добавление группы", "Введите название группы", "Группа " + std::to_string(ChildGroups.size() + 1)};
}

TWorldBasisGroup* TWorldBasisGroup::AddSubGroup(const std::string& name) {
  TWorldBasisGroup* group = AddChildGroup<TWorldBasisGroup>();
  group->GroupName = name;
  return group;
}

int TWorldBasisGroup::AllItemsCount() const {
  int count = static_cast<int>(Items.size());
  for (const auto& child : ChildGroups) count += child->AllItemsCount();
  return count;
}

void TWorldBasisGroup::DeleteContents(bool WithChilds) {
  // Children go first: without WithChilds each one shifts its objects into this group before it is
  // destroyed, and the shift below then carries them further up with this group's own.
  while (!ChildGroups.empty()) {
    ChildGroups.back()->DeleteContents(WithChilds);
    ChildGroups.pop_back();
  }
  if (!WithChilds) {
    ShiftItemsToParent();
    return;
  }
  // Each object leaves the group before its owner frees it, so the group never refers to a
  // freed object.
  const std::function<void(TWorldBasis*)>* freeItem = FreeItemHandler();
  while (!Items.empty()) {
    TWorldBasis* item = Items.back();
    DeleteItemFromGroup(item);
    if (freeItem != nullptr) (*freeItem)(item);
  }
}

const std::function<void(TWorldBasis*)>* TWorldBasisGroup::FreeItemHandler() const {
  // Group trees are shallow; the bound only guards against a parent chain that loops.
  constexpr int kMaxDepth = 100000;
  const TWorldBasisGroup* group = this;
  for (int depth = 0; group != nullptr && depth < kMaxDepth; ++depth, group = group->ParentGroup)
    if (group->OnFreeItem) return &group->OnFreeItem;
  return nullptr;
}

// Objects A, B, C moved to a parent that already holds two arrive as C, B, A with indexes 2, 3 and
// 4. The indexes are assigned anew because KeepIndex is false.
void TWorldBasisGroup::ShiftItemsToParent() {
  if (ParentGroup == nullptr) return;
  // AddItemToGroup takes the object out of this group, so the last one is always at the back.
  for (size_t remaining = Items.size(); remaining > 0; --remaining)
    ParentGroup->AddItemToGroup(Items[remaining - 1], false);
}

void TWorldBasisGroup::RefreshIndexes() {
  for (size_t i = 0; i < Items.size(); ++i) Items[i]->IndexInGroup = static_cast<int>(i);
}

void TWorldBasisGroup::SetVisibleOfItems(bool visible) {
  for (TWorldBasis* item : Items) item->Visible = visible;
}

void TWorldBasisGroup::SetVisibleOfTree(bool visible) {
  if (ParentGroup != nullptr) Visible = visible;
  SetVisibleOfItems(visible);
  for (const auto& child : ChildGroups) child->SetVisibleOfTree(visible);
}

void TWorldBasisGroup::HideAll() {
  SetVisibleOfTree(false);
}

void TWorldBasisGroup::ShowAll() {
  SetVisibleOfTree(true);
}

void TWorldBasisGroup::HideAllChildItems() {
  SetVisibleOfItems(false);
}

void TWorldBasisGroup::ShowAllChildItems() {
  SetVisibleOfItems(true);
}

void TWorldBasisGroup::InvertShow() {
  for (TWorldBasis* item : Items) item->Visible = !item->Visible;
}
