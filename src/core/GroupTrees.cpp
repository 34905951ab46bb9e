/*
 * Builds either a refusal alone, for a null parent, or a question naming the group, with the
 * members' question added only when membersLeft is positive.
 */
#include "core/GroupTrees.h"

TGroupDeletionQuestions GroupDeletionQuestions(const void* parentGroup, const std::string& name,
                                               int membersLeft, std::string membersQuestion) {
  if (parentGroup == nullptr) return {"Нельзя удалить эту группу.", "", ""};
  return {"", "Вы действительно хотите удалить группу \"" + name + "\"",
          membersLeft > 0 ? std::move(membersQuestion) : std::string()};
}
