/*
 * Checks how InitNoiseTables fills the global lists of surface, track and bridge kinds, the
 * transport spectra, and the sound kinds and groups. Without a database it returns false but still
 * fills the fixed lists; with one it also loads the spectra, kinds and groups, and a failed query
 * makes it return false. The globals outlive a test, so the fixture empties them before and after
 * each one. Tests change a copy of the shipped database, either by RunSql before Connect or
 * through dm once connected, and then look at the globals after the load.
 */
#include <gtest/gtest.h>

#include "noise/model/ReferenceLists.h"
#include "support/ReferenceDatabaseFixture.h"
#include "support/TestDatabase.h"

using testsupport::ReferenceDatabaseTest;

namespace {

// Each test starts and ends with empty lists.
class InitNoiseTablesTest : public ReferenceDatabaseTest {
 protected:
  InitNoiseTablesTest() { ClearLists(); }
  ~InitNoiseTablesTest() override { ClearLists(); }
  // The lists are cleared in two loops because a braced list of pointers needs a single element
  // type: the first four hold TNamedValMax rows, the other five TNamedVal rows.
  static void ClearLists() {
    for (auto* list : {&RoadSurfaceTips, &ODMSurfaceTips, &TramBaseTips, &RailTrackTips}) list->clear();
    for (auto* list : {&GostRailTrackTips, &GostRailConstructionTips, &GostBridgeTips, &RailMotionTips,
                       &GostRailCurveTips})
      list->clear();
    // The spectra keep their slots and are zeroed, so a spectrum that no load has touched compares
    // equal to TOktavArray{}.
    TransportSpectra.fill(TOktavArray{});
    SoundTipsList.clear();
    SoundGroupsList.clear();
  }
};

// Joins all rows into one string, so a single comparison covers the number of rows, their order,
// names and both numbers, and a failure prints both lists whole.
std::string Describe(const std::vector<TNamedValMax>& list) {
  std::string text;
  for (const TNamedValMax& item : list)
    text += item.Name + "=" + std::to_string(item.Val) + "/" + std::to_string(item.MaxVal) + ";";
  return text;
}

// std::to_string writes six decimals, so 0.03333 becomes "0.033330;" after the name and the equals
// sign. A difference beyond the sixth decimal does not show here.
std::string Describe(const std::vector<TNamedVal>& list) {
  std::string text;
  for (const TNamedVal& item : list) text += item.Name + "=" + std::to_string(item.Val) + ";";
  return text;
}

TEST_F(InitNoiseTablesTest, FixedKindListsHoldExactlyTheirRows) {
  EXPECT_FALSE(InitNoiseTables());  // no database connected: only the fixed lists
  struct MaxCase {
    const std::vector<TNamedValMax>* list;
    std::vector<TNamedValMax> expected;
  };
  const std::vector<MaxCase> withMax = {
      {&RoadSurfaceTips, {{"асфальтобетон", 0, 90}, {"цементобетон", 3, 90}}},
      {&ODMSurfaceTips,
       {{"шероховатая поверхностная обработка", 0, 0},
        {"асфальтобетон", 0, 0},
        {"щебеночно-мастичный асфальтобетон (ЩМА)", 0, 0}}},
      {&TramBaseTips,
       {{"шпально-песчаное", 0, 82},
        {"шпально-щебёночное", 4, 86},
        {"шпально-щебёночное на монолитной бетонной плите", 1, 83},
        {"монолитно-бетонное", 10, 92}}},
      {&RailTrackTips,
       {{"с открытыми стыками на ж-б шпалах", 2, 90},
        {"с открытыми стыками на деревянных шпалах", 0, 90},
        {"бесстыковые на ж-б шпалах", 0, 90},
        {"бесстыковые на деревянных шпалах", -2, 90}}},
  };
  for (const MaxCase& c : withMax) EXPECT_EQ(Describe(*c.list), Describe(c.expected));

  struct ValCase {
    const std::vector<TNamedVal>* list;
    std::vector<TNamedVal> expected;
  };
  const std::vector<ValCase> withVal = {
      {&GostRailTrackTips,
       {{"путь с бетонными шпалами", 0},
        {"путь с деревянными шпалами", -2},
        {"путь на железобетонных плитах", 3}}},
      {&GostRailConstructionTips,
       {{"путь без стыков, стрелок и пересечений", 0},
        {"путь со стыками, одиночная стрелка", 0.03333},
        {"2 стрелки на 100м", 0.06},
        {"более 2 стрелок на 100м", 0.08}}},
      {&GostBridgeTips,
       {{"отсутствует", 0},
        {"стальной мост", 10},
        {"стальной мост с балластным слоем", 5},
        {"железобетонный мост с балластным слоем", 3},
        {"железобетонный мост с балластным слоем и подбалластными матами", 0},
        {"железобетонный мост с массивными опорами", 0}}},
      {&RailMotionTips,
       {{"равномерно движущийся подвижной состав", 0},
        {"порожний подвижной состав, движущийся с ускорением", -6},
        {"гружёный подвижной состав, движущийся с ускорением", 2},
        {"происходит торможение состава", -999}}},
      {&GostRailCurveTips,
       {{"отсутствует или радиус более 650 м", 0},
        {"кривые участки с радиусом 300-650 м", 3},
        {"кривые участки с радиусом менее 300 м", 8}}},
  };
  for (const ValCase& c : withVal) EXPECT_EQ(Describe(*c.list), Describe(c.expected));
  // Compared as a number too, since the text form above rounds to six decimals.
  EXPECT_EQ(GostRailConstructionTips[1].Val, 0.03333);
  // Still the zeros written by the fixture: spectra come only from the database.
  EXPECT_EQ(TransportSpectrum(14), TOktavArray{});
  EXPECT_TRUE(SoundTipsList.empty());
}

TEST_F(InitNoiseTablesTest, ReadsSpectraKindsAndGroupsFromTheDatabase) {
  ASSERT_TRUE(Connect(CopyShipped()));
  ASSERT_TRUE(InitNoiseTables());
  // The outer parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(TransportSpectrum(14), (TOktavArray{-999, 8.4, 2, -1, -3.8, -3.7, -7.4, -12.3, -20.3}));
  EXPECT_EQ(TransportSpectrum(20), (TOktavArray{-999, 2.8, -5.8, -6, -2.5, -5.2, -7, -12.1, -21.8}));
  EXPECT_EQ(TransportSpectrum(27), (TOktavArray{-999, -12, -9, -6, -6, -2, -11, -22, -34}));
  EXPECT_EQ(TransportSpectrum(28), (TOktavArray{-999, -10, -8, -7, -10, -4, -5, -14, -23}));

  // The size is asserted first, because indexing past the end of a shorter vector would be
  // undefined. An item's index is not its kind number: kind 7 stands at index 2.
  ASSERT_EQ(SoundTipsList.size(), 3u);  // the kinds in use only
  EXPECT_EQ(SoundTipsList[0].Tip, 0);
  EXPECT_EQ(SoundTipsList[0].Name, "Произвольные источники шума");
  EXPECT_EQ(SoundTipsList[1].Tip, 1);
  EXPECT_EQ(SoundTipsList[2].Tip, 7);
  EXPECT_EQ(SoundTipsList[2].Name, "Транспортные потоки");

  ASSERT_EQ(SoundGroupsList.size(), 5u);
  const TSoundGroup& equipment = SoundGroupsList[0];
  EXPECT_EQ(equipment.SSGroupID, 1);
  EXPECT_EQ(equipment.GroupName, "Инженерное оборудование зданий");
  EXPECT_EQ(equipment.SubNameTitle, "Тип, марка");
  EXPECT_EQ(equipment.ValTitles[1], "Производительность, м3/ч");
  EXPECT_EQ(equipment.UseVal, (std::array<bool, 5>{true, true, false, false, false}));
}

// A spectrum without a row is skipped, neither zeroed nor treated as an error, and the load still
// returns true.
TEST_F(InitNoiseTablesTest, MissingSpectrumRowKeepsThePreviousSpectrum) {
  std::filesystem::path file = CopyShipped();
  testsupport::RunSql(file, "delete from RoadKorrScale where RKorrID=27");
  ASSERT_TRUE(Connect(file));
  // Differs both from the fixture's zeros and from the shipped row, so keeping, clearing and
  // loading can be told apart.
  const TOktavArray previous = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  *TransportSpectrumForWriting(27) = previous;
  ASSERT_TRUE(InitNoiseTables());
  EXPECT_EQ(TransportSpectrum(27), previous);
  // The spectra on both sides of the gap are loaded, so the missing row neither ends the reading
  // nor shifts it.
  EXPECT_EQ(TransportSpectrum(28)[1], -10);
  EXPECT_EQ(TransportSpectrum(26)[1], -14.3);
}

// The name of the first item is set by the code and not taken from the table, whichever kind comes
// first.
TEST_F(InitNoiseTablesTest, FirstKindIsAlwaysTheArbitrarySourceAndReloadReplaces) {
  std::filesystem::path file = CopyShipped();
  testsupport::RunSql(file, "update SoundTips set Name='что угодно' where Tip=0");
  ASSERT_TRUE(Connect(file));
  ASSERT_TRUE(InitNoiseTables());
  ASSERT_EQ(SoundTipsList.size(), 3u);
  EXPECT_EQ(SoundTipsList[0].Name, "Произвольные источники шума");

  // Changes the open database between loads. Only kind 1 stays in use, so the list shrinks from
  // three items to one, and that item gets the fixed name although its Tip is 1.
  ASSERT_TRUE(dm.exec("update SoundTips set used=0 where Tip<>1"));
  ASSERT_TRUE(InitNoiseTables());
  ASSERT_EQ(SoundTipsList.size(), 1u);
  EXPECT_EQ(SoundTipsList[0].Tip, 1);
  EXPECT_EQ(SoundTipsList[0].Name, "Произвольные источники шума");

  // With no kind in use there is no first item to name, and the list must simply come out empty.
  // The groups have been loaded three times by now and still number five, so a reload does not
  // append.
  ASSERT_TRUE(dm.exec("update SoundTips set used=0"));
  ASSERT_TRUE(InitNoiseTables());
  EXPECT_TRUE(SoundTipsList.empty());
  EXPECT_EQ(SoundGroupsList.size(), 5u);
}

TEST_F(InitNoiseTablesTest, DatabaseErrorStopsWhereItHappens) {
  std::filesystem::path file = CopyShipped();
  testsupport::RunSql(file, "drop table SoundTips");
  ASSERT_TRUE(Connect(file));
  // Marker rows that a successful load would replace; finding them afterwards shows that the
  // failed load left both lists alone.
  SoundTipsList = {{5, "прежний"}};
  SoundGroupsList = {TSoundGroup{}};
  SoundGroupsList[0].GroupName = "прежняя";
  EXPECT_FALSE(InitNoiseTables());
  EXPECT_EQ(TransportSpectrum(14)[1], 8.4);  // read before the error
  ASSERT_EQ(SoundTipsList.size(), 1u);
  EXPECT_EQ(SoundTipsList[0].Name, "прежний");
  ASSERT_EQ(SoundGroupsList.size(), 1u);
  EXPECT_EQ(SoundGroupsList[0].GroupName, "прежняя");
  // The fixed lists are filled in spite of the error.
  EXPECT_EQ(TramBaseTips.size(), 4u);
}

}  // namespace
