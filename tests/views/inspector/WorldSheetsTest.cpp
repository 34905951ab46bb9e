// The project settings sheet, edited as a person does: the defaults reach the bodies that follow
// them and only those, the daylight method chooses the safety-factor row, material names fill
// their coefficients.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "noise/model/AcousticProps.h"
#include "views/inspector/SurfaceSheetsFixture.h"
#include "world/Architect.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/Body.h"

namespace {

// Opens the project settings sheet over a world with two bodies, edits it by caption path and
// checks the world's defaults, the copies held by the bodies and the rows shown. An edit of a
// default goes first to the world's record and from there to the bodies that follow it. Both
// bodies start out following; a test that needs an independent one sets NoDefault on it. Show
// builds the rows from the world as it is at that moment, so direct changes to the world come
// before it.
class WorldSheetTest : public surfacesheettest::SurfaceSheetFixture {
 protected:
  WorldSheetTest() {
    // Room enough for the sheet with every group unfolded, since the edits and clicks work on
    // shown lines.
    editor.VisibleRows = 1000;
    world.Name = "Квартал";
    following = AddBody("Следует");
    own = AddBody("Своё");
  }
  // The world takes the body over and the returned plain pointer stays a mere view of it, so the
  // fixture must not delete it.
  TBody* AddBody(const std::string& name) {
    auto body = std::make_unique<TBody>(kBodyBuilding);
    body->Name = name;
    return world.AddBody(std::move(body), false);
  }
  void Show() { engine.AddWorldToProxy(&world); }

  TWorld world;
  TBody* following = nullptr;
  TBody* own = nullptr;
};

TEST_F(WorldSheetTest, TheSheetListsTheSettingsAndDefaultsInOrder) {
  Show();
  // The groups start closed.
  EXPECT_FALSE(At({"Общие свойства для внешних стен"}).Expanded);
  // Both kinds count as groups that unfold, but the daylight group differs between inner and outer
  // walls, so the two are checked separately.
  EXPECT_EQ(At({"Общие свойства для внутренних стен", "КЕО"}).Kind, ppkExpandDialog);
  EXPECT_EQ(At({"Общие свойства для внешних стен", "КЕО"}).Kind, ppkExpand);
  EXPECT_FALSE(At({"Общие свойства для проёмов", "КЕО"}).Expanded);
  // An empty path stands for the top level, and the comparison covers the order as well as the
  // captions.
  EXPECT_EQ(Children({}),
            (std::vector<std::string>{"Название", "Границы", "Топология включена", "КЕО",
                                      "Общие свойства для внешних стен", "Общие свойства для внутренних стен",
                                      "Общие свойства для пола помещений",
                                      "Общие свойства для потолка помещений", "Общие свойства для проёмов"}));
  EXPECT_EQ(Shown({"Название"}), "Квартал");
  EXPECT_EQ(Children({"Общие свойства для внешних стен"}),
            (std::vector<std::string>{"Толщина, м", "КЕО", "Коэф. звукоотражения"}));
  EXPECT_EQ(Children({"Общие свойства для внутренних стен"}),
            (std::vector<std::string>{"Толщина, м", "Подписывать длину", "Высота подписи, м", "КЕО",
                                      "Акустические свойства"}));
  EXPECT_EQ(Children({"Общие свойства для пола помещений", "Акустические свойства"}),
            (std::vector<std::string>{"Коэф. звукоотражения", "Звукоизоляция, дБ", "Коэф. звукопоглощения"}));
  EXPECT_EQ(Children({"Общие свойства для проёмов", "Акустические свойства", "Звукоизоляция, дБ"}).size(),
            10u);
  EXPECT_EQ(Children({"Общие свойства для проёмов", "Акустические свойства", "Коэф. звукоотражения"}).front(),
            "Октавный");

  // The icons are compared by caption and in order, because the order of the actions is part of
  // what the row offers.
  std::vector<std::string> icons;
  for (IProxyAction* action : At({"Границы"}).NameActions) icons.push_back(action->Caption());
  EXPECT_EQ(icons, (std::vector<std::string>{"Изменить границы сцены", "Изменить нулевую точку"}));
  ASSERT_NE(At({"Топология включена"}).Action, nullptr);
  EXPECT_EQ(At({"Топология включена"}).Action->Caption(), "Создание топологии");
  // Compared by address: the method row must carry the host's own refill action, as another method
  // needs another set of rows.
  EXPECT_EQ(At({"КЕО", "Методика расчёта"}).Action, &host.refill);
  EXPECT_EQ(At({"КЕО", "№ группы по световому климату"}).PickList,
            (std::vector<std::string>{"1=1", "2=2", "3=3", "4=4", "5=5"}));
}

TEST_F(WorldSheetTest, TheBoundsAreShownAndCannotBeTyped) {
  world.BoundBox = {TXYZ{-10, -20, 0}, TXYZ{30, 40, 5}};
  Show();
  EXPECT_FALSE(At({"Границы"}).Expanded);
  for (const char* corner : {"Xмин.", "Yмин.", "Xмакс.", "Yмакс."}) {
    // LineAt unfolds the groups, and the bounds group starts closed, so this comes before the
    // check by caption in the editor. The row's flag and the editor's behaviour are both tested.
    ASSERT_GE(LineAt({"Границы", corner}), 0) << corner;
    EXPECT_TRUE(At({"Границы", corner}).ReadOnly) << corner;
    EXPECT_TRUE(ReadOnly(corner)) << corner;
  }
  EXPECT_EQ(Shown({"Границы", "Xмин."}), "-10");
  EXPECT_EQ(Shown({"Границы", "Yмакс."}), "40");
}

TEST_F(WorldSheetTest, TheDaylightMethodChoosesTheSafetyOrMaintenanceFactor) {
  const struct {
    int method;
    const char* last;
    bool safety;
    bool maintenance;
  } cases[] = {
      {0, "Коэф.запаса", true, false}, {1, "Коэф. эксплуатации, MF", false, true}, {2, "t5", false, false}};
  for (const auto& c : cases) {
    world.Params.KEOParams.CalcMethod = c.method;
    // The rows are chosen while the sheet is built, so each method needs a fresh build.
    Show();
    const auto rows = Children({"Общие свойства для проёмов", "КЕО"});
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), c.last) << c.method;
    EXPECT_EQ(Has({"Общие свойства для проёмов", "КЕО", "Коэф.запаса"}), c.safety) << c.method;
    EXPECT_EQ(Has({"Общие свойства для проёмов", "КЕО", "Коэф. эксплуатации, MF"}), c.maintenance)
        << c.method;
  }
  // Back from method 2 to 0, so that the edit to the next method is a real change with a known
  // start.
  world.Params.KEOParams.CalcMethod = 0;
  Show();
  EditAt({"КЕО", "Методика расчёта"}, "СП 52.13330.2016");
  EXPECT_EQ(world.Params.KEOParams.CalcMethod, 1);
  EXPECT_EQ(Logged("action:ReFillGuide"), 1);
  // The edit is seen to request the refill once through the log; the test then rebuilds the rows
  // itself before looking for the maintenance factor.
  engine.ReAddValuseList();
  EXPECT_TRUE(Has({"Общие свойства для проёмов", "КЕО", "Коэф. эксплуатации, MF"}));
}

// A band edit of a default's sound block reaches every body that follows the default, and no
// body with its own common record.
TEST_F(WorldSheetTest, ABandEditOfADefaultReachesTheFollowingBodiesOnly) {
  // Each case names a group on the sheet and the matching field in a body. The accessors state a
  // reference as their return type, since a lambda would otherwise return a copy and the writes to
  // the independent body would be lost.
  const struct {
    const char* name;
    std::vector<std::string> group;
    std::function<TSoundKoef&(TBody&)> koef;
    std::function<bool&(TBody&)> noDefault;
  } cases[] = {
      {"facade reflection",
       {"Общие свойства для внешних стен", "Коэф. звукоотражения"},
       [](TBody& b) -> TSoundKoef& { return b.GlobalWallProps.SoundProps.Reflection.Koef; },
       [](TBody& b) -> bool& { return b.GlobalWallProps.NoDefault; }},
      {"inner wall insulation",
       {"Общие свойства для внутренних стен", "Акустические свойства", "Звукоизоляция, дБ"},
       [](TBody& b) -> TSoundKoef& { return b.GlobalRoomWallProps.SoundProps.Isolation.Koef; },
       [](TBody& b) -> bool& { return b.GlobalRoomWallProps.NoDefault; }},
      {"floor absorption",
       {"Общие свойства для пола помещений", "Акустические свойства", "Коэф. звукопоглощения"},
       [](TBody& b) -> TSoundKoef& { return b.GlobalRoomFloorProps.SoundProps.Absorption.Koef; },
       [](TBody& b) -> bool& { return b.GlobalRoomFloorProps.NoDefault; }},
      {"ceiling reflection",
       {"Общие свойства для потолка помещений", "Акустические свойства", "Коэф. звукоотражения"},
       [](TBody& b) -> TSoundKoef& { return b.GlobalRoomUpFloorProps.SoundProps.Reflection.Koef; },
       [](TBody& b) -> bool& { return b.GlobalRoomUpFloorProps.NoDefault; }},
      {"opening insulation",
       {"Общие свойства для проёмов", "Акустические свойства", "Звукоизоляция, дБ"},
       [](TBody& b) -> TSoundKoef& { return b.GlobalGapProps.SoundProps.Isolation.Koef; },
       [](TBody& b) -> bool& { return b.GlobalGapProps.NoDefault; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes this body out of the followers for the record under test alone; each kind of surface
    // has its own flag.
    c.noDefault(*own) = true;
    // A marker unlike the typed 0.42, so an edit that wrongly reached this body would show.
    c.koef(*own).OktavVals[3] = 7;
    Show();
    // A value both an absorption coefficient (a share of the sound) and an insulation (dB) can take.
    EditAt(Under(c.group, "250 Гц"), "0.42");
    // The band captioned "250 Гц" is element 3 of the array, the same element that holds the
    // marker in the other body.
    EXPECT_EQ(c.koef(*following).OktavVals[3], 0.42);
    EXPECT_EQ(c.koef(*own).OktavVals[3], 7);
  }
}

TEST_F(WorldSheetTest, TheCommonValueFillsTheBandsOfTheDefaultAndItsFollowers) {
  // Without octave values the common 0.3 replaces the 0.9 in every band; with them the bands are
  // the person's own and stay at 0.9.
  const struct {
    bool octave;
    double expectedBand;
  } cases[] = {{false, 0.3}, {true, 0.9}};
  for (const auto& c : cases) {
    TSoundKoef& koef = world.DefRoomWallProps.SoundProps.Reflection.Koef;
    koef.isOktav = c.octave;
    koef.EqVal = 0.9;
    koef.OktavVals.fill(0.9);
    // Copies the prepared default to the followers first. The follower then starts with the same
    // octave flag and the same 0.9, so what is compared later comes from the edit.
    world.ApplyGlobalRoomWallProps();
    Show();
    EditAt({"Общие свойства для внутренних стен", "Акустические свойства", "Коэф. звукоотражения", "Общий"},
           "0.3");
    for (double band : koef.OktavVals) EXPECT_DOUBLE_EQ(band, c.expectedBand) << c.octave;
    for (double band : following->GlobalRoomWallProps.SoundProps.Reflection.Koef.OktavVals)
      EXPECT_DOUBLE_EQ(band, c.expectedBand) << "the follower, octave " << c.octave;
    // The common value itself is taken over in both cases, even where the bands ignore it.
    EXPECT_DOUBLE_EQ(following->GlobalRoomWallProps.SoundProps.Reflection.Koef.EqVal, 0.3);
  }
}

TEST_F(WorldSheetTest, AFacadeMaterialNameFillsItsCoefficientsAndAnUnknownNameKeepsThem) {
  Show();
  EXPECT_EQ(At({"Общие свойства для внешних стен", "КЕО", "Материал фасада"}).PickList,
            (std::vector<std::string>{"Кирпич=Кирпич", "Штукатурка=Штукатурка"}));
  EditAt({"Общие свойства для внешних стен", "КЕО", "Материал фасада"}, "Штукатурка");
  EXPECT_EQ(world.DefWallProps.FasadMaterialName, "Штукатурка");
  // The row of "Штукатурка" is {0.6, 0.7}: the first number goes to the facade coefficient, the
  // second to the material's.
  EXPECT_DOUBLE_EQ(world.DefWallProps.KoefOtrFas, 0.6);
  EXPECT_DOUBLE_EQ(world.DefWallProps.KoefOtrMat, 0.7);
  EXPECT_DOUBLE_EQ(following->GlobalWallProps.KoefOtrFas, 0.6);
  EXPECT_EQ(Shown({"Общие свойства для внешних стен", "КЕО", "Коэф.отр.фасада"}), "0.6");

  // This name is in no table row. The name is stored and passed on to the follower, while the
  // coefficients stay as the last known material left them.
  EditAt({"Общие свойства для внешних стен", "КЕО", "Материал фасада"}, "Гранит");
  EXPECT_EQ(world.DefWallProps.FasadMaterialName, "Гранит");
  EXPECT_DOUBLE_EQ(world.DefWallProps.KoefOtrFas, 0.6);
  EXPECT_EQ(following->GlobalWallProps.FasadMaterialName, "Гранит");

  EditAt({"Общие свойства для проёмов", "КЕО", "Светопропускающий материал"}, "Стеклопакет");
  // Openings go through their own tables: "Стеклопакет" is worth 0.8 in the first one, and the
  // follower gets the number along with the default.
  EXPECT_DOUBLE_EQ(world.DefGapProps.tau1, 0.8);
  EXPECT_DOUBLE_EQ(following->GlobalGapProps.tau1, 0.8);
  EXPECT_EQ(At({"Общие свойства для проёмов", "КЕО", "Переплёт"}).PickList,
            (std::vector<std::string>{"Дерево=Дерево"}));
}

TEST_F(WorldSheetTest, EmptyNameTablesGiveEmptyPickListsThatStillTakeTypedNames) {
  // Emptied before Show, because the pick lists are made with the sheet. The fixture's destructor
  // restores the saved tables, so the change ends with this test.
  KEONameTables() = {};
  Show();
  EXPECT_TRUE(At({"Общие свойства для внутренних стен", "КЕО", "Материал отделки"}).PickList.empty());
  // With nothing to pick from, the cell still accepts text, and the name reaches the world's
  // default and the follower.
  EditAt({"Общие свойства для внутренних стен", "КЕО", "Материал отделки"}, "Паркет");
  EXPECT_EQ(world.DefRoomWallProps.FasadMaterialName, "Паркет");
  EXPECT_EQ(following->GlobalRoomWallProps.FasadMaterialName, "Паркет");
}

TEST_F(WorldSheetTest, TheRoomWallLabelSwitchRedrawsTheViewsAndTheNameIsTyped) {
  // A view over the same world, there to count the repaints the switch causes.
  worldtest::RecordingMirror scene(world, true);
  Show();
  // Read after Show, so that repaints from building the sheet are left out. The check below asks
  // for more than this number and not for an exact one.
  const int before = scene.repaints;
  ToggleAt({"Общие свойства для внутренних стен", "Подписывать длину"});
  // The label switch is on in a new world, so a single click turns it off.
  EXPECT_EQ(world.Params.ShowRoomWallLength, false);
  EXPECT_GT(scene.repaints, before);
  EditAt({"Название"}, "Новый квартал");
  EXPECT_EQ(world.Name, "Новый квартал");
}

}  // namespace
