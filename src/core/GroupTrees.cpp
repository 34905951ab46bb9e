#include "core/GroupTrees.h"

#include "platform/UserInteraction.h"

bool GroupCanBeDeleted(const void* parentGroup) {
  if (parentGroup != nullptr) return true;
  platform::ShowMessage("Нельзя удалить эту группу.");
  return false;
}

bool AskGroupDeletion(const std::string& name, int membersLeft, const std::string& membersQuestion,
                      bool& withMembers) {
  if (!platform::AskYes("Вы действительно хотите удалить группу \"" + name + "\"")) return false;
  withMembers = membersLeft <= 0 || platform::AskYes(membersQuestion);
  return true;
}
