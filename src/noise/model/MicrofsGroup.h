#pragma once
// A node of the tree of calculation-point groups of a world. The commander lists every group in
// its MicrofGroups (the root first; a group's GroupID is its position there) and owns the root;
// a group owns its child groups and refers to its points, which the commander owns. A facade
// layout records the building and the facade wall it laid its points out on.

#include "core/WorldBasis.h"

class TSoundCommander;
class TBody;
class TWall;

class TMicrofsGroup : public TWorldBasisGroup {
 public:
  // A visible, empty plain group of the commander. A child group is made through its parent's
  // AddChildGroup<TMicrofsGroup>(commander); the caller lists it in the commander's MicrofGroups.
  TMicrofsGroup(TWorldBasisGroup* fParent, TSoundCommander* fCommander);
  // Leaves the commander's MicrofGroups; the points stay with the commander.
  ~TMicrofsGroup() override;
  const char* ClassName() const override { return "TMicrofsGroup"; }
  // The points, and the building and facade wall of a facade layout.
  void WalkReferences(TReferenceWalk& walk) override;

  // Exchange sort of Items by IndexInGroup (field 0; other fields leave the order), ascending
  // when isDesc; errors are swallowed.
  void Sort(std::uint8_t SortByField, bool isDesc) override;

  TSoundCommander* Commander = nullptr;
  // The building and the facade wall of a facade layout; none for other groups.
  TBody* ParentBody = nullptr;
  TWall* ParentWall = nullptr;
};
