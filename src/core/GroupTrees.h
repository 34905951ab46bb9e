#pragma once
// What the trees of body, source, point and field groups share: the walk over a group and every
// group below it, and the questions with which a person deletes a group.

#include <string>
#include <vector>

class TWorldBasis;

// Appends the group and every group below it, each before its children.
template <typename Group>
void CollectGroupTree(const Group& group, std::vector<const TWorldBasis*>& out) {
  out.push_back(&group);
  for (const auto& child : group.ChildGroups) CollectGroupTree(*child, out);
}

// A root group (one without a parent group) cannot be deleted: the person is told so
// ("Нельзя удалить эту группу.") and the answer is false.
bool GroupCanBeDeleted(const void* parentGroup);

// Asks "Вы действительно хотите удалить группу "<name>""; false when the group is to stay. With
// membersLeft above 0 then asks membersQuestion: withMembers tells whether the members go with the
// group (true when none are left).
bool AskGroupDeletion(const std::string& name, int membersLeft, const std::string& membersQuestion,
                      bool& withMembers);
