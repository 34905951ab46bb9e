#pragma once
// A node of the tree of calculation-point groups of a world. The commander lists every group in
// its MicrofGroups (the root first; a group's GroupID is its position there) and owns the root;
// a group owns its child groups and refers to its points, which the commander owns. A facade
// layout records the building and the facade wall it laid its points out on.
//
// A group recalculates its points one after another on the UI thread (RecalcMicrofs, subgroups
// included), or its own points on parallel tasks (RecalcMicrofsThreaded): the steps of a point's
// calculation that write the world, the commander, the sources or the rooms are done once on the
// UI thread first, then one task per point calculates that point alone and writes only it.

#include <string>

#include "core/WorldBasis.h"

class TSoundCommander;
class TBody;
class TWall;
class TMicrofObj;
class TContributionFailures;

// What the two group commands tell when some points could not be calculated; the count follows.
inline constexpr const char* kFailedPointsMessage = "Число расчётных точек, в которых расчёт не выполнен: ";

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
  // Calculates the points of the group, then those of every subgroup, one after another on the
  // UI thread, after the shared preparation made once for all of them (as the threaded run does;
  // the results equal those of each point calculated alone). Returns the number of points whose
  // calculation failed; the points where a source's contribution failed are told in one message.
  int RecalcMicrofs();
  // The same, listing the failed contributions in failures.
  int RecalcMicrofs(TContributionFailures& failures);
  // Calculates the group's own points (not the subgroups') on parallel tasks after the shared
  // preparation on the UI thread, and returns when all are done: the number of points whose
  // calculation failed. The results equal those of RecalcMicrofs bit for bit, and so does the
  // message about failed contributions.
  int RecalcMicrofsThreaded();

  TSoundCommander* Commander = nullptr;
  // The building and the facade wall of a facade layout; none for other groups.
  TBody* ParentBody = nullptr;
  TWall* ParentWall = nullptr;
};

// What a group command shows after a recalculation: the count of failed points, when above 0.
void ShowFailedPoints(int failed);
