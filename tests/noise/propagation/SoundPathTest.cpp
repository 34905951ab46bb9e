// The attenuation terms of a sound's way computed from records written by hand, without a world
// or a trace: the ground regions with their factors, heights and plan length, and the foliage
// length, each with the terms ISO 9613-2 gives for it; and the protocol rows written from a
// record show the record's own numbers. The traced cases stay in the tests of each step.

#include "noise/propagation/SoundPath.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "noise/propagation/FoliageAttenuation.h"
#include "noise/propagation/GroundAttenuation.h"
#include "noise/propagation/ImageSources.h"
#include "noise/propagation/PropagationTestSupport.h"
#include "noise/propagation/Screening.h"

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

// An image's way by hand: faces with their coefficients (the image's own face last), its whole
// unfolded length, and the legs around its own face.
TImageWay ImageWay(std::vector<TOktavArray> coefficients, bool ownPerBand, double distance) {
  TImageWay way;
  for (const TOktavArray& r : coefficients) way.Faces.push_back(TReflectingFace{"стена", {}, r, false});
  way.Faces.back().PerBand = ownPerBand;
  way.Path.Distance = distance;
  return way;
}

TOktavArray Flat(double value) {
  TOktavArray bands{};
  bands.fill(value);
  return bands;
}

// The loss of an image's way: the chain's coefficient is the product of every face's, the image
// counts unless its chain reflects nothing in the lowest band and its own face gives one value,
// divergence and air absorption are taken over the whole unfolded way. The expected values were
// worked out apart from the code (formulas (7), (8) and (20) with the air below).
TEST(SoundPathRecords, ImageLossByWay) {
  TPropagationState air;
  air.AtmAlfa = {0.02, 0.1, 0.4, 1.0, 1.9, 3.7, 9.7, 33, 117};
  const TOktavArray earlier{0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1};
  const TOktavArray own{0.5, 0.5, 0.6, 0.6, 0.7, 0.7, 0.8, 0.8, 0.9};
  TOktavArray silentLow = own;
  silentLow[0] = 0;
  struct Case {
    std::string name;
    TImageWay way;
    TOktavArray r;
    bool counts;
    double Adiv;
    TOktavArray Aatm;
  };
  const TOktavArray Aatm100{0.002, 0.01, 0.04, 0.1, 0.19, 0.37, 0.97, 3.3, 11.7};
  const TOktavArray Aatm250{0.005, 0.025, 0.1, 0.25, 0.475, 0.925, 2.425, 8.25, 29.25};
  const std::vector<Case> cases = {
      {"first order, one value for every band", ImageWay({Flat(0.8)}, false, 100), Flat(0.8), true, 51,
       Aatm100},
      {"second order",
       ImageWay({earlier, own}, true, 250),
       {0.45, 0.4, 0.42, 0.36, 0.35, 0.28, 0.24, 0.16, 0.09},
       true,
       58.958800173,
       Aatm250},
      {"third order",
       ImageWay({earlier, Flat(0.95), own}, true, 250),
       {0.4275, 0.38, 0.399, 0.342, 0.3325, 0.266, 0.228, 0.152, 0.0855},
       true,
       58.958800173,
       Aatm250},
      {"an earlier face reflecting nothing in the lowest band",
       ImageWay({silentLow, Flat(0.8)}, false, 100),
       {0, 0.4, 0.48, 0.48, 0.56, 0.56, 0.64, 0.64, 0.72},
       false,
       51,
       Aatm100},
      {"the same with the image's own face given per band",
       ImageWay({silentLow, Flat(0.8)}, true, 100),
       {0, 0.4, 0.48, 0.48, 0.56, 0.56, 0.64, 0.64, 0.72},
       true,
       51,
       Aatm100},
      {"a way of no length", ImageWay({Flat(1)}, false, 0), Flat(1), true, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TImageLoss loss = ImageLossOf(c.way, air);
    ExpectBands(loss.r, c.r, 1e-12);
    EXPECT_EQ(loss.Counts, c.counts);
    EXPECT_NEAR(loss.Adiv, c.Adiv, 1e-9);
    ExpectBands(loss.Aatm, c.Aatm, 1e-12);
  }
}

// Formula (19) on the way's last leg: the legs R1 and R2 are the record's (not measured again
// from its points), the angle between the legs is the one at the image's own reflection point.
// C was worked out apart from the code; a band is kept unless C > 1/λ.
TEST(SoundPathRecords, SizeCriterionByWay) {
  const std::array<double, kOktavCount> frequency{31.5, 63, 125, 250, 500, 1000, 2000, 4000, 8000};
  TOktavArray waveLength{};
  for (int band = 0; band < kOktavCount; ++band) waveLength[band] = 340 / frequency[band];
  struct Case {
    std::string name;
    TXYZ toward;
    double lmin, R1, R2;
    double C;
    int firstKept;
  };
  const std::vector<Case> cases = {
      {"cos β = -0.6, a face of 5 m", MakeXYZ(20, 0, 0), 5, 30, 70, 4.666666666667, 6},
      {"the same face of 2 m keeps no band", MakeXYZ(20, 0, 0), 2, 30, 70, 29.166666666667, kOktavCount},
      {"shorter legs keep more bands", MakeXYZ(20, 0, 0), 5, 12, 12, 1.333333333333, 4},
      {"legs at right angles keep every band", MakeXYZ(15, -5, 0), 5, 30, 70, 0, 0},
      {"a face of no size keeps every band", MakeXYZ(20, 0, 0), 0, 30, 70, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TImageWay way = ImageWay({Flat(0.8)}, false, 100);
    way.Path.Source = MakeXYZ(0, 0, 0);
    way.Faces.back().Point = MakeXYZ(10, 5, 0);
    way.Toward = c.toward;
    way.lmin = c.lmin;
    way.R1 = c.R1;
    way.R2 = c.R2;
    const TSizeCriterion criterion = SizeCriterionOf(way, waveLength);
    EXPECT_NEAR(criterion.C, c.C, 1e-9);
    for (int band = 0; band < kOktavCount; ++band)
      EXPECT_EQ(criterion.Kept[band], band >= c.firstKept) << "band " << band;
  }
}

// The total of a way's screens from the recorded paths alone: the inverse energy sum of their Dz,
// then the cap the record holds. The expected values were worked out apart from the code.
TEST(SoundPathRecords, ScreeningTotalByPaths) {
  struct Case {
    const char* name;
    std::vector<double> pathsDz;
    double cap;
    double total;
    double uncapped;
    bool capped;
  };
  const std::vector<Case> cases = {
      {"one path", {25}, kNoScreeningCap, 25, 25, false},
      {"one path over the cap", {25}, 20, 20, 25, true},
      {"two paths", {22, 18}, kNoScreeningCap, 16.54459536890706, 16.54459536890706, false},
      {"three paths", {22, 18, 12}, 20, 10.692840137017004, 10.692840137017004, false},
      {"two paths over the cap", {22, 18}, 15, 15, 16.54459536890706, true},
      {"a path of no screening leaves none", {22, 0}, kNoScreeningCap, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TScreeningOutcome outcome;
    outcome.Cap = c.cap;
    for (const double Dz : c.pathsDz) {
      TScreeningPath path;
      path.Dz.fill(Dz);
      outcome.Paths.push_back(path);
    }
    const TOktavArray total = ScreeningTotalOf(outcome);
    for (int band = 0; band < kOktavCount; ++band) {
      EXPECT_NEAR(total[band], c.total, 1e-9);
      EXPECT_NEAR(outcome.Uncapped[band], c.uncapped, 1e-9);
    }
    EXPECT_EQ(outcome.Capped, c.capped);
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
