// The image size, text label and print dialogs of the drawings, as rules and as windows a person
// types into.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <memory>

#include "platform/ScriptedUserInteraction.h"
#include "support/WindowGrab.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/GPDrawingText.h"
#include "views/drawings/editor/ImageSizeRules.h"
#include "views/drawings/editor/ImgParams.h"
#include "views/drawings/editor/PlotPrintDlg.h"
#include "views/drawings/editor/PlotTextDlg.h"
#include "support/Patience.h"

namespace {

// Replaces an edit's text by typing, as a person does.
void Retype(QLineEdit* edit, const char* text) {
  // The keys go through the widget as a person's would, so the dialog reacts to each step: typing
  // 301 passes through an empty field, 3 and 30. Only the state after the last key is checked.
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

TEST(ImageSizeRules, TheOtherSideFollowsByTheProportion) {
  // The proportion is width over height, so a width is divided by it and a height multiplied. An
  // empty result means that no other side can be given.
  const struct {
    bool typedWidth;
    const char* typed;
    double prop;
    std::optional<int> other;
  } cases[] = {
      {true, "301", 1.5, 201},      // 200.67
      {false, "201", 1.5, 302},     // 301.5, halves to even
      {false, "203", 1.5, 304},     // 304.5, halves to even
      {true, "12.5", 1.5, 8},       // 8.33: a width may be real
      {true, "12,5", 1.5, 8},       // with either separator
      {false, "12.5", 1.5, std::nullopt},  // a height must be an integer
      {true, "abc", 1.5, std::nullopt},
      {true, "", 1.5, std::nullopt},
      {true, "300", 0, std::nullopt},  // no proportion known
      {false, "300", 0, std::nullopt},
      {true, "1e300", 1e-300, std::nullopt},
  };
  // The last case overflows: 1e300 / 1e-300 is infinite in a double, which fits no int, so the
  // answer is empty rather than a wrapped number.
  for (const auto& c : cases) {
    const auto other =
        c.typedWidth ? editor::HeightForWidth(c.typed, c.prop) : editor::WidthForHeight(c.typed, c.prop);
    EXPECT_EQ(other, c.other) << c.typed << " " << c.prop;
  }
  // A half goes to the even neighbour, so 0.5 falls to 0 while 1.5 rises to 2; other fractions go
  // to the nearest whole number.
  EXPECT_EQ(editor::RoundHalfEven(0.5), 0);
  EXPECT_EQ(editor::RoundHalfEven(1.5), 2);
  EXPECT_EQ(editor::RoundHalfEven(2.4999), 2);
  EXPECT_EQ(editor::RoundHalfEven(-1.5), -2);
}

TEST(ImageSizeDialog, TypingKeepsTheProportionWhenTickedAndScalesFromTheFirstSize) {
  TImgParamsForm dialog;
  EXPECT_TRUE(dialog.CheckBox1->isChecked());
  EXPECT_EQ(dialog.ScaleEdit->value(), 1);
  EXPECT_EQ(dialog.CompressionQEdit->value(), 100);
  EXPECT_EQ(dialog.DPISpinEdit->value(), 100);
  EXPECT_TRUE(dialog.DPIPanel->isHidden());
  // Filled as the callers fill it.
  dialog.Wediting = dialog.Hediting = true;
  // Both editing flags are up while the fields are filled and go down only after the proportion is
  // set; callers must keep this order.
  dialog.WidthEdit->setText("300");
  dialog.HeightEdit->setText("200");
  // The first size has the proportion 4:3, not 1.5, so the results further down show which of the
  // two was used.
  dialog.FirstWidth = 640;
  dialog.FirstHeight = 480;
  dialog.PropScale = 1.5;
  dialog.Wediting = dialog.Hediting = false;
  EXPECT_EQ(dialog.HeightEdit->text(), "200") << "the filling rewrote nothing";
  dialog.show();
  ASSERT_TRUE(testsupport::WaitUntilShown(&dialog));

  Retype(dialog.WidthEdit, "301");
  // 301 / 1.5 = 200.67, rounded to 201.
  EXPECT_EQ(dialog.HeightEdit->text(), "201");
  EXPECT_TRUE(dialog.Wediting);
  Retype(dialog.HeightEdit, "201");
  EXPECT_FALSE(dialog.Wediting) << "typing in the height ends the width's editing";
  // 201 * 1.5 = 301.5, and the half goes to the even 302.
  EXPECT_EQ(dialog.WidthEdit->text(), "302");
  Retype(dialog.WidthEdit, "12.5");
  // 12.5 / 1.5 = 8.33; a fraction is accepted in the width.
  EXPECT_EQ(dialog.HeightEdit->text(), "8");
  Retype(dialog.HeightEdit, "12");
  EXPECT_EQ(dialog.WidthEdit->text(), "18");
  // Typed on after the 12 without clearing it, so the field reads 12.5 and the width stays at 12 *
  // 1.5 = 18.
  QTest::keyClicks(dialog.HeightEdit, ".5");
  EXPECT_EQ(dialog.WidthEdit->text(), "18") << "a height that is no integer changes nothing";
  testsupport::KeepGrab(dialog, "image-size");

  dialog.CheckBox1->setChecked(false);
  Retype(dialog.WidthEdit, "1000");
  // The 12.5 is still the height typed before the box was unticked.
  EXPECT_EQ(dialog.HeightEdit->text(), "12.5") << "unticked, the sides are typed independently";
  Retype(dialog.HeightEdit, "10");
  EXPECT_EQ(dialog.WidthEdit->text(), "1000");

  dialog.ScaleEdit->setFocus();
  // The selection makes the typed 3 replace the old value instead of joining it.
  dialog.ScaleEdit->selectAll();
  QTest::keyClicks(dialog.ScaleEdit, "3");
  // The scale multiplies the first size, 640 * 3 and 480 * 3. It overwrites the sides typed by
  // hand, even with the proportion unticked.
  EXPECT_EQ(dialog.WidthEdit->text(), "1920");
  EXPECT_EQ(dialog.HeightEdit->text(), "1440");
  QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Gives each test a fresh label, a text dialog and scripted answers for message boxes and the font
// dialog, so no test waits for a person.
struct TextDialogTest : ::testing::Test {
  platform::ScriptedUserInteraction* ui = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
  TGDIPPlot sheet;
  TGPDrawingText* text = nullptr;
  TPlotTextDLGForm dialog;
  // What the font dialog returns; empty means that it was cancelled.
  std::optional<TFont> fontAnswer;
  // The font name each font dialog was opened with, in order.
  std::vector<std::string> fontsOffered;

  void SetUp() override {
    auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
    // The plain pointer is taken before ownership moves into the scope; it stays valid as long as
    // the scope lives.
    ui = scripted.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(scripted));
    text = &MakeDrawingItem<TGPDrawingText>(sheet, nullptr);
    text->Text = "Жилой дом\nкорпус 2";
    text->RotAngle = 30;
    text->TxtSize = 2.5;
    text->SizeInMeters = true;
    text->WinFont.Name = "Arial";
    text->Name = "Жилой дом";
    // Stands in for the font window: it notes the font offered and returns the prepared answer at
    // once.
    dialog.FontDialog1 = [this](const TFont& font) {
      fontsOffered.push_back(font.Name);
      return fontAnswer;
    };
  }

  // Loads the label into the dialog and shows it; tests call it again to reopen. A failed ASSERT
  // leaves only this helper, and the calling test runs on.
  void Open() {
    dialog.SetLabelVals(*text);
    dialog.show();
    // The keyboard is the dialog's once its window is active (under a window manager, after it shows).
    ASSERT_TRUE(testsupport::WaitUntilActive(&dialog));
  }
};

TEST_F(TextDialogTest, ShowsTheTextAndWritesEveryFieldOnOk) {
  Open();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Свойства надписи");
  EXPECT_EQ(dialog.SenderType, 1);
  EXPECT_EQ(dialog.Memo1->toPlainText().toStdString(), "Жилой дом\nкорпус 2");
  EXPECT_EQ(dialog.AngEdit->text(), "30");
  EXPECT_EQ(dialog.HeightEdit->text(), "2.5");
  EXPECT_EQ(dialog.Label3->text().toStdString(), "Высота шрифта, м");
  EXPECT_TRUE(dialog.Memo1->hasFocus());
  testsupport::KeepGrab(dialog, "text-label");
  // Typing replaces the selected text.
  const std::string longText(120, 'x');
  QTest::keyClicks(dialog.Memo1, QString::fromStdString(longText));
  // The comma is read as a decimal separator, so the angle becomes -45.5.
  Retype(dialog.AngEdit, "-45,5");
  Retype(dialog.HeightEdit, "4");
  QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(text->Text, longText);
  // The label's name follows its text but is cut to 100 characters, while the text keeps all 120.
  EXPECT_EQ(text->Name, std::string(100, 'x'));
  EXPECT_DOUBLE_EQ(text->RotAngle, -45.5);
  EXPECT_DOUBLE_EQ(text->TxtSize, 4);
  EXPECT_TRUE(ui->Messages().empty());
  // The other unit.
  text->SizeInMeters = false;
  // The unit is read each time the dialog is filled, so reopening changes the caption.
  Open();
  EXPECT_EQ(dialog.Label3->text().toStdString(), "Высота шрифта, мм");
}

TEST_F(TextDialogTest, AnUnreadableNumberKeepsTheDialogOpenAndWritesNothing) {
  Open();
  QTest::keyClicks(dialog.Memo1, "New text");
  Retype(dialog.AngEdit, "abc");
  // The second value is the bold flag, checked at the end of the test.
  fontAnswer = TFont{"Times", true};
  // The font is chosen before OK fails, so the checks below show that a pending font is held back
  // too.
  QTest::mouseClick(dialog.Button1, Qt::LeftButton);
  QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
  EXPECT_EQ(ui->Messages(), (std::vector<std::string>{editor::kAngleAndHeightNotNumbers}));
  EXPECT_TRUE(dialog.isVisible());
  // OK writes all or nothing: the new text and the font were valid, yet the unreadable angle stops
  // them as well.
  EXPECT_EQ(text->Text, "Жилой дом\nкорпус 2");
  EXPECT_EQ(text->Name, "Жилой дом");
  EXPECT_DOUBLE_EQ(text->RotAngle, 30);
  EXPECT_DOUBLE_EQ(text->TxtSize, 2.5);
  EXPECT_EQ(text->WinFont.Name, "Arial");
  // Corrected, OK writes all, the chosen font with it.
  Retype(dialog.AngEdit, "15");
  // The dialog stayed open with its edits, so the text and the font go through without being
  // entered again.
  QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(text->Text, "New text");
  EXPECT_DOUBLE_EQ(text->RotAngle, 15);
  EXPECT_EQ(text->WinFont.Name, "Times");
  EXPECT_TRUE(text->WinFont.Bold);
}

TEST_F(TextDialogTest, AFontChosenThenCancelledLeavesTheOldFont) {
  Open();
  fontAnswer = TFont{"Times"};
  QTest::mouseClick(dialog.Button1, Qt::LeftButton);
  // The font dialog starts from the label's current font.
  EXPECT_EQ(fontsOffered, (std::vector<std::string>{"Arial"}));
  QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(text->WinFont.Name, "Arial");
  // Reopened: the font dialog starts from the label's own font again, and a cancelled font
  // dialog changes nothing on OK.
  Open();
  fontAnswer.reset();
  QTest::mouseClick(dialog.Button1, Qt::LeftButton);
  // The second offer is Arial again, not Times: cancelling drops the font chosen earlier.
  EXPECT_EQ(fontsOffered, (std::vector<std::string>{"Arial", "Arial"}));
  QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
  EXPECT_EQ(text->WinFont.Name, "Arial");
}

TEST(TextLabelEdit, MemoLinesSplitAtEveryLineBreak) {
  // Even an empty text is one line, and a break at the end adds an empty last line, so there is
  // always one line more than there are breaks.
  EXPECT_EQ(editor::MemoLines(""), (std::vector<std::string>{""}));
  // Carriage return with line feed is a single break, and either character alone is one too.
  EXPECT_EQ(editor::MemoLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(editor::MemoLines("a\n"), (std::vector<std::string>{"a", ""}));
  // Joining puts breaks between the lines only, with none after the last.
  EXPECT_EQ(editor::JoinLines({"a", "b"}), "a\nb");
}

TEST(PrintDialogs, PrintSettingsOpenOnFitAnd200ThenKeepTheLastChoice) {
  TPlotPrintDlgForm dialog;
  dialog.show();
  ASSERT_TRUE(testsupport::WaitUntilShown(&dialog));
  EXPECT_TRUE(dialog.SpreadRB->isChecked());
  EXPECT_EQ(dialog.ScaleEdit->text(), "200");
  EXPECT_EQ(dialog.Scaling(), TPrintScaling::FitOnePage);
  QTest::mouseClick(dialog.UseScaleRB, Qt::LeftButton);
  // The scale is handed on as typed, comma included, and not turned into a number here; ScaleText
  // must return the same characters.
  Retype(dialog.ScaleEdit, "500,5");
  testsupport::KeepGrab(dialog, "print-settings");
  QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The same dialog object is shown a second time, and showing it must not reset the choice or the
  // text.
  dialog.show();
  ASSERT_TRUE(testsupport::WaitUntilShown(&dialog));
  EXPECT_EQ(dialog.Scaling(), TPrintScaling::MetricScale);
  EXPECT_EQ(dialog.ScaleText(), "500,5");
  QTest::mouseClick(dialog.CurSkaleRB, Qt::LeftButton);
  // The three scalings exclude each other, so choosing one clears the last.
  EXPECT_FALSE(dialog.UseScaleRB->isChecked());
  EXPECT_EQ(dialog.Scaling(), TPrintScaling::CurrentScale);
  QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(PrintDialogs, PrePrintShowsThePaperAndThePages) {
  TPrePrintDlgForm dialog;
  // The arguments are the paper's width and height in millimetres and the number of pages, each
  // shown in its label.
  dialog.SetPrintout(203, 287, 4);
  dialog.show();
  ASSERT_TRUE(testsupport::WaitUntilShown(&dialog));
  EXPECT_EQ(dialog.SizeLabel->text().toStdString(), "203 x 287 мм");
  EXPECT_EQ(dialog.PagesLabel->text(), "4");
  EXPECT_EQ(dialog.OKBtn->text().toStdString(), "Продолжить");
  QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
