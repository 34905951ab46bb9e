// The sheets of storeys, rooms, openings, room walls, slabs and facade walls, edited as a person
// does: own or common properties, the daylight method's rows, the room's acoustic method and
// absorbers, and the commands that add and remove rows.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "daylight/RoomDaylight.h"
#include "factors/InsolationLib.h"
#include "noise/model/AcousticProps.h"
#include "noise/model/SoundCalcParams.h"
#include "noise/model/SoundCommander.h"
#include "platform/NumberFormat.h"
#include "platform/ScriptedUserInteraction.h"
#include "support/SeeingPerson.h"
#include "views/inspector/SurfaceSheetsFixture.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"
#include "world/bodies/Wall.h"

namespace {

using interiortest::AddRoom;
using interiortest::Rect;

// Drives the sheets of a storey, its rooms, walls, openings and slabs, and checks three things:
// which rows appear, what an edit writes into the model, and what the log or the scripted person
// receives. The constructor makes one building with one storey and takes its first room; tests add
// openings, a second storey or a body inside the room as they need. Rows are addressed by a path
// of captions, and an empty path means the top level. After a change made directly on the model a
// test adds the object to the engine again, because the rows depend on its state at that moment.
class InteriorSheetTest : public surfacesheettest::SurfaceSheetFixture {
 protected:
  InteriorSheetTest() {
    // The fake editor reports 100 visible rows by default; with 1000 the long nested sheets fit
    // into the view.
    editor.VisibleRows = 1000;
    house = building.body;
    floor = house->AddFloor(3, 0.3, "1-й этаж");
    room = floor->Rooms.front().get();
  }
  TWorld& World() { return building.world; }
  // The first room wall of the room that lies on no facade: a room against the south facade
  // whose north wall stands inside the building.
  TRoomWall* InnerWall(TRoom*& inner) {
    // Each call adds one more storey to the house. The storey is 2.7 m high, and its rooms start
    // with that height.
    TFloor* second = interiortest::AddPlainFloor(*house, Rect(0, 0, 20, 10), 3.6, 2.7);
    // The room is 4 m by 3.5 m. Its south side at y 0.5 lies close enough to the facade at y 0 to
    // belong to it, while the north side at y 4 is far from the facade at y 10.
    inner = AddRoom(*second, Rect(2, 0.5, 6, 4), "Кабинет");
    // BodyWall links a room wall to the facade wall it lies on, so a null link marks an inner
    // wall. The room is handed back through the parameter even when no such wall is found, and
    // callers check the returned pointer.
    for (const auto& wall : inner->RoomWalls)
      if (wall->BodyWall == nullptr) return wall.get();
    return nullptr;
  }

  interiortest::BuildingWorld building{20, 10, 20};
  TBody* house = nullptr;
  TFloor* floor = nullptr;
  TRoom* room = nullptr;
};

TEST_F(InteriorSheetTest, TheStoreyShowsItsUndoRowOnlyWithSnapshots) {
  ASSERT_NE(floor, nullptr);
  engine.AddFloorToProxy(floor);
  EXPECT_EQ(Children({}), (std::vector<std::string>{"Название", "Толщина основания, м", "Высота, м",
                                                    "Помещений", "Очистить этаж"}));
  EXPECT_EQ(Shown({"Помещений"}), "1");
  // Leaves one snapshot, and the undo row shows that number. The row is absent from the first list
  // because there was nothing to roll back.
  floor->SaveLastFloorGeometry();
  // This setting brings the extra command row at the end of the sheet; it has to be set before the
  // sheet is built again.
  World().SoundCommander->SoundParams.ManualCreateComplexSounds = true;
  engine.AddFloorToProxy(floor);
  EXPECT_EQ(Shown({"Отмена изменений геометрии"}), "1");
  ASSERT_EQ(At({"Отмена изменений геометрии"}).ValueActions.size(), 1u);
  EXPECT_EQ(At({"Отмена изменений геометрии"}).ValueActions[0]->Caption(), "Откат изменений геометрии");
  EXPECT_EQ(Children({}).back(), "Создать комплексные источники для всех помещений");
  EditAt({"Название"}, "Цоколь");
  EXPECT_EQ(floor->Name, "Цоколь");
  EXPECT_EQ(Logged("command:RefreshGuide"), 1);
}

TEST_F(InteriorSheetTest, TheRoomsAcousticMethodAddsFourRowsBeforeTheAbsorbers) {
  engine.AddRoomToProxy(room);
  EXPECT_EQ(Children({"Акустика"}), (std::vector<std::string>{"Тип помещения", "Тип территории за окном",
                                                              "Метод расчёта", "Штучные звукопоглотители"}));
  // The method is typed by its name and stored as code 1. The test does not add the room again, so
  // the edit alone has to bring the four new rows.
  EditAt({"Акустика", "Метод расчёта"}, "СП 254.1325800.2016");
  EXPECT_EQ(room->SoundProps.CalcMethod, 1);
  EXPECT_EQ(Children({"Акустика"}),
            (std::vector<std::string>{"Тип помещения", "Тип территории за окном", "Метод расчёта",
                                      "Объём предметов в помещении, м3", "Температура в помещении, °C",
                                      "Влажность в помещении, %", "Средний коэф. звукопоглощения",
                                      "Штучные звукопоглотители"}));
  EXPECT_EQ(At({"Акустика", "Средний коэф. звукопоглощения"}).PickList.size(), 4u);
  // Pick list entries have the form "text=code"; code 0 stands for the coefficient worked out from
  // the surfaces.
  EXPECT_EQ(At({"Акустика", "Средний коэф. звукопоглощения"}).PickList.front(),
            "Расчёт по характеристикам поверхностей=0");
  EditAt({"Акустика", "Температура в помещении, °C"}, "18");
  EXPECT_DOUBLE_EQ(room->SoundProps.Temperature, 18);
}

TEST_F(InteriorSheetTest, TheRoomAndTerritoryKindsSplitByRoomFlag) {
  auto& kinds = World().SoundCommander->MicrofTips;
  // Starts from an empty list, so the expected pick lists hold just the three kinds made here.
  kinds.clear();
  for (auto [tip, isRoom, name] : {std::tuple{1, false, "Территория"}, std::tuple{2, true, "Жилая комната"},
                                   std::tuple{3, true, "Офис"}}) {
    TNMicrofTips kind;
    kind.Tip = tip;
    kind.isPom = isRoom;
    kind.Name = name;
    kinds.push_back(kind);
  }
  // Code 3 belongs to "Офис" and is shown by that name. Code 7 in the next line matches none of
  // the three kinds, so its row falls back to the bare number.
  room->SoundProps.FlatTip = 3;
  room->SoundProps.TerrTip = 7;
  engine.AddRoomToProxy(room);
  EXPECT_EQ(At({"Акустика", "Тип помещения"}).PickList,
            (std::vector<std::string>{"Жилая комната=2", "Офис=3"}));
  EXPECT_EQ(At({"Акустика", "Тип территории за окном"}).PickList, (std::vector<std::string>{"Территория=1"}));
  EXPECT_EQ(Shown({"Акустика", "Тип помещения"}), "Офис");
  EXPECT_EQ(Shown({"Акустика", "Тип территории за окном"}), "7") << "a code of no kind shows as it is";
}

TEST_F(InteriorSheetTest, AbsorbersAreNumberedFromOneWithTagsFromZero) {
  engine.AddRoomToProxy(room);
  EXPECT_EQ(Shown({"Акустика", "Штучные звукопоглотители"}), "0");
  EXPECT_TRUE(Children({"Акустика", "Штучные звукопоглотители"}).empty());
  ASSERT_EQ(At({"Акустика", "Штучные звукопоглотители"}).ValueActions.size(), 1u);
  EXPECT_EQ(At({"Акустика", "Штучные звукопоглотители"}).ValueActions[0]->Caption(),
            "Добавить штучный звукопоглотитель");
  // The list grows behind the sheet, so the room is added again below. The second absorber has
  // index 1, caption "№2" and Tag 1: the caption counts from one, the tag from zero.
  room->SoundProps.Absorbers.resize(2);
  room->SoundProps.Absorbers[1].Name = "Кресло";
  engine.AddRoomToProxy(room);
  EXPECT_EQ(Children({"Акустика", "Штучные звукопоглотители"}), (std::vector<std::string>{"   №1", "   №2"}));
  EXPECT_EQ(At({"Акустика", "Штучные звукопоглотители", "   №1"}).Tag, 0);
  EXPECT_EQ(At({"Акустика", "Штучные звукопоглотители", "   №2"}).Tag, 1);
  ASSERT_EQ(At({"Акустика", "Штучные звукопоглотители", "   №2"}).NameActions.size(), 1u);
  EXPECT_EQ(At({"Акустика", "Штучные звукопоглотители", "   №2"}).NameActions[0]->Caption(),
            "Удалить штучный звукопоглотитель");
  EXPECT_EQ(Shown({"Акустика", "Штучные звукопоглотители", "   №2", "Название"}), "Кресло");
  // One row for each of the nine octave bands.
  EXPECT_EQ(
      Children({"Акустика", "Штучные звукопоглотители", "   №2", "Эквивалентная площадь звукопоглощения, м2"})
          .size(),
      9u);
  EditAt({"Акустика", "Штучные звукопоглотители", "   №2", "Эквивалентная площадь звукопоглощения, м2",
          "125 Гц"},
         "0.8");
  // The band's place in the array follows the octaves: 125 Hz has index 2, so 250, 500 and 1000 Hz
  // have 3, 4 and 5. Writing to Absorbers[1] also shows that the edit reached the second absorber.
  EXPECT_DOUBLE_EQ(room->SoundProps.Absorbers[1].ASurface[2], 0.8);
}

TEST_F(InteriorSheetTest, TheRoomsDaylightPointShowsTheFloorLevelPlusItsHeight) {
  room->Centroid.z = 3.3;
  room->CalcPointHeight = 0.8;
  // The 99 is there to be ignored. The Z row is worked out as the floor level plus the point's
  // height, 3.3 + 0.8 = 4.1, and a sheet that read CalcPoint.z would show 99.
  room->CalcPoint = TXYZ{4, 5, 99};
  room->LightProps.RoomTypeName = "Жилая комната";
  room->LightProps.KEObok = 0.5;
  engine.AddRoomToProxy(room);
  EXPECT_EQ(Shown({"КЕО", "Расчётная точка КЕО", "Z"}), "4.1");
  for (const char* axis : {"X", "Y", "Z"})
    EXPECT_TRUE(At({"КЕО", "Расчётная точка КЕО", axis}).ReadOnly) << axis;
  EXPECT_EQ(Shown({"КЕО", "Тип помещения"}), "Жилая комната");
  ASSERT_EQ(At({"КЕО"}).NameActions.size(), 1u);
  EXPECT_EQ(At({"КЕО"}).NameActions[0]->Caption(), "Расчёт КЕО");
  ASSERT_EQ(At({"КЕО", "Тип помещения"}).NameActions.size(), 1u);
  EXPECT_EQ(At({"КЕО", "Тип помещения"}).NameActions[0]->Caption(), "Изменить тип помещения");
  EXPECT_EQ(Shown({"КЕО", "Тип помещения", "Норматив по КЕО,%"}), "0.5");
  EXPECT_EQ(Shown({"Площадь помещения, м2"}), FormatFloat("0.##", room->RoomSurface));
}

// The room's daylight factor is shown only when a calculation found it: before any, and after a
// calculation refused for want of rows of table Б.6 (a tall house in front of the window), the
// sheet reads "не рассчитан".
TEST_F(InteriorSheetTest, TheRoomsDaylightFactorIsShownOnlyOnceCalculated) {
  TRoomWall* wall = room->RoomWalls[0].get();
  wall->MakeGap(1.5, 1.5, 2, 0.8);
  // The calculation runs outside the sheet, so the room is added again before each reading. The
  // row has to be read-only in all three states.
  const auto shown = [this] {
    engine.AddRoomToProxy(room);
    EXPECT_TRUE(At({"КЕО", "Значение КЕО"}).ReadOnly);
    return Shown({"КЕО", "Значение КЕО"});
  };
  EXPECT_EQ(shown(), "не рассчитан");

  DoKEOCalc(*room);
  ASSERT_TRUE(room->KEOCalculated);
  ASSERT_GT(room->GlobalKEO, 0);
  // The row holds a formatted number that may have fewer digits than GlobalKEO, hence the
  // tolerance.
  EXPECT_NEAR(SafeStrToFloat(shown()), room->GlobalKEO, 0.01);

  // A house 20 m high, 15 m out from the window's wall and wider than the view.
  const TXYZ mid = MakeXYZ((wall->v1->pnt.x + wall->v2->pnt.x) / 2, (wall->v1->pnt.y + wall->v2->pnt.y) / 2, 0);
  // The wall's normal points into the room, so it is turned round to get the direction outwards.
  const TXYZ out = MakeXYZ(-wall->Normal.x, -wall->Normal.y, 0);
  // The centre lies 25 m out and the house reaches 10 m back towards the window, which leaves the
  // gap of 15 m.
  const TXYZ centre = MakeXYZ(mid.x + 25 * out.x, mid.y + 25 * out.y, 0);
  // Both sizes are halves: the house is 120 m wide and 20 m deep.
  const double across = 60;
  const double deep = 10;
  // The direction runs along one axis, so its parts choose which half size goes to x and which to
  // y. For a wall facing (0, -1), dx is 60 and dy is 10.
  const double dx = std::fabs(out.x) * deep + std::fabs(out.y) * across;
  const double dy = std::fabs(out.y) * deep + std::fabs(out.x) * across;
  TBody* opposite = bodytest::AddBuilding(World(), centre.x - dx, centre.y - dy, centre.x + dx, centre.y + dy, 0, 20);
  World().ArrangeBodyBounds(opposite, true);
  DoKEOCalc(*room);
  ASSERT_FALSE(room->KEOCalculated);
  // Checks that the refusal came from the missing table rows, as some other failure would clear
  // KEOCalculated too.
  ASSERT_NE(room->KEORefusal.find("в таблице Б.6 не задан"), std::string::npos) << room->KEORefusal;
  // The first calculation had found a number; after the refusal the sheet must not go on showing
  // it.
  EXPECT_EQ(shown(), "не рассчитан");
}

TEST_F(InteriorSheetTest, TheRoomHeightGoesThroughTheRoomsChangeOnly) {
  engine.AddRoomToProxy(room);
  // A comma is accepted as the decimal separator.
  EditAt({"Высота помещения, м"}, "2,5");
  EXPECT_DOUBLE_EQ(room->RoomHeight, 2.5);
  EditAt({"Высота помещения, м"}, "высоко");
  EXPECT_DOUBLE_EQ(room->RoomHeight, 2.5);
  // Both edits ask for a refresh of the body, the refused text as well as the accepted number.
  EXPECT_EQ(Logged("command:RefreshBody"), 2);
}

TEST_F(InteriorSheetTest, AWallWindowCommandIsOfferedOnlyForAWallWithoutOpenings) {
  TRoomWall* wall = room->RoomWalls[0].get();
  engine.AddRoomWallToProxy(wall);
  EXPECT_EQ(Shown({"Внешняя стена"}), "Да");
  ASSERT_TRUE(Has({"Окно во всю стену"}));
  ClickEllipsis("Окно во всю стену");
  EXPECT_EQ(wall->Gaps.size(), 1u);
  // The command row depends on the wall having no openings, and that is looked at when the sheet
  // is built.
  engine.ReAddValuseList();
  EXPECT_FALSE(Has({"Окно во всю стену"}));

  TRoom* inner = nullptr;
  TRoomWall* inside = InnerWall(inner);
  ASSERT_NE(inside, nullptr);
  // An inner wall gets the command too: the row depends on the openings and not on whether the
  // wall is an outer one.
  engine.AddRoomWallToProxy(inside);
  EXPECT_EQ(Shown({"Внешняя стена"}), "Нет");
  EXPECT_TRUE(Has({"Окно во всю стену"}));
}

// Sizes typed into an opening's sheet that leave its wall are taken back and the person is told
// why; a whole-wall window higher than its room is refused the same way.
TEST_F(InteriorSheetTest, OpeningsThatDoNotFitTheirWallAreToldAndNotMade) {
  // The overrun is appended to this text without a leading zero, so half a metre reads ".5 м". The
  // line breaks are \n\r, in that order.
  const std::string widthOverrun =
      "Ширина окна с учётом сдвига от начальной точки стены\n\rпревышает максимально возможную на ";
  const std::string heightOverrun =
      "Высота окна с учётом высоты подоконника\n\rпревышает максимально возможную на ";
  platform::ScriptedUserInteraction& person = *services->Messages;
  TRoom* inner = nullptr;
  // Called for the room it makes; the inner wall itself is not used here.
  ASSERT_NE(InnerWall(inner), nullptr);
  ASSERT_NEAR(inner->RoomHeight, 2.7, 1e-9);
  TRoomWall* wall = interiortest::WallAlong(*inner, MakeXYZ(2, 0.5, 0), MakeXYZ(6, 0.5, 0));  // 4 m
  ASSERT_NE(wall, nullptr);
  // The opening is 1.2 m wide and 1.5 m high, 2 m from the start of the wall, with its sill at 0.9
  // m. It fits the wall of 4 m by 2.7 m.
  TGap* gap = wall->MakeGap(1.2, 1.5, 2, 0.9);
  ASSERT_NE(gap, nullptr);
  engine.AddGapToProxy(gap);
  {
    const testsupport::ScopedSeeingPerson eyes(person, "sheet-opening-refused");
    // 2 + 2.5 = 4.5 m along a wall of 4 m, which is 0.5 m too far.
    EditAt({"Ширина, м"}, "2.5");
    // 1.45 + 1.5 = 2.95 m against a height of 2.7 m, which is 0.25 m too high.
    EditAt({"Высота подоконника, м"}, "1.45");
    ASSERT_EQ(eyes.Boxes().size(), 2u);
    EXPECT_EQ(eyes.Boxes()[0].text, widthOverrun + ".5 м\n\rДействие отменено!");
    EXPECT_EQ(eyes.Boxes()[1].text, heightOverrun + ".25 м\n\rДействие отменено!");
  }
  EXPECT_EQ(person.Messages(), (std::vector<std::string>{widthOverrun + ".5 м\n\rДействие отменено!",
                                                         heightOverrun + ".25 м\n\rДействие отменено!"}));
  // Both sizes are back at the values from before the edits.
  EXPECT_NEAR(gap->GapWidth, 1.2, 1e-9);
  EXPECT_NEAR(gap->ZShift, 0.9, 1e-9);

  // A room lowered to 2.2 m under its storey of 2.7 m.
  inner->RoomHeight = 2.2;
  TRoomWall* plain = interiortest::WallAlong(*inner, MakeXYZ(6, 0.5, 0), MakeXYZ(6, 4, 0));
  ASSERT_NE(plain, nullptr);
  engine.AddRoomWallToProxy(plain);
  ClickEllipsis("Окно во всю стену");
  // The window takes the storey's height of 2.7 m, so it overruns the lowered room by 0.5 m. The
  // text has no "Действие отменено!" because no opening was made that would have to be put back.
  EXPECT_EQ(person.Messages().back(), heightOverrun + ".5 м");
  EXPECT_TRUE(plain->Gaps.empty());
}

// The wall's "Создать источник шума из помещения": a second source on the same wall is made only
// when the person says yes; a window that has its source says so and makes none.
TEST_F(InteriorSheetTest, TheCompositeSourceCommandsAskBeforeADuplicateAndTellARefusal) {
  TRoomWall* wall = room->RoomWalls[0].get();
  ASSERT_NE(wall->BodyWall, nullptr);
  // Counts the sources of the whole world, so a source made anywhere by mistake would be noticed.
  const auto sources = [this] { return World().SoundCommander->Sounds.size(); };
  platform::ScriptedUserInteraction& person = *services->Messages;
  engine.AddRoomWallToProxy(wall);
  ClickEllipsis("Создать источник шума из помещения");
  ASSERT_EQ(sources(), 1u);
  EXPECT_TRUE(person.Shown().empty());
  // The answer has to be queued before the click, because the question is asked and answered while
  // the command runs.
  person.QueueAnswer(platform::Answer::No);
  ClickEllipsis("Создать источник шума из помещения");
  EXPECT_EQ(sources(), 1u);
  person.QueueAnswer(platform::Answer::Yes);
  ClickEllipsis("Создать источник шума из помещения");
  EXPECT_EQ(sources(), 2u);
  // Three clicks but two questions: the first one had nothing to duplicate and asked nothing.
  ASSERT_EQ(person.Shown().size(), 2u);
  for (const platform::ShownText& shown : person.Shown()) {
    EXPECT_EQ(shown.kind, platform::ShownText::Kind::Question);
    EXPECT_EQ(shown.text, "Уже есть источник с такими параметрами. Создать ещё один?");
  }

  TGap* gap = wall->MakeGap(1.5, 1.5, 2, 0.8);
  engine.AddGapToProxy(gap);
  // The wall already has two sources, yet the opening gets its first one without a question; its
  // own source is what counts.
  ClickEllipsis("Создать источник шума из помещения");
  EXPECT_EQ(sources(), 3u);
  ClickEllipsis("Создать источник шума из помещения");
  EXPECT_EQ(sources(), 3u);
  EXPECT_EQ(person.Messages(), std::vector<std::string>{"У этого проёма уже есть комплексный источник!"});
  // Both queued answers were used up by the wall's questions, and the opening's refusal was a
  // plain message that needed none.
  EXPECT_EQ(person.PendingAnswers(), 0);
}

TEST_F(InteriorSheetTest, UncheckingOwnPropertiesOfAFacadeRoomWallTakesTheCommonRecordAndTheFacadeThickness) {
  TRoomWall* wall = room->RoomWalls[0].get();
  ASSERT_NE(wall->BodyWall, nullptr);
  // Makes the facade's thickness a known number, to be told apart from the thickness in the common
  // record.
  wall->BodyWall->Props.Width = 0.6;
  // The flag has to be set first, so that the toggle below unchecks it.
  wall->Props.NoDefault = true;
  house->GlobalRoomWallProps.SoundProps.Isolation.Koef.OktavVals[5] = 51;
  house->GlobalRoomWallProps.FasadMaterialName = "Штукатурка";
  engine.AddRoomWallToProxy(wall);
  ToggleAt({"Особые свойства"});
  EXPECT_EQ(wall->Props.SoundProps.Isolation.Koef.OktavVals[5], 51);
  EXPECT_EQ(wall->Props.FasadMaterialName, "Штукатурка");
  // Thickness is the exception: the other properties come from the building's common record, while
  // this one follows the facade wall the room wall lies on.
  EXPECT_DOUBLE_EQ(wall->Props.Width, 0.6);
}

TEST_F(InteriorSheetTest, AnOwnThicknessKeepsTheFlagEvenWhenTheCommonValueComesBack) {
  TRoom* inner = nullptr;
  TRoomWall* wall = InnerWall(inner);
  ASSERT_NE(wall, nullptr);
  ASSERT_FALSE(wall->Props.NoDefault);
  // Taken as the text a person would type, so the second edit enters the common value again.
  const std::string common = FormatFloat("0.##", house->GlobalRoomWallProps.Width);
  engine.AddRoomWallToProxy(wall);
  EditAt({"Толщина, м"}, "0.35");
  EXPECT_TRUE(wall->Props.NoDefault);
  EXPECT_EQ(Shown({"Особые свойства"}), "Да");
  EditAt({"Толщина, м"}, common);
  // The flag records that the value was set for this wall and is not worked out by comparing it
  // with the common one.
  EXPECT_TRUE(wall->Props.NoDefault);
  EXPECT_EQ(Shown({"Особые свойства"}), "Да");
}

TEST_F(InteriorSheetTest, EveryDaylightOrAcousticRowOfAnOpeningMarksItsPropertiesOwn) {
  TGap* gap = room->RoomWalls[0]->MakeGap(1.2, 1.5, 2, 0.9);
  ASSERT_NE(gap, nullptr);
  // The paths take samples from different nested groups, including rows that hold text.
  const std::vector<std::vector<std::string>> paths = {
      {"КЕО", "t5"},
      {"КЕО", "Толщина оконного блока (переплёта), м"},
      {"КЕО", "Переплёт"},
      {"Акустические свойства", "Коэф. звукоотражения", "2000 Гц"},
      {"Акустические свойства", "Форточка/клапан", "Площадь форточки/клапана"},
      {"Акустические свойства", "Форточка/клапан", "Звукоизоляция клапана, дБ", "63 Гц"},
      {"Акустические свойства", "Звукоизоляция, дБ", "Материал"},
      {"Акустические свойства", "Коэф. звукопоглощения", "4000 Гц"},
  };
  for (const auto& path : paths) {
    // Cleared before each path; otherwise the flag left by the previous edit would let the next
    // check pass.
    gap->Props.NoDefault = false;
    engine.AddGapToProxy(gap);
    ASSERT_TRUE(Has(path)) << path.back();
    // One text serves number rows and text rows alike. The test looks at the flag and not at the
    // value stored.
    EditAt(path, "0.123");
    EXPECT_TRUE(gap->Props.NoDefault) << path.back();
  }
  // Unchecking takes the building's common opening record back.
  house->GlobalGapProps.tau5 = 0.77;
  engine.AddGapToProxy(gap);
  // The last pass of the loop left the flag set, so this toggle unchecks it and brings in the
  // common 0.77.
  ToggleAt({"Особые свойства"});
  EXPECT_DOUBLE_EQ(gap->Props.tau5, 0.77);
}

TEST_F(InteriorSheetTest, TheOpeningsSafetyAndMaintenanceRowsFollowTheMethodExceptInASlab) {
  TGap* gap = room->RoomWalls[0]->MakeGap(1.2, 1.5, 2, 0.9);
  // An opening in a slab is given by its outline, here a square of 1 m by 1 m, and not by width,
  // height and shifts.
  TFloorGap* hole = room->RoomFloorWall->MakeGap({{2, 2, 0}, {3, 2, 0}, {3, 3, 0}, {2, 3, 0}});
  ASSERT_NE(gap, nullptr);
  ASSERT_NE(hole, nullptr);
  const struct {
    int method;
    const char* gapLast;
  } cases[] = {{0, "Коэф.запаса"}, {1, "MF (коэф.эксплуатации)"}, {2, "t5"}};
  for (const auto& c : cases) {
    // The method belongs to the world and is changed outside the sheet, so both openings are added
    // again on each pass.
    World().Params.KEOParams.CalcMethod = c.method;
    engine.AddGapToProxy(gap);
    // The last row of the group tells the methods apart: a safety factor for 0, a maintenance
    // factor for 1, and neither after "t5" for 2.
    EXPECT_EQ(Children({"КЕО"}).back(), c.gapLast) << c.method;
    engine.AddFloorGapToProxy(hole);
    // The slab opening keeps the safety factor row under all three methods.
    EXPECT_EQ(Children({"КЕО"}).back(), "Коэф.запаса") << c.method;
    EXPECT_FALSE(Has({"КЕО", "Толщина оконного блока (переплёта), м"}));
  }
}

TEST_F(InteriorSheetTest, TheInsolationPointOffersToShowOrToAddTheDiagram) {
  TGap* gap = room->RoomWalls[0]->MakeGap(1.2, 1.5, 2, 0.9);
  ASSERT_NE(gap, nullptr);
  engine.AddGapToProxy(gap);
  ASSERT_EQ(At({"Точка инсоляции"}).NameActions.size(), 1u);
  EXPECT_EQ(At({"Точка инсоляции"}).NameActions[0]->Caption(), "Добавить точку инсоляции для проёма");
  // The action on the row depends on whether a diagram exists for this opening, so the sheet is
  // built again after adding one.
  interiortest::AddDiagram(World(), gap);
  engine.AddGapToProxy(gap);
  EXPECT_EQ(At({"Точка инсоляции"}).NameActions[0]->Caption(), "Показать на сцене");
  EXPECT_TRUE(At({"Точка инсоляции"}).ReadOnly);
  ASSERT_EQ(At({"Смежный проём"}).ValueActions.size(), 1u);
  EXPECT_EQ(At({"Смежный проём"}).ValueActions[0]->Caption(), "Добавить смежный проём");
}

TEST_F(InteriorSheetTest, TheReferenceRowsShowTheDataSourceAndTakeNoTyping) {
  TGap* gap = room->RoomWalls[0]->MakeGap(1.2, 1.5, 2, 0.9);
  ASSERT_NE(gap, nullptr);
  engine.AddGapToProxy(gap);
  for (const char* group : {"Звукоизоляция, дБ", "Коэф. звукопоглощения"}) {
    EXPECT_EQ(Shown({"Акустические свойства", group, "Ссылка"}), "Исходные данные") << group;
    EXPECT_TRUE(At({"Акустические свойства", group, "Ссылка"}).ReadOnly) << group;
    // The flag is checked in the editor's line as well as in the property, since the line is what
    // the person types into.
    EXPECT_TRUE(
        editor.Lines[static_cast<std::size_t>(LineAt({"Акустические свойства", group, "Ссылка"}))].ReadOnly);
  }
  engine.AddRoomFloorWallToProxy(room->RoomFloorWall.get());
  EXPECT_FALSE(Has({"Акустические свойства", "Звукоизоляция, дБ", "Ссылка"})) << "a slab shows no reference";
}

TEST_F(InteriorSheetTest, ASlabOpeningRefusesSizesOfZeroOrLess) {
  TFloorGap* hole = room->RoomFloorWall->MakeGap({{2, 2, 0}, {3, 2, 0}, {3, 3, 0}, {2, 3, 0}});
  ASSERT_NE(hole, nullptr);
  engine.AddFloorGapToProxy(hole);
  EXPECT_EQ(Shown({"Длина, м"}), "1");
  // Zero and a negative size are refused, and so is 500 m, which is far longer than the 20 m
  // building. After a refusal both the opening and the row still say 1.
  for (const char* refused : {"0", "-2", "500"}) {
    EditAt({"Длина, м"}, refused);
    EXPECT_DOUBLE_EQ(hole->GapLength(), 1) << refused;
    EXPECT_EQ(Shown({"Длина, м"}), "1") << refused;
  }
  EditAt({"Ширина, м"}, "1.5");
  EXPECT_NEAR(hole->GapWidth(), 1.5, 1e-9);
  EXPECT_EQ(Shown({"Ширина, м"}), "1.5");
}

TEST_F(InteriorSheetTest, AFacadeWallMarksItsPropertiesOwnFromAbsorptionButNotFromReflection) {
  TWall* wall = house->Walls.front().get();
  wall->Props.NoDefault = false;
  engine.AddWallToProxy(wall);
  EXPECT_FALSE(Has({"Коэф. звукопоглощения"})) << "a building in the open absorbs nothing";
  EXPECT_FALSE(Has({"Звукоизоляция, дБ"}));
  // Reflection is stored on the wall without marking its properties as own, in contrast to the
  // absorption edit further down.
  EditAt({"Коэф. звукоотражения", "1000 Гц"}, "0.4");
  EXPECT_DOUBLE_EQ(wall->Props.SoundProps.Reflection.Koef.OktavVals[5], 0.4);
  EXPECT_FALSE(wall->Props.NoDefault);

  TBody* cabin = building.world.AddBody(bodytest::MakeBuilding(2, 2, 4, 4, 0, 2), false);
  // A body with a parent room stands indoors, and that makes the absorption rows appear. The link
  // has to be set before the sheet is built.
  cabin->ParentRoom = room;
  TWall* cabinWall = cabin->Walls.front().get();
  cabinWall->Props.NoDefault = false;
  engine.AddWallToProxy(cabinWall);
  ASSERT_TRUE(Has({"Коэф. звукопоглощения", "Ссылка"}));
  EditAt({"Коэф. звукопоглощения", "1000 Гц"}, "0.2");
  EXPECT_TRUE(cabinWall->Props.NoDefault);
  // Unchecking only clears the flag.
  ToggleAt({"Особые свойства"});
  EXPECT_FALSE(cabinWall->Props.NoDefault);
  // A facade wall keeps its typed values when the flag is cleared, while a room wall or an opening
  // takes the common record back.
  EXPECT_DOUBLE_EQ(cabinWall->Props.SoundProps.Absorption.Koef.OktavVals[5], 0.2);
}

TEST_F(InteriorSheetTest, AFacadeWallsMaterialFillsItsCoefficientsAndAnUnknownNameKeepsThem) {
  TWall* wall = house->Walls.front().get();
  engine.AddWallToProxy(wall);
  EditAt({"КЕО", "Материал фасада"}, "Кирпич");
  // The edit typed a name alone; both coefficients come from the material known by it.
  EXPECT_DOUBLE_EQ(wall->Props.KoefOtrFas, 0.3);
  EXPECT_DOUBLE_EQ(wall->Props.KoefOtrMat, 0.4);
  // A name that is not among the known materials is still stored, and the coefficient stays at the
  // 0.3 left by "Кирпич".
  EditAt({"КЕО", "Материал фасада"}, "Сайдинг");
  EXPECT_EQ(wall->Props.FasadMaterialName, "Сайдинг");
  EXPECT_DOUBLE_EQ(wall->Props.KoefOtrFas, 0.3);
}

}  // namespace
