// The export window driven as a person would: the kind and the target picked with the keyboard,
// objects ticked with the mouse and the links, the export button.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "exchange/ExportUnit.h"
#include "exchange/GISTestSupport.h"
#include "exchange/ui/ExportForm.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "platform/ScriptedUserInteraction.h"
#include "support/Patience.h"

namespace {

// Picks an entry of a drop-down list with the keyboard from its first entry, as a person does.
void Pick(QComboBox* combo, int index) {
  // Key presses are used because QComboBox emits activated for a person's choice but not for
  // setCurrentIndex. Home goes to entry 0, then one Down for each step reaches the index.
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(combo, Qt::Key_Down);
}

void Tick(QListWidget* list, int row) {
  // The rectangle is in the coordinates of the viewport, so the click goes there and not to the
  // list itself. Eight pixels from the left edge lands on the check box; a click on the text would
  // select the row without ticking it.
  const QRect rect = list->visualItemRect(list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 8, rect.center().y()));
}

// Two open projects, the first with three points to export, and the window under test. Members are
// destroyed in reverse order, so the window goes first, while the projects it points to and the
// scripted user interaction still exist.
struct ExportWindow : ::testing::Test {
  ExportWindow() {
    auto service = std::make_unique<platform::ScriptedUserInteraction>();
    // The plain pointer is taken before the service is moved into the scope, which owns it from
    // then on.
    ui = service.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(service));
    source = gistest::OpenProject("Квартал");
    target = gistest::OpenProject("Цель");
    for (const char* name : {"РТ1", "РТ2", "РТ3"}) {
      auto point = std::make_unique<TMicrofObj>(source.get());
      point->Name = name;
      source->SoundCommander->AddMicrofToList(std::move(point));
    }
  }
  void Show() {
    form.show();
    // A failed ASSERT here leaves Show alone; the test that called it goes on.
    ASSERT_TRUE(testsupport::WaitUntilShown(&form));
    form.activateWindow();
    ASSERT_TRUE(testsupport::WaitUntilActive(&form));
  }
  // Keeps a picture of the window when HG_GRAB_DIR names a folder.
  void Keep(const char* name) {
    if (const char* folder = std::getenv("HG_GRAB_DIR")) form.grab().save(QString::fromUtf8(folder) + "/" + name);
  }
  platform::ScriptedUserInteraction* ui = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
  std::unique_ptr<TWorld> source;
  std::unique_ptr<TWorld> target;
  TExportForm form;
};

TEST_F(ExportWindow, AloneTheProjectHasNothingToExportInto) {
  // Without a current project the window refuses silently; with a single open project it refuses
  // and says why.
  EXPECT_FALSE(form.SetCurWorld(nullptr, {}));
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_FALSE(form.SetCurWorld(source.get(), {source.get()}));
  EXPECT_EQ(ui->Messages(), std::vector<std::string>{kOneProjectOpen});
}

TEST_F(ExportWindow, TickedPointsGoIntoTheChosenProject) {
  ASSERT_TRUE(form.SetCurWorld(source.get(), {source.get(), target.get()}));
  Show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Экспорт в другой проект"));
  // Two projects are open but one is listed: the source is no target for itself.
  ASSERT_EQ(form.PrjComboBox->count(), 1);
  EXPECT_EQ(form.PrjComboBox->itemText(0), QStringLiteral("Цель"));
  EXPECT_EQ(form.ChoiceComboBox->currentIndex(), -1);
  EXPECT_EQ(form.ChoiceComboBox->count(), 8);

  Pick(form.PrjComboBox, 0);
  EXPECT_EQ(form.WorldForExport, target.get());
  Pick(form.ChoiceComboBox, 5);
  // Entry 5 is the kind that lists the three points made by the fixture.
  ASSERT_EQ(form.ObjCheckListBox->count(), 3);
  EXPECT_EQ(form.ObjCheckListBox->item(1)->text(), QStringLiteral("РТ2"));

  // Nothing ticked yet.
  QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
  EXPECT_EQ(ui->Messages().back(), kNothingToExport);

  Tick(form.ObjCheckListBox, 1);
  EXPECT_EQ(form.ObjCheckListBox->item(1)->checkState(), Qt::Checked);
  // SpeedButton3 turns each tick over: from the second row alone to the first and third.
  QTest::mouseClick(form.SpeedButton3, Qt::LeftButton);
  EXPECT_EQ(form.ObjCheckListBox->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(form.ObjCheckListBox->item(1)->checkState(), Qt::Unchecked);
  QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
  EXPECT_EQ(ui->Messages().back(), kExportDone);
  // Two ticked rows give two copies, in the order of the list, with "ex_" put before their names.
  const auto& copies = target->SoundCommander->Microfs;
  ASSERT_EQ(copies.size(), 2U);
  EXPECT_EQ(copies[0]->Name, "ex_РТ1");
  EXPECT_EQ(copies[1]->Name, "ex_РТ3");
  EXPECT_EQ(form.ObjCheckListBox->item(2)->checkState(), Qt::Checked) << "the ticks stay";
  Keep("export-window.png");

  // SpeedButton2 clears the ticks and SpeedButton1 sets them.
  QTest::mouseClick(form.SpeedButton2, Qt::LeftButton);
  EXPECT_EQ(form.ObjCheckListBox->item(0)->checkState(), Qt::Unchecked);
  QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
  EXPECT_EQ(form.ObjCheckListBox->item(1)->checkState(), Qt::Checked);

  // Choosing the target again empties the list and the kind.
  form.PrjComboBoxChange();
  EXPECT_EQ(form.ObjCheckListBox->count(), 0);
  EXPECT_EQ(form.ChoiceComboBox->currentIndex(), -1);
}

TEST_F(ExportWindow, AProjectThatClosesLeavesTheWindow) {
  ASSERT_TRUE(form.SetCurWorld(source.get(), {source.get(), target.get()}));
  // Setting the index from code does not count as a person's choice, so the handler is called by
  // hand on the next line.
  form.PrjComboBox->setCurrentIndex(0);
  form.PrjComboBoxChange();
  form.ShowChoice(5);
  form.WorldClosed(target.get());
  EXPECT_EQ(form.PrjComboBox->count(), 0);
  EXPECT_EQ(form.WorldForExport, nullptr);
  // The list holds objects of the source, so it outlives the target; it is emptied once the source
  // closes.
  EXPECT_EQ(form.ObjCheckListBox->count(), 3);
  form.WorldClosed(source.get());
  EXPECT_EQ(form.CurWorld, nullptr);
  EXPECT_EQ(form.ObjCheckListBox->count(), 0);
  // With no project left the export button does nothing and shows no message.
  QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
  EXPECT_TRUE(ui->Messages().empty());
}

}  // namespace
