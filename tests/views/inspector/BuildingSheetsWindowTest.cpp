// The sheets of a building and its interior in the object tree window on the sample district,
// driven with clicks and keys on the tree and the inspector. Set HG_GRAB_DIR to keep a picture.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>
#include <string>

#include "examples/DistrictSampleSupport.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/ReferenceLists.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/MainWindowServices.h"
#include "platform/ScriptedUserInteraction.h"
#include "support/ReferenceDatabaseFixture.h"
#include "support/TestPaths.h"
#include "views/dialogs/MicrofObjProps.h"
#include "views/dialogs/SoundObjProps.h"
#include "views/inspector/GuideForm.h"
#include "views/inspector/GuideFormDriver.h"
#include "views/kit/ValueListDriver.h"
#include "views/kit/ValueListEditor.h"
#include "world/Architect.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"

namespace {

class BuildingSheetsWindowTest : public testsupport::ReferenceDatabaseTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Connect(CopyShipped()));
    ASSERT_TRUE(InitNoiseTables());
    auto recording = std::make_unique<platform::RecordingMainWindow>();
    mainWindow = recording.get();
    // The move gives the recorder away, so the raw pointer has to be taken before it; that pointer
    // is good for as long as the scoped object keeps the recorder.
    services = std::make_unique<platform::ScopedMainWindowServices>(std::move(recording));
    auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
    person = scripted.get();
    userInteraction = std::make_unique<platform::ScopedUserInteraction>(std::move(scripted));
    world = testsupport::OpenDistrictSample();
    ASSERT_NE(world, nullptr);
    world->LastSelected = nullptr;
    // The first building that has a storey with a room wins. The tests go straight to
    // Floors.front()->Rooms.front(), which would be undefined on an empty list, so a building
    // without rooms will not do.
    for (const auto& body : world->WBodyes)
      if (house == nullptr && body->BodyTip == kBodyBuilding && !body->Floors.empty() &&
          !body->Floors.front()->Rooms.empty())
        house = body.get();
    ASSERT_NE(house, nullptr);
    for (const auto& body : world->WBodyes)
      if (screen == nullptr && body->BodyTip == kBodyScreen) screen = body.get();
    ASSERT_NE(screen, nullptr);
    scene = std::make_unique<worldtest::RecordingMirror>(*world, true);
    form = inspectortest::ShowGuideForm(*world, scene.get(), 420, 200, QSize(420, 800));
  }
  // The order matters: the form was built over the world and the mirror, and the mirror over the
  // world, so each goes before what it refers to. The recorders are still in place while this
  // runs.
  void TearDown() override {
    form.reset();
    scene.reset();
    world.reset();
  }

  ValueListEditor* Editor() const { return form->ValueListEditor1(); }
  // Gives the topmost row with this name, or -1 when no row shows it, which is also how a test
  // sees that a group has not been opened.
  int LineOf(const std::string& key) const {
    for (int row = 0; row < Editor()->RowCount(); ++row)
      if (Editor()->CellText(0, row) == key) return row;
    return -1;
  }
  // The key must be on the sheet: the result of LineOf goes on unchecked, so a missing one would
  // ask for row -1.
  std::string Shown(const std::string& key) const { return Editor()->CellText(1, LineOf(key)); }
  // The offset is in pixels from the cell's left edge. A failed ASSERT here leaves this helper
  // alone and the caller carries on, which is why callers check the editor afterwards.
  void ClickCell(const std::string& key, int col, int offset) {
    const int row = LineOf(key);
    ASSERT_GE(row, 0) << key;
    // Scrolling comes first because visualRect is in viewport coordinates, and a click computed
    // for a row out of view would miss it.
    Editor()->scrollTo(Editor()->model()->index(row, col));
    const QRect rect = Editor()->visualRect(Editor()->model()->index(row, col));
    QTest::mouseClick(Editor()->viewport(), Qt::LeftButton, {},
                      QPoint(rect.left() + offset, rect.center().y()));
  }
  // Null both when no editor is open and when the open one is not a line edit, so one check covers
  // the two.
  QLineEdit* LineEditor() const { return qobject_cast<QLineEdit*>(Editor()->InPlaceEditor()); }
  // Leaves the editor open with the text uncommitted; the caller decides between Return and
  // Escape.
  void Type(const std::string& key, const QString& text) {
    ClickCell(key, 1, 30);
    QLineEdit* line = LineEditor();
    ASSERT_NE(line, nullptr) << key;
    // The old text is deleted explicitly so that typing an empty string really leaves the cell
    // empty instead of keeping the former value.
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    inspectortest::TypeKeys(line, text);
  }
  // Finds the node by object identity, not by its caption, so equal names in the tree cannot
  // mislead it.
  void ClickObject(const TWorldBasis* object) {
    QModelIndex item;
    for (TGuideNode* node : form->Model().AllNodes())
      if (node->Object == object) item = form->TreeView1()->IndexOf(node);
    ASSERT_TRUE(item.isValid());
    inspectortest::ClickGuideItem(*form->TreeView1(), item);
  }

  std::unique_ptr<platform::ScopedMainWindowServices> services;
  platform::RecordingMainWindow* mainWindow = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> userInteraction;
  platform::ScriptedUserInteraction* person = nullptr;
  std::unique_ptr<TWorld> world;
  // Borrowed from the world, like the screen below: both dangle once the world is reset.
  TBody* house = nullptr;
  TBody* screen = nullptr;
  std::unique_ptr<worldtest::RecordingMirror> scene;
  std::unique_ptr<TGuideForm> form;
};

TEST_F(BuildingSheetsWindowTest, TypingTheBaseHeightLiftsTheBuilding) {
  ClickObject(house);
  EXPECT_EQ(form->Model().ShownClass, "TBody");
  EXPECT_EQ(Shown("Название"), house->Name);
  EXPECT_EQ(Shown("Этажи"), std::to_string(house->Floors.size()));
  Type("Высота основания здания, м", "3");
  QTest::keyClick(LineEditor(), Qt::Key_Return);
  // BoundBox[0] holds the bottom corner, so typing 3 must bring its z to 3 itself, not add 3 to
  // the former base.
  EXPECT_NEAR(house->BoundBox[0].z, 3, 1e-9);
  EXPECT_EQ(Shown("Высота основания здания, м"), "3");
  inspectortest::GrabToDir(*form, "building-sheet.png");
}

TEST_F(BuildingSheetsWindowTest, EscapeAfterARoomWallEditShowsThePreviousThickness) {
  TRoomWall* wall = house->Floors.front()->Rooms.front()->RoomWalls.front().get();
  form->Model().ShowProperties(wall);
  EXPECT_EQ(form->Model().ShownClass, "TRoomWall");
  // The old thickness is kept twice, as text and as a number, because the end of the test checks
  // the sheet and the wall separately.
  const std::string before = Shown("Толщина, м");
  const double width = wall->Props.Width;
  Type("Толщина, м", "0.45");
  QTest::keyClick(LineEditor(), Qt::Key_Return);
  EXPECT_DOUBLE_EQ(wall->Props.Width, 0.45);
  EXPECT_EQ(Shown("Толщина, м"), "0.45");
  // The cell is opened again after 0.45 has already been committed. Escape must therefore bring
  // back the width from before that commit, not merely drop unsaved typing.
  ClickCell("Толщина, м", 1, 30);
  ASSERT_NE(LineEditor(), nullptr);
  QTest::keyClick(LineEditor(), Qt::Key_Escape);
  EXPECT_DOUBLE_EQ(wall->Props.Width, width);
  EXPECT_EQ(Shown("Толщина, м"), before);

  // The reference rows of the insulation group show the data source and take no typing.
  ClickCell("Звукоизоляция, дБ", 0, 5);
  // The click on the group's name cell is expected to bring its rows into view; without this check
  // Shown would be asked for a row that is not there.
  ASSERT_GE(LineOf("Ссылка"), 0);
  const std::string source = Shown("Ссылка");
  ClickCell("Ссылка", 1, 30);
  ASSERT_NE(LineEditor(), nullptr);
  // An editor does open on a reference row, but read-only, so the keys and the Return that follow
  // must leave the text alone.
  EXPECT_TRUE(LineEditor()->isReadOnly());
  QTest::keyClicks(LineEditor(), "12");
  QTest::keyClick(LineEditor(), Qt::Key_Return);
  EXPECT_EQ(Shown("Ссылка"), source);
  inspectortest::GrabToDir(*form, "room-wall-sheet.png");
}

// A text a cell cannot take, or a number outside what its object can be, is refused with a message
// that names the cell and the reason; the object, the shown value and the project's saved state
// stay as they were.
TEST_F(BuildingSheetsWindowTest, TextsACellCannotTakeAreRefusedAndTheOldValueStays) {
  TFloor* storey = house->Floors.front().get();
  TRoomWall* wall = storey->Rooms.front()->RoomWalls.front().get();
  // Height edits are judged by the box corners: index 0 is the bottom, index 1 the top.
  const auto lowest = [](TBody* b) { return b->BoundBox[0].z; };
  const auto highest = [](TBody* b) { return b->BoundBox[1].z; };
  struct Case {
    TWorldBasis* object;
    const char* cell;
    const char* text;
    const char* reason;
    // A function rather than a number, so that the same expression can be read before and after
    // the edit.
    std::function<double()> value;
  };
  // The texts cover a negative number, zero as the excluded limit, a word, an empty cell and a
  // number with a unit after it. Each has its own expected reason: "1 м" fails as not a number,
  // while "0" parses and fails on range.
  const Case cases[] = {
      {screen, "Высота, м", "-5", "нужно число больше 0", [&] { return highest(screen); }},
      {screen, "Высота, м", "0", "нужно число больше 0", [&] { return highest(screen); }},
      {house, "Высота здания, м", "-5", "нужно число больше 0", [&] { return highest(house); }},
      {house, "Высота здания, м", "пять", "'пять' не является вещественным числом", [&] { return highest(house); }},
      {house, "Высота здания, м", "", "Это не вещественное число!", [&] { return highest(house); }},
      {house, "Высота основания здания, м", "1 м", "'1 м' не является вещественным числом",
       [&] { return lowest(house); }},
      {storey, "Высота, м", "-3", "нужно число больше 0", [&] { return storey->FloorHeight; }},
      {wall, "Толщина, м", "-0.2", "нужно число больше 0", [&] { return wall->Props.Width; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cell) + " <- \"" + c.text + "\"");
    form->Model().ShowProperties(c.object);
    const std::string shown = Shown(c.cell);
    const double before = c.value();
    // The value of a height case looks at the top alone, so the bottoms are kept too; otherwise a
    // refused height that shifted a body's base would go unnoticed.
    const double screenBottom = lowest(screen);
    const double houseBottom = lowest(house);
    // Messages pile up over the cases, so each case compares with its own starting count.
    const std::size_t told = person->Messages().size();
    const int marks = mainWindow->UnsavedMarks();
    Type(c.cell, QString::fromUtf8(c.text));
    QTest::keyClick(LineEditor(), Qt::Key_Return);
    EXPECT_EQ(c.value(), before);
    EXPECT_EQ(lowest(screen), screenBottom);
    EXPECT_EQ(lowest(house), houseBottom);
    EXPECT_EQ(Shown(c.cell), shown);
    EXPECT_EQ(mainWindow->UnsavedMarks(), marks);
    // Exactly one message per refusal. As an ASSERT it also keeps back() from being called on an
    // empty list.
    ASSERT_EQ(person->Messages().size(), told + 1);
    const std::string message = person->Messages().back();
    EXPECT_NE(message.find(std::string("«") + c.cell + "»"), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
  }
}

// A number the cell can take goes in after a refused one.
TEST_F(BuildingSheetsWindowTest, AValidHeightAfterARefusedOneRaisesTheScreen) {
  form->Model().ShowProperties(screen);
  // Taken before any typing: the height is measured from the original base, so a screen that moved
  // as a whole instead of growing would fail.
  const double bottom = screen->BoundBox[0].z;
  Type("Высота, м", "-1");
  QTest::keyClick(LineEditor(), Qt::Key_Return);
  Type("Высота, м", "4.5");
  QTest::keyClick(LineEditor(), Qt::Key_Return);
  EXPECT_NEAR(screen->BoundBox[1].z - bottom, 4.5, 1e-9);
  EXPECT_EQ(Shown("Высота, м"), "4.5");
}

// A number outside what a row's quantity can be is refused, with the range named, in each window
// where a person types it: the ground factor in the point's window, the building's height in the
// tree, a band level in the source's window; a number inside goes in.
TEST_F(BuildingSheetsWindowTest, NumbersOutsideTheirRangeAreRefusedInEveryWindow) {
  // Stays null if no point has this name, and the ASSERT after the loop stops the test before the
  // pointer is used.
  TMicrofObj* point = nullptr;
  for (const auto& mic : world->SoundCommander->Microfs)
    if (mic->Name == "Детская площадка") point = mic.get();
  ASSERT_NE(point, nullptr);
  TSoundObj* source = nullptr;
  for (const auto& snd : world->SoundCommander->Sounds)
    if (snd->Name == "Трансформаторная подстанция") source = snd.get();
  ASSERT_NE(source, nullptr);
  TMicrofObjPropsForm pointWindow;
  pointWindow.SetMicrof(point);
  pointWindow.show();
  TSoundObjPropsForm sourceWindow(nullptr);
  sourceWindow.SetSound(source);
  sourceWindow.show();
  // The source's sheet may show either of two level rows, so the test takes the one present. The
  // leading space is part of the row's name and the lookup needs it.
  const std::string bands = inspectortest::InspectorLine(*sourceWindow.ItemsEditor, " Исходные УЗМ источника, дБ") >= 0
                                ? " Исходные УЗМ источника, дБ"
                                : " Измеренные УЗД источника, дБ";
  // A reference, so the lambdas below read the live levels after each edit and not a copy made
  // here.
  TOktavArray& levels = source->InitialData.SoundVals.Okt;
  // Selecting the object is put off until the case runs. Done while the table is being built, it
  // would leave the last object's sheet on show for every tree case.
  const auto inTree = [this](TWorldBasis* object) {
    return [this, object]() -> ValueListEditor& {
      form->Model().ShowProperties(object);
      return *Editor();
    };
  };
  const auto window = [](ValueListEditor& editor) { return [&editor]() -> ValueListEditor& { return editor; }; };
  struct Case {
    std::function<ValueListEditor&()> sheet;
    std::string cell;
    const char* text;
    const char* range;  // empty: the text goes in
    std::function<double()> value;
    // Read just for the cases with an empty range; in the refused ones the 0 is a filler and is
    // not compared.
    double taken;
  };
  const std::string ground = "Коэф.отражения G (от 0 до 1)";
  // A band text carries nine levels and the checks read levels[1], the second: 250 is above 200
  // and -60 below -50, so both are refused, while 95 goes in. The other entries of those texts
  // stay within range, so the second alone decides.
  const Case cases[] = {
      {window(*pointWindow.ItemsEditor), ground, "-5", "от 0 до 1", [&] { return point->TerrainG; }, 0},
      {window(*pointWindow.ItemsEditor), ground, "1E300", "от 0 до 1", [&] { return point->TerrainG; }, 0},
      {window(*pointWindow.ItemsEditor), ground, "0.25", "", [&] { return point->TerrainG; }, 0.25},
      {inTree(house), "Высота здания, м", "1000000", "больше 0 и не больше 100000",
       [&] { return house->BoundBox[1].z - house->BoundBox[0].z; }, 0},
      {inTree(house), "Высота здания, м", "1E300", "больше 0 и не больше 100000",
       [&] { return house->BoundBox[1].z - house->BoundBox[0].z; }, 0},
      {inTree(screen), "Высота, м", "1E300", "больше 0 и не больше 100000",
       [&] { return screen->BoundBox[1].z - screen->BoundBox[0].z; }, 0},
      {window(*sourceWindow.ItemsEditor), bands, "[0; 250; 90; 90; 90; 90; 90; 90; 90]", "от -50 до 200",
       [&] { return levels[1]; }, 0},
      {window(*sourceWindow.ItemsEditor), bands, "[0; -60; 90; 90; 90; 90; 90; 90; 90]", "от -50 до 200",
       [&] { return levels[1]; }, 0},
      {window(*sourceWindow.ItemsEditor), bands, "[0; 95; 90; 90; 90; 90; 90; 90; 90]", "", [&] { return levels[1]; },
       95},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell + " <- " + c.text);
    // Called once and before anything is read, since for a tree case this call is what puts the
    // right object on the sheet.
    ValueListEditor& sheet = c.sheet();
    ASSERT_GE(inspectortest::InspectorLine(sheet, c.cell), 0);
    const double before = c.value();
    const QString shown = inspectortest::InspectorValue(sheet, c.cell);
    const std::size_t told = person->Messages().size();
    inspectortest::TypeIntoInspector(sheet, c.cell, QString::fromUtf8(c.text));
    // An accepted number must reach the object without any message; the checks for a refusal below
    // do not apply to it.
    if (std::string(c.range).empty()) {
      EXPECT_NEAR(c.value(), c.taken, 1e-9);
      EXPECT_EQ(person->Messages().size(), told);
      continue;
    }
    EXPECT_EQ(c.value(), before);
    EXPECT_EQ(inspectortest::InspectorValue(sheet, c.cell), shown);
    ASSERT_EQ(person->Messages().size(), told + 1);
    EXPECT_NE(person->Messages().back().find(std::string("нужно число ") + c.range), std::string::npos)
        << person->Messages().back();
  }
  inspectortest::GrabToDir(pointWindow, "point-window-after-refusals.png");
}

}  // namespace
