// The value-list editor's in-place editors that open windows of their own, on a real window
// system: a drop-down's list opened by its arrow, F4 or Alt+Down and an entry chosen by the mouse,
// Escape closing the list, the colour and the «…» dialogs answered.

#include "views/kit/ValueListEditor.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "support/ModalDialogs.h"
#include "views/inspector/InspectorFakes.h"
#include "views/kit/ProxyProperties.h"
#include "views/kit/ValueListDriver.h"
#include "support/Patience.h"

namespace {

using namespace inspectortest;

// Drives the value list in a shown, active window, so that popups and modal dialogs receive the
// input a person would give. A test declares local variables and binds them to rows in the body it
// passes to Show, which has to run before any row can be opened. Choices travel from the in-place
// editor through the validate handler, which notes them in raised, to the engine and on to the
// bound variable. Tests compare these ends: the text raised, the variable and the text in the
// cell.
class ValueListEditorDesktop : public ::testing::Test {
 protected:
  ValueListEditorDesktop() {
    services = std::make_unique<InspectorServices>(log);
    editor.resize(360, 260);
    editor.Attach(engine);
    // The text is noted before the engine converts it, so raised holds what the editor sent.
    // Without the forwarding call to OnValidate the choice would be recorded here but not handed
    // on to the engine.
    editor.SetValidateHandler([this](int, int row, const std::string& key, const std::string& value) {
      raised.push_back(key + "=" + value);
      engine.OnValidate(1, row, key, value);
    });
  }

  // Builds the sheet and shows the grid as a window the person works in.
  void Show(const std::function<void()>& body) {
    engine.BuildSheet(&object, {"test", [] {}}, {}, body);
    editor.show();
    // A failed ASSERT returns from the function it stands in, which therefore has to return void.
    // Input sent before the window is active could miss the popups.
    ASSERT_TRUE(testsupport::WaitUntilActive(&editor));
  }

  // Members are destroyed in reverse order, so the log outlives the services built on it, and the
  // engine outlives the editor attached to it.
  Log log;
  TProxyProperties engine;
  ValueListEditor editor;
  int object = 0;
  std::unique_ptr<InspectorServices> services;
  std::vector<std::string> raised;
};

TEST_F(ValueListEditorDesktop, EveryWayOfOpeningADropDownShowsItsListAndTheEntryClickedIsTaken) {
  std::int32_t period = 0;
  std::string name = "first";
  std::string text;
  Show([&] {
    auto periods = engine.AddRow(nullptr, ppkDropDownList, pptInteger, "Тип расчёта");
    // An entry "caption=number" shows the caption and stores the number: choosing "только день"
    // leaves 1 in period.
    periods->PickList = {"день и ночь=0", "только день=1", "только ночь=2"};
    periods->Bind(period);
    auto names = engine.AddRow(nullptr, ppkDropDown, pptString, "Название");
    // Entries without "=" are stored as they read, so "third" ends up in name.
    names->PickList = {"first", "second", "third"};
    names->Bind(name);
    engine.AddRow(nullptr, ppkText, pptString, "text")->Bind(text);
  });
  // The cases share one grid and run in order. Period goes 0, 1, 2 and back to 0, so each choice
  // differs from the value before it and a click that did nothing would be noticed.
  const struct {
    const char* way;
    std::string key;
    std::function<QAbstractItemView*(const std::string&)> open;
    QString entry;
    std::function<bool()> taken;
  } cases[] = {
      {"the arrow clicked", "Тип расчёта", [&](const std::string& key) { return OpenDropDownByArrow(editor, key); },
       "только день", [&] { return period == 1; }},
      {"F4", "Тип расчёта", [&](const std::string& key) { return OpenDropDownByKey(editor, key, Qt::Key_F4); },
       "только ночь", [&] { return period == 2; }},
      {"Alt+Down", "Тип расчёта",
       [&](const std::string& key) { return OpenDropDownByKey(editor, key, Qt::Key_Down, Qt::AltModifier); },
       "день и ночь", [&] { return period == 0; }},
      {"the arrow of a list that also takes typing", "Название",
       [&](const std::string& key) { return OpenDropDownByArrow(editor, key); }, "third",
       [&] { return name == "third"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    // Emptied for each case, so that back() below can't be a leftover of the case before.
    raised.clear();
    QAbstractItemView* list = c.open(c.key);
    ASSERT_NE(list, nullptr) << "the list shows";
    ASSERT_TRUE(ClickListEntry(list, c.entry)) << "the list closes on the entry clicked";
    EXPECT_TRUE(c.taken());
    ASSERT_FALSE(raised.empty());
    // The handler sees the caption, not the number behind it: "Тип расчёта=только день" while
    // period becomes 1.
    EXPECT_EQ(raised.back(), c.key + "=" + c.entry.toStdString());
    EXPECT_EQ(InspectorValue(editor, c.key), c.entry);
    EXPECT_EQ(editor.Row(), InspectorLine(editor, c.key)) << "the row stays current";
    EXPECT_NE(editor.InPlaceEditor(), nullptr) << "the row's box stays open for the next choice";
  }
}

TEST_F(ValueListEditorDesktop, EscapeClosesTheListWithoutAChoiceAndUndoesNothing) {
  std::int32_t period = 0;
  double other = 1;
  Show([&] {
    auto periods = engine.AddRow(nullptr, ppkDropDownList, pptInteger, "Тип расчёта");
    periods->PickList = {"день и ночь=0", "только день=1", "только ночь=2"};
    periods->Bind(period);
    engine.AddRow(nullptr, ppkFloat, pptFloat, "other")->Bind(other);
  });
  // A first choice gives Escape something it could wrongly undo. From here 2 is right, 0 would
  // mean the choice was undone, and 1 that the entry under the mouse was taken.
  ASSERT_TRUE(ChooseInDropDown(editor, "Тип расчёта", "только ночь"));
  ASSERT_EQ(period, 2);
  QAbstractItemView* list = OpenDropDownByArrow(editor, "Тип расчёта");
  ASSERT_NE(list, nullptr);
  // The pointer turns null if closing the list deletes it, so the wait below works whether the
  // list is deleted or just hidden.
  QPointer<QAbstractItemView> shown(list);
  // A person moves over another entry, then changes their mind.
  QTest::mouseMove(list->viewport(), list->visualRect(ListEntry(*list, "только день")).center());
  PressKey(Qt::Key_Escape);
  ASSERT_TRUE(testsupport::WaitUntil([&] { return shown == nullptr || !shown->isVisible(); }));
  EXPECT_EQ(period, 2) << "neither the entry under the mouse nor an undo of the choice before";
  EXPECT_EQ(InspectorValue(editor, "Тип расчёта"), "только ночь");
  EXPECT_EQ(editor.Row(), InspectorLine(editor, "Тип расчёта"));
}

TEST_F(ValueListEditorDesktop, TheColourAndEllipsisDialogsOpenAndTheirAnswerIsTaken) {
  TColor colour = 0;
  std::string name = "старое";
  Show([&] {
    engine.AddRow(nullptr, ppkColor, pptInteger, "Цвет")->Bind(colour);
    auto named = engine.AddRow(nullptr, ppkDialog, pptString, "Название");
    named->Bind(name);
    // Runs when the row's button is pressed and blocks in getText until the dialog is answered.
    // Cancelling leaves ok false and the name as it was.
    named->BtnProc = [&] {
      bool ok = false;
      const QString typed = QInputDialog::getText(&editor, "Название", "Название:", QLineEdit::Normal,
                                                  QString::fromStdString(name), &ok);
      if (ok) name = typed.toStdString();
    };
  });

  // The answer is arranged before the click, because the click doesn't return until the modal
  // dialog has closed.
  testsupport::WhenDialogShows<QColorDialog>([](QColorDialog& dialog) {
    QLineEdit* html = nullptr;
    // The dialog holds several line edits; the one for the HTML notation is recognised by its text
    // starting with "#".
    for (QLineEdit* field : dialog.findChildren<QLineEdit*>())
      if (field->text().startsWith('#')) html = field;
    ASSERT_NE(html, nullptr);
    QTest::mouseClick(html, Qt::LeftButton);
    // Selecting the old text first makes the typing replace it rather than add to it.
    QTest::keyClick(html, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(html, "#ff8000");
    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
  ClickInspectorCell(editor, "Цвет", 1, 8);
  // Typed #ff8000 has red FF, green 80 and blue 00; with red in the lowest byte this reads
  // 0x0080FF.
  EXPECT_EQ(colour, TColor(0x0080FF)) << "red, green and blue from the lowest byte up";

  testsupport::WhenDialogShows<QInputDialog>([](QInputDialog& dialog) {
    auto* field = dialog.findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    TypeKeys(field, "новое");
    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
  // The first click makes the row current, which brings up its button; the second click, on that
  // button, opens the dialog.
  ClickInspectorCell(editor, "Название", 1, 30);
  ASSERT_NE(editor.EllipsisButton(), nullptr);
  QTest::mouseClick(editor.EllipsisButton(), Qt::LeftButton);
  EXPECT_EQ(name, "новое");
  // BtnProc wrote the variable directly, past the cell's editor, so this checks that the grid
  // reads the value again afterwards.
  EXPECT_EQ(InspectorValue(editor, "Название"), "новое");
}

}  // namespace
