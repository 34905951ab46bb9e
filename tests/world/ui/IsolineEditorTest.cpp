// The isoline editor and the line-type dialog, driven as a person does.
#include "world/ui/IsolineEditor.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "core/DeloneTestSupport.h"
#include "platform/ScriptedUserInteraction.h"
#include "support/WindowGrab.h"
#include "world/ui/LinePropDlg.h"
#include "support/Patience.h"

namespace {

// Clicks a check box on its box, at its left edge (a wide box takes clicks on its label only).
void ClickBox(QWidget* box) {
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// A field whose only series grows along x from 42.3 to 61.7: levels 40 to 65 in steps of 5.
std::unique_ptr<TDelone> RampField() {
  auto f = deltest::SquareField(20, 5);
  f->InitValuesArray({"L"}, {0}, 0);
  // The value depends on x alone: 42.3 at x = 0, 52 at x = 10 and 61.7 at x = 20. The series is
  // made current only after all nodes have their values.
  for (TNode* n : f->NodesList) n->Values[0] = 42.3 + (61.7 - 42.3) * n->Coord.x / 20;
  f->ChangeValueIndex(0);
  return f;
}

// Each test gets a fresh ramp field and an editor bound to it, and messages to the user go to a
// script that records them. The form is declared last, so it is destroyed first, while the field
// it points to still exists. Tests change the field before calling Show, then work through clicks
// and read back both the widgets and the field.
class IsolineEditor : public ::testing::Test {
 protected:
  IsolineEditor() {
    auto script = std::make_unique<platform::ScriptedUserInteraction>();
    // Ownership passes to `scoped` on the next line, so the plain pointer for reading the messages
    // has to be taken before the move.
    ui = script.get();
    scoped = std::make_unique<platform::ScopedUserInteraction>(std::move(script));
    field = RampField();
    form.CurDelone = field.get();
  }

  void Show() {
    form.show();
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(testsupport::WaitUntilShown(&form));
  }

  // Clicks the check box at the start of the row.
  void ClickCheck(int row) {
    const QRect r = form.CheckListBox1->visualItemRect(form.CheckListBox1->item(row));
    // The click aims at the middle of the check mark, whose side is limited by the row height.
    // With a 13 pixel indicator in a 17 pixel row it lands 1 + 13 / 2 = 7 pixels from the row's
    // left edge. The rectangle is in viewport coordinates, so the click goes to the viewport and
    // not to the list.
    const int side = form.style()->pixelMetric(QStyle::PM_IndicatorWidth);
    QTest::mouseClick(form.CheckListBox1->viewport(), Qt::LeftButton, {},
                      QPoint(r.left() + 1 + std::min(side, r.height()) / 2, r.center().y()));
  }

  void Apply() { QTest::mouseClick(form.BitBtn1, Qt::LeftButton); }

  platform::ScriptedUserInteraction* ui = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scoped;
  std::unique_ptr<TDelone> field;
  TIsolineEditorForm form;
};

// The levels are deliberately out of order, and the rows keep the field's order. Numbers are
// shortened for display: 2.123456 reads 2.1235 in the list and the limit 1.23456 reads 1.235.
TEST_F(IsolineEditor, ListsTheLevelsWithTheirValuesAndCheckMarks) {
  field->Isolines.clear();
  for (double value : {12.5, 2.123456, 7.0}) {
    TIsoline level;
    level.val = value;
    level.visible = value != 7.0;
    field->Isolines.push_back(level);
  }
  field->IsolinesStep = 5;
  field->ManualMin = 1.23456;
  field->ManualMax = 80;
  Show();
  ASSERT_TRUE(form.isVisible());
  ASSERT_EQ(form.CheckListBox1->count(), 3);
  EXPECT_EQ(form.CheckListBox1->item(0)->text(), "12.5");
  EXPECT_EQ(form.CheckListBox1->item(1)->text(), "2.1235");
  EXPECT_EQ(form.CheckListBox1->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(form.CheckListBox1->item(2)->checkState(), Qt::Unchecked);
  EXPECT_EQ(form.Edit1->text(), "5");
  // With manual limits off, opening the editor still shows the stored limit, not the field's own
  // range.
  EXPECT_EQ(form.Edit2->text(), "1.235");
  EXPECT_EQ(form.Edit3->text(), "80");
  EXPECT_FALSE(form.Edit2->isEnabled()) << "limits are typed only with manual limits on";
  EXPECT_FALSE(form.CheckBox1->isVisible()) << "smoothing is not offered";
  EXPECT_FALSE(form.Image1->isVisible());
  EXPECT_EQ(form.windowTitle(), "Изолинии");
  testsupport::KeepGrab(form, "isoline-editor");
}

TEST_F(IsolineEditor, AFieldWithoutIsolinesClosesTheEditor) {
  field->Isolines.clear();
  // Show is not used here, because it requires the window to come up, whereas this one closes
  // itself.
  form.show();
  EXPECT_TRUE(testsupport::WaitUntil([&] { return !form.isVisible(); })) << "the editor closes";
  EXPECT_EQ(form.CheckListBox1->count(), 0);
}

// Unticking the box writes the flag at once and replaces the shown limits with the range of the
// data, 42.3 to 61.7. The stored 50.2 and 55 survive until Apply copies the shown texts into the
// field.
TEST_F(IsolineEditor, ManualLimitsOffShowTheFieldsRangeButKeepTheLimitsUntilApplied) {
  field->isManualLimits = true;
  field->ManualMin = 50.2;
  field->ManualMax = 55;
  ASSERT_TRUE(field->MakeIsolines());
  Show();
  EXPECT_TRUE(form.Edit2->isEnabled());
  ClickBox(form.CheckBox2);
  EXPECT_FALSE(form.CheckBox2->isChecked());
  EXPECT_FALSE(field->isManualLimits);
  EXPECT_FALSE(form.Edit2->isEnabled());
  EXPECT_EQ(form.Edit2->text(), "42.3");
  EXPECT_EQ(form.Edit3->text(), "61.7");
  EXPECT_DOUBLE_EQ(field->ManualMin, 50.2);
  EXPECT_DOUBLE_EQ(field->ManualMax, 55);
  Apply();
  EXPECT_DOUBLE_EQ(field->ManualMin, 42.3);
  EXPECT_DOUBLE_EQ(field->ManualMax, 61.7);
}

// Limits never stop Apply: text that is no number counts as 0, and a comma is accepted as the
// decimal sign, so "60,5" becomes 60.5. No message appears for either.
TEST_F(IsolineEditor, ApplyTakesTheStepAndReadsLimitsTolerantly) {
  Show();
  ClickBox(form.CheckBox2);
  ASSERT_TRUE(field->isManualLimits);
  form.Edit1->setText("10");
  form.Edit2->setText("abc");
  form.Edit3->setText("60,5");
  // Cleared so that the flag seen after Apply can only come from Apply.
  field->NeedResave = false;
  Apply();
  EXPECT_DOUBLE_EQ(field->IsolinesStep, 10);
  EXPECT_DOUBLE_EQ(field->ManualMin, 0);
  EXPECT_DOUBLE_EQ(field->ManualMax, 60.5);
  EXPECT_TRUE(field->NeedResave);
  EXPECT_TRUE(ui->Messages().empty());
  // The list shows the rebuilt levels in steps of 10 from 0.
  ASSERT_GE(form.CheckListBox1->count(), 7);
  EXPECT_EQ(form.CheckListBox1->item(0)->text(), "0");
  EXPECT_EQ(form.CheckListBox1->item(6)->text(), "60");
  EXPECT_EQ(form.Edit2->text(), "0");
}

// A bad step rejects the whole Apply. The lower limit typed alongside it is a valid number, yet it
// is not stored either, and the field is not marked for saving.
TEST_F(IsolineEditor, AStepThatIsNoNumberChangesNothing) {
  Show();
  const std::size_t levels = field->Isolines.size();
  const double manualMin = field->ManualMin;
  ClickBox(form.CheckBox2);
  form.Edit1->clear();
  // Key presses go through any validator on the field, which setText would bypass, so this also
  // shows that letters can be typed and remain for the user to correct.
  QTest::keyClicks(form.Edit1, "abc");
  form.Edit2->setText("1");
  field->NeedResave = false;
  Apply();
  EXPECT_EQ(ui->Messages(), std::vector<std::string>{"Это не вещественное число!"});
  EXPECT_DOUBLE_EQ(field->IsolinesStep, 5);
  EXPECT_DOUBLE_EQ(field->ManualMin, manualMin);
  EXPECT_FALSE(field->NeedResave);
  EXPECT_EQ(field->Isolines.size(), levels);
  EXPECT_EQ(form.Edit1->text(), "abc");
}

// Unlike "abc", 0 is a number, but no series of levels can be built from it, so the field and the
// list keep the levels they had.
TEST_F(IsolineEditor, AZeroStepKeepsThePreviousIsolines) {
  Show();
  const std::size_t levels = field->Isolines.size();
  form.Edit1->setText("0");
  Apply();
  EXPECT_EQ(field->Isolines.size(), levels);
  EXPECT_EQ(form.CheckListBox1->count(), static_cast<int>(levels));
}

TEST_F(IsolineEditor, UntickingALevelHidesItAndRecordsItsStyle) {
  Show();
  ASSERT_GT(form.CheckListBox1->count(), 2);
  // The recorded style is looked up by the level's value, not by its row, so the value is noted
  // for both lookups.
  const double value = field->Isolines[2].val;
  ClickCheck(2);
  EXPECT_FALSE(field->Isolines[2].visible);
  EXPECT_EQ(form.CheckListBox1->item(2)->checkState(), Qt::Unchecked);
  EXPECT_FALSE(field->IsolinesVisualStyleByVal(value).visible);
  ClickCheck(2);
  EXPECT_TRUE(field->Isolines[2].visible);
  EXPECT_TRUE(field->IsolinesVisualStyleByVal(value).visible);
}

// The ChooseColor hook stands in for the colour dialog. It receives the level's present colour and
// returns the new one, or nothing when cancelled.
TEST_F(IsolineEditor, TheSwatchGivesTheSelectedLevelItsColour) {
  TColor offered = -1;
  form.ChooseColor = [&offered](TColor current) -> std::optional<TColor> {
    offered = current;
    return 0x0000FF;
  };
  Show();
  // The swatch acts on the current row, so a row has to be chosen before the click.
  form.CheckListBox1->setCurrentRow(1);
  const TColor before = field->Isolines[1].color;
  QTest::mouseClick(form.StaticText1, Qt::LeftButton);
  EXPECT_EQ(offered, before) << "the dialog starts from the level's colour";
  EXPECT_EQ(field->Isolines[1].color, 0x0000FF);
  EXPECT_EQ(field->IsolinesVisualStyleByVal(field->Isolines[1].val).Color, 0x0000FF);
  // A TColor keeps red in its lowest byte, so 0x0000FF is pure red and appears in Qt as (255, 0,
  // 0).
  EXPECT_EQ(form.StaticText1->palette().color(QPalette::Window), QColor(255, 0, 0));

  form.ChooseColor = [](TColor) -> std::optional<TColor> { return std::nullopt; };
  QTest::mouseClick(form.StaticText1, Qt::LeftButton);
  EXPECT_EQ(field->Isolines[1].color, 0x0000FF) << "a cancelled dialog changes nothing";
}

TEST_F(IsolineEditor, TheLineTypeDialogLeftWithCancelKeepsTheStyle) {
  Show();
  form.CheckListBox1->setCurrentRow(0);
  field->Isolines[0].style = 1;
  // Image1Click does not return until the dialog is closed, so the clicks are queued beforehand
  // and run inside the dialog's own event loop. Queued after the call, they would never be
  // reached.
  QTimer::singleShot(0, [this] {
    form.LinePropDlg->ListBox1->setCurrentRow(3);
    QTest::mouseClick(form.LinePropDlg->CancelBtn, Qt::LeftButton);
  });
  form.Image1Click();
  EXPECT_EQ(field->Isolines[0].style, 1);
  EXPECT_FALSE(form.LinePropDlg->dlgOk);

  QTimer::singleShot(0, [this] {
    // Row 1 shows that the row 3 chosen before Cancel was not remembered. This time OK carries row
    // 3 into the level and into the style kept for its value.
    EXPECT_EQ(form.LinePropDlg->ListBox1->currentRow(), 1) << "the dialog shows the level's style";
    form.LinePropDlg->ListBox1->setCurrentRow(3);
    QTest::mouseClick(form.LinePropDlg->OKBtn, Qt::LeftButton);
  });
  form.Image1Click();
  EXPECT_EQ(field->Isolines[0].style, 3);
  EXPECT_EQ(field->IsolinesVisualStyleByVal(field->Isolines[0].val).style, 3);
}

// The pen table covers 0 to 4, and values on either side, such as 7 and -1, fall back to a solid
// line.
TEST(LineStyles, StylesOutsideTheFiveAreDrawnSolid) {
  const std::vector<std::pair<int, Qt::PenStyle>> cases = {
      {0, Qt::SolidLine},  {1, Qt::DashLine},       {2, Qt::DotLine}, {3, Qt::DashDotLine},
      {4, Qt::DashDotDotLine}, {7, Qt::SolidLine}, {-1, Qt::SolidLine}};
  for (const auto& [style, pen] : cases) EXPECT_EQ(IsolinePenStyle(style), pen) << style;

  // The line picture of style 7 is one unbroken black line from x 4 to 96 at y 8.
  TIsolineEditorForm form;
  for (int style : {7, 2}) {
    form.DrawLineType(style);
    const QImage picture = form.Image1->pixmap().toImage();
    int dark = 0;
    // Counts the dark pixels along the line. Columns 4 to 96 inclusive are 96 - 4 + 1 = 93, so a
    // solid line must darken every one, while the dotted style 2 must stay below 80.
    for (int x = 4; x <= 96; ++x) dark += qGray(picture.pixel(x, 8)) < 128 ? 1 : 0;
    if (style == 7)
      EXPECT_EQ(dark, 93);
    else
      EXPECT_LT(dark, 80) << "a dotted line has gaps";
  }
}

// Activating the dialog clears an earlier OK. Style 7 has no row, so the first one is shown, but
// LineStyle keeps 7; only a row chosen afterwards overwrites it. Opening the dialog and leaving
// the list alone therefore does not lose an unusual style.
TEST(LineStyles, TheDialogListsTheFiveStylesAndKeepsAStyleOutsideThem) {
  TLinePropDlgForm dialog;
  EXPECT_EQ(dialog.windowTitle(), "Свойства линии");
  ASSERT_EQ(dialog.ListBox1->count(), 5);
  EXPECT_EQ(dialog.ListBox1->item(4)->text(), "4");
  EXPECT_FALSE(dialog.WidthEdit->isVisible());
  dialog.LineStyle = 7;
  dialog.dlgOk = true;
  dialog.FormActivate();
  EXPECT_FALSE(dialog.dlgOk);
  EXPECT_EQ(dialog.ListBox1->currentRow(), 0);
  EXPECT_EQ(dialog.LineStyle, 7);
  dialog.ListBox1->setCurrentRow(2);
  EXPECT_EQ(dialog.LineStyle, 2);
}

}  // namespace
