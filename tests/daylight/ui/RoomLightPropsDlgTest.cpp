// The room-type dialog driven as a person would, and the command "Изменить тип помещения" it
// serves on the box room.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <vector>

#include "daylight/DaylightResults.h"
#include "daylight/ui/DaylightUiFixture.h"
#include "daylight/ui/RoomLightPropsDlg.h"
#include "support/WindowGrab.h"
#include "world/bodies/Room.h"
#include "support/Patience.h"

namespace {

using daylightui::ClickCell;
using daylightui::Q;

// Fixture for the dialog tests: a box room already selected in World(), a guide that counts
// refreshes, and one dialog per test. Tests either fill the dialog directly with SetCurProps or
// hand it to ChangeRoomLightProps, whose callback plays the person through Choose.
struct RoomTypeDialog : ::testing::Test, daylightui::SelectedBoxRoom {
  TRoom& Room() { return *box.room; }
  QString Cell(int row, int col) const { return dlg.ListView1->item(row, col)->text(); }
  // Gives -1 when no row or several rows are selected, so comparing with a row number also proves
  // that it is the only one selected.
  int SelectedRow() const {
    const QModelIndexList rows = dlg.ListView1->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.front().row() : -1;
  }
  // Chooses the kind and the row with the mouse and presses a button, as a person does.
  bool Choose(int kind, int row, QPushButton* button) {
    dlg.show();
    // EXPECT and not ASSERT, because the fatal macros return without a value and this function
    // returns bool.
    EXPECT_TRUE(testsupport::WaitUntilShown(&dlg));
    // A negative kind or row skips that click. The kind goes first: clicking it lists that kind's
    // rows anew, so a row picked earlier would be lost.
    if (kind >= 0) ClickCell(*dlg.ListBox1, kind);
    if (row >= 0) ClickCell(*dlg.ListView1, row);
    QTest::mouseClick(button, Qt::LeftButton);
    return dlg.result() == QDialog::Accepted;
  }

  // Declared before the shell that takes its address, so it is built first and destroyed last.
  daylightui::CountingGuide guide;
  ScopedSceneShell installed{nullptr, &guide};
  TRoomLightPropsDlgForm dlg;
};

TEST_F(RoomTypeDialog, OpensOnTheRoomsKindAndRow) {
  EXPECT_EQ(dlg.windowTitle(), Q("Выбор типа помещения"));
  dlg.SetCurProps(FindRoomLightProps(54));
  ASSERT_EQ(dlg.ListBox1->count(), 9);
  EXPECT_EQ(dlg.ListBox1->currentItem()->text(), Q("Учреждения здравоохранения"));
  ASSERT_EQ(dlg.ListView1->rowCount(), 39);
  EXPECT_EQ(dlg.ListView1->horizontalHeaderItem(0)->text(), Q("Название"));
  EXPECT_EQ(dlg.ListView1->horizontalHeaderItem(1)->text(), Q("УРП, м"));
  EXPECT_EQ(dlg.ListView1->horizontalHeaderItem(2)->text(), Q("KEO, %"));
  EXPECT_EQ(dlg.ListView1->columnWidth(0), 350);
  const int row = SelectedRow();
  // Fatal, because with -1 item() would return null and Cell would dereference it.
  ASSERT_EQ(row, 11);
  EXPECT_EQ(Cell(row, 0), Q("Палаты: детских отделений, для новорожденных; интенсивной терапии, послеоперационные, "
                            "палаты матери и ребенка"));
  EXPECT_EQ(Cell(row, 1), Q("0.0"));
  EXPECT_EQ(Cell(row, 2), Q("1.0"));
  dlg.show();
  ASSERT_TRUE(testsupport::WaitUntilShown(&dlg));
  testsupport::KeepGrab(dlg, "RoomLightPropsDlg");
}

TEST_F(RoomTypeDialog, TheKindListIsFilledOnceAndAnotherKindListsItsRowsFirstSelected) {
  dlg.SetCurProps(FindRoomLightProps(54));
  // A mark planted in the first item. The count of 9 would be the same after clearing and filling
  // again, but new items would not carry the 7.
  dlg.ListBox1->item(0)->setData(Qt::UserRole, 7);
  dlg.SetCurProps(FindRoomLightProps(12));
  EXPECT_EQ(dlg.ListBox1->count(), 9);
  EXPECT_EQ(dlg.ListBox1->item(0)->data(Qt::UserRole).toInt(), 7) << "kept, not filled again";
  EXPECT_EQ(dlg.ListBox1->currentRow(), 1);
  EXPECT_EQ(Cell(SelectedRow(), 0), Q("Читательские каталоги"));
  EXPECT_EQ(Cell(SelectedRow(), 1), Q("1.0"));

  dlg.show();
  ASSERT_TRUE(testsupport::WaitUntilShown(&dlg));
  // The last of the nine kinds, picked by mouse without SetCurProps, so the first row is selected
  // by the click alone.
  ClickCell(*dlg.ListBox1, 8);
  ASSERT_EQ(dlg.ListView1->rowCount(), 3);
  EXPECT_EQ(SelectedRow(), 0);
  EXPECT_EQ(Cell(2, 0), Q("Комнаты матери и ребенка, длительного пребывания пассажиров"));
}

TEST(RoomTypeDialogRows, TheLastRowOfTheNumberIsShown) {
  // Only RoomType is set, since the lookup is checked by number alone.
  const auto row = [](int type) {
    TRoomLightProps props;
    props.RoomType = type;
    return props;
  };
  const std::vector<TRoomLightProps> rows{row(3), row(5), row(3), row(7)};
  const struct {
    int type;
    int expected;
  } cases[] = {{3, 2}, {5, 1}, {7, 3}, {4, -1}};
  // Type 3 stands in rows 0 and 2 and the later one, 2, is expected; type 4 is in no row and gives
  // -1.
  for (const auto& c : cases) EXPECT_EQ(TRoomLightPropsDlgForm::RowOfType(rows, c.type), c.expected) << c.type;
  EXPECT_EQ(TRoomLightPropsDlgForm::RowOfType({}, 3), -1);
}

TEST_F(RoomTypeDialog, OkWithoutARowKeepsTheType) {
  dlg.SetCurProps(FindRoomLightProps(54));
  // SetCurProps has selected the row of type 54; without the selection, OK has no row to take a
  // type from.
  dlg.ListView1->clearSelection();
  EXPECT_TRUE(Choose(-1, -1, dlg.BitBtn1));
  EXPECT_EQ(dlg.CurRLTProps.RoomType, 54);
}

TEST_F(RoomTypeDialog, TheCommandGivesTheRoomTheChosenTypeAndRecalculatesIt) {
  Room().LightProps = FindRoomLightProps(1);
  // Height 0, KEO -1 and no cuts are values the command has to replace, so the 0.8, the positive
  // KEO and the single cut checked below can come only from its recalculation.
  Room().CalcPointHeight = 0;
  Room().GlobalKEO = -1;
  HorizCuts(Room()).clear();
  // The callback stands where the dialog would be run: it gets the dialog already filled for the
  // room, and its bool tells the command whether the choice was accepted. Kind 1, row 2 is type 9.
  const bool changed = ChangeRoomLightProps(&World(), dlg, [this](TRoomLightPropsDlgForm& d) {
    EXPECT_EQ(&d, &dlg);
    EXPECT_EQ(SelectedRow(), 0) << "the room's own type";
    return Choose(1, 2, dlg.BitBtn1);
  });
  ASSERT_TRUE(changed);
  EXPECT_EQ(Room().LightProps.RoomType, 9);
  EXPECT_EQ(Room().LightProps.RoomTypeName, "Машинописные бюро");
  EXPECT_DOUBLE_EQ(Room().LightProps.KEObok, 1.2);
  EXPECT_DOUBLE_EQ(Room().CalcPointHeight, 0.8);
  ASSERT_EQ(HorizCuts(Room()).size(), 1u) << "recalculated";
  EXPECT_GT(Room().GlobalKEO, 0);
  EXPECT_EQ(guide.refreshes, 1);
}

TEST_F(RoomTypeDialog, CancelOrNoSelectedRoomChangesNothing) {
  Room().LightProps = FindRoomLightProps(54);
  Room().CalcPointHeight = 0;
  Room().GlobalKEO = -1;
  // The same kind and row as in the accepted case, with only the button different, so the refusal
  // is due to the button and not to the choice.
  EXPECT_FALSE(ChangeRoomLightProps(&World(), dlg, [this](TRoomLightPropsDlgForm&) { return Choose(1, 2, dlg.BitBtn2); }));
  EXPECT_EQ(Room().LightProps.RoomType, 54);
  EXPECT_DOUBLE_EQ(Room().CalcPointHeight, 0);
  // The planted -1 is still there, so no calculation ran.
  EXPECT_DOUBLE_EQ(Room().GlobalKEO, -1);
  EXPECT_EQ(guide.refreshes, 0);

  int runs = 0;
  // Returns true on every run, so a false result from the command below cannot come from the
  // dialog's answer, and runs shows whether the dialog was reached at all.
  const auto count = [&runs](TRoomLightPropsDlgForm&) { return ++runs > 0; };
  // Something is selected, but it is a wall and not a room; the next call has no world at all.
  World().LastSelected = box.wall;
  EXPECT_FALSE(ChangeRoomLightProps(&World(), dlg, count));
  EXPECT_FALSE(ChangeRoomLightProps(nullptr, dlg, count));
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(Room().LightProps.RoomType, 54);
}

}  // namespace
