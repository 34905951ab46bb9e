/*
 * Checks how CalcScreeningDz turns the paths around an obstacle into reductions for nine octave
 * bands and, when asked, into report rows. A test builds a trace by hand with MakeTrace, opens
 * paths with SetPath, runs the calculation and compares levels and cells. The switches in params()
 * and the row counter in report() belong to the fixture, so a test sets them before the call.
 * Numbers are checked against geometry simple enough to work out by hand, and the report cells
 * repeat the same values in rounded form.
 */
#include "noise/propagation/Screening.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "noise/propagation/PropagationTestSupport.h"
#include "noise/propagation/ScreeningTestSupport.h"

namespace {

using proptest::MakeTrace;
using proptest::SetPath;

// The direct distance is exactly 100 m along x, so the path difference z is a path's length less
// 100. Positive y is the left side on the way from S to R, negative y the right.
const TXYZ S = MakeXYZ(0, 0, 1);
const TXYZ R = MakeXYZ(100, 0, 1);

class Screening : public proptest::ProtocolFixture {
 protected:
  // Use2025 is read from params() at the moment of the call, so a test has to set it first. The
  // trace is passed by non-const reference because the calculation may switch off its paths.
  TSoundVals Screen(TTraceResult& trace, bool shortForm, bool rows) {
    TSoundVals Dz;
    CalcScreeningDz(Dz, trace, params().Use2025, shortForm, Context(rows));
    return Dz;
  }
  TSoundVals Screen(TTraceResult& trace) { return Screen(trace, true, false); }
};

TEST_F(Screening, OneEdgeWithoutTheCap) {
  params().Use2025 = false;
  TTraceResult trace = MakeTrace(S, R);
  SetPath(trace.UpTrace, trace, {MakeXYZ(50, 0, 6)});
  const TSoundVals Dz = Screen(trace, true, true);
  EXPECT_FALSE(Dz.isempty);
  // Two legs of 50.249 m give z = 0.499 m. At 31.5 Hz the wavelength is 340 / 31.5 = 10.79 m, so
  // 20 / 10.79 * 0.499 * 0.78 (Kmet) = 0.72 and 10 lg(3 + 0.72) = 5.70 dB.
  const TOktavArray expected = {5.70, 6.47, 7.67, 9.40, 11.59, 14.12, 16.87, 19.74, 22.68};
  for (int band = 0; band < kOktavCount; ++band) EXPECT_NEAR(Dz.Okt[band], expected[band], 0.005);
  // The reduction is given by band only; no A-weighted figure is derived from it here.
  EXPECT_EQ(Dz.La, 0);
  // Title and the short row of the one path; no total, no cap.
  ASSERT_EQ(rowsWritten(), 2);
  EXPECT_EQ(cell(2, 1), "Снижение уровня звукового давления препятствием сверху от трассы ИШ-РТ, Dz1, дБ");
  EXPECT_EQ(cell(2, 3), "z = 0.50м (разность путей)");
  EXPECT_EQ(cell(2, 4), "ф-лы (14-18) [10]");
  EXPECT_EQ(bands(2), (std::vector<std::string>{"5.7", "6.5", "7.7", "9.4", "11.6", "14.1", "16.9", "19.7", "22.7"}));
}

TEST_F(Screening, TheCapActsOnTheTotal) {
  struct Case {
    std::string name;
    bool use2025;
    std::vector<TXYZ> edges;
    double cap;  // 0: not capped
  };
  // Band 8 would exceed either cap: 22.68 dB for the single edge, as in the test above, and about
  // 28 dB for two edges 10 m apart. The number of edges picks 20 or 25, and the thick obstacle
  // without Use2025 keeps its full value.
  const std::vector<Case> cases = {
      {"single edge: 20 dB", true, {MakeXYZ(50, 0, 6)}, 20},
      {"thick obstacle: 25 dB", true, {MakeXYZ(45, 0, 6), MakeXYZ(55, 0, 6)}, 25},
      {"no cap without the switch", false, {MakeXYZ(45, 0, 6), MakeXYZ(55, 0, 6)}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    params().Use2025 = c.use2025;
    // The cases share one report, so the row counter goes back to 0 and each case finds its title
    // in row 1 again.
    report().CurRow = 0;
    TTraceResult trace = MakeTrace(S, R);
    SetPath(trace.UpTrace, trace, c.edges);
    const TSoundVals Dz = Screen(trace, true, true);
    if (c.cap > 0) {
      EXPECT_EQ(Dz.Okt[8], c.cap);
      ASSERT_EQ(rowsWritten(), 3);
      EXPECT_EQ(cell(3, 1), "Общее снижение уровня звука препятствием с учётом ограничения (" +
                                std::to_string(static_cast<int>(c.cap)) + " дБ) для октавных полос Dz, дБ");
      EXPECT_EQ(cell(3, 4), "Раздел 7.4 [10]");
      EXPECT_TRUE(merged(3, 1, 3, 3));
    } else {
      EXPECT_GT(Dz.Okt[8], 25);
      EXPECT_EQ(rowsWritten(), 2) << "row 7 is never written";
    }
  }
}

// A screen 5 m wide: the lateral paths screen nothing where the wave is longer (31.5 and 63 Hz
// at 340 m/s), and a path of 0 dB zeroes the total in its band.
TEST_F(Screening, LateralPathsAroundANarrowScreen) {
  params().Use2025 = false;
  TTraceResult trace = MakeTrace(S, R);
  SetPath(trace.UpTrace, trace, {MakeXYZ(50, 0, 6)});
  SetPath(trace.LeftTrace, trace, {MakeXYZ(50, 2.5, 1)});
  SetPath(trace.RightTrace, trace, {MakeXYZ(50, -2.5, 1)});
  const TSoundVals Dz = Screen(trace, false, true);
  // The lateral paths give 0 dB and the upper one 5.70, so -10 lg(1 + 1 + 0.27) would be -3.6 dB.
  // The total has to stop at 0, or the screen would amplify the sound.
  EXPECT_EQ(Dz.Okt[0], 0);
  EXPECT_EQ(Dz.Okt[1], 0);
  // At 125 Hz the wavelength is 340 / 125 = 2.72 m, shorter than the 5 m screen, so the lateral
  // paths screen as well.
  EXPECT_GT(Dz.Okt[2], 0);

  // Title, wavelength, criterion, three paths of five rows, the total.
  ASSERT_EQ(rowsWritten(), 1 + 2 + 15 + 1);
  EXPECT_TRUE(merged(1, 1, 1, 15));
  EXPECT_TRUE(sheet().Format(1, 1).Font.Bold);
  EXPECT_EQ(cell(2, 1), "Длина звуковой волны для среднегеометрической частоты октавной полосы, λ, м");
  EXPECT_TRUE(merged(2, 1, 2, 4));
  // The nine bands fill columns 5 to 13: 340 / 31.5 = 10.79 m comes first and 340 / 8000 = 0.0425
  // m last.
  EXPECT_EQ(cell(2, 5), "10.79");
  EXPECT_EQ(cell(2, 13), "0.04");
  EXPECT_EQ(cell(3, 1), "Критерий наличия экранирования в горизонтальной плоскости");
  // The width is the span between the two lateral edges, 2.5 + 2.5 m.
  EXPECT_EQ(cell(3, 2), "Горизонтальный размер экрана,\nlэкр = 5.00 м");
  EXPECT_EQ(cell(3, 4), "lэкр > λ");
  EXPECT_EQ(bands(3), (std::vector<std::string>{"нет", "нет", "да", "да", "да", "да", "да", "да", "да"}));
  // The upper path is not cut by the screen's width; the left one is (rows 9 to 13).
  EXPECT_EQ(cell(4, 1), "Препятствие сверху от трассы ИШ-РТ");
  // A path's reduction stands in the last of its five rows, so row 8 belongs to the upper path and
  // row 13 to the left one.
  EXPECT_NE(cell(8, 5), "0.0");
  EXPECT_EQ(cell(9, 1), "Препятствие слева от трассы ИШ-РТ");
  EXPECT_EQ(cell(13, 5), "0.0");
  EXPECT_EQ(cell(13, 6), "0.0");
  EXPECT_NE(cell(13, 7), "0.0");
  EXPECT_EQ(cell(14, 1), "Препятствие справа от трассы ИШ-РТ");
  EXPECT_EQ(cell(19, 1), "Общее снижение уровня звука препятствием Dz, дБ");
  EXPECT_EQ(cell(19, 4), "Эн.сумма(-Dzi)");
  EXPECT_EQ(cell(19, 5), "0.0");
}

TEST_F(Screening, FullFormOfOnePath) {
  params().Use2025 = false;
  TTraceResult trace = MakeTrace(S, R);
  SetPath(trace.UpTrace, trace, {MakeXYZ(45, 0, 6), MakeXYZ(55, 0, 6)});
  Screen(trace, false, true);
  ASSERT_EQ(rowsWritten(), 6) << "no wavelength rows without both lateral paths";
  EXPECT_TRUE(merged(2, 1, 6, 1));
  EXPECT_EQ(cell(2, 1), "Препятствие сверху от трассы ИШ-РТ");
  EXPECT_EQ(cell(2, 2), "Промежуточные точки:");
  EXPECT_EQ(cell(2, 3), "Pss(x,y,z) = (45.00,0.00,6.00)");
  EXPECT_EQ(cell(2, 4), "Psr(x,y,z) = (55.00,0.00,6.00)");
  // Either end leg is sqrt(45 * 45 + 5 * 5) = 45.28 m, and 45.28 + 10 + 45.28 - 100 = 0.55 m is
  // the path difference shown further on.
  EXPECT_EQ(cell(2, 5), "dss = 45.28 м");
  EXPECT_EQ(cell(2, 7), "dsr = 45.28 м");
  EXPECT_EQ(cell(2, 9), "e = 10.00 м");
  EXPECT_EQ(cell(2, 11), "z = 0.55 м");
  EXPECT_TRUE(merged(2, 5, 2, 6));
  EXPECT_TRUE(merged(2, 11, 2, 12));
  EXPECT_DOUBLE_EQ(sheet().Format(2, 3).Font.Size, 7);
  EXPECT_DOUBLE_EQ(sheet().Format(2, 11).Font.Size, 7);
  EXPECT_EQ(cell(3, 2), "Константа С2, учитывающая эффект отражения от земли возле экрана");
  EXPECT_TRUE(merged(3, 2, 3, 4));
  EXPECT_EQ(cell(3, 5), "20.0");
  EXPECT_EQ(cell(4, 2), "Константа С3 (дифракция на кромках)");
  EXPECT_EQ(cell(4, 4), "ф-ла (15) [10]");
  // At 8000 Hz the wave is short against the 10 m between the edges: 5 * 0.0425 / 10 = 0.021,
  // whose square hardly changes 1 / (1/3), so C3 rounds to 3.0.
  EXPECT_EQ(cell(4, 13), "3.0");
  EXPECT_EQ(cell(5, 2), "Kmet (влияние метеоусловий)");
  EXPECT_EQ(cell(5, 4), "ф-ла (18) [10]");
  EXPECT_EQ(cell(5, 5), "0.8");
  const auto runs = sheet().FontRuns(5, 2);
  ASSERT_GE(runs.size(), 2u);
  // Character positions count from 1. Letters 2 to 4 of Kmet are lowered, while the K and the
  // space after the index stay plain; checking both neighbours catches a run that is off by one.
  EXPECT_EQ(sheet().CharacterFont(5, 2, 2).Script, platform::FontScript::Subscript);
  EXPECT_EQ(sheet().CharacterFont(5, 2, 4).Script, platform::FontScript::Subscript);
  EXPECT_EQ(sheet().CharacterFont(5, 2, 1).Script, platform::FontScript::None);
  EXPECT_EQ(sheet().CharacterFont(5, 2, 5).Script, platform::FontScript::None);
  EXPECT_EQ(cell(6, 2), "Снижение УЗД, Dz, дБ");
  EXPECT_EQ(cell(6, 4), "ф-ла (14) [10]");
}

TEST_F(Screening, NearMissPaths) {
  params().Use2025 = true;
  TTraceResult trace = MakeTrace(S, R, true);
  SetPath(trace.UpTrace, trace, {MakeXYZ(50, 0, 1.5)});
  SetPath(trace.LeftTrace, trace, {MakeXYZ(50, 1.5, 1)});
  const TSoundVals Dz = Screen(trace, true, true);
  for (int band = 0; band < kOktavCount; ++band) {
    EXPECT_GE(Dz.Okt[band], 0);
    // A near-miss path has a negative z, which takes away from the 3 under the logarithm, so 10 lg
    // 3 = 4.77 dB is the most it can give.
    EXPECT_LE(Dz.Okt[band], 10 * std::log10(3.0));
  }
  EXPECT_EQ(Dz.Okt[0], 0) << "1.5 m of screen: the 31.5 Hz wave passes beside it";
  // At 250 Hz the wavelength is 1.36 m, just under the 1.5 m of screen, so the left path counts
  // here.
  EXPECT_GT(Dz.Okt[3], 0);
  ASSERT_EQ(rowsWritten(), 1 + 2 + 1 + 1);
  EXPECT_EQ(cell(2, 1), "Снижение уровня звукового давления на пути над экраном, Dz1, дБ");
  EXPECT_EQ(cell(3, 1), "Снижение уровня звукового давления на пути слева от экрана, Dz2, дБ");
  // Only the sign is checked; the detour is 2 * sqrt(50 * 50 + 1.5 * 1.5) - 100 = 0.045 m, taken
  // as negative.
  EXPECT_EQ(cell(3, 3).substr(0, 5), "z = -");
  EXPECT_EQ(cell(5, 1),
            "* отрицательное значение z означает прохождение траектории вблизи экрана, в этом случае дополнительно "
            "производится учёт снижения подстилающей поверхностью (см.ниже)");
  EXPECT_TRUE(merged(5, 1, 5, 15));
  EXPECT_DOUBLE_EQ(sheet().RowHeight(5), 16);
  EXPECT_DOUBLE_EQ(sheet().Format(5, 1).Font.Size, 8);
}

TEST_F(Screening, NearMissWithNothingScreenedWritesNoRows) {
  TTraceResult trace = MakeTrace(S, R, true);
  // The edge is 14 m off the line S-R, a detour of 3.85 m. Already at 31.5 Hz 20 / 10.79 * 3.85 =
  // 7.1 exceeds the 3 under the logarithm, so no band keeps a reduction.
  SetPath(trace.UpTrace, trace, {MakeXYZ(50, 0, 15)});
  const TSoundVals Dz = Screen(trace, false, true);
  // A reduction of zero is still a result: isempty tells it from the case without any path, tested
  // next.
  EXPECT_FALSE(Dz.isempty);
  EXPECT_EQ(Dz.Okt, TOktavArray{});
  EXPECT_EQ(rowsWritten(), 0);
}

TEST_F(Screening, NoPathLeavesTheResultEmpty) {
  TTraceResult trace = MakeTrace(S, R);
  // The paths are marked open but hold no points. The calculation has to notice this, switch them
  // off in the caller's trace and leave Dz empty.
  for (TTrace* path : {&trace.UpTrace, &trace.LeftTrace, &trace.RightTrace, &trace.DownTrace}) path->OffTrace = false;
  const TSoundVals Dz = Screen(trace, true, true);
  EXPECT_TRUE(Dz.isempty);
  EXPECT_TRUE(trace.UpTrace.OffTrace && trace.LeftTrace.OffTrace && trace.RightTrace.OffTrace &&
              trace.DownTrace.OffTrace);
  EXPECT_EQ(rowsWritten(), 0);
}

// A lone lateral path gets the same screen size on either side: a scene and its mirror image
// give equal levels, near-miss paths or not.
TEST_F(Screening, MirrorScenesGiveEqualLevels) {
  for (bool nearMiss : {false, true}) {
    SCOPED_TRACE(nearMiss ? "near-miss" : "screened");
    TTraceResult left = MakeTrace(S, R, nearMiss);
    SetPath(left.UpTrace, left, {MakeXYZ(50, 0, 2)});
    SetPath(left.LeftTrace, left, {MakeXYZ(50, 6, 1)});
    TTraceResult right = MakeTrace(S, R, nearMiss);
    SetPath(right.UpTrace, right, {MakeXYZ(50, 0, 2)});
    SetPath(right.RightTrace, right, {MakeXYZ(50, -6, 1)});
    const TSoundVals leftDz = Screen(left);
    // Both sides go through the same arithmetic, so the bands are compared for exact equality and
    // not within a tolerance.
    EXPECT_EQ(leftDz.Okt, Screen(right).Okt);
    if (nearMiss) {
      EXPECT_EQ(leftDz.Okt[0], 0) << "6 m of screen: the 31.5 Hz wave passes";
    }
  }
}

TEST_F(Screening, RowsOnlyWithBothSwitchCopies) {
  for (bool shortForm : {true, false}) {
    ExpectRowsOnlyWithBothSwitches([&](const TCalcContext& context) {
      // The trace is built anew for each call, because a calculation may change its paths. The
      // levels must come out whether rows are written or not.
      TTraceResult trace = MakeTrace(S, R);
      SetPath(trace.UpTrace, trace, {MakeXYZ(50, 0, 6)});
      TSoundVals Dz;
      CalcScreeningDz(Dz, trace, params().Use2025, shortForm, context);
      EXPECT_FALSE(Dz.isempty);
    });
  }
}

TEST_F(Screening, AReportFailureReachesTheCaller) {
  // A screening ended empty would let the path pass unscreened; the failure is the calculation's.
  report().Quit();
  TTraceResult trace = MakeTrace(S, R);
  SetPath(trace.UpTrace, trace, {MakeXYZ(50, 0, 6)});
  // Rows are requested here, as it is the writing to the closed report that fails.
  EXPECT_THROW(Screen(trace, true, true), EExcelReportError);
}

}  // namespace
