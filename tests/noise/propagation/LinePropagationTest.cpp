// Line sources at a calculation point: the sum of their equivalent points, plain and optimised,
// the line's protocol rows and the display of its pieces and sectors.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "noise/model/CalcContext.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/LinePropagation.h"
#include "noise/propagation/LineSplitting.h"
#include "noise/propagation/PointPropagation.h"
#include "noise/propagation/PointPropagationTestSupport.h"
#include "noise/propagation/PropagationEntry.h"
#include "support/PointMatchers.h"
#include "world/Architect.h"
#include "world/bodies/PolyLineBody.h"

namespace {

// A polyline object keeping its own heights.
constexpr int kOwnHeightsRoad = 5;

// The fixture adds line sources to the shared world and gives the tests an independent reference
// sum to hold AirReduce against. Results that belong to one calculation, such as the pieces used,
// are read from the context's State for the source, not from the source itself.
class LineSources : public proptest::PointPropagationFixture {
 protected:
  LineSources() { params().RoadPointsCutType = 2; }

  // A line source of `level` dB per metre in every band, day and night.
  TSoundObj& AddLine(const TAXYZ& points, double level = 70) {
    // The list takes over the object through the unique_ptr, and the reference returned below
    // points into it. Each call adds one more line to the same world.
    TSoundObj* snd = world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world));
    snd->Name = "Q";
    snd->GeomTip = kSoundLine;
    snd->Geometry = world.AddPolyLineBody(points, kOwnHeightsRoad, nullptr);
    EXPECT_NE(snd->Geometry, nullptr);
    snd->Lw.Day.Okt.fill(level);
    // Night lies 10 dB below day, 60 against 70 by default, so a mix-up of the two periods shows
    // in the results.
    snd->Lw.Night.Okt.fill(level - 10);
    // The bands must be filled first, because the overall level is worked out from them.
    snd->Lw.CalcLa();
    snd->InitialData.Teta = 4 * std::numbers::pi;
    // One height is taken from the first vertex, which suits the lines here because their vertices
    // all share z = 1.
    snd->HeightToGround = points.front().z;
    snd->ZeroRadius = 1000;
    return *snd;
  }

  // The sum of the pieces propagated one by one, as the plain propagation adds them.
  TDayNightVals SumOfPieces(const TSoundObj& snd, const TMicrofObj& mic, const TLinePointsArray& pieces) {
    TCalcContext context = Context(false);
    // ISOAirReduce is called directly here, without AirReduce, so the helper itself fills in the
    // state for the source: the solid angle once, and the current piece before each call.
    context.State(snd).Teta = snd.InitialData.Teta;
    TDayNightVals sum;
    sum.Clear();
    for (const TLinePoint& piece : pieces) {
      context.State(snd).LinePoint = piece;
      TDayNightVals E;
      ISOAirReduce(snd, E, piece.p, mic, TDayNightVals{}, "x", context);
      AddEquivalentPoint(sum, E, false);
    }
    // The overall level comes from the finished band sums, so it is computed after the loop and
    // before LaToMax.
    sum.CalcLa();
    sum.LaToMax();
    return sum;
  }

  // Counts the rows whose first column begins with the text. rfind with position 0 can match only
  // at the start of the cell, and each match adds 1. Rows are numbered from 1 up to and including
  // rowsWritten().
  int CountRowsStarting(const std::string& start) {
    int count = 0;
    for (int row = 1; row <= rowsWritten(); ++row) count += cell(row, 1).rfind(start, 0) == 0;
    return count;
  }
};

// Both lines are 200 m long: one segment here, two of 100 m at a right angle in kBent. The length
// row expected as 200.00 м relies on that.
const TAXYZ kStraight{MakeXYZ(-100, 0, 1), MakeXYZ(100, 0, 1)};
const TAXYZ kBent{MakeXYZ(-100, 0, 1), MakeXYZ(0, 0, 1), MakeXYZ(0, 100, 1)};

TEST_F(LineSources, PlainSumOfThePiecesInLineOrder) {
  TSoundObj& snd = AddLine(kBent);
  const TMicrofObj& mic = AddMicrof(MakeXYZ(-30, 20, 1.5));
  const TLinePointsArray pieces = SplitLineFromNearestPoint(kBent, mic.Coord, 0);
  ASSERT_GT(pieces.size(), 5u);
  TCalcContext context = Context(true);
  const TDayNightVals levels = AirReduce(snd, mic, TDayNightVals{}, context);
  const TDayNightVals expected = SumOfPieces(snd, mic, pieces);
  // The tolerance can be this tight because the reference adds the same pieces in the same order,
  // so rounding hardly differs.
  proptest::ExpectBandsNear(levels.Day.Okt, expected.Day.Okt, 1e-12);
  proptest::ExpectBandsNear(levels.Night.Okt, expected.Night.Okt, 1e-12);
  EXPECT_NEAR(levels.Day.La, expected.Day.La, 1e-12);
  // Every piece is shown and named in turn.
  const TAXYZ& shown = context.State(snd).GoodRoadPoints;
  // A fatal check, since the loop below indexes shown by the size of pieces.
  ASSERT_EQ(shown.size(), pieces.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) EXPECT_EQ(shown[i], pieces[i].p);
  EXPECT_EQ(CountRowsStarting("Источник шума: Q_экв("), static_cast<int>(pieces.size()));
  // The closing bracket and comma belong to the prefix, so that a number cannot match as the
  // beginning of a longer one.
  EXPECT_EQ(CountRowsStarting("Источник шума: Q_экв(" + std::to_string(pieces.size()) + "),"), 1);
  EXPECT_EQ(cell(1, 1), "Q");
  EXPECT_EQ(cell(2, 1), "Источник линейный, протяжённость = 200.00 м. По положениям ГОСТ 31295-2 разбит на серию"
                        " точечных эквивалентных источников. Количество эквивалентных источников: " +
                            std::to_string(pieces.size()) + ". Расчёт эквивалентных источников шума: ");
  EXPECT_EQ(cell(3, 1), "Октавные уровни удельной звуковой мощности источника днем, Lw, дБ/м");
  EXPECT_EQ(cell(4, 1), "Октавные уровни удельной звуковой мощности источника ночью, Lw, дБ/м");
  EXPECT_EQ(cell(rowsWritten() - 1, 1), "Суммарные уровни звукового давления от линейного источника Q в расчётной точке днём, дБ");
  EXPECT_EQ(cell(rowsWritten(), 1), "Суммарные уровни звукового давления от линейного источника Q в расчётной точке ночью, дБ");
  EXPECT_EQ(cell(rowsWritten(), 4), "ф-ла (19) [1]");
}

// TimeTip 2 is expected to give night rows alone and 1 day rows alone. The second case also turns
// the line into a single-source transport road, whose header gives Lwmax in дБ and not a level per
// metre.
TEST_F(LineSources, RowsOfThePeriodsThePointEvaluates) {
  const struct {
    int TimeTip;
    bool driveway;
    std::vector<std::string> headerAndSum;
  } cases[] = {
      {2, false,
       {"Октавные уровни удельной звуковой мощности источника ночью, Lw, дБ/м",
        "Суммарные уровни звукового давления от линейного источника Q в расчётной точке ночью, дБ"}},
      {1, true,
       {"Октавные уровни звуковой мощности источника днем, Lwmax, дБ",
        "Суммарные уровни звукового давления от линейного источника Q в расчётной точке днём, дБ"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.TimeTip);
    // The checks use absolute row numbers and count over the whole sheet, so each case needs an
    // empty sheet and a row counter back at zero.
    report().ForceNewSheet();
    report().CurRow = 0;
    TSoundObj& snd = AddLine(kStraight);
    if (c.driveway) {
      snd.InitialData.SoundTip = kSoundTipTransport;
      snd.InitialData.Road.RoadTip = kRoadTipSingleSource;
      snd.InitialData.Road.Va = 20;
      snd.InitialData.Road.Na = 10;
    }
    const TMicrofObj& mic = AddMicrof(MakeXYZ(0, 50, 1.5), c.TimeTip);
    TCalcContext context = Context(true);
    AirReduce(snd, mic, TDayNightVals{}, context);
    EXPECT_EQ(cell(3, 1), c.headerAndSum[0]);
    EXPECT_EQ(cell(rowsWritten(), 1), c.headerAndSum[1]);
    // Exactly one sum row means that the other period wrote none.
    EXPECT_EQ(CountRowsStarting("Суммарные уровни звукового давления от линейного"), 1);
  }
}

TEST_F(LineSources, OptimisedWithoutCutsSumsTheSamePiecesNearestFirst) {
  TSoundObj& snd = AddLine(kBent);
  TMicrofObj& mic = AddMicrof(MakeXYZ(-30, 20, 1.5));
  TCalcContext plainContext = Context(false);
  const TDayNightVals plain = AirReduce(snd, mic, TDayNightVals{}, plainContext);
  // The plain result has to be taken before this, as both runs read the same parameters. A margin
  // of 1000 dB is too wide for any piece to be cut.
  params().LmaxDiff = 1000;
  TCalcContext context = Context(true);
  const TDayNightVals optimised = AirReduce(snd, mic, TDayNightVals{}, context);
  // The pieces are added in another order than in the plain run, so rounding may differ and the
  // tolerance is looser than 1e-12.
  proptest::ExpectBandsNear(optimised.Day.Okt, plain.Day.Okt, 1e-9);
  EXPECT_NEAR(optimised.Night.La, plain.Night.La, 1e-9);
  EXPECT_EQ(context.State(snd).GoodRoadPoints.size(), plainContext.State(snd).GoodRoadPoints.size());
  // No rows of the line's own; its pieces named by sector and place, the nearer segment first:
  // the first segment lies 20 m off, the second 30 m.
  EXPECT_EQ(CountRowsStarting("Источник линейный"), 0);
  EXPECT_EQ(CountRowsStarting("Источник шума: Q_экв(2_3),"), 1);
  // Piece 1_1 sits at the foot of the perpendicular from the point (-30, 20) to the first segment,
  // which is (-30, 0).
  EXPECT_EQ(CountRowsStarting("Источник шума: Q_экв(1_1), координаты источника (x,y,z), м =[-30.00,0.00,1.00]"), 1);
  EXPECT_EQ(mic.Lp.Day.La, 0) << "the point's own levels are left alone";
}

TEST_F(LineSources, OptimisedCutsTheFarPiecesOfALoudLine) {
  TSoundObj& snd = AddLine({MakeXYZ(-2000, 0, 1), MakeXYZ(2000, 0, 1)});
  const TMicrofObj& mic = AddMicrof(MakeXYZ(0, 5, 1.5));
  TCalcContext plainContext = Context(false);
  const TDayNightVals plain = AirReduce(snd, mic, TDayNightVals{}, plainContext);
  params().LmaxDiff = 10;
  TCalcContext context = Context(false);
  const TDayNightVals optimised = AirReduce(snd, mic, TDayNightVals{}, context);
  const std::size_t all = plainContext.State(snd).GoodRoadPoints.size();
  const std::size_t used = context.State(snd).GoodRoadPoints.size();
  EXPECT_LT(used, all) << "the far pieces are cut";
  EXPECT_GT(used, 2u);
  EXPECT_LT(optimised.Day.La, plain.Day.La);
  // The pieces come nearest first, so every piece summed lies nearer than every piece cut.
  double farthestUsed = 0;
  // The line runs along y = 0 and the point has x = 0, so a larger |x| means a larger distance.
  for (const TXYZ& p : context.State(snd).GoodRoadPoints) farthestUsed = std::max(farthestUsed, std::fabs(p.x));
  for (const TXYZ& p : plainContext.State(snd).GoodRoadPoints) {
    const bool summed = std::find(context.State(snd).GoodRoadPoints.begin(), context.State(snd).GoodRoadPoints.end(),
                                  p) != context.State(snd).GoodRoadPoints.end();
    // This demands equality both ways: a piece is summed exactly when it is no farther than the
    // farthest one used. Two pieces mirrored at x and -x must therefore be both summed or both
    // cut.
    EXPECT_EQ(summed, std::fabs(p.x) <= farthestUsed) << p.x;
  }
}

TEST_F(LineSources, DistanceUpLimitSkipsFarSegmentsAndPieces) {
  // The first segment lies 10 m off, the second 300 m.
  TSoundObj& snd = AddLine({MakeXYZ(-1000, 0, 1), MakeXYZ(1000, 0, 1), MakeXYZ(1000, 0, 1), MakeXYZ(1300, 310, 1)});
  const TMicrofObj& mic = AddMicrof(MakeXYZ(0, 10, 1.5));
  // The wide level margin keeps level cuts out, leaving the distance limit as the thing under
  // test.
  params().LmaxDiff = 1000;
  params().DistanceUpLimit = 100;
  TCalcContext context = Context(false);
  AirReduce(snd, mic, TDayNightVals{}, context);
  const TAXYZ& used = context.State(snd).GoodRoadPoints;
  // Without this check an empty list would pass the loop below unnoticed.
  ASSERT_FALSE(used.empty());
  for (const TXYZ& p : used) {
    EXPECT_EQ(p.y, 0) << "nothing of the far segment";
    EXPECT_LE(std::fabs(p.x), 100 + 50) << "no piece beyond the limit inside the near segment";
  }
}

TEST_F(LineSources, DisplayShowsWhatIsSummed) {
  params().RoadPointsCutType = 3;
  params().RegularRoadPointsLength = 10;
  TSoundObj& snd = AddLine({MakeXYZ(0, 0, 1), MakeXYZ(35, 0, 1)});
  const TXYZ mic = MakeXYZ(10, 30, 1.5);
  // The stray point must be gone afterwards: the expected size of 5 is the calculation point plus
  // four pieces, so the array is replaced and not extended.
  TAXYZ shown{MakeXYZ(9, 9, 9)};
  MakePointsArrayForMicCoord(snd, mic, shown);
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[0], mic);
  EXPECT_POINT_NEAR(shown[1], MakeXYZ(5, 0, 1), 1e-12);
  // The expected centres fit pieces of 0–10, 10–20, 20–27.5 and 27.5–35 m: the last 15 m are
  // shared by two pieces of 7.5 m, and the first of these has its centre at 23.75.
  EXPECT_POINT_NEAR(shown[3], MakeXYZ(23.75, 0, 1), 1e-12);
  TCalcContext context = Context(false);
  AirReduce(snd, AddMicrof(mic), TDayNightVals{}, context);
  // The leading calculation point is dropped before comparing; the rest must equal the summed
  // pieces exactly, in the same order.
  EXPECT_EQ(TAXYZ(shown.begin() + 1, shown.end()), context.State(snd).GoodRoadPoints);

  TSoundObj& point = AddSource(MakeXYZ(1, 2, 3));
  MakePointsArrayForMicCoord(point, mic, shown);
  EXPECT_EQ(shown, (TAXYZ{mic, MakeXYZ(1, 2, 3)}));
}

// Unlike the points array above, the sectors array keeps what it holds, so a caller wanting a
// fresh set has to clear it first.
TEST_F(LineSources, SectorsAreAppended) {
  TSoundObj& snd = AddLine(kBent);
  TRoadSectors sectors;
  MakeRoadSectorsForMicCoord(snd, MakeXYZ(-30, 20, 1.5), sectors);
  const std::size_t once = sectors.size();
  EXPECT_GE(once, 2u);
  MakeRoadSectorsForMicCoord(snd, MakeXYZ(-30, 20, 1.5), sectors);
  EXPECT_EQ(sectors.size(), 2 * once);
  TSoundObj& point = AddSource(MakeXYZ(1, 2, 3));
  MakeRoadSectorsForMicCoord(point, MakeXYZ(0, 0, 0), sectors);
  // A point source has no sectors to add, so the count stays as it was.
  EXPECT_EQ(sectors.size(), 2 * once);
}

}  // namespace
