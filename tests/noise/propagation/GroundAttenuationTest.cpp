#include "noise/propagation/GroundAttenuation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "noise/propagation/PropagationTestSupport.h"

namespace {

using proptest::ProtocolFixture;

class GroundAttenuation : public ProtocolFixture {
 protected:
  GroundAttenuation() {
    params().UseReliefG = false;
    params().UseGOST56234 = false;
  }

  TSoundVals Straight(const TXYZ& src, const TXYZ& rcv, double Gs, double Gr, double Gm, double hs, double hr,
                      bool rows = false) {
    TSoundVals Agr;
    CalcGroundAgr(Agr, src, rcv, Gs, Gr, Gm, hs, hr, world, Context(rows));
    return Agr;
  }
  TSoundVals Mirror(const TReflectionResultArray& path, double Gs, double Gr, double Gm, double hs, double hr,
                    bool rows = false) {
    TSoundVals Agr;
    Agr.TempStringVal = "kept";
    CalcMirrorGroundAgr(Agr, path, Gs, Gr, Gm, hs, hr, world, Context(rows));
    EXPECT_EQ(Agr.TempStringVal, "kept");
    return Agr;
  }
  // One reflection at ref between src and target.
  static TReflectionResultArray OneReflection(const TXYZ& src, const TXYZ& ref, const TXYZ& target) {
    TReflectionResult r;
    r.Src = src;
    r.Target = target;
    r.RefPnt = ref;
    return {r};
  }
};

void ExpectBands(const TOktavArray& actual, const TOktavArray& expected, double tolerance) {
  for (int band = 0; band < kOktavCount; ++band)
    EXPECT_NEAR(actual[band], expected[band], tolerance) << "band " << band;
}

TEST_F(GroundAttenuation, Table3ByGroundFactorsAndHeights) {
  struct Case {
    std::string name;
    double G, hs, hr, dp;
    TOktavArray Agr;
  };
  const double all6 = -6;
  const std::vector<Case> cases = {
      {"G 0.5", 0.5, 1, 4, 200, {-3.75, -3.75, -0.01, 2.98, 2.47, -0.88, -1.88, -1.88, -1.88}},
      {"G 1", 1, 1, 4, 200, {-3.75, -3.75, 3.74, 9.72, 8.68, 2.00, 0, 0, 0}},
      {"G 0 on the ground", 0, 0, 0, 50, {all6, all6, all6, all6, all6, all6, all6, all6, all6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TSoundVals Agr = Straight(MakeXYZ(10, 20, c.hs), MakeXYZ(10 + c.dp, 20, c.hr), c.G, c.G, c.G, c.hs, c.hr);
    EXPECT_FALSE(Agr.isempty);
    EXPECT_EQ(Agr.La, 0);
    EXPECT_EQ(Agr.MaxLa, 0);
    ExpectBands(Agr.Okt, c.Agr, 0.005);
    EXPECT_EQ(Agr.Okt[0], Agr.Okt[1]) << "31.5 Hz takes the 63 Hz values";
  }
}

// Without a middle region (dp <= 30(hs + hr)) the middle factor changes nothing.
TEST_F(GroundAttenuation, NoMiddleRegionOnAShortPath) {
  const TSoundVals hard = Straight(MakeXYZ(0, 0, 1), MakeXYZ(150, 0, 4), 0.3, 0.6, 0, 1, 4);
  const TSoundVals soft = Straight(MakeXYZ(0, 0, 1), MakeXYZ(150, 0, 4), 0.3, 0.6, 1, 1, 4);
  EXPECT_EQ(hard.Okt, soft.Okt);
  const TSoundVals longer = Straight(MakeXYZ(0, 0, 1), MakeXYZ(151, 0, 4), 0.3, 0.6, 0, 1, 4);
  EXPECT_LT(longer.Okt[8], hard.Okt[8]) << "a metre more gives a hard middle region";
}

TEST_F(GroundAttenuation, ProtocolRowsShowTheFactorsUsed) {
  Straight(MakeXYZ(0, 0, 1), MakeXYZ(200, 0, 4), 0.5, 0.5, 0.5, 1, 4, true);
  ASSERT_EQ(rowsWritten(), 4);
  struct Row {
    std::string caption, param, origin;
    int lastMerged;
  };
  const std::vector<Row> rows = {
      {"Снижение поверхностью земли возле источника As, дБ", "Gs = 0.5\nhs = 1м", "ф-лы таб.3 [10]", 2},
      {"Снижение поверхностью земли возле приёмника Ar, дБ", "Gr = 0.5\nhr = 4м", "ф-лы таб.3 [10]", 2},
      {"Снижение поверхностью земли в средней зоне, Am дБ", "Gm = 0.5", "ф-лы таб.3 [10]", 2},
      {"Суммарное снижение поверхностью земли на траектории распространения звука Agr, дБ", "", "ф-ла (9) [10]", 3},
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(cell(i + 1, 1), rows[i].caption);
    EXPECT_EQ(cell(i + 1, 3), rows[i].param);
    EXPECT_EQ(cell(i + 1, 4), rows[i].origin);
    EXPECT_TRUE(merged(i + 1, 1, i + 1, rows[i].lastMerged));
    EXPECT_DOUBLE_EQ(sheet().RowHeight(i + 1), 30);
  }
  EXPECT_EQ(bands(1), (std::vector<std::string>{"-1.5", "-1.5", "-0.3", "3.1", "3.6", "0.2", "-0.8", "-0.8", "-0.8"}));
  EXPECT_EQ(bands(3), (std::vector<std::string>{"-0.8", "-0.8", "-0.4", "-0.4", "-0.4", "-0.4", "-0.4", "-0.4", "-0.4"}));
  EXPECT_EQ(bands(4), (std::vector<std::string>{"-3.8", "-3.8", "0.0", "3.0", "2.5", "-0.9", "-1.9", "-1.9", "-1.9"}));
}

TEST_F(GroundAttenuation, RowsOnlyWithBothSwitchCopies) {
  const TReflectionResultArray path = OneReflection(MakeXYZ(0, 0, 1), MakeXYZ(30, 40, 7), MakeXYZ(60, 0, 3));
  ExpectRowsOnlyWithBothSwitches([&](const TCalcContext& context) {
    TSoundVals Agr;
    CalcGroundAgr(Agr, MakeXYZ(0, 0, 1), MakeXYZ(200, 0, 4), 0.5, 0.5, 0.5, 1, 4, world, context);
  });
  ExpectRowsOnlyWithBothSwitches([&](const TCalcContext& context) {
    TSoundVals Agr;
    CalcMirrorGroundAgr(Agr, path, 0.5, 0.5, 0.5, 1, 4, world, context);
  });
}

TEST_F(GroundAttenuation, AReportFailureReachesTheCaller) {
  report().Quit();
  EXPECT_THROW(Straight(MakeXYZ(0, 0, 1), MakeXYZ(200, 0, 4), 0.5, 0.5, 0.5, 1, 4, true), EExcelReportError);
}

// ---- Factors from the relief ------------------------------------------------------------------

// Relief 0..100 m in x: soft (G 1) left of x = 50, hard right of it.
TEST_F(GroundAttenuation, WholePathFactorFromTheRelief) {
  AddRelief(10, 2, [](const TXYZ& c) { return c.x < 50 ? 1.0 : 0.0; });
  params().UseReliefG = true;
  // Gm from the relief, half soft: the same as passing 0.5; Gs and Gr stay as passed.
  const TSoundVals fromRelief = Straight(MakeXYZ(1, 5, 1), MakeXYZ(99, 5, 1), 0.2, 0.3, 0.9, 1, 1, true);
  params().UseReliefG = false;
  ExpectBands(fromRelief.Okt, Straight(MakeXYZ(1, 5, 1), MakeXYZ(99, 5, 1), 0.2, 0.3, 0.5, 1, 1).Okt, 1e-9);
  EXPECT_EQ(cell(1, 3), "Gs = 0.2\nhs = 1м");
  EXPECT_EQ(cell(3, 3), "Gm = 0.5");
  // A path leaving the relief: the factor passed in.
  const TSoundVals passed = Straight(MakeXYZ(1, 5, 1), MakeXYZ(300, 5, 1), 0.2, 0.3, 0.9, 1, 1);
  params().UseReliefG = true;
  EXPECT_EQ(Straight(MakeXYZ(1, 5, 1), MakeXYZ(300, 5, 1), 0.2, 0.3, 0.9, 1, 1).Okt, passed.Okt);
}

TEST_F(GroundAttenuation, RegionFactorsFromTheRelief) {
  AddRelief(10, 2, [](const TXYZ& c) { return c.x < 50 ? 1.0 : 0.0; });
  params().UseReliefG = true;
  params().UseGOST56234 = true;
  // hs = hr = 1: source region 1..31 (soft), receiver region 69..99 (hard), middle 31..69.
  Straight(MakeXYZ(1, 5, 1), MakeXYZ(99, 5, 1), 0.2, 0.2, 0.2, 1, 1, true);
  EXPECT_EQ(cell(1, 3), "Gs = 1\nhs = 1м");
  EXPECT_EQ(cell(2, 3), "Gr = 0\nhr = 1м");
  EXPECT_EQ(cell(3, 3), "Gm = 0.5");
}

// An end off the relief answers -1; used as a factor it would amplify (As = -3 dB instead of
// -1.5 dB in 2000 to 8000 Hz). The factor passed in stands instead.
TEST_F(GroundAttenuation, AnEndOffTheReliefNeverGivesMinusOne) {
  AddRelief(10, 2, [](const TXYZ&) { return 0.0; });
  params().UseReliefG = true;
  params().UseGOST56234 = true;
  const TSoundVals Agr = Straight(MakeXYZ(55, 3, 1), MakeXYZ(255, 3, 4), 0.2, 0.6, 0.7, 1, 4, true);
  EXPECT_EQ(cell(1, 3), "Gs = 0\nhs = 1м") << "the source region lies on the relief";
  EXPECT_EQ(cell(2, 3), "Gr = 0.6\nhr = 4м");
  EXPECT_EQ(cell(3, 3), "Gm = 0.7");

  params().UseReliefG = false;
  const TSoundVals expected = Straight(MakeXYZ(55, 3, 1), MakeXYZ(255, 3, 4), 0, 0.6, 0.7, 1, 4);
  EXPECT_EQ(Agr.Okt, expected.Okt);
  EXPECT_GT(Agr.Okt[8], -3);
}

TEST_F(GroundAttenuation, SourceAndReceiverAtOnePlanPosition) {
  AddRelief(10, 2, [](const TXYZ& c) { return c.x < 20 ? 0.8 : 0.1; });
  params().UseReliefG = true;
  params().UseGOST56234 = true;
  Straight(MakeXYZ(5, 3, 1), MakeXYZ(5, 3, 10), 0.3, 0.3, 0.3, 1, 10, true);
  EXPECT_EQ(cell(1, 3), "Gs = 0.8\nhs = 1м");
  EXPECT_EQ(cell(2, 3), "Gr = 0.8\nhr = 10м");
  EXPECT_EQ(cell(3, 3), "Gm = 0.3");
}

// ---- Image-source paths ----------------------------------------------------------------------

TEST_F(GroundAttenuation, MirrorPathCountsItsUnfoldedPlanLength) {
  // 50 + 50 m in plan, heights ignored.
  const TSoundVals mirror = Mirror(OneReflection(MakeXYZ(0, 0, 1), MakeXYZ(30, 40, 7), MakeXYZ(60, 0, 3)),
                                   0.4, 0.6, 0.2, 1, 2);
  const TSoundVals straight = Straight(MakeXYZ(0, 0, 1), MakeXYZ(100, 0, 3), 0.4, 0.6, 0.2, 1, 2);
  EXPECT_FALSE(mirror.isempty);
  ExpectBands(mirror.Okt, straight.Okt, 1e-9);
}

TEST_F(GroundAttenuation, MirrorRegionsFromTheRelief) {
  AddRelief(10, 2, [](const TXYZ& c) { return c.x < 30 ? 1.0 : 0.0; });
  params().UseReliefG = true;
  params().UseGOST56234 = true;
  // Along y = 5: 1.5 -> 41.5 -> back to 21.5 (plan length 60). Source region 28 m: 1.5..29.5,
  // soft; receiver region 15 m: 21.5..36.5, 8.5 m soft; middle region 17 m: 29.5..41.5..36.5,
  // 0.5 m soft.
  const auto path = OneReflection(MakeXYZ(1.5, 5, 1), MakeXYZ(41.5, 5, 1), MakeXYZ(21.5, 5, 0.5));
  Mirror(path, 0.5, 0.5, 0.5, 28.0 / 30.0, 0.5, true);
  EXPECT_EQ(cell(1, 3), "Gs = 1\nhs = 0.9м");
  EXPECT_EQ(cell(2, 3), "Gr = 0.6\nhr = 0.5м");
  EXPECT_EQ(cell(3, 3), "Gm = 0");
}

TEST_F(GroundAttenuation, MirrorPathShorterThanTheSourceRegion) {
  AddRelief(10, 2, [](const TXYZ& c) { return c.x < 50 ? 1.0 : 0.0; });
  params().UseReliefG = true;
  params().UseGOST56234 = true;
  // 98 m of path against a source region of 300 m: the whole path, half soft.
  Mirror(OneReflection(MakeXYZ(1, 5, 10), MakeXYZ(51, 5, 10), MakeXYZ(99, 5, 1)), 0.2, 0.2, 0.2, 10, 1,
         true);
  EXPECT_EQ(cell(1, 3), "Gs = 0.5\nhs = 10м");
}

// Segments off the relief give no factor: the mean weights the others only, and takes the factor
// passed in when no segment has one.
TEST_F(GroundAttenuation, MirrorRegionOffTheRelief) {
  AddRelief(10, 2, [](const TXYZ& c) { return c.x < 50 ? 1.0 : 0.0; });
  params().UseReliefG = true;
  params().UseGOST56234 = true;
  // Source region 40 m: 1 -> 21 on the relief (soft), then 20 m towards y = -15, off it.
  const auto path = OneReflection(MakeXYZ(1, 5, 1.5), MakeXYZ(21, 5, 1), MakeXYZ(21, -200, 1));
  Mirror(path, 0.3, 0.4, 0.6, 40.0 / 30.0, 1, true);
  EXPECT_EQ(cell(1, 3), "Gs = 1\nhs = 1.3м");
  EXPECT_EQ(cell(2, 3), "Gr = 0.4\nhr = 1м");
  EXPECT_EQ(cell(3, 3), "Gm = 0.6");
}

TEST_F(GroundAttenuation, MirrorRegionOfLengthZeroTakesTheFaceUnderItsPoint) {
  AddRelief(10, 2, [](const TXYZ& c) { return c.x < 50 ? 1.0 : 0.0; });
  params().UseReliefG = true;
  params().UseGOST56234 = true;
  Mirror(OneReflection(MakeXYZ(5, 3, 0), MakeXYZ(41, 3, 0), MakeXYZ(81, 3, 0)), 0.3, 0.4, 0.2, 0, 0,
         true);
  EXPECT_EQ(cell(1, 3), "Gs = 1\nhs = 0м");
  EXPECT_EQ(cell(2, 3), "Gr = 0\nhr = 0м");
  EXPECT_EQ(cell(3, 3), "Gm = 0.6") << "45 of 76 m soft";
}

TEST_F(GroundAttenuation, AMirrorPathThatCannotBeMeasuredReachesTheCaller) {
  // An image source without a ground term would pass as a louder one; the calculation's boundary
  // marks its contribution as failed instead.
  TSoundVals Agr;
  EXPECT_THROW(CalcMirrorGroundAgr(Agr, {}, 0.5, 0.5, 0.5, 1, 1, world, Context(false)), std::out_of_range)
      << "no path";
  report().Quit();
  EXPECT_THROW(CalcMirrorGroundAgr(Agr, OneReflection(MakeXYZ(0, 0, 1), MakeXYZ(30, 40, 7), MakeXYZ(60, 0, 3)), 0.5,
                                   0.5, 0.5, 1, 1, world, Context(true)),
               EExcelReportError)
      << "the protocol";
}

}  // namespace
