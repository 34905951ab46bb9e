#pragma once
// The feedback a test hands a field's run: it shows its progress, tells, asks and saves through
// the platform's services the test installed (a scripted person, a recording main window), as the
// program's commands do through their dialogs and the main window.

#include "platform/Feedback.h"
#include "platform/MainWindowServices.h"
#include "world/fields/FieldRunFeedback.h"

namespace testsupport {

class PersonFieldRunFeedback final : public platform::DeskFeedbackOf<IFieldRunFeedback> {
 public:
  void ResaveField(TDelone& field) override { platform::MainWindow().ResaveThisDelone(&field); }
  void SaveActiveField() override { platform::MainWindow().SaveDelone(); }
};

}  // namespace testsupport
