// The calculation point: its defaults, permissible levels, copies, rooms and picking.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "platform/ObjectEditor.h"
#include "support/PointMatchers.h"
#include "world/Architect.h"
#include "world/RoomTestSupport.h"
#include "world/WorldTestSupport.h"

namespace {

// A kind of point whose levels tell it apart: day bands 50 + k, La 40 + k, MaxLa 60 + k; night
// bands 45 + k, La 35 + k, MaxLa 55 + k.
TNMicrofTips Kind(int tip, double k) {
  TNMicrofTips kind;
  kind.Tip = tip;
  kind.Name = "kind " + std::to_string(tip);
  // The bands, La and MaxLa start from different bases, and night lies 5 below day, so a level
  // read from the wrong field gives a wrong number: kind 3 has 53, 43 and 63 by day, 48, 38 and 58
  // by night.
  kind.Day.Okt.fill(50 + k);
  kind.Day.La = 40 + k;
  kind.Day.MaxLa = 60 + k;
  kind.Night.Okt.fill(45 + k);
  kind.Night.La = 35 + k;
  kind.Night.MaxLa = 55 + k;
  return kind;
}

// A world with kinds of Tip 1 to 10, k equal to Tip, so a level found on a point names the kind it
// came from: a Day.La of 43 can only be kind 3.
struct KindsWorld {
  KindsWorld() {
    for (int tip = 1; tip <= 10; ++tip) world.SoundCommander->MicrofTips.push_back(Kind(tip, tip));
  }
  TWorld world;
};

TEST(MicrofObj, ANewPointTakesTheCommandersDefaults) {
  KindsWorld w;
  TSoundCommander& commander = *w.world.SoundCommander;
  // These are set before the point is made because its constructor copies them; nothing else is
  // called between the construction and the checks.
  commander.SoundParams.TerrainG = 0.7;
  commander.SoundParams.TerrFon.Day.La = 33;
  commander.SoundParams.FlatFon.Night.La = 22;
  commander.AutoCalc = false;
  TMicrofObj point(&w.world);
  EXPECT_EQ(point.Commander, &commander);
  EXPECT_EQ(point.Name, "none");
  EXPECT_EQ(point.Tip, 1);
  EXPECT_EQ(point.FlatTip, 9);
  EXPECT_EQ(point.SortType, 0);
  EXPECT_TRUE(point.Visible);
  EXPECT_FALSE(point.AutoCalc);
  EXPECT_FALSE(point.HasTroubles);
  EXPECT_FALSE(point.useBarier);
  EXPECT_DOUBLE_EQ(point.TerrainG, 0.7);
  EXPECT_DOUBLE_EQ(point.TerrFon.Day.La, 33);
  EXPECT_DOUBLE_EQ(point.FlatFon.Night.La, 22);
  EXPECT_EQ(point.PDUTerr.Tip, 1) << "the first kind";
  EXPECT_EQ(point.PDUFlat.Tip, 9) << "the ninth kind";
  EXPECT_EQ(point.IndexInGroup, -1);
}

// A point is made outdoors: it is held against a kind of territory of the norms in force, the one
// next to dwellings, not against the first kind of the list (a room's, or a territory of the norms
// they superseded); a reference without those norms gives its first kind of territory, and one
// without any kind of territory its first kind.
TEST(MicrofObj, ANewPointTakesTheTerritoryByDwellingsOfTheNormsInForce) {
  // The cases rest on this differing from kNormsInForceSourceID: were they equal, kind 2 of the
  // first case would already match.
  constexpr int kSuperseded = 2;
  struct Case {
    const char* what;
    // Per kind from Tip 1: room or territory, the norms' source, the name.
    std::vector<std::tuple<bool, int, std::string>> kinds;
    // The expected Tip, which is the position in kinds counted from 1.
    int tip;
  };
  // The name goes on after kTerritoryByDwellings, so the search has to match that part of a name
  // and not the whole of it.
  const std::string dwellings = std::string(kTerritoryByDwellings) + " зданиям";
  // In the first case kind 2 has the right name but superseded norms, and kind 4 has the right
  // norms but lies by hospitals, so 5 is chosen. In the third case the name no longer counts:
  // without norms in force the first territory, 2, wins over the one by dwellings, 3.
  const Case cases[] = {
      {"both norms",
       {{true, kSuperseded, "Жилые комнаты"},
        {false, kSuperseded, dwellings},
        {true, kNormsInForceSourceID, "Палаты больниц"},
        {false, kNormsInForceSourceID, "Территории, непосредственно прилегающие к зданиям больниц"},
        {false, kNormsInForceSourceID, dwellings}},
       5},
      {"the norms in force without a territory by dwellings",
       {{false, kSuperseded, dwellings}, {true, kNormsInForceSourceID, "Палаты"}, {false, kNormsInForceSourceID, "Площадки"}},
       3},
      {"the superseded norms alone",
       {{true, kSuperseded, "Жилые комнаты"}, {false, kSuperseded, "Площадки"}, {false, kSuperseded, dwellings}},
       2},
      {"rooms only", {{true, kNormsInForceSourceID, "Палаты"}, {true, kSuperseded, "Жилые комнаты"}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TWorld world;
    int tip = 0;
    for (const auto& [room, source, name] : c.kinds) {
      ++tip;
      TNMicrofTips kind = Kind(tip, tip);
      kind.isPom = room;
      kind.Source.SourceID = source;
      kind.Name = name;
      world.SoundCommander->MicrofTips.push_back(kind);
    }
    TMicrofObj point(&world);
    EXPECT_EQ(point.Tip, c.tip);
    EXPECT_EQ(point.PDUTerr.Tip, c.tip);
    // Kind was built with k equal to its number, so the level shows that the levels of the chosen
    // kind came along with its Tip.
    EXPECT_DOUBLE_EQ(point.PDUTerr.Day.La, 40 + c.tip);
    // A fresh lookup goes by the point's Tip, so it must land on the kind the constructor chose
    // and not fall back to the first of the list.
    point.GetPDU();
    EXPECT_EQ(point.PDUTerr.Tip, c.tip) << "the kind it holds";
  }
}

TEST(MicrofObj, WithFewerThanNineKindsTheProtectedRoomHasNoLevels) {
  TWorld world;
  for (int tip = 1; tip <= 8; ++tip) world.SoundCommander->MicrofTips.push_back(Kind(tip, tip));
  TMicrofObj point(&world);
  EXPECT_EQ(point.PDUTerr.Tip, 1);
  // The protected room starts from the ninth kind, which is absent here, so its levels stay empty
  // with Tip 0 instead of taking some other kind's.
  EXPECT_EQ(point.PDUFlat.Tip, 0);
  EXPECT_DOUBLE_EQ(point.PDUFlat.Day.La, 0);
  // With no kinds at all a point can still be made; its outdoor levels then stay empty as well.
  world.SoundCommander->MicrofTips.clear();
  TMicrofObj bare(&world);
  EXPECT_EQ(bare.PDUTerr.Tip, 0);
}

TEST(MicrofObj, PermissibleLevelsTakeTheirCorrection) {
  KindsWorld w;
  // Kind 3 uncorrected has day bands 53, La 43 and MaxLa 63. With -5 dB that becomes 48, 38 and
  // 63, with +10 dB 53, 53 and 73; the night figures move the same way.
  const struct {
    const char* name;
    bool minus5;
    bool plus10;
    double dayBand, dayLa, dayMax, nightBand, nightLa, nightMax;  // of kind 3 (k = 3)
  } cases[] = {
      {"no correction", false, false, 53, 43, 63, 48, 38, 58},
      {"-5 dB on bands and La, not on MaxLa", true, false, 48, 38, 63, 43, 33, 58},
      {"+10 dB on La and MaxLa, not on the bands", false, true, 53, 53, 73, 48, 48, 68},
      {"-5 dB wins over +10 dB", true, true, 48, 38, 63, 43, 33, 58},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TMicrofObj point(&w.world);
    // Both numbers name the same kind, so one row of expected levels serves for the territory and
    // for the protected room.
    point.Tip = 3;
    point.FlatTip = 3;
    point.UseMinus5 = c.minus5;
    point.UsePlus10 = c.plus10;
    // The constructor has already filled the levels from the default kinds; the new numbers and
    // corrections take effect through this call.
    point.GetPDU();
    for (const TNMicrofTips* kind : {&point.PDUTerr, &point.PDUFlat}) {
      EXPECT_EQ(kind->Tip, 3);
      EXPECT_DOUBLE_EQ(kind->Day.Okt[0], c.dayBand);
      EXPECT_DOUBLE_EQ(kind->Day.Okt[8], c.dayBand);
      EXPECT_DOUBLE_EQ(kind->Day.La, c.dayLa);
      EXPECT_DOUBLE_EQ(kind->Day.MaxLa, c.dayMax);
      EXPECT_DOUBLE_EQ(kind->Night.Okt[4], c.nightBand);
      EXPECT_DOUBLE_EQ(kind->Night.La, c.nightLa);
      EXPECT_DOUBLE_EQ(kind->Night.MaxLa, c.nightMax);
    }
  }
}

TEST(MicrofObj, ALaterKindOfTheSameNumberWins) {
  KindsWorld w;
  // The list now holds two kinds of Tip 4, with a Day.La of 44 and of 140. The lookup must not
  // stop at the first match.
  w.world.SoundCommander->MicrofTips.push_back(Kind(4, 100));
  TMicrofObj point(&w.world);
  point.Tip = 4;
  point.GetPDU();
  EXPECT_DOUBLE_EQ(point.PDUTerr.Day.La, 140);
}

TEST(MicrofObj, AMissingKindKeepsTheHeldLevelsOverEveryCalculation) {
  KindsWorld w;
  TMicrofObj point(&w.world);
  point.Tip = 2;
  point.FlatTip = 4;
  point.UseMinus5 = true;
  point.GetPDU();
  // Kind 2 has 42 and kind 4 has 44, each less 5 dB.
  ASSERT_DOUBLE_EQ(point.PDUTerr.Day.La, 37);
  ASSERT_DOUBLE_EQ(point.PDUFlat.Day.La, 39);
  // The kinds leave the list: the levels found last stay as they were, corrected once.
  point.Tip = 77;
  // The list itself is unchanged here; 77 and 78 simply match none of its ten kinds.
  point.FlatTip = 78;
  // Two rounds, because a correction applied again to the held levels would add up: La would go
  // from 37 to 32 and then to 27.
  for (int calculation = 0; calculation < 2; ++calculation) {
    point.GetPDU();
    EXPECT_DOUBLE_EQ(point.PDUTerr.Day.La, 37);
    EXPECT_DOUBLE_EQ(point.PDUTerr.Day.Okt[0], 47);
    EXPECT_DOUBLE_EQ(point.PDUFlat.Day.La, 39);
  }
  // Switching the corrections neither takes back the 5 dB already applied nor adds the 10 dB:
  // MaxLa stays at kind 2's 62 and does not become 72.
  point.UseMinus5 = false;
  point.UsePlus10 = true;
  point.GetPDU();
  EXPECT_DOUBLE_EQ(point.PDUTerr.Day.MaxLa, 62) << "no +10 on held levels either";
}

TEST(MicrofObj, AssignCopiesTheSettingsAndTheOffsetButNotThePlace) {
  KindsWorld w;
  TMicrofObj source(&w.world);
  source.Name = "source";
  source.Index = 5;
  source.Coord = MakeXYZ(1, 2, 3);
  source.ParentPoint = MakeXYZ(1, 2, 0);
  source.ParentNormal = MakeXYZ(0, 0, 1);
  source.ParentDeltaShift = 0.4;
  source.KeepParentBody = true;
  source.Tip = 3;
  source.FlatTip = 4;
  source.useBarier = true;
  source.Sbar = 2.5;
  source.OktBpom.fill(7);
  source.UseMinus5 = true;
  source.NoPrintZeroComplexSounds = true;
  source.GapWidth = 1.5;
  source.SortType = 3;
  source.Visible = false;
  source.PDUTerr = Kind(99, 0);
  for (bool assignCoords : {false, true}) {
    SCOPED_TRACE(assignCoords);
    // A new target for each pass, so nothing copied with one value of assignCoords can be mistaken
    // for the work of the other.
    TMicrofObj target(&w.world);
    target.Coord = MakeXYZ(9, 9, 9);
    target.Index = 8;
    target.Assign(source, assignCoords);
    // The copy gets neither the source's 5 nor its own former 8: it counts as not yet numbered.
    EXPECT_EQ(target.Index, -1);
    EXPECT_EQ(target.Name, "none");
    EXPECT_EQ(target.Coord, assignCoords ? MakeXYZ(1, 2, 3) : MakeXYZ(9, 9, 9));
    // Without the coordinates the attachment point stays at the origin, as in a new point, while
    // the offset and KeepParentBody below are copied either way.
    EXPECT_EQ(target.ParentPoint, assignCoords ? MakeXYZ(1, 2, 0) : MakeXYZ(0, 0, 0));
    EXPECT_DOUBLE_EQ(target.ParentDeltaShift, 0.4);
    EXPECT_TRUE(target.KeepParentBody);
    EXPECT_EQ(target.Tip, 3);
    EXPECT_EQ(target.FlatTip, 4);
    EXPECT_TRUE(target.useBarier);
    EXPECT_DOUBLE_EQ(target.Sbar, 2.5);
    EXPECT_DOUBLE_EQ(target.OktBpom[8], 7);
    EXPECT_TRUE(target.UseMinus5);
    EXPECT_TRUE(target.NoPrintZeroComplexSounds);
    EXPECT_FALSE(target.Visible);
    EXPECT_DOUBLE_EQ(target.GapWidth, 0) << "the window size is the target's own";
    EXPECT_EQ(target.SortType, 0);
    EXPECT_EQ(target.PDUTerr.Tip, 1) << "the permissible levels are looked up again later";
  }
}

// A building of two rooms side by side, west (0..5) and east (5..10), 3 m high.
struct RoomsWorld {
  // Built from the outside in, since the storey needs its building and the rooms need their
  // storey.
  RoomsWorld() {
    building = world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(10, 10, 3)), false);
    floor = worldtest::AddStorey(*building, 0, 0, 10, 10, 0, 3);
    west = worldtest::AddRoom(*floor, 0, 0, 5, 10, "west");
    east = worldtest::AddRoom(*floor, 5, 0, 10, 10, "east");
  }
  TWorld world;
  // These point into the world above and are good only as long as it lives.
  TBody* building = nullptr;
  TFloor* floor = nullptr;
  TRoom* west = nullptr;
  TRoom* east = nullptr;
};

TEST(MicrofObj, SetRoomFilesThePointIntoTheRoomItStandsInAndOutOfTheOneItLeaves) {
  RoomsWorld r;
  TMicrofObj point(&r.world);
  point.Coord = MakeXYZ(2, 5, 1);
  point.SetRoom();
  EXPECT_EQ(point.ParentRoom, r.west);
  EXPECT_EQ(point.ParentFloor, r.floor);
  EXPECT_EQ(point.ParentBody, r.building);
  EXPECT_EQ(r.west->Microfs, std::vector<TMicrofObj*>{&point});
  // A second call at the same place must not add the point to the room's list again.
  point.SetRoom();
  EXPECT_EQ(r.west->Microfs.size(), 1U) << "listed once";

  point.Coord = MakeXYZ(7, 5, 1);
  point.SetRoom();
  EXPECT_EQ(point.ParentRoom, r.east);
  EXPECT_TRUE(r.west->Microfs.empty()) << "the room it left forgets it";
  EXPECT_EQ(r.east->Microfs, std::vector<TMicrofObj*>{&point});

  // x = 30 lies outside the building, which ends at 10, so room, floor and body are all cleared
  // together.
  point.Coord = MakeXYZ(30, 5, 1);
  point.SetRoom();
  EXPECT_EQ(point.ParentRoom, nullptr);
  EXPECT_EQ(point.ParentFloor, nullptr);
  EXPECT_EQ(point.ParentBody, nullptr);
  EXPECT_TRUE(r.east->Microfs.empty());

  point.Coord = MakeXYZ(2, 5, 1);
  // The parent links are set even so; only the room's list is left alone. The point is a local
  // destroyed before the world, so it must not end the test listed in a room.
  point.SetRoom(false);
  EXPECT_EQ(point.ParentRoom, r.west);
  EXPECT_TRUE(r.west->Microfs.empty()) << "not listed when not asked to";
}

TEST(MicrofObj, SetRoomLooksInThePointsOwnBuildingFirst) {
  RoomsWorld r;
  // Owned by the commander: the rooms list it when the test ends.
  TMicrofObj& point = *r.world.SoundCommander->AddMicrofToList(std::make_unique<TMicrofObj>(&r.world));
  point.Coord = MakeXYZ(2, 5, 1);
  // This call, made while the building is still visible, gives the point its ParentBody, and the
  // lookup after the hiding depends on it.
  point.SetRoom();
  // A hidden building is not asked by the world, but a point of it still finds its room there.
  r.building->Visible = false;
  point.Coord = MakeXYZ(7, 5, 1);
  point.SetRoom();
  EXPECT_EQ(point.ParentRoom, r.east);
  // It stands at the same place but was never filed into the building, so it depends on the
  // world's search, which passes over hidden bodies.
  TMicrofObj outsider(&r.world);
  outsider.Coord = MakeXYZ(7, 5, 1);
  outsider.SetRoom();
  EXPECT_EQ(outsider.ParentRoom, nullptr);
}

TEST(MicrofObj, SetRoomLeavesAFacadePointAlone) {
  RoomsWorld r;
  TMicrofObj point(&r.world);
  point.Coord = MakeXYZ(2, 5, 1);
  point.ParentBody = r.building;
  // The coordinates lie inside the west room and would normally file the point there;
  // KeepParentBody is what holds SetRoom back.
  point.KeepParentBody = true;
  point.SetRoom();
  EXPECT_EQ(point.ParentRoom, nullptr);
  EXPECT_EQ(point.ParentBody, r.building);
  EXPECT_TRUE(r.west->Microfs.empty());
}

TEST(MicrofObj, UnLinkDetachesThePointFromItsBuilding) {
  RoomsWorld r;
  TMicrofObj point(&r.world);
  point.ParentBody = r.building;
  point.KeepParentBody = true;
  // The link is held on both sides, so UnLink has to clear the point's ParentBody and also take
  // the point out of the building's list, which would otherwise keep a pointer to it.
  r.building->LinkedMicrofs.push_back(&point);
  point.UnLink();
  EXPECT_FALSE(point.KeepParentBody);
  EXPECT_EQ(point.ParentBody, nullptr);
  EXPECT_TRUE(r.building->LinkedMicrofs.empty());
}

TEST(MicrofObj, APointIsPickedWithinTheSearchRadius) {
  TWorld world;
  world.SearchRadius = 0.25;
  TMicrofObj point(&world);
  point.Coord = MakeXYZ(1, 1, 1);
  double dist = -1;
  // A vertical line passing 0.2 m beside the point, inside the radius of 0.25 m; the line at x =
  // 1.3 below passes at 0.3 m and misses.
  EXPECT_TRUE(point.CheckByLine(MakeXYZ(1.2, 1, 11), MakeXYZ(1.2, 1, -9), dist));
  // The distance runs from the start of the line to the point itself, about 10.002, and not to the
  // nearest place on the line, which would be 10.
  EXPECT_NEAR(dist, std::hypot(0.2, 10), 1e-9);
  EXPECT_FALSE(point.CheckByLine(MakeXYZ(1.3, 1, 11), MakeXYZ(1.3, 1, -9), dist));
  point.Visible = false;
  // This line goes straight through the point, so only its being hidden can make the pick fail.
  EXPECT_FALSE(point.CheckByLine(MakeXYZ(1, 1, 11), MakeXYZ(1, 1, -9), dist));
}

TEST(MicrofObj, TheWindowAreaIsItsWidthTimesItsHeight) {
  TWorld world;
  TMicrofObj point(&world);
  point.GapWidth = 1.5;
  point.GapHeight = 1.2;
  point.CalcSbar();
  EXPECT_DOUBLE_EQ(point.Sbar, 1.8);
}

TEST(MicrofObj, TheHeightToGroundTakesTheReliefsGroundFactorOnly) {
  TWorld world;
  world.BoundDelta = 100;
  TBody* relief =
      world.AddBody(worldtest::MakeBox(kBodyRelief, MakeXYZ(-50, -50, -1), MakeXYZ(50, 50, 0)), false);
  // Every face gets the same factor, so the result does not depend on which face is found under
  // the point.
  for (const auto& f : relief->Faces) f->Gval = 0.4;
  TBody* building =
      world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(10, 10, 0), MakeXYZ(20, 20, 6)), false);
  for (const auto& f : building->Faces) f->Gval = 0.9;
  // The relief's top is at z 0 and the roof at z 6, so z 8 over the roof gives 2 m. At x = 80 the
  // relief, which ends at 50, is not below: the height is then z itself, but not less than 0.
  const struct {
    const char* name;
    TXYZ coord;
    bool setGval;
    double height;
    double terrainG;
  } cases[] = {
      {"3 m above the relief", MakeXYZ(5, -3, 3), false, 3, 0.1},
      {"3 m above the relief, taking its G", MakeXYZ(5, -3, 3), true, 3, 0.4},
      {"2 m above a roof: a building's G is not taken", MakeXYZ(14, 16, 8), true, 2, 0.1},
      {"z -2 over nothing", MakeXYZ(80, 0, -2), true, 0, 0.1},
      {"z 4 over nothing", MakeXYZ(80, 0, 4), true, 4, 0.1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TMicrofObj point(&world);
    point.Coord = c.coord;
    // Differs from the relief's 0.4 and the building's 0.9, so a factor left alone can be told
    // from one taken over.
    point.TerrainG = 0.1;
    point.Get_HeightToGround(c.setGval);
    EXPECT_NEAR(point.HeightToGround, c.height, 1e-9);
    EXPECT_DOUBLE_EQ(point.TerrainG, c.terrainG);
  }
}

TEST(MicrofObj, AFacadePointKeepsItsDistanceFromTheFacade) {
  TWorld world;
  worldtest::RecordingMirror view(world, true);
  TBody* building =
      world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(10, 10, 6)), false);
  const struct {
    const char* name;
    double shift;
    double expectedShift;
  } cases[] = {
      {"0.05 m is raised to 0.1 m", 0.05, 0.1},
      {"2 m", 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TMicrofObj point(&world);
    point.ParentBody = building;
    point.KeepParentBody = true;
    point.ParentNormal = MakeXYZ(1, 0, 0);
    // The point starts 2 m from the wall at x = 10. The call projects it onto that wall and sets
    // it off again along the normal: a shift of 0.05 is raised to 0.1 and gives x = 10.1.
    point.Coord = MakeXYZ(12, 4, 1.5);
    point.ParentDeltaShift = c.shift;
    // Read just before the call, since the view is shared by all the cases and its count runs on.
    const int repaints = view.repaints;
    point.OnChangeParentDeltaShift();
    EXPECT_DOUBLE_EQ(point.ParentDeltaShift, c.expectedShift);
    EXPECT_POINT_NEAR(point.Coord, MakeXYZ(10 + c.expectedShift, 4, 1.5), 1e-9);
    EXPECT_POINT_NEAR(point.ParentPoint, MakeXYZ(10, 4, 1.5), 1e-9);
    // The test never sets the face, so the call must have found it; the assertion stops the test
    // before a null pointer is followed.
    ASSERT_NE(point.ParentFace, nullptr);
    EXPECT_NEAR(point.ParentFace->Normal.x, 1, 1e-9);
    EXPECT_EQ(view.repaints, repaints + 1);
  }
  // It has a normal and a shift but no ParentBody or KeepParentBody, so even the minimum of 0.1 m
  // is not applied.
  TMicrofObj loose(&world);
  loose.Coord = MakeXYZ(12, 4, 1.5);
  loose.ParentNormal = MakeXYZ(1, 0, 0);
  loose.ParentDeltaShift = 0.05;
  const int repaints = view.repaints;
  loose.OnChangeParentDeltaShift();
  EXPECT_DOUBLE_EQ(loose.ParentDeltaShift, 0.05) << "a point not attached to a facade stays";
  EXPECT_EQ(loose.Coord, MakeXYZ(12, 4, 1.5));
  EXPECT_EQ(view.repaints, repaints + 1) << "the views repaint in every case";
}

// Counts the requests to close in a variable of the test and fails the test if it is told that
// closing failed.
class RecordingEditor : public platform::IObjectEditor {
 public:
  explicit RecordingEditor(int& closes) : closes_(closes) {}
  void CloseEditor() override { ++closes_; }
  void TellCloseFailure(const std::string& text) override { ADD_FAILURE() << "told " << text; }

 private:
  // Held by reference, so the counter has to outlive the editor.
  int& closes_;
};

TEST(MicrofObj, AFreedPointClosesItsEditingWindow) {
  TWorld world;
  int closes = 0;
  RecordingEditor editor(closes);
  auto point = std::make_unique<TMicrofObj>(&world);
  point->VisualEditor = &editor;
  // The move leaves the local pointer empty; from here on the point belongs to the commander and
  // is reached through its list.
  world.SoundCommander->AddMicrofToList(std::move(point))->Name = "p";
  // The point holds a plain pointer to the editor, so it is freed here while the editor still
  // exists.
  ASSERT_TRUE(world.DeleteMicrofObj(world.SoundCommander->Microfs.front().get()));
  EXPECT_EQ(closes, 1);
}

}  // namespace
