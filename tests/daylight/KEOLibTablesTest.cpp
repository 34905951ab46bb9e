// The tables and functions of the graphical-analytical daylight method.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "daylight/KEOLib.h"

TEST(KEOLibTables, RayCountsAndSkyBrightness) {
  // The whole half-sky seen through a vertical opening: n2 = 100, n1 = 50, either order.
  EXPECT_NEAR(RaysCountN2(-90, 90), 100, 1e-12);
  EXPECT_NEAR(RaysCountN2(90, -90), 100, 1e-12);
  EXPECT_NEAR(RaysCountN1(0, 90), 50, 1e-12);
  EXPECT_NEAR(RaysCountN1(90, 0), 50, 1e-12);
  // n2 from -30 to 30: (50/pi)(2 (2 pi/6 + sin 60°)) = 60.8998; n1 from 10 to 40:
  // 50 (cos 10° - cos 40°) = 10.9382.
  EXPECT_NEAR(RaysCountN2(-30, 30), 60.8998, 5e-5);
  EXPECT_NEAR(RaysCountN1(10, 40), 10.9382, 5e-5);
  EXPECT_DOUBLE_EQ(GetQi(0), 0.4281);
  EXPECT_NEAR(GetQi(90), 1.2876, 1e-12);
  // -5e-7 * 15625 - 2e-5 * 625 + 0.0154 * 25 + 0.4281 = 0.7927875
  EXPECT_NEAR(GetQi(25), 0.7927875, 1e-12);
}

TEST(KEOLibTables, FacadeBrightnessB2) {
  struct TCase {
    double rf, l, a, Hr, bf;
  };
  const TCase cases[] = {
      {0.6, 2, 1, 4, 0.29},        // first cell: l/a 2, a/Hr 0.25
      {0.2, 0.25, 1, 0.25, 0.08},  // last cell: l/a 0.25, a/Hr 4
      {0.45, 2, 1, 4, 0.215},      // halfway between the 0.5 (0.24) and the 0.4 (0.19) blocks
      {0.7, 2, 1, 4, 0.29},        // ρф above the table: the 0.6 block
      {0.6, 20, 10, 1, 0.41},      // a/Hr 10: the a/Hr 4 column
      {0.6, 1.5, 1, 1, 0.345},     // l/a between 2 (0.37) and 1 (0.32)
      {0.6, 2, 1, 1 / 0.75, 0.35},  // a/Hr 0.75 between 0.5 (0.33) and 1 (0.37)
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.rf);
    EXPECT_NEAR(GetBf(c.rf, c.l, c.a, c.Hr), c.bf, 1e-12);
  }
  EXPECT_DOUBLE_EQ(InterpolateBfRow(0, 0.25), 0.29);
  EXPECT_DOUBLE_EQ(InterpolateBfRow(19, 100), 0.08);
}

TEST(KEOLibTables, ReflectedLightR0) {
  EXPECT_NEAR(GetR0TableB4(1, 0.5, 0.5, 1), 1.42, 1e-12);
  // ρср 0.4 halfway between the 0.45 (1.34) and the 0.35 (1.17) groups.
  EXPECT_NEAR(GetR0TableB4(1, 0.4, 0.5, 1), 1.255, 1e-12);
  EXPECT_NEAR(GetR0TableB5(0.5, 0.6, 0.9, 5), 8.26, 1e-12);
  // Clamped at every edge: B/dп, ρср, lт/dп and dп/h1 beyond the table give the corner cell.
  EXPECT_NEAR(GetR0TableB5(0.1, 0.9, 2, 9), 8.26, 1e-12);
  EXPECT_NEAR(GetR0TableB4(5, 0.1, 0.01, 0.2), 1.01, 1e-12);
  // An infinite ratio clamps; no number is refused.
  EXPECT_NEAR(GetR0TableB4(1, 0.5, 0.5, INFINITY), GetR0TableB4(1, 0.5, 0.5, 5), 1e-12);
  EXPECT_THROW(GetR0TableB4(1, 0.5, 0.5, NAN), std::domain_error);
  // dп/h1 2 halfway between the blocks 1 (1.42) and 3 (2.26) at lт/dп 0.5, ρср 0.5, B/dп 1.
  EXPECT_NEAR(GetR0TableB4(1, 0.5, 0.5, 2), 1.84, 1e-12);
}

TEST(KEOLibTables, FacadeReflectionKzd0AtPublishedRowsAndBetweenKeys) {
  struct TCase {
    double Z2, Z1, roSr, rf, ltdP, Kzd0;
  };
  const TCase cases[] = {
      {0.5, 0.5, 0.55, 0.6, 0.9, 1.65}, {1, 0.5, 0.55, 0.6, 0.9, 1.73}, {0.5, 4, 0.55, 0.6, 0.9, 1.41},
      {1, 0.5, 0.45, 0.5, 0.5, 1.38},   {0.5, 0.5, 0.4, 0.3, 0.1, 0.95}, {2, 4, 0.4, 0.3, 0.1, 0.98},
      // Between the Z2 keys 0.5 and 1 of the first row.
      {0.75, 0.5, 0.55, 0.6, 0.9, 1.69},
      // Keys beyond the table take the nearer end: ρф 0.7 -> 0.6, lт/dп 1 -> 0.9, ρср 0.6 -> 0.55,
      // Z1 0.2 -> 0.5, Z2 0.3 between 0.1 (1.0) and 0.5 (1.65).
      {0.3, 0.2, 0.6, 0.7, 1, 1.325},
      {6, 0.2, 0.6, 0.7, 1, 1.3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Z2);
    EXPECT_NEAR(GetKzd0(c.Z2, c.Z1, c.roSr, c.rf, c.ltdP), c.Kzd0, 1e-12);
  }
  // Z2 at 0.1 or below: 1.0 whatever the rest.
  for (double z1 : {0.1, 1.0, 3.0, 9.0})
    for (double ltdp : {0.0, 0.3, 0.7, 2.0}) EXPECT_DOUBLE_EQ(GetKzd0(0.1, z1, 0.47, 0.35, ltdp), 1.0);
  EXPECT_DOUBLE_EQ(GetKzd0(0.05, 1, 0.5, 0.5, 0.5), 1.0);
}

TEST(KEOLibTables, AKzd0LookUpNamesTheRowsItReadsThatAreNotGiven) {
  using Rows = std::vector<std::string>;
  struct TCase {
    double Z2, Z1, roSr, rf, ltdP;
    Rows missing;
  };
  const TCase cases[] = {
      // Every key on the table: one row.
      {1, 2, 0.5, 0.3, 0.5, {"lт/dп = 0.5, ρф = 0.3, ρср = 0.5, Z1 = 2"}},
      // ρф between 0.4 and 0.3, Z1 between 0.5 and 2: four rows.
      {1, 1, 0.5, 0.35, 0.5,
       {"lт/dп = 0.5, ρф = 0.4, ρср = 0.5, Z1 = 0.5", "lт/dп = 0.5, ρф = 0.4, ρср = 0.5, Z1 = 2",
        "lт/dп = 0.5, ρф = 0.3, ρср = 0.5, Z1 = 0.5", "lт/dп = 0.5, ρф = 0.3, ρср = 0.5, Z1 = 2"}},
      // lт/dп 0.7 between 0.9 and 0.5: the 0.9 row is not given, the 0.5 one is.
      {1, 0.5, 0.45, 0.5, 0.7, {"lт/dп = 0.9, ρф = 0.5, ρср = 0.45, Z1 = 0.5"}},
      // Rows given, or cells not read: nothing is missing.
      {1, 0.5, 0.45, 0.5, 0.5, {}},
      {0.1, 2, 0.5, 0.3, 0.5, {}},
      {0.05, 1, 0.5, 0.5, 0.5, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Z2 << " " << c.Z1 << " " << c.roSr << " " << c.rf << " " << c.ltdP);
    Rows missing;
    for (const TKzdRowKeys& row : MissingKzd0Rows(c.Z2, c.Z1, c.roSr, c.rf, c.ltdP)) missing.push_back(KzdRowText(row));
    EXPECT_EQ(missing, c.missing);
    EXPECT_EQ(std::isnan(GetKzd0(c.Z2, c.Z1, c.roSr, c.rf, c.ltdP)), !c.missing.empty());
  }
}

TEST(KEOLibTables, CompassSectors) {
  struct TCase {
    double angle;
    int sector;
    std::string shortName;
    std::string name;
  };
  const TCase cases[] = {
      {0, 1, "C", "север"},        {22.5, 1, "C", "север"},          {22.6, 2, "СЗ", "северо-запад"},
      {90, 3, "З", "запад"},       {157.5, 4, "ЮЗ", "юго-запад"},    {180, 5, "Ю", "юг"},
      {247.5, 6, "ЮВ", "юго-восток"}, {270, 7, "В", "восток"},     {337.4, 8, "СВ", "северо-восток"},
      {337.5, 1, "C", "север"},    {360, 1, "C", "север"},           {-1, 0, "", ""},
      {NAN, 0, "", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.angle);
    EXPECT_EQ(GetCompassSector(c.angle), c.sector);
    EXPECT_EQ(GetCompassShortName(c.angle), c.shortName);
    EXPECT_EQ(GetCompassName(c.angle), c.name);
  }
  EXPECT_EQ(GetCompassShortName(0), "\x43");  // the Latin letter, as stored
}

TEST(KEOLibTables, LightClimateCoefficient) {
  struct TCase {
    int kind, sector, group, method;
    double value;
  };
  const TCase cases[] = {
      {1, 5, 5, 0, 0.75}, {1, 5, 5, 1, 1.33}, {1, 1, 2, 1, 1.11}, {1, 8, 4, 0, 1.2},  {1, 7, 4, 1, 0.91},
      {1, 6, 2, 0, 0.85}, {2, 5, 5, 1, 1.33}, {2, 4, 3, 0, 1.2},  {2, 7, 3, 1, 0.91}, {3, 2, 5, 1, 1.43},
      {4, 3, 5, 0, 0.75},
      // Region groups outside 1..5 are clamped; sector 0 and unknown kinds or methods give 1.
      {1, 5, 9, 0, 0.75}, {1, 5, 0, 1, 1.0}, {1, 0, 5, 1, 1.0}, {5, 1, 2, 0, 1.0}, {1, 5, 5, 2, 1.0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.sector) + " " + std::to_string(c.group));
    EXPECT_DOUBLE_EQ(GetLightClimateKoef(c.kind, c.sector, c.group, c.method), c.value);
  }
}
