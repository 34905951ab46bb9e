#pragma once
// How a group of symbols hands its style down: a walk over the group's direct children of the
// member classes, and the copy of one field of the group into each of them. A failure is logged
// under the group's name and ends the walk, so the members before it keep their new values.

#include <exception>

#include "views/drawings/CustomDrawingItem.h"

// Calls copy on each direct child of group that is of one of the classes Members (the first
// that fits), in order.
template <class... Members, class Copy>
void ForEachMemberOf(TCustomDrawingItem& group, Copy copy) {
  try {
    for (const auto& child : group.Childs) {
      TCustomDrawingItem* item = child.get();
      (void)(... || [&] {
        auto* member = dynamic_cast<Members*>(item);
        if (member != nullptr) copy(*member);
        return member != nullptr;
      }());
    }
  } catch (const std::exception& error) {
    LogDrawingFailure(group.Name, error);
  }
}

// Copies the group's field into each member; the members have it through the same base Owner.
template <class... Members, class Group, class Owner, class Value>
void CopyFieldToMembers(Group& group, Value Owner::*field) {
  ForEachMemberOf<Members...>(group, [&](Owner& member) { member.*field = group.*field; });
}
