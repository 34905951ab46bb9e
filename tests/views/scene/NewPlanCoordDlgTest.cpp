/*
 * Drives the plan bounds dialog the way a person does, with real clicks and keys while it runs
 * modally, and reads back the parsed bounds and DlgOk. A scripted service stands in for the
 * message boxes, so a refusal can be compared as text. The modal call blocks, so a test hands its
 * steps to RunWith, which registers them first, then shows the dialog and makes sure it closes.
 * Results are checked after RunWith returns, except for what is true only while the dialog is
 * open.
 */
#include "views/scene/NewPlanCoordDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/ScriptedUserInteraction.h"
#include "support/ModalDialogs.h"

namespace {

class PlanDialog : public ::testing::Test {
 protected:
  PlanDialog() {
    auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
    person = scripted.get();
    // Installing returns the service that was active before; it is kept here so that the
    // destructor can put it back for later tests.
    previous = platform::InstallUserInteraction(std::move(scripted));
  }
  ~PlanDialog() override { platform::InstallUserInteraction(std::move(previous)); }

  // Shows the dialog modally and runs the step once it stands on the screen with the keyboard,
  // then closes it if still open.
  void RunWith(const std::function<void()>& step) { RunWith(dialog, step); }
  static void RunWith(TNewPlanCoordDlgForm& shown, const std::function<void()>& step) {
    // Registered before exec(), which does not return until the dialog closes. The step is
    // captured by copy, the dialog by reference.
    testsupport::WhenDialogShows<TNewPlanCoordDlgForm>([&shown, step](TNewPlanCoordDlgForm&) {
      step();
      // A refused OK leaves the dialog open, and without this exec() would never return. If the
      // step has closed it already, rejecting again would overwrite the result.
      if (shown.isVisible()) shown.reject();
    });
    shown.exec();
  }

  platform::ScriptedUserInteraction* person = nullptr;
  std::unique_ptr<platform::IUserInteraction> previous;
  TNewPlanCoordDlgForm dialog;
};

TEST_F(PlanDialog, StartsWithTheDefaultPlanAndAcceptsItOnOk) {
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Свойства плана"));
  EXPECT_EQ(dialog.XminEdit->text(), "0");
  EXPECT_EQ(dialog.XmaxEdit->text(), "100");
  EXPECT_EQ(dialog.YminEdit->text(), "0");
  EXPECT_EQ(dialog.YmaxEdit->text(), "100");
  RunWith([&] { QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton); });
  EXPECT_TRUE(dialog.DlgOk);
  EXPECT_EQ(dialog.dlgXmax, 100);
  EXPECT_EQ(dialog.dlgYmax, 100);
}

TEST_F(PlanDialog, ATextThatIsNoNumberIsNamedAndTheDialogStaysOpen) {
  bool openAfterOk = false;
  RunWith([&] {
    // The comma counts as a decimal separator: "-20,5" is read as -20.5.
    dialog.XminEdit->setText("-20,5");
    dialog.XmaxEdit->setText("сто");
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    // Has to be read inside the step, as RunWith closes the dialog right after it.
    openAfterOk = dialog.isVisible();
  });
  EXPECT_TRUE(openAfterOk);
  EXPECT_FALSE(dialog.DlgOk);
  EXPECT_EQ(dialog.dlgXmin, -20.5) << "read before the failing edit";
  EXPECT_EQ(person->Messages(), (std::vector<std::string>{"Проверьте правильность ввода Хмакс.!"}));
  // The text at fault is selected, so typing replaces it.
  EXPECT_EQ(dialog.XmaxEdit->selectedText(), QString::fromUtf8("сто"));
}

TEST_F(PlanDialog, EachEditHasItsMessageInReadingOrder) {
  struct Case {
    // A pointer to member lets the table name an edit before the dialog of that case exists.
    QLineEdit* TNewPlanCoordDlgForm::*edit;
    const char* message;
  };
  const Case cases[] = {
      {&TNewPlanCoordDlgForm::XminEdit, "Проверьте правильность ввода Хмин.!"},
      {&TNewPlanCoordDlgForm::YmaxEdit, "Проверьте правильность ввода Yмакс.!"},
      {&TNewPlanCoordDlgForm::YminEdit, "Проверьте правильность ввода Yмин.!"},
  };
  for (const Case& c : cases) {
    // A new dialog for each case keeps the other bounds at their valid defaults, so the message
    // can only come from the emptied edit.
    TNewPlanCoordDlgForm fresh;
    (fresh.*c.edit)->setText("");
    RunWith(fresh, [&] { QTest::mouseClick(fresh.BitBtn1, Qt::LeftButton); });
    EXPECT_FALSE(fresh.DlgOk);
    EXPECT_EQ(person->Messages().back(), c.message);
  }
}

TEST_F(PlanDialog, AMinimumAboveTheMaximumIsAcceptedAndCancelLeavesDlgOkFalse) {
  RunWith([&] {
    // 500 lies above the maximum of 100; the bounds are parsed one by one and not compared with
    // each other.
    dialog.XminEdit->setText("500");
    QTest::keyClick(dialog.XminEdit, Qt::Key_Return);
  });
  EXPECT_TRUE(dialog.DlgOk);
  EXPECT_EQ(dialog.dlgXmin, 500);
  EXPECT_EQ(dialog.dlgXmax, 100);
  RunWith([&] { QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton); });
  EXPECT_FALSE(dialog.DlgOk) << "every showing starts without a confirmation";
}

// The main window shows one dialog again and again: each showing has the keyboard in Хмин., its
// text selected, whatever button closed it before, so that typed bounds and Enter confirm them.
TEST_F(PlanDialog, EachShowingStartsInTheFirstBoundSoThatEnterConfirms) {
  RunWith([&] { QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton); });
  ASSERT_FALSE(dialog.DlgOk);
  RunWith([&] {
    QWidget* typing = QApplication::focusWidget();
    // A failed ASSERT leaves only this lambda, so RunWith still closes the dialog and the test
    // does not hang.
    ASSERT_EQ(typing, dialog.XminEdit);
    EXPECT_EQ(dialog.XminEdit->selectedText(), "0");
    // Typing replaces the selected "0". Without the selection the old digit would stay in the text
    // next to the new ones.
    QTest::keyClicks(typing, "-40");
    QTest::keyClick(typing, Qt::Key_Return);
  });
  EXPECT_TRUE(dialog.DlgOk);
  EXPECT_EQ(dialog.dlgXmin, -40);
}

}  // namespace
