/*
 * Drives the engine the way a person does, through a fake editor, and checks the lines shown, the
 * order of events, undo and the lifetime of rows. BuildSheet runs a builder that adds rows bound
 * to variables of the test, then clicks, typed texts and keys reach the engine, which stores the
 * value, runs the callbacks and refills the editor. The fakes and the callbacks write into one
 * shared log, so its order is the order of events. Tests empty the log with Take before the step
 * they examine, because building a sheet writes to it too.
 */
#include "views/kit/ProxyProperties.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/WorldBasis.h"
#include "platform/ScriptedUserInteraction.h"
#include "views/inspector/InspectorFakes.h"
#include "world/Architect.h"

namespace {

using inspectortest::FakeAction;
using inspectortest::FakeEditor;
using inspectortest::Log;
using inspectortest::SpyMainWindow;

// An object whose setter writes "store" into the log, so that the order of a store among the
// callbacks shows.
class TLogged : public Reflectable {
 public:
  explicit TLogged(Log& log) : log_(&log) {}
  static const TClassInfo& StaticClassInfo() {
    static const TClassInfo info = [] {
      TClassInfo c("TLogged", &Reflectable::StaticClassInfo());
      c.Prop("Level", TPropKind::Real, &TLogged::Level, &TLogged::SetLevel);
      return c;
    }();
    return info;
  }
  const TClassInfo& classInfo() const override { return StaticClassInfo(); }
  double Level() const { return level; }
  // Logs before it assigns and does so for an equal value too, so an absent "store" proves that
  // the setter was not called.
  void SetLevel(double v) {
    log_->push_back("store");
    level = v;
  }
  double level = 1;

 private:
  // Not owned: the log has to outlive the object.
  Log* log_;
};

class ProxyPropertiesTest : public ::testing::Test {
 protected:
  // The two raw pointers are borrowed from services and are valid only while it lives. The engine
  // is declared last, so it is destroyed first, while the editor and the services still exist.
  ProxyPropertiesTest() : editor(log) {
    services = std::make_unique<inspectortest::InspectorServices>(log);
    mainWindow = services->MainWindow;
    messages = services->Messages;
    editor.Attach(engine);
  }

  // Logs a callback's name when it runs.
  std::function<void()> Note(const std::string& name) {
    // The name is captured by value because the callback runs long after this call has returned.
    return [this, name] { log.push_back(name); };
  }
  std::function<void(const std::string&)> NoteText(const std::string& name) {
    // The text passed to the callback follows the name, so a value callback "P.val" that gets "5"
    // logs "P.val:5".
    return [this, name](const std::string& text) { log.push_back(name + ":" + text); };
  }
  // Edits the value of the line with that caption as a person does: types and presses Enter.
  void Edit(const std::string& key, const std::string& text) { inspectortest::TypeAndEnter(editor, engine, key, text); }
  void Press(int key, TShiftState shift = {}) { engine.OnKeyDown(key, shift); }
  // The offset counts from the left edge of the value cell. A failed ASSERT leaves only this
  // helper, so the test itself goes on without the click.
  void ClickValue(const std::string& key, int offset) {
    const int row = editor.LineOf(key);
    ASSERT_GE(row, 0) << key << " is not shown";
    engine.MouseDown(TMouseButton::Left, {}, editor.CellX(1, offset), editor.CellY(row));
  }
  // The default offset of 50 lies to the right of the glyph of an outermost group, so it is the
  // caption text that is clicked. On a group this opens or closes it.
  void ClickCaption(const std::string& key, int offset = 50) {
    const int row = editor.LineOf(key);
    ASSERT_GE(row, 0) << key << " is not shown";
    engine.MouseDown(TMouseButton::Left, {}, editor.CellX(0, offset), editor.CellY(row));
  }
  // Hands the events over and leaves the log empty, so the next check sees only what follows.
  Log Take() {
    Log taken;
    taken.swap(log);
    return taken;
  }

  Log log;
  FakeEditor editor;
  SpyMainWindow* mainWindow = nullptr;
  std::unique_ptr<inspectortest::InspectorServices> services;
  platform::ScriptedUserInteraction* messages = nullptr;
  TProxyProperties engine;
};

// ---- Fill, groups and rebuilds -------------------------------------------------------------------

TEST_F(ProxyPropertiesTest, SummariesNestAndGroupsWithoutChildrenShowNothing) {
  double a = 1.5, b = 2, c = 3;
  std::string word = "abc";
  engine.BuildSheet(&a, {"sheet", nullptr}, {}, [&] {
    auto outer = engine.AddRow(nullptr, ppkExpand, pptFloat, "Внешняя");
    outer->NeedExpandValue = true;
    engine.AddRow(outer.get(), ppkFloat, pptFloat, "a")->Bind(a);
    engine.AddRow(outer.get(), ppkText, pptString, "слово")->Bind(word);
    auto inner = engine.AddRow(outer.get(), ppkExpand, pptFloat, "Внутренняя");
    inner->NeedExpandValue = true;
    engine.AddRow(inner.get(), ppkFloat, pptFloat, "b")->Bind(b);
    engine.AddRow(inner.get(), ppkFloat, pptFloat, "c")->Bind(c);
    engine.AddRow(nullptr, ppkExpand, pptFloat, "Пустая")->NeedExpandValue = true;
  });
  // A nested group adds its own summary as one piece, brackets included.
  EXPECT_EQ(editor.ValueOf("Внешняя"), "[1.5; abc; [2; 3]]");
  // A summary without children is an empty text, not a pair of brackets.
  EXPECT_EQ(editor.ValueOf("Пустая"), "");
  EXPECT_EQ(editor.ValueOf("a"), "<hidden>");
  // Groups start closed, so only the two outermost ones have a line. The summary above still reads
  // the hidden children.
  EXPECT_EQ(editor.RowCount(), 2);
}

TEST_F(ProxyPropertiesTest, CollapsingHidesTheSubtreeAndReexpandingShowsInnerGroupsCollapsed) {
  double a = 1, b = 2;
  engine.BuildSheet(&a, {"sheet", nullptr}, {}, [&] {
    auto outer = engine.AddRow(nullptr, ppkExpand, pptFloat, "Внешняя");
    outer->Expanded = true;
    auto inner = engine.AddRow(outer.get(), ppkExpand, pptFloat, "Внутренняя");
    inner->Expanded = true;
    engine.AddRow(inner.get(), ppkFloat, pptFloat, "b")->Bind(b);
    engine.AddRow(nullptr, ppkFloat, pptFloat, "a")->Bind(a);
  });
  EXPECT_EQ(editor.RowCount(), 4);
  // ProxyItems keeps the order of adding, hidden rows included: 0 is the outer group, 1 the inner
  // one, 2 is "b" and 3 is "a".
  EXPECT_EQ(engine.ProxyItems[2]->Level, 3);

  ClickCaption("Внешняя");
  EXPECT_EQ(editor.RowCount(), 2);
  EXPECT_EQ(engine.ProxyItems[2]->RowIndex, -1);
  EXPECT_EQ(engine.GetItemByRow(1), engine.ProxyItems[3].get());

  ClickCaption("Внешняя");
  // The three lines are the outer group, the inner one and "a". Closing the outer group also
  // closed the inner one, so "b" stays hidden.
  EXPECT_EQ(editor.RowCount(), 3);
  EXPECT_GE(editor.LineOf("Внутренняя"), 0);
  EXPECT_EQ(editor.LineOf("b"), -1);
}

// A rebuild keeps every group open or closed as the person left it, found by its caption and its
// groups' captions: a row added above it does not close it, nor does a dialog of its own.
TEST_F(ProxyPropertiesTest, RebuildKeepsTheExpandedStateOfEveryGroupByItsPlace) {
  double a = 1;
  bool shifted = false;
  // The lambda refers to build itself, so build must be a named std::function that outlives the
  // sheet. ReAddValuseList runs the rebuild callback, which lands here again and reads shifted
  // anew.
  std::function<void()> build = [&] {
    engine.BuildSheet(&a, {"sheet", [&] { build(); }}, {}, [&] {
      if (shifted) engine.AddRow(nullptr, ppkText, pptString, "Новая");
      auto plain = engine.AddRow(nullptr, ppkExpand, pptFloat, "Группа");
      engine.AddRow(plain.get(), ppkFloat, pptFloat, "a")->Bind(a);
      auto dialog = engine.AddRow(nullptr, ppkExpandDialog, pptFloat, "Диалог");
      engine.AddRow(dialog.get(), ppkFloat, pptFloat, "b")->Bind(a);
    });
  };
  build();
  ClickCaption("Группа");
  ClickCaption("Диалог");
  EXPECT_TRUE(engine.ProxyItems[0]->Expanded);
  EXPECT_TRUE(engine.ProxyItems[2]->Expanded);

  engine.ReAddValuseList();
  EXPECT_TRUE(engine.ProxyItems[0]->Expanded);
  EXPECT_TRUE(engine.ProxyItems[2]->Expanded);
  // The rows of the previous sheet are not held on to once the rebuild is over.
  EXPECT_TRUE(engine.OldItems.empty());

  ClickCaption("Диалог");
  // The extra row pushes the others down by one: the group moves from item 0 to 1 and the dialog
  // group from 2 to 3. A match by position would open the wrong row.
  shifted = true;
  engine.ReAddValuseList();
  EXPECT_EQ(engine.ProxyItems[1]->Key, "Группа");
  EXPECT_TRUE(engine.ProxyItems[1]->Expanded) << "a row added above the group does not close it";
  EXPECT_FALSE(engine.ProxyItems[3]->Expanded) << "the group closed stays closed";
  EXPECT_GE(editor.LineOf("a"), 0);
  EXPECT_EQ(editor.LineOf("b"), -1);
}

TEST_F(ProxyPropertiesTest, FillKeepsTheTopRowAndTheCurrentRowWithinTheSheet) {
  std::vector<double> values(40, 1.0);
  engine.BuildSheet(&values, {"sheet", nullptr}, {}, [&] {
    for (int i = 0; i < 40; ++i) engine.AddRow(nullptr, ppkFloat, pptFloat, "v" + std::to_string(i))->Bind(values[i]);
  });
  // With 10 of 40 rows visible, top row 20 and current row 25 are a valid view, which the refill
  // must not scroll.
  editor.VisibleRows = 10;
  editor.SetTopRow(20);
  editor.SetRow(25);
  engine.FillValuesList();
  EXPECT_EQ(editor.TopRow(), 20);
  EXPECT_EQ(editor.Row(), 25);

  // The last row stays current too: it is found again by its caption.
  editor.SetRow(39);
  engine.FillValuesList();
  EXPECT_EQ(editor.Row(), 39);

  // Now all 40 rows fit, so there is nothing to scroll and the top row goes back to 0.
  editor.VisibleRows = 40;
  editor.SetTopRow(20);
  engine.FillValuesList();
  EXPECT_EQ(editor.TopRow(), 0);
}

TEST_F(ProxyPropertiesTest, LinesCarryTheEditStyleOfTheirKind) {
  bool flag = false;
  std::string choice = "a";
  TColor colour = 255;
  engine.BuildSheet(&flag, {"sheet", nullptr}, {}, [&] {
    engine.AddRow(nullptr, ppkBoolean, pptBoolean, "Флаг")->Bind(flag);
    auto pick = engine.AddRow(nullptr, ppkDropDown, pptString, "Выбор");
    pick->PickList = {"Первый=a", "Второй=b"};
    pick->Bind(choice);
    engine.AddRow(nullptr, ppkDialog, pptString, "Диалог")->Bind(choice);
    engine.AddRow(nullptr, ppkColor, pptInteger, "Цвет")->Bind(colour);
    auto hidden = engine.AddRow(nullptr, ppkText, pptString, "Скрытая");
    hidden->visible = false;
  });
  ASSERT_EQ(editor.Lines.size(), 5u);
  // The check box line carries both words as a pick list although it takes no typing.
  EXPECT_EQ(editor.Lines[0].PickList, (std::vector<std::string>{"Да", "Нет"}));
  EXPECT_TRUE(editor.Lines[0].ReadOnly);
  EXPECT_EQ(editor.Lines[1].EditStyle, TEditStyle::PickList);
  // The editor gets the captions only; the values behind the equals sign stay with the row. A
  // ppkDropDown line also takes typed text, where a ppkDropDownList row is ReadOnly.
  EXPECT_EQ(editor.Lines[1].PickList, (std::vector<std::string>{"Первый", "Второй"}));
  EXPECT_FALSE(editor.Lines[1].ReadOnly);
  EXPECT_EQ(editor.Lines[2].EditStyle, TEditStyle::Ellipsis);
  EXPECT_TRUE(editor.Lines[3].ReadOnly);
  EXPECT_EQ(editor.Lines[3].Value, "255");
  // The invisible row still takes a line, so the lines after it would keep their numbers. Only its
  // height is 0.
  EXPECT_EQ(editor.Lines[4].RowHeight, 0);
  EXPECT_EQ(editor.Lines[0].RowHeight, FakeEditor::kRowHeight);
}

TEST_F(ProxyPropertiesTest, EmptySheetIgnoresClicksAndEdits) {
  double a = 1;
  engine.BuildSheet(&a, {"sheet", nullptr}, {}, [&] { engine.AddRow(nullptr, ppkFloat, pptFloat, "a")->Bind(a); });
  engine.AddEmptyList();
  // Emptying the sheet removes the rows but keeps the object it was built for.
  EXPECT_EQ(engine.CurObject, &a);
  EXPECT_EQ(editor.RowCount(), 0);
  Take();
  engine.MouseDown(TMouseButton::Left, {}, 150, 5);
  // An edit can name a line whose row is gone. It must be dropped, although the variable it was
  // bound to still exists.
  engine.OnValidate(1, 0, "a", "5");
  EXPECT_EQ(a, 1);
  EXPECT_TRUE(log.empty());
  // -1 is what LineOf gives for a caption without a line, so looking it up has to yield null.
  EXPECT_EQ(engine.GetItemByRow(-1), nullptr);
}

// ---- The order of a change's events --------------------------------------------------------------

class OrderTest : public ProxyPropertiesTest {
 protected:
  OrderTest() : object(log), parentAction(log, "P"), rowAction(log, "C") {}

  // The argument decides whether the parent shows a summary, which is what makes a check box run
  // the parent's callbacks. The field row stores through the logging setter; the check box writes
  // to flag directly and logs no "store".
  void BuildSheet(bool parentSummary) {
    engine.AfterEachValidateProc = Note("after-each");
    engine.BuildSheet(&object, {"sheet", nullptr}, {}, [&] {
      auto parent = engine.AddRow(nullptr, ppkExpand, pptFloat, "Группа");
      parent->Expanded = true;
      parent->NeedExpandValue = parentSummary;
      parent->OnAfterChangeProc = Note("P.after");
      parent->OnAfterChangeValProc = NoteText("P.val");
      parent->Action = &parentAction;
      auto row = engine.AddRow(parent.get(), ppkFloat, pptProperty, "Уровень");
      row->BindProperty(object, "Level");
      // Only this row sets the flag. In the log of its edit an "invalidate" comes before the
      // refill, besides the one after it.
      row->NeedInvalidate = true;
      auto check = engine.AddRow(parent.get(), ppkBoolean, pptBoolean, "Флаг");
      check->Bind(flag);
      // Both rows share the same callbacks and action, so a "C" entry stands for whichever row the
      // test has edited.
      for (const auto& r : {row, check}) {
        r->OnAfterChangeProc = Note("C.after");
        r->OnAfterChangeValProc = NoteText("C.val");
        r->OnAfterChangeLastProc = Note("C.last");
        r->Action = &rowAction;
      }
    });
    Take();
  }

  TLogged object;
  bool flag = false;
  FakeAction parentAction;
  FakeAction rowAction;
};

// The parent's callbacks run before the row's own, and C.last closes the row's part. The summary
// line is written twice, once right after the store, so that the callbacks meet the new text, and
// once by the refill.
TEST_F(OrderTest, TextEditRunsParentThenRowCallbacksAfterNoticeAndStore) {
  BuildSheet(true);
  Edit("Уровень", "5");
  // The notice follows the store: a text the value cannot take marks nothing.
  EXPECT_EQ(Take(), (Log{"store", "notice", "line:[5; Нет]", "P.after", "P.val:5", "action:P", "C.after", "C.val:5",
                         "action:C", "C.last", "invalidate", "refill", "line:[5; Нет]", "invalidate", "after-each"}));
  EXPECT_EQ(object.level, 5);
  // The action is told that the engine is its sender, not the row.
  EXPECT_EQ(rowAction.lastSender, &engine);
  // One edit marks the document once, however many callbacks follow.
  EXPECT_EQ(mainWindow->UnsavedMarks(), 1);
}

TEST_F(OrderTest, UnchangedTextOnlyRefills) {
  BuildSheet(false);
  // "1" is the text already shown, so there is no store, notice, callback or undo record. The
  // refill and after-each still run, and the row still becomes LastValidateItem.
  Edit("Уровень", "1");
  EXPECT_EQ(Take(), (Log{"refill", "invalidate", "after-each"}));
  EXPECT_TRUE(engine.History.empty());
  EXPECT_EQ(engine.LastValidateItem.lock(), engine.ProxyItems[1]);
}

TEST_F(OrderTest, CheckBoxRunsParentCallbacksOnlyWhenTheParentShowsASummary) {
  BuildSheet(true);
  ClickValue("Флаг", 5);
  EXPECT_TRUE(flag);
  // A click runs things in another order than a text edit: the row comes before the parent,
  // after-each comes before C.last, and the notice follows both. The callbacks that take a text
  // are not called.
  EXPECT_EQ(Take(), (Log{"C.after", "action:C", "after-each", "C.last", "notice", "line:[1; Да]", "P.after", "action:P",
                         "refill", "line:[1; Да]", "invalidate"}));
  EXPECT_EQ(engine.LastActItem.lock(), engine.ProxyItems[2]);
  // A toggle leaves no undo record; the same click undoes it.
  EXPECT_TRUE(engine.History.empty());

  // flag is still true from the first half, so this click clears it. Without a summary the parent
  // has nothing new to show, and its callbacks and action stay out.
  BuildSheet(false);
  ClickValue("Флаг", 5);
  EXPECT_FALSE(flag);
  EXPECT_EQ(Take(), (Log{"C.after", "action:C", "after-each", "C.last", "notice", "refill", "invalidate"}));
  // Right of the check box nothing toggles.
  ClickValue("Флаг", 17);
  EXPECT_FALSE(flag);
}

TEST_F(ProxyPropertiesTest, IconsEllipsisAndColourSwatchFollowTheirOrders) {
  double a = 1;
  TColor colour = 10;
  FakeAction captionIcon(log, "caption-icon"), valueIcon(log, "value-icon"), rowAction(log, "row");
  engine.AfterEachValidateProc = Note("after-each");
  std::function<void()> build = [&] {
    engine.BuildSheet(&a, {"sheet", [&] { build(); }}, {}, [&] {
      // Written by the builder itself, so it marks where in the order a rebuild happens.
      log.push_back("build");
      auto row = engine.AddRow(nullptr, ppkDialog, pptFloat, "a");
      row->Bind(a);
      row->NameActions = {&captionIcon};
      row->ValueActions = {&valueIcon};
      row->BtnProc = Note("button");
      row->Action = &rowAction;
      row->OnAfterChangeProc = Note("after");
      auto swatch = engine.AddRow(nullptr, ppkColor, pptInteger, "Цвет");
      swatch->Bind(colour);
      swatch->Action = &rowAction;
      swatch->OnAfterChangeProc = Note("after");
    });
  };
  build();
  // The caption cell ends at 100, the value cell at 300; one icon sits 18 pixels from the end.
  Take();
  // The icon spans 100 - 18 = 82 to 98, so 90 is well inside it. A caption icon gives the notice
  // before the rebuild.
  engine.MouseDown(TMouseButton::Left, {}, 90, editor.CellY(0));
  EXPECT_EQ(Take(), (Log{"action:caption-icon", "after-each", "notice", "build", "refill", "invalidate"}));
  // The same distance from the end of the value cell: 300 - 18 = 282. Here the rebuild comes first
  // and the notice last, and after-each does not run.
  engine.MouseDown(TMouseButton::Left, {}, 290, editor.CellY(0));
  EXPECT_EQ(Take(), (Log{"action:value-icon", "build", "refill", "invalidate", "notice"}));
  // The clicked row went with the rebuild; nothing refers to it any more.
  EXPECT_TRUE(engine.LastActItem.expired());

  // EditButtonClick takes no position and works on the current row, so that row is set first.
  editor.SetRow(0);
  engine.EditButtonClick();
  EXPECT_EQ(Take(), (Log{"button", "action:row", "after", "notice", "refill", "invalidate"}));

  // The first answer picks a colour and the second stands for a cancelled dialog. Cancelling
  // leaves the colour at 77, yet the callbacks, the action and the notice follow as for a choice.
  editor.ColourAnswers = {TColor{77}, std::nullopt};
  ClickValue("Цвет", 3);
  EXPECT_EQ(colour, 77);
  EXPECT_EQ(Take(), (Log{"colour-dialog:10", "after", "action:row", "after-each", "notice", "refill", "invalidate"}));
  ClickValue("Цвет", 3);
  EXPECT_EQ(colour, 77);
  EXPECT_EQ(Take(), (Log{"colour-dialog:77", "after", "action:row", "after-each", "notice", "refill", "invalidate"}));
  EXPECT_TRUE(engine.History.empty());
}

TEST_F(ProxyPropertiesTest, ValueIconsAreHitStrictlyInsideTheirSixteenPixels) {
  double a = 1;
  FakeAction first(log, "first"), second(log, "second"), third(log, "third");
  engine.BuildSheet(&a, {"sheet", nullptr}, {}, [&] {
    auto row = engine.AddRow(nullptr, ppkFloat, pptFloat, "a");
    row->Bind(a);
    row->ValueActions = {&first, &second, &third};
  });
  ASSERT_EQ(editor.CellRect(1, 0).Right, 300);
  // Both borders of an icon are outside it. The first one starts at 246 and is 16 wide, so 247 to
  // 261 hit and 246 and 262 miss. Position 262 lies in the gap before the second icon, which
  // starts at 264.
  const std::pair<int, const char*> cases[] = {{247, "action:first"}, {261, "action:first"}, {246, ""},
                                               {262, ""},             {265, "action:second"}, {297, "action:third"}};
  for (const auto& [x, expected] : cases) {
    SCOPED_TRACE(x);
    Take();
    engine.MouseDown(TMouseButton::Left, {}, x, editor.CellY(0));
    const Log events = Take();
    // A miss can still log other events, so a hit is told by the first entry starting with
    // "action:". rfind with position 0 looks at the start of the text only.
    const bool hit = !events.empty() && events.front().rfind("action:", 0) == 0;
    EXPECT_EQ(hit ? events.front() : std::string(), expected);
  }
  // The arguments are the right edge, the number of icons and the index: 300 - 18 * (3 - 0) = 246
  // and 300 - 18 * (3 - 2) = 282.
  EXPECT_EQ(TProxyProperties::IconLeft(300, 3, 0), 246);
  EXPECT_EQ(TProxyProperties::IconLeft(300, 3, 2), 282);
}

TEST_F(ProxyPropertiesTest, DisabledActionIsNotExecuted) {
  double a = 1;
  FakeAction icon(log, "icon");
  icon.enabled = false;
  engine.BuildSheet(&a, {"sheet", nullptr}, {}, [&] {
    auto row = engine.AddRow(nullptr, ppkFloat, pptFloat, "a");
    row->Bind(a);
    row->ValueActions = {&icon};
  });
  Take();
  engine.MouseDown(TMouseButton::Left, {}, 290, editor.CellY(0));
  // Only the icon's own entry is counted, because the click may log other events.
  EXPECT_EQ(std::count(log.begin(), log.end(), "action:icon"), 0);
}

// ---- Undo ----------------------------------------------------------------------------------------

class UndoTest : public ProxyPropertiesTest {
 protected:
  void BuildSheet() {
    // The rebuild callback calls this method again, so a rebuilt sheet has the same object, name
    // and captions. Undo needs that to find its row.
    engine.BuildSheet(&value, {"sheet", [this] { BuildSheet(); }}, {}, [&] {
      auto row = engine.AddRow(nullptr, ppkFloat, pptFloat, "Значение");
      row->Bind(value);
      row->OnAfterChangeValProc = NoteText("val");
      row->OnAfterChangeProc = Note("after");
      engine.AddRow(nullptr, ppkBoolean, pptBoolean, "Флаг")->Bind(flag);
    });
  }
  // Shown as 0.13, so an undo that went back through the shown text would be caught.
  double value = 0.126;
  bool flag = false;
};

TEST_F(UndoTest, EscapeRestoresEveryEditExactlyAndThenDoesNothing) {
  BuildSheet();
  EXPECT_EQ(editor.ValueOf("Значение"), "0.13");
  Edit("Значение", "1");
  Edit("Значение", "2");
  Edit("Значение", "3");
  // Each edit adds one record. The three Escapes below take them off from the newest: 3 to 2, 2 to
  // 1, then 1 to 0.126.
  EXPECT_EQ(engine.History.size(), 3u);
  const int notices = mainWindow->UnsavedMarks();
  Take();
  Press(kKeyEscape);
  EXPECT_EQ(value, 2);
  Press(kKeyEscape);
  Press(kKeyEscape);
  EXPECT_EQ(value, 0.126);
  // The history is empty by now, so a further Escape must change nothing.
  Press(kKeyEscape);
  EXPECT_EQ(value, 0.126);
  // Undoing adds no unsaved mark. It does run OnAfterChangeProc, once for each of the three steps,
  // but not the callback that takes the new text.
  EXPECT_EQ(mainWindow->UnsavedMarks(), notices);
  EXPECT_EQ(std::count(log.begin(), log.end(), "after"), 3);
  for (const std::string& event : log) EXPECT_NE(event.rfind("val:", 0), 0u) << event;
  EXPECT_EQ(editor.ValueOf("Значение"), "0.13");
}

TEST_F(UndoTest, CtrlZUndoesAndZAloneDoesNot) {
  BuildSheet();
  Edit("Значение", "5");
  Press(kKeyZ);
  EXPECT_EQ(value, 5);
  // The same key, now with a modifier held.
  Press(kKeyZ, TShiftState{false, true, false});
  EXPECT_EQ(value, 0.126);
  EXPECT_TRUE(engine.History.empty());
}

TEST_F(UndoTest, CheckBoxTogglesAreNotUndoneButTheLastTextEditIs) {
  BuildSheet();
  Edit("Значение", "5");
  ClickValue("Флаг", 5);
  EXPECT_TRUE(flag);
  // The toggle is newer but was never recorded, so Escape passes it by and takes back the text
  // edit.
  Press(kKeyEscape);
  EXPECT_TRUE(flag);
  EXPECT_EQ(value, 0.126);
}

// A text the value cannot take is refused: the person is told why, and nothing of an accepted edit
// happens (no unsaved mark, no undo record, no callbacks).
TEST_F(UndoTest, TextThatDoesNotConvertIsRefusedWithItsReason) {
  BuildSheet();
  const int marks = mainWindow->UnsavedMarks();
  Take();
  Edit("Значение", "abc");
  EXPECT_EQ(value, 0.126);
  // The line goes back to the text of the stored value, so the refused letters do not stay on
  // view.
  EXPECT_EQ(editor.ValueOf("Значение"), "0.13");
  EXPECT_TRUE(engine.History.empty());
  EXPECT_EQ(mainWindow->UnsavedMarks(), marks);
  EXPECT_EQ(std::count(log.begin(), log.end(), "val:abc"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "after"), 0);
  // Guards the next line: back() on an empty vector is undefined.
  ASSERT_FALSE(messages->Messages().empty());
  EXPECT_EQ(messages->Messages().back(), "«Значение»: 'abc' не является вещественным числом");
}

// A group's text goes in whole or not at all: a piece that does not convert leaves every child as
// it was, and so does a list of the wrong length, each told.
TEST_F(ProxyPropertiesTest, GroupTextWithABadPieceChangesNoChild) {
  double a = 1, b = 2, c = 3;
  engine.BuildSheet(&a, {"sheet", nullptr}, {}, [&] {
    auto group = engine.AddRow(nullptr, ppkExpand, pptFloat, "Полосы");
    group->NeedExpandValue = true;
    engine.AddRow(group.get(), ppkFloat, pptFloat, "a")->Bind(a);
    engine.AddRow(group.get(), ppkFloat, pptFloat, "b")->Bind(b);
    auto last = engine.AddRow(group.get(), ppkFloat, pptFloat, "c");
    last->Bind(c);
    // The allowed range leaves out 0 and ends at 100000, as the expected message spells out. So
    // "-9" converts to a number and is still refused.
    last->Range = TPPRange::Length();
  });
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"[7; x; 9]", "«b»: 'x' не является вещественным числом"},
      {"[7; 8; -9]", "«c»: «-9» — недопустимое значение: нужно число больше 0 и не больше 100000"},
      {"[7; 8]", "«Полосы»: нужен список из 3 значений в виде [a; b; ...], а не «[7; 8]»"},
  };
  // The pieces before the bad one are valid in the first two cases: 7 and 8 would fit "a" and "b".
  // That both keep their values shows that the whole list is checked before the first store.
  for (const auto& c_ : cases) {
    SCOPED_TRACE(c_.text);
    Edit("Полосы", c_.text);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(editor.ValueOf("Полосы"), "[1; 2; 3]");
    ASSERT_FALSE(messages->Messages().empty());
    // A bad piece is reported under the caption of its child, a wrong count under that of the
    // group.
    EXPECT_EQ(messages->Messages().back(), c_.message);
  }
  EXPECT_TRUE(engine.History.empty());
}

TEST_F(ProxyPropertiesTest, GroupEditUndoesEveryChildExactly) {
  double a = 0.126, b = 0.004, c = 7;
  engine.BuildSheet(&a, {"sheet", nullptr}, {}, [&] {
    auto group = engine.AddRow(nullptr, ppkExpand, pptFloat, "Полосы");
    group->NeedExpandValue = true;
    engine.AddRow(group.get(), ppkFloat, pptFloat, "a")->Bind(a);
    engine.AddRow(group.get(), ppkFloat, pptFloat, "b")->Bind(b);
    engine.AddRow(group.get(), ppkFloat, pptFloat, "c")->Bind(c);
  });
  // Two of the children are shown rounded: 0.126 as 0.13 and 0.004 as 0. Storing this text again
  // would lose both values, so undo must bring back the numbers themselves.
  EXPECT_EQ(editor.ValueOf("Полосы"), "[0.13; 0; 7]");
  Edit("Полосы", "[1; 2; 3]");
  EXPECT_EQ(editor.ValueOf("Полосы"), "[1; 2; 3]");
  // A single Escape takes back the edit of all three children.
  Press(kKeyEscape);
  EXPECT_EQ(a, 0.126);
  EXPECT_EQ(b, 0.004);
  EXPECT_EQ(c, 7);
  EXPECT_EQ(editor.ValueOf("Полосы"), "[0.13; 0; 7]");
}

// ---- Lifetimes -----------------------------------------------------------------------------------

TEST_F(UndoTest, RowWhoseCallbackRebuildsTheSheetStillRunsItsActionAndLastProc) {
  FakeAction action(log, "row");
  std::function<void()> build = [&] {
    engine.BuildSheet(&value, {"sheet", [&] { build(); }}, {}, [&] {
      log.push_back("build");
      auto row = engine.AddRow(nullptr, ppkFloat, pptFloat, "Значение");
      row->Bind(value);
      // The rebuild replaces the rows while the engine is still busy with this one, so the engine
      // has to keep the old row alive until its action and last callback have run.
      row->OnAfterChangeProc = [this] { engine.ReAddValuseList(); };
      row->Action = &action;
      row->OnAfterChangeLastProc = Note("last");
    });
  };
  build();
  // A weak pointer watches the old row without keeping it alive; a shared one would make the check
  // for expiry below fail.
  const std::weak_ptr<TProxyItem> first = engine.ProxyItems[0];
  Take();
  Edit("Значение", "4");
  const Log events = Take();
  EXPECT_EQ(value, 4);
  // The variable is bound directly and logs no "store", so the notice is the first entry.
  EXPECT_EQ(events.front(), "notice");
  EXPECT_NE(std::find(events.begin(), events.end(), "build"), events.end());
  EXPECT_NE(std::find(events.begin(), events.end(), "action:row"), events.end());
  EXPECT_NE(std::find(events.begin(), events.end(), "last"), events.end());
  // The old row is freed once the handler returned.
  EXPECT_TRUE(first.expired());

  // Esc finds the rebuilt row of the same sheet.
  Press(kKeyEscape);
  EXPECT_EQ(value, 0.126);
}

TEST_F(UndoTest, EscapeAfterAnotherObjectsSheetDoesNothing) {
  BuildSheet();
  Edit("Значение", "5");
  double other = 9;
  // The new sheet has a row with the same caption but another object and name. The old record must
  // not be applied to it, nor to the first variable, which keeps its 5.
  engine.BuildSheet(&other, {"other", nullptr}, {}, [&] {
    engine.AddRow(nullptr, ppkFloat, pptFloat, "Значение")->Bind(other);
  });
  Press(kKeyEscape);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(other, 9);
  EXPECT_TRUE(engine.History.empty());
}

TEST_F(ProxyPropertiesTest, BuilderThatFailsShowsTheRowsBuiltSoFar) {
  double a = 1, b = 2, c = 3, d = 4;
  engine.BuildSheet(&a, {"sheet", nullptr}, {}, [&] {
    engine.AddRow(nullptr, ppkFloat, pptFloat, "old")->Bind(d);
  });
  engine.BuildSheet(&b, {"sheet", nullptr}, {}, [&] {
    engine.AddRow(nullptr, ppkFloat, pptFloat, "a")->Bind(a);
    engine.AddRow(nullptr, ppkFloat, pptFloat, "b")->Bind(b);
    engine.AddRow(nullptr, ppkFloat, pptFloat, "c")->Bind(c);
    // Thrown after three rows were added. Those rows stay in use, and the row of the earlier sheet
    // is gone.
    throw std::runtime_error("сломано");
  });
  ASSERT_EQ(editor.RowCount(), 3);
  EXPECT_EQ(editor.ValueOf("old"), "<hidden>");
  // The failure is both kept in the engine's list and told to the person, there with a prefix.
  EXPECT_EQ(engine.Failures(), (std::vector<std::string>{"сломано"}));
  EXPECT_EQ(messages->Messages(), (std::vector<std::string>{"Ошибка инспектора: сломано"}));
  engine.OnValidate(1, 3, "d", "10");
  EXPECT_EQ(d, 4);
  engine.OnValidate(1, 0, "a", "10");
  EXPECT_EQ(a, 10);

  // The last argument, true, changes what a failure leaves behind: the row already added is thrown
  // away and the sheet is empty.
  engine.BuildSheet(&c, {"sheet", nullptr}, {}, [&] {
    engine.AddRow(nullptr, ppkFloat, pptFloat, "c")->Bind(c);
    throw std::runtime_error("снова");
  }, true);
  EXPECT_EQ(editor.RowCount(), 0);
  EXPECT_TRUE(engine.ProxyItems.empty());
}

TEST_F(ProxyPropertiesTest, FailingCallbackEndsTheHandlerAndIsReported) {
  double a = 1;
  engine.BuildSheet(&a, {"sheet", nullptr}, {}, [&] {
    auto row = engine.AddRow(nullptr, ppkFloat, pptFloat, "a");
    row->Bind(a);
    // Runs after the store, so the value stays at 2 although the callback fails. What would come
    // after it, such as the last callback, is skipped.
    row->OnAfterChangeProc = [] { throw std::runtime_error("отказ"); };
    row->OnAfterChangeLastProc = Note("last");
  });
  Edit("a", "2");
  EXPECT_EQ(a, 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "last"), 0);
  EXPECT_EQ(engine.Failures().size(), 1u);
}

class PurgeTest : public UndoTest {
 protected:
  void BuildBound() {
    // The third argument ties the sheet to a world and to the objects it depends on. The row
    // itself is bound to value, which outlives them, so the tests can still read it after the
    // sheet is gone.
    engine.BuildSheet(&shown, {"sheet", [this] { BuildBound(); }}, {world.get(), {&shown}}, [&] {
      engine.AddRow(nullptr, ppkFloat, pptFloat, "Значение")->Bind(value);
    });
  }
  // Held by pointer so that a test can destroy the world before the engine.
  std::unique_ptr<TWorld> world = std::make_unique<TWorld>();
  TWorldBasis shown;
  TWorldBasis other;
};

TEST_F(PurgeTest, DeletingTheShownObjectEmptiesTheSheetAndItsHistory) {
  BuildBound();
  Edit("Значение", "5");
  // The sheet was not tied to this object, so the row and its undo record stay.
  world->ForgetObjects({&other});
  EXPECT_EQ(editor.RowCount(), 1);
  EXPECT_EQ(engine.History.size(), 1u);

  world->ForgetObjects({&shown});
  EXPECT_EQ(editor.RowCount(), 0);
  EXPECT_TRUE(engine.ProxyItems.empty());
  EXPECT_EQ(engine.CurObject, nullptr);
  // The rebuild callback is dropped as well, since running it would build a sheet for an object
  // that is gone.
  EXPECT_FALSE(engine.CurProc);
  EXPECT_TRUE(engine.History.empty());
  // The variable still exists, so a record left in the history would show here by putting 0.126
  // back.
  Press(kKeyEscape);
  EXPECT_EQ(value, 5);
}

TEST_F(PurgeTest, ClosingTheWorldEmptiesItsSheets) {
  BuildBound();
  Edit("Значение", "5");
  // Destroying the world has to reach the engine just as deleting the object does.
  world.reset();
  EXPECT_EQ(editor.RowCount(), 0);
  EXPECT_EQ(engine.CurObject, nullptr);
  EXPECT_TRUE(engine.History.empty());
}

TEST_F(PurgeTest, EngineGoneBeforeTheWorldLeavesNoListener) {
  {
    Log ownLog;
    FakeEditor ownEditor(ownLog);
    // Declared last in the block, so it is destroyed before the editor and the log it uses, and
    // before the world outside.
    TProxyProperties temporary;
    ownEditor.Attach(temporary);
    temporary.BuildSheet(&shown, {"sheet", nullptr}, {world.get(), {&shown}}, [] {});
    EXPECT_EQ(world->PurgeListeners.size(), 1u);
  }
  // The engine took its listener off when it was destroyed. One left behind would be called by the
  // next line for an engine that no longer exists.
  EXPECT_TRUE(world->PurgeListeners.empty());
  world->ForgetObjects({&shown});
}

}  // namespace
