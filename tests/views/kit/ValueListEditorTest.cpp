// The value-list editor as a person uses it: clicks and keys on the grid and its in-place
// editor, reading back what the cells show. Set HG_GRAB_DIR to keep a picture of the grid.

#include "views/kit/ValueListEditor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <cstdlib>

#include "platform/ScriptedUserInteraction.h"
#include "views/inspector/InspectorFakes.h"
#include "views/kit/ProxyProperties.h"

namespace {

using inspectortest::FakeAction;
using inspectortest::Log;
using inspectortest::SpyMainWindow;

// Sends clicks, keys and mouse moves to a grid fed by a real engine and checks both the bound
// variables and the texts shown. A test first calls Build with a body that adds and binds its
// rows, then finds cells by their key, since line numbers shift when groups open. Clicking a value
// cell opens its in-place editor, which the typing helpers then fetch and drive. Some tests set a
// validate handler to see what the grid raises; the others rely on the attached engine alone to
// store the edits.
class ValueListEditorTest : public ::testing::Test {
 protected:
  ValueListEditorTest() {
    services = std::make_unique<inspectortest::InspectorServices>(log);
    editor.resize(320, 240);
    editor.Attach(engine);
    editor.show();
  }

  void Build(const std::function<void()>& body) { engine.BuildSheet(&object, {"test", [] {}}, {}, body); }

  // Searches the captions from the top, so the first of two equal keys wins. A hidden row is still
  // found, whereas a child of a collapsed group gives -1.
  int LineOf(const std::string& key) const {
    for (int row = 0; row < editor.RowCount(); ++row)
      if (editor.CellText(0, row) == key) return row;
    return -1;
  }
  // What the value cell shows (the grid's own item, not the engine's row).
  QString Shown(const std::string& key) const { return editor.item(LineOf(key), 1)->text(); }
  // The offset counts pixels from the cell's left edge, at mid-height, in viewport coordinates.
  // The key has to be in the grid: -1 makes an invalid index, whose rectangle is empty.
  QPoint CellPoint(const std::string& key, int col, int offset) const {
    const QRect rect = editor.visualRect(editor.model()->index(LineOf(key), col));
    return {rect.left() + offset, rect.center().y()};
  }
  // Item views take mouse input on their viewport, so the click goes there and not to the grid
  // itself.
  void Click(const std::string& key, int col, int offset = 30) {
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, CellPoint(key, col, offset));
  }
  // Null when no cell is being edited, and also when the open editor is of another kind, such as a
  // combo box.
  QLineEdit* LineEditor() const { return qobject_cast<QLineEdit*>(editor.InPlaceEditor()); }
  // Selects the row, replaces its text by typing and presses Enter.
  void TypeAndEnter(const std::string& key, const QString& text) {
    Click(key, 1);
    // Fetched after the click, since it is the click that opens the editor for this row.
    QLineEdit* line = LineEditor();
    ASSERT_NE(line, nullptr) << key;
    line->selectAll();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
  }
  // The mouse moves over the grid, with the left button held or not.
  void MoveMouse(QPoint at, Qt::MouseButtons buttons = Qt::NoButton) {
    // Built by hand because QTest::mouseMove can't say that a button is held. A move event names
    // no button of its own, hence NoButton, and carries the held ones separately.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), editor.viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
                     buttons, Qt::NoModifier);
    QApplication::sendEvent(editor.viewport(), &move);
  }
  void Grab(const QString& name) {
    const char* dir = std::getenv("HG_GRAB_DIR");
    if (dir == nullptr) return;
    // The first paint fits the value column to the grid; the picture shows the second.
    editor.grab();
    // Lets the layout work queued by the first paint run before the picture is taken.
    QApplication::processEvents();
    editor.grab().save(QString::fromUtf8(dir) + "/" + name);
  }

  // Destruction runs from the bottom up: the services go before the log they use, and the editor
  // before the engine it is attached to.
  Log log;
  TProxyProperties engine;
  ValueListEditor editor;
  int object = 0;
  std::unique_ptr<inspectortest::InspectorServices> services;
};

TEST_F(ValueListEditorTest, TypingThenEnterValidatesTheCurrentTexts) {
  std::string name = "Сетка";
  double angle = 0;
  double last = 0;
  Build([&] {
    engine.AddRow(nullptr, ppkText, pptString, "Название")->Bind(name);
    engine.AddRow(nullptr, ppkFloat, pptFloat, "Угол")->Bind(angle);
    engine.AddRow(nullptr, ppkFloat, pptFloat, "last")->Bind(last);
  });
  std::vector<std::string> raised;
  // This handler forwards to the engine itself, so the test sees the raw text as well as the
  // stored result.
  editor.SetValidateHandler([&](int, int row, const std::string& key, const std::string& value) {
    raised.push_back(key + "=" + value);
    engine.OnValidate(1, row, key, value);
  });
  // The decimal comma is accepted: "12,5" is raised as typed, stored as 12.5 and then shown with a
  // point, both in the cell and in the editor that remains open.
  TypeAndEnter("Угол", "12,5");
  EXPECT_EQ(angle, 12.5);
  EXPECT_EQ(Shown("Угол"), "12.5");
  ASSERT_FALSE(raised.empty());
  EXPECT_EQ(raised.back(), "Угол=12,5");
  EXPECT_EQ(editor.Row(), LineOf("Угол")) << "the edited row stays current";
  ASSERT_NE(LineEditor(), nullptr);
  EXPECT_EQ(LineEditor()->text(), "12.5");
}

TEST_F(ValueListEditorTest, LeavingACellValidatesItEvenUnchanged) {
  std::string a = "first";
  std::string b = "second";
  Build([&] {
    engine.AddRow(nullptr, ppkText, pptString, "a")->Bind(a);
    engine.AddRow(nullptr, ppkText, pptString, "b")->Bind(b);
  });
  std::vector<std::string> raised;
  // Records without forwarding to the engine, as this test is about when a validation is raised
  // and not about what is stored.
  editor.SetValidateHandler(
      [&](int, int, const std::string& key, const std::string& value) { raised.push_back(key + "=" + value); });
  Click("a", 1);
  Click("b", 1);
  // Going from a to b raises a alone; b has been entered but not yet left. The Up key then leaves
  // b and brings the count to two.
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0], "a=first");
  QTest::keyClick(LineEditor(), Qt::Key_Up);
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_EQ(raised[1], "b=second");
}

TEST_F(ValueListEditorTest, EscapeUndoesEditsOneByOneAndDropsUncommittedTyping) {
  // Shown with two decimals as 0.13, so an undo that went through the displayed text would lose
  // the third decimal.
  double value = 0.126;
  double other = 0;
  Build([&] {
    engine.AddRow(nullptr, ppkFloat, pptFloat, "value")->Bind(value);
    engine.AddRow(nullptr, ppkFloat, pptFloat, "other")->Bind(other);
  });
  // Three committed edits leave 3 in the variable, with 2, 1 and 0.126 to go back to, one for each
  // Escape.
  for (const QString text : {"1", "2", "3"}) TypeAndEnter("value", text);
  EXPECT_EQ(value, 3);
  Grab("value-list-editor.png");
  QLineEdit* line = LineEditor();
  ASSERT_NE(line, nullptr);
  // Typed without Enter, so 99 is never stored. A single Escape both drops it and undoes the edit
  // from 2 to 3.
  QTest::keyClicks(line, "99");
  QTest::keyClick(line, Qt::Key_Escape);
  EXPECT_EQ(value, 2) << "the typing went and the last edit was undone";
  QTest::keyClick(LineEditor(), Qt::Key_Escape);
  EXPECT_EQ(value, 1);
  QTest::keyClick(LineEditor(), Qt::Key_Escape);
  EXPECT_EQ(value, 0.126) << "the exact first value comes back";
  EXPECT_EQ(Shown("value"), "0.13");
  // Nothing is left to undo, so one more Escape changes neither this value nor the other row's.
  QTest::keyClick(LineEditor(), Qt::Key_Escape);
  EXPECT_EQ(value, 0.126);
  EXPECT_EQ(other, 0);
}

TEST_F(ValueListEditorTest, DropDownListOffersItsCaptionsAndTakesNoTyping) {
  double opacity = 0.5;
  std::string text;
  Build([&] {
    auto row = engine.AddRow(nullptr, ppkDropDownList, pptFloat, "Прозрачность");
    row->PickList = OpacityPickList();
    row->Bind(opacity);
    engine.AddRow(nullptr, ppkText, pptString, "text")->Bind(text);
  });
  Click("Прозрачность", 1);
  auto* combo = qobject_cast<QComboBox*>(editor.InPlaceEditor());
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->count(), 10);
  EXPECT_EQ(combo->itemText(0), "0.1");
  EXPECT_EQ(combo->itemText(9), "1.0");
  EXPECT_EQ(combo->currentText(), "0.5");
  // The keys go to the combo box's inner line edit, where typing would arrive; the text has to
  // stay at 0.5.
  QTest::keyClicks(combo->lineEdit(), "7");
  EXPECT_EQ(combo->currentText(), "0.5");
  // Setting the index from code doesn't emit activated, which Qt keeps for a choice by the user,
  // so the signal is emitted by hand. Index 2 is the third entry, 0.3.
  combo->setCurrentIndex(2);
  emit combo->activated(2);
  EXPECT_DOUBLE_EQ(opacity, 0.3);
  EXPECT_EQ(Shown("Прозрачность"), "0.3");
}

TEST_F(ValueListEditorTest, RowOfHeightZeroIsNotShown) {
  std::string a, b, c;
  Build([&] {
    engine.AddRow(nullptr, ppkText, pptString, "a")->Bind(a);
    // The row still takes a line in the grid, so LineOf finds it, but that line is hidden.
    engine.AddRow(nullptr, ppkText, pptString, "hidden")->visible = false;
    engine.AddRow(nullptr, ppkText, pptString, "c")->Bind(c);
  });
  EXPECT_TRUE(editor.isRowHidden(LineOf("hidden")));
  EXPECT_FALSE(editor.isRowHidden(LineOf("c")));
  EXPECT_EQ(editor.rowHeight(LineOf("c")), ValueListEditor::kDefaultRowHeight);
  Click("a", 1);
  QTest::keyClick(LineEditor(), Qt::Key_Down);
  EXPECT_EQ(editor.Row(), LineOf("c")) << "moving down skips the hidden row";
}

TEST_F(ValueListEditorTest, ClickOnTheCheckBoxTogglesAndTheRowNeverBecomesCurrent) {
  bool flag = false;
  std::string text;
  Build([&] {
    engine.AddRow(nullptr, ppkText, pptString, "text")->Bind(text);
    engine.AddRow(nullptr, ppkBoolean, pptBoolean, "flag")->Bind(flag);
  });
  Click("text", 1);
  // Eight pixels from the cell's left edge lies on the check box, as does 3 further down, while 40
  // is past it. The current row stays on "text" throughout.
  Click("flag", 1, 8);
  EXPECT_TRUE(flag);
  EXPECT_EQ(Shown("flag"), "Да");
  EXPECT_EQ(editor.Row(), LineOf("text"));
  Click("flag", 1, 40);
  EXPECT_TRUE(flag) << "beyond the check box nothing toggles";
  Click("flag", 1, 3);
  EXPECT_FALSE(flag);
  Grab("value-list-checkbox.png");
}

TEST_F(ValueListEditorTest, GroupCaptionClickExpandsAndTheSplitterFollowsTheMouse) {
  double x = 1, y = 2;
  Build([&] {
    auto group = engine.AddRow(nullptr, ppkExpand, pptString, "Начало отсчёта");
    // Makes the group's own cell sum up its children: 1 and 2 read "[1; 2]" even while they are
    // collapsed.
    group->NeedExpandValue = true;
    engine.AddRow(group.get(), ppkFloat, pptFloat, "X")->Bind(x);
    engine.AddRow(group.get(), ppkFloat, pptFloat, "Y")->Bind(y);
  });
  // The group starts collapsed, so its children have no line until the caption is clicked.
  EXPECT_EQ(LineOf("X"), -1);
  EXPECT_EQ(Shown("Начало отсчёта"), "[1; 2]");
  Click("Начало отсчёта", 0, 40);
  EXPECT_GE(LineOf("X"), 0);
  Grab("value-list-group.png");

  // Column 0 starts at the left edge, so its width is also the x of the border. Hovering one pixel
  // past it shows the split cursor; moving on to edge + 41 with the button held makes the column
  // exactly that wide.
  const int edge = editor.columnWidth(0);
  const int y0 = CellPoint("X", 0, 0).y();
  MoveMouse(QPoint(edge + 1, y0));
  EXPECT_EQ(editor.Cursor(), TEditorCursor::HorizontalSplit);
  MoveMouse(QPoint(edge + 41, y0), Qt::LeftButton);
  EXPECT_EQ(editor.columnWidth(0), edge + 41);
}

TEST_F(ValueListEditorTest, WideValuesShowTheirWholeTextAsAHint) {
  // Two hundred letters can't fit a grid 320 pixels wide, so the cell cuts them off and the hint
  // has to give them whole.
  std::string wide(200, 'w');
  std::string narrow = "n";
  Build([&] {
    engine.AddRow(nullptr, ppkText, pptString, "wide")->Bind(wide);
    engine.AddRow(nullptr, ppkText, pptString, "narrow")->Bind(narrow);
  });
  MoveMouse(CellPoint("wide", 1, 20));
  EXPECT_EQ(editor.HintText().toStdString(), wide);
  // Moving on to a value that fits must also clear the hint left by the wide one.
  MoveMouse(CellPoint("narrow", 1, 20));
  EXPECT_TRUE(editor.HintText().isEmpty());
}

}  // namespace

namespace {

TEST_F(ValueListEditorTest, LeavingTheGridForAnotherWidgetKeepsTheTyping) {
  std::string name = "old";
  double other = 0;
  Build([&] {
    engine.AddRow(nullptr, ppkText, pptString, "name")->Bind(name);
    engine.AddRow(nullptr, ppkFloat, pptFloat, "other")->Bind(other);
  });
  // A window of its own, outside the grid, to take the focus away.
  QLineEdit elsewhere;
  elsewhere.show();
  editor.activateWindow();
  Click("name", 1);
  QLineEdit* line = LineEditor();
  ASSERT_NE(line, nullptr);
  line->setFocus();
  line->selectAll();
  QTest::keyClicks(line, "new");
  // A platform may report no focused widget at all, so that is accepted as well.
  ASSERT_TRUE(line->hasFocus() || QApplication::focusWidget() == nullptr);
  elsewhere.activateWindow();
  elsewhere.setFocus();
  // The focus loss is also sent by hand, so the test doesn't depend on the platform delivering
  // one. If the real change has already closed the editor, there is nothing to send it to.
  QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  if (LineEditor() != nullptr) QApplication::sendEvent(LineEditor(), &out);
  EXPECT_EQ(name, "new") << "the typed text is taken when the grid is left, before anything else happens";
}

}  // namespace
