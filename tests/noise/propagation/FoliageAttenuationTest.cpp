/*
 * Checks the attenuation Afol of a strip of foliage by its length df, and the single report row
 * that goes with it. The tests call CalcFoliageAfol directly, with a context that turns rows on or
 * off, and cover the length ranges, results that must stay empty, and a closed report.
 */
#include "noise/propagation/FoliageAttenuation.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "noise/propagation/PropagationTestSupport.h"

namespace {

class FoliageAttenuation : public proptest::ProtocolFixture {};

TEST_F(FoliageAttenuation, TableA1ByLengthOfFoliage) {
  struct Case {
    double df;
    TOktavArray Afol;
  };
  // From 10 m up to 20 m the values are fixed; from 20 m they grow per metre, so 8 kHz gives 0.12
  // · 150 = 18; beyond 200 m they stay at the 200 m values. At 20 m the 8 kHz value drops from 3
  // to 2.4.
  const std::vector<Case> cases = {
      {10, {0, 0, 0, 1, 1, 1, 1, 2, 3}},
      {19.99, {0, 0, 0, 1, 1, 1, 1, 2, 3}},
      {20, {0, 0.4, 0.6, 0.8, 1.0, 1.2, 1.6, 1.8, 2.4}},
      {150, {0, 3, 4.5, 6, 7.5, 9, 12, 13.5, 18}},
      {200, {0, 4, 6, 8, 10, 12, 16, 18, 24}},
      {1000, {0, 4, 6, 8, 10, 12, 16, 18, 24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.df);
    TSoundVals Afol;
    CalcFoliageAfol(Afol, c.df, Context(false));
    EXPECT_FALSE(Afol.isempty);
    // The length is kept as given, so 1000 stays 1000 although the levels stop at 200.
    EXPECT_EQ(Afol.TempVal, c.df);
    EXPECT_EQ(Afol.La, 0);
    for (int band = 0; band < kOktavCount; ++band) EXPECT_NEAR(Afol.Okt[band], c.Afol[band], 1e-12) << band;
  }
}

TEST_F(FoliageAttenuation, LessThanTenMetresIsNothing) {
  // NaN belongs here because a plain df < 10 is false for it and would let it through.
  for (double df : {9.99, 0.0, -5.0, std::numeric_limits<double>::quiet_NaN()}) {
    TSoundVals Afol;
    // Old values must be wiped, not merely flagged as empty.
    Afol.Okt.fill(7);
    CalcFoliageAfol(Afol, df, Context(true));
    EXPECT_TRUE(Afol.isempty) << df;
    EXPECT_EQ(Afol.Okt, TOktavArray{});
  }
  EXPECT_EQ(rowsWritten(), 0);
}

TEST_F(FoliageAttenuation, ProtocolRow) {
  TSoundVals Afol;
  CalcFoliageAfol(Afol, 150, Context(true));
  ASSERT_EQ(rowsWritten(), 1);
  EXPECT_EQ(cell(1, 1), "Снижение уровня звукового давления полосой лесонасаждений, Afol, дБ");
  EXPECT_TRUE(merged(1, 1, 1, 2));
  EXPECT_EQ(cell(1, 3), "df = 150.0м");
  EXPECT_EQ(cell(1, 4), "табл. A.1 [10]");
  EXPECT_EQ(bands(1), (std::vector<std::string>{"0.0", "3.0", "4.5", "6.0", "7.5", "9.0", "12.0", "13.5", "18.0"}));
}

TEST_F(FoliageAttenuation, RowOnlyWithBothSwitchCopies) {
  ExpectRowsOnlyWithBothSwitches([](const TCalcContext& context) {
    TSoundVals Afol;
    CalcFoliageAfol(Afol, 150, context);
    EXPECT_FALSE(Afol.isempty);
  });
}

TEST_F(FoliageAttenuation, AReportFailureReachesTheCaller) {
  // A protocol that lost its row would be signed as complete; the failure is the calculation's.
  report().Quit();
  TSoundVals Afol;
  EXPECT_THROW(CalcFoliageAfol(Afol, 20, Context(true)), EExcelReportError);
}

}  // namespace
