/*
 * Pins down the level reduction Abar that a barrier gives, from the single-value formula up to the
 * full calculation with its report rows. OverBarrierAbar is checked with plain numbers and
 * BarrierTotalOf with hand-filled path records. The fixture tests build a trace from S to R, hang
 * edges on its sides with SetPath and run CalcScreeningAbar through the Barrier helper. Switches
 * in params() and microf must be set before that call, and the rows it writes are then read back
 * by position from the shared report.
 */
#include "noise/propagation/BarrierAttenuation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/PropagationTestSupport.h"
#include "noise/propagation/ScreeningPaths.h"
#include "noise/propagation/ScreeningTestSupport.h"

namespace {

using proptest::MakeTrace;
using proptest::SetPath;

// S and R lie 100 m apart at the same height, so an edge at x = 50 is midway, a change in z moves
// it over or under the line, and a change in y moves it to the side: positive y is left, negative
// y is right.
const TXYZ S = MakeXYZ(0, 0, 1);
const TXYZ R = MakeXYZ(100, 0, 1);

class BarrierAttenuation : public proptest::ProtocolFixture {
 protected:
  BarrierAttenuation() : sound(&world), microf(&world) {
    // The baseline has no cap and no strict treatment of negative ground terms; a test that needs
    // the cap turns Use2025 on itself.
    params().Use2025 = false;
    params().UseStrictGOST56234 = false;
    noGround.Clear();
    // Marked as present, so it stands for a ground term of zero rather than for a missing one.
    noGround.isempty = false;
  }

  // The trace is passed as modifiable, so tests build a new one for each scene. Rows are off by
  // default, which lets a test compute a comparison level without disturbing the rows it has yet
  // to check.
  TSoundVals Barrier(TTraceResult& trace, const TSoundVals& Agr, bool rows = false) {
    TSoundVals Abar;
    CalcScreeningAbar(Abar, trace, sound, microf, Agr, Context(rows));
    return Abar;
  }
  // The same Agr in each band lets a test subtract one number from a whole table of Dz.
  static TSoundVals Ground(double Agr) {
    TSoundVals ground;
    ground.Clear();
    ground.Okt.fill(Agr);
    ground.isempty = false;
    return ground;
  }

  TSoundObj sound;
  TMicrofObj microf;
  TSoundVals noGround;
};

TEST(BarrierAbar, OverTheBarrier) {
  struct Case {
    double Dz, Agr;
    bool strict;
    double Abar;
  };
  // 18 - 4 = 14 either way. With Agr = -1.5 the plain form gives 18 + 1.5 = 19.5, while strict
  // counts the negative term as zero and gives 18. 3 - 4 would be negative and ends at 0. A Dz of
  // 0 or -1 gives 0 even with Agr = -2, so a negative ground term cannot create attenuation where
  // nothing is screened.
  const std::vector<Case> cases = {
      {18, 4, false, 14},    {18, 4, true, 14},   {18, -1.5, false, 19.5}, {18, -1.5, true, 18},
      {3, 4, false, 0},      {3, 4, true, 0},     {0, -2, false, 0},       {-1, -2, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(OverBarrierAbar(c.Dz, c.Agr, c.strict), c.Abar) << c.Dz << " " << c.Agr << " " << c.strict;
}

// The barrier variant's total from hand-made recorded paths alone: each path's side, e and Dz, the
// direct way's ground term and the cap in force before the first path. The expected totals were
// worked out apart from the code: Abar = min(Dz, cap) - Agr over or under, Dz beside, the paths'
// Abar combined by the inverse energy sum; a thick path raises the cap for itself and the paths
// recorded after it only.
TEST(BarrierRecords, BarrierTotalByPaths) {
  struct RecordedPath {
    TScreeningSide side;
    double e, Dz;
  };
  struct Given {
    double Agr;
    bool strict;
    double cap;
  };
  // recordedDz holds the Dz left in the records after the cap has acted, in path order; capped
  // tells whether some path was really cut.
  struct Expected {
    double total;
    std::vector<double> recordedDz;
    double capAfter;
    bool capped;
  };
  struct Case {
    const char* name;
    std::vector<RecordedPath> paths;
    Given given;
    Expected expected;
  };
  const auto Up = TScreeningSide::Up;
  const auto Left = TScreeningSide::Left;
  const auto Right = TScreeningSide::Right;
  const auto Down = TScreeningSide::Down;
  const double none = kNoScreeningCap;
  // -10·lg(10^(-a/10) + 10^(-b/10)) of the paths' Abar a and b.
  const double sum18and15 = 13.235651375635147;
  const double sum15and21 = 14.026772062913047;
  const double sum22and24 = 19.875573972056603;
  // In the fourth case the upper Dz of 23 is cut to 20 and loses 2, giving 18, which combines with
  // 15; the thick left path then lifts the cap to 25, too late for the first. In the fifth the
  // thick path comes first, so 23 stays whole and gives 21. In the last, 3 - 4 ends at 0, and
  // combining 0 with 15 would give about -0.14, yet the total expected is 0.
  const std::vector<Case> cases = {
      {"one upper path, the ground taken off", {{Up, 0, 18}}, {4, false, none}, {14, {18}, none, false}},
      {"an upper path over the cap", {{Up, 0.5, 23}}, {2, false, 20}, {18, {20}, 20, true}},
      {"a thick upper path raises its own cap", {{Up, 2, 23}}, {2, false, 20}, {21, {23}, 25, false}},
      {"a later thick path leaves the cap of the earlier one",
       {{Up, 0.5, 23}, {Left, 2, 15}},
       {2, false, 20},
       {sum18and15, {20, 15}, 25, true}},
      {"an earlier thick path raises the cap of the later one",
       {{Left, 2, 15}, {Down, 0.5, 23}},
       {2, false, 20},
       {sum15and21, {15, 23}, 25, false}},
      {"lateral paths are neither capped nor lose the ground",
       {{Left, 0, 22}, {Right, 0, 24}},
       {3, false, 20},
       {sum22and24, {22, 24}, 20, false}},
      {"a negative ground term adds to Dz", {{Up, 0, 18}}, {-1.5, false, none}, {19.5, {18}, none, false}},
      {"strict, a negative ground term adds nothing",
       {{Up, 0, 18}},
       {-1.5, true, none},
       {18, {18}, none, false}},
      {"without the cap a thick path raises none", {{Up, 2, 30}}, {2, false, none}, {28, {30}, none, false}},
      {"a path of no screening leaves none",
       {{Up, 0, 3}, {Left, 0, 15}},
       {4, false, 20},
       {0, {3, 15}, 20, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBarrierOutcome outcome;
    // The starting cap travels in the outcome itself, so it has to be set before the total is
    // taken.
    outcome.Cap = c.given.cap;
    for (const RecordedPath& recorded : c.paths) {
      TBarrierPath barrier;
      barrier.Path.Side = recorded.side;
      barrier.Path.e = recorded.e;
      barrier.Path.Dz.fill(recorded.Dz);
      outcome.Paths.push_back(barrier);
    }
    TOktavArray Agr{};
    Agr.fill(c.given.Agr);
    // Besides returning the total, this call updates the outcome: it cuts the recorded Dz and sets
    // Cap and Capped, which the checks below read.
    const TOktavArray total = BarrierTotalOf(outcome, Agr, c.given.strict);
    const Expected& expected = c.expected;
    for (int band = 0; band < kOktavCount; ++band)
      EXPECT_NEAR(total[band], expected.total, 1e-9) << "band " << band;
    EXPECT_EQ(outcome.Cap, expected.capAfter);
    EXPECT_EQ(outcome.Capped, expected.capped);
    ASSERT_EQ(outcome.Paths.size(), expected.recordedDz.size());
    // Each record was filled with one Dz for all bands, so looking at the last band is enough.
    for (std::size_t i = 0; i < expected.recordedDz.size(); ++i)
      EXPECT_EQ(outcome.Paths.begin()[i].Path.Dz.back(), expected.recordedDz[i]) << "path " << i;
  }
}

TEST_F(BarrierAttenuation, OneEdgeTakesTheGroundOff) {
  TTraceResult trace = MakeTrace(S, R);
  SetPath(trace.UpTrace, trace, {MakeXYZ(50, 0, 6)});
  const TSoundVals Abar = Barrier(trace, Ground(2));
  EXPECT_FALSE(Abar.isempty);
  // Dz before the ground comes off, for a detour of 2·√(50² + 5²) - 100, about 0.50 m. The last
  // value may exceed 20 because Use2025 is off; the same edge is cut in TheCapActsOnTheUpperPath.
  const TOktavArray Dz = {5.70, 6.47, 7.67, 9.40, 11.59, 14.12, 16.87, 19.74, 22.68};
  for (int band = 0; band < kOktavCount; ++band) EXPECT_NEAR(Abar.Okt[band], Dz[band] - 2, 0.005);
}

// Of a path over and a path under the obstacle only the one over it is computed, printed and
// combined; the trace keeps both.
TEST_F(BarrierAttenuation, TheUpperPathAloneOfUpperAndLower) {
  TTraceResult both = MakeTrace(S, R);
  SetPath(both.UpTrace, both, {MakeXYZ(50, 0, 6)});
  SetPath(both.DownTrace, both, {MakeXYZ(50, 0, -3)});
  TTraceResult upper = MakeTrace(S, R);
  SetPath(upper.UpTrace, upper, {MakeXYZ(50, 0, 6)});
  microf.ShortDifractions = true;
  const TSoundVals Abar = Barrier(both, noGround, true);
  // The second run writes no rows, so the count checked below belongs to the first run alone.
  EXPECT_EQ(Abar.Okt, Barrier(upper, noGround).Okt);
  EXPECT_FALSE(both.DownTrace.OffTrace);
  ASSERT_EQ(rowsWritten(), 2) << "the title and the upper path, no total";
  EXPECT_EQ(cell(2, 1), "Снижение уровня звукового давления препятствием сверху от трассы ИШ-РТ, Abar_верх., дБ");

  // The lower path gives way only to an upper one; dropped unconditionally, it would leave this
  // scene unscreened.
  TTraceResult lower = MakeTrace(S, R);
  SetPath(lower.DownTrace, lower, {MakeXYZ(50, 0, -3)});
  EXPECT_GT(Barrier(lower, noGround).Okt[8], 0) << "a lone lower path counts";
}

// The edges are 0.2 m apart, so both the source-side and the receiver-side point become the first
// edge. That makes e zero instead of 0.20 and C3 equal to 1 in each band. A single path gets no
// total row, hence the title, the wavelengths and six path rows.
TEST_F(BarrierAttenuation, EdgesWithinThirtyCentimetresAreOne) {
  TTraceResult trace = MakeTrace(S, R);
  SetPath(trace.UpTrace, trace, {MakeXYZ(50, 0, 6), MakeXYZ(50.2, 0, 6)});
  Barrier(trace, noGround, true);
  ASSERT_EQ(rowsWritten(), 1 + 1 + 6);
  EXPECT_EQ(cell(3, 3), "Pss(x,y,z) = (50.00,0.00,6.00)");
  EXPECT_EQ(cell(3, 4), "Psr(x,y,z) = (50.00,0.00,6.00)");
  EXPECT_EQ(cell(3, 9), "e = 0.00 м");
  EXPECT_EQ(bands(5), std::vector<std::string>(9, "1.0")) << "C3";
}

// Under Use2025 the Dz of a path over the obstacle is cut to the cap before Agr comes off; a
// lateral path's Dz is not cut, nor is the total.
TEST_F(BarrierAttenuation, TheCapActsOnTheUpperPath) {
  params().Use2025 = true;
  TTraceResult trace = MakeTrace(S, R);
  SetPath(trace.UpTrace, trace, {MakeXYZ(50, 0, 6)});
  SetPath(trace.LeftTrace, trace, {MakeXYZ(50, 5, 1)});
  Barrier(trace, Ground(1), true);
  // Title, wavelength, two paths of six rows, the total.
  ASSERT_EQ(rowsWritten(), 1 + 1 + 12 + 1);
  EXPECT_EQ(cell(2, 1), "Длина звуковой волны для среднегеометрической частоты октавной полосы, λ, м");
  // Rows 3 to 8 belong to the upper path and 9 to 14 to the left one; column 13 is the last of the
  // nine bands.
  EXPECT_TRUE(merged(3, 1, 8, 1));
  EXPECT_EQ(cell(7, 2), "Dz, дБ (с учётом ограничения эффективности экрана: 20 дБ)");
  EXPECT_EQ(cell(7, 13), "20.0");
  EXPECT_EQ(cell(8, 2), "Снижение УЗД, Abar, дБ");
  EXPECT_EQ(cell(8, 4), "ф-ла (12) [10]");
  // The cap acts first: 20 - 1 = 19. Taking the ground off before cutting would leave 20.
  EXPECT_EQ(cell(8, 13), "19.0");
  EXPECT_EQ(cell(9, 1), "Препятствие слева от трассы ИШ-РТ");
  EXPECT_EQ(cell(13, 2), "Dz, дБ");
  EXPECT_EQ(cell(13, 13), "23.8");
  EXPECT_EQ(cell(14, 4), "ф-ла (13) [10]");
  EXPECT_EQ(cell(14, 13), "23.8") << "no ground term beside the obstacle";
  EXPECT_EQ(cell(15, 1), "Общее снижение уровня звука препятствием Abar, дБ");
  EXPECT_EQ(cell(15, 4), "Эн.сумма(-Abar_i)");
}

TEST_F(BarrierAttenuation, ThickObstacleRaisesTheCap) {
  params().Use2025 = true;
  TTraceResult trace = MakeTrace(S, R);
  // The two edges are 10 m apart, too far to merge, so the path counts as thick and its cap is 25
  // instead of 20. With zero ground the capped Dz is Abar itself, which allows the exact
  // comparison.
  SetPath(trace.UpTrace, trace, {MakeXYZ(45, 0, 6), MakeXYZ(55, 0, 6)});
  const TSoundVals Abar = Barrier(trace, noGround, true);
  EXPECT_EQ(Abar.Okt[8], 25);
  EXPECT_EQ(cell(7, 2), "Dz, дБ (с учётом ограничения эффективности экрана: 25 дБ)");
}

TEST_F(BarrierAttenuation, ShortFormCaptions) {
  microf.ShortDifractions = true;
  struct Case {
    TScreeningSide side;
    TXYZ edge;
    std::string screened, nearMiss, formula;
  };
  const std::vector<Case> cases = {
      {TScreeningSide::Up, MakeXYZ(50, 0, 1.5), "препятствием сверху от трассы ИШ-РТ, Abar_верх.",
       "на пути над экраном, Abar_верх.", "ф-ла (12) [10]"},
      {TScreeningSide::Left, MakeXYZ(50, 3, 1), "препятствием слева от трассы ИШ-РТ, Abar_лев.",
       "на пути слева от экрана, Abar_лев.", "ф-ла (13) [10]"},
      {TScreeningSide::Right, MakeXYZ(50, -3, 1), "препятствием справа от трассы ИШ-РТ, Abar_прав.",
       "на пути справа от экрана, Abar_прав.", "ф-ла (13) [10]"},
      {TScreeningSide::Down, MakeXYZ(50, 0, 0.5), "препятствием снизу от трассы ИШ-РТ, Abar_низ.",
       "на пути под экраном, Abar_низ.", "ф-ла (12) [10]"},
  };
  for (const Case& c : cases) {
    for (bool nearMiss : {false, true}) {
      SCOPED_TRACE(c.screened + (nearMiss ? " near-miss" : ""));
      // Starts each scene at the top of the sheet again, so the fixed row numbers below refer to
      // this scene.
      report().CurRow = 0;
      TTraceResult trace = MakeTrace(S, R, nearMiss);
      SetPath(PathOf(trace, c.side), trace, {c.edge});
      const TSoundVals Abar = Barrier(trace, noGround, true);
      // A near miss that screens nothing writes no rows, so the caption checks make sense only
      // once some band is above zero.
      ASSERT_TRUE(AnyBandAboveZero(Abar.Okt));
      EXPECT_EQ(cell(2, 1), "Снижение уровня звукового давления " + (nearMiss ? c.nearMiss : c.screened) + ", дБ");
      EXPECT_EQ(cell(2, 3).substr(0, 4), "z = ");
      EXPECT_NE(cell(2, 3).find("м (разность путей)"), std::string::npos);
      EXPECT_EQ(cell(2, 4), c.formula);
      EXPECT_EQ(bands(2)[8], FormatFloat("##0.0", Abar.Okt[8]));
      EXPECT_EQ(rowsWritten(), nearMiss ? 3 : 2);
    }
  }
}

TEST_F(BarrierAttenuation, RowsOnlyWithBothSwitchCopies) {
  for (bool shortForm : {true, false}) {
    microf.ShortDifractions = shortForm;
    ExpectRowsOnlyWithBothSwitches([&](const TCalcContext& context) {
      // The trace is rebuilt for each switch combination, and the level has to be there whether or
      // not rows are written.
      TTraceResult trace = MakeTrace(S, R);
      SetPath(trace.UpTrace, trace, {MakeXYZ(50, 0, 6)});
      TSoundVals Abar;
      CalcScreeningAbar(Abar, trace, sound, microf, noGround, context);
      EXPECT_FALSE(Abar.isempty);
    });
  }
}

TEST_F(BarrierAttenuation, NearMissWithNothingScreenedWritesNoRows) {
  TTraceResult trace = MakeTrace(S, R, true);
  // An edge 14 m off the line is too far for a near miss to screen any band. The result is still a
  // computed one, zero but not empty, unlike the result for a trace with no path at all.
  SetPath(trace.UpTrace, trace, {MakeXYZ(50, 0, 15)});
  const TSoundVals Abar = Barrier(trace, noGround, true);
  EXPECT_FALSE(Abar.isempty);
  EXPECT_EQ(Abar.Okt, TOktavArray{});
  EXPECT_EQ(rowsWritten(), 0);
}

TEST_F(BarrierAttenuation, NoPathLeavesItEmptyAndAFailureReachesTheCaller) {
  TTraceResult none = MakeTrace(S, R);
  EXPECT_TRUE(Barrier(none, noGround, true).isempty);
  EXPECT_EQ(rowsWritten(), 0);

  // An attenuation ended empty would let the path pass unscreened; the calculation records it.
  report().Quit();
  TTraceResult trace = MakeTrace(S, R);
  SetPath(trace.UpTrace, trace, {MakeXYZ(50, 0, 6)});
  // Rows must be requested here, since the failure comes from writing to the report that was
  // closed above.
  EXPECT_THROW(Barrier(trace, noGround, true), EExcelReportError);
}

TEST_F(BarrierAttenuation, MirrorScenesGiveEqualLevels) {
  for (bool nearMiss : {false, true}) {
    TTraceResult left = MakeTrace(S, R, nearMiss);
    SetPath(left.UpTrace, left, {MakeXYZ(50, 0, 2)});
    SetPath(left.LeftTrace, left, {MakeXYZ(50, 6, 1)});
    TTraceResult right = MakeTrace(S, R, nearMiss);
    SetPath(right.UpTrace, right, {MakeXYZ(50, 0, 2)});
    SetPath(right.RightTrace, right, {MakeXYZ(50, -6, 1)});
    // Compared exactly, not within a tolerance: swapping y = 6 for y = -6 must not change the sum
    // with the upper path even in the last digit.
    EXPECT_EQ(Barrier(left, noGround).Okt, Barrier(right, noGround).Okt) << nearMiss;
  }
}

}  // namespace
