#pragma once
// The feedback a test hands a field's run: it tells, asks and saves through the platform's
// services the test installed (a scripted person, a recording main window), as the program's
// commands do through their dialogs and the main window.

#include <string>

#include "platform/MainWindowServices.h"
#include "platform/UserInteraction.h"
#include "world/fields/FieldRunFeedback.h"

namespace testsupport {

class PersonFieldRunFeedback final : public IFieldRunFeedback {
 public:
  void Tell(const std::string& message) override { platform::ShowMessage(message); }
  bool Ask(const std::string& question) override { return platform::AskYes(question); }
  void ResaveField(TDelone& field) override { platform::MainWindow().ResaveThisDelone(&field); }
  void SaveActiveField() override { platform::MainWindow().SaveDelone(); }
};

}  // namespace testsupport
