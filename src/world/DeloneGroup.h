#pragma once
// A group of calculated fields. The world keeps every field group in DeloneGroups (item 0 is the
// root group "Поля") and owns the fields in its field list; a group holds its fields by reference
// and owns its subgroups.

#include "core/WorldBasis.h"

class TWorld;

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
};
