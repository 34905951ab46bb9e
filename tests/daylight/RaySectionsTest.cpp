// The rows of the ray sections table and the pick of a row, over a hand-made window record and
// over the box room with a facade in front.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "daylight/RoomDaylight.h"
#include "daylight/BoxRoomFixture.h"
#include "daylight/RaySections.h"
#include "world/bodies/Body.h"
#include "world/bodies/Room.h"

namespace {

using Row = TRaySectionsTable::TRow;

TEST(RaySectionsNumbers, WrittenWithAtMostTwoDecimalsAndNothingForNought) {
  const struct {
    double value;
    // Rounding comes before the test for nought: 0.001 rounds to 0.00 and gives an empty text,
    // 12.004 loses its decimals, and .25 drops the leading zero.
    const char* text;
  } cases[] = {{0, ""}, {1.5, "1.5"}, {2, "2"}, {0.25, ".25"}, {-3.256, "-3.26"}, {12.004, "12"}, {0.001, ""}};
  for (const auto& c : cases) EXPECT_EQ(TRaySectionsTable::Number(c.value), c.text) << c.value;
  // A zero coordinate leaves its place empty but keeps the comma, so z = 0 ends the text with one.
  EXPECT_EQ(TRaySectionsTable::Point(MakeXYZ(1.5, 2, 0)), "1.5,2,");
  EXPECT_EQ(TRaySectionsTable::Point(MakeXYZ(0, 0, 0)), ",,");
}

TEST(RaySectionsHeader, FifteenColumnsTheLastTwoUntitled) {
  const Row& h = TRaySectionsTable::Header();
  EXPECT_EQ(h, (Row{"Объект", "Beg", "End", "Right", "Left", "Up", "Down", "N1", "N2", "LeftAng", "RightAng",
                    "DownAng", "UpAng", "", ""}));
}

struct RaySectionsRows : ::testing::Test, daylighttest::BoxRoomModel {
  RaySectionsRows() {
    // The farther building must be the taller to show above this one: from 0.8 m the near top is
    // seen at atan(0.7 / 23.5) = 1.71°, the far top at atan(3.2 / 63.5) = 2.89°.
    near = bodytest::AddBuilding(building.world, -60, -30, 64, -20.5, 0, 1.5);
    near->Name = "Склад";
    TBody* far = bodytest::AddBuilding(building.world, -90, -90, 94, -60.5, 0, 4);
    building.world.ArrangeBodyBounds(far, true);
    // Runs after both buildings stand, since it fills the record that Rays() gives the tests.
    GetRays(*room, 0.8);
  }
  TBody* near = nullptr;
};

TEST_F(RaySectionsRows, LiveFacadePartsWithTheirSkyPartsThenTheSkySectors) {
  TGapRays rays = Rays();
  ASSERT_EQ(rays.SecBodies.size(), 2u);
  // A dead facade gives no rows, so the count below takes in the first facade's parts and the sky
  // sectors only.
  rays.SecBodies[1].isDead = true;
  // A sky part of the first facade, as the split leaves one.
  TSubSector skyPart = rays.SecBodies[0].SubSectors.at(0);
  skyPart.isSpace = true;
  rays.SecBodies[0].SubSectors.push_back(skyPart);
  const std::size_t parts = rays.SecBodies[0].SubSectors.size();
  const std::vector<Row> rows = TRaySectionsTable::Rows(rays);
  ASSERT_EQ(rows.size(), parts + rays.SecSpace.size());
  EXPECT_EQ(rows[0][0], "Склад-1");
  EXPECT_EQ(rows[parts - 1][0], "Sp_Склад-" + std::to_string(parts));
  // The untitled columns hold zero-based indices of the facade and its part, while the number in
  // the name counts from one.
  EXPECT_EQ(rows[parts - 1][13], "0");
  EXPECT_EQ(rows[parts - 1][14], std::to_string(parts - 1));
  const TSector& facade = rays.SecBodies[0];
  const TSubSector& part = facade.SubSectors[0];
  // Beg and End come from the whole facade, the remaining columns from the part.
  EXPECT_EQ(rows[0][1], TRaySectionsTable::Point(facade.BegPnt));
  EXPECT_EQ(rows[0][2], TRaySectionsTable::Point(facade.EndPnt));
  EXPECT_EQ(rows[0][3], TRaySectionsTable::Point(part.RightPnt));
  EXPECT_EQ(rows[0][6], TRaySectionsTable::Point(part.DownPnt));
  EXPECT_EQ(rows[0][7], TRaySectionsTable::Number(part.N1val));
  EXPECT_EQ(rows[0][12], TRaySectionsTable::Number(part.UpAng));
  const Row& sky = rows[parts];
  EXPECT_EQ(sky[0], "Space-1");
  EXPECT_EQ(sky[11], TRaySectionsTable::Number(rays.SecSpace[0].DownAng));
  EXPECT_EQ(sky[13], "0");
  // A sky row has no part index; column 13 is then the index in SecSpace.
  EXPECT_EQ(sky[14], "");
  for (const Row& row : rows) EXPECT_FALSE(row[0].empty());
}

TEST_F(RaySectionsRows, PickingAFacadeThenASkyRow) {
  TGapRays rays = Rays();
  rays.SecBodies.push_back(rays.SecBodies[0]);
  // The copy is the last facade, and its three parts put part index 2 just before the sky rows.
  rays.SecBodies.back().SubSectors.resize(3);
  const std::vector<Row> rows = TRaySectionsTable::Rows(rays);
  const Row& third = rows[rows.size() - rays.SecSpace.size() - 1];
  TRaySectionsTable::Pick(third, rays);
  EXPECT_EQ(rays.BodyIDX, static_cast<int>(rays.SecBodies.size()) - 1);
  EXPECT_EQ(rays.SecIDX, 2);
  EXPECT_EQ(rays.SpaceIDX, -1);
  TRaySectionsTable::Pick(rows.back(), rays);
  EXPECT_EQ(rays.SpaceIDX, static_cast<int>(rays.SecSpace.size()) - 1);
  EXPECT_EQ(rays.BodyIDX, -1);
  // A sky pick resets BodyIDX but not SecIDX, so SecIDX means something only while BodyIDX is not
  // -1.
  EXPECT_EQ(rays.SecIDX, 2) << "kept";
}

TEST(RaySectionsEmpty, ARecordWithoutSectorsHasNoRows) {
  EXPECT_TRUE(TRaySectionsTable::Rows(TGapRays{}).empty());
}

}  // namespace
