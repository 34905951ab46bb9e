#pragma once
// The common base of every model object (visibility, selection, group membership) and the
// named, nestable group of such objects.
//
// Ownership: a group refers to its objects and never owns them; the list that owns an object
// (the commander, the world, a manager) frees it. A group owns its child groups. An object
// that is destroyed leaves its group, and a group that is destroyed releases the objects still
// in it, so neither side is ever left with a dangling reference.
//
// References: every class that refers to other model objects walks those references in its
// WalkReferences, beside the fields it declares. The world's purge walks every object of the
// world with a walk that drops the references to objects about to be freed; checks walk them
// to see that each one names a live object.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/IniPersist.h"
#include "platform/UserInteraction.h"

// Days since 30 December 1899, the fraction being the time of day.
using TDateTime = double;

// Raised by an operation that a derived class must provide and the base does not.
class EAbstractError : public std::logic_error {
 public:
  EAbstractError() : std::logic_error("Abstract Error") {}
};

class TWorldBasisGroup;

// A walk over the references that an object holds to other model objects: not the objects it
// owns, nor the owner it belongs to (its world, commander, parent group or its place in a
// group, which lifetimes keep true), but every link that another object's deletion can leave
// behind. Model objects derive from TWorldBasis alone, so a typed reference holds the address
// of the whole object.
class TReferenceWalk {
 public:
  virtual ~TReferenceWalk() = default;
  // Called for every reference that is set; true when the walk drops it.
  virtual bool Drops(const void* object) = 0;

  // A reference field: set to null when the walk drops it. True when it did.
  template <typename T>
  bool Field(T*& ref) {
    if (ref == nullptr || !Drops(ref)) return false;
    ref = nullptr;
    return true;
  }
  // A list of references: the dropped ones leave it. True when any did.
  template <typename T>
  bool List(std::vector<T*>& list) {
    const std::size_t before = list.size();
    std::erase_if(list, [this](const T* p) { return p != nullptr && Drops(p); });
    return list.size() != before;
  }
  // A list of references whose positions count: a dropped one becomes null in its place.
  template <typename T>
  bool Slots(std::vector<T*>& list) {
    bool dropped = false;
    for (T*& p : list) dropped = Field(p) || dropped;
    return dropped;
  }
};

class TWorldBasis;

// The walk that drops every reference to a set of objects about to be freed (the objects are
// still alive while it runs).
class TFreedObjects : public TReferenceWalk {
 public:
  explicit TFreedObjects(const std::vector<const TWorldBasis*>& freed);
  bool Has(const void* object) const { return object != nullptr && addresses_.contains(object); }
  bool Drops(const void* object) override { return Has(object); }

 private:
  std::unordered_set<const void*> addresses_;
};

// Reflectable is the only base: a model object's address is the whole object's, which the purge
// walk relies on.
class TWorldBasis : public Reflectable {
 public:
  // Every field starts zero, false, empty or null; derived classes set what they need (as a
  // rule Visible true and IndexInGroup -1).
  TWorldBasis() = default;
  // Leaves the group that holds the object.
  virtual ~TWorldBasis();
  TWorldBasis(const TWorldBasis&) = delete;
  TWorldBasis& operator=(const TWorldBasis&) = delete;

  // The name of the object's class ("TBody", "TRoomWall"...): the selection tells kinds of
  // objects apart by it, the exact class and not a derived one.
  virtual const char* ClassName() const { return "TWorldBasis"; }
  // Walks the references the object holds to other model objects (see TReferenceWalk); the
  // base holds none.
  virtual void WalkReferences(TReferenceWalk& walk);

  bool Visible = false;
  bool Selected = false;
  // The object's scene representation must be rebuilt at the next redraw.
  bool NeedRebuild = false;
  TDateTime AddDate = 0;
  TDateTime UpdateDate = 0;
  // An opacity factor for drawing.
  double WBAlfaBlend = 0;
  std::string Comment;
  // The group that holds the object; null when none.
  TWorldBasisGroup* WBGroup = nullptr;
  // The object's index in its owning list, set when it is added there (-1 when not set).
  int CreateIndex = 0;
  // The object's position in its group's Items as of the last RefreshIndexes (-1: not placed).
  int IndexInGroup = 0;
  // The identifier of the group that holds it (-1 after removal from a group).
  int GroupID = 0;
  // The object's number within its world, shown in reports.
  int GlobalIndex = 0;
};

class TWorldBasisGroup : public TWorldBasis {
 public:
  // A visible, empty group with that parent. A child group is made through its parent's
  // AddChildGroup, which also appends it to ChildGroups; a root group (no parent) is owned by
  // whoever creates it.
  explicit TWorldBasisGroup(TWorldBasisGroup* fParentGroup);
  // Destroys the child groups in order and releases the objects still in Items (their WBGroup
  // becomes null, their GroupID -1); the objects themselves stay with their owning lists.
  ~TWorldBasisGroup() override;
  const char* ClassName() const override { return "TWorldBasisGroup"; }
  // The objects in Items and the owner object.
  void WalkReferences(TReferenceWalk& walk) override;

  // Creates a group of type G (constructed with this group as its parent and the given
  // arguments) and appends it to ChildGroups.
  template <typename G = TWorldBasisGroup, typename... Args>
  G* AddChildGroup(Args&&... args);
  // Takes a child group out of ChildGroups and hands it over; null when it is not a child.
  std::unique_ptr<TWorldBasisGroup> TakeChildGroup(TWorldBasisGroup* child);

  // The sort operations of derived groups; the base has none and raises EAbstractError.
  virtual void Sort(std::uint8_t SortByField, bool isDesc);
  virtual void DoSort();
  virtual void UnSort();

  // Moves Item into this group (out of the group it was in). An Item already here is left as
  // it is. IndexInGroup becomes the append position, unless KeepIndex is true and the Item
  // already has an index other than -1.
  void AddItemToGroup(TWorldBasis* Item, bool KeepIndex);
  // Takes Item out of this group: GroupID -1, WBGroup null; IndexInGroup stays. An Item that is
  // not here is ignored.
  void DeleteItemFromGroup(TWorldBasis* Item);
  // The name of a new subgroup to ask for ("Группа " and the number of subgroups plus one
  // proposed); the command asks it and adds the subgroup with the answer (AddSubGroup).
  platform::TextQuestion SubGroupQuestion() const;
  // Adds a child group with that name.
  TWorldBasisGroup* AddSubGroup(const std::string& name);
  // The objects of this group and of all groups below it.
  int AllItemsCount() const;
  // Empties the subtree: child groups are emptied and destroyed, last first. With WithChilds the
  // objects are freed, last first, through OnFreeItem (released from the group when no owner
  // frees them); without it they move to the parent group (a root group keeps them).
  void DeleteContents(bool WithChilds);
  // Moves the objects, last first, to the parent group (which appends them in reverse order).
  void ShiftItemsToParent();
  // Sets every object's IndexInGroup to its position in Items.
  void RefreshIndexes();
  // Hides the subtree: this group (unless it is a root), its objects and every child group.
  void HideAll();
  void ShowAll();
  // Hide, show or invert the group's own objects only.
  void HideAllChildItems();
  void ShowAllChildItems();
  void InvertShow();

  TWorldBasisGroup* ParentGroup = nullptr;
  // An owner object; no group of the program sets it.
  TWorldBasis* ParentObject = nullptr;
  std::string GroupName;
  // The group's identifier, copied into the GroupID of every object added to it; assigned by
  // the owner. (TWorldBasis::GroupID, hidden by this one, is the group's own membership.)
  int GroupID = 0;
  std::vector<TWorldBasis*> Items;
  std::vector<std::unique_ptr<TWorldBasisGroup>> ChildGroups;
  int SortType = 0;
  bool Sorted = false;
  int GroupType = 0;
  // How the owning list frees one of the group's objects (DeleteContents with WithChilds). The
  // object has already left the group when it is called. A group without one uses the nearest
  // ancestor's, so the owner sets it on the root group.
  std::function<void(TWorldBasis*)> OnFreeItem;

 private:
  const std::function<void(TWorldBasis*)>* FreeItemHandler() const;
  void SetVisibleOfItems(bool visible);
  void SetVisibleOfTree(bool visible);
};

template <typename G, typename... Args>
G* TWorldBasisGroup::AddChildGroup(Args&&... args) {
  auto group = std::make_unique<G>(this, std::forward<Args>(args)...);
  G* raw = group.get();
  ChildGroups.push_back(std::move(group));
  return raw;
}
