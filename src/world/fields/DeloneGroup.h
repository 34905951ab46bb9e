#pragma once
// A group of calculated fields. The world keeps every field group in DeloneGroups (item 0 is the
// root group "Поля") and owns the fields in its field list; a group holds its fields by reference
// and owns its subgroups. A group passes one colour scheme or one shown value series down to every
// field below it, adds subgroups and empties itself before it is deleted.
//
// Every walk of the tree takes the subgroups first, from the last to the first, then the group's
// own fields, from the last to the first. Every operation catches its errors and returns quietly;
// an error ends the walk where it is, and what was done stays done.

#include "core/WorldBasis.h"

class TWorld;
class TDelone;

// Asked by the command that recalculates a group's fields, before it starts.
inline constexpr const char* kResaveGroupFieldsQuestion = "Пересохранить поля после расчёта?";

class TDeloneGroup : public TWorldBasisGroup {
 public:
  // A group of the world under the parent group (a root group without one; a subgroup is made
  // through the parent's AddChildGroup<TDeloneGroup>(world)). The creator enters it into the
  // world's DeloneGroups and sets its GroupID.
  TDeloneGroup(TWorldBasisGroup* fParentGroup, TWorld* world);
  const char* ClassName() const override { return "TDeloneGroup"; }

  TWorld* ParentWorld = nullptr;
  int ColorShemeIDX = 0;
  int CurValueIndex = 0;

  // The name of a new subgroup to ask for ("Группа " and the number of subgroups plus one
  // proposed); the command asks it and makes the subgroup with the answer (AddSubGroup).
  platform::TextQuestion SubGroupQuestion() const;
  // Makes a subgroup with that name, entered into the world's DeloneGroups with its index as
  // GroupID and this group's colour scheme and series.
  TDeloneGroup* AddSubGroup(const std::string& name);
  // Empties the group before it is freed: each subgroup emptied the same way, taken out of the
  // world's DeloneGroups and freed; then with WithChilds the fields are deleted through the
  // world, else they move to the parent group (a root group keeps them).
  void DeleteContents(bool WithChilds);
  // The group's first field, else the first found depth first in the subgroups (first to last);
  // none in an empty subtree.
  TDelone* getFirstItem() const;
  // The group's colour scheme to every subgroup and field below it; each field recoloured,
  // redrawn and marked for saving.
  void SetColorShemeToAll();
  // The group's series to every subgroup and field below it (a field without that series keeps
  // its own); every field marked for redrawing and saving.
  void SetValueIndexToAll();

  // The fields of the group itself, in Items order.
  std::vector<TDelone*> OwnFields() const;
  // The subgroups, in ChildGroups order.
  std::vector<TDeloneGroup*> SubGroups() const;
};
