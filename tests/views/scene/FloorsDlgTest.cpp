// The floors dialog on a real building: the buttons clicked, the prompts answered from a script,
// the list and the model read back.

#include "views/scene/FloorsDlg.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "platform/ScriptedUserInteraction.h"
#include "support/SeeingPerson.h"
#include "support/WindowGrab.h"
#include "views/scene/SceneViewTestSupport.h"
#include "world/bodies/InteriorFixtures.h"

using interiortest::BuildingWorld;

namespace {

// Scripted answers that also keep every prompt's title and the text it proposed.
class PromptLog : public platform::ScriptedUserInteraction {
 public:
  // The value is pushed before the base class is called, because the same reference comes back
  // holding the scripted answer. Pushed afterwards, the log would keep the answer instead of the
  // proposal.
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override {
    titles.push_back(caption);
    proposals.push_back(value);
    return ScriptedUserInteraction::InputQuery(caption, prompt, value);
  }
  std::vector<std::string> titles;
  std::vector<std::string> proposals;
};

// The enumerators index dialog.ButtonGroup1 from 0, so their order has to follow the order of the
// buttons in the form.
enum Button { kAddOne, kAddMany, kCopy, kPaste, kClear };

// Members die in reverse order of declaration, so the dialog goes first, then the shell, the
// guide, the scripted service and last the building. The guide must also stay above the shell,
// whose initialiser takes its address.
class FloorsDialog : public ::testing::Test {
 protected:
  FloorsDialog() : shell(nullptr, &guide) {
    auto service = std::make_unique<PromptLog>();
    // The pointer is taken before the move, since the scope owns the service from then on. It is
    // valid as long as the scope lives.
    person = service.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(service));
  }

  void Click(Button b) { QTest::mouseClick(dialog.ButtonGroup1[b], Qt::LeftButton); }
  // The answers are used up in the order given, one for each prompt, and the prompts run inside
  // the click, so they have to be queued first.
  void Type(std::initializer_list<const char*> texts) {
    for (const char* t : texts) person->QueueInput(std::string(t));
  }
  // Clicks the line as the person does (which also focuses it).
  void ClickLine(int row, Qt::KeyboardModifiers modifiers = {}) {
    QListWidgetItem* item = dialog.ListBox1->item(row);
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the list widget around it. The row must exist.
    QTest::mouseClick(dialog.ListBox1->viewport(), Qt::LeftButton, modifiers,
                      dialog.ListBox1->visualItemRect(item).center());
  }
  QStringList Lines() const {
    QStringList lines;
    for (int i = 0; i < dialog.ListBox1->count(); ++i) lines << dialog.ListBox1->item(i)->text();
    return lines;
  }
  // Builds the expected list text from the model, so a storey named "2-й этаж" with one room reads
  // "2-й этаж (помещений: 1)".
  std::string Line(const TFloor& f) const {
    return f.Name + " (помещений: " + std::to_string(f.Rooms.size()) + ")";
  }

  BuildingWorld building{20, 10, 12};
  PromptLog* person = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
  scenetest::RecordingGuide guide;
  ScopedSceneShell shell;
  TFloorsDlgForm dialog;
};

}  // namespace

TEST_F(FloorsDialog, AddsStoreysNamedByTheirCountAndListsThem) {
  dialog.show();
  dialog.SetBody(building.body);
  EXPECT_EQ(dialog.ListBox1->count(), 0);
  Type({"3", "0.3"});
  Click(kAddOne);
  ASSERT_EQ(building.body->Floors.size(), 1u);
  EXPECT_EQ(building.body->Floors[0]->Name, "1-й этаж");
  EXPECT_EQ(person->titles, (std::vector<std::string>{"Добавление этажа", "Добавление этажа"}));
  // This storey goes straight into the model, past the dialog. The next click must count it, 2
  // existing storeys plus 1, and name the new one "3-й этаж"; the list then has to show three
  // lines, which needs a refill from the model.
  ASSERT_NE(building.body->AddFloor(3, 0.3, "2-й этаж"), nullptr);
  Type({"3", "0.3"});
  Click(kAddOne);
  ASSERT_EQ(building.body->Floors.size(), 3u);
  EXPECT_EQ(building.body->Floors[2]->Name, "3-й этаж");
  const QStringList lines = Lines();
  ASSERT_EQ(lines.size(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[i].toStdString(), Line(*building.body->Floors[i]));
  EXPECT_EQ(building.world.LastSelected, building.body->Floors[2].get()) << "the new storey is selected";
  // One fill for each of the two clicks; the storey added directly to the model causes none.
  EXPECT_EQ(guide.fills, 2);
  // The texts typed last are the next proposals.
  EXPECT_EQ(person->proposals[2], "3");
  // Two prompts run for each click, so entries 0 and 1 belong to the first click, 2 and 3 to the
  // second.
  EXPECT_EQ(person->proposals[3], "0.3");
}

TEST_F(FloorsDialog, AddsSeveralStoreysAndStopsAtTheFirstThatDoesNotFit) {
  dialog.show();
  dialog.SetBody(building.body);
  // The third answer is the number of storeys. Two storeys of 3 m take 6 of the 12 m.
  Type({"3", "0", "2"});
  Click(kAddMany);
  EXPECT_EQ(Lines().size(), 2);
  EXPECT_EQ(person->titles,
            (std::vector<std::string>{"Добавление этажей", "Добавление этажа", "Добавление этажей"}));
  // 12 m hold two more storeys of 3 m; a count of 1000 adds them and tells the refusal once.
  Type({"3", "0", "1000"});
  // The third and fourth storeys end at 9 m and 12 m, so a top exactly at the building's height is
  // still accepted. The fifth would end at 15 m; it is refused and the loop ends there, which is
  // why only one message appears instead of 996.
  Click(kAddMany);
  ASSERT_EQ(building.body->Floors.size(), 4u);
  EXPECT_EQ(building.body->Floors[3]->Name, "4-й этаж");
  EXPECT_EQ(person->Messages(), std::vector<std::string>{"Новый этаж выше здания!\n\rОперация отменена!"});
  EXPECT_EQ(Lines().size(), 4);
}

// What the person sees of the same run: the three prompts in order, then the refusal in a
// message box that shows its whole text, over the dialog that lists the storeys added.
TEST_F(FloorsDialog, TheStoppedRunShowsItsPromptsThenTheRefusal) {
  dialog.show();
  dialog.SetBody(building.body);
  // Set up before the click, because the boxes it collects open and close while the click is
  // running.
  const testsupport::ScopedSeeingPerson eyes(*person, "floors-stop");
  Type({"3", "0", "1000"});
  Click(kAddMany);
  testsupport::KeepGrab(dialog, "floors-stop-dialog");
  ASSERT_EQ(building.body->Floors.size(), 4u) << "12 m hold four storeys of 3 m";
  const std::vector<testsupport::TShownBox>& boxes = eyes.Boxes();
  // Three prompts and one refusal. The assertion also guards the indexing below.
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].title, "Добавление этажей");
  EXPECT_EQ(boxes[1].title, "Добавление этажа");
  EXPECT_EQ(boxes[2].title, "Добавление этажей");
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(boxes[i].text.empty()) << "prompt " << i;
  EXPECT_EQ(boxes[3].text, "Новый этаж выше здания!\n\rОперация отменена!");
  EXPECT_EQ(Lines().size(), 4);
}

TEST_F(FloorsDialog, WrongNumbersAddNothing) {
  struct TCase {
    std::vector<const char*> typed;
    std::string message;
  };
  const TCase cases[] = {
      {{"abc", "0"}, "Ошибка! Проверьте правильность ввода числа!"},
      {{"3", ""}, "Ошибка! Проверьте правильность ввода числа!"},
      {{"3", "0", "два"}, "\"два\" не является целым числом"},
  };
  dialog.SetBody(building.body);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.message);
    // Messages pile up over the cases, so each case is measured against the number present before
    // it.
    const int before = person->Messages().size();
    for (const char* t : c.typed) person->QueueInput(std::string(t));
    // The number of answers picks the button: three feed the prompts of kAddMany, two those of
    // kAddOne.
    Click(c.typed.size() == 3 ? kAddMany : kAddOne);
    EXPECT_TRUE(building.body->Floors.empty());
    ASSERT_EQ(person->Messages().size(), before + 1u);
    EXPECT_EQ(person->Messages().back(), c.message);
    // The text is kept even when it is no number. That the second case finds "3" here, and not a
    // leftover "0" from the first, also shows that both prompts are asked before the texts are
    // converted.
    EXPECT_EQ(dialog.strH, c.typed[0]) << "the typed text stays the next default";
  }
  // A cancelled prompt runs nothing.
  Click(kAddOne);
  EXPECT_EQ(person->Messages().size(), 3u);
  // Neither a failed conversion nor a cancel gets as far as refilling the tree.
  EXPECT_EQ(guide.fills, 0);
}

// Zero is a valid number, so unlike the wrong texts it runs to the end and fills the tree once.
// With no new storey there is nothing to select.
TEST_F(FloorsDialog, ACountOfZeroAddsNothingButRebuildsTheTree) {
  dialog.SetBody(building.body);
  Type({"3", "0", "0"});
  Click(kAddMany);
  EXPECT_TRUE(building.body->Floors.empty());
  EXPECT_EQ(guide.fills, 1);
  EXPECT_TRUE(building.world.Selection.empty());
}

TEST_F(FloorsDialog, PastingNeedsASourceAndSkipsIt) {
  dialog.show();
  dialog.SetBody(building.body);
  Click(kPaste);
  Click(kCopy);  // nothing clicked yet: the source is none
  Click(kPaste);
  EXPECT_EQ(person->Messages(), (std::vector<std::string>{"Выберите этаж-источник", "Выберите этаж-источник"}));

  for (const char* name : {"1-й этаж", "2-й этаж", "3-й этаж"}) ASSERT_NE(building.body->AddFloor(3, 0, name), nullptr);
  TFloor* source = building.body->Floors[1].get();
  // The extra room gives the source a room count that the fresh storeys do not have; without it
  // the comparisons after the paste would prove nothing.
  interiortest::AddRoom(*source, interiortest::Rect(0, 0, 10, 10, source->RoomFloorLevel()), "кухня");
  const std::size_t sourceRooms = source->Rooms.size();
  // The storeys were added behind the dialog's back, so the list has to be refilled before a line
  // can be clicked.
  dialog.FillFloors();
  ClickLine(1);
  EXPECT_EQ(dialog.CurFloor, source);
  EXPECT_EQ(dialog.Edit1->text(), QString::fromUtf8("2-й этаж"));
  EXPECT_EQ(dialog.Edit2->text(), "3");
  EXPECT_EQ(building.world.LastSelected, source);
  Click(kCopy);
  ClickLine(2, Qt::ControlModifier);
  ASSERT_EQ(dialog.ListBox1->selectedItems().size(), 2);
  Click(kPaste);
  EXPECT_EQ(person->Messages().back(), "Копирование произведено!");
  EXPECT_EQ(source->Rooms.size(), sourceRooms) << "the source is not pasted onto itself";
  EXPECT_EQ(building.body->Floors[2]->Rooms.size(), sourceRooms);
  EXPECT_NE(building.body->Floors[0]->Rooms.size(), sourceRooms) << "an unselected storey keeps its plan";
  EXPECT_EQ(Lines()[2].toStdString(), Line(*building.body->Floors[2]));
}

TEST_F(FloorsDialog, ClearingNeedsAClickedStoreyAndTheEditsChangeNothing) {
  dialog.show();
  // The storeys exist before SetBody, which lists them, so no separate FillFloors is needed here.
  ASSERT_NE(building.body->AddFloor(3, 0, "1-й этаж"), nullptr);
  ASSERT_NE(building.body->AddFloor(3, 0, "2-й этаж"), nullptr);
  dialog.SetBody(building.body);
  Click(kClear);
  EXPECT_EQ(person->Messages(), std::vector<std::string>{"Выберите этаж!"});
  ClickLine(1);
  QTest::keyClicks(dialog.Edit1, "attic");
  QTest::keyClicks(dialog.Edit2, "9");
  EXPECT_EQ(building.body->Floors[1]->Name, "2-й этаж");
  EXPECT_EQ(building.body->Floors[1]->FloorHeight, 3);
  TFloor* second = building.body->Floors[1].get();
  interiortest::AddRoom(*second, interiortest::Rect(0, 0, 5, 5, second->RoomFloorLevel()), "склад");
  const std::size_t rooms = second->Rooms.size();
  // At least two rooms are needed for the later drop to one to be visible.
  ASSERT_GE(rooms, 2u);
  // The answer is queued before the click, because the question is asked while the click is
  // handled.
  person->QueueAnswer(platform::Answer::No);
  Click(kClear);
  EXPECT_EQ(second->Rooms.size(), rooms) << "a No keeps the rooms";
  EXPECT_EQ(person->Shown().back().text, "Помещения этажа будут удалены! Продолжить?");
  person->QueueAnswer(platform::Answer::Yes);
  Click(kClear);
  // Cleared, the storey keeps one room over its whole plan.
  ASSERT_EQ(second->Rooms.size(), 1u);
  EXPECT_EQ(second->Rooms[0]->Name, "весь этаж");
  EXPECT_EQ(Lines()[1].toStdString(), "2-й этаж (помещений: 1)");
}
