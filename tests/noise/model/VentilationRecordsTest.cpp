#include "noise/model/VentilationRecords.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/ReferenceDatabaseFixture.h"
#include "support/TestDatabase.h"

using testsupport::ReferenceDatabaseTest;

namespace {

// The bands 63 to 8000 Hz of a set (the duct tables have no 31.5 Hz band).
std::vector<double> Bands63(const TOktavArray& okt) {
  return std::vector<double>(okt.begin() + 1, okt.end());
}

std::vector<double> Repeat(double value) {
  return std::vector<double>(8, value);
}

// Brackets of known values: each row's bands are its tag (1, 2, 3 ...) repeated.
constexpr const char* kBracketTables = R"sql(
  delete from VozduhovodTips;
  insert into VozduhovodTips values (1, 100, 200, 1, 1, 1, 1, 1, 1, 1, 1);
  insert into VozduhovodTips values (1, 250, 315, 2, 2, 2, 2, 2, 2, 2, 2);
  insert into VozduhovodTips values (1, 400, 500, 3, 3, 3, 3, 3, 3, 3, 3);
  insert into VozduhovodTips values (0, 210, 400, 4, 4, 4, 4, 4, 4, 4, 4);
  delete from dL3Vals;
  insert into dL3Vals values (200, 400, 6, 6, 6, 6, 6, 6, 6, 6);
  insert into dL3Vals values (100, 200, 5, 5, 5, 5, 5, 5, 5, 5);
  insert into dL3Vals values (-10, 0, 9, 9, 9, 9, 9, 9, 9, 9);
)sql";

class VentilationLookUps : public ReferenceDatabaseTest {
 protected:
  void SetUp() override {
    std::filesystem::path file = CopyShipped();
    testsupport::RunSql(file, kBracketTables);
    ASSERT_TRUE(Connect(file));
  }
};

TEST_F(VentilationLookUps, StraightDuctFollowsTheBracketRules) {
  struct Case {
    int circle;
    double size;
    double length;
    double perBand;  // expected attenuation in every band from 63 Hz
  };
  const std::vector<Case> cases = {
      {1, 300, 1, 2},    // inside 250-315
      {1, 250, 1, 2},    // on the lower bound
      {1, 315, 2, 4},    // on the upper bound, two metres
      {1, 355, 1, 3},    // between brackets: the first one starting above
      {1, 50, 1, 1},     // below all: the first bracket above in stored order
      {1, 900, 1, 3},    // above all: the bracket with the largest maxval
      {1, 205, 0.5, 1},  // between 100-200 and 250-315: the bracket above, half a metre
      {0, 300, 3, 12},   // the rectangular brackets
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.circle) + " " + std::to_string(c.size));
    TNVozduhovod duct;
    duct.CircleFlag = static_cast<std::uint8_t>(c.circle);
    duct.Sechenie = c.size;
    duct.L = c.length;
    TSoundVals value = duct.GetValue();
    EXPECT_FALSE(value.isempty);
    EXPECT_EQ(value.Okt[0], 0);
    EXPECT_EQ(Bands63(value.Okt), Repeat(c.perBand));
  }
}

TEST_F(VentilationLookUps, KindWithoutRowsGivesZerosNotEmpty) {
  ASSERT_TRUE(dm.exec("delete from VozduhovodTips where CircleFlag=0"));
  TNVozduhovod duct;
  duct.Sechenie = 300;
  duct.L = 5;
  TSoundVals value = duct.GetValue();
  EXPECT_FALSE(value.isempty);
  EXPECT_EQ(Bands63(value.Okt), Repeat(0));
}

TEST_F(VentilationLookUps, BendReadsItsKindAndName) {
  TNPovorot bend;
  bend.PovorotTip = 0;
  bend.D = 200;
  TSoundVals value = bend.GetValue();
  EXPECT_EQ(Bands63(value.Okt), (std::vector<double>{0, 0, 0, 1, 5, 7, 5, 3}));
  EXPECT_EQ(value.TempStringVal, "прямоугольный без облицовки");
  bend.PovorotTip = 4;
  EXPECT_EQ(bend.GetValue().TempStringVal, "с направляющими лопатками или плавный");
}

TEST_F(VentilationLookUps, EndReflectionTablesByFlare) {
  TNOtragenie end;
  end.D = 100;
  const std::vector<double> flush = {19, 15, 10, 6, 2, 0, 0, 0};
  const std::vector<double> protruding = {23, 19, 14, 10, 4, 0, 0, 0};
  EXPECT_EQ(Bands63(end.GetValue().Okt), flush);
  EXPECT_EQ(Bands63(end.GetdL2Value().Okt), flush);
  end.isFlare = true;
  EXPECT_EQ(Bands63(end.GetValue().Okt), protruding);
  EXPECT_EQ(Bands63(end.GetdL2Value().Okt), flush);
}

// DL3 takes a bracket ending at the key but not one starting at it.
TEST_F(VentilationLookUps, FanCorrectionDL3HasAStrictLowerBound) {
  struct Case {
    double a, b;
    double perBand;
  };
  const std::vector<Case> cases = {
      {200, 0, 5},    // ends the bracket 100-200, starts 200-400 (stored first)
      {150, 300, 6},  // the larger size decides
      {50, 40, 6},    // below all: the first bracket above in stored order
      {100, 0, 6},    // starts the bracket 100-200 only: step 2 takes the first stored above
      {5000, 0, 6},   // above all: the largest maxval
      {-1, -5, 0},    // a negative size asks nothing (the table has a bracket around it)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
    TNVent fan;
    fan.a = c.a;
    fan.b = c.b;
    TOktavArray dl3 = fan.GetdL3Value();
    EXPECT_EQ(dl3[0], 0);
    EXPECT_EQ(Bands63(dl3), Repeat(c.perBand));
  }
}

TEST(VentilationRecords, TableLookUpsWithoutDatabaseAreEmpty) {
  ASSERT_EQ(SQLiteDM, nullptr);
  TNVozduhovod duct;
  duct.Sechenie = 300;
  duct.L = 1;
  TSoundVals value = duct.GetValue();
  EXPECT_TRUE(value.isempty);
  EXPECT_EQ(Bands63(value.Okt), Repeat(0));
  EXPECT_TRUE(TNOtragenie{}.GetValue().isempty);
  TNVent fan;
  fan.a = 300;
  EXPECT_EQ(fan.GetdL3Value(), TOktavArray{});
}

TEST(VentilationRecords, CrossSectionChange) {
  const double mismatch = 10 * std::log10(9.0 / 8.0);  // m = 2 or 0.5
  const double ratio = 10 * std::log10(2.0);
  struct Case {
    double before, after, size;
    bool empty;
    std::vector<double> bands;
  };
  const std::vector<Case> cases = {
      {0.5, 0.25, 300, false, {mismatch, mismatch, mismatch, mismatch, mismatch, ratio, ratio, ratio}},
      {0.25, 0.5, 300, false, {mismatch, mismatch, mismatch, mismatch, mismatch, 0, 0, 0}},
      {0.5, 0.25, 6000, false, {ratio, ratio, ratio, ratio, ratio, ratio, ratio, ratio}},
      {0.5, 0, 300, true, Repeat(0)},
      {0, 0.25, 300, true, Repeat(0)},  // m = 0: the formula has no value
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " -> " + std::to_string(c.after) + " at " +
                 std::to_string(c.size));
    TNIzmenenie change;
    change.Fdo = c.before;
    change.Fposle = c.after;
    change.SechenieDo = c.size;
    TSoundVals value = change.GetValue();
    EXPECT_EQ(value.isempty, c.empty);
    EXPECT_EQ(value.Okt[0], 0);
    for (std::size_t band = 0; band < 8; ++band)
      EXPECT_NEAR(value.Okt[band + 1], c.bands[band], 1e-9) << band;
  }
  TNIzmenenie known;
  known.Fdo = 0.5;
  known.Fposle = 0.25;
  known.SechenieDo = 300;
  EXPECT_NEAR(known.GetValue().Okt[1], 0.5115, 5e-5);
  EXPECT_NEAR(known.GetValue().Okt[6], 3.0103, 5e-5);
}

TEST(VentilationRecords, Branching) {
  struct Case {
    double Fm, F1, F2, F3;
    bool empty;
    double perBand;
  };
  const std::vector<Case> cases = {
      {0.2, 0.1, 0.1, 0, false, 10 * std::log10(2.0)},  // c = 1: 10·lg(S/F1)
      {0.4, 0.1, 0.1, 0, false, 10 * std::log10(2.0 * 9.0 / 8.0)},
      {0.2, 0, 0.2, 0, false, 0},  // the branch considered has no area
      {0.2, 0, 0, 0, true, 0},     // no branch areas at all
      {0, 0.1, 0.1, 0, true, 0},   // no main duct: the formula has no value
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Fm) + " " + std::to_string(c.F1));
    TNRazvetvlenie branch;
    branch.Fm = c.Fm;
    branch.F1 = c.F1;
    branch.F2 = c.F2;
    branch.F3 = c.F3;
    TSoundVals value = branch.GetValue();
    EXPECT_EQ(value.isempty, c.empty);
    EXPECT_EQ(value.Okt[0], 0);
    for (std::size_t band = 1; band < 9; ++band) EXPECT_NEAR(value.Okt[band], c.perBand, 1e-9);
  }
}

TEST(VentilationRecords, SilencerLengthCountsOnlyPerMetre) {
  TNGlushitel silencer;
  silencer.Val = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  silencer.L = 3;
  EXPECT_EQ(silencer.GetValue().Okt, silencer.Val);
  EXPECT_FALSE(silencer.GetValue().isempty);
  silencer.useL = true;
  EXPECT_EQ(silencer.GetValue().Okt, (TOktavArray{3, 6, 9, 12, 15, 18, 21, 24, 27}));
}

TEST(VentilationRecords, EnclosureCountsOnlyWhenItExists) {
  TNKoguh casing;
  casing.Vals = {5, 5, 6, 7, 8, 9, 10, 10, 10};
  TSoundVals absent = casing.GetValue();
  EXPECT_FALSE(absent.isempty);
  EXPECT_EQ(absent.Okt, TOktavArray{});
  casing.Exists = true;
  EXPECT_EQ(casing.GetValue().Okt, casing.Vals);
}

TEST(VentilationRecords, HydraulicDiameter) {
  TNVozduhovod duct;
  duct.VWidth = 400;
  duct.VHeight = 200;
  duct.CalcHydroDiametr();
  EXPECT_NEAR(duct.Sechenie, 800.0 / 3.0, 1e-9);
  duct.VWidth = 0;
  duct.VHeight = 0;
  duct.CalcHydroDiametr();
  EXPECT_NEAR(duct.Sechenie, 800.0 / 3.0, 1e-9);
}

TEST(VentilationRecords, AssignedFanSharesNothingWithItsSource) {
  TNVent fan;
  fan.VentName = "ВР 80-75 №4";
  fan.Vozduhovod.push_back({});
  fan.Vozduhovod[0].L = 4;
  fan.dL2.use = true;
  TNVent copy;
  copy.Otragenie.resize(3);
  copy.Assign(fan);
  EXPECT_EQ(copy.VentName, "ВР 80-75 №4");
  EXPECT_TRUE(copy.dL2.use);
  EXPECT_TRUE(copy.Otragenie.empty());
  copy.Vozduhovod[0].L = 9;
  EXPECT_EQ(fan.Vozduhovod[0].L, 4);

  TAnySound any;
  any.SSName = "Насос";
  any.Attributes = {{"Мощность, кВт", 15}};
  TAnySound anyCopy;
  anyCopy.Assign(any);
  anyCopy.Attributes[0].Value = 20;
  EXPECT_EQ(any.Attributes[0].Value, 15);
  EXPECT_EQ(anyCopy.SSName, "Насос");
}

}  // namespace
