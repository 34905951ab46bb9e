// The daylight factor of a window from its sectors, the sector names, the drawings' end points,
// the copy of a window record and the world's selection of window rays.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "daylight/DaylightResults.h"
#include "daylight/GapRays.h"
#include "daylight/KEOLib.h"
#include "world/bodies/InteriorFixtures.h"

using namespace interiortest;

namespace {

// Every point of the sector and of its one part has the given x, so a test can tell by x alone
// which sector a copied point came from. The part is named after its sector with ".1" added:
// "небо" gives "небо.1".
TSector SectorNamed(const char* name, double x) {
  TSector s;
  s.SecName = name;
  s.BegPnt = {x, 0, 0};
  s.Poly = {{x, 1, 0}, {x, 2, 0}};
  TSubSector part;
  part.SubSecName = std::string(name) + ".1";
  part.LeftPnt = {x, 3, 0};
  s.SubSectors.push_back(part);
  return s;
}

// Gives each field its own non-zero value, so a field that a copy leaves out or mixes up shows. No
// objects stand behind the three pointers: a test may copy and compare them but must not follow
// them, so this record is not fit for a calculation that reads the room or window.
TGapRays RaysWithSectors() {
  TGapRays gr;
  gr.Room = reinterpret_cast<TRoom*>(0x10);
  gr.Gap = reinterpret_cast<TGap*>(0x20);
  gr.Lodj = reinterpret_cast<TGap*>(0x30);
  gr.NextRoomExists = true;
  gr.EgeomSpace = 1.5;
  gr.EgeomBodies = 0.25;
  gr.KeoVal = 2.75;
  // Non-zero on purpose: the assign test expects these positions and the climate coefficient to be
  // 0 in the copy, which shows that they were not carried over.
  gr.BodyIDX = 4;
  gr.SpaceIDX = 5;
  gr.SecIDX = 6;
  gr.SolarClimatN = 0.9;
  gr.RaySector = SectorNamed("окно", 1);
  gr.LeftContur = {{1, 1, 1}};
  gr.RightContur = {{2, 2, 2}};
  gr.UpContur = {{3, 3, 3}};
  gr.DownContur = {{4, 4, 4}};
  gr.SecSpace = {SectorNamed("небо", 2)};
  gr.SecBodies = {SectorNamed("фасад", 3), SectorNamed("фасад 2", 4)};
  return gr;
}

// The destination starts as a default record, so whatever it holds afterwards came from Assign,
// and the zeros at the end are the fields Assign does not take from the source.
TEST(GapRays, AssignCopiesTheRecordButNotItsPositions) {
  TGapRays source = RaysWithSectors();
  TGapRays copy;
  copy.Assign(source);
  EXPECT_EQ(copy.Room, source.Room);
  EXPECT_EQ(copy.Gap, source.Gap);
  EXPECT_EQ(copy.Lodj, source.Lodj);
  EXPECT_TRUE(copy.NextRoomExists);
  EXPECT_EQ(copy.EgeomSpace, 1.5);
  EXPECT_EQ(copy.EgeomBodies, 0.25);
  EXPECT_EQ(copy.KeoVal, 2.75);
  EXPECT_EQ(copy.RaySector.SecName, "окно");
  EXPECT_EQ(copy.LeftContur, source.LeftContur);
  EXPECT_EQ(copy.DownContur, source.DownContur);
  ASSERT_EQ(copy.SecBodies.size(), 2u);
  EXPECT_EQ(copy.SecBodies[1].SecName, "фасад 2");
  ASSERT_EQ(copy.SecSpace.size(), 1u);
  EXPECT_EQ(copy.SecSpace[0].SubSectors[0].SubSecName, "небо.1");
  EXPECT_EQ(copy.BodyIDX, 0);
  EXPECT_EQ(copy.SpaceIDX, 0);
  EXPECT_EQ(copy.SecIDX, 0);
  EXPECT_EQ(copy.SolarClimatN, 0);

  // The copy owns its points: changing the source leaves it as it was.
  source.SecBodies[0].Poly[0].x = 99;
  // The part lies two vectors deep, in the parts of a facade, so this catches a copy that shares
  // only the inner list.
  source.SecBodies[0].SubSectors[0].LeftPnt.x = 99;
  source.LeftContur[0].x = 99;
  EXPECT_EQ(copy.SecBodies[0].Poly[0].x, 3);
  EXPECT_EQ(copy.SecBodies[0].SubSectors[0].LeftPnt.x, 3);
  EXPECT_EQ(copy.LeftContur[0].x, 1);
}

// Assigns onto a filled record. A sector list is replaced only when the source has sectors of that
// kind, while contours and pointers are taken over even when empty or null.
TEST(GapRays, EmptySectorListsOfTheSourceKeepTheDestinations) {
  TGapRays copy = RaysWithSectors();
  TGapRays source;
  source.RaySector = SectorNamed("другое окно", 7);
  source.SecBodies = {SectorNamed("новый фасад", 8)};
  copy.Assign(source);
  EXPECT_EQ(copy.RaySector.SecName, "другое окно");
  // The destination had two facades and the source one: the list is replaced, not added to.
  ASSERT_EQ(copy.SecBodies.size(), 1u);
  EXPECT_EQ(copy.SecBodies[0].SecName, "новый фасад");
  ASSERT_EQ(copy.SecSpace.size(), 1u) << "the source had no sky sectors";
  EXPECT_EQ(copy.SecSpace[0].SecName, "небо");
  EXPECT_TRUE(copy.LeftContur.empty()) << "contours are always copied";
  EXPECT_EQ(copy.Room, nullptr);
}

}  // namespace

namespace {

// A room with one window in a building of the world; the window record of that window with one
// sky sector worked out by hand: plan -30..30, elevations 10..40, Egeom 6.6613, qi 0.7927875.
struct GapRaysCase : ::testing::Test {
  // The order matters: the wall belongs to the room and the room to the floor. The first wall runs
  // along y = 1, which the test of the final points relies on.
  GapRaysCase() {
    floor = AddPlainFloor(*building.body, Rect(0, 0, 20, 10), 0, 3);
    room = AddRoom(*floor, Rect(1, 1, 5, 6, 0), "r");
    gap = room->RoomWalls.front()->MakeGap(1.5, 1.5, 1, 0.8);
    rays.Room = room;
    rays.Gap = gap;
    TSector sky;
    // The two ray counts multiply to 10.9382 * 60.8998 = 666.13, and a hundredth of that is
    // 6.6613.
    sky.Egeom = 0.01 * RaysCountN1(10, 40) * RaysCountN2(-30, 30);
    // 25 is the middle of the elevations 10 and 40.
    sky.QiVal = GetQi(25);
    rays.SecSpace.push_back(sky);
    rays.RaySector.tau0Val = 0.6;
    rays.RaySector.r0Val = 1.5;
    gap->Props.SNIPKz = 1.2;
    // MF is the reciprocal of Kз, so the two editions differ here only by the climate coefficient.
    gap->Props.MF = 1 / 1.2;
  }
  // The method is a setting of the world, not of the window record, so it holds for later
  // calculations until it is set again.
  void UseMethod(int method) { building.world.Params.KEOParams.CalcMethod = method; }

  // Declared first, so it is destroyed last: the pointers below and those inside the record lead
  // into this world.
  BuildingWorld building;
  TFloor* floor = nullptr;
  TRoom* room = nullptr;
  TGap* gap = nullptr;
  TGapRays rays;
};

// Sets only what weighting a facade needs. The table value is given directly, so a test chooses it
// freely, and NAN stands for one that is not known.
TSector Facade(TBody* body, double egeom, double bf, double kzd0) {
  TSector f;
  f.Body = body;
  f.Egeom = egeom;
  f.BfVal = bf;
  f.Kzd0 = kzd0;
  return f;
}

}  // namespace

// The geometric sum over the sky is the same in both methods. Method 0 divides by Kз, and method 1
// multiplies by the climate coefficient and MF instead.
TEST_F(GapRaysCase, FormulaB1InBothEditions) {
  // Method 0: 6.6613 * 0.7927875 * 0.6 * 1.5 / 1.2 = 3.9608.
  UseMethod(0);
  rays.CalcKEO();
  EXPECT_NEAR(rays.EgeomSpace, 5.28101, 5e-5);
  EXPECT_NEAR(rays.KeoVal, 3.9608, 5e-5);
  const double method0 = rays.KeoVal;
  // Method 1: 0.91 * 5.28101 * 0.6 * 1.5 / 1.2 = 3.6043; the editions differ by CN * MF * Kз.
  UseMethod(1);
  // Set only now: the method 0 result above was reached without it, while method 1 needs it.
  rays.SolarClimatN = 0.91;
  rays.CalcKEO();
  EXPECT_NEAR(rays.KeoVal, 3.6043, 5e-5);
  EXPECT_NEAR(rays.KeoVal, method0 * 0.91 * (1 / 1.2) * 1.2, 1e-12);
  // Another method value leaves the factor as it was.
  UseMethod(7);
  // A marker the formula would not give, so an unchanged value shows that nothing was written.
  rays.KeoVal = -1;
  rays.CalcKEO();
  EXPECT_EQ(rays.KeoVal, -1);
}

// The table value's excess over 1 is scaled by the facade's share of the whole geometric factor,
// sky and facades together. The 0.75 common to both terms is 0.6 * 1.5 / 1.2.
TEST_F(GapRaysCase, AFacadeIsWeightedAgainstTheSkyAndItsOwnShare) {
  UseMethod(0);
  rays.SecBodies.push_back(Facade(building.body, 5, 0.3, 1.4));
  rays.CalcKEO();
  // Kzd = 0.4 * 5 / (6.6613 + 5) + 1 = 1.17151; (5.28101 + 5 * 0.3 * 1.17151) * 0.75 = 5.2787.
  EXPECT_NEAR(rays.SecBodies[0].Kzdi, 1.17151, 5e-6);
  EXPECT_NEAR(rays.KeoVal, 5.2787, 5e-5);

  // Sky and facade of equal size: half of the excess 0.4 is left, 0.4 * 10 / 20 + 1 = 1.2.
  TGapRays even;
  even.Gap = gap;
  TSector sky;
  sky.Egeom = 10;
  even.SecSpace = {sky};
  even.SecBodies = {Facade(building.body, 10, 0.3, 1.4)};
  even.CalcKEO();
  EXPECT_NEAR(even.SecBodies[0].Kzdi, 1.2, 1e-12);

  // A visible facade whose table value is not known refuses the window, saying why.
  struct TCase {
    std::array<double, 5> args;  // Z2, Z1, ρср, ρф, lт/dп
    double bf;
    std::string why;
  };
  // The first case has a row that the table does not give. In the second, Z2 is no number, so the
  // arguments are listed and no row can be named. In the third, bф is missing as well, and the two
  // reasons are joined by a semicolon.
  const TCase cases[] = {
      {{1, 2, 0.5, 0.3, 0.5}, 0.3, "в таблице Б.6 не задана строка lт/dп = 0.5, ρф = 0.3, ρср = 0.5, Z1 = 2"},
      {{NAN, 2, 0.5, 0.3, 0.5}, 0.3, "Kзд0 по таблице Б.6 не определён (Z2 = NAN, Z1 = 2, ρср = 0.5, ρф = 0.3, lт/dп = 0.5)"},
      {{1, 2, 0.5, 0.3, 0.5}, NAN,
       "в таблице Б.6 не задана строка lт/dп = 0.5, ρф = 0.3, ρср = 0.5, Z1 = 2; bф по таблице Б.2 не определён (l = 0, a = 0, Hр = 0)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.why);
    // The same facade serves every case, so each pass sets all of its inputs again. The arguments
    // do not replace the NAN value; they tell the message which row was needed.
    TSector& f = rays.SecBodies[0];
    f.SecName = "Дом - Фасад № 1";
    f.Kzd0Args = c.args;
    f.Kzd0 = NAN;
    f.BfVal = c.bf;
    rays.CalcKEO();
    EXPECT_TRUE(rays.Refused());
    EXPECT_EQ(f.Refusal, c.why);
    EXPECT_EQ(rays.Refusal, "фасад «Дом - Фасад № 1»: " + c.why);
    EXPECT_EQ(rays.MissingRows.size(), std::isnan(c.args[0]) ? 0u : 1u);
    EXPECT_TRUE(std::isnan(rays.KeoVal));
    EXPECT_TRUE(std::isnan(f.Kzdi));
  }
  // Known again, the window is calculated.
  rays.SecBodies[0].Kzd0 = 1.4;
  // The last case left this NAN too, so both values must be restored before the window can be
  // calculated. CalcKEO itself clears the old refusal and the missing rows.
  rays.SecBodies[0].BfVal = 0.3;
  rays.CalcKEO();
  EXPECT_FALSE(rays.Refused());
  EXPECT_TRUE(rays.MissingRows.empty());
  EXPECT_EQ(rays.SecBodies[0].Refusal, "");
  EXPECT_NEAR(rays.KeoVal, 5.2787, 5e-5);
}

// A zero means the factor is not given. One missing factor becomes the reciprocal of the other, as
// 1 / 0.8 = 1.25; with both missing, Kз is 1.2. Two given factors stay as they are, even when they
// are not reciprocal, like 1.4 and 0.9.
TEST_F(GapRaysCase, DefaultSafetyAndMaintenanceFactorsAreWrittenBack) {
  struct TCase {
    double Kz, MF, ExpectedKz, ExpectedMF;
  };
  const TCase cases[] = {
      {0, 0, 1.2, 1 / 1.2}, {0, 0.8, 1.25, 0.8}, {1.5, 0, 1.5, 1 / 1.5}, {1.4, 0.9, 1.4, 0.9},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Kz);
    // Each pass must set both again, because the calculation writes its defaults into this shared
    // window.
    gap->Props.SNIPKz = c.Kz;
    gap->Props.MF = c.MF;
    rays.CalcKEO();
    EXPECT_DOUBLE_EQ(gap->Props.SNIPKz, c.ExpectedKz);
    EXPECT_DOUBLE_EQ(gap->Props.MF, c.ExpectedMF);
  }
  // With no sectors at all the factor is 0, not NAN.
  TGapRays empty;
  empty.Gap = gap;
  empty.CalcKEO();
  EXPECT_EQ(empty.KeoVal, 0);
}

// Index names read body_facade_part. Bodies are numbered as they first appear, facades anew within
// each body and parts anew within each facade.
TEST_F(GapRaysCase, SectorNames) {
  TBody* a = building.body;
  a->Name = "A";
  TBody* b = bodytest::AddBuilding(building.world, 40, 0, 50, 10, 0, 9);
  b->Name = "B";
  rays.SecBodies = {Facade(a, 1, 0, 1), Facade(a, 1, 0, 1), Facade(b, 1, 0, 1)};
  TSector dead = Facade(b, 1, 0, 1);
  dead.isDead = true;
  // The dead sector belongs to B and stands between the two facades of A. It must use up no
  // number: A keeps 1 and 2, and the live facade of B is still № 1.
  rays.SecBodies.insert(rays.SecBodies.begin() + 1, dead);
  TSubSector part;
  TSubSector skyCopy;
  skyCopy.isSpace = true;
  // The sky part in the middle gets no name and no number, so the third part is number 2.
  rays.SecBodies[0].SubSectors = {part, skyCopy, part};
  rays.SecSpace.push_back(rays.SecSpace.front());
  rays.SetIndexNames();
  EXPECT_EQ(rays.SecBodies[0].SecName, "A - Фасад № 1");
  EXPECT_EQ(rays.SecBodies[0].SecIDXName, "1_1");
  EXPECT_EQ(rays.SecBodies[1].SecName, "");  // dead: not named
  EXPECT_EQ(rays.SecBodies[2].SecName, "A - Фасад № 2");
  EXPECT_EQ(rays.SecBodies[2].SecIDXName, "1_2");
  EXPECT_EQ(rays.SecBodies[3].SecName, "B - Фасад № 1");
  EXPECT_EQ(rays.SecBodies[3].SecIDXName, "2_1");
  EXPECT_EQ(rays.SecBodies[0].SubSectors[0].SubSecIDXName, "1_1_1");
  EXPECT_EQ(rays.SecBodies[0].SubSectors[0].SubSecName, "A - Фасад № 1 - Сектор № 1");
  EXPECT_EQ(rays.SecBodies[0].SubSectors[1].SubSecName, "");
  EXPECT_EQ(rays.SecBodies[0].SubSectors[2].SubSecIDXName, "1_1_2");
  EXPECT_EQ(rays.SecSpace[0].SecName, "Сектор неба №1");
  EXPECT_EQ(rays.SecSpace[1].SecName, "Сектор неба №2");
  EXPECT_EQ(rays.SecSpace[1].SecIDXName, "2");
}

// The far points slide along their rays from the calculation point until they reach one plane
// parallel to the window's wall.
TEST_F(GapRaysCase, FinalSpacePointsLieOnOnePlaneBeyondTheFacades) {
  // The window's wall runs along y = 1 with its inner normal +y: out of the room is -y.
  TSector& own = rays.RaySector;
  own.BegPnt = MakeXYZ(3, 4, 0.8);
  own.dP = 6;
  own.Lt = 3;
  own.dLst = 0.5;
  // This ray goes 500 sideways over 1000 outwards. The plane is 38.5 from the point, so the end is
  // 19.25 sideways, at x = 22.25.
  own.LeftPnt = MakeXYZ(3 + 500, 4 - 1000, 0.8);
  own.UpPnt = MakeXYZ(3, 4 - 1000, 100);
  TSector& sky = rays.SecSpace[0];
  sky.BegPnt = own.BegPnt;
  sky.RightPnt = MakeXYZ(3 - 500, 4 - 1000, 0.8);
  sky.EndPnt = MakeXYZ(3, 4 - 1000, 0.8);
  rays.FindFinalSpacePoints();
  const double plane = 4 - (5 * 6 + 3 + 0.5 + 5);  // no facades: 5 dп + lт + d + 5 beyond P
  EXPECT_NEAR(own.EndPnt.y, plane, 1e-9);
  EXPECT_NEAR(own.LeftPnt.y, plane, 1e-9);
  EXPECT_NEAR(own.LeftPnt.x, 3 + 500 * 38.5 / 1000, 1e-9);
  EXPECT_NEAR(own.UpPnt.y, plane, 1e-9);
  EXPECT_NEAR(sky.RightPnt.y, plane, 1e-9);
  EXPECT_NEAR(sky.EndPnt.y, plane, 1e-9);

  // With facades present, the largest Lzd takes the place of 5 dп: 40 instead of 30, which puts
  // the plane at y = -44.5. The nearer facade stands first in the list, so taking the first one
  // would fail.
  TSector far = Facade(building.body, 1, 0, 1);
  far.Lzd = 40;
  TSector near = far;
  near.Lzd = 12;
  rays.SecBodies = {near, far};
  rays.FindFinalSpacePoints();
  EXPECT_NEAR(own.EndPnt.y, 4 - (40 + 3 + 0.5 + 5), 1e-9);
}

// An entry is known by its window and both indices. Adding the same three again does nothing, and
// neither does deleting indices that were not added.
TEST_F(GapRaysCase, SelectionKeepsOneEntryPerWindowAndIndices) {
  TGapRaysSelection& selection = RaysSelection(building.world);
  selection.Add(rays, 1, 2);
  selection.Add(rays, 1, 2);
  selection.Add(rays, 1, 3);
  ASSERT_EQ(selection.RaysArray.size(), 2u);
  selection.Delete(rays, 5, 5);
  EXPECT_EQ(selection.RaysArray.size(), 2u);
  selection.Delete(rays, 1, 2);
  ASSERT_EQ(selection.RaysArray.size(), 1u);
  EXPECT_EQ(selection.RaysArray[0].sidx, 3);
}

TEST_F(GapRaysCase, EachWorldKeepsItsOwnRecordsAndSelection) {
  BuildingWorld other;
  TFloor* otherFloor = AddPlainFloor(*other.body, Rect(0, 0, 20, 10), 0, 3);
  TRoom* otherRoom = AddRoom(*otherFloor, Rect(1, 1, 5, 6, 0), "r");
  // The non-const call gives a reference to the room's own list, so assigning to it replaces the
  // records.
  HorizCuts(*room) = {rays, rays};
  // These records still point to the first room. The list is found by the room passed in, not by
  // the Room inside a record.
  HorizCuts(*otherRoom) = {rays};
  RaysSelection(building.world).Add(rays, 0, 0);
  EXPECT_EQ(HorizCuts(*room).size(), 2u);
  EXPECT_EQ(HorizCuts(std::as_const(*otherRoom)).size(), 1u);
  EXPECT_EQ(RaysSelection(building.world).RaysArray.size(), 1u);
  EXPECT_TRUE(RaysSelection(other.world).RaysArray.empty());

  room->GlobalKEO = 1.5;
  room->KEOCalculated = true;
  ClearRoomDaylight(*room);
  EXPECT_TRUE(HorizCuts(std::as_const(*room)).empty());
  EXPECT_FALSE(room->KEOCalculated);
  EXPECT_EQ(room->GlobalKEO, 0);
  EXPECT_EQ(HorizCuts(*otherRoom).size(), 1u) << "another room keeps its records";
}

// Reading gives an empty list, but a list to write to needs a world to keep it, so the non-const
// call throws. Clearing must still work and reset the room's own flag.
TEST(GapRays, ARoomOutsideAWorldHasNoRecordsToKeep) {
  TRoom room(nullptr);
  EXPECT_TRUE(HorizCuts(std::as_const(room)).empty());
  EXPECT_THROW(HorizCuts(room), std::logic_error);
  room.KEOCalculated = true;
  ClearRoomDaylight(room);
  EXPECT_FALSE(room.KEOCalculated);
}

// The first two entries share a window and differ in an index; the third has the indices of the
// first but another window. So all three are kept apart.
TEST_F(GapRaysCase, DeletingTheRoomOrABodySeenRemovesItsSelectionEntries) {
  TBody* other = bodytest::AddBuilding(building.world, 40, 0, 50, 10, 0, 9);
  TGapRays seeing = rays;
  seeing.SecBodies = {Facade(other, 1, 0, 1)};
  TFloor* floor2 = floor;
  TRoom* second = AddRoom(*floor2, Rect(6, 1, 10, 6, 0), "r2");
  TGapRays secondRays;
  secondRays.Room = second;
  secondRays.Gap = second->RoomWalls.front()->MakeGap(1, 1, 1, 1);
  TGapRaysSelection& selection = RaysSelection(building.world);
  selection.Add(rays, 0, 0);
  selection.Add(seeing, 0, 1);
  selection.Add(secondRays, 0, 0);
  // Only this record has a facade on the other building, which ties the room's results to that
  // body.
  HorizCuts(*room) = {seeing};
  room->GlobalKEO = 1.5;

  ASSERT_TRUE(building.world.DeleteBody(other));
  // The entry that saw the body is gone. The first entry, of the same room, saw nothing of it and
  // stays, as does the second room's.
  ASSERT_EQ(selection.RaysArray.size(), 2u);
  // The room's results saw the body that went: the room is no longer calculated.
  EXPECT_TRUE(HorizCuts(*room).empty());
  EXPECT_EQ(room->GlobalKEO, 0);

  floor->DeleteRoom(second, false);
  ASSERT_EQ(selection.RaysArray.size(), 1u);
  EXPECT_EQ(selection.RaysArray[0].Rays.Room, room);
}
