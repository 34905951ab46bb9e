/*
 * Imports small plans built as strings and checks what their Snd elements turn into: a source in
 * the world, with its input data, geometry and sound power. Most tests go through Import, which
 * installs a power hook on the world's SoundCommander, writes the plan to disk, loads it with
 * TXMLReader and returns the sources the world now holds. The hook has to be set before loading,
 * because the import calls it. The last two tests install hooks of their own, one that throws on
 * its first call and one that runs the emission models. The returned pointers do not own the
 * sources, so the world must outlive them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "noise/emission/SourcePower.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "project/ProjectTestSupport.h"
#include "support/ReferenceDatabaseFixture.h"
#include "world/bodies/Body.h"
#include "world/bodies/PolyLineBody.h"

namespace {

// The reference database is connected: the correction scales of the imported sources cite it.
class PlanSounds : public testsupport::ReferenceDatabaseTest {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so no import is tried without the
  // database connection.
  void SetUp() override { ASSERT_TRUE(Connect(CopyShipped())); }
  std::string WriteProject(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = dir / name;
    // The temporary stream is closed at the end of this statement, so the bytes are written out
    // before the caller opens the path.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  // Imports the "Snd" elements through a chosen layer; the power hook records the data it was
  // given and returns a recognisable level.
  std::vector<TSoundObj*> Import(TWorld& world, const std::string& sounds) {
    // The lambda captures the fixture, which outlives the local world of a test, so powerCalls
    // stays valid. Its entries add up over all imports made within one test.
    world.SoundCommander->SoundPower = [this](TInitialSoundVals& data, bool doInitComplexSounds) {
      powerCalls.push_back(data.InitialVariant);
      EXPECT_FALSE(doInitComplexSounds);
      TDayNightVals lw;
      lw.Clear();
      lw.Day.La = 77;
      return lw;
    };
    // The sounds text is pasted in unescaped, so callers must pass well-formed elements.
    const std::string plan = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plan><Xmax>200</Xmax><Ymax>200</Ymax>"
                             "<layer><LayerType>1</LayerType><LayerName>И</LayerName><Sounds>" +
                             sounds + "</Sounds></layer></plan>";
    platform::XmlDocument doc;
    TXMLReader reader(doc);
    reader.CurWorld = &world;
    // Chooses index 0, the only layer in the plan above.
    reader.LayerChooser = [](const std::vector<std::string>&) { return std::optional(std::vector<int>{0}); };
    EXPECT_TRUE(reader.LoadPlanFromXML(WriteProject("s.axl", plan)));
    std::vector<TSoundObj*> out;
    // The pointers follow the order of the commander's list and include sources that were there
    // before the import, so callers start with a fresh world.
    for (const auto& snd : world.SoundCommander->Sounds) out.push_back(snd.get());
    return out;
  }
  // Uses EXPECT and a null return because gtest's fatal assertions work only in functions
  // returning void. Callers should check the pointer before using it.
  TSoundObj* ImportOne(TWorld& world, const std::string& children) {
    const std::vector<TSoundObj*> sounds = Import(world, "<Snd>" + children + "</Snd>");
    EXPECT_EQ(sounds.size(), 1u);
    return sounds.empty() ? nullptr : sounds[0];
  }
  std::vector<int> powerCalls;
};

TEST_F(PlanSounds, OperatingHoursFollowTheTimeKind) {
  struct Case {
    int timeTip;
    double day;
    double night;
  };
  // Kind 0 works through all 16 day and 8 night hours, kind 1 by day only, and kind 2 by night
  // only.
  for (const Case& c : {Case{0, 16, 8}, Case{1, 16, 0}, Case{2, 0, 8}}) {
    // A new world for each case keeps the list at one source, which ImportOne expects.
    TWorld world;
    TSoundObj* snd = ImportOne(world, "<Tip>0</Tip><TimeTip>" + std::to_string(c.timeTip) + "</TimeTip>");
    ASSERT_NE(snd, nullptr);
    EXPECT_EQ(snd->InitialData.TimeTip, c.timeTip);
    EXPECT_EQ(snd->InitialData.DayHours, c.day) << c.timeTip;
    EXPECT_EQ(snd->InitialData.NightHours, c.night) << c.timeTip;
  }
}

TEST_F(PlanSounds, TheCommonElementsAndThePowerOfAPointSource) {
  TWorld world;
  // Flags are written as -1 for true. Several elements land in fields with other names: Kdla in
  // Kspec, isDba in isAkorr, useSoundAngle in UseDirection and SurfaceG in TerrainG.
  TSoundObj* snd = ImportOne(world,
                             "<Name>Насос</Name><Tip>0</Tip><GroupID>0</GroupID><Coord>10:20:1.5</Coord>"
                             "<Description>во дворе</Description><isGrouped>-1</isGrouped><useSoundAngle>-1</useSoundAngle>"
                             "<SoundAngle>90</SoundAngle><isLp>-1</isLp><isDba>-1</isDba><isOktav>0</isOktav>"
                             "<Kdla>3</Kdla><Ro>7.5</Ro><Teta>6.28</Teta><Fi>2</Fi><SurfaceG>0.4</SurfaceG>"
                             "<Invisible>-1</Invisible><isPulse>-1</isPulse>"
                             "<Lrec>65:70:0:1:2:3:4:5:6:7:8:</Lrec>");
  ASSERT_NE(snd, nullptr);
  EXPECT_EQ(snd->Name, "Насос");
  EXPECT_EQ(snd->PointCoord, MakeXYZ(10, 20, 1.5));
  EXPECT_EQ(snd->Description, "во дворе");
  EXPECT_TRUE(snd->isGrouped);
  EXPECT_TRUE(snd->UseDirection);
  // The angle of 90 degrees becomes the horizontal unit vector (cos 90, sin 90, 0) = (0, 1, 0).
  // The cosine of a rounded right angle is not exactly zero, hence the tolerance.
  EXPECT_NEAR(snd->Direction.x, 0, 1e-12);
  EXPECT_NEAR(snd->Direction.y, 1, 1e-12);
  EXPECT_NEAR(snd->Direction.z, 0, 1e-12);
  const TInitialSoundVals& data = snd->InitialData;
  EXPECT_TRUE(data.isLp);
  EXPECT_TRUE(data.isAkorr);
  EXPECT_EQ(data.Kspec, 3);
  EXPECT_EQ(data.Ro, 7.5);
  EXPECT_EQ(data.Teta, 6.28);
  // Teta is kept twice, in the input data and on the source itself, and both must agree.
  EXPECT_EQ(snd->Teta, 6.28);
  EXPECT_EQ(snd->Fi, 2);
  EXPECT_EQ(snd->TerrainG, 0.4);
  EXPECT_TRUE(data.isPulse);
  // The plan sets Invisible to -1, yet the imported source is expected to be visible and enabled.
  EXPECT_TRUE(snd->Visible);
  EXPECT_FALSE(snd->Disabled);
  // Lrec holds eleven values here: the first, 65, goes to La, the second, 70, to MaxLa, and the
  // remaining nine, 0 to 8, fill Okt from index 0.
  EXPECT_EQ(data.SoundVals.La, 65);
  EXPECT_EQ(data.SoundVals.MaxLa, 70);
  EXPECT_EQ(data.SoundVals.Okt, (TOktavArray{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(snd->GeomTip, kSoundPoint);
  ASSERT_NE(snd->PointGeometry(), nullptr);
  EXPECT_EQ(snd->PointGeometry()->pnt, MakeXYZ(10, 20, 1.5));
  // The power comes from the commander's hook, once, after the variant was derived.
  ASSERT_EQ(powerCalls.size(), 1u);
  EXPECT_EQ(snd->Lw.Day.La, 77);
}

TEST_F(PlanSounds, APointSourceWithoutCoordinatesStandsAtTheOriginAndKindNineIsAPointSource) {
  TWorld world;
  const std::vector<TSoundObj*> sounds = Import(world, "<Snd><Name>А</Name></Snd><Snd><Name>Б</Name><Tip>9</Tip></Snd>");
  ASSERT_EQ(sounds.size(), 2u);
  // The first source has neither Tip nor Coord, and still gets point geometry, placed at zero.
  EXPECT_EQ(sounds[0]->PointCoord, MakeXYZ(0, 0, 0));
  ASSERT_NE(sounds[0]->PointGeometry(), nullptr);
  // Kind 9 keeps its number in SoundTip, unlike kinds 2, 5 and 6 in the next test, which end up as
  // 0.
  EXPECT_EQ(sounds[1]->InitialData.SoundTip, 9);
  EXPECT_EQ(sounds[1]->GeomTip, kSoundPoint);
  EXPECT_NE(sounds[1]->PointGeometry(), nullptr);
}

TEST_F(PlanSounds, KindsWithoutAModelBecomeMeasuredSourcesOfTheirCatalogueGroup) {
  struct Case {
    std::string block;
    std::string name;
    std::string subName;
    std::string group;
    int groupID;
  };
  // The block's own name becomes SSName. SSSubName repeats it for Kond and Diesel but stays empty
  // for Razgruz, and the diesel's KoguhName does not take its place. The group name and number
  // depend on the kind: 2 gives group 2, 5 gives group 4 and 6 gives group 3.
  const std::vector<Case> cases = {
      {"<Tip>2</Tip><Kond><KondName>X</KondName><KondID>4</KondID><KoguhExists>-1</KoguhExists>"
       "<Koguh>1:2:3:4:5:6:7:8:</Koguh></Kond>",
       "X", "X", "Кондиционеры", 2},
      {"<Tip>5</Tip><Razgruz><VidName>Разгрузка</VidName><VidID>3</VidID></Razgruz>", "Разгрузка", "",
       "Иcточники шума на прилегающей территории", 4},
      {"<Tip>6</Tip><Diesel><MarkaName>ДГУ</MarkaName><KoguhName>К</KoguhName><MarkaID>9</MarkaID></Diesel>", "ДГУ",
       "ДГУ", "Дизельные агрегаты", 3},
  };
  for (const Case& c : cases) {
    TWorld world;
    TSoundObj* snd = ImportOne(world, c.block);
    ASSERT_NE(snd, nullptr);
    const TInitialSoundVals& data = snd->InitialData;
    EXPECT_EQ(data.SoundTip, 0);
    EXPECT_EQ(data.AnySound.SSName, c.name);
    EXPECT_EQ(data.AnySound.SSSubName, c.subName);
    EXPECT_EQ(data.AnySound.SSGroupName, c.group);
    EXPECT_EQ(data.AnySound.SSGroupID, c.groupID);
    // The identifiers in the blocks (4, 3 and 9) are not carried over into SSID.
    EXPECT_EQ(data.AnySound.SSID, 0);
  }
  // The Latin "c" of the unloading group is kept.
  EXPECT_EQ(std::string("Иcточники").substr(2, 1), "c");
  TWorld world;
  TSoundObj* kond = ImportOne(world, cases[0].block);
  // Turning the source into a measured one does not discard what the Kond block held: its
  // identifier and casing values are still filled in.
  EXPECT_EQ(kond->InitialData.Kond.KondID, 4);
  EXPECT_TRUE(kond->InitialData.Koguh.Exists);
  // Eight casing values fill indexes 1 to 8 and leave index 0 at zero, whereas Lrec above supplies
  // nine values including index 0.
  EXPECT_EQ(kond->InitialData.Koguh.Vals, (TOktavArray{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(PlanSounds, AVentilationSourceWithItsDucts) {
  TWorld world;
  // The duct parts stand beside Vent rather than inside it, and the two Vozduhovod elements are
  // separated by a Povorot. Each kind is gathered into its own vector of data.Vent, in document
  // order.
  TSoundObj* snd = ImportOne(
      world,
      "<Tip>1</Tip>"
      "<Glushitel><Name>Г</Name><L>2</L><f63>1</f63><f125>2</f125><f250>3</f250><f500>4</f500><f1000>5</f1000>"
      "<f2000>6</f2000><f4000>7</f4000><f8000>8</f8000><useL>-1</useL></Glushitel>"
      "<Vozduhovod><Name>В1</Name><CircleFlag>1</CircleFlag><Sechenie>250</Sechenie><L>4</L></Vozduhovod>"
      "<Povorot><Name>П</Name><PovorotTip>2</PovorotTip><D>300</D></Povorot>"
      "<Vozduhovod><Name>В2</Name><Sechenie>400</Sechenie></Vozduhovod>"
      "<Izmenenie><Name>И</Name><Fdo>0.1</Fdo><Fposle>0.2</Fposle><SechenieDo>300</SechenieDo></Izmenenie>"
      "<Otragenie><Name>О</Name><D>500</D></Otragenie>"
      "<Razvetvlenie><Name>Р</Name><Fm>1</Fm><F1>0.5</F1><F2>0.3</F2><F3>0.2</F3></Razvetvlenie>"
      "<Vent><VentName>ВЦ 4-75</VentName><VentID>12</VentID><L>80</L><H>50</H><Q>2</Q><D>400</D><dL>2</dL>"
      "<u>20</u><inVentKamera>-1</inVentKamera><isPritok>-1</isPritok><a>0.5</a><b>0.4</b><n>1450</n>"
      "<useKat>-1</useKat><isDBa>-1</isDBa><KoguhExists>-1</KoguhExists><KoguhName>Кожух</KoguhName>"
      "<KatIn>1:2:3:4:5:6:7:</KatIn><KatOut>10:20:30:40:50:60:70:80:</KatOut></Vent>");
  ASSERT_NE(snd, nullptr);
  const TInitialSoundVals& data = snd->InitialData;
  const TNVent& vent = data.Vent;
  EXPECT_EQ(vent.VentName, "ВЦ 4-75");
  EXPECT_EQ(vent.VentID, 12);
  // The single L element fills both L and Lvv.
  EXPECT_EQ(vent.L, 80);
  EXPECT_EQ(vent.Lvv, 80);
  EXPECT_EQ(vent.n, 1450);
  EXPECT_TRUE(vent.inVentkamera);
  EXPECT_TRUE(vent.isPritok);
  // The isDBa flag inside Vent sets the fan's own field and also isAkorr of the whole source.
  EXPECT_TRUE(vent.isDBA);
  EXPECT_TRUE(data.isAkorr);
  EXPECT_FALSE(data.isLp);
  EXPECT_TRUE(data.Koguh.Exists);
  EXPECT_EQ(data.Koguh.Name, "Кожух");
  // Seven values: the new source's values stay.
  EXPECT_EQ(vent.KatIn, TSoundObj(&world).InitialData.Vent.KatIn);
  // Eight values are a full set: they go to indexes 1 to 8, so 10 stands at index 1 and 80 at
  // index 8. KatIn above has one value fewer and is not taken over in part.
  EXPECT_EQ(vent.KatOut, (TOktavArray{0, 10, 20, 30, 40, 50, 60, 70, 80}));
  // The plan's dL of 2 does not spread into the dL1 array.
  EXPECT_EQ(vent.dL1, TOktavArray{});
  ASSERT_EQ(vent.Vozduhovod.size(), 2u);
  EXPECT_EQ(vent.Vozduhovod[0].Name, "В1");
  EXPECT_EQ(vent.Vozduhovod[0].CircleFlag, 1);
  // One Sechenie value supplies both sides of the duct, so 250 gives a width and a height of 250.
  EXPECT_EQ(vent.Vozduhovod[0].VWidth, 250);
  EXPECT_EQ(vent.Vozduhovod[0].VHeight, 250);
  EXPECT_EQ(vent.Vozduhovod[1].Name, "В2");
  ASSERT_EQ(vent.Glushitel.size(), 1u);
  // The elements f63 to f8000 fill indexes 1 to 8 in rising frequency, and index 0 stays zero.
  EXPECT_EQ(vent.Glushitel[0].Val, (TOktavArray{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(vent.Glushitel[0].useL);
  ASSERT_EQ(vent.Povorot.size(), 1u);
  EXPECT_EQ(vent.Povorot[0].PovorotTip, 2);
  ASSERT_EQ(vent.Izmenenie.size(), 1u);
  EXPECT_EQ(vent.Izmenenie[0].SechenieDo, 300);
  ASSERT_EQ(vent.Otragenie.size(), 1u);
  // The Otragenie element has no flare setting, and the flag is then false.
  EXPECT_FALSE(vent.Otragenie[0].isFlare);
  ASSERT_EQ(vent.Razvetvlenie.size(), 1u);
  EXPECT_EQ(vent.Razvetvlenie[0].F3, 0.2);
}

TEST_F(PlanSounds, RoadsTrainsAndTheirRoadBody) {
  struct Case {
    std::string road;
    int surface;
    double freightLength;
  };
  const std::string axis = "<XYZ>0:50:0;100:50:0;</XYZ>";
  // Surface kind 3 is stored as 0, while kind 1 is kept. For RoadTip 2 a freight train length of 0
  // is replaced by 1200, and a given length of 800 is kept. The RoadTip 0 rows have no train
  // length, and it stays 0.
  const std::vector<Case> cases = {
      {"<RoadTip>0</RoadTip><SurfaceTip>3</SurfaceTip><TrackPercent>15</TrackPercent>", 0, 0},
      {"<RoadTip>0</RoadTip><SurfaceTip>1</SurfaceTip>", 1, 0},
      {"<RoadTip>2</RoadTip><GruzRailLen>0</GruzRailLen><GruzRailN>4</GruzRailN>", 0, 1200},
      {"<RoadTip>2</RoadTip><GruzRailLen>800</GruzRailLen>", 0, 800},
  };
  for (const Case& c : cases) {
    TWorld world;
    TSoundObj* snd = ImportOne(world, "<Tip>7</Tip><Lrec>70:80:0:0:0:0:0:0:0:0:0:</Lrec><Road><RoadName>Ул</RoadName>"
                                      "<RoadWidth>14</RoadWidth><RowsCount>4</RowsCount><Na>900</Na><Va>60</Va>" +
                                          c.road + axis + "</Road>");
    ASSERT_NE(snd, nullptr);
    const TNRoad& road = snd->InitialData.Road;
    EXPECT_EQ(road.SurfaceTip, c.surface);
    EXPECT_EQ(road.GruzRailLen, c.freightLength);
    EXPECT_EQ(road.Na, 900);
    // The plan gives one traffic count, so the night value repeats the day value of 900.
    EXPECT_EQ(road.NaNight, 900);
    EXPECT_EQ(road.SoundHeight, 0.5);
    // The first two Lrec values, 70 and 80, become the road's equivalent and maximum levels, again
    // the same for day and night.
    EXPECT_EQ(road.La, 70);
    EXPECT_EQ(road.LaNight, 70);
    EXPECT_EQ(road.Lmax, 80);
    EXPECT_EQ(road.LmaxNight, 80);
    // The plan has no elements for these flags. isLp is true here, while the ventilation source,
    // which has no isLp element either, ends with false.
    EXPECT_FALSE(snd->InitialData.isOktav);
    EXPECT_TRUE(snd->InitialData.isLp);
    EXPECT_FALSE(snd->InitialData.isAkorr);
    EXPECT_TRUE(snd->InitialData.isPulse);
    EXPECT_EQ(snd->GeomTip, kSoundLine);
    ASSERT_NE(snd->LineGeometry(), nullptr);
    // The import also creates a road body for the source. The link must hold in both directions:
    // the source points to the body, and the body lists the source.
    ASSERT_NE(snd->ParentBody, nullptr);
    EXPECT_EQ(snd->ParentBody->BodyTip, kBodyRoad);
    EXPECT_NE(std::find(snd->ParentBody->LinkedSounds.begin(), snd->ParentBody->LinkedSounds.end(), snd),
              snd->ParentBody->LinkedSounds.end());
  }
  TWorld world;
  // The train counts are given but the lengths are left out, so this shows the night counts copied
  // from the day and the default lengths of 500 and 200.
  TSoundObj* train = ImportOne(world, "<Tip>7</Tip><Road><RoadTip>2</RoadTip><GruzRailN>4</GruzRailN>"
                                      "<PassRailN>6</PassRailN><RoadWidth>8</RoadWidth>" + axis + "</Road>");
  EXPECT_EQ(train->InitialData.Road.GruzRailNNight, 4);
  EXPECT_EQ(train->InitialData.Road.PassRailNNight, 6);
  EXPECT_EQ(train->InitialData.Road.PassRailLen, 500);
  EXPECT_EQ(train->InitialData.Road.PrigRailLen, 200);
}

TEST_F(PlanSounds, AFailingSourceIsDroppedAndTheNextOneRead) {
  TWorld world;
  int calls = 0;
  world.SoundCommander->SoundPower = [&calls](TInitialSoundVals&, bool) -> TDayNightVals {
    // The first call belongs to the road, since its Snd comes first in the plan. Later calls
    // return a cleared level, so the second source can succeed.
    if (++calls == 1) throw ESoundPowerUnavailable("нет моделей");
    TDayNightVals lw;
    lw.Clear();
    return lw;
  };
  const std::string plan = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plan><Xmax>200</Xmax><Ymax>200</Ymax>"
                           "<layer><LayerType>1</LayerType><LayerName>И</LayerName><Sounds>"
                           "<Snd><Name>Дорога</Name><Tip>7</Tip><Road><RoadWidth>8</RoadWidth>"
                           "<XYZ>0:50:0;100:50:0;</XYZ></Road></Snd>"
                           "<Snd><Name>Второй</Name></Snd></Sounds></layer></plan>";
  platform::XmlDocument doc;
  TXMLReader reader(doc);
  reader.CurWorld = &world;
  reader.LayerChooser = [](const std::vector<std::string>&) { return std::optional(std::vector<int>{0}); };
  // The load still returns true although one source fails; the loss shows in DroppedCount.
  ASSERT_TRUE(reader.LoadPlanFromXML(WriteProject("f.axl", plan)));
  ASSERT_EQ(world.SoundCommander->Sounds.size(), 1u);
  EXPECT_EQ(world.SoundCommander->Sounds[0]->Name, "Второй");
  EXPECT_EQ(reader.DroppedCount(), 1) << "the opening tells that the plan was read in part";
  // The dropped road took its road body and axis with it.
  EXPECT_TRUE(world.WPolyLineBodyes.empty());
  // The world may hold bodies of other kinds, so the check looks for road bodies and not for an
  // empty list.
  for (const auto& body : world.WBodyes) EXPECT_NE(body->BodyTip, kBodyRoad);
}

TEST_F(PlanSounds, ThePowerIsWhatTheEmissionModelsGiveForTheSameData) {
  TWorld world;
  world.SoundCommander->SoundPower = EmissionSoundPower;
  // Of the eleven Lrec values, the first three are zero: La, MaxLa and octave index 0. The levels
  // 80 to 87 then fill octave indexes 1 to 8.
  const std::string plan = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plan><Xmax>50</Xmax><Ymax>50</Ymax>"
                           "<layer><LayerType>1</LayerType><LayerName>И</LayerName><Sounds><Snd><Tip>0</Tip>"
                           "<isOktav>-1</isOktav><Coord>5:5:1</Coord><Lrec>0:0:0:80:81:82:83:84:85:86:87:</Lrec>"
                           "</Snd></Sounds></layer></plan>";
  platform::XmlDocument doc;
  TXMLReader reader(doc);
  reader.CurWorld = &world;
  reader.LayerChooser = [](const std::vector<std::string>&) { return std::optional(std::vector<int>{0}); };
  ASSERT_TRUE(reader.LoadPlanFromXML(WriteProject("p.axl", plan)));
  ASSERT_EQ(world.SoundCommander->Sounds.size(), 1u);
  TSoundObj& snd = *world.SoundCommander->Sounds[0];
  // Repeats the import's derivation on a copy: take over the data, set the owner, get the
  // correction scale, derive the variant, then ask the emission model. The source's stored power
  // must match this result for day and night.
  TInitialSoundVals copy;
  copy.Assign(snd.InitialData);
  copy.Owner = &snd;
  copy.GetKorrScale();
  copy.GetVariant();
  const TDayNightVals expected = EmissionSoundPower(copy, false);
  EXPECT_EQ(snd.Lw.Day.Okt, expected.Day.Okt);
  EXPECT_EQ(snd.Lw.Night.Okt, expected.Night.Okt);
  // Guards against an empty match, since the comparisons above would also hold if both sides were
  // zero.
  EXPECT_GT(snd.Lw.Day.Okt[1], 0);
}

}  // namespace
