// The body sheet of every kind of body, edited as a person does: the relief's ground-factor
// switch, snapshots and colour scheme, the linear bodies' groups, the ground area's G, the
// building's heights, storeys and common records pushed into the walls, slabs and openings.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "noise/model/AcousticProps.h"
#include "noise/model/SoundCalcParams.h"
#include "noise/model/SoundCommander.h"
#include "platform/HeadlessUserInteraction.h"
#include "platform/ScriptedUserInteraction.h"
#include "platform/ShellServices.h"
#include "support/SeeingPerson.h"
#include "views/inspector/SurfaceSheetsFixture.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/Wall.h"

namespace {

using interiortest::AddRoom;
using interiortest::Rect;

// Runs what the test wants when a main-window command is chosen from a sheet, then lets the
// sheet fill itself again as the real window does.
class CommandMainWindow : public inspectortest::SpyMainWindow {
 public:
  explicit CommandMainWindow(inspectortest::Log& log) : SpyMainWindow(log) {}
  // Empty unless a test sets it, and calling an empty std::function throws, hence the check before
  // the call.
  std::function<void(const std::string&)> onCommand;
  void ExecuteAction(const std::string& name, const std::function<void()>& refillSheet) override {
    // The base class gets the call and the refill callback first; this override does not call
    // refillSheet itself and runs onCommand afterwards.
    SpyMainWindow::ExecuteAction(name, refillSheet);
    if (onCommand) onCommand(name);
  }
};

// Opens the property sheet of one body at a time and works it by path, a list of captions from the
// outer group inwards, where an empty list means the top level. AddBodyToProxy builds the rows
// from the body and the world's settings. EditAt, ToggleAt and ClickEllipsis then act as the
// person, and Shown, Children and Has read what the sheet became. When a test changes the body or
// a setting directly it builds the sheet again. After an edit made through the sheet it does not,
// so the sheet has to bring itself up to date.
class BodySheetTest : public surfacesheettest::SurfaceSheetFixture {
 protected:
  BodySheetTest() {
    // Far more than a body sheet holds, so rows deep in the open groups can be reached without
    // scrolling.
    editor.VisibleRows = 1000;
    // Only refers to the body that came with the building world.
    house = building.body;
    house->Name = "Дом";
  }
  TBody* AddBody(std::uint8_t tip, const std::string& name) {
    auto body = std::make_unique<TBody>(tip);
    // The name is set before the move, because the unique pointer is empty once the world has
    // taken the body.
    body->Name = name;
    return building.world.AddBody(std::move(body), false);
  }
  TWorld& World() { return building.world; }
  std::vector<std::string> Messages() const {
    // The cast is not checked at run time, so the message service of the fixture has to be of this
    // type.
    return static_cast<platform::HeadlessUserInteraction*>(services->Messages)->Messages();
  }

  // The house stands 20 high, which is the height the storey test expects to find unchanged after
  // a refused edit.
  interiortest::BuildingWorld building{20, 10, 20};
  TBody* house = nullptr;
};

TEST_F(BodySheetTest, TheReliefSwitchesBetweenReflectionAndGroundFactorEditing) {
  TBody* relief =
      building.world.AddBody(bodytest::MakeReliefGrid(2, 2, 10, [](double, double) { return 0.0; }), false);
  // A reference into the world's settings, so the checks below see the live switch and not a copy.
  bool& useG = World().SoundCommander->SoundParams.UseReliefG;
  // Set before the sheet is built, because the switch decides which rows the relief gets.
  useG = false;
  engine.AddBodyToProxy(relief);
  EXPECT_EQ(Children({}),
            (std::vector<std::string>{"Вершин", "Треугольников", "Цветовая схема", "Показывать структуру",
                                      "Задавать G для поверхностей", "Коэф. звукоотражения", "Флип", "КЕО"}))
      << "a relief has no colour, no transparency and, without snapshots, no undo row";
  EXPECT_EQ(Shown({"Вершин"}), std::to_string(relief->Verts.size()));
  EXPECT_EQ(Shown({"Треугольников"}), std::to_string(relief->Faces.size()));
  EXPECT_EQ(Children({"КЕО"}), (std::vector<std::string>{"Материал поверхности", "Коэф.отр. материала",
                                                         "Коэф.отр.поверхности"}));
  // The sheet is not built again by the test: the toggle itself must replace the single reflection
  // row with the group for editing G.
  ToggleAt({"Задавать G для поверхностей"});
  EXPECT_TRUE(useG);
  EXPECT_FALSE(Has({"Коэф. звукоотражения"}));
  EXPECT_EQ(Children({"Редактирование G (коэф.звукоотражения)"}),
            (std::vector<std::string>{"Цвет при G, равном 0", "Цвет при G, равном 1", "Прозрачность для G"}));
  // The group's header carries one command of its own, the one for selecting surfaces.
  ASSERT_EQ(At({"Редактирование G (коэф.звукоотражения)"}).ValueActions.size(), 1u);
  EXPECT_EQ(At({"Редактирование G (коэф.звукоотражения)"}).ValueActions[0]->Caption(),
            "Выделение поверхностей");
  ToggleAt({"Задавать G для поверхностей"});
  EXPECT_TRUE(Has({"Коэф. звукоотражения"}));
}

TEST_F(BodySheetTest, TheReliefShowsItsStoredSnapshotsUpToTwenty) {
  TBody* relief =
      building.world.AddBody(bodytest::MakeReliefGrid(1, 1, 10, [](double, double) { return 0.0; }), false);
  // One save shows 1, but 25 saves show 20, because the number of snapshots stops at twenty.
  const struct {
    int saves;
    const char* shown;
  } cases[] = {{1, "1"}, {25, "20"}};
  for (const auto& c : cases) {
    // Both cases use the same relief, so the snapshot left by the first must not count in the
    // second.
    relief->BodyGeometryHistory.clear();
    for (int i = 0; i < c.saves; ++i) relief->SaveLastBodyGeometry();
    engine.AddBodyToProxy(relief);
    EXPECT_EQ(Shown({"Отмена изменений"}), c.shown);
    // The count takes no typing, but the row still offers the rollback as its single command.
    EXPECT_TRUE(ReadOnly("Отмена изменений"));
    ASSERT_EQ(At({"Отмена изменений"}).ValueActions.size(), 1u);
    EXPECT_EQ(At({"Отмена изменений"}).ValueActions[0]->Caption(), "Откат изменений геометрии");
  }
}

TEST_F(BodySheetTest, TheColourSchemeRowNamesAnExistingSchemeOnly) {
  auto shell = std::make_unique<platform::FakeShellServices>();
  shell->Schemes().resize(2);
  shell->Schemes()[0].ColorShemeName = "Радуга";
  shell->Schemes()[1].ColorShemeName = "Серая";
  platform::ScopedShellServices scoped(std::move(shell));
  TBody* relief =
      building.world.AddBody(bodytest::MakeReliefGrid(1, 1, 10, [](double, double) { return 0.0; }), false);
  // With two schemes the valid positions are 0 and 1. Position 2 is the first past the end and -1
  // lies before the start; both show an empty name.
  const struct {
    int index;
    const char* shown;
  } cases[] = {{1, "Серая"}, {0, "Радуга"}, {2, ""}, {-1, ""}};
  for (const auto& c : cases) {
    // The index is written straight into the body, so the sheet is built again for each case.
    relief->ColorShemeIDX = c.index;
    engine.AddBodyToProxy(relief);
    EXPECT_EQ(Shown({"Цветовая схема"}), c.shown) << c.index;
  }
}

// "Цветовая схема" opens the colour-scheme window at the body's scheme; the body takes the
// position the window shows when it closes, whatever button closed it.
TEST_F(BodySheetTest, TheColourSchemeCommandTakesThePositionTheWindowShows) {
  TBody* relief =
      building.world.AddBody(bodytest::MakeReliefGrid(1, 1, 10, [](double, double) { return 0.0; }), false);
  relief->ColorShemeIDX = 2;
  engine.AddBodyToProxy(relief);
  platform::RecordingMainWindow& window = *services->MainWindow;
  // Prepares the window's answer before the click: it opens at the body's 2, which the query
  // records, and closes at 4.
  window.SetColorShemeAnswer(4);
  ClickEllipsis("Цветовая схема");
  EXPECT_EQ(relief->ColorShemeIDX, 4);
  ASSERT_EQ(window.ColorShemeQueries().size(), 1u);
  EXPECT_EQ(window.ColorShemeQueries()[0].SenderObject, relief);
  EXPECT_EQ(window.ColorShemeQueries()[0].ShemeIDX, 2);
  // Cancelled after moving to position 1: the body takes 1 all the same.
  window.SetColorShemeAnswer(std::nullopt);
  window.SetColorShemeShownOnCancel(1);
  ClickEllipsis("Цветовая схема");
  EXPECT_EQ(relief->ColorShemeIDX, 1);
  // Cancelled without a change: the scheme stays.
  window.SetColorShemeShownOnCancel(std::nullopt);
  // With no answer and no other position set, the window closes where it opened, at 1.
  ClickEllipsis("Цветовая схема");
  EXPECT_EQ(relief->ColorShemeIDX, 1);
}

TEST_F(BodySheetTest, TheComplexSourcesRowFollowsTheManualSwitchOnEveryKind) {
  for (bool manual : {false, true}) {
    // The switch belongs to the whole world and is read when a sheet is built, so it is set before
    // the bodies are shown. Two settings and six kinds make twelve sheets.
    World().SoundCommander->SoundParams.ManualCreateComplexSounds = manual;
    for (std::uint8_t tip :
         {kBodyRelief, kBodyBuilding, kBodyRoad, kBodyScreen, kBodyForest, kBodyPorosity}) {
      // The building case uses the fixture's house with its real walls; the other kinds are bare
      // bodies with just a kind and a name.
      TBody* body = tip == kBodyBuilding ? house : AddBody(tip, "тело");
      engine.AddBodyToProxy(body);
      // The kind is printed as an int because a stream writes an 8-bit unsigned value as a
      // character.
      EXPECT_EQ(Has({"Создать комплексные источники для всех помещений"}), manual) << int(tip);
      EXPECT_EQ(Has({"Цвет"}), tip != kBodyRelief) << int(tip);
      EXPECT_EQ(Has({"Прозрачность"}), tip != kBodyRelief) << int(tip);
    }
  }
}

TEST_F(BodySheetTest, AScreenAbsorbsOnlyInARoomAndItsReferenceRowsTakeNoTyping) {
  TBody* screen = AddBody(kBodyScreen, "Экран");
  engine.AddBodyToProxy(screen);
  // The screen stands in no room yet, so neither side has an absorption group.
  EXPECT_EQ(Children({}), (std::vector<std::string>{
                              "Название", "Комментарий", "Высота, м", "Коэф. звукоотражения (левая сторона)",
                              "Коэф. звукоотражения (правая сторона)", "Длина экрана, м", "КЕО",
                              "Родительский объект", "Цвет", "Прозрачность"}));
  TFloor* floor = house->AddFloor(3, 0.3, "1-й этаж");
  ASSERT_NE(floor, nullptr);
  // The link to a room is what makes the screen an indoor one and adds the two absorption groups.
  // The pointer does not own the room.
  screen->ParentRoom = floor->Rooms.front().get();
  // The left side of a screen is kept in GlobalWallProps and the right side in
  // ShieldBackSideProps.
  screen->GlobalWallProps.SoundProps.Absorption.Name = "Минвата";
  engine.AddBodyToProxy(screen);
  EXPECT_TRUE(Has({"Коэф. звукопоглощения (левая сторона)", "Ссылка"}));
  EXPECT_TRUE(Has({"Коэф. звукопоглощения (правая сторона)", "Ссылка"}));
  EXPECT_EQ(Shown({"Коэф. звукопоглощения (левая сторона)", "Материал"}), "Минвата");
  EXPECT_EQ(Shown({"Коэф. звукопоглощения (левая сторона)", "Ссылка"}), "Исходные данные");
  EXPECT_TRUE(At({"Коэф. звукопоглощения (левая сторона)", "Ссылка"}).ReadOnly);
  // Addresses are compared, not values: the group has to edit the screen's own record, since
  // changes to a copy would be lost.
  EXPECT_EQ(At({"Коэф. звукопоглощения (левая сторона)"}).Record<TSoundWallAbsorption>(),
            &screen->GlobalWallProps.SoundProps.Absorption);
  EXPECT_EQ(At({"Коэф. звукопоглощения (правая сторона)"}).Record<TSoundWallAbsorption>(),
            &screen->ShieldBackSideProps.SoundProps.Absorption);
  // The screen's reflection groups keep their edits in the screen's records.
  screen->ShieldBackSideProps.SoundProps.Reflection.Koef.isOktav = false;
  // A known value on the left side, so an edit of the right side that reached the wrong record
  // would be noticed.
  screen->GlobalWallProps.SoundProps.Reflection.Koef.EqVal = 0;
  // One overall value stands for the whole spectrum, so typing 0.25 writes 0.25 into each band of
  // the right side.
  EditAt({"Коэф. звукоотражения (правая сторона)", "Общий"}, "0.25");
  for (double band : screen->ShieldBackSideProps.SoundProps.Reflection.Koef.OktavVals)
    EXPECT_DOUBLE_EQ(band, 0.25);
  EXPECT_EQ(screen->GlobalWallProps.SoundProps.Reflection.Koef.EqVal, 0);
}

TEST_F(BodySheetTest, TheParentObjectGroupShowsTheLinkAndUnlinkingRebuildsIt) {
  auto spy = std::make_unique<CommandMainWindow>(log);
  // Kept because the next line gives the window away, and the test still has to set onCommand on
  // it later.
  CommandMainWindow* window = spy.get();
  platform::ScopedMainWindowServices scoped(std::move(spy));
  TBody* road = AddBody(kBodyRoad, "Дорога");
  engine.AddBodyToProxy(road);
  EXPECT_EQ(Shown({"Родительский объект"}), "нет");
  EXPECT_TRUE(Children({"Родительский объект"}).empty());

  road->ParentBody = house;
  engine.AddBodyToProxy(road);
  EXPECT_EQ(Shown({"Родительский объект"}), "Дом");
  EXPECT_EQ(Children({"Родительский объект"}), (std::vector<std::string>{"Поддерживать связь"}));
  EXPECT_TRUE(ReadOnly("Родительский объект"));
  // Does the unlinking that the real window would do. The test does not build the sheet again
  // afterwards, so the "нет" checked below comes from the sheet's own refill.
  window->onCommand = [road](const std::string& name) {
    if (name == "UnLinkObjects") road->ParentBody = nullptr;
  };
  // The second value icon: unlink.
  const int line = LineAt({"Родительский объект"});
  // Column 1 holds the value, and its icons are placed from the right edge of that cell. Of two
  // icons the one with index 1 is wanted, and the extra 8 moves the click from its left border to
  // its inside.
  const TCellRect cell = editor.CellRect(1, line);
  engine.MouseDown(TMouseButton::Left, {}, TProxyProperties::IconLeft(cell.Right, 2, 1) + 8,
                   editor.CellY(line));
  EXPECT_EQ(Logged("command:UnLinkObjects"), 1);
  EXPECT_EQ(Shown({"Родительский объект"}), "нет");
  EXPECT_TRUE(Children({"Родительский объект"}).empty());
}

// The road's "Добавить ИШ" asks for the width; a cancel makes nothing and a width that is no
// number is told; a width makes the source, which the command shows in the object tree with its
// properties open.
TEST_F(BodySheetTest, TheRoadSourceCommandAsksTheWidthAndTellsAWidthThatIsNoNumber) {
  platform::ScriptedUserInteraction& person = *services->Messages;
  // The road is made from an axis and not by AddBody, so that it has a width for the command to
  // propose. The axis runs 30 along x and then turns for 40 along y.
  World().WPolyLineBodyes.push_back(std::make_unique<TPolyLineBody>());
  TPolyLineBody* axis = World().WPolyLineBodyes.back().get();
  // The axis was put straight into the world's list, so its link to the world is set by hand
  // before the road is made.
  axis->ParentWorld = &World();
  axis->AddPoints({MakeXYZ(30, 0, 0), MakeXYZ(60, 0, 0), MakeXYZ(60, 40, 0)});
  TBody* road = axis->MakeRoadBody(6, 0.1);
  ASSERT_NE(road, nullptr);
  engine.AddBodyToProxy(road);
  // Answers are used in the order they are queued: the first click meets the cancel, the second
  // the text "abc".
  person.QueueInput(std::nullopt);
  person.QueueInput("abc");
  {
    // Watches the boxes until the closing brace, so the successful request at the end of the test
    // is not among them. Two questions and one error make three.
    const testsupport::ScopedSeeingPerson eyes(person, "road-width");
    ClickEllipsis("Добавить ИШ");
    ClickEllipsis("Добавить ИШ");
    ASSERT_EQ(eyes.Boxes().size(), 3u) << "asked twice, then told";
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(eyes.Boxes()[i].text, "Введите ширину дороги, м");
      EXPECT_FALSE(eyes.Boxes()[i].proposal.empty()) << "the road's own width is proposed";
    }
    EXPECT_EQ(eyes.Boxes()[2].text, "Неправильно введено число!");
  }
  std::vector<std::string> shown;
  for (const platform::ShownText& text : person.Shown()) shown.push_back(text.text);
  EXPECT_EQ(shown, (std::vector<std::string>{"Введите ширину дороги, м", "Введите ширину дороги, м",
                                             "Неправильно введено число!"}));
  // Both queued answers were used, so each click really did ask.
  EXPECT_EQ(person.PendingInputs(), 0);
  // Neither the cancel nor the bad number may leave a trace: no source in the world, no link on
  // the road and no refresh of the tree.
  EXPECT_TRUE(World().SoundCommander->Sounds.empty());
  EXPECT_TRUE(road->LinkedSounds.empty());
  EXPECT_EQ(services->MainWindow->TreeRefreshes(), 0);

  // A decimal comma is accepted in the width.
  person.QueueInput("7,5");
  ClickEllipsis("Добавить ИШ");
  ASSERT_EQ(World().SoundCommander->Sounds.size(), 1u);
  EXPECT_EQ(road->LinkedSounds.size(), 1u);
  EXPECT_EQ(services->MainWindow->TreeRefreshes(), 1);
  EXPECT_EQ(services->MainWindow->PropertiesShown(), 1);
  // Three texts came from the first two clicks, and this one adds only its question.
  EXPECT_EQ(person.Shown().size(), 4u) << "asked once more, nothing told";
}

TEST_F(BodySheetTest, AGroundAreaTakesAGroundFactorFromZeroToOne) {
  TBody* area = AddBody(kBodyPorosity, "Газон");
  area->Gval = 0.5;
  // The cases run in this order on one area, so a refused entry must keep what the case before
  // left: 0.5 survives both the 1.5 and the word. A comma works as the decimal sign, and the limit
  // 1 itself is allowed.
  const struct {
    const char* typed;
    double kept;
    bool refused;
  } cases[] = {{"1.5", 0.5, true}, {"трава", 0.5, true}, {"0,35", 0.35, false}, {"1", 1.0, false}};
  for (const auto& c : cases) {
    engine.AddBodyToProxy(area);
    // Messages pile up over the cases, so each case is judged by how many it adds.
    const std::size_t before = Messages().size();
    EditAt({"Значение G (от 0 до 1)"}, c.typed);
    EXPECT_DOUBLE_EQ(area->Gval, c.kept) << c.typed;
    const auto messages = Messages();
    EXPECT_EQ(messages.size(), before + (c.refused ? 1 : 0)) << c.typed;
    // Calling back() on an empty vector is undefined, so a missing message has to fail in the
    // count above and not here.
    if (c.refused && !messages.empty()) {
      EXPECT_EQ(messages.back(), "Нужно ввести число в диапазоне от 0 до 1");
    }
  }
  // One refresh for each of the four entries: a refused value sends the command just as an
  // accepted one does.
  EXPECT_EQ(Logged("command:RefreshBody"), 4);
}

TEST_F(BodySheetTest, TheBuildingsBaseHeightMovesItsLowestPoint) {
  engine.AddBodyToProxy(house);
  EditAt({"Высота основания здания, м"}, "3");
  // The first corner of the bounding box is the lowest one, so its z is the height of the base.
  EXPECT_DOUBLE_EQ(house->BoundBox[0].z, 3);
  EXPECT_EQ(Shown({"Высота основания здания, м"}), "3");
  EXPECT_EQ(Logged("command:RefreshBody"), 1);
}

TEST_F(BodySheetTest, StoreysLimitHowLowTheBuildingMayBecome) {
  engine.AddBodyToProxy(house);
  // A building without storeys shows an empty count and not 0.
  EXPECT_EQ(Shown({"Этажи"}), "");
  EXPECT_FALSE(Has({"Обновить контуры этажей"}));
  ASSERT_NE(house->AddFloor(3, 0.3, "1-й этаж"), nullptr);
  ASSERT_NE(house->AddFloor(3, 0.3, "2-й этаж"), nullptr);
  // The storeys were added directly to the house, so the sheet has to be built again to count
  // them.
  engine.AddBodyToProxy(house);
  EXPECT_EQ(Shown({"Этажи"}), "2");
  EXPECT_TRUE(Has({"Обновить контуры этажей"}));
  // Two storeys of 3 with a further 0.3 each do not fit into 6 but do fit into 7, so this height
  // is refused and the later one is taken.
  EditAt({"Высота здания, м"}, "6");
  EXPECT_EQ(Messages().back(), "Нельзя настолько уменьшить высоту здания - мешают этажи!");
  EXPECT_DOUBLE_EQ(house->BodyHeight, 20);
  EXPECT_EQ(Shown({"Высота здания, м"}), "20");
  EditAt({"Высота здания, м"}, "7");
  // Measured on the geometry between the lowest and highest corners, so the body itself must have
  // shrunk and not only its height field.
  EXPECT_DOUBLE_EQ(house->BoundBox[1].z - house->BoundBox[0].z, 7);
}

TEST_F(BodySheetTest, TheFacadeCommonsAbsorbOnlyInARoomAndTheOpeningsFollowTheDaylightMethod) {
  // The daylight method decides the last row of the openings' group: method 0 gives the safety
  // factor, and method 1, set further down, the maintenance factor.
  World().Params.KEOParams.CalcMethod = 0;
  engine.AddBodyToProxy(house);
  EXPECT_EQ(Children({"Общие свойства для внешних стен"}),
            (std::vector<std::string>{"Толщина, м", "Особые свойства", "КЕО", "Коэф. звукоотражения"}));
  EXPECT_EQ(Children({"Общие свойства для потолка помещений"}),
            (std::vector<std::string>{"Особые свойства", "КЕО", "Акустические свойства"}));
  EXPECT_EQ(Children({"Общие свойства для проёмов"}),
            (std::vector<std::string>{"Особые свойства", "КЕО", "Акустические свойства"}));
  EXPECT_EQ(Children({"Общие свойства для проёмов", "КЕО"}).back(), "Коэф.запаса");
  EXPECT_EQ(Children({}).back(), "Прозрачность");

  TFloor* floor = house->AddFloor(3, 0.3, "1-й этаж");
  ASSERT_NE(floor, nullptr);
  TBody* inner = AddBody(kBodyBuilding, "Кабина");
  // The inner body now stands in a room of the house, so its outer walls gain the absorption group
  // that the house's own walls lack.
  inner->ParentRoom = floor->Rooms.front().get();
  World().Params.KEOParams.CalcMethod = 1;
  engine.AddBodyToProxy(inner);
  EXPECT_TRUE(Has({"Общие свойства для внешних стен", "Коэф. звукопоглощения", "Ссылка"}));
  EXPECT_EQ(Children({"Общие свойства для проёмов", "КЕО"}).back(), "Коэф. эксплуатации, MF");
}

// A band edit of a building's common record reaches every element that follows it and none
// with properties of its own.
TEST_F(BodySheetTest, ACommonRecordReachesTheElementsWithoutOwnProperties) {
  TFloor* floor = house->AddFloor(3, 0.3, "1-й этаж");
  ASSERT_NE(floor, nullptr);
  TRoom* room = floor->Rooms.front().get();
  // A second storey is there for the floor slab case, which needs two rooms: one whose slab
  // follows the common record and one whose slab has its own.
  TFloor* upper = house->AddFloor(3, 0.3, "2-й этаж");
  ASSERT_NE(upper, nullptr);
  TRoom* upperRoom = upper->Rooms.front().get();
  TRoomWall* facing = room->RoomWalls[0].get();
  TRoomWall* other = room->RoomWalls[1].get();
  // The two openings sit in different walls, so the case for openings also has one that follows
  // and one that does not.
  TGap* window = facing->MakeGap(1, 1, 1, 1);
  TGap* door = other->MakeGap(1, 2, 1, 0);
  ASSERT_NE(window, nullptr);
  ASSERT_NE(door, nullptr);
  TWall* wall0 = house->Walls[0].get();
  TWall* wall1 = house->Walls[1].get();
  // Each case names a group of the sheet, the common record it edits, an element that follows that
  // record and one that does not. The accessors return references so that values are read live
  // after the edit. The lambdas have to spell out that return type, because a deduced one would be
  // a plain value, which cannot bind to the reference.
  const struct {
    const char* name;
    std::vector<std::string> group;
    std::function<TSoundKoef&(TBody&)> common;
    std::function<TSoundKoef&()> follower;
    std::function<TSoundKoef&()> owner;
    std::function<void()> makeOwn;
  } cases[] = {
      {"facade walls",
       {"Общие свойства для внешних стен", "Коэф. звукоотражения"},
       [](TBody& b) -> TSoundKoef& { return b.GlobalWallProps.SoundProps.Reflection.Koef; },
       [&]() -> TSoundKoef& { return wall0->Props.SoundProps.Reflection.Koef; },
       [&]() -> TSoundKoef& { return wall1->Props.SoundProps.Reflection.Koef; },
       [&] {
         // NoDefault set to false means the element follows the common record, and true means it
         // keeps its own. Both flags are set here, so the case does not depend on the defaults.
         wall0->Props.NoDefault = false;
         wall1->Props.NoDefault = true;
       }},
      {"room walls",
       {"Общие свойства для внутренних стен", "Акустические свойства", "Звукоизоляция, дБ"},
       [](TBody& b) -> TSoundKoef& { return b.GlobalRoomWallProps.SoundProps.Isolation.Koef; },
       [&]() -> TSoundKoef& { return other->Props.SoundProps.Isolation.Koef; },
       [&]() -> TSoundKoef& { return facing->Props.SoundProps.Isolation.Koef; },
       [&] {
         // The roles follow the order of the accessors above: the second wall of the room follows,
         // and the first keeps its own values.
         other->Props.NoDefault = false;
         facing->Props.NoDefault = true;
       }},
      {"floor slab",
       {"Общие свойства для пола помещений", "Акустические свойства", "Коэф. звукопоглощения"},
       [](TBody& b) -> TSoundKoef& { return b.GlobalRoomFloorProps.SoundProps.Absorption.Koef; },
       [&]() -> TSoundKoef& { return room->RoomFloorWall->Props.SoundProps.Absorption.Koef; },
       [&]() -> TSoundKoef& { return upperRoom->RoomFloorWall->Props.SoundProps.Absorption.Koef; },
       [&] {
         // The lower room's slab follows, and the upper room's slab keeps its own values.
         room->RoomFloorWall->Props.NoDefault = false;
         upperRoom->RoomFloorWall->Props.NoDefault = true;
       }},
      {"openings",
       {"Общие свойства для проёмов", "Акустические свойства", "Звукоизоляция, дБ"},
       [](TBody& b) -> TSoundKoef& { return b.GlobalGapProps.SoundProps.Isolation.Koef; },
       [&]() -> TSoundKoef& { return window->Props.SoundProps.Isolation.Koef; },
       [&]() -> TSoundKoef& { return door->Props.SoundProps.Isolation.Koef; },
       [&] {
         window->Props.NoDefault = false;
         door->Props.NoDefault = true;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The flags have to be set before the edit, because they decide which elements the edit is
    // passed on to.
    c.makeOwn();
    // A mark that differs from the typed 0.33, so an owner overwritten by the edit is noticed.
    // Index 4 is the 500 Hz band, counting 31.5, 63, 125, 250 and 500 from 0.
    c.owner().OktavVals[4] = 5;
    engine.AddBodyToProxy(house);
    // A value both an absorption coefficient (a share of the sound) and an insulation (dB) can take.
    EditAt(Under(c.group, "500 Гц"), "0.33");
    EXPECT_EQ(c.common(*house).OktavVals[4], 0.33);
    EXPECT_EQ(c.follower().OktavVals[4], 0.33);
    EXPECT_EQ(c.owner().OktavVals[4], 5);
  }
}

TEST_F(BodySheetTest, TheCommonValueReachesTheFacadeWallsWithNineNewBands) {
  TSoundKoef& common = house->GlobalWallProps.SoundProps.Reflection.Koef;
  // The record is described by one overall value instead of separate bands, and it is set so
  // before the sheet is built.
  common.isOktav = false;
  for (const auto& wall : house->Walls) wall->Props.NoDefault = false;
  engine.AddBodyToProxy(house);
  // One typed number has to become nine equal bands in the common record and then arrive in every
  // wall.
  EditAt({"Общие свойства для внешних стен", "Коэф. звукоотражения", "Общий"}, "0.3");
  for (const auto& wall : house->Walls)
    for (double band : wall->Props.SoundProps.Reflection.Koef.OktavVals) EXPECT_DOUBLE_EQ(band, 0.3);
}

TEST_F(BodySheetTest, AFacadeMaterialFillsTheCoefficientsAndReachesTheFacadeWalls) {
  for (const auto& wall : house->Walls) wall->Props.NoDefault = false;
  // The last wall keeps its own properties and serves as the counterexample: the new material must
  // not reach it.
  house->Walls.back()->Props.NoDefault = true;
  engine.AddBodyToProxy(house);
  // Typing a known material also fills in the two coefficients, 0.4 for the material and 0.3 for
  // the facade, and both the name and the coefficient pass on to the walls that follow.
  EditAt({"Общие свойства для внешних стен", "КЕО", "Материал фасада"}, "Кирпич");
  EXPECT_EQ(Shown({"Общие свойства для внешних стен", "КЕО", "Коэф.отр. материала"}), "0.4");
  EXPECT_EQ(Shown({"Общие свойства для внешних стен", "КЕО", "Коэф.отр.фасада"}), "0.3");
  EXPECT_EQ(house->Walls.front()->Props.FasadMaterialName, "Кирпич");
  EXPECT_DOUBLE_EQ(house->Walls.front()->Props.KoefOtrFas, 0.3);
  EXPECT_NE(house->Walls.back()->Props.FasadMaterialName, "Кирпич");

  // This name brings no coefficients with it: the name is stored as typed, and the 0.3 from the
  // brick before it stays.
  EditAt({"Общие свойства для внешних стен", "КЕО", "Материал фасада"}, "Мрамор");
  EXPECT_EQ(house->GlobalWallProps.FasadMaterialName, "Мрамор");
  EXPECT_DOUBLE_EQ(house->GlobalWallProps.KoefOtrFas, 0.3);

  EditAt({"Общие свойства для проёмов", "КЕО", "Светопропускающий материал"}, "Стекло");
  // Editing the coefficient by hand must not wipe out the material name typed just before it.
  EditAt({"Общие свойства для проёмов", "КЕО", "t1"}, "0.5");
  EXPECT_EQ(house->GlobalGapProps.tau1Name, "Стекло");
  EXPECT_EQ(Shown({"Общие свойства для проёмов", "КЕО", "Светопропускающий материал"}), "Стекло");
}

}  // namespace
