// The propagation of one point of a source to one calculation point outdoors: power of the point,
// free-field terms, early cuts, the traced path and the result by the source's periods.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "noise/model/CalcContext.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/PointPropagation.h"
#include "noise/propagation/PointPropagationTestSupport.h"
#include "noise/propagation/PropagationEntry.h"
#include "world/RoomTestSupport.h"
#include "world/TracingFixtures.h"
#include "world/bodies/Body.h"
#include "world/bodies/Room.h"

namespace {

using proptest::ExpectBandsNear;

// Adds nothing to the shared fixture: deriving only gives these tests a suite name of their own.
// GoogleTest builds a fresh fixture object for each test, but the cases looped over inside one
// test share it.
class PointPropagation : public proptest::PointPropagationFixture {};

TEST_F(PointPropagation, FreeFieldBandsFollowDivergenceAbsorptionAndSolidAngle) {
  const struct {
    const char* what;
    double Teta;
    double d;
    // Expected gain over full space, 10 lg(4 pi / Teta): half the solid angle gives 10 lg 2 = 3.01
    // dB. A Teta of 0 stands for full space, so its gain is 0 and not a division by zero.
    double DW;
  } cases[] = {
      {"full space", 4 * std::numbers::pi, 100, 0},
      {"full space given as 0", 0, 100, 0},
      {"half space", 2 * std::numbers::pi, 100, 10 * std::log10(2.0)},
      {"near", 4 * std::numbers::pi, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TSoundObj& snd = AddSource(MakeXYZ(0, 0, 2));
    snd.InitialData.Teta = c.Teta;
    const TMicrofObj& mic = AddMicrof(MakeXYZ(c.d, 0, 2));
    TCalcContext context = Context(false);
    // The calculation's state carries a solid angle of its own beside the source's data; both get
    // the case's value, so they cannot disagree.
    context.State(snd).Teta = c.Teta;
    const TDayNightVals result = Propagate(snd, mic, context);
    const TOktavArray expected = FreeField(snd, mic, MakeXYZ(0, 0, 2), 100, c.DW);
    ExpectBandsNear(result.Day.Okt, expected, 1e-9);
    ExpectBandsNear(result.Night.Okt, expected, 1e-9);
    EXPECT_EQ(result.RejectReason, 0);
    EXPECT_GT(result.Day.La, 0);
    // The source has no maximum spectrum set here, yet the maximum must not fall below the
    // equivalent level.
    EXPECT_GE(result.Day.MaxLa, result.Day.La);
  }
}

// Worked by hand instead of through FreeField, so a mistake shared by the helper and the code
// would show here.
TEST_F(PointPropagation, HundredMetresLoseFortyNineDecibelsBeforeAirAndGround) {
  // Hard ground with both ends 2 m up: As = Ar = -1.5 dB and no middle region (dp <= 30 (hs + hr)).
  const TSoundObj& snd = AddSource(MakeXYZ(0, 0, 2));
  const TMicrofObj& mic = AddMicrof(MakeXYZ(100, 0, 2));
  TCalcContext context = Context(false);
  const TDayNightVals result = Propagate(snd, mic, context);
  for (int band = 0; band < kOktavCount; ++band) {
    // AtmAlfa is in dB per kilometre, and 100 m is 0.1 km.
    const double Aatm = context.Propagation().AtmAlfa[band] * 0.1;
    // Divergence takes 20 lg 100 + 11 = 51 dB from a power of 100 dB, which leaves 49. The ground
    // terms are subtracted as losses, so -1.5 - 1.5 adds 3 dB.
    EXPECT_NEAR(result.Day.Okt[band], 49 - Aatm + 3, 1e-9) << band;
  }
}

// At distance 0 the divergence term would need lg 0, so it has to be dropped and not evaluated;
// the bands must stay finite.
TEST_F(PointPropagation, SourceAtTheReceiverHasNoDivergence) {
  const TSoundObj& snd = AddSource(MakeXYZ(0, 0, 2));
  const TMicrofObj& mic = AddMicrof(MakeXYZ(0, 0, 2));
  TCalcContext context = Context(false);
  const TDayNightVals result = Propagate(snd, mic, context);
  ExpectBandsNear(result.Day.Okt, FreeField(snd, mic, MakeXYZ(0, 0, 2), 100), 1e-9);
  EXPECT_GT(result.Day.Okt[0], 100) << "no divergence, hard ground adds";
}

// A band of 0 means "no data", not a level of 0 dB. Calculated as a level it would come out at 10
// m near 0 - 31 + 3 = -28 dB, so the result must keep the 0 as its mark.
TEST_F(PointPropagation, AbsentBandsStayAbsent) {
  TSoundObj& snd = AddSource(MakeXYZ(0, 0, 2));
  snd.Lw.Day.Okt[0] = 0;
  snd.Lw.Day.Okt[4] = 0;
  // Night keeps a single band that day has too, at another level, so the two periods are seen to
  // be handled separately.
  snd.Lw.Night.Okt.fill(0);
  snd.Lw.Night.Okt[5] = 80;
  const TMicrofObj& mic = AddMicrof(MakeXYZ(10, 0, 2));
  TCalcContext context = Context(false);
  const TDayNightVals result = Propagate(snd, mic, context);
  EXPECT_EQ(result.Day.Okt[0], 0);
  EXPECT_EQ(result.Day.Okt[4], 0);
  EXPECT_GT(result.Day.Okt[1], 0);
  for (int band = 0; band < kOktavCount; ++band) {
    if (band != 5) {
      EXPECT_EQ(result.Night.Okt[band], 0) << band;
    }
  }
  EXPECT_GT(result.Night.Okt[5], 0);
}

// TimeTip 0 works day and night, 1 the day, 2 the night; 3 and -1 lie outside these and give
// neither period.
TEST_F(PointPropagation, ResultHoldsThePeriodsTheSourceWorks) {
  const struct {
    int TimeTip;
    bool day, night;
  } cases[] = {{0, true, true}, {1, true, false}, {2, false, true}, {3, false, false}, {-1, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.TimeTip);
    TSoundObj& snd = AddSource(MakeXYZ(0, 0, 2));
    snd.InitialData.TimeTip = c.TimeTip;
    const TMicrofObj& mic = AddMicrof(MakeXYZ(30, 0, 2));
    TCalcContext context = Context(false);
    const TDayNightVals result = Propagate(snd, mic, context);
    EXPECT_EQ(result.Day.La > 0, c.day);
    EXPECT_EQ(result.Night.La > 0, c.night);
    if (!c.day) {
      // A period without work must carry the empty flag as well as a zero level, so that a reader
      // can tell it from a calculated one.
      EXPECT_TRUE(result.Day.isempty);
    }
    if (!c.night) {
      EXPECT_TRUE(result.Night.isempty);
    }
  }
}

// The levels of a piece of a line or an area against those of a point source at the same place.
class PiecePower : public proptest::PointPropagationFixture {
 protected:
  // Calls ISOAirReduce directly for one piece at (0, 0, 2), where the reference point source
  // stands. The piece's length or area must already be in the context's state for this source,
  // since nothing here cuts a real line or surface. The running sum is passed empty.
  TDayNightVals PieceLevels(TSoundObj& snd, const TMicrofObj& mic, TCalcContext& context) {
    TDayNightVals result;
    ISOAirReduce(snd, result, MakeXYZ(0, 0, 2), mic, TDayNightVals{}, "Q_экв(1)", context);
    return result;
  }
};

TEST_F(PiecePower, DrivewayPieceSpreadsOnePassOverTheHour) {
  const TMicrofObj& mic = AddMicrof(MakeXYZ(40, 0, 2));
  TCalcContext pointContext = Context(false);
  // The reference has the same place and receiver as the pieces, so in the differences below
  // distance, air and ground cancel and only the piece's power term is left.
  const TDayNightVals point = Propagate(AddSource(MakeXYZ(0, 0, 2)), mic, pointContext);
  const struct {
    double Va, Na, NaNight;
    // Expected change in dB against the point source: 10 lg(Length / (1000 Va)) + 10 lg(passes per
    // hour). With no passes the second term is left out, as lg 0 has no value, and the night of
    // the first case stays at -33.01 dB.
    double day, night;
  } cases[] = {
      // 10 lg(10 / 20000) + 10 lg 100 = -13.01 dB by day; no traffic at night adds nothing.
      {20, 100, 0, 10 * std::log10(10.0 / 20000) + 20, 10 * std::log10(10.0 / 20000)},
      // A speed of 0 counts as 1 km/h: 10 lg(10 / 1000) + 20 = 0 dB.
      {0, 100, 10, 0, -20 + 10},
      {-5, 100, 10, 0, -20 + 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Va);
    TSoundObj& snd = AddSource(MakeXYZ(0, 0, 2));
    snd.GeomTip = kSoundLine;
    snd.InitialData.SoundTip = kSoundTipTransport;
    snd.InitialData.Road.RoadTip = kRoadTipSingleSource;
    snd.InitialData.Road.Va = c.Va;
    snd.InitialData.Road.Na = c.Na;
    snd.InitialData.Road.NaNight = c.NaNight;
    TCalcContext context = Context(false);
    // This length is the 10 in 10 / 20000: metres of the piece over metres driven in an hour.
    context.State(snd).LinePoint.Length = 10;
    const TDayNightVals piece = PieceLevels(snd, mic, context);
    for (int band = 0; band < kOktavCount; ++band) {
      EXPECT_NEAR(piece.Day.Okt[band] - point.Day.Okt[band], c.day, 1e-9) << band;
      EXPECT_NEAR(piece.Night.Okt[band] - point.Night.Okt[band], c.night, 1e-9) << band;
    }
    // The replacement of a speed of 0 or below by 1 km/h has to stay local to the calculation,
    // because the source object outlives it.
    EXPECT_EQ(snd.InitialData.Road.Va, c.Va) << "the source's own speed is never changed";
  }
}

// A piece gains 10 lg of its size: 10 m give 10 dB, 100 m2 give 20 dB. A size of 0 must give no
// gain, where the bare formula would give minus infinity.
TEST_F(PiecePower, LineAndAreaPiecesStandForTheirLengthAndArea) {
  const TMicrofObj& mic = AddMicrof(MakeXYZ(40, 0, 2));
  TCalcContext pointContext = Context(false);
  const TDayNightVals point = Propagate(AddSource(MakeXYZ(0, 0, 2)), mic, pointContext);
  const struct {
    const char* what;
    std::uint8_t geometry;
    double size;
    double gain;
  } cases[] = {
      {"a line piece of 10 m", kSoundLine, 10, 10},
      {"a line piece of no length", kSoundLine, 0, 0},
      {"an area piece of 100 m2", kSoundArea, 100, 20},
      {"an area piece of no area", kSoundArea, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TSoundObj& snd = AddSource(MakeXYZ(0, 0, 2));
    snd.GeomTip = c.geometry;
    TCalcContext context = Context(false);
    // Both records get the size so that one loop body serves lines and areas; GeomTip decides
    // which of them counts.
    context.State(snd).LinePoint.Length = c.size;
    context.State(snd).SurfacePoint.S = c.size;
    const TDayNightVals piece = PieceLevels(snd, mic, context);
    for (int band = 0; band < kOktavCount; ++band)
      EXPECT_NEAR(piece.Day.Okt[band] - point.Day.Okt[band], c.gain, 1e-9) << band;
  }
}

// With isMaxFromNearestPoint the maximum ignores the piece's size; without it the maximum grows
// with the area like the equivalent level, 10 lg 100 = 20 dB.
TEST_F(PiecePower, MaximumOfAPieceIsItsOwnOrThatOfTheNearestPoint) {
  const TMicrofObj& mic = AddMicrof(MakeXYZ(40, 0, 2));
  for (const bool fromNearest : {false, true}) {
    SCOPED_TRACE(fromNearest);
    TSoundObj& snd = AddSource(MakeXYZ(0, 0, 2));
    snd.GeomTip = kSoundArea;
    snd.InitialData.isMaxFromNearestPoint = fromNearest;
    snd.InitialData.MaxSpectr.Day.Okt.fill(130);
    snd.InitialData.MaxSpectr.Night.Okt.fill(130);
    TCalcContext withArea = Context(false);
    withArea.State(snd).SurfacePoint.S = 100;
    const TDayNightVals piece = PieceLevels(snd, mic, withArea);
    TCalcContext withoutArea = Context(false);
    // An area of 1 m2 adds 10 lg 1 = 0 dB, which makes this run the baseline for the 100 m2 piece.
    withoutArea.State(snd).SurfacePoint.S = 1;
    const TDayNightVals unit = PieceLevels(snd, mic, withoutArea);
    EXPECT_NEAR(piece.Day.MaxLa - unit.Day.MaxLa, fromNearest ? 0 : 20, 1e-9);
  }
}

TEST_F(PiecePower, MotorRoadPieceTakesTheGradientCorrection) {
  const TMicrofObj& mic = AddMicrof(MakeXYZ(40, 0, 2));
  TSoundObj& snd = AddSource(MakeXYZ(0, 0, 2));
  snd.GeomTip = kSoundLine;
  snd.InitialData.SoundTip = kSoundTipTransport;
  snd.InitialData.Road.RoadTip = kRoadTipMotorway;
  snd.InitialData.Road.MethodTip = 1;
  TCalcContext flatContext = Context(false);
  // Despite its name this piece is sloped, and both runs use it. What differs between them is the
  // CalcLa switch, set after the first run.
  TLinePoint& flat = flatContext.State(snd).LinePoint;
  flat.Length = 10;
  flat.pBeg = MakeXYZ(-5, 0, 0);
  // A rise of 0.6 m over 10 m of run is the 6 % passed to FindDUklon below.
  flat.pEnd = MakeXYZ(5, 0, 0.6);
  const TDayNightVals withoutCorrection = PieceLevels(snd, mic, flatContext);
  snd.InitialData.Road.CalcLa = true;
  TCalcContext slopedContext = Context(false);
  slopedContext.State(snd).LinePoint = flat;
  const TDayNightVals withCorrection = PieceLevels(snd, mic, slopedContext);
  const double correction = snd.InitialData.Road.FindDUklon(6);
  // With a correction of 0 the comparison below would hold even if the switch had no effect.
  ASSERT_NE(correction, 0) << "a 6 % gradient has a correction";
  EXPECT_NEAR(withCorrection.Day.Okt[3] - withoutCorrection.Day.Okt[3], correction, 1e-9);
}

// The two cuts before the path is traced: the free-field maximum (here a source at the point:
// the 1 kHz band alone, so that La equals it) against the background and against the maximum
// summed at the point so far, which the summation gives as an argument: the point's own levels
// (here louder still) play no part.
class EarlyCuts : public proptest::PointPropagationFixture {
 protected:
  // Sets up one case and returns its result. Source and receiver share a place, so no divergence
  // lowers the given level. Only the day gets a background and a running maximum, both 60 dB, so
  // the outcome depends on which periods the receiver's TimeTip makes the cut look at.
  TDayNightVals Cut(double level, int TimeTip, bool useFon, double lmaxDiff) {
    TSoundObj& snd = AddSource(MakeXYZ(0, 0, 2), 0);
    snd.Lw.Day.Okt[5] = level;
    snd.Lw.Night.Okt[5] = level;
    TMicrofObj& mic = AddMicrof(MakeXYZ(0, 0, 2), TimeTip);
    mic.TerrFon.Day.La = 60;
    // Were these 90 dB used in place of the summed argument, a level of 50 would lie 40 dB below
    // and be cut, and the "exactly 10 below" case would fail.
    mic.Lp.Day.MaxLa = 90;
    mic.Lp.Night.MaxLa = 90;
    TDayNightVals summed;
    summed.Day.MaxLa = 60;
    params().UseFon = useFon;
    params().LmaxDiff = lmaxDiff;
    // The protocol is on so that the caller can tell a cut, which leaves the sheet empty, from a
    // full calculation.
    TCalcContext context = Context(true);
    return Propagate(snd, mic, context, summed);
  }
};

TEST_F(EarlyCuts, FarBelowTheBackgroundOrTheRunningMaximumIsCut) {
  const struct {
    const char* what;
    double level;
    int TimeTip;
    bool useFon;
    // The margin in dB below the running maximum; 0 and -1 both switch this cut off.
    double lmaxDiff;
    // Expected RejectReason: 2 for the background, 4 for the running maximum, 0 for kept. The
    // comparison is strict: 60 - 49.9 = 10.1 is cut, 60 - 50 = 10 is not.
    int reason;
  } cases[] = {
      {"background: 49.9 by day", 49.9, 1, true, -1, 2},
      {"background: exactly 10 below is kept", 50, 1, true, -1, 0},
      {"background off", 40, 1, false, -1, 0},
      {"background: a day-and-night point needs both periods", 40, 0, true, -1, 0},
      {"background: a night point looks at the night", 40, 2, true, -1, 0},
      {"background: another period kind never cuts", 40, 5, true, -1, 0},
      {"running maximum: 49.9", 49.9, 1, false, 10, 4},
      {"running maximum: exactly 10 below is kept", 50, 1, false, 10, 0},
      {"running maximum off", 40, 1, false, 0, 0},
      {"running maximum: a day-and-night point needs both periods", 40, 0, false, 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one report, so the row counter starts again; otherwise rows of an earlier
    // case would count for this one.
    report().CurRow = 0;
    const TDayNightVals result = Cut(c.level, c.TimeTip, c.useFon, c.lmaxDiff);
    EXPECT_EQ(result.RejectReason, c.reason);
    if (c.reason != 0) {
      EXPECT_EQ(result.Day.La, 0);
      EXPECT_EQ(result.Night.La, 0);
      EXPECT_EQ(rowsWritten(), 0) << "a cut writes no row";
    } else {
      EXPECT_GT(rowsWritten(), 0);
    }
  }
}

TEST_F(PointPropagation, SourceInsideAnObstacleAddsNothingAndWritesNothing) {
  tracetest::AddBuilding(world, MakeXYZ(-5, -5, 0), MakeXYZ(5, 5, 10));
  const TSoundObj& snd = AddSource(MakeXYZ(0, 0, 2));
  const TMicrofObj& mic = AddMicrof(MakeXYZ(50, 0, 2));
  TCalcContext context = Context(true);
  const TDayNightVals result = Propagate(snd, mic, context);
  EXPECT_TRUE(result.isEmpty());
  // The reason stays 0 although nothing is added: the codes belong to the early cuts, so callers
  // cannot detect this outcome by the reason alone.
  EXPECT_EQ(result.RejectReason, 0);
  EXPECT_EQ(rowsWritten(), 0);
  EXPECT_FALSE(context.State(snd).Trace.Exists) << "the calculation's own trace";
}

TEST_F(PointPropagation, NoWayRoundTheObstacleWritesTheObstacleRowOnly) {
  // A hall with a wall across its whole width and above its ceiling: no way round inside it.
  TBody* hallBody = tracetest::AddBuilding(world, MakeXYZ(60, 0, 0), MakeXYZ(80, 10, 3));
  TFloor* storey = worldtest::AddStorey(*hallBody, 60, 0, 80, 10, 0, 3);
  TRoom* hall = worldtest::AddRoom(*storey, 60, 0, 80, 10, "hall");
  hall->Bodies.push_back(tracetest::AddBox(world, kBodyScreen, MakeXYZ(69.9, -1, 0), MakeXYZ(70.1, 11, 4)));
  for (const bool gost : {true, false}) {
    SCOPED_TRACE(gost);
    params().UseGOST56234 = gost;
    TSoundObj& snd = AddSource(MakeXYZ(63, 5, 1.5));
    // The parent room keeps the search inside the hall; outdoors a way over or beside the wall
    // could be found.
    snd.ParentRoom = hall;
    const TMicrofObj& mic = AddMicrof(MakeXYZ(77, 5, 1.5));
    report().CurRow = 0;
    TCalcContext context = Context(true);
    const TDayNightVals result = Propagate(snd, mic, context);
    EXPECT_TRUE(result.isEmpty());
    const int last = rowsWritten();
    // At least two rows are needed, so that the header and the obstacle row checked below are
    // different rows.
    ASSERT_GT(last, 1);
    EXPECT_EQ(cell(1, 1).rfind("Источник шума: Q", 0), 0u) << "the header comes first";
    EXPECT_EQ(cell(last, 1), "Источник внутри препятствия. Не принят к расчёту.");
    EXPECT_EQ(sheet().Format(last, 1).Font.ColorIndex, 3);
    EXPECT_TRUE(merged(last, 1, last, 15));
    for (int row = 1; row < last; ++row)
      EXPECT_EQ(cell(row, 1).find("Уровни звукового давления от источника"), std::string::npos) << "no final rows";
  }
}

// The sight line runs 1 m above the ground and the screen is 6 m high, reaching 50 m to each side,
// so the detours are long. Each band must lose more than 4 dB against the free field, under both
// settings of UseGOST56234.
TEST_F(PointPropagation, ScreenLowersTheLevel) {
  tracetest::AddBox(world, kBodyScreen, MakeXYZ(19.9, -50, 0), MakeXYZ(20.1, 50, 6));
  const TSoundObj& snd = AddSource(MakeXYZ(0, 0, 1));
  const TMicrofObj& mic = AddMicrof(MakeXYZ(40, 0, 1));
  for (const bool gost : {true, false}) {
    params().UseGOST56234 = gost;
    TCalcContext context = Context(false);
    const TDayNightVals screened = Propagate(snd, mic, context);
    const TOktavArray free = FreeField(snd, mic, MakeXYZ(0, 0, 1), 100);
    EXPECT_TRUE(context.State(snd).Trace.HasTraces);
    for (int band = 0; band < kOktavCount; ++band) EXPECT_LT(screened.Day.Okt[band], free[band] - 4) << band;
  }
}

// Writing the protocol must not touch the numbers, so the levels are compared exactly and not
// within a tolerance. The pulse flag, the maximum spectrum and a screen short enough to pass at
// its sides bring more terms into the comparison.
TEST_F(PointPropagation, ResultIsTheSameWithAndWithoutProtocol) {
  tracetest::AddBox(world, kBodyScreen, MakeXYZ(19.9, -5, 0), MakeXYZ(20.1, 5, 6));
  TSoundObj& snd = AddSource(MakeXYZ(0, 0, 1));
  snd.InitialData.isPulse = true;
  snd.InitialData.MaxSpectr.Day.Okt.fill(105);
  const TMicrofObj& mic = AddMicrof(MakeXYZ(40, 3, 1));
  TCalcContext quiet = Context(false);
  const TDayNightVals without = Propagate(snd, mic, quiet);
  TCalcContext writing = Context(true);
  const TDayNightVals with = Propagate(snd, mic, writing);
  // Shows that the second run really wrote its rows; otherwise two quiet runs would be compared.
  EXPECT_GT(rowsWritten(), 10);
  EXPECT_EQ(with.Day.Okt, without.Day.Okt);
  EXPECT_EQ(with.Night.Okt, without.Night.Okt);
  EXPECT_EQ(with.Day.MaxLa, without.Day.MaxLa);
}

TEST_F(PointPropagation, AFailureEndsTheSourcesContributionRecorded) {
  TSoundObj& snd = AddSource(MakeXYZ(0, 0, 2));
  snd.Visible = true;
  const TMicrofObj& mic = AddMicrof(MakeXYZ(30, 0, 2));
  // A report without a sheet fails at the first row.
  TCalcContext context = Context(true);
  // Taken away after the context is made, so the failure comes while a row is being written, in
  // the middle of the calculation.
  report().CurSheet = nullptr;
  TDayNightVals result;
  EXPECT_THROW(ISOAirReduce(snd, result, MakeXYZ(0, 0, 2), mic, TDayNightVals{}, "Q", context), EExcelReportError)
      << "the point's path goes on to the source's boundary";
  // AirReduce is the boundary: it catches what ISOAirReduce lets through, returns an empty result
  // with no partly filled bands, and records the source's name.
  result = AirReduce(snd, mic, TDayNightVals{}, context);
  EXPECT_TRUE(result.isEmpty());
  EXPECT_EQ(result.Day.Okt, TOktavArray{});
  // Both calls used this context, yet the name is expected once.
  EXPECT_EQ(context.FailedContributions(), std::vector<std::string>{snd.Name}) << "the point is marked";
}

// For a piece at a ShortRoads receiver the detail rows are switched off during the call and
// restored after it. Without the restoring, later sources calculated with the same context would
// lose their rows.
TEST_F(PointPropagation, ShortRoadsHoldsTheDetailRowsOnlyAroundTheCall) {
  TSoundObj& snd = AddSource(MakeXYZ(0, 0, 2));
  snd.GeomTip = kSoundArea;
  TMicrofObj& mic = AddMicrof(MakeXYZ(30, 0, 2));
  mic.ShortRoads = true;
  TCalcContext context = Context(true);
  context.State(snd).SurfacePoint.S = 4;
  TDayNightVals result;
  ISOAirReduce(snd, result, MakeXYZ(0, 0, 2), mic, TDayNightVals{}, "Q_экв(1)", context);
  EXPECT_GT(result.Day.La, 0);
  EXPECT_EQ(rowsWritten(), 0) << "an equivalent point at a ShortRoads point writes no row";
  EXPECT_TRUE(context.ProtocolDetail()) << "the detail rows come back";
  // A point source at the same point writes its rows.
  TCalcContext pointContext = Context(true);
  Propagate(AddSource(MakeXYZ(0, 0, 2)), mic, pointContext);
  // The piece left the count at 0, so these rows come from the point source: ShortRoads silences
  // pieces, not point sources.
  EXPECT_GT(rowsWritten(), 0);
}

}  // namespace
