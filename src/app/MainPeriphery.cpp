// The periphery of the main window: the help page, the about box, the file association, the
// visual styles and the developer test bench.

#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>

#include "app/FileAssociation.h"
#include "app/HelpFile.h"
#include "app/about.h"
#include "app/dialogs/tests.h"
#include "app/main.h"
#include "platform/UserInteraction.h"

void TMainForm::BindPeripheryCommands() {
  // The action stays disabled, as the catalogue has it: F1 opens the help.
  Bind("HelpContents1", [this] { HelpContents1Execute(); });
  Bind("ShowAbout", [this] { ShowAboutExecute(); });
  Bind("AssociateHGFiles", [] {
    RegisterFileAssociation(kProjectExtension, kAssociationClass, kAssociationDescription, UserAssociationPlace());
  });
  Bind("Action7", [] { RemoveFileAssociation(kProjectExtension, kAssociationClass, UserAssociationPlace()); });
  for (const TStyleAction& style : StyleActions()) {
    const std::string name = style.style;
    Bind(style.action, [this, name] { SetVisualStyle(name); });
  }
  Bind("LoadStyle", [this] { LoadStyleExecute(); });
  // Hidden, as its action: the developer test bench.
  Bind("OpenTestsForm", [this] { TestsForm()->show(); });
}

TForm1* TMainForm::TestsForm() {
  if (tests_ == nullptr) tests_ = new TForm1(this);
  return tests_;
}

bool TMainForm::SetVisualStyle(const std::string& name) {
  if (!Styles.Apply(name)) return false;
  TickStyleAction();
  return true;
}

void TMainForm::TickStyleAction() {
  if (const std::string action = StyleActionOf(Styles.Active()); !action.empty()) {
    Action(action)->setChecked(true);
    return;
  }
  // A style no action selects: none of them stays ticked.
  QActionGroup* group = Action(StyleActions().front().action)->actionGroup();
  if (group == nullptr || group->checkedAction() == nullptr) return;
  group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  group->checkedAction()->setChecked(false);
  group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
}

void TMainForm::LoadStyleExecute() {
  platform::FileNameQuestion question;
  question.kind = platform::FileNameQuestion::Kind::Open;
  question.filter = kStyleFileFilter;
  question.defaultExt = ".qss";
  question.initialDir = Folders.DataDir;
  const std::optional<std::string> file = platform::AskFileName(question);
  if (file && Styles.LoadStyleFile(*file)) TickStyleAction();
}

void TMainForm::HelpContents1Execute() {
  OpenHelpFile(Folders.DataDir);
}

void TMainForm::ShowAboutExecute() {
  if (about_ == nullptr) about_ = new TAboutBox(PrgVersion, BuildNum, this);
  about_->exec();
}

void TMainForm::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    HelpContents1Execute();
    event->accept();
    return;
  }
  QMainWindow::keyReleaseEvent(event);
}
