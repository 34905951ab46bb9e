/*
 * Checks how the sound parameters, data sources and source groups of a project are read, with
 * defaults for missing values and a report for refused ones. Many tests read a short piece of XML
 * into a world and look at its SoundCommander; others save the world and read it again. A source
 * in the file is matched by name to the world's list, and references, which the file holds as
 * positions, are translated through that match. The last tests do this against a reference
 * database, which has to be connected before the world is created.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "noise/model/SoundCommander.h"
#include "noise/model/SoundsGroup.h"
#include "project/ElementNames.h"
#include "project/ProjectTestSupport.h"
#include "support/ReferenceDatabaseFixture.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"

namespace {

using platform::XmlDocument;
using platform::XmlElement;
using projecttest::ProjectFileTest;
using projecttest::WorldText;

class SoundParamsSection : public ProjectFileTest {};

TEST_F(SoundParamsSection, OlderFilesReadWithTheStatedDefaults) {
  TWorld world;
  TSoundCalcParams& params = world.SoundCommander->SoundParams;
  // Set against the defaults, so that a missing element is seen to put its default in: both
  // switches come back true and the 3 becomes 1. Without this, a reader that left the values alone
  // would pass.
  params.Use2025 = false;
  params.UseZeroSounds = false;
  params.RoadPointsCutType = 3;
  // Pins the starting value, so that the same check at the end means that the read did not touch
  // it.
  ASSERT_EQ(params.RoomPressureDelta, 30);
  ReadText(world,
           "<SoundParams><Temperature>25</Temperature><UseHorDiffCut>0</UseHorDiffCut>"
           "<DayTerrFon>10;20;30;40;50;60;70;80;90;</DayTerrFon><HorDiffCutVal>6</HorDiffCutVal></SoundParams>");
  EXPECT_EQ(params.Temperature, 25);
  EXPECT_EQ(params.SoundVelocity, 0);  // stored since ever: missing reads as 0
  EXPECT_TRUE(params.UseHorDiffCut);
  EXPECT_TRUE(params.Use2025);
  EXPECT_TRUE(params.UseStrictGOST56234);
  EXPECT_TRUE(params.UseZeroSounds);
  EXPECT_TRUE(params.UseReliefReflection);
  EXPECT_FALSE(params.UseGOST56234);
  EXPECT_EQ(params.RoadPointsCutType, 1);
  EXPECT_EQ(params.RegularRoadPointsLength, 10);
  EXPECT_EQ(params.DistanceUpLimit, -1);
  EXPECT_EQ(params.LmaxDiff, -1);
  EXPECT_EQ(params.LmaxDiffForRep, -1);
  EXPECT_EQ(params.LwMinimum, -1);
  EXPECT_EQ(params.HorDiffCutVal, 6);
  EXPECT_EQ(params.TerrFon.Day.Okt[8], 90);
  // La is not in the file; the read works it out from the octave levels.
  EXPECT_GT(params.TerrFon.Day.La, 80);
  EXPECT_EQ(params.FlatFon.Night.Okt[0], 0);
  // Never stored by older files: the world's values stay.
  EXPECT_EQ(params.RoomPressureDelta, 30);
}

TEST_F(SoundParamsSection, StoredValuesAndTheOlderNameOfTheGostSwitch) {
  struct Case {
    const char* elements;
    bool gost;
  };
  // The newer name decides whenever it is present: with UseGOST56234 at 0 the older switch at -1
  // is passed over. The older name counts only on its own.
  for (const Case& c : {Case{"<UseAbarPlusAground>-1</UseAbarPlusAground>", true},
                        Case{"<UseGOST56234>0</UseGOST56234><UseAbarPlusAground>-1</UseAbarPlusAground>", false},
                        Case{"<UseGOST56234>-1</UseGOST56234>", true}}) {
    TWorld world;
    ReadText(world, std::string("<SoundParams><LwMinimum>45</LwMinimum><LmaxDiffForRep>10</LmaxDiffForRep>") +
                        c.elements + "</SoundParams>");
    const TSoundCalcParams& params = world.SoundCommander->SoundParams;
    EXPECT_EQ(params.UseGOST56234, c.gost) << c.elements;
    EXPECT_EQ(params.LwMinimum, 45);
    EXPECT_EQ(params.LmaxDiffForRep, 10);
  }
}

// The limits -1 switches off are read within the ranges the calculation parameters sheet takes
// (the radius from 0 up, the level-difference cuts from -1 to 250 dB, the least sound power as a
// level): a value outside, or no number, is named and costs that value only, which is off as a
// missing one is; the parameters after it are read.
TEST_F(SoundParamsSection, StoredLimitsWithinTheirRanges) {
  struct Case {
    const char* name;
    std::optional<std::string> stored;  // none: no element
    double value;                       // the value read; off when refused
    const char* refusal;                // the reason given, empty when taken
  };
  // Rows at the edges fix the ranges: 250 is taken and 251 refused. DistanceUpLimit takes -1
  // although its range starts at 0, because -1 is the off value; -3 has no such meaning and is
  // refused.
  const std::vector<Case> cases = {
      {"LmaxDiff", "40", 40, ""},
      {"LmaxDiff", "250", 250, ""},
      {"LmaxDiff", "-1", -1, ""},
      {"LmaxDiff", std::nullopt, -1, ""},
      {"LmaxDiff", "251", -1, "нужно число от -1 до 250"},
      {"LmaxDiff", "1e9", -1, "нужно число от -1 до 250"},
      {"LmaxDiff", "-2", -1, "нужно число от -1 до 250"},
      {"LmaxDiff", "abc", -1, "это не число"},
      {"LmaxDiff", "nan", -1, "это не конечное число"},
      {"LmaxDiffForRep", "10", 10, ""},
      {"LmaxDiffForRep", std::nullopt, -1, ""},
      {"LmaxDiffForRep", "300", -1, "нужно число от -1 до 250"},
      {"LmaxDiffForRep", "-5", -1, "нужно число от -1 до 250"},
      {"DistanceUpLimit", "500", 500, ""},
      {"DistanceUpLimit", "0", 0, ""},
      {"DistanceUpLimit", "-1", -1, ""},
      {"DistanceUpLimit", std::nullopt, -1, ""},
      {"DistanceUpLimit", "-3", -1, "нужно число от 0 до 100000"},
      {"DistanceUpLimit", "1e6", -1, "нужно число от 0 до 100000"},
      {"DistanceUpLimit", "далеко", -1, "это не число"},
      {"LwMinimum", "45", 45, ""},
      {"LwMinimum", "-1", -1, ""},
      {"LwMinimum", std::nullopt, -1, ""},
      {"LwMinimum", "201", -1, "нужно число от -50 до 200"},
      {"LwMinimum", "-51", -1, "нужно число от -50 до 200"},
  };
  // Any name not listed falls through to LwMinimum, so a row for another parameter needs its own
  // branch here.
  const auto valueOf = [](const TSoundCalcParams& p, const std::string& name) {
    if (name == "LmaxDiff") return p.LmaxDiff;
    if (name == "LmaxDiffForRep") return p.LmaxDiffForRep;
    if (name == "DistanceUpLimit") return p.DistanceUpLimit;
    return p.LwMinimum;
  };
  for (const Case& c : cases) {
    // An empty optional gives no element at all, which is not the same as an empty element.
    const std::string element =
        c.stored ? "<" + std::string(c.name) + ">" + *c.stored + "</" + c.name + ">" : std::string();
    SCOPED_TRACE(element.empty() ? std::string("no ") + c.name : element);
    TWorld world;
    // Humidity stands after the tested element, so its 55 shows that reading went on past a
    // refused value.
    const TWorldReadStatus status =
        ReadText(world, "<Name>Квартал</Name><SoundParams><Temperature>20</Temperature>" + element +
                            "<Humidity>55</Humidity></SoundParams>");
    EXPECT_EQ(valueOf(world.SoundCommander->SoundParams, c.name), c.value);
    EXPECT_EQ(world.SoundCommander->SoundParams.Humidity, 55);
    if (*c.refusal == '\0') {
      EXPECT_EQ(status, TWorldReadStatus::Ok);
      EXPECT_TRUE(lastLosses.Empty());
      continue;
    }
    EXPECT_EQ(status, TWorldReadStatus::Partial);
    // The value goes under replaced rather than refused, since the parameter still ends up with a
    // value: the default.
    EXPECT_TRUE(lastLosses.refused.empty());
    // Only rows with a refusal get here, and each of them has a stored value, so the optional may
    // be dereferenced. For 251 the line ends with the range from -1 to 250 and the -1 taken
    // instead.
    EXPECT_EQ(lastLosses.replaced,
              std::vector<std::string>{"проект «Квартал» (World) / параметры расчёта шума (SoundParams): " +
                                       ElementCaption(c.name) + " = «" + *c.stored + "» — " + c.refusal +
                                       "; взято значение по умолчанию: -1"});
  }
}

// These four used to be lost at every save and read back as 0.
TEST_F(SoundParamsSection, ParametersOnceLostNowRoundTrip) {
  TWorld world;
  TSoundCalcParams& params = world.SoundCommander->SoundParams;
  // 12.5 differs from the 30 of a new world, so a value that was not stored cannot come back right
  // by chance.
  params.RoomPressureDelta = 12.5;
  params.DoSimpleCalc = true;
  params.SimpleType = 4;
  params.UseOptimization = true;
  params.ReflectionDepth = 3;
  params.FlatFon.Night.Okt = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const std::string path = WriteProject("params.hgw", "");
  XmlDocument doc;
  TXMLReader writer(doc);
  writer.CurWorld = &world;
  ASSERT_TRUE(writer.SaveWorldToXML(path, false, false));
  TWorld back;
  ASSERT_EQ(Read(back, path), TWorldReadStatus::Ok);
  const TSoundCalcParams& read = back.SoundCommander->SoundParams;
  EXPECT_EQ(read.RoomPressureDelta, 12.5);
  EXPECT_TRUE(read.DoSimpleCalc);
  EXPECT_EQ(read.SimpleType, 4);
  EXPECT_TRUE(read.UseOptimization);
  EXPECT_EQ(read.ReflectionDepth, 3);
  EXPECT_EQ(read.FlatFon.Night.Okt, params.FlatFon.Night.Okt);
  EXPECT_TRUE(SoundCalcParamsEqual(read, params));
}

TEST_F(SoundParamsSection, DataSources) {
  TWorld world;
  TSourceList& list = world.SoundCommander->SourcesList;
  // The pointer is kept over the read: a source matched by name is updated in place, not replaced.
  TSourceObj* database = list.AddSource("ГОСТ 31295.2", 5);
  database->isDefault = true;
  // Замеры is flagged as a database source, but the world's list, which has a flagged source of
  // its own, does not know it, so it is not added. ГОСТ 31295.2 is found by name and takes the
  // file's fields.
  ReadText(world,
           "<Sources><DefaultSourceName>исходные данные</DefaultSourceName>"
           "<Source><Name>Замеры</Name><isDefault>-1</isDefault></Source>"
           "<Source><Name>ГОСТ 31295.2</Name><isDefault>0</isDefault><ShortName>ГОСТ</ShortName>"
           "<WebLink>http://x</WebLink><LinksCount>4</LinksCount><SubSources>;Табл. 1;</SubSources></Source>"
           "<Source><Name>Пустой</Name><SubSources></SubSources></Source>"
           "<Source><Name>Два</Name><SubSources>a;b;</SubSources></Source>"
           "<Source><Name>Без конца</Name><SubSources>a;b</SubSources></Source></Sources>");
  ASSERT_EQ(list.Count(), 5);  // default, ГОСТ, Пустой, Два, Без конца
  EXPECT_FALSE(database->isDefault);
  EXPECT_EQ(database->ShortName, "ГОСТ");
  EXPECT_EQ(database->WebLink, "http://x");
  EXPECT_EQ(database->LinksCount, 4);
  // A semicolon ends an entry rather than separating two: ;Табл. 1; gives an empty entry and Табл.
  // 1, an empty text gives one empty entry, and in a;b the b has no semicolon after it and is left
  // out.
  EXPECT_EQ(database->SubSources, (std::vector<std::string>{"", "Табл. 1"}));
  EXPECT_EQ(list.Item(2)->SubSources, (std::vector<std::string>{""}));
  EXPECT_EQ(list.Item(3)->SubSources, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(list.Item(4)->SubSources, (std::vector<std::string>{"a"}));

  TWorld renamed;
  ReadText(renamed, "<Sources><DefaultSourceName></DefaultSourceName></Sources>");
  // An element that is present but empty sets an empty name; it is not treated as missing.
  EXPECT_EQ(renamed.SoundCommander->SourcesList.DefaultSourceName(), "");
}

// A default source without a name is written as a row without a name; that row is the default
// source's own, read back without a loss. With a named default source such a row names nothing.
TEST_F(SoundParamsSection, TheRowOfADefaultSourceWithoutAName) {
  // The first row has no name. In the first world it falls on the default source, so the count is
  // 2 with Замеры; in the second it fits no source and makes the read Partial.
  const std::string rows =
      "<Source><Name></Name><isDefault>0</isDefault><ShortName>Свои</ShortName><LinksCount>3</LinksCount>"
      "<SubSources>;стр. 2;</SubSources></Source>"
      "<Source><Name>Замеры</Name><SubSources>;</SubSources></Source>";
  TWorld unnamed;
  EXPECT_EQ(ReadText(unnamed, "<Sources><DefaultSourceName></DefaultSourceName>" + rows + "</Sources>"),
            TWorldReadStatus::Ok);
  const TSourceList& list = unnamed.SoundCommander->SourcesList;
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Item(0)->ShortName, "Свои");
  EXPECT_EQ(list.Item(0)->LinksCount, 3);
  EXPECT_EQ(list.Item(0)->SubSources, (std::vector<std::string>{"", "стр. 2"}));
  TWorld back;
  // Goes through a save as well, so the writer has to put out the nameless row in a form that the
  // reader takes back.
  EXPECT_EQ(Read(back, WriteProject("back.hgw", SavedText(unnamed))), TWorldReadStatus::Ok);
  EXPECT_EQ(back.SoundCommander->SourcesList.Count(), 2);

  TWorld named;
  EXPECT_EQ(ReadText(named, "<Sources><DefaultSourceName>исходные данные</DefaultSourceName>" + rows + "</Sources>"),
            TWorldReadStatus::Partial);
  EXPECT_EQ(named.SoundCommander->SourcesList.Item(0)->ShortName, "");
}

TEST_F(SoundParamsSection, SourceGroups) {
  TWorld world;
  // Of the six elements three give groups. The one with parent 7 has no such parent, the second
  // one with parent -1 adds no further root, and Other is no group.
  ReadText(world,
           "<SoundsGroups><SoundGroup><ParentID>-1</ParentID><GroupID>0</GroupID><GroupName>Все</GroupName>"
           "<visible>0</visible><sorted>-1</sorted><sorttype>6</sorttype><GroupType>4</GroupType></SoundGroup>"
           "<SoundGroup><ParentID>0</ParentID><GroupID>1</GroupID><GroupName>Цех</GroupName><visible>0</visible>"
           "<GroupType>2</GroupType></SoundGroup>"
           "<SoundGroup><ParentID>7</ParentID><GroupID>2</GroupID><GroupName>Потерянная</GroupName></SoundGroup>"
           "<SoundGroup><ParentID>1</ParentID><GroupID>5</GroupID><GroupName>Вентиляция</GroupName>"
           "<visible>-1</visible></SoundGroup>"
           "<SoundGroup><ParentID>-1</ParentID><GroupID>3</GroupID></SoundGroup><Other/></SoundsGroups>");
  const auto& groups = world.SoundCommander->SoundsGroups;
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0]->GroupName, "Все");
  // The root takes its name and sorting from the file but not its visibility or type: the stored 0
  // and 4 become true and 1.
  EXPECT_TRUE(groups[0]->Visible);
  EXPECT_EQ(groups[0]->GroupType, 1);
  EXPECT_TRUE(groups[0]->Sorted);
  EXPECT_EQ(groups[0]->SortType, 6);
  EXPECT_EQ(groups[1]->GroupName, "Цех");
  EXPECT_FALSE(groups[1]->Visible);
  EXPECT_EQ(groups[1]->ParentGroup, groups[0]);
  EXPECT_EQ(groups[2]->GroupName, "Вентиляция");
  EXPECT_EQ(groups[2]->ParentGroup, groups[1]);
  // Groups are renumbered by position: the file's 5 becomes 2, while a ParentID is resolved by the
  // file's own numbers.
  EXPECT_EQ(groups[2]->GroupID, 2);
  EXPECT_EQ(groups[2]->Commander, world.SoundCommander.get());
  EXPECT_EQ(lastDropped, 2);
}

// The file was written when the database listed A and B; the database now lists B and C.
TEST_F(SoundParamsSection, ReferencesFollowTheNamesOfTheFilesSources) {
  TWorld world;
  TSourceList& list = world.SoundCommander->SourcesList;
  // The flag marks these as the database's without a real database, and the file's flagged sources
  // that the list lacks are then not added.
  for (const char* name : {"B", "C"}) list.AddSource(name, 0)->isDefault = true;
  // File positions are 0 default, 1 A, 2 B, 3 P; the world ends up with 0 default, 1 B, 2 C, 3 P.
  // So 2 becomes 1, 3 happens to stay 3, and 1, whose source is gone, falls back to the default at
  // 0.
  ReadText(world,
           "<Sources><DefaultSourceName>исходные данные</DefaultSourceName>"
           "<Source><Name>исходные данные</Name><isDefault>0</isDefault><SubSources>;</SubSources></Source>"
           "<Source><Name>A</Name><isDefault>-1</isDefault></Source>"
           "<Source><Name>B</Name><isDefault>-1</isDefault></Source>"
           "<Source><Name>P</Name><isDefault>0</isDefault><LinksCount>1</LinksCount></Source></Sources>"
           "<DefaultGapProps><GapProps><Reflection><SListIDX>2</SListIDX></Reflection>"
           "<Absorption><SListIDX>3</SListIDX></Absorption><Isolation><SListIDX>1</SListIDX></Isolation>"
           "</GapProps></DefaultGapProps>");
  ASSERT_EQ(list.Count(), 4);
  const TSurfaceSoundProps& sound = world.DefGapProps.SoundProps;
  EXPECT_EQ(sound.Reflection.Source.SourceObj, list.Item(1));
  EXPECT_EQ(list.Item(1)->SourceName, "B");
  EXPECT_EQ(sound.Absorption.Source.SourceObj, list.Item(3));
  EXPECT_EQ(list.Item(3)->SourceName, "P");
  EXPECT_EQ(sound.Isolation.Source.SourceObj, list.Item(0));
}

// Without the reference database the file's database sources are kept as they were read, so that
// the references to them keep their places and a save writes the project back unchanged.
TEST_F(SoundParamsSection, WithoutTheDatabaseTheDatabasesSourcesAreKeptAsRead) {
  // This world lists nothing but the default source before the read, which sets it apart from the
  // test above: here СНиП and СН are added with their fields.
  TWorld world;
  ASSERT_EQ(ReadText(world,
                     "<Sources><DefaultSourceName>исходные данные</DefaultSourceName>"
                     "<Source><Name>исходные данные</Name><isDefault>0</isDefault><SubSources>;</SubSources></Source>"
                     "<Source><Name>СНиП</Name><isDefault>-1</isDefault><ShortName>С</ShortName><WebLink>w</WebLink>"
                     "<LinksCount>2</LinksCount><SubSources>;п. 7;</SubSources></Source>"
                     "<Source><Name>P</Name><isDefault>0</isDefault><LinksCount>1</LinksCount></Source>"
                     "<Source><Name>СН</Name><isDefault>-1</isDefault><LinksCount>5</LinksCount></Source></Sources>"
                     "<DefaultGapProps><GapProps><Reflection><SListIDX>3</SListIDX><SSListIDX>0</SSListIDX></Reflection>"
                     "<Absorption><SListIDX>1</SListIDX><SSListIDX>1</SSListIDX></Absorption>"
                     "<Isolation><SListIDX>2</SListIDX></Isolation></GapProps></DefaultGapProps>"),
            TWorldReadStatus::Ok);
  const TSourceList& list = world.SoundCommander->SourcesList;
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Item(1)->SourceName, "СНиП");
  EXPECT_TRUE(list.Item(1)->isDefault);
  EXPECT_EQ(list.Item(1)->ShortName, "С");
  EXPECT_EQ(list.Item(1)->WebLink, "w");
  EXPECT_EQ(list.Item(1)->LinksCount, 2);
  EXPECT_EQ(list.Item(1)->SubSources, (std::vector<std::string>{"", "п. 7"}));
  EXPECT_FALSE(list.Item(2)->isDefault);
  EXPECT_EQ(list.Item(3)->SourceName, "СН");
  const TSurfaceSoundProps& sound = world.DefGapProps.SoundProps;
  EXPECT_EQ(sound.Reflection.Source.SourceObj, list.Item(3));
  EXPECT_EQ(sound.Absorption.Source.SourceObj, list.Item(1));
  EXPECT_EQ(sound.Absorption.Source.SSListIDX, 1);
  EXPECT_EQ(sound.Isolation.Source.SourceObj, list.Item(2));
  const std::string saved = SavedText(world);
  for (const char* kept : {"<Name>СНиП</Name>", "<Name>СН</Name>", "<SListIDX>3</SListIDX>", "<SListIDX>1</SListIDX>"})
    EXPECT_NE(saved.find(kept), std::string::npos) << kept;
}

TEST_F(SoundParamsSection, TheSampleReadWithoutTheDatabaseIsSavedAsCommitted) {
  const std::filesystem::path sample = testsupport::SourceDir() / "examples" / "district" / "district.hgw";
  TWorld world;
  ASSERT_EQ(Read(world, sample.string()), TWorldReadStatus::Ok);
  EXPECT_GT(world.SoundCommander->SourcesList.Count(), 20);
  const std::string committed = testsupport::FileBytes(sample);
  // Compared byte for byte, so a change in what the writer puts out makes this fail until the
  // sample is saved anew.
  const std::string again = SavedText(world);
  EXPECT_EQ(projecttest::FirstDifference(again, committed), "");
  // A plain comparison under EXPECT_TRUE keeps a failure from printing both files in full; the
  // check above names the place.
  EXPECT_TRUE(again == committed);
}

// Positions of data sources follow their names when the reference database lists them elsewhere.
class DataSourcePositions : public testsupport::ReferenceDatabaseTest {};

// The file was written against a database that listed A at position 1 and the source now last
// at position 2; the current database no longer has A.
TEST_F(DataSourcePositions, ReferencesFollowTheNamesOfTheFilesSources) {
  // Connect comes before the world is made, as its list holds the database's sources from
  // construction on. The database is a copy, so the test does not work on the shipped one.
  ASSERT_TRUE(Connect(CopyShipped()));
  TWorld world;
  const TSourceList& list = world.SoundCommander->SourcesList;
  const int last = list.Count() - 1;
  // With last at 3 or more, the source's place in the database differs from the 2 it has in the
  // file, so a reader that kept the position would be caught.
  ASSERT_GE(last, 3);
  const std::string moved = list.Item(last)->SourceName;

  const std::string text = WorldText(
      "<Sources><DefaultSourceName>исходные данные</DefaultSourceName>"
      "<Source><Name>исходные данные</Name><isDefault>0</isDefault><SubSources>;</SubSources></Source>"
      "<Source><Name>A, снятый с учёта</Name><isDefault>-1</isDefault></Source>"
      "<Source><Name>" + moved + "</Name><isDefault>-1</isDefault></Source>"
      "<Source><Name>P</Name><isDefault>0</isDefault><LinksCount>1</LinksCount></Source></Sources>"
      "<DefaultWallProps><WallProps><Reflection><SListIDX>2</SListIDX></Reflection>"
      "<Absorption><SListIDX>3</SListIDX></Absorption><Isolation><SListIDX>1</SListIDX></Isolation>"
      "</WallProps></DefaultWallProps>" + projecttest::NewWorldSoundParams());
  testsupport::TempDir folder;
  const std::string path = (folder / "remap.hgw").string();
  std::ofstream(path, std::ios::binary) << text;
  platform::XmlDocument doc;
  TXMLReader reader(doc);
  reader.CurWorld = &world;
  ASSERT_EQ(reader.LoadWorldFromXML(path), TWorldReadStatus::Ok);
  // The list held last + 1 sources with the default, and P is added. A is no longer listed and
  // stays out.
  ASSERT_EQ(list.Count(), last + 2);
  EXPECT_EQ(list.Item(last + 1)->SourceName, "P");
  // If last were 30, the file's 2 would become 30, P at 3 would become 31, and 1 for the dropped A
  // would become 0. A position past the file's rows, such as 99, also gives the default's 0.
  EXPECT_EQ(reader.MapSourceIndex(2), last);
  EXPECT_EQ(reader.MapSourceIndex(3), last + 1);
  EXPECT_EQ(reader.MapSourceIndex(1), 0);
  EXPECT_EQ(reader.MapSourceIndex(99), 0);
  const TSurfaceSoundProps& sound = world.DefWallProps.SoundProps;
  EXPECT_EQ(sound.Reflection.Source.SourceObj->SourceName, moved);
  EXPECT_EQ(sound.Absorption.Source.SourceObj->SourceName, "P");
  EXPECT_EQ(sound.Isolation.Source.SourceObj, list.Item(0));
}

// A file without data sources takes the reference database's, which a save then writes: the
// person is told, and the world counts as read with losses.
TEST_F(DataSourcePositions, AFileWithoutDataSourcesTakesTheDatabasesAndSaysSo) {
  ASSERT_TRUE(Connect(CopyShipped()));
  TWorld world;
  const int listed = world.SoundCommander->SourcesList.Count();
  ASSERT_GT(listed, 0);
  testsupport::TempDir folder;
  const std::string path = (folder / "без источников.hgw").string();
  std::ofstream(path, std::ios::binary) << WorldText("<Name>Квартал</Name>" + projecttest::NewWorldSoundParams());
  platform::XmlDocument doc;
  TXMLReader reader(doc);
  reader.CurWorld = &world;
  ASSERT_EQ(reader.LoadWorldFromXML(path), TWorldReadStatus::Partial);
  EXPECT_TRUE(world.ReadIncomplete);
  // With the sound parameters in the text, the missing Sources element is the only entry.
  EXPECT_EQ(reader.Losses().replaced,
            std::vector<std::string>{"проект «Квартал» (World): нет элемента источники данных (Sources); взяты "
                                     "источники данных справочника (" + std::to_string(listed) + ")"});
}

TEST_F(DataSourcePositions, ADatabaseIdIsRegisteredLikeACataloguePick) {
  ASSERT_TRUE(Connect(CopyShipped()));
  TWorld world;
  TSourceList& list = world.SoundCommander->SourcesList;
  // Starts past the default source and stops at the first source with an id other than 0.
  int databaseID = 0;
  for (int i = 1; i < list.Count() && databaseID == 0; ++i) databaseID = list.Item(i)->SourceID;
  ASSERT_GT(databaseID, 0);
  XmlDocument doc;
  // The document is only the reference element itself: no project is loaded, so the id has to lead
  // to the source without any table of file positions.
  ASSERT_TRUE(doc.LoadBytes("<Isolation><SourceID>" + std::to_string(databaseID) +
                            "</SourceID><SubSourceID>0</SubSourceID></Isolation>"));
  TXMLReader sourceReader(doc);
  sourceReader.CurWorld = &world;
  TSourceProps source;
  sourceReader.ReadSourceReference(doc.DocumentElement(), source);
  ASSERT_NE(source.SourceObj, nullptr);
  EXPECT_EQ(source.SourceObj->SourceID, databaseID);
  EXPECT_EQ(source.SourceID, databaseID);
  // The reference is complete only with all three: object, id and place in the world's list.
  EXPECT_EQ(source.SListIDX, source.SourceObj->ListID());
}

}  // namespace
