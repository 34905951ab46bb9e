// The reduction of the direct sound by bodies inside a room by formulas (42) and (43) of
// SP 254.1325800.2016, and its protocol block.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "noise/rooms/RoomScreens.h"
#include "noise/rooms/RoomsTestSupport.h"

using namespace roomstest;
using testsupport::BandTexts;
using testsupport::ExpectSymbolAt;

namespace {

// Checks how much a screen inside a room lowers the direct sound, first for one path, then for
// several combined, together with the rows this writes to the protocol. The tests build the traces
// by hand between two points 10 m apart: Traced gives a result with its four paths off, and
// PathOver supplies a path with a chosen path difference. DeltaFor works backwards from a wanted
// reduction to such a difference. GetRoomScreenReduction then takes the result, may change its
// path flags, and writes rows only when it is given a report.
const TXYZ kSource{0, 0, 1};
const TXYZ kReceiver{10, 0, 1};

// A path over one edge midway whose path difference is delta.
TTrace PathOver(double delta) {
  // Each leg gets half of 10 + delta, and Pythagoras over the 5 m half-span gives the height of
  // the edge. For delta = 0.5 the leg is 5.25 and the edge stands √(27.5625 − 25) ≈ 1.60 above the
  // line. A negative delta would put a negative number under the root.
  const double half = (10 + delta) / 2;
  TTrace trace;
  trace.TracePoints = {kSource, {5, 0, 1 + std::sqrt(half * half - 25)}, kReceiver};
  return trace;
}

// A test switches a path on by assigning a whole TTrace, which replaces the flag set here along
// with the points.
TTraceResult Traced() {
  TTraceResult trace;
  trace.Exists = true;
  trace.HasTraces = true;
  trace.pBeg = kSource;
  trace.pEnd = kReceiver;
  for (TTrace* path : {&trace.UpTrace, &trace.LeftTrace, &trace.RightTrace, &trace.DownTrace}) path->OffTrace = true;
  return trace;
}

// The path difference whose reduction at 1000 Hz is the given one (formula (43) grows with δ).
double DeltaFor(double reduction) {
  // The search starts at the 1000 Hz threshold, since the reduction is 0 below it. A target under
  // the 7.85 dB step has no solution, and the search would merely close in on 0.034.
  double lo = 0.034, hi = 100;
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2;
    (RoomScreenPathReduction(1000, mid) < reduction ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

// Formula (43) needs no world and is tested with plain TEST under another suite name, because
// GoogleTest does not allow TEST and TEST_F in one suite.
class RoomScreens : public RoomAcousticsTest {};

}  // namespace

// The threshold falls as the frequency rises: a difference of 0.05 counts from 1000 Hz up, while
// 0.5 already counts at 125 Hz.
TEST(RoomScreenPathReduction, FollowsFormula43AndItsThreshold) {
  const struct {
    double delta;
    std::vector<double> bands;
  } cases[] = {
      {0.05, {0, 0, 0, 0, 0, 8.82, 11.05, 13.77, 16.71}},
      {0.5, {0, 0, 9.47, 11.89, 14.70, 17.67, 20.68, 23.69, 26.70}},
  };
  const double frequencies[] = {31.5, 63, 125, 250, 500, 1000, 2000, 4000, 8000};
  for (const auto& c : cases) {
    for (int k = 0; k < kOktavCount; ++k)
      EXPECT_NEAR(RoomScreenPathReduction(frequencies[k], c.delta), c.bands[k], 0.005) << c.delta << " " << k;
  }
  EXPECT_NEAR(RoomScreenPathReduction(1000, 0.034), 7.85, 0.005) << "the step at the threshold";
  EXPECT_EQ(RoomScreenPathReduction(1000, 0.0339), 0);
  EXPECT_EQ(RoomScreenPathReduction(1000, -1), 0);
  // NaN compares false with everything, so a bare "less than the threshold" check would let it
  // through into the levels.
  EXPECT_EQ(RoomScreenPathReduction(1000, std::nan("")), 0);
}

TEST_F(RoomScreens, OnePathGivesItsReductionAndNoTotalRow) {
  TTraceResult trace = Traced();
  trace.UpTrace = PathOver(0.05);
  platform::Worksheet& sheet = StartProtocol();
  const TSoundVals screen = GetRoomScreenReduction(trace, true, &Report());
  EXPECT_FALSE(screen.isempty);
  EXPECT_EQ(screen.La, 0);
  EXPECT_NEAR(screen.Okt[5], 8.82, 0.005);
  EXPECT_EQ(screen.Okt[4], 0);
  // One row for the heading and one for the path.
  ASSERT_EQ(CurRow(), 2);
  EXPECT_EQ(sheet.Text(1, 1), "Снижение уровня звукового давления экраном между источником шума и расчетной точкой");
  EXPECT_EQ(sheet.MergeAreaOf(1, 1), (platform::TCellRange{1, 1, 1, 15}));
  EXPECT_TRUE(sheet.Format(1, 1).Font.Bold);
  EXPECT_EQ(sheet.Text(2, 1), "Снижение уровня звукового давления на пути над экраном, DLэкр.1, дБ");
  EXPECT_EQ(sheet.MergeAreaOf(2, 1), (platform::TCellRange{2, 1, 2, 2}));
  // Positions count characters from 1, not bytes: the D of DLэкр.1 is the 57th character, though
  // the Cyrillic letters before it take two bytes each in UTF-8.
  ExpectSymbolAt(sheet, 2, 1, 57, "D");
  EXPECT_EQ(sheet.Text(2, 3), "d = 0.05м (разность путей)");
  ExpectSymbolAt(sheet, 2, 3, 1, "d");
  EXPECT_EQ(sheet.Text(2, 4), "ф-ла (43) [21]");
  EXPECT_EQ(BandTexts(sheet, 2),
            (std::vector<std::string>{"0.0", "0.0", "0.0", "0.0", "0.0", "8.8", "11.1", "13.8", "16.7"}));
}

// The paths add up as energies, −10·lg Σ10^(−ΔL/10), so each further path weakens the screen. Four
// paths of 20 dB give 20 − 10·lg 4 = 13.98, and 15 with 20 dB gives −10·lg(0.0316 + 0.01) = 13.81.
TEST_F(RoomScreens, PathsCombineByFormula42) {
  const double twenty = DeltaFor(20);
  const double fifteen = DeltaFor(15);
  ASSERT_NEAR(RoomScreenPathReduction(1000, twenty), 20, 1e-9);
  TTraceResult four = Traced();
  for (TTrace* path : {&four.UpTrace, &four.LeftTrace, &four.RightTrace, &four.DownTrace}) *path = PathOver(twenty);
  EXPECT_NEAR(GetRoomScreenReduction(four, true, nullptr).Okt[5], 13.98, 0.005);

  TTraceResult two = Traced();
  two.LeftTrace = PathOver(fifteen);
  two.DownTrace = PathOver(twenty);
  const TSoundVals screen = GetRoomScreenReduction(two, true, nullptr);
  EXPECT_NEAR(screen.Okt[5], 13.81, 0.005);
  // Below the threshold on one path: no reduction in that band whatever the other gives.
  EXPECT_EQ(screen.Okt[0], 0);
  two.LeftTrace = PathOver(0.05);
  two.DownTrace = PathOver(0.5);
  const TSoundVals mixed = GetRoomScreenReduction(two, true, nullptr);
  // The bare sum would be −10·lg(1 + 0.113) ≈ −0.46 dB, a gain; the result has to be exactly 0.
  EXPECT_EQ(mixed.Okt[2], 0) << "125 Hz: 9.47 dB on one path, none on the other";
  EXPECT_GT(mixed.Okt[5], 0);
}

TEST_F(RoomScreens, PathsWithoutPointsAreMarkedOffAndNoPathMeansShutIn) {
  TTraceResult trace = Traced();
  // With the flags cleared, the call itself has to find the paths that have no points and write
  // OffTrace back into the trace.
  for (TTrace* path : {&trace.UpTrace, &trace.LeftTrace, &trace.RightTrace, &trace.DownTrace}) path->OffTrace = false;
  trace.LeftTrace = PathOver(0.5);
  trace.RightTrace.TracePoints = {kSource, kReceiver};  // too short: counts as off
  StartProtocol();
  TSoundVals screen = GetRoomScreenReduction(trace, true, &Report());
  EXPECT_FALSE(screen.isempty);
  EXPECT_TRUE(trace.UpTrace.OffTrace);
  EXPECT_TRUE(trace.DownTrace.OffTrace);
  EXPECT_FALSE(trace.LeftTrace.OffTrace);
  // An absent path counted as 0 dB would have brought this band down to 0.
  EXPECT_NEAR(screen.Okt[2], 9.47, 0.005) << "the one usable path alone";
  EXPECT_EQ(CurRow(), 2) << "no total row";

  trace.LeftTrace = TTrace{};
  StartProtocol();
  screen = GetRoomScreenReduction(trace, true, &Report());
  // The flag, not the zero bands, tells that no path was found, and not even the heading is
  // written.
  EXPECT_TRUE(screen.isempty);
  EXPECT_EQ(screen.Okt, TOktavArray{});
  EXPECT_EQ(CurRow(), 0);
}

// In the long form a path takes two rows, geometry and then reduction, and only the first has a
// caption. That puts the path over the screen in rows 2 and 3, the right one in 4 and 5, and the
// total in 6.
TEST_F(RoomScreens, LongFormRowsAndTheTotalRow) {
  TTraceResult trace = Traced();
  trace.UpTrace = PathOver(0.5);
  // Round the right side over two edges: a = 5, c = 2, b = √(9 + 4).
  trace.RightTrace.OffTrace = false;
  trace.RightTrace.TracePoints = {kSource, {3, -4, 1}, {5, -4, 1}, kReceiver};
  platform::Worksheet& sheet = StartProtocol();
  const TSoundVals screen = GetRoomScreenReduction(trace, false, &Report());
  EXPECT_EQ(Captions(), (std::vector<std::string>{
                            "Снижение уровня звукового давления экраном между источником шума и расчетной точкой",
                            "Траектория над экраном",
                            "",
                            "Траектория справа от экрана",
                            "",
                            "Общее снижение уровня звука препятствием DLэкр., дБ",
                        }));
  EXPECT_EQ(sheet.MergeAreaOf(4, 2), (platform::TCellRange{4, 2, 4, 4}));
  EXPECT_EQ(sheet.Text(4, 2), "Координаты кромки (x,y,z): = (3.00,-4.00,1.00)");
  EXPECT_EQ(sheet.Text(4, 5), "a = 5.00 м");
  EXPECT_EQ(sheet.MergeAreaOf(4, 5), (platform::TCellRange{4, 5, 4, 6}));
  // The last leg, from (5, −4) to (10, 0), is √41 ≈ 6.40. The b shown also includes the 2 m
  // between the edges, 8.40 in all, so the difference is 5 + 8.40 − 10 = 3.40.
  const double b = std::sqrt(25.0 + 16.0);
  EXPECT_EQ(sheet.Text(4, 7), "b = " + FormatFloat("0.00 м", b + 2));
  EXPECT_EQ(sheet.Text(4, 9), "d = 10.00 м");
  EXPECT_EQ(sheet.Text(4, 11), "d = a+b-d = " + FormatFloat("0.00 м", 5 + 2 + b - 10));
  // Only the first d is the symbol for the path difference; the last one in the caption is the
  // straight distance.
  ExpectSymbolAt(sheet, 4, 11, 1, "d");
  EXPECT_EQ(sheet.MergeAreaOf(4, 11), (platform::TCellRange{4, 11, 4, 13}));
  EXPECT_EQ(sheet.Format(4, 3).Font.Size, 7);
  EXPECT_EQ(sheet.Format(4, 11).Font.Size, 7);
  // The number belongs to the kind of path, not to its turn: the right path is 3 even though it is
  // the second one written.
  EXPECT_EQ(sheet.Text(5, 2), "Снижение УЗД, DLэкр.3, дБ");
  EXPECT_EQ(sheet.MergeAreaOf(5, 2), (platform::TCellRange{5, 2, 5, 3}));
  ExpectSymbolAt(sheet, 5, 2, 15, "D");
  EXPECT_EQ(sheet.Text(5, 4), "ф-ла (43) [21]");
  ExpectSymbolAt(sheet, 6, 1, 42, "D");
  EXPECT_EQ(sheet.Text(6, 4), "ф-ла (42) [21]");
  EXPECT_EQ(sheet.MergeAreaOf(6, 1), (platform::TCellRange{6, 1, 6, 3}));
  EXPECT_EQ(BandTexts(sheet, 6)[5], FormatFloat("##0.0", screen.Okt[5]));
}
