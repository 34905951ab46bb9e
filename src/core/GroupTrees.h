#pragma once
// What the trees of body, source, point and field groups share: the walk over a group and every
// group below it, and the questions with which a person deletes a group.

#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class TWorldBasis;

// Group trees are walked and freed without recursion: a project may nest its groups tens of
// thousands deep, one in the other, and a walk that recursed once per level would run out of
// stack.

// Appends the group and every group below it, each before its children, children in list order.
template <typename Group>
void CollectGroupTree(const Group& group, std::vector<const TWorldBasis*>& out) {
  // The kind of the child groups, of which the group itself is one.
  using Child = std::remove_cvref_t<decltype(*group.ChildGroups.front())>;
  // Each entry is a group and the position of its next child to visit.
  std::vector<std::pair<const Child*, std::size_t>> path{{&group, 0}};
  out.push_back(&group);
  while (!path.empty()) {
    auto& [parent, next] = path.back();
    if (next == parent->ChildGroups.size()) {
      path.pop_back();
      continue;
    }
    const Child* child = parent->ChildGroups[next++].get();
    out.push_back(child);
    path.emplace_back(child, 0);
  }
}

enum class TGroupFreeingOrder { FirstChildFirst, LastChildFirst };

// Frees every group below the group, in the order a recursive freeing would (each child's
// subtree before the next child), but each group only once the groups below it are gone, so that
// no group's destructor has groups of its own left to free.
template <typename Group>
void FreeGroupsBelow(Group& group, TGroupFreeingOrder order) {
  const auto enter = [order](Group& entered) {
    // Children are taken from the back of the list.
    if (order == TGroupFreeingOrder::FirstChildFirst)
      std::reverse(entered.ChildGroups.begin(), entered.ChildGroups.end());
  };
  enter(group);
  std::vector<Group*> path{&group};
  while (!path.empty()) {
    auto& children = path.back()->ChildGroups;
    if (children.empty()) {
      path.pop_back();
      continue;
    }
    Group& child = *children.back();
    if (child.ChildGroups.empty()) {
      children.pop_back();
      continue;
    }
    enter(child);
    path.push_back(&child);
  }
}

// What deleting a group asks of the person, as data for the delete command. A root group (one
// without a parent group) is refused with the message; any other is asked about ("Вы
// действительно хотите удалить группу "<name>""), and when members are left the command asks the
// members' question too: its answer tells whether the members go with the group (they do when
// none are left).
struct TGroupDeletionQuestions {
  std::string refusal;
  std::string question;
  std::string membersQuestion;
};

TGroupDeletionQuestions GroupDeletionQuestions(const void* parentGroup, const std::string& name,
                                               int membersLeft, std::string membersQuestion);
