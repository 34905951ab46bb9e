// Traces of one source to many receivers made on parallel tasks, each task with its own
// calculation context: the same traces as one after the other, and the source object untouched.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "noise/model/CalcContext.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/PathTracing.h"
#include "noise/propagation/PathTracingTestSupport.h"
#include "platform/ParallelTasks.h"

namespace {

using proptest::SameTrace;
using proptest::TracingScene;

TEST(PathTracingParallel, TasksGetTheSerialTracesAndLeaveTheSourceAlone) {
  TracingScene scene;
  scene.params().UseNoShields = true;
  TSoundObj& snd = scene.AddSource(MakeXYZ(-30, 0, 2));
  snd.CalcState.Trace.pBeg = MakeXYZ(1, 2, 3);
  const TSoundCalcState before = snd.CalcState;
  // Receivers round the house: screened, beside it (near paths) and free.
  std::vector<TXYZ> receivers;
  for (int k = 0; k < 64; ++k) {
    const double a = 0.1 * k - 3.2;
    receivers.push_back(MakeXYZ(30 * std::cos(a) + 5, 40 * std::sin(a), 1 + k % 4));
  }

  std::vector<TTraceResult> serial;
  for (const TXYZ& rec : receivers) {
    TCalcContext context;
    TraceTo(snd, MakeXYZ(-30, 0, 2), rec, context);
    serial.push_back(context.State(snd).Trace);
  }

  TCalcContext run;
  std::vector<TTraceResult> parallel(receivers.size());
  platform::ParallelFor(receivers.size(), [&](std::size_t i) {
    TCalcContext task = TCalcContext::TaskOfRun(run);
    TraceTo(snd, MakeXYZ(-30, 0, 2), receivers[i], task);
    parallel[i] = task.State(snd).Trace;
  });

  int screened = 0, nearMisses = 0;
  for (std::size_t i = 0; i < receivers.size(); ++i) {
    EXPECT_TRUE(SameTrace(parallel[i], serial[i])) << i;
    screened += serial[i].HasTraces && !serial[i].NoShieldsTraces;
    nearMisses += serial[i].HasTraces && serial[i].NoShieldsTraces;
  }
  EXPECT_GT(screened, 0);
  EXPECT_GT(nearMisses, 0);
  EXPECT_TRUE(SameTrace(snd.CalcState.Trace, before.Trace));
  EXPECT_EQ(snd.ZeroRadius, 1000);
  EXPECT_TRUE(scene.world.TempPolygons.empty());
}

}  // namespace
