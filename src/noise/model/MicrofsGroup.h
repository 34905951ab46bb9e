#pragma once
// A node of the tree of calculation-point groups of a world. The commander lists every group in
// its MicrofGroups (the root first; a group's GroupID is its position there) and owns the root;
// a group owns its child groups and refers to its points, which the commander owns. A facade
// layout records the building and the facade wall it laid its points out on.
//
// The group's points are recalculated by noise/calculation/PointGroupCalculation.h.

#include <string>
#include <vector>

#include "core/WorldBasis.h"

class TSoundCommander;
class TBody;
class TWall;
class TMicrofObj;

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

  // Exchange sort of Items: key 0 IndexInGroup, 1 day La of the result, 2 night La, 3 Name
  // (ordinal); isDesc gives ascending order. Other keys leave the order.
  void Sort(std::uint8_t SortByField, bool isDesc) override;
  // Sorts by SortType (the commander's table of sort types) and marks the group Sorted.
  void DoSort() override;
  // Back to the insertion order; Sorted cleared.
  void UnSort() override;

  // The name of a new subgroup to ask for ("Группа " + the number of subgroups + 1 proposed); the
  // command asks it and makes the subgroup with the answer (AddSubGroup).
  platform::TextQuestion SubGroupQuestion() const;
  // Makes a subgroup with that name, listed in the commander's MicrofGroups.
  TMicrofsGroup* AddSubGroup(const std::string& name);
  // Every other point of the group and of its subgroups takes the settings of mic, keeping its
  // own position (TMicrofObj::Assign without coordinates).
  void AssignMicProps(const TMicrofObj& mic);
  // The group's own points, in Items order.
  std::vector<TMicrofObj*> OwnPoints() const;
  // The group's own points, then those of each subgroup in turn: the order of a recalculation
  // one after another.
  std::vector<TMicrofObj*> PointsWithSubgroups() const;

  TSoundCommander* Commander = nullptr;
  // The building and the facade wall of a facade layout; none for other groups.
  TBody* ParentBody = nullptr;
  TWall* ParentWall = nullptr;
};
