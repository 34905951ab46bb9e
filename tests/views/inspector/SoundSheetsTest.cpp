// The noise source's tree sheet and the dialog's general sheet, edited as a person does: rows by
// kind of source and input, the composite path texts, the measures, ventilation and transport
// sections.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "noise/model/ReferenceLists.h"
#include "views/inspector/SoundSheetsFixture.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/FloorGap.h"
#include "world/bodies/Gap.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"

namespace {

using soundsheettest::SoundSheetFixture;

// Shared world for the sheet tests: one building, one floor, two rooms. A test makes a source with
// NewSource, sets its fields, then builds a sheet with AddSoundToProxy (the tree sheet) or
// AddSoundPropsToProxy (the general sheet). It reads the rows through Row, Has and ChildKeys, and
// what the user would see through the editor's ValueOf and LineOf. Fields changed directly after a
// build need ReAddValuseList before the sheet shows them.
class SoundSheetTest : public SoundSheetFixture {
 protected:
  // The objects are built from the outside in, because each constructor takes a pointer to its
  // parent: the floor needs the building, a room needs the floor, a wall needs the room.
  SoundSheetTest() {
    auto body = std::make_unique<TBody>(kBodyBuilding);
    body->Name = "Корпус 1";
    // Ownership moves to the world here, so the building is reached through the returned pointer;
    // the local one is empty afterwards.
    house = world.AddBody(std::move(body), false);
    house->Floors.push_back(std::make_unique<TFloor>(house));
    floor = house->Floors[0].get();
    floor->Name = "1-й этаж";
    for (const char* name : {"Цех", "Склад"}) {
      floor->Rooms.push_back(std::make_unique<TRoom>(floor));
      floor->Rooms.back()->Name = name;
    }
    // The vectors hold unique_ptr, so these raw pointers stay valid even if a vector grows. They
    // follow the order of the names in the loop: index 0 is "Цех", index 1 is "Склад".
    shop = floor->Rooms[0].get();
    store = floor->Rooms[1].get();
    for (int w = 0; w < 3; ++w) shop->RoomWalls.push_back(std::make_unique<TRoomWall>(shop));
    // Only the middle wall gets openings. A case with wall 1 and gap 1 therefore expects "Стена 2|
    // Проём 2", while walls 0 and 2 serve as plain walls.
    for (int g = 0; g < 2; ++g) shop->RoomWalls[1]->Gaps.push_back(std::make_unique<TGap>(shop->RoomWalls[1].get()));
    // The order fixes the indexes the path cases use: slabs[0] is the floor and slabs[1] the
    // ceiling, with three openings each.
    for (bool isFloor : {true, false}) {
      auto slab = std::make_unique<TRoomFloorWall>(shop);
      slab->isFloor = isFloor;
      for (int g = 0; g < 3; ++g) slab->Gaps.push_back(std::make_unique<TFloorGap>(slab.get()));
      slabs.push_back(std::move(slab));
    }
    // The ids differ from the positions on purpose of the checks: "Станки" stands fourth but has
    // id 3, and 7 comes before it. A pick list that wrote positions instead of ids would not match
    // the expected values.
    SoundTipsList = {{0, "Произвольные источники шума"}, {1, "Вентиляция"}, {7, "Транспорт"}, {3, "Станки"}};
    // Group 5 brings its own titles for the two catalogue rows, and group 6 has empty ones. An id
    // found in neither entry, such as 42, leaves the general titles.
    SoundGroupsList = {{5, "Насосы", "Марка насоса", "Исполнение", {}, {}}, {6, "Компрессоры", "", "", {}, {}}};
  }

  // Sets the building, floor and room together, since the place texts are made from all three. The
  // wall, slab, opening and ComplexRoom are left for the test to set.
  void PlaceInShop(TSoundObj& snd) {
    snd.ParentBody = house;
    snd.ParentFloor = floor;
    snd.ParentRoom = shop;
  }

  TBody* house = nullptr;
  TFloor* floor = nullptr;
  TRoom* shop = nullptr;
  TRoom* store = nullptr;
  // Held by the test object and not by a room, so sources refer to these slabs through raw
  // pointers taken with get().
  std::vector<std::unique_ptr<TRoomFloorWall>> slabs;
};

// ---- The tree sheet ----------------------------------------------------------------------------

TEST_F(SoundSheetTest, TreeSheetShowsPositionPlaceAndFailureByKindOfSource) {
  // coordsReadOnly counts only when coords is true, because without the coordinates group there
  // are no axis rows to look at.
  struct Case {
    const char* name;
    std::uint8_t geom;
    bool composite;
    bool inRoom;
    bool bad;
    bool coords;
    bool coordsReadOnly;
  };
  // Point sources have coordinates, in a room or outdoors, and a composite point shows them
  // read-only. The line and the area have no such group. The place group depends on the room
  // alone, and the error row on the bad flag alone.
  const Case cases[] = {
      {"outdoor point", kSoundPoint, false, false, false, true, false},
      {"composite point", kSoundPoint, true, false, false, true, true},
      {"line", kSoundLine, false, false, false, false, false},
      {"area in a room", kSoundArea, false, true, false, false, false},
      {"badly placed point in a room", kSoundPoint, false, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSoundObj* snd = NewSource(c.name, c.geom);
    snd->isComplexSound = c.composite;
    if (c.inRoom) PlaceInShop(*snd);
    snd->BadGeometry = c.bad;
    // The reason is filled in for the well placed sources too, which proves that the error row
    // follows BadGeometry and not a non-empty text.
    snd->BadGeometryReason = "нет стены";
    engine.AddSoundToProxy(snd);
    EXPECT_EQ(Has("Координаты источника"), c.coords);
    if (c.coords) {
      for (const char* axis : {"X", "Y", "Z"}) EXPECT_EQ(Row(axis).ReadOnly, c.coordsReadOnly) << axis;
    }
    EXPECT_EQ(Has("Местоположение"), c.inRoom);
    // LineOf gives -1 for a row the editor doesn't show. When there is an error it must stand at
    // index 1, the second line of the sheet.
    EXPECT_EQ(editor.LineOf("Ошибка местоположения:"), c.bad ? 1 : -1);
    if (c.bad) {
      EXPECT_EQ(editor.ValueOf("Ошибка местоположения:"), "нет стены");
    }
    for (const char* power : {"УЗМ источника (день)", "УЗМ источника (ночь)"}) {
      const auto children = ChildKeys(power);
      // A fatal check, because children[0] and children[10] are read next and a shorter list would
      // be indexed out of range.
      ASSERT_EQ(children.size(), 11u);
      EXPECT_EQ(children[0], "Эквивалентный, дБА");
      EXPECT_EQ(children[10], "8000 Гц");
      // The day and night groups have children with the same keys, so a lookup by key could not
      // tell them apart. Comparing the parent pointer picks the children of the group being
      // checked.
      for (const auto& row : engine.ProxyItems) {
        if (row->Parent == &Row(power)) {
          EXPECT_TRUE(row->ReadOnly) << row->Key;
        }
      }
    }
  }
}

TEST_F(SoundSheetTest, TreeSheetRenamesRefreshesTheTreeAndKeepsPlaceTextsUntilARebuild) {
  TSoundObj* snd = NewSource("Станок");
  PlaceInShop(*snd);
  // Set before the sheet is built and read at the end of the test, after the rebuild, to show that
  // the power values survive the edits in between.
  snd->Lw.Day.La = 81.5;
  engine.AddSoundToProxy(snd);
  Expand("Местоположение");
  EXPECT_EQ(editor.ValueOf("Здание"), "Корпус 1");
  EXPECT_EQ(editor.ValueOf("Этаж"), "1-й этаж");
  EXPECT_EQ(editor.ValueOf("Помещение"), "Цех");
  EXPECT_TRUE(ReadOnly("Помещение"));
  Edit("Название ИШ", "Пресс");
  EXPECT_EQ(snd->Name, "Пресс");
  // The cast to a reference throws std::bad_cast if the main window is not the recording one, so
  // the test cannot go on with a window that keeps no list of actions.
  const auto& executed =
      dynamic_cast<const platform::RecordingMainWindow&>(platform::MainWindow()).ExecutedActions();
  // The whole list is compared: renaming must run RefreshGuide exactly once and no other action.
  EXPECT_EQ(executed, std::vector<std::string>{"RefreshGuide"});
  EXPECT_EQ(Row("Название ИШ").NameActions.size(), 1u);
  // The room is renamed behind the sheet's back. The next edit, of the comment, must not pick up
  // the new name; that takes the rebuild by ReAddValuseList.
  shop->Name = "Участок";
  Edit("Комментарий", "у окна");
  EXPECT_EQ(snd->Comment, "у окна");
  EXPECT_EQ(editor.ValueOf("Помещение"), "Цех") << "a fixed text until the sheet is built again";
  engine.ReAddValuseList();
  EXPECT_EQ(editor.ValueOf("Помещение"), "Участок");
  Expand("УЗМ источника (день)");
  EXPECT_EQ(editor.ValueOf("Эквивалентный, дБА"), "81.5");
}

TEST_F(SoundSheetTest, TreeSheetMovesAnOutdoorPointSource) {
  TSoundObj* snd = NewSource("Вентилятор");
  engine.AddSoundToProxy(snd);
  Expand("Координаты источника");
  // One typed axis must reach both the geometry and the parent row's summary. X becomes 12.5,
  // while 2 and 3 are the source's unchanged Y and Z.
  Edit("X", "12.5");
  EXPECT_EQ(snd->PointGeometry()->pnt.x, 12.5);
  EXPECT_EQ(editor.ValueOf("Координаты источника"), "[12.5; 2; 3]");
}

// ---- The general sheet: layouts ------------------------------------------------------------------

TEST_F(SoundSheetTest, GeneralSheetRowsFollowKindInputAndMode) {
  // present and absent are samples of the rows, not the full layout. The leading space in some
  // keys is part of the key and must match exactly.
  struct Case {
    const char* name;
    bool composite;
    std::uint8_t geom;
    int soundTip;
    int variant;
    bool pulse;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  // The variant picks the input rows: 0 gives the power in дБ, 1 the same in дБА, 2 and 3 the
  // levels at a distance. The pulse flag adds the working hours and the maximum level, but not on
  // a composite source: "composite point" has pulse set and still shows no hours. The row for the
  // maximum from the nearest point needs variant 3, pulse and a source that is not a point, as the
  // point and line cases show.
  const std::vector<Case> cases = {
      {"octave power",
       false, kSoundPoint, 0, 0, false,
       {"Тип источника", "Вид исходных данных", "Категория источника", "Вид агрегата/работ", "Описание агрегата/работ",
        "Режим работы", "Источник непостоянного шума", " Исходные УЗМ источника, дБ", " Шумозащитный кожух",
        " Мероприятия по снижению шума"},
       {"Время работы днём, ч", "Формула приведения к удельной мощности", "Преобразовать в площадной источник"}},
      {"A-weighted power of a pulsing source",
       false, kSoundPoint, 0, 1, true,
       {" Исходные УЗМ источника, дБА", "Время работы днём, ч", "Время работы ночью, ч"},
       {" Исходные УЗМ источника, дБ"}},
      {"pressure at Ro",
       false, kSoundPoint, 0, 2, false,
       {" Дистанция замера, м", " Измеренные УЗД источника, дБ"},
       {" Измеренный уровень звука, дБА"}},
      {"level at Ro on a point",
       false, kSoundPoint, 0, 3, true,
       {" Измеренный уровень звука, дБА", " Измеренный максимальный уровень звука, дБА", " Показатель спектра (К)",
        " Шкала коррекции, дБ"},
       {"Расчёт максимального от ближайшей точки"}},
      {"level at Ro on a line",
       false, kSoundLine, 0, 3, true,
       {"Расчёт максимального от ближайшей точки"},
       {}},
      {"level at Ro, constant",
       false, kSoundArea, 0, 3, false,
       {" Измеренный уровень звука, дБА"},
       {" Измеренный максимальный уровень звука, дБА", "Расчёт максимального от ближайшей точки"}},
      {"A-weighted pressure",
       false, kSoundPoint, 3, 6, false,
       {" Измеренные УЗД источника, дБА", "Тип источника", "Режим работы"},
       {"Вид исходных данных", "Категория источника", "Вид агрегата/работ"}},
      {"equivalent power with index",
       false, kSoundPoint, 0, 7, false,
       {" Эквивалентный уровень звуковой мощности, дБА", " Показатель спектра (К)", " Шкала коррекции, дБ"},
       {" Измеренный уровень звука, дБА"}},
      {"ventilation",
       false, kSoundPoint, 1, 4, false,
       {"Вентилятор в венткамере", " Воздуховоды", " Изменение сечения", " Шумозащитный кожух",
        " Мероприятия по снижению шума"},
       {"Вид исходных данных"}},
      {"transport",
       false, kSoundLine, 7, 5, false,
       {"Название дороги", "Вид дороги"},
       {"Источник непостоянного шума", " Шумозащитный кожух", " Мероприятия по снижению шума", "Вид исходных данных"}},
      {"unknown input kind",
       false, kSoundPoint, 0, 9, false,
       {"Режим работы"},
       {" Шумозащитный кожух", " Исходные УЗМ источника, дБ"}},
      {"composite point",
       true, kSoundPoint, 0, 0, true,
       {"Преобразовать в площадной источник", "Местоположение", " УЗМ источника днём, дБ", " УЗМ источника ночью, дБ",
        "Это звуковой канал", "Источник непостоянного шума"},
       {"Режим работы", "Вид исходных данных", "Время работы днём, ч", " Шумозащитный кожух", " Воздуховоды"}},
      {"composite area",
       true, kSoundArea, 0, 0, false,
       {" УЗМ источника днём, дБ"},
       {"Преобразовать в площадной источник", "Это звуковой канал"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSoundObj* snd = NewSource(c.name, c.geom);
    snd->isComplexSound = c.composite;
    // Both ends of the path get the same room pointer, so the composite cases are not sent to a
    // different room.
    snd->ComplexRoom = snd->ParentRoom;
    snd->InitialData.SoundTip = c.soundTip;
    snd->InitialData.InitialVariant = c.variant;
    snd->InitialData.isPulse = c.pulse;
    engine.AddSoundPropsToProxy(snd);
    // A build that breaks off is recorded in Failures and leaves a shortened sheet. Without this
    // check the absent rows could pass simply because the build never got to them.
    EXPECT_EQ(engine.Failures().size(), 0u);
    for (const auto& key : c.present) EXPECT_TRUE(Has(key)) << key;
    for (const auto& key : c.absent) EXPECT_FALSE(Has(key)) << key;
    // The name row comes first in every layout of the table, whatever the kind of source.
    EXPECT_EQ(AllKeys()[0], "Название источника шума");
  }
}

// "Преобразовать в площадной источник" of a composite point source whose wall is gone: the sheet
// says the surface cannot be found and the source stays a point.
TEST_F(SoundSheetTest, ACompositePointWithoutItsSurfaceSaysSoWhenTurnedIntoAnArea) {
  TSoundObj* snd = NewSource("кИШ-1");
  PlaceInShop(*snd);
  snd->isComplexSound = true;
  // The source has a room at both ends but is given no wall, slab or opening here, so there is no
  // surface to take an area from.
  snd->ComplexRoom = shop;
  engine.AddSoundPropsToProxy(snd);
  ClickEllipsis("Преобразовать в площадной источник");
  EXPECT_EQ(services->Messages->Messages(),
            std::vector<std::string>{"Не удалось вычислить площадь источника!"});
  // Type and geometry are checked together, so a conversion that stopped halfway, with one changed
  // and the other not, would be noticed.
  EXPECT_EQ(snd->GeomTip, kSoundPoint);
  EXPECT_NE(snd->PointGeometry(), nullptr);
}

TEST_F(SoundSheetTest, KindListLeavesOutTransportAndATransportSourceKeepsItsKind) {
  TSoundObj* snd = NewSource("ИШ");
  engine.AddSoundPropsToProxy(snd);
  // Entries read "name=id" with the id from the reference list. Transport, id 7, is left out, so
  // an ordinary source cannot be switched to it.
  EXPECT_EQ(Row("Тип источника").PickList,
            (std::vector<std::string>{"Произвольные источники шума=0", "Вентиляция=1", "Станки=3"}));
  EXPECT_NE(Row("Тип источника").Action, nullptr) << "another kind rebuilds the sheet";
  EXPECT_EQ(editor.Row(), 1) << "the first value row is the current cell";

  // The same source becomes a transport one and is built again. Its list holds the single entry
  // "Дорога=7", a wording other than the reference's "Транспорт", and with one choice the row is
  // read-only and has no action.
  snd->InitialData.SoundTip = kSoundTipTransport;
  snd->InitialData.InitialVariant = kVariantTransport;
  engine.AddSoundPropsToProxy(snd);
  EXPECT_EQ(Row("Тип источника").PickList, std::vector<std::string>{"Дорога=7"});
  EXPECT_TRUE(Row("Тип источника").ReadOnly);
  EXPECT_EQ(Row("Тип источника").Action, nullptr);
  EXPECT_EQ(editor.ValueOf("Тип источника"), "Дорога");
}

TEST_F(SoundSheetTest, ChoosingTheInputKindSetsTheFlagsAndRebuilds) {
  TSoundObj* snd = NewSource("ИШ");
  engine.AddSoundPropsToProxy(snd);
  // The text chosen from the list is turned back into variant 3, and the flags are set to agree
  // with it: a level at a distance, A-weighted, not by octaves.
  Edit("Вид исходных данных", "уровень звука дБА на дистанции Ro и показатель спектра");
  EXPECT_EQ(snd->InitialData.InitialVariant, 3);
  EXPECT_TRUE(snd->InitialData.isLp);
  EXPECT_TRUE(snd->InitialData.isAkorr);
  EXPECT_FALSE(snd->InitialData.isOktav);
  // One choice must refresh the view once; a higher count would mean that the sheet was rebuilt
  // more than once for a single edit.
  EXPECT_EQ(Logged("RefreshSndView"), 1);
  EXPECT_GE(editor.LineOf(" Измеренный уровень звука, дБА"), 0) << "the sheet shows the new kind's rows";
  EXPECT_EQ(editor.LineOf(" Измеренный максимальный уровень звука, дБА"), -1);
  // Ticking the flag rebuilds the sheet by itself: the maximum level and the hours appear without
  // a call to ReAddValuseList.
  ClickCheckBox("Источник непостоянного шума");
  EXPECT_TRUE(snd->InitialData.isPulse);
  EXPECT_GE(editor.LineOf(" Измеренный максимальный уровень звука, дБА"), 0);
  EXPECT_GE(editor.LineOf("Время работы днём, ч"), 0);
  Edit("Время работы днём, ч", "2.123456");
  // The display keeps six significant digits, so 2.123456 reads 2.12346.
  EXPECT_EQ(editor.ValueOf("Время работы днём, ч"), "2.12346");
}

TEST_F(SoundSheetTest, CatalogueRowsTakeTheTitlesOfTheMatchingGroup) {
  TSoundObj* snd = NewSource("ИШ");
  // The titles are looked up by group id, so setting the id is enough; the group's name is not
  // needed for them.
  snd->InitialData.AnySound.SSGroupID = 5;
  engine.AddSoundPropsToProxy(snd);
  EXPECT_TRUE(Has("Марка насоса"));
  EXPECT_TRUE(Has("Исполнение"));
  // Name and value are the same in each entry, because the row stores the group's name, not its
  // id.
  EXPECT_EQ(Row("Категория источника").PickList, (std::vector<std::string>{"Насосы=Насосы", "Компрессоры=Компрессоры"}));
  ASSERT_EQ(Row("Категория источника").NameActions.size(), 1u);
  EXPECT_EQ(Row("Категория источника").NameActions[0]->Caption(), "ShowSndKatalog");
  Edit("Категория источника", "Компрессоры");
  EXPECT_EQ(snd->InitialData.AnySound.SSGroupName, "Компрессоры");
  EXPECT_EQ(Logged("SetGroupName"), 1);

  // No group has id 42, so after the rebuild the two rows must go back to their general titles
  // rather than keep those of group 5 or disappear.
  snd->InitialData.AnySound.SSGroupID = 42;
  engine.ReAddValuseList();
  EXPECT_TRUE(Has("Вид агрегата/работ"));
  EXPECT_TRUE(Has("Описание агрегата/работ"));
}

TEST_F(SoundSheetTest, CompositePathTextsNameWhereTheSoundComesFromAndGoes) {
  // wall, gap, slab and slabGap are indexes from 0, with -1 for "not set". The expected texts
  // count from 1.
  struct Case {
    const char* name;
    bool channel;
    int wall;
    int gap;
    int slab;
    int slabGap;
    bool toStore;
    bool fromOutside;
    const char* from;
    const char* through;
    const char* to;
  };
  // Index 2 among the walls reads "Стена 3", and opening 2 of slab 0 reads "Пол | Проём 3". The
  // blank before the bar is there for slabs and not for walls, and the comparison is exact. A slab
  // without an opening is named in words, "пол помещения" or "потолок помещения".
  const Case cases[] = {
      {"channel out", true, -1, -1, -1, -1, false, false, "Корпус 1|1-й этаж|Цех", "звуковой канал", "прилегающая территория"},
      {"wall opening into the store", false, 1, 1, -1, -1, true, false, "Корпус 1|1-й этаж|Цех", "Стена 2| Проём 2",
       "Корпус 1|1-й этаж|Склад"},
      {"plain wall, outdoor noise in", false, 2, -1, -1, -1, false, true, "прилегающая территория", "Стена 3",
       "Корпус 1|1-й этаж|Цех"},
      {"floor opening", false, -1, -1, 0, 2, false, false, "Корпус 1|1-й этаж|Цех", "Пол | Проём 3", "прилегающая территория"},
      {"floor", false, -1, -1, 0, -1, false, false, "Корпус 1|1-й этаж|Цех", "пол помещения", "прилегающая территория"},
      {"ceiling opening", false, -1, -1, 1, 1, false, false, "Корпус 1|1-й этаж|Цех", "Потолок | Проём 2",
       "прилегающая территория"},
      {"ceiling", false, -1, -1, 1, -1, false, false, "Корпус 1|1-й этаж|Цех", "потолок помещения", "прилегающая территория"},
  };
  // An opening that belongs to no wall, for the last source of the test. It lives outside the loop
  // because that source points at it after the loop has ended.
  TGap foreignGap(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSoundObj* snd = NewSource(c.name);
    PlaceInShop(*snd);
    snd->isComplexSound = true;
    snd->isSoundChannel = c.channel;
    if (c.wall >= 0) snd->ParentRoomWall = shop->RoomWalls[static_cast<std::size_t>(c.wall)].get();
    // The opening is reached through the wall set just before, so a case with a gap must name a
    // wall too; the same holds for slabGap and slab.
    if (c.gap >= 0) snd->ParentRWGap = snd->ParentRoomWall->Gaps[static_cast<std::size_t>(c.gap)].get();
    if (c.slab >= 0) snd->ParentRoomFloorWall = slabs[static_cast<std::size_t>(c.slab)].get();
    if (c.slabGap >= 0) snd->ParentFloorGap = snd->ParentRoomFloorWall->Gaps[static_cast<std::size_t>(c.slabGap)].get();
    // ComplexRoom decides the direction. Another room is where the sound goes, the source's own
    // room means that noise comes in from outside, and null means that it goes out to the
    // surrounding territory. toStore is tested first, so it wins if both flags are set.
    snd->ComplexRoom = c.toStore ? store : c.fromOutside ? shop : nullptr;
    engine.AddSoundPropsToProxy(snd);
    Expand("Местоположение");
    EXPECT_EQ(editor.ValueOf("Откуда"), c.from);
    EXPECT_EQ(editor.ValueOf("Через"), c.through);
    EXPECT_EQ(editor.ValueOf("Куда"), c.to);
    EXPECT_TRUE(ReadOnly("Через"));
  }
  // The wall is known but the opening is not in its list. The search finds nothing, and the text
  // shows 0, which no real opening has since they count from 1.
  TSoundObj* lost = NewSource("lost opening");
  PlaceInShop(*lost);
  lost->isComplexSound = true;
  lost->ParentRoomWall = shop->RoomWalls[0].get();
  lost->ParentRWGap = &foreignGap;
  engine.AddSoundPropsToProxy(lost);
  Expand("Местоположение");
  EXPECT_EQ(editor.ValueOf("Через"), "Стена 1| Проём 0") << "an opening missing from its wall shows position 0";
}

TEST_F(SoundSheetTest, AFailedBuildShowsTheRowsBuiltSoFarAndReportsIt) {
  TSoundObj* ok = NewSource("ИШ");
  engine.AddSoundPropsToProxy(ok);
  // Moves the cursor into the first, complete sheet, so the broken build that follows has to
  // replace a sheet with a current cell further down.
  editor.SetRow(3);
  TSoundObj* snd = NewSource("без здания");
  snd->isComplexSound = true;
  // The room is set without a building or floor, so the texts for the path's start cannot be made
  // and the build breaks off inside "Местоположение".
  snd->ParentRoom = shop;
  snd->ComplexRoom = store;
  engine.AddSoundPropsToProxy(snd);
  ASSERT_EQ(engine.Failures().size(), 1u);
  EXPECT_EQ(editor.LineOf("Название источника шума"), 0);
  EXPECT_GE(editor.LineOf("Местоположение"), 0) << "the rows built up to the failure are what the editor shows";
  EXPECT_EQ(editor.LineOf("Откуда"), -1);
  EXPECT_EQ(editor.LineOf("Режим работы"), -1) << "no row of the previous sheet is left";
  // The editor must show exactly the engine's rows. If the two differed after a failure, an edit
  // on one line could be stored through the row of another.
  EXPECT_EQ(editor.RowCount(), static_cast<int>(engine.ProxyItems.size()));
  Edit("Название источника шума", "новое");
  EXPECT_EQ(snd->Name, "новое") << "edits reach the rows shown";
}

// ---- Measures ------------------------------------------------------------------------------------

TEST_F(SoundSheetTest, MeasuresAreAddedAndDeletedThroughTheirIcons) {
  TSoundObj* snd = NewSource("ИШ");
  engine.AddSoundPropsToProxy(snd);
  EXPECT_EQ(editor.ValueOf(" Мероприятия по снижению шума"), "0");
  EXPECT_TRUE(ChildKeys(" Мероприятия по снижению шума").empty());
  // One click on the header's icon adds one measure. The count shown on the header is the size of
  // the list.
  for (int i = 0; i < 3; ++i) ClickNameIcon(" Мероприятия по снижению шума");
  EXPECT_EQ(snd->InitialData.LossActions.size(), 3u);
  EXPECT_EQ(editor.ValueOf(" Мероприятия по снижению шума"), "3");
  Expand(" Мероприятия по снижению шума");
  // Deletes index 1 of three. The former third moves down to index 1 and keeps its own name,
  // "Мероприятие 3", while its caption becomes "   №2".
  ClickNameIcon("   №2");
  ASSERT_EQ(snd->InitialData.LossActions.size(), 2u);
  EXPECT_EQ(snd->InitialData.LossActions[1].Name, "Мероприятие 3");
  EXPECT_EQ(ChildKeys(" Мероприятия по снижению шума"), (std::vector<std::string>{"   №1", "   №2"}));
  // Tag holds the position in the list, from 0, one less than the number in the caption. It has to
  // be renewed after a deletion, or a row would still refer to its old position.
  EXPECT_EQ(Row("   №1").Tag, 0);
  EXPECT_EQ(Row("   №2").Tag, 1);
  Expand("   №2");
  EXPECT_EQ(editor.ValueOf("Название"), "Мероприятие 3") << "the second group holds the former third";
  EXPECT_EQ(ChildKeys("   №2"), (std::vector<std::string>{"Название", "Учитывать", " Затухание шума, дБ"}));
}

// ---- Ventilation and the duct network -------------------------------------------------------------

TEST_F(SoundSheetTest, VentilationRowsFollowSystemMethodAndCatalogue) {
  // aWeighted changes the captions from дБ to дБА; the other flags choose which rows there are.
  struct Case {
    const char* name;
    bool useKat;
    bool pritok;
    bool fanRoom;
    bool useSP;
    bool aWeighted;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  // With the catalogue on, a supply system shows the inlet and the surroundings, and an exhaust
  // one in a fan room shows the outlet alone. With it off, fan data are asked for instead: the
  // 1982 handbook needs the tip speed and the noise criterion, SP 271 the rotation speed, and both
  // need the total pressure.
  const std::vector<Case> cases = {
      {"supply from the catalogue", true, true, false, false, true,
       {"УЗМ А-корректированы", " УЗМ на входе, дБА", " УЗМ к окружению, дБА"},
       {" УЗМ на выходе, дБА", "Полное давление (H), кгс/м2"}},
      {"exhaust in a fan room", true, false, true, false, false,
       {" УЗМ на выходе, дБ"},
       {" УЗМ на входе, дБ", " УЗМ к окружению, дБ"}},
      {"fan data by the 1982 handbook", false, false, false, false, false,
       {"Полное давление (H), кгс/м2", "Окружная скорость (u), м/с", "Критерий шумности вокруг вентилятора (Lв.в.), дБ",
        "Поправка dL1 для разложения в спектр"},
       {"УЗМ А-корректированы"}},
      {"fan data by SP 271", false, false, false, true, false,
       {"Полное давление (H), кгс/м2", "Частота вращения вентилятора, об/мин"},
       {"Окружная скорость (u), м/с", "Критерий шумности вокруг вентилятора (Lв.в.), дБ"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSoundObj* snd = NewSource(c.name);
    snd->InitialData.SoundTip = kSoundTipVentilation;
    snd->InitialData.InitialVariant = kVariantVentilation;
    TNVent& vent = snd->InitialData.Vent;
    vent.useKat = c.useKat;
    vent.isPritok = c.pritok;
    vent.inVentkamera = c.fanRoom;
    vent.useSP = c.useSP;
    snd->InitialData.isAkorr = c.aWeighted;
    engine.AddSoundPropsToProxy(snd);
    for (const auto& key : c.present) EXPECT_TRUE(Has(key)) << key;
    for (const auto& key : c.absent) EXPECT_FALSE(Has(key)) << key;
    // The row carries an icon while the catalogue is in use and none when the fan data are entered
    // by hand.
    EXPECT_EQ(Row("УЗМ из каталога или вводятся").NameActions.size(), c.useKat ? 1u : 0u);
    EXPECT_TRUE(Has("Поправка dL2 при излучении в воздуховод"));
  }
}

TEST_F(SoundSheetTest, VentilationChoicesStoreTheirValuesAndOnlyTheCatalogueSwitchRebuilds) {
  TSoundObj* snd = NewSource("Вентсистема");
  snd->InitialData.SoundTip = kSoundTipVentilation;
  snd->InitialData.InitialVariant = kVariantVentilation;
  snd->InitialData.Vent.useKat = true;
  engine.AddSoundPropsToProxy(snd);
  Edit("Тип вентсистемы", "приточная");
  EXPECT_TRUE(snd->InitialData.Vent.isPritok);
  EXPECT_EQ(editor.ValueOf("Тип вентсистемы"), "приточная");
  EXPECT_TRUE(Has(" УЗМ на входе, дБ"));
  Edit("Методика расчёта", "СП 271.1325800.2016");
  EXPECT_TRUE(snd->InitialData.Vent.useSP);
  // The count is taken after the first two choices, so the comparison below covers the tick alone.
  const long rebuilds = Logged("RefreshSndView");
  ClickCheckBox("УЗМ А-корректированы");
  EXPECT_TRUE(snd->InitialData.isAkorr);
  EXPECT_EQ(Logged("RefreshSndView"), rebuilds) << "ticking the dBA flag does not rebuild";
  // The old caption in дБ is still there although the flag has changed, because captions are made
  // when the sheet is built.
  EXPECT_TRUE(Has(" УЗМ на входе, дБ"));
  engine.ReAddValuseList();
  EXPECT_TRUE(Has(" УЗМ на входе, дБА")) << "the captions follow at the next rebuild";
  // Unlike the dBA flag, this switch rebuilds at once: the fan's pressure row shows up in the
  // editor without ReAddValuseList.
  ClickCheckBox("УЗМ из каталога или вводятся");
  EXPECT_FALSE(snd->InitialData.Vent.useKat);
  EXPECT_GE(editor.LineOf("Полное давление (H), кгс/м2"), 0);
}

TEST_F(SoundSheetTest, ASoundChannelShowsTheDuctNetworkWithoutTheFanRows) {
  TSoundObj* snd = NewSource("Канал");
  PlaceInShop(*snd);
  snd->isComplexSound = true;
  snd->isSoundChannel = true;
  // No target room, so the channel leads outdoors.
  snd->ComplexRoom = nullptr;
  engine.AddSoundPropsToProxy(snd);
  // A channel uses the same six duct groups as a ventilation system. When empty they still appear,
  // with the count 0 and no children.
  for (const char* header : {" Воздуховоды", " Глушители", " Повороты", " Отражение", " Разветвление", " Изменение сечения"}) {
    EXPECT_EQ(editor.ValueOf(header), "0") << header;
    EXPECT_TRUE(ChildKeys(header).empty()) << header;
  }
  EXPECT_TRUE(Has("Площадь сечения звукового канала, м2"));
  EXPECT_FALSE(Has("Вентилятор в венткамере"));
  EXPECT_FALSE(Has("Поправка dL2 при излучении в воздуховод"));
  // Silencers have two icons on the name. The size is checked fatally before the first is read,
  // and the first must be the catalogue.
  ASSERT_EQ(Row(" Глушители").NameActions.size(), 2u);
  EXPECT_EQ(Row(" Глушители").NameActions[0]->Caption(), "ShowGlushitelKatalog");
}

TEST_F(SoundSheetTest, DuctSizesFollowWidthAndHeightOfTheirOwnDuctOnly) {
  TSoundObj* snd = NewSource("Вентсистема");
  snd->InitialData.SoundTip = kSoundTipVentilation;
  snd->InitialData.InitialVariant = kVariantVentilation;
  engine.AddSoundPropsToProxy(snd);
  for (int i = 0; i < 3; ++i) ClickNameIcon(" Воздуховоды");
  auto& ducts = snd->InitialData.Vent.Vozduhovod;
  ASSERT_EQ(ducts.size(), 3u);
  // Every duct starts with the same known size, so a change written to the wrong duct would show
  // up as a value other than 100.
  for (auto& duct : ducts) duct.Sechenie = 100;
  // A width other than 0 makes typing "0" into the first duct later a real change and not a repeat
  // of the old value.
  ducts[0].VWidth = 50;
  // The helper below looks for rows among the editor's lines, so each duct's rows must be open
  // first.
  ExpandAll();
  EXPECT_EQ(Row("Тип поперечного сечения").PickList, (std::vector<std::string>{"прямоугольное=0", "круглое=1"}));
  // The same key occurs once per duct, so a row is picked by its occurrence from 0. seen grows
  // only when the key matches, because && skips the right side otherwise; occurrence 2 therefore
  // means the third duct.
  const auto typeInto = [&](const std::string& key, int occurrence, const std::string& text) {
    int line = -1;
    for (int i = 0, seen = 0; i < editor.RowCount(); ++i)
      if (editor.Lines[static_cast<std::size_t>(i)].Key == key && seen++ == occurrence) line = i;
    // A fatal check inside a lambda returns from the lambda only. The text is then not typed, and
    // the test itself goes on.
    ASSERT_GE(line, 0) << key;
    editor.Type(line, text);
    int enter = kKeyEnter;
    engine.OnKeyDown(enter, {});
  };
  typeInto("Ширина, мм", 2, "400");
  typeInto("Высота, мм", 2, "200");
  // The size of a rectangular duct is 2ab/(a+b): 2 * 400 * 200 / 600 = 266.6667. The tolerance is
  // there because the result is not a whole number.
  EXPECT_NEAR(ducts[2].Sechenie, 266.6667, 1e-3);
  EXPECT_EQ(ducts[0].Sechenie, 100);
  EXPECT_EQ(ducts[1].Sechenie, 100);

  typeInto("Ширина, мм", 0, "0");
  EXPECT_EQ(ducts[0].Sechenie, 100) << "width and height 0 leave the size";
  typeInto("Размер поперечного сечения или диаметр, мм", 1, "250");
  EXPECT_EQ(ducts[1].Sechenie, 250) << "a typed size is stored";
  // The calculation runs one way: a size typed directly does not alter the width.
  EXPECT_EQ(ducts[1].VWidth, 0);
  typeInto("Тип поперечного сечения", 1, "круглое");
  EXPECT_EQ(ducts[1].CircleFlag, 1);
  // The text "круглое" is stored as 1 in a one-byte field. Reading the size again shows that the
  // write did not spill over into the other data of the duct.
  EXPECT_EQ(ducts[1].Sechenie, 250) << "the one-byte flag writes its byte alone";
}

TEST_F(SoundSheetTest, DeletingTheSecondOfThreeDuctsRenumbersTheRest) {
  TSoundObj* snd = NewSource("Вентсистема");
  snd->InitialData.SoundTip = kSoundTipVentilation;
  snd->InitialData.InitialVariant = kVariantVentilation;
  engine.AddSoundPropsToProxy(snd);
  for (int i = 0; i < 3; ++i) ClickNameIcon(" Воздуховоды");
  Expand(" Воздуховоды");
  ClickNameIcon("   №2");
  auto& ducts = snd->InitialData.Vent.Vozduhovod;
  // Deleting index 1 of three leaves the first and third ducts. The third keeps its name, while
  // the captions are numbered again without a gap and the header's count follows.
  ASSERT_EQ(ducts.size(), 2u);
  EXPECT_EQ(ducts[1].Name, "Воздуховод 3");
  EXPECT_EQ(ChildKeys(" Воздуховоды"), (std::vector<std::string>{"   №1", "   №2"}));
  EXPECT_EQ(editor.ValueOf(" Воздуховоды"), "2");
}

// ---- Transport -----------------------------------------------------------------------------------

class TransportSheetTest : public SoundSheetTest {
 protected:
  // Short stand-alone lists for the pick lists. An entry's position becomes its value, so
  // "цементобетон", second in its list, is offered as "цементобетон=1".
  TransportSheetTest() {
    RoadSurfaceTips = {{"асфальтобетон", 0, 0}, {"цементобетон", 0, 0}};
    ODMSurfaceTips = {{"шероховатая поверхностная обработка", 0, 0}, {"асфальтобетон", 0, 0}, {"ЩМА", 0, 0}};
    TramBaseTips = {{"шпально-песчаное", 0, 0}, {"шпально-щебёночное", 0, 0}};
    RailTrackTips = {{"с открытыми стыками на ж-б шпалах", 0, 0}};
    GostRailTrackTips = {{"путь с бетонными шпалами", 0}, {"путь с деревянными шпалами", 0}};
    GostBridgeTips = {{"отсутствует", 0}, {"стальной мост", 0}};
    GostRailCurveTips = {{"отсутствует или радиус более 650 м", 0}};
  }
  // Makes a line source with the transport kind and variant set together. roadTip is 0 for a motor
  // road, 1 tram, 2 railway, 3 single source, 4 trolleybus, 5 vessels, 6 open metro. calcLa
  // chooses between traffic data and measured levels, method is 0 for the handbook, 1 ODM, 2 SP
  // 276, and gost switches a railway to GOST 33325.
  TSoundObj* Road(int roadTip, bool calcLa, int method = 0, bool gost = false) {
    TSoundObj* snd = NewSource("Дорога", kSoundLine);
    snd->InitialData.SoundTip = kSoundTipTransport;
    snd->InitialData.InitialVariant = kVariantTransport;
    snd->InitialData.Road.RoadTip = roadTip;
    snd->InitialData.Road.CalcLa = calcLa;
    snd->InitialData.Road.MethodTip = method;
    snd->InitialData.Road.use54933 = gost;
    return snd;
  }
};

TEST_F(TransportSheetTest, RowsFollowKindTrafficAndMethod) {
  struct Case {
    const char* name;
    int roadTip;
    bool calcLa;
    int method;
    bool gost;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  // The traffic flag outranks the railway's GOST flag: in "railway by measured levels" gost is
  // true, yet neither the GOST row nor the track type appears. A single source shows its levels
  // and intensities only without the traffic flag; with it on, both are absent and the number of
  // lanes remains.
  const std::vector<Case> cases = {
      {"motor road by the handbook", 0, true, 0, false,
       {"Методика расчёта", "Интенсивность движения днём, авт/ч", "% грузового транспорта",
        "Максимальный уровень звука ночью на 7.5 м, дБА"},
       {"Суточная интенсивность движения, авт/сутки", "Расчёт по ГОСТ 33325-2015", "Дистанция замера, м"}},
      {"motor road by ODM", 0, true, 1, false,
       {"Суточная интенсивность движения, авт/сутки", "Скорость потока при расчёте интенсивности, км/ч"},
       {"Интенсивность движения днём, авт/ч", "Использовать формулу для стадии ТЭО"}},
      {"motor road by SP 276", 0, true, 2, false,
       {"Использовать формулу для стадии ТЭО", "Суточная интенсивность движения, авт/сутки", "Поправка на пересечения, дБА"},
       {"Прогнозируемая интенсивность движения днём, авт/час"}},
      {"tram by ODM", 1, true, 1, false,
       {"Интенсивность движения днём, трамваев/ч", "Основание пути", "Методика расчёта"},
       {"Суточная интенсивность движения, авт/сутки"}},
      {"railway by the handbook", 2, true, 0, false,
       {"Расчёт по ГОСТ 33325-2015", "Тип ж/д пути", " Грузовые поезда", " Пассажирские поезда", " Пригородные поезда"},
       {"Мосты на пути", " Скоростные/высокоскоростные поезда", "Методика расчёта"}},
      {"railway by GOST", 2, true, 0, true,
       {"Мосты на пути", "Кривизна пути", " Моторвагонные поезда (электропоезд, дизель-поезд)",
        " Скоростные/высокоскоростные поезда", "Малошумные поезда"},
       {" Пригородные поезда"}},
      {"railway by measured levels", 2, false, 0, true,
       {"Эквивалентный уровень звука днём, дБА", "Дистанция замера, м", " Шкала коррекции, дБ"},
       {"Расчёт по ГОСТ 33325-2015", "Тип ж/д пути"}},
      {"single source", 3, false, 0, false,
       {"Максимальный уровень звука днём, дБА", "Максимальный уровень звука ночью, дБА", "Скорость, км/ч",
        "Интенсивность днём, ед./ч", "Интенсивность ночью, ед./ч", "Дистанция замера, м", " Шкала коррекции, дБ"},
       {"Расчёт УЗ по интенсивности движения", "Эквивалентный уровень звука днём, дБА",
        "Эквивалентный уровень звука ночью, дБА", "Формула приведения к удельной мощности"}},
      {"single source left with traffic", 3, true, 0, false, {"Количество полос"},
       {"Максимальный уровень звука днём, дБА", "Интенсивность днём, ед./ч"}},
      {"trolleybuses", 4, true, 0, false, {"Модель троллейбуса", "Скорость, км/ч"}, {"Методика расчёта"}},
      {"vessels", 5, true, 0, false, {"Тип судна"}, {}},
      {"open metro", 6, true, 0, false, {"Длина состава, м", "Интенсивность движения днём, пар/ч"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSoundObj* snd = Road(c.roadTip, c.calcLa, c.method, c.gost);
    // Set for the traffic cases too. The motor road by the handbook must still have no distance
    // row, so this flag alone does not bring it up.
    snd->InitialData.isLp = true;
    engine.AddSoundPropsToProxy(snd);
    EXPECT_EQ(engine.Failures().size(), 0u);
    for (const auto& key : c.present) EXPECT_TRUE(Has(key)) << key;
    for (const auto& key : c.absent) EXPECT_FALSE(Has(key)) << key;
  }
}

// A band the correction scale holds no data for reads "—" on the sheet, on the group's line and
// on the band's own row, never the reference's mark -999 or a 0 that reads as a correction.
TEST_F(TransportSheetTest, AScaleBandWithoutDataReadsADash) {
  // A railway by measured levels, one of the layouts that contain the correction scale.
  TSoundObj* snd = Road(2, false, 0, true);
  // A reference into the source, so the three bands are changed in place before the build: index 0
  // is 31.5 Hz, 1 is 63 Hz, 2 is 125 Hz.
  TOktavArray& scale = snd->InitialData.KorrScale.Scale;
  scale[0] = kNoScaleBand;
  scale[1] = 8.4;
  scale[2] = 0;
  engine.AddSoundPropsToProxy(snd);
  const std::string group = " Шкала коррекции, дБ";
  ASSERT_GE(editor.LineOf(group), 0);
  // rfind with position 0 tests whether the text starts this way. Just the three bands set above
  // are compared, and the full text is printed on failure.
  EXPECT_EQ(editor.ValueOf(group).rfind("[—; 8.4; 0;", 0), 0u) << editor.ValueOf(group);
  Expand(group);
  EXPECT_EQ(editor.ValueOf("31.5 Гц"), "—");
  EXPECT_EQ(editor.ValueOf("63 Гц"), "8.4");
  EXPECT_EQ(editor.ValueOf("125 Гц"), "0") << "a correction of 0 dB is a value";
}

TEST_F(TransportSheetTest, PickListsComeFromTheReferenceListsAndFixedTables) {
  TSoundObj* snd = Road(0, true);
  engine.AddSoundPropsToProxy(snd);
  EXPECT_EQ(Row("Вид дорожного покрытия").PickList, (std::vector<std::string>{"асфальтобетон=0", "цементобетон=1"}));
  EXPECT_EQ(Row("Методика расчёта").PickList,
            (std::vector<std::string>{"Справочник 2004=0", "ОДМ 2011=1", "СП 276.1325800.2016=2"}));
  snd->InitialData.Road.RoadTip = 1;
  engine.ReAddValuseList();
  // Trams have no ODM method, but SP 276 keeps the value 2. The value is the method's own number
  // and not its place in the shortened list, so the stored choice means the same for both kinds of
  // road.
  EXPECT_EQ(Row("Методика расчёта").PickList, (std::vector<std::string>{"Справочник 2004=0", "СП 276.1325800.2016=2"}));
  snd->InitialData.Road.RoadTip = 5;
  engine.ReAddValuseList();
  const auto& vessels = Row("Тип судна").PickList;
  // Twelve vessels with values 0 to 11; the size is checked fatally before the first and last are
  // read.
  ASSERT_EQ(vessels.size(), 12u);
  EXPECT_EQ(vessels.front(), "Пассажирские крупнотоннажные 4-палубные=0");
  EXPECT_EQ(vessels.back(), "Земснаряды землесосные=11");
  snd->InitialData.Road.RoadTip = 4;
  engine.ReAddValuseList();
  EXPECT_EQ(Row("Модель троллейбуса").PickList, (std::vector<std::string>{"ЗиУ-683=0", "ЗиУ-682ГОО, ЗиУ-682ГО12=1"}));
  snd->InitialData.Road.RoadTip = 2;
  snd->InitialData.Road.use54933 = true;
  engine.ReAddValuseList();
  EXPECT_EQ(ChildKeys(" Скоростные/высокоскоростные поезда"),
            (std::vector<std::string>{"Интенсивность движения днём, ед/ч", "Интенсивность движения ночью, ед/ч",
                                      "Скорость км/ч", "Средняя фактическая длина, м", "Малошумные поезда"}));
  const auto keys = AllKeys();
  // Gives a row's position in the sheet; a key that is not found gives the length of the list.
  const auto at = [&keys](const char* key) { return std::find(keys.begin(), keys.end(), key) - keys.begin(); };
  EXPECT_LT(at(" Пассажирские поезда"), at(" Грузовые поезда")) << "passenger trains first by GOST";
  snd->InitialData.Road.use54933 = false;
  engine.ReAddValuseList();
  // Read anew because keys is a copy from before the rebuild and still has the GOST order.
  const auto handbook = AllKeys();
  const auto atHandbook = [&handbook](const char* key) {
    return std::find(handbook.begin(), handbook.end(), key) - handbook.begin();
  };
  EXPECT_LT(atHandbook(" Грузовые поезда"), atHandbook(" Пассажирские поезда")) << "freight first by the handbook";
}

TEST_F(TransportSheetTest, LanesAreOneByteAndTheRoadWidthWidensTheRoadBody) {
  TSoundObj* snd = Road(0, false);
  auto line = std::make_unique<TPolyLineBody>();
  line->AddVertex({0, 0, 0}, 0);
  line->AddVertex({100, 0, 0}, 0);
  // The raw pointer must be taken before the next statement moves the body into the world, which
  // leaves line empty.
  snd->Geometry = line.get();
  world.WPolyLineBodyes.push_back(std::move(line));
  // A known value in the neighbouring field, checked after the lane count is edited.
  snd->InitialData.Road.RazdWidth = 3;
  engine.AddSoundPropsToProxy(snd);
  Edit("Количество полос", "4");
  EXPECT_EQ(snd->InitialData.Road.RowsCount, 4);
  // 300 does not fit into one byte; cut down to it, it would become 300 - 256 = 44. The entry is
  // refused as a whole, and the editor goes back to 4.
  Edit("Количество полос", "300");
  EXPECT_EQ(snd->InitialData.Road.RowsCount, 4) << "a lane count over 255 is refused";
  EXPECT_EQ(snd->InitialData.Road.RazdWidth, 3) << "the next field is unchanged";
  EXPECT_EQ(editor.ValueOf("Количество полос"), "4");
  Edit("Ширина дороги, м", "15");
  EXPECT_EQ(snd->InitialData.Road.RoadWidth, 15);
  // The road width is kept twice, in the source's data and as the width of the line body, and one
  // edit must change both.
  EXPECT_EQ(snd->LineGeometry()->Gabarit, 15);
}

TEST_F(TransportSheetTest, ChoosingASingleSourceClearsTrafficAndShowsMeasuredLevels) {
  TSoundObj* snd = Road(0, true);
  engine.AddSoundPropsToProxy(snd);
  // Choosing this kind also switches the traffic flag off and the measured level on. If the flag
  // stayed on, the sheet would be the one of "single source left with traffic" above, without
  // levels or intensities.
  Edit("Вид дороги", "единичный источник");
  EXPECT_EQ(snd->InitialData.Road.RoadTip, 3);
  EXPECT_FALSE(snd->InitialData.Road.CalcLa);
  EXPECT_TRUE(snd->InitialData.isLp);
  EXPECT_GE(editor.LineOf("Интенсивность днём, ед./ч"), 0);
  EXPECT_EQ(editor.LineOf("Расчёт УЗ по интенсивности движения"), -1);
}

}  // namespace
