#include "noise/model/MicrofsGroup.h"

#include <algorithm>

#include "noise/model/SoundCommander.h"

TMicrofsGroup::TMicrofsGroup(TWorldBasisGroup* fParent, TSoundCommander* fCommander)
    : TWorldBasisGroup(fParent), Commander(fCommander) {}

TMicrofsGroup::~TMicrofsGroup() {
  if (Commander != nullptr) std::erase(Commander->MicrofGroups, this);
}

void TMicrofsGroup::WalkReferences(TReferenceWalk& walk) {
  TWorldBasisGroup::WalkReferences(walk);
  walk.Field(ParentBody);
  walk.Field(ParentWall);
}
