#pragma once
// A named tree group of bodies. A group holds its bodies by reference and owns its subgroups;
// the world keeps every group of every depth in one flat list, BodiesGroups, whose positions are
// the groups' identifiers (GroupID), and a body records its group by that identifier.
//
// The relief is never in a group.

#include <memory>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"
#include "core/WorldBasis.h"

class TWorld;
class TBody;

// Face colour and transparency a new group gives its bodies.
inline constexpr TColor kDefaultGroupFaceColor = 1738712;
inline constexpr double kDefaultGroupAlfa = 0.6;

class TBodiesGroup : public TWorldBasis {
 public:
  TBodiesGroup();
  // Frees the subgroups (last first) and leaves the world's BodiesGroups; the bodies stay.
  ~TBodiesGroup() override;
  TBodiesGroup(const TBodiesGroup&) = delete;
  TBodiesGroup& operator=(const TBodiesGroup&) = delete;
  const char* ClassName() const override { return "TBodiesGroup"; }
  // The bodies filed here and the owner object.
  void WalkReferences(TReferenceWalk& walk) override;

  TWorld* ParentWorld = nullptr;
  TBodiesGroup* ParentGroup = nullptr;
  TWorldBasis* ParentObject = nullptr;
  std::string GroupName;
  // GroupID (of TWorldBasis) is the group's position in the world's BodiesGroups.
  std::vector<TBody*> Bodies;
  std::vector<std::unique_ptr<TBodiesGroup>> ChildGroups;
  // 0 by position ascending, 1 descending, 2 by name A to Z, 3 Z to A.
  int SortType = 0;
  bool Sorted = false;
  TColor GroupFaceColor = kDefaultGroupFaceColor;
  double GroupAlfa = kDefaultGroupAlfa;
  // The body kind the group is meant for (1 to 4 for the initial groups), 0 for others.
  int GroupType = 0;

  // A subgroup appended to ChildGroups, in the same world; it is not yet in BodiesGroups.
  TBodiesGroup* AddChildGroup();
  // Moves the body into the group (out of any other group); with KeepIndex a body that has an
  // IndexInGroup keeps it, else it gets its new position.
  void AddBodyToGroup(TBody* Body, bool KeepIndex);
  // Takes the body out of Bodies (its GroupID is left).
  void DeleteBodyFromGroup(const TBody* Body);
  bool HasBody(const TBody* Body) const;
  int AllBodiesCount() const;
  void RefreshBodyIndexes();
  void ShowAll();
  void HideAll();
  void ShowAllChildBodies();
  void HideAllChildBodies();
  void InvertShow();
  void SetGroupAlfa();
  void SetGroupFaceColor();
  // Exchange sort of Bodies by IndexInGroup (or by Name); isDesc true gives the smallest key
  // first, false the largest.
  void Sort(bool SortByField, bool isDesc);
  void DoSort();
  void UnSort();
  void ShiftBodiesToParent();
  // Empties the group before it is deleted: subgroups emptied and freed, the bodies deleted
  // through the world (WithBodies) or handed to the parent group.
  void DeleteContents(bool WithBodies);
  // A named subgroup entered into the world's BodiesGroups; null without a world.
  TBodiesGroup* MakeNewSubGroup(const std::string& fSGName);
  // The name of a new subgroup to ask for ("Группа " and the number of the world's body groups
  // proposed); the command asks it and makes the subgroup with the answer (MakeNewSubGroup).
  platform::TextQuestion SubGroupQuestion() const;
  // Adds every visible body of the group to the world's selection, then rebuilds the views; a
  // failure ends the pass before the rebuild and goes to the caller.
  void AddToSelectionBuffer();
};
