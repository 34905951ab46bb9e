#pragma once
// A node of the tree of noise-source groups of a world. The commander lists every group in its
// SoundsGroups (the root first; a group's GroupID is its position there) and owns the root; a
// group owns its child groups and refers to the sources filed in it. A source records its group
// by its own GroupID (that position) and its IndexInGroup (its insertion number, the key of the
// creation-order sorts).
//
// Every list operation here drops its errors and keeps what was done before the error.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/WorldBasis.h"

class TSoundCommander;
class TSoundObj;

class TSoundsGroup : public TWorldBasis {
 public:
  // A visible, empty plain group with that parent (or a root without one). Child groups are
  // made by the parent's NewChildGroup, which lists them.
  explicit TSoundsGroup(TSoundsGroup* fParentGroup);
  // Destroys the child groups in order and leaves the commander's SoundsGroups; the sources stay.
  ~TSoundsGroup() override;
  TSoundsGroup(const TSoundsGroup&) = delete;
  TSoundsGroup& operator=(const TSoundsGroup&) = delete;
  const char* ClassName() const override { return "TSoundsGroup"; }
  // The sources filed here and the owner object.
  void WalkReferences(TReferenceWalk& walk) override;

  TSoundsGroup* ParentGroup = nullptr;
  TWorldBasis* ParentObject = nullptr;
  std::string GroupName;
  TSoundCommander* Commander = nullptr;
  std::vector<TSoundObj*> Sounds;
  std::vector<std::unique_ptr<TSoundsGroup>> ChildGroups;
  // Chosen order of Sounds: 0 creation order, 1 newest first, 2/3 day power down/up, 4/5 night
  // power down/up, 6/7 name A-Z/Z-A.
  int SortType = 0;
  bool Sorted = false;
  // Kind of sources the group takes (kSoundsGroup... of SoundCommander.h).
  int GroupType = 0;

  // A child group of this group and its commander with that name, appended to ChildGroups and
  // to the commander's SoundsGroups with its position as GroupID.
  TSoundsGroup* NewChildGroup(const std::string& name);
  // The name of a new child group to ask for ("Группа " + the number of all source groups
  // proposed); the command asks it and makes the group with the answer (NewChildGroup).
  platform::TextQuestion SubGroupQuestion() const;
  // Files the source here (out of the group its GroupID names). A source already here changes
  // nothing. Its IndexInGroup becomes its position here unless KeepIndex and it has one.
  void AddSoundToGroup(TSoundObj* snd, bool KeepIndex);
  void DeleteSoundFromGroup(const TSoundObj* snd);
  // The sources of this group and of every group below it.
  int AllSoundsCount() const;
  // Empties the subtree for the group's deletion: the child groups (their contents first) are
  // destroyed last first; then the sources are deleted from the world (WithSounds) or filed
  // into the parent group.
  void DeleteContents(bool WithSounds);
  // Files the sources, last first, into the parent group; a root keeps its sources.
  void ShiftSoundsToParent();
  // Moves this group just before beforeGroup among their common parent's children and in the
  // commander's list, then renumbers. Groups of different parents change nothing.
  void InsertBefore(TSoundsGroup* beforeGroup);

  // The whole subtree: this group (never a root), its sources and every child group.
  void HideAll();
  void ShowAll();
  // The group's own sources only.
  void HideAllChildSounds();
  void ShowAllChildSounds();
  void InvertShow();
  // The group's own sources: visible exactly when impulsive / when not impulsive.
  void ShowOnlyPulse();
  void ShowOnlyNoPulse();

  // Every source's IndexInGroup := its position in Sounds.
  void RefreshSoundsIndexes();
  void RenameSounds();

  // Exchange sort of Sounds: key 0 IndexInGroup, 1 day La of Lw, 2 night La of Lw, 3 Name
  // (ordinal); isDesc true gives ascending order, false descending. The order equal keys end in
  // follows the exchange scheme.
  void Sort(std::uint8_t SortByField, bool isDesc);
  // Sorts by SortType and sets Sorted.
  void DoSort();
  // Back to insertion order; Sorted false.
  void UnSort();

 private:
  void SetVisibleOfTree(bool visible);
};
