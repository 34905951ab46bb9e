// The calculation-date dialog driven as a person would: the choices, the month and the day, OK
// and Cancel.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "factors/InsolationFixtures.h"
#include "factors/ui/SelectInsolationDateDlg.h"
#include "factors/ui/FactorWindowGrab.h"
#include "support/Patience.h"

using namespace insolationtest;

namespace {

// Picks an entry of a drop-down list as a person does: opens it with the keyboard, moves to the
// entry and takes it with Enter.
void Pick(QComboBox* combo, int index) {
  // The keys go to the combo box itself. Home selects entry 0, so index presses of Down end on
  // that index whatever was chosen before: 11 of them lead from "январь" to "декабрь". The box
  // must be enabled to take them.
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(combo, Qt::Key_Down);
}

// Sets up a world with one diagram and a dialog bound to nothing. A test binds the dialog to the
// diagram or to the manager, then shows it and clicks, or runs exec. The world is declared before
// the dialog and so outlives it.
struct DateDialog : ::testing::Test {
  DateDialog() { diagram = AddDiagramm(site.world, MakeXYZ(0, 0, 1.5)); }
  // A click on the radio button's mark, where a person clicks it.
  void ClickChoice(int i) {
    QRadioButton* choice = dlg.Choices[i];
    // A radio button can be wider than its caption, so the click is aimed 6 pixels from the left
    // edge, at the mark.
    QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(6, choice->height() / 2));
  }
  void ShowDialog() {
    // show returns at once, which lets the test go on to click; exec would block until the dialog
    // is closed.
    dlg.show();
    ASSERT_TRUE(testsupport::WaitUntilShown(&dlg));
  }
  OpenWorld site;
  TMeanSolarDiagramm* diagram = nullptr;
  TSelectInsolationDateDlgForm dlg;
};

TEST_F(DateDialog, ShowsItsChoicesWithTheArbitraryDateDisabled) {
  EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("Дата расчёта"));
  EXPECT_EQ(dlg.RadioGroup1->title(), QString::fromUtf8("Выберите дату расчёта"));
  const char* captions[] = {"22 февраля", "22 марта", "22 апреля", "22 июня", "произвольная дата"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(dlg.Choices[i]->text(), QString::fromUtf8(captions[i]));
  // Even with nothing bound, 22 April is the choice that is checked at the start.
  EXPECT_TRUE(dlg.Choices[2]->isChecked());
  EXPECT_EQ(dlg.GroupBox1->title(), QString::fromUtf8("Ввод произвольной даты"));
  EXPECT_FALSE(dlg.GroupBox1->isEnabled());
  ASSERT_EQ(dlg.ComboBox1->count(), 12);
  EXPECT_EQ(dlg.ComboBox1->itemText(0), QString::fromUtf8("январь"));
  EXPECT_EQ(dlg.ComboBox1->itemText(11), QString::fromUtf8("декабрь"));
  EXPECT_EQ(dlg.BitBtn1->text(), QStringLiteral("OK"));

  ShowDialog();
  ClickChoice(4);
  EXPECT_TRUE(dlg.GroupBox1->isEnabled()) << "the arbitrary date is entered";
  factorui::KeepGrab(dlg, "SelectInsolationDateDlg");
  ClickChoice(0);
  EXPECT_FALSE(dlg.GroupBox1->isEnabled());
}

TEST_F(DateDialog, ADiagramOfDay200OpensOnItsDateAndOkKeepsIt) {
  // Days count from 0: January to June have 181 days, so 20 July is 181 + 19 = 200. None of the
  // four fixed dates matches, hence the arbitrary choice.
  diagram->SetDiagDay(200);
  ASSERT_TRUE(dlg.SetCurDiagramm(diagram));
  EXPECT_TRUE(dlg.Choices[4]->isChecked());
  EXPECT_TRUE(dlg.GroupBox1->isEnabled());
  EXPECT_EQ(dlg.ComboBox1->currentText(), QString::fromUtf8("июль"));
  EXPECT_EQ(dlg.ComboBox2->currentText(), QStringLiteral("20"));
  EXPECT_EQ(dlg.ComboBox2->count(), 31);
  // exec blocks in its own event loop, so the click is queued beforehand and is delivered once
  // that loop runs. Without it the test would hang.
  QTimer::singleShot(0, dlg.BitBtn1, [this] { QTest::mouseClick(dlg.BitBtn1, Qt::LeftButton); });
  EXPECT_EQ(dlg.exec(), QDialog::Accepted);
  EXPECT_EQ(diagram->DiagDay(), 200);
  EXPECT_GT(diagram->InsolationTime(), 0) << "recast";
}

TEST_F(DateDialog, ThirtyFirstOfDecemberAndAFebruaryOf28Days) {
  ASSERT_TRUE(dlg.SetCurDiagramm(diagram));
  EXPECT_TRUE(dlg.Choices[2]->isChecked());
  EXPECT_EQ(dlg.ComboBox1->currentText(), QString::fromUtf8("апрель"));
  EXPECT_EQ(dlg.ComboBox2->currentText(), QStringLiteral("22"));
  ShowDialog();
  // The month and day boxes are disabled until the arbitrary date is chosen, so this click must
  // come before Pick.
  ClickChoice(4);
  Pick(dlg.ComboBox1, 1);
  EXPECT_EQ(dlg.ComboBox1->currentText(), QString::fromUtf8("февраль"));
  EXPECT_EQ(dlg.ComboBox2->count(), 28) << "no 29 February";
  // The day list follows the month, and the earlier day 22 is not kept: the change to February
  // leaves day 1 selected.
  EXPECT_EQ(dlg.ComboBox2->currentText(), QStringLiteral("1"));
  Pick(dlg.ComboBox1, 11);
  EXPECT_EQ(dlg.ComboBox2->count(), 31);
  // Entries count from 0, so index 30 is day 31.
  Pick(dlg.ComboBox2, 30);
  EXPECT_EQ(dlg.ComboBox2->currentText(), QStringLiteral("31"));
  QTest::mouseClick(dlg.BitBtn1, Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // 31 December is the last day of a 365-day year, which is 364 when counting from 0.
  EXPECT_EQ(diagram->DiagDay(), 364);
}

TEST_F(DateDialog, CancelChangesNothing) {
  ASSERT_TRUE(dlg.SetCurManager(site.world.SolarManager.get()));
  ShowDialog();
  ClickChoice(3);
  EXPECT_TRUE(dlg.Choices[3]->isChecked());
  QTest::mouseClick(dlg.BitBtn2, Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  // Still 22 April: 90 days up to the end of March plus 21. The insolation time stays 0, so Cancel
  // starts no calculation.
  EXPECT_EQ(site.world.SolarManager->DiagDay(), 111);
  EXPECT_EQ(diagram->InsolationTime(), 0);
}

TEST_F(DateDialog, OkOnTheManagerSetsEveryDiagram) {
  TMeanSolarDiagramm* other = AddDiagramm(site.world, MakeXYZ(20, 0, 1.5));
  ASSERT_TRUE(dlg.SetCurManager(site.world.SolarManager.get()));
  ShowDialog();
  ClickChoice(3);
  EXPECT_TRUE(dlg.Choices[3]->isChecked());
  // Return is sent to the dialog itself, which passes it to its default button, so this covers
  // accepting without the mouse.
  QTest::keyClick(&dlg, Qt::Key_Return);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  for (const TMeanSolarDiagramm* d : {diagram, other}) {
    // 22 June is 151 days up to the end of May plus 21. Both diagrams get the date and are
    // calculated, though the dialog was bound just to the manager.
    EXPECT_EQ(d->DiagDay(), 172);
    EXPECT_GT(d->InsolationTime(), 0);
  }
}

TEST_F(DateDialog, WithoutAnythingBoundItSaysSoAndCloses) {
  EXPECT_FALSE(dlg.SetCurDiagramm(nullptr));
  // No click is queued here, so exec has to return by itself, or the test would hang.
  EXPECT_EQ(dlg.exec(), QDialog::Rejected);
  EXPECT_FALSE(dlg.SetCurManager(nullptr));
  EXPECT_EQ(dlg.exec(), QDialog::Rejected);
  // The order and the wording tell the two cases apart: the singular for a diagram, the plural for
  // the manager.
  const std::vector<std::string> expected{"Диаграмма не присвоена!", "Диаграммы не присвоены!"};
  EXPECT_EQ(site.messages.Messages(), expected);
}

}  // namespace
