/*
 * Checks the screening calculation against values that can be worked out by hand, on a source and
 * receiver standing on one level line. The path tests build a trace between the two points, lay
 * the edges of a path into it and have MeasurePath turn them into distances and a path difference
 * z. DiffractPath then works on that measured path, adding the weather factor and the attenuation
 * of each band, so it has to come second. The other tests call the formulas directly, or take the
 * width, the empty-path marks and the combined attenuation without measuring a path. The tests
 * share only the two constant end points.
 */
#include "noise/propagation/ScreeningPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "noise/propagation/ScreeningTestSupport.h"

namespace {

using proptest::MakeTrace;
using proptest::SetPath;

// Equal heights 100 m apart keep the arithmetic simple: an edge at height 6 stands 5 m above the
// line of sight.
const TXYZ S = MakeXYZ(0, 0, 1);
const TXYZ R = MakeXYZ(100, 0, 1);

TEST(ScreeningPaths, OneEdgeOverTheScreen) {
  TTraceResult trace = MakeTrace(S, R);
  SetPath(trace.UpTrace, trace, {MakeXYZ(50, 0, 6)});
  TScreeningPath path = MeasurePath(trace, TScreeningSide::Up, TEdgeDistance::Straight);
  // Each leg is sqrt(50² + 5²) = 50.2494 m, so z = 100.4988 - 100 = 0.4988.
  EXPECT_NEAR(path.z, 0.4988, 0.00005);
  EXPECT_EQ(path.e, 0);
  EXPECT_EQ(path.Pss, path.Psr);
  EXPECT_DOUBLE_EQ(path.d, 100);

  DiffractPath(path, proptest::DefaultAtmosphere(), 0);
  EXPECT_NEAR(path.Kmet, 0.7776, 0.00005);
  const TOktavArray expected = {5.70, 6.47, 7.67, 9.40, 11.59, 14.12, 16.87, 19.74, 22.68};
  for (int band = 0; band < kOktavCount; ++band) {
    EXPECT_NEAR(path.Dz[band], expected[band], 0.005) << "band " << band;
    EXPECT_EQ(path.C3[band], 1) << "single diffraction";
  }
}

TEST(ScreeningPaths, ThickObstacleAndNearMiss) {
  TTraceResult trace = MakeTrace(S, R, true);
  SetPath(trace.UpTrace, trace, {MakeXYZ(45, 0, 6), MakeXYZ(55, 0, 6)});
  const TScreeningPath straight = MeasurePath(trace, TScreeningSide::Up, TEdgeDistance::Straight);
  EXPECT_DOUBLE_EQ(straight.e, 10);
  EXPECT_EQ(straight.Psr, MakeXYZ(55, 0, 6));
  // The detour is 2 * 45.277 + 10 - 100 = 0.554 m, the same sum as for a real screen; the
  // near-miss flag alone turns its sign. With z below zero the weather factor stays 1.
  EXPECT_NEAR(straight.z, -(2 * std::sqrt(45.0 * 45 + 25) + 10 - 100), 1e-12) << "near-miss: negative";
  EXPECT_EQ(ScreeningKmet(straight.dss, straight.dsr, straight.d, straight.z), 1);
}

// Along the path, edges closer than 0.3 m count as one: e = 0 and Psr = Pss.
TEST(ScreeningPaths, EdgesAlongThePath) {
  struct Case {
    std::string name;
    std::vector<TXYZ> edges;
    double e;
  };
  // Over the roof each slope is sqrt(5² + 2²) = 5.385 m, so e is 10.77, where the straight
  // distance between the outer edges would be 10.
  const std::vector<Case> cases = {
      {"one edge", {MakeXYZ(50, 0, 6)}, 0},
      {"0.2 m apart", {MakeXYZ(50, 0, 6), MakeXYZ(50.2, 0, 6)}, 0},
      {"0.3 m apart", {MakeXYZ(50, 0, 6), MakeXYZ(50.3, 0, 6)}, 0},
      {"over a roof", {MakeXYZ(45, 0, 6), MakeXYZ(50, 0, 8), MakeXYZ(55, 0, 6)}, 2 * std::sqrt(29.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTraceResult trace = MakeTrace(S, R);
    SetPath(trace.UpTrace, trace, c.edges);
    const TScreeningPath path = MeasurePath(trace, TScreeningSide::Up, TEdgeDistance::AlongPath);
    EXPECT_NEAR(path.e, c.e, 1e-9);
    if (c.e == 0) {
      EXPECT_EQ(path.Psr, path.Pss);
      // Merged edges leave the first one standing for both, so the receiver's distance starts
      // there and not at the second edge 0.2 or 0.3 m further on.
      EXPECT_DOUBLE_EQ(path.dsr, Distance3D(R, c.edges.front()));
    }
  }
}

TEST(ScreeningPaths, FormulasAndTheirZeroRules) {
  // With e = 0 the ratio 5 * wavelength / e has no value, so single diffraction needs its own
  // rule.
  EXPECT_EQ(ScreeningC3(10, 0), 1);
  EXPECT_NEAR(ScreeningC3(1, 5), 2.0 / (1.0 / 3 + 1), 1e-12);
  EXPECT_NEAR(ScreeningC3(1e-6, 5), 3, 1e-6) << "thick screen at short waves: C3 -> 3";
  EXPECT_EQ(ScreeningKmet(50, 50, 100, 0), 1);
  EXPECT_EQ(ScreeningKmet(50, 50, 100, -1), 1);
  // 10 lg 3 at z = 0.
  EXPECT_NEAR(ScreeningDz(10, 20, 1, 0, 1), 4.771, 0.0005);
  // Argument exactly 0: the logarithm is -inf, Dz 0.
  EXPECT_EQ(ScreeningDz(10, 20, 1, -1.5, 1), 0);
  // Negative argument: the logarithm is NaN, Dz 0.
  EXPECT_EQ(ScreeningDz(10, 20, 1, -2, 1), 0);
  // Positive argument below 1: Dz would be negative.
  EXPECT_EQ(ScreeningDz(10, 20, 1, -1.4, 1), 0);
  // A NaN wavelength must end as 0 too, not pass on into the levels.
  EXPECT_EQ(ScreeningDz(std::numeric_limits<double>::quiet_NaN(), 20, 1, 1, 1), 0);
}

TEST(ScreeningPaths, ScreenWidthFromTheLateralPaths) {
  struct Case {
    std::string name;
    bool nearMiss;
    // An offset of 0 still lays a path, unlike a negative one, but its zero distance must not win
    // as the nearer side.
    double left;   // lateral offset of the left path's edge; < 0: no left path
    double right;  // the same for the right path
    double width;
  };
  const std::vector<Case> cases = {
      {"both", false, 3, 2, 5},
      {"both, near-miss: the nearer", true, 3, 2, 2},
      {"near-miss with a left distance of 0", true, 0, 2, 2},
      {"near-miss with a right distance of 0", true, 2, 0, 2},
      {"lone left", false, 3, -1, 14},
      {"lone right", false, -1, 3, 14},
      {"lone left, near-miss", true, 3, -1, 3},
      {"lone right, near-miss", true, -1, 3, 3},
      {"none", false, -1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTraceResult trace = MakeTrace(S, R, c.nearMiss);
    SetPath(trace.UpTrace, trace, {MakeXYZ(50, 0, 6)});
    if (c.left >= 0) SetPath(trace.LeftTrace, trace, {MakeXYZ(40, c.left, 1)});
    // The side edges stand at x = 40 and x = 60, so the width of 5 proves that only the lateral
    // offsets 3 + 2 count; the distance between the edges themselves would be 20.6.
    if (c.right >= 0) SetPath(trace.RightTrace, trace, {MakeXYZ(60, -c.right, 1)});
    EXPECT_NEAR(ScreenWidth(trace), c.width, 1e-12);
  }
}

TEST(ScreeningPaths, PathsWithoutEdgesAreMarkedOff) {
  TTraceResult trace = MakeTrace(S, R);
  // The marks are cleared first, so that those found afterwards can only come from MarkEmptyPaths.
  // The left path holds just the two end points, which are no edges.
  for (TTrace* path : {&trace.UpTrace, &trace.LeftTrace, &trace.RightTrace, &trace.DownTrace}) path->OffTrace = false;
  trace.LeftTrace.TracePoints = {S, R};
  EXPECT_FALSE(MarkEmptyPaths(trace));
  for (TScreeningSide side : kScreeningSides) EXPECT_TRUE(PathOf(trace, side).OffTrace);

  TTraceResult some = MakeTrace(S, R);
  SetPath(some.RightTrace, some, {MakeXYZ(50, -3, 1)});
  EXPECT_TRUE(MarkEmptyPaths(some));
  EXPECT_FALSE(some.RightTrace.OffTrace);
  // A path the tracing marked off stays off, points or not.
  some.RightTrace.OffTrace = true;
  EXPECT_FALSE(MarkEmptyPaths(some));
}

// The inverse energy sum: two paths of 10 dB give 10 - 10 lg 2; a path of 0 dB zeroes its band.
TEST(ScreeningPaths, CombiningPaths) {
  TSoundVals total;
  total.Clear();
  TOktavArray ten{};
  ten.fill(10);
  // The first path is taken over as it is: combined with the cleared total, its zeros would zero
  // every band.
  CombinePath(total, true, ten);
  EXPECT_EQ(total.Okt, ten);
  TOktavArray second = ten;
  // Here -10 lg(0.1 + 1) would give about -0.41 dB, and the band must end at exactly 0.
  second[2] = 0;
  CombinePath(total, false, second);
  EXPECT_NEAR(total.Okt[0], 6.99, 0.005);
  EXPECT_NEAR(total.Okt[0], 10 - 10 * std::log10(2.0), 1e-12);
  EXPECT_EQ(total.Okt[2], 0);
  EXPECT_TRUE(AnyBandAboveZero(total.Okt));
  EXPECT_FALSE(AnyBandAboveZero(TOktavArray{}));
}

}  // namespace
