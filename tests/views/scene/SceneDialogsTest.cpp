// The small dialogs of the views, typed into and clicked as a person does: the zero point, the
// opening, the balcony, the body and line object creation dialogs and the coordinate editor.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "platform/ScriptedUserInteraction.h"
#include "views/scene/AddBalconDlg.h"
#include "views/scene/CoordEditor.h"
#include "views/scene/CreateBodyDlg.h"
#include "views/scene/CreatePLBodyDlg.h"
#include "views/scene/WindowDlg.h"
#include "views/scene/ZeroPointDlg.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/MeshElements.h"

namespace {

// Drives small dialogs with typed text and clicks, then checks the fields they show, the values
// they hand back and whether they stay open on bad input. RunModal queues a step, enters the
// dialog's own event loop, and rejects a dialog that the step has left open, recording that in
// stillOpen. Messages meant for the user go to a scripted interaction installed for the life of
// the fixture, where tests read them back. Some tests never enter the loop and work on the widgets
// or handlers directly.
class SceneDialogsTest : public ::testing::Test {
 protected:
  SceneDialogsTest() {
    auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
    // Taken before the move below gives the object away; the pointer is good only as long as ui
    // holds it.
    person = scripted.get();
    ui = std::make_unique<platform::ScopedUserInteraction>(std::move(scripted));
  }
  // Shows the dialog modally, runs the step inside its loop and closes it if it is still open;
  // the dialog's result.
  int RunModal(QDialog& dialog, const std::function<void()>& step) {
    // A zero timer fires only once an event loop runs, so the step starts inside exec() rather
    // than before it.
    QTimer::singleShot(0, [&] {
      step();
      // A dialog that accepted itself is hidden by now and keeps its result. One that refused the
      // input must be rejected here, or exec() would go on waiting.
      if (dialog.isVisible()) {
        stillOpen = true;
        dialog.reject();
      }
    });
    return dialog.exec();
  }

  platform::ScriptedUserInteraction* person = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> ui;
  // RunModal sets this but does not clear it, so a test that runs a dialog twice has to reset it
  // in between.
  bool stillOpen = false;
};

TEST_F(SceneDialogsTest, TheZeroPointTypedAndAcceptedWithEnterIsTaken) {
  TZeroPointDlgForm dialog;
  dialog.ZeroP = MakeXYZ(1, 2.5, 3);
  const int result = RunModal(dialog, [&] {
    EXPECT_EQ(dialog.Edit2->text(), "2.50");
    dialog.Edit1->selectAll();
    // The selected text is replaced by the typing, and the comma counts as a decimal separator:
    // "10,5" is read as 10.5.
    QTest::keyClicks(dialog.Edit1, "10,5");
    dialog.Edit3->clear();
    QTest::keyClicks(dialog.Edit3, "-4");
    QTest::keyClick(dialog.Edit3, Qt::Key_Return);
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_DOUBLE_EQ(dialog.ZeroP.x, 10.5);
  EXPECT_DOUBLE_EQ(dialog.ZeroP.y, 2.5);
  EXPECT_DOUBLE_EQ(dialog.ZeroP.z, -4);
}

TEST_F(SceneDialogsTest, AnEmptyZeroPointFieldRejectsTheWholeEntryAndShowsThePointAgain) {
  TZeroPointDlgForm dialog;
  dialog.ZeroP = MakeXYZ(1, 2, 3);
  RunModal(dialog, [&] {
    // A valid new value is put beside the empty field on purpose: the entry is all or nothing, so
    // the 7 is dropped too and the field shows "1.00" again.
    dialog.Edit1->setText("7");
    dialog.Edit2->clear();
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(dialog.Edit1->text(), "1.00");
    EXPECT_EQ(dialog.Edit2->text(), "2.00");
    EXPECT_EQ(dialog.Edit3->text(), "3.00");
  });
  EXPECT_TRUE(stillOpen);
  EXPECT_DOUBLE_EQ(dialog.ZeroP.x, 1);
  ASSERT_EQ(person->Messages().size(), 1u);
  EXPECT_EQ(person->Messages()[0], "Неправильный формат числа! Повторите ввод.");
}

TEST_F(SceneDialogsTest, TheOpeningDialogStartsWithItsDefaultsAndNoWidth) {
  TWindowDlgForm dialog;
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Параметры проёма"));
  EXPECT_EQ(dialog.ZShiftEdit->text(), "0.8");
  EXPECT_EQ(dialog.HeightEdit->text(), "2");
  EXPECT_TRUE(dialog.WidthEdit->text().isEmpty());
  EXPECT_TRUE(dialog.XShiftEdit->text().isEmpty());
  const int result = RunModal(dialog, [&] {
    QTest::keyClicks(dialog.WidthEdit, "1.5");
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(dialog.WidthEdit->text(), "1.5");
}

TEST_F(SceneDialogsTest, TheBalconyDialogOffersFiveHeightChoicesTheFirstChosen) {
  TAddBalconDlgForm dialog;
  EXPECT_EQ(dialog.RadioGroup1->buttons().size(), 5);
  EXPECT_EQ(dialog.ItemIndex(), 0);
  EXPECT_TRUE(dialog.Edit1->text().isEmpty());
  // The button ids are the zero-based positions, so id 3 is the fourth choice and ItemIndex()
  // returns the same 3.
  dialog.RadioGroup1->button(3)->click();
  EXPECT_EQ(dialog.ItemIndex(), 3);
}

TEST_F(SceneDialogsTest, TheBodyDialogStaysOpenOnABadNumberAndReadsTheKindsRows) {
  TCreateBodyDlgForm dialog;
  EXPECT_EQ(dialog.ValueListEditor1->rowCount(), 4);
  EXPECT_EQ(dialog.ValueListEditor1->item(0, 0)->text(), QString::fromUtf8(" Название "));
  EXPECT_EQ(dialog.ValueListEditor1->item(1, 1)->text(), "0");
  RunModal(dialog, [&] {
    dialog.ValueListEditor1->item(2, 1)->setText("пять");
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
  });
  EXPECT_TRUE(stillOpen);
  ASSERT_EQ(person->Messages().size(), 1u);
  EXPECT_EQ(person->Messages()[0], "Ошибка! Проверьте правильность ввода аргументов!");

  stillOpen = false;
  const int result = RunModal(dialog, [&] {
    // Another kind changes the table from four rows to three, so the cells are looked up only
    // after this click.
    dialog.ButtonGroup1->button(3)->click();
    EXPECT_EQ(dialog.ValueListEditor1->rowCount(), 3);
    EXPECT_EQ(dialog.ValueListEditor1->item(1, 0)->text(), QString::fromUtf8(" Глубина, м "));
    dialog.ValueListEditor1->item(1, 1)->setText("2,5");
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
  });
  EXPECT_FALSE(stillOpen);
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(dialog.tip, 3);
  EXPECT_DOUBLE_EQ(dialog.Hup, 2.5);
  // The test does not enter an angle; 75 is what the dialog gives for this kind when that is left
  // alone.
  EXPECT_DOUBLE_EQ(dialog.Ang, 75);
}

TEST_F(SceneDialogsTest, TheLineObjectDialogPutsABadTextBackToItsDefault) {
  TCreatePLBodyDlgForm dialog;
  EXPECT_EQ(dialog.PageControl1->currentIndex(), 0);
  dialog.RadioGroup1->button(2)->click();
  // The page number is not the button number: button 2 opens page 1 and button 3 opens page 2.
  EXPECT_EQ(dialog.PageControl1->currentIndex(), 1);
  dialog.RadioGroup1->button(3)->click();
  EXPECT_EQ(dialog.PageControl1->currentIndex(), 2);
  dialog.ShieldHeightEdit->setText("высокий");
  dialog.ShieldWidthEdit->setText("0,3");
  dialog.RoadWidthEdit->setText("7.5");
  // The handler is called without exec(), so the outcome is read from result() instead of a return
  // value.
  dialog.OKBtnClick();
  EXPECT_EQ(dialog.result(), 1);
  EXPECT_DOUBLE_EQ(dialog.ShieldHeight, 3);
  EXPECT_EQ(dialog.ShieldHeightEdit->text(), "3");
  // The plain conversion takes only the point.
  EXPECT_DOUBLE_EQ(dialog.ShieldWidth, 0.2);
  // The field is rewritten along with the value, so the text shows the width really taken.
  EXPECT_EQ(dialog.ShieldWidthEdit->text(), "0.2");
  EXPECT_DOUBLE_EQ(dialog.RoadWidth, 7.5);
}

TEST_F(SceneDialogsTest, TheCoordinateEditorSelectsAndMovesTheVertexOfARow) {
  TWorld world;
  worldtest::RecordingMirror view(world, true);
  // The editor keeps plain pointers to both vertices, so they are declared before it and outlive
  // it.
  TMyVertex a(MakeXYZ(1, 2, 3), 0);
  TMyVertex b(MakeXYZ(4.12345, 5, 6), 0);
  TCoordEditorForm editor;
  editor.Wnd = &view;
  editor.Coords = {&a, &b};
  editor.ShowGrid();
  ASSERT_EQ(editor.StringGrid1->rowCount(), 2);
  EXPECT_EQ(editor.StringGrid1->item(1, 1)->text(), "4.123");
  editor.StringGrid1->setCurrentCell(1, 2);
  EXPECT_EQ(editor.Selected, &b);
  EXPECT_TRUE(b.Selected);
  // Row 1 is current at this moment. Editing a cell of row 0 has to move the selection to that
  // row's vertex as well as write its z, which sits in column 3.
  editor.StringGrid1->item(0, 3)->setText("9.5");
  EXPECT_EQ(editor.Selected, &a);
  EXPECT_FALSE(b.Selected);
  EXPECT_DOUBLE_EQ(a.pnt.z, 9.5);
  // An empty cell is no number, so the vertex keeps its x of 1.
  editor.StringGrid1->item(0, 1)->setText("");
  EXPECT_DOUBLE_EQ(a.pnt.x, 1);
  EXPECT_GE(view.repaints, 2);
}

}  // namespace
