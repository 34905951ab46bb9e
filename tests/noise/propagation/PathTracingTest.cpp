// The choice of the sound-path trace: which of the world's tracings runs for a source and a
// receiver, with which radii, and where the outcome is kept.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "noise/model/CalcContext.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/PathTracing.h"
#include "noise/propagation/PathTracingTestSupport.h"
#include "platform/Feedback.h"
#include "world/Architect.h"
#include "world/queries/WorldQueries.h"

namespace {

// The show-trace command's feedback: nobody at the desk.
platform::HeadlessFeedback feedback;

using proptest::SameTrace;
using proptest::TracingScene;

TEST(PathTracing, TraceToChoosesTheTracing) {
  struct Case {
    std::string name;
    TXYZ src, rec;
    bool useNoShields;
    bool inRoom;
    bool exists, hasTraces;
    // The search near the free path ran (its result always has NoShieldsTraces).
    bool nearSearch;
  };
  // The house stands at x -5..5, y -10..10, 10 m high; the hall's screen at x 69.9..70.1.
  const std::vector<Case> cases = {
      {"screened by the house", MakeXYZ(-30, 0, 2), MakeXYZ(30, 0, 2), true, false, true, true, false},
      {"free, near-miss search off", MakeXYZ(-30, 15, 2), MakeXYZ(30, 15, 2), false, false, true, false, false},
      {"free beside the house", MakeXYZ(-30, 15, 2), MakeXYZ(30, 15, 2), true, false, true, true, true},
      {"far from everything", MakeXYZ(-30, 60, 2), MakeXYZ(30, 60, 2), true, false, true, false, true},
      {"source inside the house", MakeXYZ(0, 0, 2), MakeXYZ(30, 0, 2), true, false, false, false, false},
      {"in the hall round its screen", MakeXYZ(63, 5, 1.5), MakeXYZ(77, 5, 1.5), true, true, true, true, false},
      {"in the hall beside its screen", MakeXYZ(63, 9, 1.5), MakeXYZ(77, 9, 1.5), true, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TracingScene scene;
    scene.params().UseNoShields = c.useNoShields;
    TSoundObj& snd = scene.AddSource(c.src);
    if (c.inRoom) snd.ParentRoom = scene.hall;
    TCalcContext context;
    TraceTo(snd, c.src, c.rec, context);
    const TTraceResult& trace = context.State(snd).Trace;
    EXPECT_EQ(trace.Exists, c.exists);
    EXPECT_EQ(trace.HasTraces, c.hasTraces);
    EXPECT_EQ(trace.NoShieldsTraces, c.nearSearch);
    EXPECT_EQ(trace.pBeg, c.src);
    EXPECT_EQ(trace.pEnd, c.rec);
    // The same as the world's tracing of that kind.
    const TTraceResult expected =
        c.inRoom
            ? TWorldQueries(scene.world).TraceRoomSoundRay(scene.hall, c.src, c.rec, snd.ZeroRadius, false)
        : c.nearSearch
            ? TWorldQueries(scene.world).TraceNearRay2(c.src, c.rec, scene.params().NoShieldsRadius, false)
            : TWorldQueries(scene.world).TraceSoundRay4(c.src, c.rec, snd.ZeroRadius, false);
    EXPECT_TRUE(SameTrace(trace, expected));
  }
}

// The outcome belongs to the calculation: the source itself keeps what it had.
TEST(PathTracing, TraceToWritesOnlyTheContext) {
  TracingScene scene;
  TSoundObj& snd = scene.AddSource(MakeXYZ(-30, 0, 2));
  snd.CalcState.Trace.pBeg = MakeXYZ(7, 7, 7);
  TCalcContext context;
  TraceTo(snd, MakeXYZ(-30, 0, 2), MakeXYZ(30, 0, 2), context);
  EXPECT_TRUE(context.State(snd).Trace.HasTraces);
  EXPECT_EQ(snd.CalcState.Trace.pBeg, MakeXYZ(7, 7, 7));
  EXPECT_FALSE(snd.CalcState.Trace.HasTraces);
  EXPECT_EQ(scene.world.TempPolygons.size(), 0u) << "no display without one";
}

// A caller may trace again from the ends of the record it reads (the source's own point and the
// receiver of its last trace): the operation works on copies.
TEST(PathTracing, TraceToFromTheEndsOfItsOwnRecord) {
  TracingScene scene;
  TSoundObj& snd = scene.AddSource(MakeXYZ(-30, 0, 2));
  TCalcContext context;
  TraceTo(snd, MakeXYZ(-30, 0, 2), MakeXYZ(30, 0, 2), context);
  const TTraceResult& trace = context.State(snd).Trace;
  TraceTo(snd, trace.pBeg, trace.pEnd, context);
  EXPECT_EQ(trace.pBeg, MakeXYZ(-30, 0, 2));
  EXPECT_EQ(trace.pEnd, MakeXYZ(30, 0, 2));
  EXPECT_TRUE(trace.HasTraces);
}

TEST(PathTracing, TraceToUsesTheZeroRadiusForTheSides) {
  TracingScene scene;
  TSoundObj& snd = scene.AddSource(MakeXYZ(-30, 0, 2));
  scene.params().UseHorDiffCut = false;
  TCalcContext wide;
  TraceTo(snd, MakeXYZ(-30, 0, 2), MakeXYZ(30, 0, 2), wide);
  EXPECT_TRUE(wide.State(snd).Trace.LeftTrace.Usable());
  snd.ZeroRadius = 61;
  TCalcContext narrow;
  TraceTo(snd, MakeXYZ(-30, 0, 2), MakeXYZ(30, 0, 2), narrow);
  EXPECT_TRUE(narrow.State(snd).Trace.LeftTrace.OffTrace) << "the way round the house is longer than 61 m";
}

TEST(PathTracing, TraceToAndDrawSetsAMissingZeroRadius) {
  TracingScene scene;
  scene.world.BoundBox = {MakeXYZ(-100, -100, -10), MakeXYZ(100, 100, 50)};
  TSoundObj& snd = scene.AddSource(MakeXYZ(-30, 0, 2));
  snd.ZeroRadius = 0;
  TraceToAndDraw(snd, MakeXYZ(-30, 0, 2), MakeXYZ(30, 0, 2), nullptr, feedback);
  EXPECT_DOUBLE_EQ(snd.ZeroRadius, std::sqrt(200.0 * 200 + 200 * 200 + 60 * 60));
  EXPECT_TRUE(snd.CalcState.Trace.HasTraces);
  EXPECT_TRUE(SameTrace(snd.CalcState.Trace,
                        TWorldQueries(scene.world)
                            .TraceSoundRay4(MakeXYZ(-30, 0, 2), MakeXYZ(30, 0, 2), snd.ZeroRadius, false)));
  // A later calculation of the source uses the new radius.
  snd.ZeroRadius = 61;
  TraceToAndDraw(snd, MakeXYZ(-30, 0, 2), MakeXYZ(30, 0, 2), nullptr, feedback);
  EXPECT_DOUBLE_EQ(snd.ZeroRadius, 61);
}

// The drawing form looks near the path whenever no detour was found, switch or not, even for a
// source inside a body.
TEST(PathTracing, TraceToAndDrawAlwaysTriesTheNearPaths) {
  struct Case {
    std::string name;
    TXYZ src, rec;
    bool nearMiss;
  };
  const std::vector<Case> cases = {
      {"free beside the house", MakeXYZ(-30, 15, 2), MakeXYZ(30, 15, 2), true},
      {"source inside the house", MakeXYZ(0, 0, 2), MakeXYZ(30, 0, 2), true},
      {"screened by the house", MakeXYZ(-30, 0, 2), MakeXYZ(30, 0, 2), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TracingScene scene;
    scene.params().UseNoShields = false;
    TSoundObj& snd = scene.AddSource(c.src);
    TraceToAndDraw(snd, c.src, c.rec, nullptr, feedback);
    EXPECT_EQ(snd.CalcState.Trace.NoShieldsTraces, c.nearMiss);
    if (c.nearMiss) {
      EXPECT_TRUE(SameTrace(
          snd.CalcState.Trace,
          TWorldQueries(scene.world).TraceNearRay2(c.src, c.rec, scene.params().NoShieldsRadius, false)));
    }
  }
}

TEST(PathTracing, TraceToAndDrawInARoom) {
  TracingScene scene;
  TSoundObj& snd = scene.AddSource(MakeXYZ(63, 5, 1.5));
  TraceToAndDraw(snd, MakeXYZ(63, 5, 1.5), MakeXYZ(77, 5, 1.5), scene.hall, feedback);
  EXPECT_TRUE(SameTrace(
      snd.CalcState.Trace,
      TWorldQueries(scene.world)
          .TraceRoomSoundRay(scene.hall, MakeXYZ(63, 5, 1.5), MakeXYZ(77, 5, 1.5), snd.ZeroRadius, false)));
  EXPECT_TRUE(snd.CalcState.Trace.HasTraces);
}

}  // namespace
