/*
 * Keeps the tree of field groups and passes settings down it. Each subgroup is owned by its
 * parent's ChildGroups and also listed as a plain pointer in the world's DeloneGroups, so both
 * lists have to change together. OwnFields and SubGroups filter the base-class lists by
 * dynamic_cast into new vectors, and the two setters walk those copies. DeleteContents works on
 * the live lists and shrinks them from the back.
 */
#include "world/fields/DeloneGroup.h"

#include <string>

#include "core/Delone.h"
#include "core/ObjectLists.h"
#include "platform/UserInteraction.h"
#include "world/Architect.h"
#include "world/fields/FieldSeries.h"

TDeloneGroup::TDeloneGroup(TWorldBasisGroup* fParentGroup, TWorld* world)
    : TWorldBasisGroup(fParentGroup), ParentWorld(world) {}

std::vector<TDelone*> TDeloneGroup::OwnFields() const {
  std::vector<TDelone*> fields;
  fields.reserve(Items.size());
  for (TWorldBasis* item : Items)
    if (auto* field = dynamic_cast<TDelone*>(item)) fields.push_back(field);
  return fields;
}

std::vector<TDeloneGroup*> TDeloneGroup::SubGroups() const {
  std::vector<TDeloneGroup*> groups;
  groups.reserve(ChildGroups.size());
  for (const auto& child : ChildGroups)
    if (auto* group = dynamic_cast<TDeloneGroup*>(child.get())) groups.push_back(group);
  return groups;
}

platform::TextQuestion TDeloneGroup::SubGroupQuestion() const {
  return {"Добавление группы полей", "Введите название группы",
          "Группа " + std::to_string(ChildGroups.size() + 1)};
}

TDeloneGroup* TDeloneGroup::AddSubGroup(const std::string& name) {
  auto* group = AddChildGroup<TDeloneGroup>(ParentWorld);
  group->GroupName = name;
  if (ParentWorld != nullptr) {
    ParentWorld->DeloneGroups.push_back(group);
    // The index is read after the push: with three groups already listed, the new one gets GroupID
    // 3.
    group->GroupID = static_cast<int>(ParentWorld->DeloneGroups.size()) - 1;
  }
  group->ColorShemeIDX = ColorShemeIDX;
  group->CurValueIndex = CurValueIndex;
  return group;
}

void TDeloneGroup::DeleteContents(bool WithChilds) {
  while (!ChildGroups.empty()) {
    auto* sub = dynamic_cast<TDeloneGroup*>(ChildGroups.back().get());
    if (sub != nullptr) {
      // Without WithChilds the subgroup shifts its fields into this group, and they move on from
      // here at the end, so fields of any depth climb to the parent.
      sub->DeleteContents(WithChilds);
      // The world's pointer has to go before pop_back frees the subgroup, or DeloneGroups would
      // keep a dangling entry.
      if (ParentWorld != nullptr) ListRemoveAll(ParentWorld->DeloneGroups, sub);
    }
    ChildGroups.pop_back();
  }
  if (!WithChilds) {
    ShiftItemsToParent();
    return;
  }
  // Each deletion takes the field out of Items through the world's purge path.
  for (size_t guard = Items.size(); guard > 0 && !Items.empty(); --guard) {
    // The number of passes is fixed by the starting count, so an item that stays in Items cannot
    // keep the loop running for ever.
    auto* field = dynamic_cast<TDelone*>(Items.back());
    // An item that is no field, or one the world did not delete, is only taken out of the group.
    if (field == nullptr || ParentWorld == nullptr || !ParentWorld->DeleteDelone(field))
      DeleteItemFromGroup(Items.back());
  }
  Items.clear();
}

TDelone* TDeloneGroup::getFirstItem() const {
  for (TWorldBasis* item : Items)
    if (auto* field = dynamic_cast<TDelone*>(item)) return field;
  for (const TDeloneGroup* sub : SubGroups())
    if (TDelone* field = sub->getFirstItem()) return field;
  return nullptr;
}

namespace {

// The subgroups from the last to the first.
template <typename Fn>
void ForSubGroupsLastFirst(const TDeloneGroup& group, Fn fn) {
  const std::vector<TDeloneGroup*> subs = group.SubGroups();
  for (auto it = subs.rbegin(); it != subs.rend(); ++it) fn(**it);
}

// The group's own fields from the last to the first.
template <typename Fn>
void ForFieldsLastFirst(const TDeloneGroup& group, Fn fn) {
  const std::vector<TDelone*> fields = group.OwnFields();
  for (auto it = fields.rbegin(); it != fields.rend(); ++it) fn(**it);
}

}  // namespace

void TDeloneGroup::SetColorShemeToAll() {
  ForSubGroupsLastFirst(*this, [this](TDeloneGroup& sub) {
    // Set before the recursion, which reads the subgroup's own member to pass it further down.
    sub.ColorShemeIDX = ColorShemeIDX;
    sub.SetColorShemeToAll();
  });
  ForFieldsLastFirst(*this, [this](TDelone& field) {
    field.ColorShemeIDX = ColorShemeIDX;
    field.ResetColorSheme();
    // The flag is up only during this field's redraw, so the mirrors are redrawn once per field.
    field.NeedRedraw = true;
    if (ParentWorld != nullptr) ParentWorld->ReDrawMirrors();
    field.NeedRedraw = false;
    field.NeedResave = true;
  });
}

void TDeloneGroup::SetValueIndexToAll() {
  ForSubGroupsLastFirst(*this, [this](TDeloneGroup& sub) {
    sub.CurValueIndex = CurValueIndex;
    sub.SetValueIndexToAll();
  });
  ForFieldsLastFirst(*this, [this](TDelone& field) {
    field.ChangeValueIndex(CurValueIndex);
    field.NeedRedraw = true;
    field.NeedResave = true;
  });
  // Runs once per group, not per field: a group with two childless subgroups redraws three times.
  if (ParentWorld != nullptr) ParentWorld->ReDrawMirrors();
}
