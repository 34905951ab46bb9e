// Calculation points per second of a point group's recalculation (the full point calculation:
// collection, quick estimates, nearest-first summation, reductions and orders): a block of forty
// box buildings on a flat relief with ground, screening and first-order reflections, 28 point
// sources at the crossings and a few hundred points along the streets. Once one point after
// another on the UI thread, once on parallel tasks after the shared preparation; the speed-up is
// the ratio of the two points/s figures.

#include <benchmark/benchmark.h>

#include <memory>

#include "noise/calculation/PointGroupCalculation.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/propagation/StreetBlockFixture.h"
#include "platform/Feedback.h"

namespace {

// Points in a grid over the block, a few metres above the ground (inside a building they are
// calculated all the same).
constexpr int kGridColumns = 20;
constexpr int kGridRows = 15;
constexpr double kGridStep = 15;

struct TPointGroupScene {
  TPointGroupScene() : block(8, 5) {
    TSoundCommander& commander = *block.world.SoundCommander;
    // The block's sources carry their power as given (measured point sources).
    commander.SoundPower = [](TInitialSoundVals& data, bool) { return data.Owner->Lw; };
    commander.SoundParams.LmaxDiff = 20;
    for (int i = 0; i < kGridColumns; ++i) {
      for (int j = 0; j < kGridRows; ++j) block.AddReceiver(MakeXYZ(5 + kGridStep * i, 5 + kGridStep * j, 4));
    }
  }
  TMicrofsGroup& Group() { return *block.world.SoundCommander->RootMicrofsGroup(); }
  proptest::TStreetBlock block;
};

TPointGroupScene& Scene() {
  static TPointGroupScene scene;
  return scene;
}

void SetPointCounters(benchmark::State& state, std::size_t points, int failed) {
  state.counters["points/s"] =
      benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["points"] = static_cast<double>(points);
  state.counters["failed"] = failed;
}

void BM_RecalcPointGroupSerial(benchmark::State& state) {
  TPointGroupScene& scene = Scene();
  // Nobody at the desk: the headless feedback.
  platform::HeadlessFeedback nobody;
  // A first run outside the timing: caches and the allocator warmed up as after any calculation.
  int failed = RecalculatePointGroup(scene.Group(), nobody);
  for (auto _ : state) failed = RecalculatePointGroup(scene.Group(), nobody);
  SetPointCounters(state, scene.block.receivers.size(), failed);
}
BENCHMARK(BM_RecalcPointGroupSerial)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_RecalcPointGroupThreaded(benchmark::State& state) {
  TPointGroupScene& scene = Scene();
  platform::HeadlessFeedback nobody;
  int failed = RecalculatePointGroupOnTasks(scene.Group(), nobody);
  for (auto _ : state) failed = RecalculatePointGroupOnTasks(scene.Group(), nobody);
  SetPointCounters(state, scene.block.receivers.size(), failed);
}
BENCHMARK(BM_RecalcPointGroupThreaded)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
