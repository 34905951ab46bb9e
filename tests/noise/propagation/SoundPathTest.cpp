// The attenuation terms of a sound's way computed from records written by hand, without a world
// or a trace: the ground regions with their factors, heights and plan length, and the foliage
// length, each with the terms ISO 9613-2 gives for it; and the protocol rows written from a
// record show the record's own numbers. The traced cases stay in the tests of each step.

#include "noise/propagation/SoundPath.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "noise/propagation/FoliageAttenuation.h"
#include "noise/propagation/GroundAttenuation.h"
#include "noise/propagation/PropagationTestSupport.h"

namespace {

void ExpectBands(const TOktavArray& actual, const TOktavArray& expected, double tolerance) {
  for (int band = 0; band < kOktavCount; ++band)
    EXPECT_NEAR(actual[band], expected[band], tolerance) << "band " << band;
}

// Table 3 by region: a hard source region and a porous receiver region, a short way without a
// middle region, and a way just longer than its end regions. The expected values were worked
// out from table 3 by hand (a' to d' at each height, q of the middle region).
TEST(SoundPathRecords, GroundTermsByRegion) {
  struct Case {
    std::string name;
    TGroundRegions ground;
    TOktavArray As, Ar, Am, Agr;
  };
  const std::vector<Case> cases = {
      {"hard source region, porous receiver region, half-porous middle",
       {0, 1, 0.5, 1.5, 4, 300},
       {-1.5, -1.5, -1.5, -1.5, -1.5, -1.5, -1.5, -1.5, -1.5},
       {-1.5, -1.5, 2.955, 2.033, 0.009, 0.000, 0, 0, 0},
       {-1.35, -1.35, -0.675, -0.675, -0.675, -0.675, -0.675, -0.675, -0.675},
       {-4.35, -4.35, 0.780, -0.142, -2.166, -2.175, -2.175, -2.175, -2.175}},
      {"no middle region on a way shorter than 30(hs + hr)",
       {1, 0, 0, 2, 1.5, 60},
       {-1.5, -1.5, 0.752, 4.193, 1.554, 0.095, 0, 0, 0},
       {-1.5, -1.5, -1.5, -1.5, -1.5, -1.5, -1.5, -1.5, -1.5},
       {0, 0, 0, 0, 0, 0, 0, 0, 0},
       {-3, -3, -0.748, 2.693, 0.054, -1.405, -1.5, -1.5, -1.5}},
      {"a metre of porous middle region",
       {0.3, 0.6, 1, 1, 4, 151},
       {-1.5, -1.5, -0.828, 1.193, 1.472, -0.470, -1.05, -1.05, -1.05},
       {-1.5, -1.5, 0.969, 0.563, -0.595, -0.6, -0.6, -0.6, -0.6},
       {-0.020, -0.020, 0, 0, 0, 0, 0, 0, 0},
       {-3.020, -3.020, 0.141, 1.756, 0.877, -1.070, -1.65, -1.65, -1.65}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TGroundTerms terms = GroundTermsOf(c.ground);
    ExpectBands(terms.As, c.As, 0.0005);
    ExpectBands(terms.Ar, c.Ar, 0.0005);
    ExpectBands(terms.Am, c.Am, 0.0005);
    ExpectBands(terms.Agr, c.Agr, 0.0015);
    for (int band = 0; band < kOktavCount; ++band)
      EXPECT_EQ(terms.Agr[band], terms.As[band] + terms.Ar[band] + terms.Am[band]) << "formula (9), band " << band;
  }
}

// The record is all the terms read: the same regions give the same terms bit for bit, wherever
// the way lies; a way's end regions swap with its direction.
TEST(SoundPathRecords, GroundTermsDependOnTheRegionsAlone) {
  const TGroundRegions there{0.2, 0.9, 0.4, 1, 6, 420};
  const TGroundRegions back{0.9, 0.2, 0.4, 6, 1, 420};
  const TGroundTerms forth = GroundTermsOf(there);
  EXPECT_EQ(GroundTermsOf(there).Agr, forth.Agr);
  const TGroundTerms reversed = GroundTermsOf(back);
  EXPECT_EQ(reversed.As, forth.Ar);
  EXPECT_EQ(reversed.Ar, forth.As);
  EXPECT_EQ(reversed.Am, forth.Am);
}

TEST(SoundPathRecords, FoliageTermsByLength) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double df;
    TOktavArray Afol;
  };
  const std::vector<Case> cases = {
      {nan, {}},
      {-1, {}},
      {9.99, {}},
      {10, {0, 0, 0, 1, 1, 1, 1, 2, 3}},
      {20, {0, 0.4, 0.6, 0.8, 1.0, 1.2, 1.6, 1.8, 2.4}},
      {75, {0, 1.5, 2.25, 3, 3.75, 4.5, 6, 6.75, 9}},
      {250, {0, 4, 6, 8, 10, 12, 16, 18, 24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.df);
    ExpectBands(FoliageTermsOf(c.df), c.Afol, 1e-12);
  }
}

class SoundPathRows : public proptest::ProtocolFixture {};

// The rows show the factors the record holds (here the relief's factor of the middle region,
// not the calculation's) and the terms computed from it.
TEST_F(SoundPathRows, GroundRowsShowTheRecordAndItsTerms) {
  const TGroundRegions ground{0, 1, 0.7, 1.5, 4, 300};
  WriteGroundRows(report(), ground, GroundTermsOf(ground));
  ASSERT_EQ(rowsWritten(), 4);
  EXPECT_EQ(cell(1, 3), "Gs = 0\nhs = 1.5м");
  EXPECT_EQ(cell(2, 3), "Gr = 1\nhr = 4м");
  EXPECT_EQ(cell(3, 3), "Gm = 0.7");
  EXPECT_EQ(bands(1), (std::vector<std::string>(kOktavCount, "-1.5")));
  EXPECT_EQ(bands(3), (std::vector<std::string>{"-1.4", "-1.4", "-0.4", "-0.4", "-0.4", "-0.4", "-0.4", "-0.4", "-0.4"}));
}

TEST_F(SoundPathRows, FoliageRowShowsTheLengthAndItsTerms) {
  WriteFoliageRow(report(), 75, FoliageTermsOf(75));
  ASSERT_EQ(rowsWritten(), 1);
  EXPECT_EQ(cell(1, 3), "df = 75.0м");
  EXPECT_EQ(bands(1), (std::vector<std::string>{"0.0", "1.5", "2.3", "3.0", "3.8", "4.5", "6.0", "6.8", "9.0"}));
}

}  // namespace
