// The quick free-field estimate of a source at a point and the source's distance to it.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>

#include "noise/model/CalcContext.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/QuickEstimate.h"
#include "world/Architect.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

namespace {

constexpr double kPi = std::numbers::pi;
// A polyline object keeping its own heights.
constexpr int kOwnHeightsRoad = 5;

class QuickEstimate : public ::testing::Test {
 protected:
  // Makes a source with power maxima but no geometry, radiating into half space (2π). The estimate
  // starts from these maxima, so the bands can stay unset. Used directly, it gives a source to
  // which no distance can be found.
  TSoundObj& AddSource(std::uint8_t GeomTip, double maxDay = 100, double maxNight = 80) {
    TSoundObj* snd = world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world));
    snd->GeomTip = GeomTip;
    snd->Lw.Day.MaxLa = maxDay;
    snd->Lw.Night.MaxLa = maxNight;
    snd->InitialData.Teta = 2 * kPi;
    return *snd;
  }
  TSoundObj& AddPoint(const TXYZ& p, double maxDay = 100, double maxNight = 80) {
    TSoundObj& snd = AddSource(kSoundPoint, maxDay, maxNight);
    snd.SetPointGeometry(p);
    return snd;
  }
  TSoundObj& AddLine(const TAXYZ& points, double maxDay = 100, double maxNight = 80) {
    TSoundObj& snd = AddSource(kSoundLine, maxDay, maxNight);
    snd.Geometry = world.AddPolyLineBody(points, kOwnHeightsRoad, nullptr);
    EXPECT_NE(snd.Geometry, nullptr);
    return snd;
  }
  // The power maxima are set to 200, far from the traffic maxima passed in, so a result shows at
  // once which of the two it was calculated from.
  TSoundObj& AddRoad(const TAXYZ& points, double Lmax, double LmaxNight) {
    TSoundObj& snd = AddLine(points, 200, 200);
    snd.InitialData.SoundTip = kSoundTipTransport;
    snd.InitialData.Ro = 7.5;
    snd.InitialData.Road.Lmax = Lmax;
    snd.InitialData.Road.LmaxNight = LmaxNight;
    return snd;
  }
  TSoundObj& AddArea(const TAXYZ& outline, double maxDay = 100, double maxNight = 80) {
    TSoundObj& snd = AddSource(kSoundArea, maxDay, maxNight);
    snd.Geometry = world.AddPolygonBody(outline, kPolygonSoundSurface, MakeXYZ(0, 0, 1));
    EXPECT_NE(snd.Geometry, nullptr);
    return snd;
  }

  // The estimate of snd at p with a fresh context: distance, day, night.
  std::array<double, 3> Estimate(const TSoundObj& snd, const TXYZ& p) {
    // The state is a reference into this local context, so its three values are copied into the
    // array before the context goes away.
    TCalcContext context;
    GetLossToTarget(snd, p, context);
    const TSoundCalcState& state = context.State(snd);
    return {state.DistToTarget, state.LpDayToTarget, state.LpNightToTarget};
  }

  TWorld world;
};

// Each estimate is the source's maximum less the loss A. For the point source A = 20 lg 100 - 10
// lg 2 + 5 = 41.99, which leaves 58.01 of 100 dB by day and 38.01 of 80 dB by night.
TEST_F(QuickEstimate, LossesBySourceKind) {
  // A point source 100 m away radiating into half space: A = 40 - 3.01 + 5 = 41.99 dB.
  const auto point = Estimate(AddPoint(MakeXYZ(0, 0, 0)), MakeXYZ(100, 0, 0));
  EXPECT_DOUBLE_EQ(point[0], 100);
  EXPECT_NEAR(point[1], 58.01, 0.005);
  EXPECT_NEAR(point[2], 38.01, 0.005);
  // A 40 m line 100 m away: A = 40 - 3.01 - 16.02 + 5 = 25.97 dB.
  const auto line = Estimate(AddLine({MakeXYZ(-20, 0, 0), MakeXYZ(20, 0, 0)}), MakeXYZ(0, 100, 0));
  // The line's distance is measured at right angles to it. Its length enters as 10 lg 40 = 16.02
  // dB, which lowers the loss and leaves 74.03 dB.
  EXPECT_DOUBLE_EQ(line[0], 100);
  EXPECT_NEAR(line[1], 100 - 25.97, 0.005);
  // A transport flow's levels at Ro = 7.5 m carried to 75 m: A = 10 - 8 = 2 dB, from its maxima.
  const auto road = Estimate(AddRoad({MakeXYZ(0, -500, 0), MakeXYZ(0, 500, 0)}, 70, 60), MakeXYZ(75, 0, 0));
  EXPECT_DOUBLE_EQ(road[0], 75);
  // For a transport flow the loss grows with 10 lg(75 / 7.5) = 10 dB, so 70 and 60 dB become 68
  // and 58.
  EXPECT_NEAR(road[1], 68, 1e-12);
  EXPECT_NEAR(road[2], 58, 1e-12);
  // A 20 x 20 m area 200 m off is one equivalent point at its middle: A = 46.02 - 3.01 - 26.02 + 5.
  const auto area = Estimate(AddArea({MakeXYZ(-10, -10, 1), MakeXYZ(10, -10, 1), MakeXYZ(10, 10, 1), MakeXYZ(-10, 10, 1)}),
                             MakeXYZ(200, 0, 1));
  // The distance runs to the middle of the area, 200 m, and not to its near edge at 190 m. The
  // loss is 21.99 dB, leaving 78.01.
  EXPECT_NEAR(area[0], 200, 1e-9);
  EXPECT_NEAR(area[1], 100 - (20 * std::log10(200.0) - 10 * std::log10(2.0) - 10 * std::log10(400.0) + 5), 1e-9);
}

TEST_F(QuickEstimate, TheLossOfAnAreaOf400SquareMetresAt50Metres) {
  // 20 lg 50 - 10 lg 2 - 10 lg 400 + 5 = 9.95 dB, whatever the point's distance to the outline.
  TSoundObj& snd = AddArea({MakeXYZ(-10, -10, 1), MakeXYZ(10, -10, 1), MakeXYZ(10, 10, 1), MakeXYZ(-10, 10, 1)});
  const TXYZ mic = MakeXYZ(0, 0, 51);
  const auto estimate = Estimate(snd, mic);
  // The logarithm below needs a distance above 0, so the test stops here otherwise.
  ASSERT_GT(estimate[0], 0);
  EXPECT_DOUBLE_EQ(estimate[0], GetMinimumDistanceToPoint(snd, mic));
  // The loss is worked out from the distance returned and not from a fixed 50, so the check ties
  // the level to the distance reported with it.
  const double A = 20 * std::log10(estimate[0]) - 10 * std::log10(2.0) - 10 * std::log10(400.0) + 5;
  EXPECT_NEAR(estimate[1], 100 - A, 1e-9);
  EXPECT_NEAR(20 * std::log10(50.0) - 10 * std::log10(2.0) - 10 * std::log10(400.0) + 5, 9.95, 0.005);
}

// Calculates one piece of a line from the distance stored in the piece. The target at (999, 999,
// 999) is deliberately far off: were it used, the state could not show 100 m. The loss is 40 -
// 3.01 - 16.02 + 11 = 31.97 dB.
TEST_F(QuickEstimate, RoadLossOfOneEquivalentPoint) {
  TSoundObj& line = AddLine({MakeXYZ(-20, 0, 0), MakeXYZ(20, 0, 0)});
  TLinePoint piece;
  piece.DistToMic = 100;
  TCalcContext context;
  // Both start at 5 to show that the call overwrites them with -1; the levels themselves are
  // delivered in the context's state.
  double DayLoss = 5, NightLoss = 5;
  RoadLossToTarget(line, MakeXYZ(999, 999, 999), piece, DayLoss, NightLoss, context);
  EXPECT_EQ(DayLoss, -1);
  EXPECT_EQ(NightLoss, -1);
  const TSoundCalcState& state = context.State(line);
  EXPECT_EQ(state.DistToTarget, 100);
  EXPECT_NEAR(state.LpDayToTarget, 100 - 31.97, 0.005) << "11 dB where the whole line takes 5";
  // A transport flow: its power's maxima, not its traffic's.
  TSoundObj& road = AddRoad({MakeXYZ(0, -500, 0), MakeXYZ(0, 500, 0)}, 70, 60);
  piece.DistToMic = 75;
  RoadLossToTarget(road, MakeXYZ(0, 0, 0), piece, DayLoss, NightLoss, context);
  // The loss is again 10 - 8 = 2 dB, but taken from the power maximum of 200. The traffic maximum
  // of 70 would have given 68.
  EXPECT_NEAR(context.State(road).LpDayToTarget, 198, 1e-12);
}

// The first source would end at 10 - (60 - 3.01 + 5) = -51.99 dB and is held at 0. At distance 0
// the logarithm has no finite value, so the source's own maxima are returned unchanged.
TEST_F(QuickEstimate, EdgeCases) {
  // Never below 0.
  EXPECT_EQ(Estimate(AddPoint(MakeXYZ(0, 0, 0), 10, 10), MakeXYZ(1000, 0, 0))[1], 0);
  // On the source nothing is lost.
  const auto onSource = Estimate(AddPoint(MakeXYZ(5, 5, 5), 90, 70), MakeXYZ(5, 5, 5));
  EXPECT_EQ(onSource[0], 0);
  EXPECT_EQ(onSource[1], 90);
  EXPECT_EQ(onSource[2], 70);
  // A solid angle of 0 is full space: A = 40 + 5.
  TSoundObj& full = AddPoint(MakeXYZ(0, 0, 0));
  full.InitialData.Teta = 0;
  EXPECT_NEAR(Estimate(full, MakeXYZ(100, 0, 0))[1], 55, 1e-12);
  // No distance: all three -1.
  TSoundObj& noGeometry = AddSource(3);
  EXPECT_EQ(Estimate(noGeometry, MakeXYZ(1, 0, 0)), (std::array<double, 3>{-1, -1, -1}));
  EXPECT_EQ(GetMinimumDistanceToPoint(noGeometry, MakeXYZ(1, 0, 0)), -1);
  // This source is built directly on the world, without a vertex and without being added to the
  // commander's list.
  TSoundObj pointWithoutVertex(&world);
  EXPECT_EQ(GetMinimumDistanceToPoint(pointWithoutVertex, MakeXYZ(1, 0, 0)), -1);
}

TEST_F(QuickEstimate, DistanceToARoadIsToItsLane) {
  const struct {
    const char* name;
    double RoadWidth;
    double distance;
  } cases[] = {{"20 m wide: moved 8.5 m", 20, 21.5}, {"5 m wide: on its axis", 5, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TSoundObj& road = AddRoad({MakeXYZ(0, -500, 0), MakeXYZ(0, 500, 0)}, 70, 60);
    road.InitialData.Road.RoadWidth = c.RoadWidth;
    // Raises the source line from z = 0 to the receiver's height of 1, so the distance is purely
    // horizontal. Without it the narrow road would give the root of 901, not 30.
    road.InitialData.Road.SoundHeight = 1;
    EXPECT_DOUBLE_EQ(GetMinimumDistanceToPoint(road, MakeXYZ(30, 0, 1)), c.distance);
  }
}

TEST_F(QuickEstimate, EachCalculationKeepsItsOwnEstimate) {
  TSoundObj& snd = AddPoint(MakeXYZ(0, 0, 0));
  // A marker value in the source's own state, which both calculations must leave alone.
  snd.CalcState.DistToTarget = 7;
  // Two contexts estimate the same source at 10 m and at 1000 m. Both results are read after both
  // calls, so a state shared between them would show the second distance twice.
  TCalcContext near, far;
  GetLossToTarget(snd, MakeXYZ(10, 0, 0), near);
  GetLossToTarget(snd, MakeXYZ(1000, 0, 0), far);
  EXPECT_EQ(near.State(snd).DistToTarget, 10);
  EXPECT_EQ(far.State(snd).DistToTarget, 1000);
  EXPECT_GT(near.State(snd).LpDayToTarget, far.State(snd).LpDayToTarget);
  EXPECT_EQ(snd.CalcState.DistToTarget, 7) << "the source is not written";
}

}  // namespace
