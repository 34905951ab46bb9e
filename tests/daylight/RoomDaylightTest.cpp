// The daylight factor of a room: the window's view, the facades seen through it, the split of
// the sky, the window's and the room's factors, and the failures that leave a room not
// calculated.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "daylight/DaylightResults.h"
#include "daylight/RoomDaylight.h"
#include "daylight/BoxRoomFixture.h"
#include "daylight/GapRays.h"
#include "daylight/KEOLib.h"
#include "daylight/KEOTablesFixture.h"
#include "support/TestPaths.h"
#include "world/bodies/InteriorFixtures.h"

using namespace interiortest;

namespace {

constexpr double kDeg = std::numbers::pi / 180;
const std::string kCalcError = "Ошибка при расчёте КЕО помещения! КЕО не рассчитан.";

// The box room of BoxRoomFixture.h, worked by hand below.
struct BoxRoom : ::testing::Test, daylighttest::BoxRoomModel {};

}  // namespace

// Worked by hand for P = (2, 3, 0):
// - plan: the outer jambs (x 1.25 and 2.75 at y -0.5) are 0.75 m aside and 3.5 m ahead, so the
//   half-angle is atan(0.75 / 3.5) = 12.0948°; the inner jambs (3 m ahead, 14.04°) bound less.
//   n2 = (50 / pi)(2 * 2 * 12.0948° in radians + 2 sin 24.1896°) = 26.4816.
// - section: the sill edge rises to P, so the nearer (inner) one bounds: atan(0.8 / 3) =
//   14.9314°; the head edge the farther (outer) one: atan(2.3 / 3.5) = 33.3106°.
//   n1 = 50 (cos 14.9314° - cos 33.3106°) = 6.5265; Egeom = n1 n2 / 100 = 1.7283 %.
// - qi at the mean 24.1210°: 0.78091. lт = 3, dп = 3 + 3 = 6, B = 4, h1 = 2.3.
// - r0 by table Б.5 (P on the floor): B/dп 0.6667, ρср 0.5, lт/dп 0.5, dп/h1 2.6087: block 1
//   1.31 - 0.04 / 3 = 1.29667, block 3 2.06 - 0.11 / 3 = 2.02333, between them 1.88116.
// - KЕО = 1.7283 * 0.78091 * 0.6 * 1.88116 / 1.2 = 1.2695 %.
TEST_F(BoxRoom, WindowWorkedByHand) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    KEO().CalcMethod = method;
    GetRays(*room, 0);
    ASSERT_EQ(HorizCuts(*room).size(), 1u);
    const TGapRays& rays = Rays();
    const TSector& s = rays.RaySector;
    EXPECT_EQ(rays.Room, room);
    EXPECT_EQ(rays.Gap, window);
    EXPECT_EQ(rays.BodyIDX, -1);
    EXPECT_EQ(rays.SpaceIDX, -1);
    EXPECT_NEAR(s.LeftAng, 2 * 12.0948, 1e-4);
    EXPECT_NEAR(s.FullAng, s.LeftAng, 1e-12);
    EXPECT_NEAR(s.DownAng, 14.9314, 1e-4);
    EXPECT_NEAR(s.UpAng, 33.3106, 1e-4);
    EXPECT_NEAR(s.N2val, 26.4816, 1e-4);
    EXPECT_NEAR(s.N1val, 6.5265, 1e-4);
    EXPECT_NEAR(s.Egeom, 1.7283, 1e-4);
    EXPECT_NEAR(s.AngleHeight, 24.1210, 1e-4);
    EXPECT_NEAR(s.QiVal, 0.78091, 1e-5);
    EXPECT_NEAR(s.dP, 6, 1e-9);
    EXPECT_NEAR(s.Lt, 3, 1e-9);
    EXPECT_NEAR(s.dW, 4, 1e-9);
    EXPECT_NEAR(s.dLst, 0.5, 1e-12);
    EXPECT_NEAR(s.h01, 2.3, 1e-12);
    EXPECT_NEAR(s.AngFromNorth, 180, 1e-9);
    EXPECT_EQ(s.R0Table, 5);
    EXPECT_NEAR(s.R0Args[3], 6 / 2.3, 1e-12);
    EXPECT_NEAR(s.r0Val, 1.88116, 1e-5);
    EXPECT_NEAR(s.tau0Val, 0.6, 1e-12);
    EXPECT_DOUBLE_EQ(rays.SolarClimatN, 1.0);  // sector 5, group 1
    ASSERT_EQ(rays.SecSpace.size(), 1u);
    EXPECT_TRUE(rays.SecBodies.empty());
    EXPECT_EQ(rays.SecSpace[0].SecName, "Сектор неба №1");
    EXPECT_NEAR(rays.KeoVal, 1.2695, 1e-4);
    EXPECT_DOUBLE_EQ(room->GlobalKEO, rays.KeoVal);
  }
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_NEAR(building.world.MaxDist, 10 * building.world.BoundDelta, 1e-9);
}

TEST_F(BoxRoom, WorkingSurfaceHeightTakesTableB4) {
  GetRays(*room, 0.8);
  const TSector& s = Rays().RaySector;
  EXPECT_EQ(s.R0Table, 4);
  EXPECT_NEAR(s.h01, 1.5, 1e-12);
  EXPECT_NEAR(s.R0Args[3], 6 / 1.5, 1e-12);
  EXPECT_NEAR(s.r0Val, GetR0TableB4(4.0 / 6, 0.5, 0.5, 4), 1e-12);
  EXPECT_NEAR(s.DownAng, 0, 1e-9);  // the sill is at the point's height: never below the horizontal

  KEO().UseURP_for_h01 = true;
  GetRays(*room, 0);
  EXPECT_NEAR(Rays().RaySector.h01, 1.5 + 0.8 - 0.8, 1e-12);

  // DoKEOCalc works at the room's calculation-point height.
  KEO().UseURP_for_h01 = false;
  room->CalcPointHeight = 0.8;
  DoKEOCalc(*room);
  EXPECT_EQ(Rays().RaySector.R0Table, 4);
}

// The facade tests look from the working surface (0.8 m, the sill's height) at low facades far
// away: their Z2 stays at or below 0.1, where table Б.6 gives Kzd0 = 1.0 in every row.
// The head edge is seen at atan(1.5 / 3.5) = 23.1986°; the free window gives
// n1 = 50 (1 - cos 23.1986°) = 4.0427, Egeom = 4.0427 * 26.4816 / 100 = 1.0706.
constexpr double kFreeAt08 = 1.0706;

TEST_F(BoxRoom, AFacadeInFrontSplitsTheSky) {
  // A building whose facade is parallel to the wall 40 m beyond its outer face (y -40.5), 2 m
  // high and wider than the view.
  TBody* opposite = bodytest::AddBuilding(building.world, -60, -60, 64, -40.5, 0, 2);
  opposite->Name = "Напротив";
  building.world.ArrangeBodyBounds(opposite, true);
  KEO().CalcMethod = 0;
  GetRays(*room, 0.8);
  ASSERT_EQ(HorizCuts(*room).size(), 1u) << (messages.Messages().empty() ? "" : messages.Messages()[0]);
  const TGapRays& rays = Rays();
  ASSERT_EQ(rays.SecBodies.size(), 1u);
  const TSector& f = rays.SecBodies[0];
  EXPECT_EQ(f.Body, opposite);
  EXPECT_NEAR(f.Lzd, 40, 1e-6);
  EXPECT_NEAR(f.Hp, 2, 1e-9);
  EXPECT_LE(f.Zindex2, 0.1);
  EXPECT_DOUBLE_EQ(f.Kzd0, 1.0);
  EXPECT_NEAR(f.Kzdi, 1.0, 1e-12);
  EXPECT_EQ(f.SecName, "Напротив - Фасад № 1");
  ASSERT_EQ(rays.SecSpace.size(), 1u);
  const TSector& sky = rays.SecSpace[0];
  // The facade's top is seen at atan(1.2 / 43.5) = 1.5802°: the sky keeps 1.5802°..23.1986°.
  const double top = std::atan(1.2 / 43.5) / kDeg;
  EXPECT_NEAR(sky.DownAng, top, 1e-6);
  EXPECT_NEAR(sky.AngleHeight, (top + 23.1986) / 2, 1e-4);
  EXPECT_NEAR(sky.QiVal, GetQi(sky.AngleHeight), 1e-12);
  // The facade part (n1 = 50 (1 - cos 1.5802°) = 0.0190) and the sky piece share the free factor.
  EXPECT_NEAR(f.Egeom, 0.01 * 50 * (1 - std::cos(top * kDeg)) * 26.4816, 1e-4);
  EXPECT_NEAR(f.Egeom + sky.Egeom, kFreeAt08, 1e-4);
  ASSERT_EQ(f.SubSectors.size(), 2u);
  EXPECT_FALSE(f.SubSectors[0].isSpace);
  EXPECT_TRUE(f.SubSectors[1].isSpace);
  EXPECT_EQ(f.SubSectors[0].SubSecName, "Напротив - Фасад № 1 - Сектор № 1");
  // KEO = (Σ Egeom qi + Egeom bf Kzd) τ0 r0 / Kз.
  const double expected = (sky.Egeom * sky.QiVal + f.Egeom * f.BfVal) * 0.6 * rays.RaySector.r0Val / 1.2;
  EXPECT_NEAR(rays.KeoVal, expected, 1e-12);
  EXPECT_NEAR(rays.RaySector.EndPnt.y, 3 - (40 + 3 + 0.5 + 5), 1e-6);  // the drawings' plane
}

TEST_F(BoxRoom, TheFartherOfTwoFacadesOnlyShowsAboveTheNearer) {
  // Near: top 1.5 m, 20 m out (seen up to 1.7061°); far: top 4 m, 60 m out (up to 2.8854°).
  TBody* near = bodytest::AddBuilding(building.world, -60, -30, 64, -20.5, 0, 1.5);
  TBody* far = bodytest::AddBuilding(building.world, -90, -90, 94, -60.5, 0, 4);
  building.world.ArrangeBodyBounds(far, true);
  GetRays(*room, 0.8);
  ASSERT_EQ(HorizCuts(*room).size(), 1u) << (messages.Messages().empty() ? "" : messages.Messages()[0]);
  const TGapRays& rays = Rays();
  ASSERT_EQ(rays.SecBodies.size(), 2u);
  EXPECT_EQ(rays.SecBodies[0].Body, near);  // nearest first
  EXPECT_EQ(rays.SecBodies[1].Body, far);
  const double nearTop = std::atan(0.7 / 23.5) / kDeg;
  const double farTop = std::atan(3.2 / 63.5) / kDeg;
  const TSubSector& farPart = rays.SecBodies[1].SubSectors.at(0);
  EXPECT_NEAR(SlopeAngle(farPart.DownPnt, rays.RaySector.BegPnt), nearTop, 1e-6);
  EXPECT_NEAR(SlopeAngle(farPart.UpPnt, rays.RaySector.BegPnt), farTop, 1e-6);
  ASSERT_EQ(rays.SecSpace.size(), 1u);
  EXPECT_NEAR(rays.SecSpace[0].DownAng, farTop, 1e-6);
  EXPECT_NEAR(rays.SecBodies[0].Egeom + rays.SecBodies[1].Egeom + rays.SecSpace[0].Egeom, kFreeAt08, 1e-4);
  EXPECT_EQ(rays.SecBodies[1].SecIDXName, "2_1");
}

TEST_F(BoxRoom, SkyPiecesLowerThanATenthOfADegreeAreDropped) {
  // From 2.2 m the view runs from the horizontal to the head edge, atan(0.1 / 3.5) = 1.6366°.
  // A facade 96 m out (99.5 m from P) covering the left half of the view, its top 0.05° below
  // the view's top: the sky above it is 0.05° high and is dropped; the right half stays.
  const double viewTop = std::atan(0.1 / 3.5) / kDeg;
  const double top = 2.2 + 99.5 * std::tan((viewTop - 0.05) * kDeg);
  bodytest::AddBuilding(building.world, 2, -120, 80, -96.5, 0, top);
  GetRays(*room, 2.2);
  ASSERT_EQ(HorizCuts(*room).size(), 1u) << (messages.Messages().empty() ? "" : messages.Messages()[0]);
  const TGapRays& rays = Rays();
  ASSERT_EQ(rays.SecBodies.size(), 1u);
  const TSector& f = rays.SecBodies[0];
  EXPECT_NEAR(f.UpAng, viewTop - 0.05, 1e-6);
  ASSERT_EQ(rays.SecSpace.size(), 1u);
  const TSector& right = rays.SecSpace[0];
  EXPECT_EQ(right.RightAng, 0);
  EXPECT_NEAR(right.LeftAng, f.RightAng, 1e-12);
  EXPECT_NEAR(right.DownAng, 0, 1e-9);
  // What the dropped piece held is missing from the sum.
  const double free = 0.01 * RaysCountN1(0, viewTop) * rays.RaySector.N2val;
  const double sliver = 0.01 * RaysCountN1(viewTop - 0.05, viewTop) *
                        RaysCountN2(0, SignedAngleAtVertex(rays.RaySector.BegPnt, rays.RaySector.LeftPnt,
                                                           rays.RaySector.EndPnt));
  EXPECT_NEAR(f.Egeom + right.Egeom, free - sliver, 1e-6);
}

TEST_F(BoxRoom, TheBuildingAroundTheRoomIsNoFacade) {
  TBody* own = building.body;
  ASSERT_EQ(room->ParentBody(), own);
  GetRays(*room, 0.8);
  ASSERT_EQ(HorizCuts(*room).size(), 1u);
  EXPECT_TRUE(Rays().SecBodies.empty());
}

TEST_F(BoxRoom, AWindowSeenEdgeOn) {
  bodytest::AddBuilding(building.world, -60, -60, 64, -40.5, 0, 2);
  room->UserDefinedCalcPoint = true;
  room->CalcPoint = MakeXYZ(3.9, 0.05, 0);
  GetRays(*room, 0);
  ASSERT_EQ(HorizCuts(*room).size(), 1u);
  const TGapRays& rays = Rays();
  EXPECT_EQ(rays.RaySector.FullAng, 0);
  ASSERT_EQ(rays.SecSpace.size(), 1u);
  EXPECT_EQ(rays.SecSpace[0].N1val, 0);
  EXPECT_EQ(rays.SecSpace[0].N2val, 0);
  EXPECT_TRUE(rays.SecBodies.empty());
  EXPECT_EQ(rays.KeoVal, 0);
  EXPECT_EQ(room->GlobalKEO, 0);
}

TEST_F(BoxRoom, AFacadeBelowTheViewIsDropped) {
  // A 0.5 m fence-like building 20 m away stays below the lower view ray (rising from 14.9°).
  bodytest::AddBuilding(building.world, -30, -40, 34, -20.5, 0, 0.5);
  GetRays(*room, 0);
  EXPECT_TRUE(Rays().SecBodies.empty());
  ASSERT_EQ(Rays().SecSpace.size(), 1u);
  EXPECT_NEAR(Rays().SecSpace[0].Egeom, 1.7283, 1e-4);
}

TEST_F(BoxRoom, RoomWithoutWindowsAndDoorsOnly) {
  wall->DeleteGap(window);
  wall->MakeGap(1, 2, 0.5, 0)->isDoor = true;
  room->GlobalKEO = 3;
  GetRays(*room, 0);
  EXPECT_EQ(room->GlobalKEO, 0);
  EXPECT_TRUE(HorizCuts(*room).empty());
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(BoxRoom, TwoWindowsSum) {
  TRoomWall* east = WallAlong(*room, MakeXYZ(4, 0, 0), MakeXYZ(4, 6, 0));
  east->MakeGap(1, 1.5, 2.5, 0.8);
  GetRays(*room, 0);
  ASSERT_EQ(HorizCuts(*room).size(), 2u);
  EXPECT_EQ(HorizCuts(*room)[0].Gap, window);
  EXPECT_NEAR(room->GlobalKEO, HorizCuts(*room)[0].KeoVal + HorizCuts(*room)[1].KeoVal, 1e-12);
  EXPECT_GT(HorizCuts(*room)[1].KeoVal, 0);
  EXPECT_EQ(GetCompassSector(HorizCuts(*room)[1].RaySector.AngFromNorth), 7);  // facing +x: east
}

TEST_F(BoxRoom, AnErrorLeavesTheRoomNotCalculated) {
  GetRays(*room, 0);
  ASSERT_TRUE(room->KEOCalculated);
  ASSERT_GT(room->GlobalKEO, 0);
  // A room that has lost its storey cannot reach its world: the calculation fails, and the room
  // is left not calculated, not with the results of before.
  TFloor* storey = room->ParentFloor;
  room->ParentFloor = nullptr;
  const std::string told = GetRays(*room, 0);
  room->ParentFloor = storey;
  EXPECT_FALSE(room->KEOCalculated);
  EXPECT_EQ(room->GlobalKEO, 0);
  EXPECT_TRUE(HorizCuts(*room).empty());
  EXPECT_TRUE(room->HorizRays.empty());
  EXPECT_EQ(told, kCalcError);
  EXPECT_TRUE(messages.Messages().empty()) << "the command tells";
}

// The facade of the house in front needs, at ρср 0.5, rows of table Б.6 the shipped tables do not
// give: the window, and with it the room, is refused and says which rows are missing.
TEST_F(BoxRoom, AFacadeNeedingRowsTheTablesDoNotGiveRefusesTheRoom) {
  daylighttest::ShippedTablesAfterwards restore;
  testsupport::TempDir settings;
  SetKEOMethodTablesFolders({settings.Path().string()});
  EXPECT_EQ(GetRays(*room, 0), "");
  ASSERT_TRUE(room->KEOCalculated);
  AddHouseInFront();
  const std::string told = GetRays(*room, 0);

  EXPECT_FALSE(room->KEOCalculated);
  EXPECT_EQ(room->GlobalKEO, 0);
  ASSERT_EQ(HorizCuts(*room).size(), 1u) << "the window's sectors are kept to be shown";
  const TGapRays& rays = Rays();
  ASSERT_EQ(rays.SecBodies.size(), 1u);
  const TSector& f = rays.SecBodies[0];
  EXPECT_EQ(f.SecName, "Напротив - Фасад № 1");
  EXPECT_TRUE(std::isnan(f.Kzd0));
  EXPECT_TRUE(std::isnan(rays.KeoVal));
  EXPECT_TRUE(rays.Refused());
  EXPECT_EQ(f.Kzd0Args[2], 0.5);
  EXPECT_GT(f.Kzd0Args[0], 0.1) << "Z2 beyond the column every row gives";
  const std::vector<TKzdRowKeys> missing = MissingKzd0Rows(f.Kzd0Args[0], f.Kzd0Args[1], f.Kzd0Args[2],
                                                           f.Kzd0Args[3], f.Kzd0Args[4]);
  ASSERT_FALSE(missing.empty());
  ASSERT_EQ(rays.MissingRows.size(), missing.size());
  std::string rows;
  for (const TKzdRowKeys& row : missing) rows += (rows.empty() ? "" : "; ") + KzdRowText(row);
  const std::string why = (missing.size() == 1 ? "в таблице Б.6 не задана строка " : "в таблице Б.6 не заданы строки ") + rows;
  EXPECT_EQ(f.Refusal, why);
  EXPECT_EQ(rays.Refusal, "фасад «Напротив - Фасад № 1»: " + why);
  const std::string message = "КЕО помещения «r» не рассчитан.\nСветопроём №1, фасад «Напротив - Фасад № 1»: " + why +
                              ".\nНедостающие строки таблицы Б.6 можно внести в файл " +
                              (settings / kKEOMethodTablesFileName).string() + " и выбрать «Обновить классификаторы».";
  EXPECT_EQ(room->KEORefusal, message);
  EXPECT_EQ(told, message);
  EXPECT_TRUE(messages.Messages().empty()) << "the command tells";
}

// The same room once the user has completed the rows in the tables file of the settings folder
// and the tables are read again: the room is calculated with the rows.
TEST_F(BoxRoom, TheRowsCompletedInTheTablesFileCalculateTheRefusedRoom) {
  daylighttest::ShippedTablesAfterwards restore;
  AddHouseInFront();
  GetRays(*room, 0);
  ASSERT_FALSE(room->KEOCalculated);
  const std::vector<TKzdRowKeys> missing = Rays().MissingRows;
  ASSERT_FALSE(missing.empty());

  testsupport::TempDir settings;
  daylighttest::WriteTablesFile(settings.Path(), daylighttest::CompletedTablesText(missing, "1.00 1.20 1.20 1.20 1.20 1.20"));
  SetKEOMethodTablesFolders({settings.Path().string()});
  ASSERT_TRUE(LoadKEOTables());
  GetRays(*room, 0);

  EXPECT_TRUE(room->KEOCalculated);
  EXPECT_EQ(room->KEORefusal, "");
  const TGapRays& rays = Rays();
  EXPECT_FALSE(rays.Refused());
  ASSERT_EQ(rays.SecBodies.size(), 1u);
  const TSector& f = rays.SecBodies[0];
  // Z2 is past 0.5, where every completed row gives 1.2.
  ASSERT_GE(f.Kzd0Args[0], 0.5);
  EXPECT_DOUBLE_EQ(f.Kzd0, 1.2);
  double sky = 0;
  double skyLight = 0;
  for (const TSector& s : rays.SecSpace) {
    sky += s.Egeom;
    skyLight += s.Egeom * s.QiVal;
  }
  const double Kzd = 0.2 * f.Egeom / (sky + f.Egeom) + 1;
  EXPECT_NEAR(f.Kzdi, Kzd, 1e-12);
  const double expected = (skyLight + f.Egeom * f.BfVal * Kzd) * 0.6 * rays.RaySector.r0Val * (1 / 1.2);
  EXPECT_NEAR(rays.KeoVal, expected, 1e-12);
  EXPECT_GT(room->GlobalKEO, 0);
  EXPECT_DOUBLE_EQ(room->GlobalKEO, rays.KeoVal);
  EXPECT_TRUE(messages.Messages().empty());
}
