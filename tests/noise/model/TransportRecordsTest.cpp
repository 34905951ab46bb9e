/*
 * Checks the reference distance and level corrections of a road record and the lookup of ship
 * kinds, without a database or a world. Most tests walk a table of cases: each builds a fresh
 * record, sets just the fields that the rule reads, calls one method and compares the result with
 * a literal value. The cases sit on and beside the bounds of each step, between interpolation
 * points and outside the tables, so a shifted bound or a lost clamp shows up.
 */
#include "noise/model/TransportRecords.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TNRoad Road(int method) {
  TNRoad road;
  road.RoadTip = kRoadTipMotorway;
  road.MethodTip = method;
  return road;
}

}  // namespace

TEST(TNRoadCalcRe, ReferenceDistanceByKind) {
  struct Case {
    const char* what;
    int roadTip;
    int lanes;
    double width, strip, ro, expected;
  };
  // Lane distances start at 7.5 m, and the lane width is the road width less the strip, divided by
  // the lanes. For 15 m, a 3 m strip and four lanes that is 3 m, giving 7.5, 10.5, 16.5 and 19.5,
  // with the strip added halfway. Re is their geometric mean. The width of -40 makes the second
  // distance negative, so the result falls back to 7.5.
  const Case cases[] = {
      {"four lanes 15 m with a 3 m strip", 0, 4, 15, 3, 0, std::pow(7.5 * 10.5 * 16.5 * 19.5, 0.25)},
      {"three lanes: lanes 2 and 3 beyond the strip", 0, 3, 12, 3, 0, std::cbrt(7.5 * 13.5 * 16.5)},
      {"one lane gets the strip", 0, 1, 7, 2, 0, 9.5},
      {"no lanes", 0, 0, 15, 3, 12, 12},
      {"lanes running backwards", 0, 2, -40, 0, 0, 7.5},
      {"railway", 2, 4, 15, 3, 12, 25},
      {"tram", 1, 4, 15, 3, 12, 7.5},
      {"vessels", 5, 0, 0, 0, 12, 7.5},
  };
  for (const Case& c : cases) {
    TNRoad road;
    road.RoadTip = c.roadTip;
    road.RowsCount = static_cast<std::uint8_t>(c.lanes);
    road.RoadWidth = c.width;
    road.RazdWidth = c.strip;
    // A stale value no case expects, so a branch that forgets to write Re fails.
    road.Re = 99;
    road.CalcRe(c.ro);
    EXPECT_NEAR(road.Re, c.expected, 1e-12) << c.what;
  }
  TNRoad fourLanes;
  fourLanes.RowsCount = 4;
  fourLanes.RoadWidth = 15;
  fourLanes.RazdWidth = 3;
  fourLanes.CalcRe(0);
  EXPECT_NEAR(fourLanes.Re, 12.6166, 5e-5);
}

TEST(TNRoadCorrections, DieselShare) {
  // A bound belongs to the step below it: 5 still gives 0, while 5.1 gives 1.
  const std::pair<double, double> cases[] = {{0, 0},  {5, 0},  {5.1, 1},  {10, 1},
                                             {20, 2}, {35, 3}, {35.5, 4}, {90, 4}};
  for (const auto& [share, expected] : cases) {
    TNRoad road;
    road.DieselPercent = share;
    EXPECT_EQ(road.FindDDiesel(), expected) << share;
  }
}

TEST(TNRoadCorrections, LorryShare) {
  struct Case {
    int method;
    double share, expected;
  };
  // Method 0 keeps a bound in the lower step (20 gives -2), but method 1 moves it to the upper one
  // (5 gives -2, 4.9 gives -3). Methods 1 and 2 are linear from 60 to 65: 62.5 gives 1.5 and 64
  // gives 1.8.
  const Case cases[] = {
      {0, 20, -2}, {0, 20.5, -1}, {0, 35, -1}, {0, 50, 0},  {0, 60, 1},   {0, 61, 2}, {1, 4.9, -3},
      {1, 5, -2},  {1, 34.9, -1}, {1, 49, 0},  {1, 50, 1},  {1, 59.9, 1}, {1, 60, 1}, {1, 62.5, 1.5},
      {1, 65, 2},  {1, 65.1, 3},  {1, 70, 3},  {2, 60, 1},  {2, 64, 1.8}, {2, 70, 2}, {2, 84.9, 2},
      {2, 85, 3},  {2, 100, 3},   {3, 70, 0},  {-1, 70, 0},
  };
  for (const Case& c : cases) {
    TNRoad road = Road(c.method);
    road.TrackPercent = c.share;
    EXPECT_DOUBLE_EQ(road.FindDTrack(), c.expected) << "method " << c.method << " at " << c.share;
  }
}

TEST(TNRoadCorrections, Speed) {
  struct Case {
    int method;
    double va, vaForN, expected;
  };
  // Values between points are interpolated: 41.5 in method 1 lies halfway between 40 (-3.5) and 43
  // (-3), hence -3.25. Speeds beyond the end points keep the end value.
  const Case cases[] = {
      {0, 20, 0, -1.5},  {0, 30, 0, -1.5},    {0, 50, 0, 1.5},      {0, 70, 0, 4.5},  {0, 90, 0, 4.5},
      {1, 30, 60, -3.5}, {1, 40, 60, -3.5},   {1, 41.5, 60, -3.25}, {1, 43, 60, -3},  {1, 45.5, 60, -2.5},
      {1, 50, 60, -2},   {1, 53, 60, -2},     {1, 56.5, 60, -1},    {1, 60, 60, 0},   {1, 63.5, 60, 0.5},
      {1, 71, 60, 1.5},  {1, 77.5, 60, 2.25}, {1, 90, 60, 2.5},     {2, 10, 0, -6.5}, {2, 20, 0, -6.5},
      {2, 25, 0, -5.25}, {2, 45, 0, -1.75},   {2, 60, 0, 0},        {2, 85, 0, 2},    {2, 95, 0, 2.75},
      {2, 100, 0, 3},    {2, 130, 0, 3},      {5, 60, 0, 0},
  };
  for (const Case& c : cases) {
    TNRoad road = Road(c.method);
    road.Va = c.va;
    road.VaForN = c.vaForN;
    EXPECT_DOUBLE_EQ(road.FindDVa(), c.expected) << "method " << c.method << " at " << c.va;
  }
  // A speed that is not a number must yield no correction instead of spreading NaN into the
  // levels.
  TNRoad noSpeed = Road(0);
  noSpeed.Va = std::nan("");
  EXPECT_EQ(noSpeed.FindDVa(), 0);
}

TEST(TNRoadCorrections, Gradient) {
  struct Case {
    const char* what;
    int method;
    double uklon, lorries, expected;
  };
  const Case cases[] = {
      {"12 % beyond the 4 % row of method 1", 1, 12, 40, 3.6},
      {"first column when no lorries", 1, 12, 0, 2},
      {"at a row and a column", 0, 6, 40, 4},
      {"between rows and columns", 0, 3, 10, 1.25 + 0.5 / 3},
      {"lorries beyond the last column", 2, 10, 150, 8},
      {"level road", 2, 0, 50, 0},
      {"downhill", 0, -2, 50, 0},
      {"unknown method", 4, 6, 40, 0},
  };
  for (const Case& c : cases) {
    TNRoad road = Road(c.method);
    road.TrackPercent = c.lorries;
    EXPECT_NEAR(road.FindDUklon(c.uklon), c.expected, 1e-12) << c.what;
  }
  // The same gradient and lorry share give 4 on a motorway, so the zero comes from the road kind
  // alone.
  TNRoad tram = Road(0);
  tram.RoadTip = 1;
  tram.TrackPercent = 40;
  EXPECT_EQ(tram.FindDUklon(6), 0);
}

TEST(TNRoadCorrections, DividingStrip) {
  // Linear between points, 3 m being halfway from 0 at 2 m to -0.5 at 4 m, and constant from 20 m
  // on.
  const std::pair<double, double> cases[] = {{0, 0},      {1.99, 0},   {2, 0},      {3, -0.25}, {4, -0.5},
                                             {5, -0.625}, {8, -0.875}, {15, -1.25}, {20, -1.5}, {50, -1.5}};
  for (const auto& [width, expected] : cases) {
    TNRoad road;
    road.RazdWidth = width;
    EXPECT_DOUBLE_EQ(road.FindODMdRazdWidth(), expected) << width;
  }
}

TEST(TNRoadCorrections, Surface) {
  struct Case {
    int surface;
    double lorries, expected;  // the car share is 100 - lorries
  };
  // Steps follow the car share and include their lower bound: 70 lorries mean 30 cars and give 1,
  // while 71 mean 29 and give 0.5.
  const Case cases[] = {
      {0, 95, 0}, {0, 90, 0.5}, {0, 71, 0.5}, {0, 70, 1},   {0, 30, 2},  {0, 11, 3},
      {0, 10, 4}, {0, 0, 4},    {1, 86, 0},   {1, 85, 0.5}, {1, 40, 1},  {1, 11, 1.5},
      {1, 10, 3}, {2, 46, -1},  {2, 45, -2},  {3, 10, 0},   {-1, 10, 0},
  };
  for (const Case& c : cases) {
    TNRoad road;
    road.SurfaceTip = c.surface;
    road.TrackPercent = c.lorries;
    EXPECT_EQ(road.FindODMdSurface(), c.expected) << "surface " << c.surface << " lorries " << c.lorries;
  }
}

TEST(ShipTips, LevelByIntensity) {
  const TShipTipData& large = ShipTipData(0);
  EXPECT_EQ(large.Name, "Пассажирские крупнотоннажные 4-палубные");
  const std::pair<double, double> cases[] = {{1, 53},  {2, 53},  {2.5, 54}, {13.5, 61.5},
                                             {30, 65}, {40, 65}, {0, 53}};
  for (const auto& [intensity, expected] : cases) {
    EXPECT_DOUBLE_EQ(large.GetLaByIntensity(intensity), expected) << intensity;
  }
  // NaN gives 0, unlike an intensity of 0, which is held at the first level, 53.
  EXPECT_EQ(large.GetLaByIntensity(std::nan("")), 0);

  const TShipTipData& dredger = ShipTipData(10);
  EXPECT_EQ(dredger.LmaxVal, 82);
  EXPECT_EQ(dredger.GetLaByIntensity(2.5), 86);
}

TEST(ShipTips, TableRows) {
  // Rows are found by kind number, so reordering the table would break this match.
  for (int tip = 0; tip < kShipTipCount; ++tip) EXPECT_EQ(ShipTipData(tip).Tip, tip);
  EXPECT_EQ(ShipTipData(3).Name, "Глиссирующие типа \"Заря\"");
  EXPECT_TRUE(ShipTipData(6).isFast);
  EXPECT_FALSE(ShipTipData(7).isFast);
  EXPECT_EQ(ShipTipData(11).LaVals.back(), 78);
}

// -1 and 12 lie just past either end of the table.
TEST(ShipTips, KindOutsideTheTableIsNeutral) {
  for (int tip : {-1, 12, 1000}) {
    const TShipTipData& none = ShipTipData(tip);
    EXPECT_EQ(none.Name, "") << tip;
    EXPECT_EQ(none.LmaxVal, 0) << tip;
    EXPECT_FALSE(none.isFast) << tip;
    EXPECT_EQ(none.GetLaByIntensity(10), 0) << tip;
  }
}
