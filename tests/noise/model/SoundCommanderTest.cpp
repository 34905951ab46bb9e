// The commander's construction: parameters, group roots, the literature and the reference lists
// loaded from the reference database, and their reload.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "noise/model/DataModuleUnit.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundsGroup.h"
#include "platform/FailurePoints.h"
#include "platform/HeadlessUserInteraction.h"
#include "platform/SqlDatabase.h"
#include "platform/UserInteraction.h"
#include "platform/Workbook.h"
#include "support/ReferenceDatabaseFixture.h"
#include "support/TestDatabase.h"
#include "world/Architect.h"

using testsupport::ReferenceDatabaseTest;

namespace {

// Unlike MicrofTipsLoading below, this fixture has no SetUp of its own, so each test must call
// Connect before it constructs TWorld: the commander reads its records while the world is being
// built.
class SoundCommanderDefaults : public ReferenceDatabaseTest {};

// Every absorption and isolation record is compared with what dm returns for a fixed row ID, so
// the expected names and coefficients follow the database and only the choice of row is pinned
// here.
TEST_F(SoundCommanderDefaults, TheDefaultRecordsComeFromTheDatabaseRows) {
  ASSERT_TRUE(Connect(CopyShipped()));
  TWorld world;
  const TSoundCommander& commander = *world.SoundCommander;
  // The record is held by reference, so the check reads the commander's own field and not a copy.
  // The IDs are row keys: walls take absorption row 1, while ceilings take row 4 and floors row 6.
  const struct {
    const char* name;
    int id;
    const TSoundWallAbsorption& record;
  } absorptions[] = {{"walls", 1, commander.DefaultAbsorption},
                     {"openings", 10, commander.DefaultGapAbsorption},
                     {"floors", 6, commander.DefaultFloorAbsorption},
                     {"ceilings", 4, commander.DefaultUpFloorAbsorption}};
  for (const auto& a : absorptions) {
    SCOPED_TRACE(a.name);
    TSoundWallAbsorption expected;
    ASSERT_TRUE(dm.GetAbsorptionByID(a.id, expected));
    // Without this, two records that were both left empty would compare equal and the test would
    // prove nothing.
    EXPECT_FALSE(expected.Name.empty());
    EXPECT_EQ(a.record.Name, expected.Name);
    EXPECT_TRUE(a.record.Koef.Equals(expected.Koef));
    // Fatal on null, because the next line dereferences the pointer.
    ASSERT_NE(a.record.Source.SourceObj, nullptr) << "its data source is registered with the world";
    // The key read from the row must match the key of the object it was resolved to, which catches
    // a citation tied to the wrong source.
    EXPECT_EQ(a.record.Source.SourceObj->SourceID, expected.Source.SourceID);
  }
  // Isolation rows are numbered apart from absorption rows: openings are 45 here and 10 above.
  const struct {
    const char* name;
    int id;
    const TSoundWallIsolation& record;
  } isolations[] = {{"walls", 1, commander.DefaultIsolation},
                    {"openings", 45, commander.DefaultGapIsolation},
                    {"slabs", 8, commander.DefaultFloorWallIsolation}};
  for (const auto& i : isolations) {
    SCOPED_TRACE(i.name);
    TSoundWallIsolation expected;
    ASSERT_TRUE(dm.GetIsolationByID(i.id, expected));
    EXPECT_EQ(i.record.Name, expected.Name);
    EXPECT_TRUE(i.record.Koef.Equals(expected.Koef));
    ASSERT_NE(i.record.Source.SourceObj, nullptr);
  }
  // The reflection record is checked against literals and not against a row. Its equivalent value
  // and each octave band hold the same 0.8, so a band left at another value would show.
  EXPECT_EQ(commander.DefaultReflection.Name, "Стены зданий с окнами");
  EXPECT_TRUE(commander.DefaultReflection.Koef.isOktav);
  EXPECT_DOUBLE_EQ(commander.DefaultReflection.Koef.EqVal, 0.8);
  for (double band : commander.DefaultReflection.Koef.OktavVals) EXPECT_DOUBLE_EQ(band, 0.8);
  EXPECT_EQ(commander.DefaultReflection.Source.SourceID, 10);
  EXPECT_EQ(commander.DefaultReflection.Source.SubSourceID, 13);
  ASSERT_NE(commander.DefaultReflection.Source.SourceObj, nullptr);
  EXPECT_EQ(commander.DefaultReflection.Source.SourceObj->SourceID, 10);

  // The world's defaults carry copies of them.
  EXPECT_EQ(world.DefWallProps.SoundProps.Isolation.Name, commander.DefaultIsolation.Name);
  // Only names are compared, which is enough to show that each record went to the right element:
  // the ceiling's absorption to the upper floor, the opening's isolation to the gap.
  EXPECT_EQ(world.DefRoomUpFloorProps.SoundProps.Absorption.Name, commander.DefaultUpFloorAbsorption.Name);
  EXPECT_EQ(world.DefGapProps.SoundProps.Isolation.Name, commander.DefaultGapIsolation.Name);
}

TEST_F(SoundCommanderDefaults, ANewCommanderHasItsRootGroupsAndTheLiteratureInOrder) {
  ASSERT_TRUE(Connect(CopyShipped()));
  TWorld world;
  const TSoundCommander& commander = *world.SoundCommander;

  // The size is asserted first because the lines below index element 0. RootSoundsGroup() must
  // return that very element, not another group with the same name.
  ASSERT_EQ(commander.SoundsGroups.size(), 1U);
  EXPECT_EQ(commander.SoundsGroups[0], commander.RootSoundsGroup());
  EXPECT_EQ(commander.SoundsGroups[0]->GroupName, "Источники шума");
  EXPECT_EQ(commander.SoundsGroups[0]->GroupType, kSoundsGroupRoot);
  EXPECT_EQ(commander.SoundsGroups[0]->GroupID, 0);
  // The group points back at its commander, so the address must be that of the commander owned by
  // this world.
  EXPECT_EQ(commander.SoundsGroups[0]->Commander, &commander);
  ASSERT_EQ(commander.MicrofGroups.size(), 1U);
  EXPECT_EQ(commander.MicrofGroups[0], commander.RootMicrofsGroup());
  EXPECT_EQ(commander.MicrofGroups[0]->GroupName, "Расчётные точки");
  EXPECT_EQ(commander.MicrofGroups[0]->Commander, &commander);
  // No source or point has been added to this world yet, so both maxima stand at -1, one below the
  // first index 0.
  EXPECT_EQ(commander.MaxSndIndex, -1);
  EXPECT_EQ(commander.MaxMicIndex, -1);
  EXPECT_EQ(commander.SourceID0Name, "исходные данные");

  // Item 0 is the user's data, then the literature rows by SourceID, each permanent.
  ASSERT_GT(commander.SourcesList.Count(), 1);
  EXPECT_EQ(commander.SourcesList.Item(0)->SourceName, "исходные данные");
  // The query leaves out SourceID 0, because that entry is the item already checked at position 0.
  // The ordering matters too: rows and list items are compared pairwise.
  platform::SqlQuery rows(
      dm.Connection(),
      "select SourceID, Descr, ShortName from Sources where AgregatTip=-1 and SourceID<>0 "
      "order by SourceID");
  // Starts at 1 to skip the user's data at item 0.
  int position = 1;
  while (rows.Next()) {
    SCOPED_TRACE(position);
    // The increment happens here, so after the loop position is one past the last item compared.
    const TSourceObj* source = commander.SourcesList.Item(position++);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->SourceID, rows.AsInteger("SourceID"));
    EXPECT_EQ(source->SourceName, rows.AsText("Descr"));
    EXPECT_EQ(source->ShortName, rows.AsText("ShortName"));
    EXPECT_TRUE(source->isDefault);
  }
  // Guards against a query that returns nothing and lets the loop pass unseen. Counting starts at
  // 1 and each row adds one, so a value above 10 needs at least ten literature rows.
  EXPECT_GT(position, 10);
}

// A plan file's source cites a literature source by its database key; without the reference
// database the citation falls to the default source instead of reaching for the database.
TEST(SoundCommander, ACitationWithoutTheReferenceDatabaseFallsToTheDefaultSource) {
  // Moving the global pointer out leaves it null while the world is built and the citation is
  // registered. It is kept in a local so that it can be handed back to later tests.
  std::unique_ptr<TSQLiteDM> connected = std::move(SQLiteDM);
  TWorld world;
  TSourceProps props;
  props.SourceID = 5;
  props.SubSourceID = 2;
  // RegisterSource writes its result into props: it fills in SourceObj and SSListIDX from the two
  // keys set above.
  world.SoundCommander->RegisterSource(props);
  // The module goes back before the expectations, which need only the commander's own list.
  SQLiteDM = std::move(connected);
  EXPECT_EQ(props.SourceObj, world.SoundCommander->SourcesList.GetSource(0));
  // The sub-source falls back together with the source: the index is 0 although sub-source 2 was
  // cited.
  EXPECT_EQ(props.SSListIDX, 0);
}

// This is a plain TEST without the database fixture, so the values seen are those the constructors
// set, with nothing loaded over them.
TEST(SoundCommander, TheCalculationParametersStartAtTheirDefaults) {
  TWorld world;
  const TSoundCalcParams& p = world.SoundCommander->SoundParams;
  // Integer and enumeration fields are cast to double so that one table and one comparison serve
  // them all; small whole numbers are exact in a double. The name is printed on failure, since the
  // loop alone would not tell which field differs.
  const struct {
    const char* name;
    double value;
    double expected;
  } reals[] = {{"SoundVelocity", p.SoundVelocity, 340},
               {"Temperature", p.Temperature, 20},
               {"Humidity", p.Humidity, 70},
               {"Pressure", p.Pressure, 101.325},
               {"C2", p.C2, 20},
               {"TerrainG", p.TerrainG, 0},
               {"HorDiffCutVal", p.HorDiffCutVal, 8},
               {"Fon", p.Fon, 0},
               {"ReflectionDepth", static_cast<double>(p.ReflectionDepth), 1},
               {"ReflectionRadius", p.ReflectionRadius, 0},
               {"NoReflectionRadius", p.NoReflectionRadius, 0.2},
               {"NoShieldsRadius", p.NoShieldsRadius, 11},
               {"RoomsCalcType", static_cast<double>(p.RoomsCalcType), 0},
               {"RoadPointsCutType", static_cast<double>(p.RoadPointsCutType), 0},
               {"RegularRoadPointsLength", p.RegularRoadPointsLength, 10},
               {"RoomPressureDelta", p.RoomPressureDelta, 30},
               {"SimpleType", static_cast<double>(p.SimpleType), 0},
               {"DistanceUpLimit", p.DistanceUpLimit, -1},
               {"LmaxDiff", p.LmaxDiff, -1},
               {"LmaxDiffForRep", p.LmaxDiffForRep, -1},
               {"LwMinimum", p.LwMinimum, -1}};
  for (const auto& r : reals) EXPECT_DOUBLE_EQ(r.value, r.expected) << r.name;
  // Switches have a table of their own so that true and false are compared as bool and not as
  // numbers.
  const struct {
    const char* name;
    bool value;
    bool expected;
  } switches[] = {{"UseHorDiffCut", p.UseHorDiffCut, true},
                  {"UseNoShields", p.UseNoShields, true},
                  {"UseReflection", p.UseReflection, true},
                  {"UseReliefReflection", p.UseReliefReflection, false},
                  {"UseDiffractionOnReflections", p.UseDiffractionOnReflections, true},
                  {"UseFon", p.UseFon, false},
                  {"Use2025", p.Use2025, true},
                  {"UseGOST56234", p.UseGOST56234, true},
                  {"UseStrictGOST56234", p.UseStrictGOST56234, true},
                  {"UseReliefG", p.UseReliefG, false},
                  {"ManualCreateComplexSounds", p.ManualCreateComplexSounds, false},
                  {"DoGrowMax", p.DoGrowMax, false},
                  {"DoSimpleCalc", p.DoSimpleCalc, false},
                  {"UseZeroSounds", p.UseZeroSounds, false},
                  {"UseTimeTipKill", p.UseTimeTipKill, true},
                  {"UseOptimization", p.UseOptimization, false}};
  for (const auto& s : switches) EXPECT_EQ(s.value, s.expected) << s.name;
  // The background spectra are sampled, one by day and the other by night. Both must start as
  // empty, in line with UseFon being off.
  EXPECT_TRUE(p.TerrFon.Day.isempty);
  EXPECT_TRUE(p.FlatFon.Night.isempty);

  const TSoundCommander& commander = *world.SoundCommander;
  EXPECT_TRUE(commander.AutoCalc);
  EXPECT_TRUE(commander.ShowSndNames);
  EXPECT_TRUE(commander.ShowMicNames);
  EXPECT_TRUE(commander.UseFacedFonts);
  EXPECT_EQ(commander.ValueIndexForShow, -1);
  EXPECT_DOUBLE_EQ(commander.SoundLabelHeight, 1.0);
  EXPECT_EQ(commander.MicrofLabelPixelsHeight, 8);
  EXPECT_TRUE(commander.DefaultAbsorption.Name.empty()) << "without a database the records stay empty";
}

// Each test starts with the database connected but no world built, so it can edit rows first and
// then see them loaded by the TWorld constructor.
class MicrofTipsLoading : public ReferenceDatabaseTest {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
  // connection.
  void SetUp() override {
    file = CopyShipped();
    ASSERT_TRUE(Connect(file));
  }
  std::filesystem::path file;
};

// Rows and loaded kinds are walked side by side, with k as the index into the commander's list.
// The query must use the same Tip order as the loader, otherwise unrelated kinds would be
// compared.
TEST_F(MicrofTipsLoading, TheKindsComeInTipOrderWithTheirLevelsAndCitations) {
  TWorld world;
  const TSoundCommander& commander = *world.SoundCommander;
  platform::SqlQuery rows(dm.Connection(), "select * from MicrofTips order by Tip");
  std::size_t k = 0;
  while (rows.Next()) {
    SCOPED_TRACE(k);
    // Stops before an index past the end if the list is shorter than the table. The equality after
    // the loop covers the opposite case, a list with extra kinds.
    ASSERT_LT(k, commander.MicrofTips.size());
    const TNMicrofTips& kind = commander.MicrofTips[k++];
    EXPECT_EQ(kind.Tip, rows.AsInteger("Tip"));
    EXPECT_EQ(kind.Name, rows.AsText("Name"));
    EXPECT_DOUBLE_EQ(kind.Day.La, rows.AsReal("d_dBa"));
    EXPECT_DOUBLE_EQ(kind.Day.MaxLa, rows.AsReal("d_dBaMax"));
    EXPECT_DOUBLE_EQ(kind.Night.La, rows.AsReal("n_dBa"));
    // The two ends of the band array are sampled: index 0 comes from the 31 column and index 8
    // from the 8000 column. A loader shifted by one band would fail here.
    EXPECT_DOUBLE_EQ(kind.Day.Okt[0], rows.AsReal("d31"));
    EXPECT_DOUBLE_EQ(kind.Night.Okt[8], rows.AsReal("n8000"));
    EXPECT_EQ(kind.isPom, rows.AsBoolean("isPom"));
    // A night level of exactly -1 stands for no night norm, and this mark must agree with it: -1
    // gives true, 40 gives false.
    EXPECT_EQ(kind.OnlyDay, rows.AsReal("n_dBa") == -1);
    ASSERT_NE(kind.Source.SourceObj, nullptr);
    EXPECT_EQ(kind.Source.SourceObj->SourceID, rows.AsInteger("SourceID"));
    // SSListIDX leads into the source's loaded sub-sources, whereas SubSourceID is the database
    // key. Both routes must reach the same text, and at() throws if the index is not there.
    EXPECT_EQ(kind.Source.SourceObj->SubSources.at(kind.Source.SSListIDX),
              dm.GetSubSourceName(kind.Source.SourceID, kind.Source.SubSourceID));
    // This shows only that the short form is a prefix of the full name; an empty string would pass
    // as well. The exact length is pinned by the check on kind 1 at the end.
    EXPECT_EQ(kind.ShortSourceName, kind.Source.SourceObj->SourceName.substr(0, kind.ShortSourceName.size()));
    // Length is counted in characters, so 100 is the last length kept whole. A longer name becomes
    // 100 characters plus three dots, hence 103 below.
    if (platform::Utf8Length(kind.Name) <= 100) {
      EXPECT_EQ(kind.ShortName, kind.Name);
    } else {
      EXPECT_EQ(platform::Utf8Length(kind.ShortName), 103);
      EXPECT_EQ(kind.ShortName.substr(kind.ShortName.size() - 3), "...");
      // Searching backwards from position 0 can match only at the start, so a result of 0 means
      // that the full name begins with the short one less its dots.
      EXPECT_EQ(kind.Name.rfind(kind.ShortName.substr(0, kind.ShortName.size() - 3), 0), 0U);
    }
  }
  EXPECT_EQ(k, commander.MicrofTips.size());
  // The citation "СН 2.2.4/2.1.8.562-96 ..." cut to six characters, not six bytes.
  ASSERT_EQ(commander.MicrofTips[0].Source.SourceID, 2);
  // The two Cyrillic letters take two bytes each, so these six characters fill eight bytes. A cut
  // at six bytes would leave only "СН 2".
  EXPECT_EQ(commander.MicrofTips[0].ShortSourceName, "СН 2.2");
}

TEST_F(MicrofTipsLoading, LongNamesAreCutToAHundredCharactersAndDotted) {
  const std::string hundred(100, 'x');
  // One hundred characters in 101 bytes, because the first letter takes two. Code that counted
  // bytes would cut this name one character early.
  const std::string cyrillic = "Ж" + std::string(99, 'y');
  const struct {
    const char* name;
    std::string kindName;
    std::string shortName;
  } cases[] = {
      {"100 characters stay", hundred, hundred},
      {"101 characters", hundred + "z", hundred + "..."},
      {"101 characters, a Cyrillic first", cyrillic + "z", cyrillic + "..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The row is changed before the world is built, because construction is what loads the list.
    // Tip 1 is the lowest kind, so it lands at index 0.
    ASSERT_TRUE(dm.exec("update MicrofTips set Name=? where Tip=1", {c.kindName}));
    TWorld world;
    EXPECT_EQ(world.SoundCommander->MicrofTips[0].ShortName, c.shortName);
    // Shortening must leave the full name untouched.
    EXPECT_EQ(world.SoundCommander->MicrofTips[0].Name, c.kindName);
  }
}

TEST_F(MicrofTipsLoading, AReloadFollowsTheRowsAndTheDayOnlyMarkFollowsTheNightLevel) {
  TWorld world;
  TSoundCommander& commander = *world.SoundCommander;
  const std::size_t count = commander.MicrofTips.size();
  ASSERT_GT(count, 9U);
  // Both kinds start in the state opposite to the one expected after the reload, so a mark that is
  // merely left alone would fail. Kind 6 sits at index 5.
  ASSERT_TRUE(commander.MicrofTips[5].OnlyDay) << "kind 6 has no night norm";
  ASSERT_FALSE(commander.MicrofTips[0].OnlyDay);

  // Kind 6 gets a night norm, kind 1 loses its own, and the last kind goes.
  ASSERT_TRUE(dm.exec("update MicrofTips set n_dBa=40 where Tip=6"));
  ASSERT_TRUE(dm.exec("update MicrofTips set n_dBa=-1 where Tip=1"));
  // Removing the highest Tip shortens the list at its end, so indexes 0 and 5 still mean kinds 1
  // and 6.
  ASSERT_TRUE(dm.exec("delete from MicrofTips where Tip=(select max(Tip) from MicrofTips)"));
  // The reload runs on the same commander, so marks from the first load have to be overwritten in
  // both directions, set and cleared.
  commander.LoadLists();
  EXPECT_EQ(commander.MicrofTips.size(), count - 1);
  EXPECT_FALSE(commander.MicrofTips[5].OnlyDay) << "a kind that got a night norm is no longer day only";
  EXPECT_TRUE(commander.MicrofTips[0].OnlyDay);
}

// The rows do not change between the two loads, so every count must come out the same. A loader
// that only appended would double them.
TEST_F(MicrofTipsLoading, AReloadKeepsTheSourcesRegisteredOnce) {
  TWorld world;
  TSoundCommander& commander = *world.SoundCommander;
  const int sources = commander.SourcesList.Count();
  const std::size_t grille = commander.DefaultOktavDirectivity.Directions.size();
  commander.LoadLists();
  EXPECT_EQ(commander.SourcesList.Count(), sources);
  EXPECT_EQ(commander.DefaultOktavDirectivity.Directions.size(), grille) << "the same angles are replaced";
}

TEST_F(MicrofTipsLoading, TheDirectivityDiagramsComeFromTheDatabase) {
  TWorld world;
  const TSoundCommander& commander = *world.SoundCommander;
  EXPECT_EQ(commander.DefaultOktavDirectivity.Name, "Решетка вентсети");
  EXPECT_EQ(commander.DefaultOktavGapDirectivity.Name, "Окно");
  EXPECT_EQ(commander.DefaultOktavGapDirectivity.Source.SourceID, 1);
  EXPECT_EQ(commander.DefaultOktavGapDirectivity.Source.SubSourceID, 14);
  ASSERT_NE(commander.DefaultOktavGapDirectivity.Source.SourceObj, nullptr);
  // Diagram 1 is compared row by row with the grille; the opening's diagram is checked above by
  // name and citation only.
  platform::SqlQuery rows(dm.Connection(), "select Angle, Val from Diagramms where DiagID=1 order by Angle");
  std::size_t k = 0;
  while (rows.Next()) {
    ASSERT_LT(k, commander.DefaultOktavDirectivity.Directions.size());
    const TOktavDirectionVal& d = commander.DefaultOktavDirectivity.Directions[k++];
    EXPECT_DOUBLE_EQ(d.Angle, rows.AsReal("Angle"));
    // A row holds one value per angle, and loading spreads it over every octave band of that
    // direction.
    for (double band : d.Val) EXPECT_DOUBLE_EQ(band, rows.AsReal("Val"));
  }
  EXPECT_EQ(k, commander.DefaultOktavDirectivity.Directions.size());
}

TEST_F(MicrofTipsLoading, WithoutDiagramRowsTheProgramsOwnDiagramsStand) {
  // Both tables are emptied before the world is built, so the diagrams found afterwards cannot
  // have come from rows.
  ASSERT_TRUE(dm.exec("delete from Diagramms"));
  ASSERT_TRUE(dm.exec("delete from DiagrammsList"));
  TWorld world;
  const TSoundCommander& commander = *world.SoundCommander;
  // Each pair is an angle and the value expected in every band at that angle: the grille gives 3
  // at 45 degrees and -10 at 180. The opening stays at 0 up to 75 and is at -5 from 80 onwards.
  const struct {
    const char* name;
    const TOktavDirectivity& diagram;
    const char* diagramName;
    int sourceID;
    int subSourceID;
    std::vector<std::pair<double, double>> directions;
  } cases[] = {
      {"grille",
       commander.DefaultOktavDirectivity,
       "Решетка вентсети",
       4,
       1,
       {{0, 5}, {45, 3}, {90, 0}, {135, -5}, {180, -10}}},
      {"opening",
       commander.DefaultOktavGapDirectivity,
       "Окно",
       1,
       14,
       {{0, 0}, {75, 0}, {80, -5}, {180, -5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.diagram.Name, c.diagramName);
    EXPECT_EQ(c.diagram.Source.SourceID, c.sourceID);
    EXPECT_EQ(c.diagram.Source.SubSourceID, c.subSourceID);
    // Equal sizes are required first, because the loop uses one index for both lists.
    ASSERT_EQ(c.diagram.Directions.size(), c.directions.size());
    for (std::size_t i = 0; i < c.directions.size(); ++i) {
      EXPECT_DOUBLE_EQ(c.diagram.Directions[i].Angle, c.directions[i].first);
      for (double band : c.diagram.Directions[i].Val) EXPECT_DOUBLE_EQ(band, c.directions[i].second);
    }
  }
}

// A list that cannot be read whole is told with its name, and the lists after it are read all
// the same: never a short list without a word.
TEST_F(MicrofTipsLoading, AListThatCannotBeReadIsToldAndTheListsAfterItAreRead) {
  // One world serves both cases, and their order matters. The first case expects the full list
  // loaded here to survive; the second then cuts it to two kinds.
  TWorld world;
  TSoundCommander& commander = *world.SoundCommander;
  const std::size_t count = commander.MicrofTips.size();
  const std::string absorption = commander.DefaultAbsorption.Name;
  // With more than three kinds, a list of two is plainly cut short, and a third row exists to fail
  // on.
  ASSERT_GT(count, 3U);
  const struct {
    const char* what;
    bool tableGone;
    std::size_t kindsLeft;
  } cases[] = {
      {"the table gone: the kinds loaded before stay", true, count},
      {"the third row failing: the list ends at the rows read", false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh interaction for each case, so the message count below covers this case's single
    // reload only.
    platform::ScopedUserInteraction ui(std::make_unique<platform::HeadlessUserInteraction>());
    // A marker that the reload must overwrite. If loading stopped at the failed kinds, the name
    // would still be "kept".
    commander.DefaultAbsorption.Name = "kept";
    if (c.tableGone) {
      // The table is renamed rather than dropped so that its rows come back for the next case.
      ASSERT_TRUE(dm.exec("alter table MicrofTips rename to MicrofTipsGone"));
      commander.LoadLists();
      ASSERT_TRUE(dm.exec("alter table MicrofTipsGone rename to MicrofTips"));
    } else {
      // Armed with 2, the point lets two rows through and fails on the third, which is why two
      // kinds remain. Its scope holds nothing but this reload.
      const platform::TArmedFailurePoint armed(platform::TFailurePoint::ReferenceRows, 2);
      commander.LoadLists();
    }
    EXPECT_EQ(commander.MicrofTips.size(), c.kindsLeft);
    EXPECT_EQ(commander.DefaultAbsorption.Name, absorption) << "the records after the kinds are read";
    // The cast is unchecked and relies on the headless interaction installed at the top of this
    // pass.
    const std::vector<std::string> messages = static_cast<platform::HeadlessUserInteraction&>(platform::UI()).Messages();
    // Exactly one message: the failed list is told once, and the lists read after it add none.
    ASSERT_EQ(messages.size(), 1U);
    // Only the beginning is compared, up to the name of the list; the text after the colon may
    // vary with the failure.
    EXPECT_EQ(messages[0].rfind("Справочный список прочитан из базы данных не полностью, виды расчётных точек: ", 0), 0U)
        << messages[0];
  }
}

}  // namespace
