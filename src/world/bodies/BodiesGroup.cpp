/*
 * Maintains a tree of body groups and applies visibility, opacity, colour and order to the bodies
 * in it. A group owns its child groups but refers to bodies by plain pointer, while the world also
 * keeps a flat list of groups. A body carries its group's GroupID and its own IndexInGroup, both
 * set on joining through AddBodyToGroup. Sorting rearranges only the pointers, so the stored
 * indexes can bring the earlier order back.
 */
#include "world/bodies/BodiesGroup.h"

#include <algorithm>

#include "core/GroupTrees.h"
#include "core/NumberText.h"
#include "core/ObjectLists.h"
#include "platform/UserInteraction.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/selection/WorldSelection.h"

TBodiesGroup::TBodiesGroup() {
  Visible = true;
  GroupID = 0;
}

TBodiesGroup::~TBodiesGroup() {
  Bodies.clear();
  FreeGroupsBelow(*this, TGroupFreeingOrder::LastChildFirst);
  // The world's list holds plain pointers, so the entry must go before this memory does.
  if (ParentWorld != nullptr) ListRemoveAll(ParentWorld->BodiesGroups, this);
}

// The child keeps GroupID 0 and stays out of the world's flat list; MakeNewSubGroup adds both.
TBodiesGroup* TBodiesGroup::AddChildGroup() {
  ChildGroups.push_back(std::make_unique<TBodiesGroup>());
  TBodiesGroup* child = ChildGroups.back().get();
  child->ParentGroup = this;
  child->ParentWorld = ParentWorld;
  return child;
}

bool TBodiesGroup::HasBody(const TBody* Body) const {
  return std::find(Bodies.begin(), Bodies.end(), Body) != Bodies.end();
}

void TBodiesGroup::AddBodyToGroup(TBody* Body, bool KeepIndex) {
  if (Body == nullptr || HasBody(Body)) return;
  if (ParentWorld != nullptr) ParentWorld->TakeBodyOutOfItsGroup(Body);
  Body->GroupID = GroupID;
  Bodies.push_back(Body);
  // Joining as the third body gives index 2. With KeepIndex an index of 5 stays 5, but -1 counts
  // as unset and is replaced.
  if (!KeepIndex || Body->IndexInGroup == -1) Body->IndexInGroup = static_cast<int>(Bodies.size()) - 1;
}

void TBodiesGroup::DeleteBodyFromGroup(const TBody* Body) {
  ListRemoveAll(Bodies, Body);
}

int TBodiesGroup::AllBodiesCount() const {
  int count = static_cast<int>(Bodies.size());
  for (const auto& child : ChildGroups) count += child->AllBodiesCount();
  return count;
}

void TBodiesGroup::RefreshBodyIndexes() {
  for (std::size_t i = 0; i < Bodies.size(); ++i) Bodies[i]->IndexInGroup = static_cast<int>(i);
}

void TBodiesGroup::ShowAll() {
  Visible = true;
  for (TBody* body : Bodies) body->Visible = true;
  for (const auto& child : ChildGroups) child->ShowAll();
}

void TBodiesGroup::HideAll() {
  if (ParentGroup != nullptr) Visible = false;  // a root group stays visible
  for (TBody* body : Bodies) body->Visible = false;
  for (const auto& child : ChildGroups) child->HideAll();
}

void TBodiesGroup::ShowAllChildBodies() {
  Visible = true;
  for (TBody* body : Bodies) body->Visible = true;
}

void TBodiesGroup::HideAllChildBodies() {
  // Unlike HideAll, this leaves the group's own Visible flag and its subgroups alone.
  for (TBody* body : Bodies) body->Visible = false;
}

void TBodiesGroup::InvertShow() {
  Visible = true;
  for (TBody* body : Bodies) body->Visible = !body->Visible;
}

void TBodiesGroup::SetGroupAlfa() {
  Visible = true;
  for (TBody* body : Bodies) body->Alfa = GroupAlfa;
  for (const auto& child : ChildGroups) {
    // The child's own value is overwritten first because the recursive call reads it from the
    // child.
    child->GroupAlfa = GroupAlfa;
    child->SetGroupAlfa();
  }
  if (ParentWorld != nullptr) ParentWorld->ReBuildMirrors();
}

void TBodiesGroup::SetGroupFaceColor() {
  Visible = true;
  for (TBody* body : Bodies) body->FaceColor = GroupFaceColor;
  for (const auto& child : ChildGroups) {
    child->GroupFaceColor = GroupFaceColor;
    child->SetGroupFaceColor();
  }
  if (ParentWorld != nullptr) ParentWorld->ReBuildMirrors();
}

void TBodiesGroup::Sort(bool SortByField, bool isDesc) {
  // -1, 0, 1 as the key of a is below, equal to or above the key of b.
  const auto compare = [SortByField](const TBody* a, const TBody* b) {
    if (SortByField) return CompareStrings(a->Name, b->Name);
    return a->IndexInGroup < b->IndexInGroup ? -1 : (a->IndexInGroup > b->IndexInGroup ? 1 : 0);
  };
  // isDesc true puts the smallest key first (the name of the flag notwithstanding).
  const int before = isDesc ? -1 : 1;
  // Indexes 2, 0, 1 with isDesc true become 0, 2, 1 after the first pass and 0, 1, 2 after the
  // second.
  for (std::size_t i = 0; i + 1 < Bodies.size(); ++i) {
    for (std::size_t j = i + 1; j < Bodies.size(); ++j) {
      if (compare(Bodies[j], Bodies[i]) == before) std::swap(Bodies[i], Bodies[j]);
    }
  }
}

void TBodiesGroup::DoSort() {
  // 0 and 1 order by IndexInGroup, 2 and 3 by name; the even values put the smallest key first.
  // Other values leave the order as it is.
  switch (SortType) {
    case 0:
      Sort(false, true);
      break;
    case 1:
      Sort(false, false);
      break;
    case 2:
      Sort(true, true);
      break;
    case 3:
      Sort(true, false);
      break;
    default:
      break;
  }
  Sorted = true;
}

void TBodiesGroup::UnSort() {
  // Sort never writes IndexInGroup, so ordering by it undoes a sort by name.
  Sort(false, true);
  Sorted = false;
}

void TBodiesGroup::ShiftBodiesToParent() {
  if (ParentGroup == nullptr) return;
  // The loop walks a copy because AddBodyToGroup has the world take each body out of its group,
  // which can change Bodies. Going backwards, bodies A, B, C join the parent as C, B, A with new
  // indexes.
  const std::vector<TBody*> moving = Bodies;
  for (auto it = moving.rbegin(); it != moving.rend(); ++it) ParentGroup->AddBodyToGroup(*it, false);
}

void TBodiesGroup::DeleteContents(bool WithBodies) {
  // Each child is emptied before it is freed. Without WithBodies its bodies climb one level per
  // return of the recursion, ending in this group's parent, or staying here when this is a root.
  while (!ChildGroups.empty()) {  // last first
    ChildGroups.back()->DeleteContents(WithBodies);
    ChildGroups.pop_back();
  }
  if (WithBodies) {
    // A copy again, as deleting a body through the world may alter Bodies during the loop.
    const std::vector<TBody*> deleting = Bodies;
    for (auto it = deleting.rbegin(); it != deleting.rend(); ++it) {
      if (ParentWorld != nullptr) ParentWorld->DeleteBody(*it);
    }
    Bodies.clear();
  } else {
    ShiftBodiesToParent();
  }
}

TBodiesGroup* TBodiesGroup::MakeNewSubGroup(const std::string& fSGName) {
  if (ParentWorld == nullptr) return nullptr;
  TBodiesGroup* child = AddChildGroup();
  child->GroupName = fSGName;
  ParentWorld->BodiesGroups.push_back(child);
  // With three groups already listed the new one gets ID 3, the number SubGroupQuestion suggests
  // in the name beforehand.
  child->GroupID = static_cast<int>(ParentWorld->BodiesGroups.size()) - 1;
  return child;
}

platform::TextQuestion TBodiesGroup::SubGroupQuestion() const {
  const std::size_t count = ParentWorld != nullptr ? ParentWorld->BodiesGroups.size() : 0;
  return {"Добавление группы", "Введите название группы", "Группа " + std::to_string(count)};
}

void TBodiesGroup::AddToSelectionBuffer() {
  if (ParentWorld == nullptr) return;
  for (TBody* body : Bodies)
    if (body->Visible) AddToSelection(*ParentWorld, body, true, false);
  // The views are rebuilt once, after the whole loop.
  ParentWorld->ReBuildMirrors();
}

void TBodiesGroup::WalkReferences(TReferenceWalk& walk) {
  walk.List(Bodies);
  walk.Field(ParentObject);
}
