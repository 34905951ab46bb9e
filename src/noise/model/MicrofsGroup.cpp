#include "noise/model/MicrofsGroup.h"

#include <algorithm>

#include "noise/model/ExchangeSort.h"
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

void TMicrofsGroup::Sort(std::uint8_t SortByField, bool isDesc) {
  if (SortByField != 0) return;
  try {
    ExchangeSort(
        Items, [](const TWorldBasis* a, const TWorldBasis* b) { return CompareKeys(a->IndexInGroup, b->IndexInGroup); },
        isDesc);
  } catch (...) {
  }
}
