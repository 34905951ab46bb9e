// The window "Палитра" as a person uses it: the scheme list, the colour rows, a new scheme, an
// added and a recoloured colour, a deletion and "Выбрать".
#include "views/drawings/palette/ColorShemasEditor.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "support/WindowGrab.h"
#include "views/drawings/palette/PaletteFixture.h"
#include "support/Patience.h"

namespace {

using palettetest::FakeColorShemeHost;
using palettetest::ScriptedProgram;

// Texts are taken from the top row down, so comparing the result checks the number of rows and
// their order at once.
std::vector<std::string> Rows(QListWidget* list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list->count(); ++i) rows.push_back(list->item(i)->text().toStdString());
  return rows;
}

// The order of the members matters. The form keeps working with the host it is built from, and the
// scripted user interaction has to be installed before anything can ask or show a message. So both
// are constructed before the form and destroyed after it.
struct PaletteWindowTest : ::testing::Test {
  FakeColorShemeHost host;
  ScriptedProgram program;
  TColorShemasForm form{host};

  // The position and the asker are set before show(), so the window appears already filled for
  // them. The asker decides where a chosen scheme is written. A failed ASSERT here leaves this
  // helper but not the calling test.
  void Open(int position, palette::TShemeTarget target) {
    form.ShemeIDX = position;
    form.SenderObject = target;
    form.show();
    ASSERT_TRUE(testsupport::WaitUntilShown(&form));
  }
};

TEST_F(PaletteWindowTest, ShowsTheSchemeItOpensOnAndAnotherChosenInTheList) {
  // The label of a row is the minimum plus its index times the step. The two fixture colours with
  // 37.5 and 2.5 therefore give 37.5 and 40.
  host.schemes[3].ColorShemeStep = 2.5;
  host.schemes[3].ColorShemeMinValue = 37.5;
  Open(3, std::monostate{});
  EXPECT_EQ(form.windowTitle().toStdString(), "Палитра");
  ASSERT_EQ(form.ComboBox1->count(), 10);
  EXPECT_EQ(form.ComboBox1->currentText().toStdString(), "Третья");
  EXPECT_EQ(form.Edit1->text().toStdString(), "2.5");
  EXPECT_EQ(Rows(form.ListBox1), (std::vector<std::string>{"37.5", "40"}));
  testsupport::KeepGrab(form, "palette");

  form.ComboBox1->setFocus();
  // A real key press goes through the list's own signals, unlike a call of the handler. Scheme 4
  // keeps the fixture's values, a minimum of 30 + 4 = 34 and a step of 5, hence the rows 34 and
  // 39.
  QTest::keyClick(form.ComboBox1, Qt::Key_Down);
  EXPECT_EQ(form.ShemeIDX, 4);
  EXPECT_EQ(form.Edit1->text().toStdString(), "5");
  EXPECT_EQ(Rows(form.ListBox1), (std::vector<std::string>{"34", "39"}));
}

// Mouse events go to the viewport because visualItemRect gives viewport coordinates. The single
// click comes first so that the row is already current when the double click arrives.
void DoubleClickRow(QListWidget* list, int row) {
  const QRect rect = list->visualItemRect(list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

TEST_F(PaletteWindowTest, AddsAWhiteColourAndRecoloursARowByDoubleClick) {
  Open(1, std::monostate{});
  QTest::mouseClick(form.SpeedButton4, Qt::LeftButton);
  // The third colour goes to the end, and its row continues the sequence: 31 + 2 * 5 = 41.
  EXPECT_EQ(Rows(form.ListBox1), (std::vector<std::string>{"31", "36", "41"}));
  EXPECT_EQ(host.schemes[1].ColorSheme, (std::vector<TColor>{0x0000FF, 0x00FF00, 0xFFFFFF}));

  std::vector<TColor> offered;
  std::optional<TColor> answer = 0x123456;
  // The lambda stands in for the colour dialog. It records the colour it is opened with and reads
  // answer by reference, so resetting answer later turns the same lambda into a cancelled dialog.
  form.ColorDialog1 = [&](TColor colour) {
    offered.push_back(colour);
    return answer;
  };
  // No row selected: nothing is asked, nothing changes.
  form.ListBox1->setCurrentRow(-1);
  // The handler is called directly, since without a current row there is no place to double-click.
  form.ListBox1DblClick();
  EXPECT_TRUE(offered.empty());
  DoubleClickRow(form.ListBox1, 1);
  // One entry means the dialog was asked once, and that it started from the present colour of the
  // row, not from a fixed one.
  EXPECT_EQ(offered, (std::vector<TColor>{0x00FF00}));
  EXPECT_EQ(host.schemes[1].ColorSheme[1], 0x123456);
  EXPECT_EQ(form.ListBox1->item(1)->data(Qt::UserRole).toUInt(), 0x123456) << "the row shows the new colour";
  // A cancelled colour dialog keeps the colour.
  answer.reset();
  DoubleClickRow(form.ListBox1, 0);
  EXPECT_EQ(host.schemes[1].ColorSheme[0], 0x0000FF);
  EXPECT_EQ(host.saves, 0) << "edits reach the database only when saved";
  // Until this click the edits live in host.schemes alone. Saving copies them into host.stored,
  // which is what the next lines read.
  QTest::mouseClick(form.ToolButton2, Qt::LeftButton);
  EXPECT_EQ(host.saves, 1);
  EXPECT_EQ(host.stored[1].ColorSheme[1], 0x123456);
  testsupport::KeepGrab(form, "palette-recoloured");
}

// Fills the new-scheme dialog as a person would and closes it with the button named.
std::function<bool(TNewColorShemeDlgForm&)> TypeNewScheme(const char* step, const char* minimum, bool ok,
                                                          std::string* offeredName) {
  // The lambda captures pointers by value, so the strings and the target of offeredName must still
  // exist when the form runs the dialog. The suggested name is read before anything is typed.
  return [=](TNewColorShemeDlgForm& dialog) {
    *offeredName = dialog.NameEdit->text().toStdString();
    dialog.show();
    // Selecting the whole text first makes the typed characters replace the suggested value
    // instead of being added to it.
    dialog.StepEdit->selectAll();
    QTest::keyClicks(dialog.StepEdit, step);
    dialog.MinValEdit->selectAll();
    QTest::keyClicks(dialog.MinValEdit, minimum);
    QTest::mouseClick(ok ? dialog.OKBtn : dialog.CancelBtn, Qt::LeftButton);
    return dialog.result() == QDialog::Accepted;
  };
}

// The accepted values stand last in the table. A scheme made earlier would change both the count
// of ten and the suggested name that the other rows expect.
TEST_F(PaletteWindowTest, MakesANewSchemeOnlyFromAcceptedValues) {
  Open(2, std::monostate{});
  std::string offered;
  const struct {
    const char* step;
    const char* minimum;
    bool ok;
    const char* message;  // empty: made
  } cases[] = {
      {"5", "30", false, ""},  // cancelled: nothing made either
      {"5", "32", true, palette::kMinValueNotMultiple},
      {"0", "30", true, palette::kStepNotPositive},
      {"5", "abc", true, palette::kMinValueNotNumber},
      {"0.1", "0.3", true, ""},
  };
  for (const auto& c : cases) {
    form.RunNewShemeDlg = TypeNewScheme(c.step, c.minimum, c.ok, &offered);
    // The messages pile up over the loop, so the count before the click is what shows that this
    // case added exactly one.
    const std::size_t messages = program.ui->Messages().size();
    QTest::mouseClick(form.ToolButton1, Qt::LeftButton);
    EXPECT_EQ(offered, "Схема 10") << c.step << " " << c.minimum;
    // The cancelled and the accepted case give no message to compare. Their joint effect, one
    // scheme more, is checked after the loop.
    if (std::string(c.message).empty()) continue;
    ASSERT_EQ(program.ui->Messages().size(), messages + 1);
    EXPECT_EQ(program.ui->Messages().back(), c.message);
    EXPECT_EQ(host.schemes.size(), 10U);
  }
  ASSERT_EQ(host.schemes.size(), 11U) << "only the accepted one, not the cancelled one";
  EXPECT_EQ(host.schemes[10].ColorShemeName, "Схема 10");
  EXPECT_EQ(form.ShemeIDX, 10);
  EXPECT_EQ(form.ComboBox1->count(), 11);
  EXPECT_EQ(form.ComboBox1->currentText().toStdString(), "Схема 10");
  EXPECT_EQ(form.Edit1->text().toStdString(), "0.1");
  // A new scheme starts with a single colour, so its one row shows the minimum itself.
  EXPECT_EQ(Rows(form.ListBox1), (std::vector<std::string>{"0.3"}));
  EXPECT_EQ(host.saves, 0) << "not saved yet";
}

TEST_F(PaletteWindowTest, DeletesTheShownSchemeAndShowsTheOneThatFollowed) {
  host.world.Params.ColorShemeIDX = 5;
  Open(3, std::monostate{});
  // The answer has to be queued before the click, because the question is asked and answered while
  // the click is being handled.
  program.ui->QueueAnswer(platform::Answer::Yes);
  QTest::mouseClick(form.ToolButton3, Qt::LeftButton);
  EXPECT_EQ(form.ComboBox1->count(), 9);
  // The window stays at position 3, where the former scheme 4 has moved up. The world's stored 5
  // becomes 4 for the same reason and still means the same scheme.
  EXPECT_EQ(form.ComboBox1->currentText().toStdString(), "Четвёртая");
  EXPECT_EQ(host.world.Params.ColorShemeIDX, 4);
  // The last one: the new last is shown.
  form.ComboBox1->setCurrentIndex(8);
  // Setting the index from code does not emit QComboBox's activated signal, so the selection
  // handler is called by hand.
  form.ComboBox1Select(8);
  program.ui->QueueAnswer(platform::Answer::Yes);
  QTest::mouseClick(form.ToolButton3, Qt::LeftButton);
  // Nine schemes were left, and removing position 8 makes 7 the last valid one. "Восьмая" stood at
  // 8 at first and moved to 7 with the first deletion.
  EXPECT_EQ(form.ShemeIDX, 7);
  EXPECT_EQ(form.ComboBox1->currentText().toStdString(), "Восьмая");
  // "Default" refuses.
  form.ComboBox1Select(0);
  // No answer is queued here: a protected scheme is refused with a message before any question.
  QTest::mouseClick(form.ToolButton3, Qt::LeftButton);
  EXPECT_EQ(program.ui->Messages(), (std::vector<std::string>{palette::kCannotDeleteDefault}));
  EXPECT_EQ(form.ComboBox1->count(), 8);
}

TEST_F(PaletteWindowTest, ChooseGivesTheSchemeAndCancelGivesNothing) {
  Open(2, &host.world);
  form.ComboBox1Select(6);
  QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_EQ(host.world.Params.ColorShemeIDX, 0);
  // The same form is opened again, so position and asker are set anew. The earlier choice of 6
  // left the world at 0 and must not count now.
  Open(2, &host.world);
  form.ComboBox1Select(6);
  QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(host.world.Params.ColorShemeIDX, 6);
}

}  // namespace
