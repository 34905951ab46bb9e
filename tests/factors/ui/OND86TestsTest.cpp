// The OND-86 check window driven as a person would: the buttons, the tree, the inspector, the
// distance grid and the wind box, reading the cells and the chart it shows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QLineSeries>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "factors/OND86TestTable.h"
#include "factors/ONDLib.h"
#include "factors/ui/FactorWindowGrab.h"
#include "factors/ui/OND86Tests.h"
#include "platform/MainWindowServices.h"
#include "platform/ScriptedUserInteraction.h"
#include "views/kit/ValueListEditor.h"
#include "support/Patience.h"

namespace {

// Drives one TOND86TestsForm per test through mouse clicks and key presses, then reads back what
// its tree, inspector, grid and chart show. The constructor installs a recording main window and a
// scripted user, and shows the form. Tests usually add a stack and a substance with
// StackWithSubstance, change cells with TypeCell, press the run button and compare Cell with the
// model's own functions. Google Test builds a new fixture for each test, so stacks do not pass
// from one test to the next.
class CheckWindow : public ::testing::Test {
 protected:
  CheckWindow() {
    auto person = std::make_unique<platform::ScriptedUserInteraction>();
    // The raw pointer is taken before ownership moves into the scoped object, because the tests
    // read the recorded messages through it later.
    scripted = person.get();
    services = std::make_unique<platform::ScopedMainWindowServices>(std::make_unique<platform::RecordingMainWindow>());
    userInteraction = std::make_unique<platform::ScopedUserInteraction>(std::move(person));
    form.show();
    // Clicks need a window that is laid out and on screen. EXPECT is used because ASSERT macros
    // cannot be used in a constructor.
    EXPECT_TRUE(testsupport::WaitUntilShown(&form));
  }

  void Click(QToolButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  // Clicks the tree node showing that text.
  void ClickNode(const QString& text) {
    // The recursive match reaches stacks and substances below the root, and the exact match keeps
    // "Источник 1" from also finding a longer name that contains it. The text must occur once in
    // the tree. A failed ASSERT leaves just this helper, and the calling test goes on.
    const QList<QTreeWidgetItem*> found = form.Tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    const QRect rect = form.Tree->visualItemRect(found.front());
    // The item's rectangle is in viewport coordinates, so the click has to go to the viewport and
    // not to the tree itself.
    QTest::mouseClick(form.Tree->viewport(), Qt::LeftButton, {}, rect.center());
  }
  // A stack of the defaults with one substance, whose sheet is shown.
  TSourceIngredient* StackWithSubstance(int substanceIndex) {
    // Adding a stack does not select it, so its node is clicked before the substance is added. The
    // fixed name and the later front() mean that this helper fits a form that has no stacks yet.
    Click(form.AddSourceButton);
    ClickNode(QStringLiteral("Источник 1"));
    form.IngredientBox->setFocus();
    // Home makes the result independent of the entry chosen before: substanceIndex 2 is Home and
    // two Downs, which ends on "Гидрохлорид".
    QTest::keyClick(form.IngredientBox, Qt::Key_Home);
    for (int i = 0; i < substanceIndex; ++i) QTest::keyClick(form.IngredientBox, Qt::Key_Down);
    Click(form.AddIngredientButton);
    TSourceIngredient* substance = form.SourcesList.front()->Ingredient(0);
    // The run button works on the selected node, so the substance's node is clicked last to leave
    // it selected for the caller.
    ClickNode(QString::fromStdString(substance->Props.Name));
    return substance;
  }
  // Types into a grid cell as a person does: a double click opens the cell's editor, the text
  // replaces what it held, Tab takes it and moves on.
  void TypeCell(int row, const QString& text) {
    // Scrolling comes before the rectangle is taken, since visualRect depends on the scroll
    // position. The grid is brought back to its top, so the row must be one that is visible from
    // there.
    form.Grid->scrollToItem(form.Grid->item(0, 0));
    const QRect rect = form.Grid->visualRect(form.Grid->model()->index(row, 0));
    QTest::mouseClick(form.Grid->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(form.Grid->viewport(), Qt::LeftButton, {}, rect.center());
    QLineEdit* editor = nullptr;
    // An editor that was just closed can remain a child of the viewport until Qt deletes it, so
    // the visible one is looked for.
    for (QLineEdit* line : form.Grid->viewport()->findChildren<QLineEdit*>())
      if (line->isVisible()) editor = line;
    ASSERT_NE(editor, nullptr) << "the cell's editor is open";
    editor->selectAll();
    // Typing an empty string sends no key and would leave the selected text in place; Backspace
    // removes it.
    if (text.isEmpty())
      QTest::keyClick(editor, Qt::Key_Backspace);
    else
      QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Tab);
  }
  QString Cell(int row, int col) const {
    // A cell without an item reads as an empty string, the same as a cell with blank text.
    const QTableWidgetItem* item = form.Grid->item(row, col);
    return item == nullptr ? QString() : item->text();
  }
  QString InspectorValue(const std::string& key) const {
    for (int row = 0; row < form.Inspector->RowCount(); ++row)
      if (form.Inspector->CellText(0, row) == key) return QString::fromStdString(form.Inspector->CellText(1, row));
    // A missing row gives a text that differs from an empty value, so a wrong key shows up in the
    // failure message.
    return QStringLiteral("<none>");
  }

  platform::ScriptedUserInteraction* scripted = nullptr;
  std::unique_ptr<platform::ScopedMainWindowServices> services;
  std::unique_ptr<platform::ScopedUserInteraction> userInteraction;
  // Declared last, so it is destroyed first, while the scoped services are still installed. It is
  // also constructed before them, since they are created in the constructor's body.
  TOND86TestsForm form;
};

TEST_F(CheckWindow, OpensWithItsGroupsTheSubstancesAndTheDefaultDistances) {
  EXPECT_EQ(form.windowTitle(), QStringLiteral("ОНД 86"));
  EXPECT_EQ(form.SourcesGroup->title(), QStringLiteral("Источники"));
  EXPECT_EQ(form.PropertiesGroup->title(), QStringLiteral("Свойства"));
  EXPECT_EQ(form.CalcGroup->title(), QStringLiteral("Расчёт"));
  EXPECT_EQ(form.AddSourceButton->text(), QStringLiteral("+источник"));
  EXPECT_EQ(form.AddIngredientButton->text(), QStringLiteral("+вещество"));
  ASSERT_EQ(form.IngredientBox->count(), 3);
  EXPECT_EQ(form.IngredientBox->itemText(0), QStringLiteral("Диоксид серы"));
  EXPECT_EQ(form.IngredientBox->itemText(1), QStringLiteral("Диоксид азота"));
  EXPECT_EQ(form.IngredientBox->itemText(2), QStringLiteral("Гидрохлорид"));
  EXPECT_EQ(form.IngredientBox->currentIndex(), 0);
  ASSERT_EQ(form.Tree->topLevelItemCount(), 1);
  EXPECT_EQ(form.Tree->topLevelItem(0)->text(0), QStringLiteral("Источники"));
  EXPECT_EQ(form.Tree->currentItem(), form.Tree->topLevelItem(0));
  EXPECT_EQ(form.WindCheck->text(), QStringLiteral("Задать ветер"));
  EXPECT_FALSE(form.WindCheck->isChecked());
  EXPECT_EQ(form.WindEdit->text(), QStringLiteral("5"));
  EXPECT_EQ(form.Grid->columnCount(), 3);
  EXPECT_EQ(form.Grid->rowCount(), 199);
  EXPECT_EQ(form.Grid->horizontalHeaderItem(0)->text(), QStringLiteral("x"));
  EXPECT_EQ(form.Grid->horizontalHeaderItem(1)->text(), QStringLiteral("s1"));
  EXPECT_EQ(form.Grid->horizontalHeaderItem(2)->text(), QStringLiteral("C(x)"));
  const char* distances[] = {"0", "5", "10", "20", "50", "100", "200", "300", "400", "500", "1000", "2000", "3000",
                             "4000", "5000"};
  for (int r = 0; r < 15; ++r) EXPECT_EQ(Cell(r, 0), QString::fromUtf8(distances[r])) << r;
  // The 15 default distances fill rows 0 to 14, so row 15 is the first empty one and marks the end
  // of the list.
  EXPECT_EQ(Cell(15, 0), QString());
  EXPECT_EQ(form.Series->count(), 0);
}

// The wind box stays unticked here, so the run must use the stack's own Umax and not the 5 that
// stands in the edit field.
TEST_F(CheckWindow, ASubstanceOfTheDefaultStackGivesTheMaximumAtTheFootOfALowStack) {
  TSourceIngredient* substance = StackWithSubstance(2);
  EXPECT_EQ(substance->Props.Name, "Гидрохлорид");
  EXPECT_EQ(InspectorValue("Код"), QStringLiteral("0316"));
  Click(form.RunButton);
  const TPointONDSource& stack = *form.SourcesList.front();
  EXPECT_EQ(Cell(0, 1), QStringLiteral("1")) << "s1 at the foot of a 2 m stack: 0.125·(10 − 2)";
  EXPECT_NEAR(Cell(0, 2).toDouble(), 19.911, 5e-4) << "Cmax·r(um)";
  EXPECT_EQ(Cell(0, 2).toStdString(), ondtests::TableText(substance->Cx(stack.Umax(), 0)));
  // One point for each default distance. Point 10 belongs to row 10, whose distance is 1000; the
  // chart is compared with the number itself, the cells with its formatted text.
  ASSERT_EQ(form.Series->count(), 15);
  EXPECT_EQ(form.Series->at(10).x(), 1000);
  EXPECT_DOUBLE_EQ(form.Series->at(10).y(), substance->Cx(stack.Umax(), 1000));
  EXPECT_EQ(Cell(10, 1).toStdString(),
            ondtests::TableText(substance->Koef_s1(1000, substance->XmaxByU(stack.Umax()))));
  // Queued events are handled first, so that the picture shows the window after the run.
  QApplication::processEvents();
  factorui::KeepGrab(form, "OND86Tests");
}

TEST_F(CheckWindow, TheWindBoxSetsTheSpeedOfBothTheMaximumAndTheDistanceOfTheMaximum) {
  TSourceIngredient* substance = StackWithSubstance(0);
  // The click lands 6 pixels from the left edge at half height, on the check mark and not on the
  // middle of the widget.
  QTest::mouseClick(form.WindCheck, Qt::LeftButton, {}, QPoint(6, form.WindCheck->height() / 2));
  ASSERT_TRUE(form.WindCheck->isChecked());
  form.WindEdit->selectAll();
  QTest::keyClicks(form.WindEdit, QStringLiteral("5"));
  Click(form.RunButton);
  const double xm5 = substance->XmaxByU(5);
  // These rows hold the distances 0, 100, 400 and 3000. Both columns are recomputed for wind 5: s1
  // through the distance of the maximum at that speed, C(x) directly.
  for (int r : {0, 5, 8, 12}) {
    const double x = Cell(r, 0).toDouble();
    EXPECT_EQ(Cell(r, 1).toStdString(), ondtests::TableText(substance->Koef_s1(x, xm5))) << x;
    EXPECT_EQ(Cell(r, 2).toStdString(), ondtests::TableText(substance->Cx(5, x))) << x;
  }
  // Guards the checks above: if wind 5 and Umax gave the same concentration, they would pass even
  // with the wind box ignored.
  EXPECT_NE(substance->Cx(5, 400), substance->Cx(form.SourcesList.front()->Umax(), 400));
}

TEST_F(CheckWindow, TheDistancesEndAtTheFirstEmptyCell) {
  StackWithSubstance(1);
  // Row 15 follows the 15 defaults directly, so the run gets 16 distances. The value 250 is out of
  // ascending order, and the run still takes it.
  TypeCell(15, QStringLiteral("250"));
  EXPECT_EQ(Cell(15, 0), QStringLiteral("250"));
  Click(form.RunButton);
  EXPECT_EQ(form.Series->count(), 16);
  EXPECT_FALSE(Cell(15, 2).isEmpty());

  TypeCell(2, QString());
  EXPECT_EQ(Cell(2, 0), QString());
  Click(form.RunButton);
  // Clearing row 2 leaves rows 0 and 1, although the rows below still hold numbers. The drop from
  // 16 points to 2 also shows that a run replaces the old series.
  EXPECT_EQ(form.Series->count(), 2);
  EXPECT_EQ(form.XCArr.size(), 2U);
}

TEST_F(CheckWindow, AStacksSheetLeavesTheTableAndABadDistanceStopsWithTheConversionError) {
  StackWithSubstance(0);
  Click(form.RunButton);
  const QString before = Cell(4, 2);
  ASSERT_FALSE(before.isEmpty());
  ClickNode(QStringLiteral("Источник 1"));
  EXPECT_EQ(InspectorValue("Высота (H), м"), QStringLiteral("2"));
  const int series = static_cast<int>(form.Series->count());
  Click(form.RunButton);
  EXPECT_EQ(form.Series->count(), series) << "a stack is no substance: nothing changes";

  TypeCell(3, QStringLiteral("abc"));
  // The stack's node was selected above, and a run on it does nothing, so the substance is
  // selected again to make the run reach the bad cell.
  ClickNode(QStringLiteral("Диоксид серы"));
  // Counting from here ties the new message to this run alone.
  const std::size_t shown = scripted->Messages().size();
  Click(form.RunButton);
  ASSERT_EQ(scripted->Messages().size(), shown + 1);
  EXPECT_NE(scripted->Messages().back().find("abc"), std::string::npos) << scripted->Messages().back();
  // Row 4 comes after the bad row 3, and its result from the first run must survive the failed
  // one.
  EXPECT_EQ(Cell(4, 2), before) << "the rows already written stay";
}

TEST_F(CheckWindow, AnEditInTheInspectorReachesTheStackAndClosingKeepsTheStacks) {
  StackWithSubstance(0);
  ClickNode(QStringLiteral("Источник 1"));
  ValueListEditor& inspector = *form.Inspector;
  int heightRow = -1;
  for (int row = 0; row < inspector.RowCount(); ++row)
    if (inspector.CellText(0, row) == "Высота (H), м") heightRow = row;
  ASSERT_GE(heightRow, 0);
  const QRect cell = inspector.visualRect(inspector.model()->index(heightRow, 1));
  QTest::mouseClick(inspector.viewport(), Qt::LeftButton, {}, cell.center());
  auto* line = qobject_cast<QLineEdit*>(inspector.InPlaceEditor());
  ASSERT_NE(line, nullptr);
  line->selectAll();
  QTest::keyClicks(line, QStringLiteral("1.5"));
  QTest::keyClick(line, Qt::Key_Return);
  // 1.5 is not taken: the stack keeps its height of 2. The same steps with 30 below do change it.
  EXPECT_EQ(form.SourcesList.front()->SourceHeight(), 2);
  QTest::mouseClick(inspector.viewport(), Qt::LeftButton, {}, cell.center());
  // The editor is asked for again after the second click, because the earlier pointer belonged to
  // an edit that Return has ended.
  line = qobject_cast<QLineEdit*>(inspector.InPlaceEditor());
  ASSERT_NE(line, nullptr);
  line->selectAll();
  QTest::keyClicks(line, QStringLiteral("30"));
  QTest::keyClick(line, Qt::Key_Return);
  EXPECT_EQ(form.SourcesList.front()->SourceHeight(), 30);
  // The row "f" must agree with the stack after the height changes, so the inspector has to
  // refresh more than the edited row.
  EXPECT_EQ(InspectorValue("f"), QString::fromStdString(FloatToStr(form.SourcesList.front()->Source_f())));

  form.close();
  EXPECT_FALSE(form.isVisible());
  form.show();
  ASSERT_EQ(form.SourcesList.size(), 1U) << "the test stacks stay for the next opening";
  EXPECT_EQ(form.Tree->findItems(QStringLiteral("Источник 1"), Qt::MatchExactly | Qt::MatchRecursive).size(), 1);
  Click(form.AddSourceButton);
  // The number goes on from the stack that was kept, which a cleared list would not give.
  EXPECT_EQ(form.SourcesList.back()->Name, "Источник 2");
}

TEST_F(CheckWindow, ASubstanceIsAddedOnlyToASelectedStackAndTheTreeShowsWhatIsHidden) {
  // The root is selected at opening, so there is no stack to take the substance and nothing is
  // created.
  Click(form.AddIngredientButton);
  EXPECT_TRUE(form.SourcesList.empty());
  Click(form.AddSourceButton);
  Click(form.AddIngredientButton);
  EXPECT_EQ(form.SourcesList.front()->IngredientsCount(), 0) << "no stack is selected yet";
  ClickNode(QStringLiteral("Источник 1"));
  Click(form.AddIngredientButton);
  ASSERT_EQ(form.SourcesList.front()->IngredientsCount(), 1);
  ClickNode(QStringLiteral("Диоксид серы"));
  Click(form.AddIngredientButton);
  EXPECT_EQ(form.SourcesList.front()->IngredientsCount(), 1) << "a substance is selected, not a stack";
  EXPECT_EQ(form.Tree->currentItem()->text(0), QStringLiteral("Диоксид серы")) << "the selection stays";

  // The flag is set directly on the stack, past the window. Adding another stack is what brings
  // the tree's state up to date.
  form.SourcesList.front()->Visible = false;
  Click(form.AddSourceButton);
  // The node is looked up anew on each call, as adding a stack may rebuild the tree. The text must
  // be present, since front() is taken unchecked.
  const auto state = [&](const QString& text) {
    return form.Tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive).front()->data(0, TOND86TestsForm::kStateRole);
  };
  EXPECT_EQ(state(QStringLiteral("Источник 1")).toInt(), TOND86TestsForm::kStateHidden);
  EXPECT_EQ(state(QStringLiteral("Источник 2")).toInt(), TOND86TestsForm::kStateVisible);
  EXPECT_FALSE(state(QStringLiteral("Источники")).isValid()) << "the root carries no object";
}

}  // namespace
