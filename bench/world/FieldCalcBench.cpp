// Nodes per second of a noise map: a flat field at 1.5 m over a block of
// 200 box buildings on a flat relief, with 50 point sources and 10 road lines, ground, screening
// and first-order reflections on, calculated through the real propagation with the task pool
// held to the given number of threads. What is timed is the calculation of every node's values;
// nothing is drawn or read.
//
// BM_NoiseMapLevelCut runs the same map with the level-difference cut (LmaxDiff) at the given
// number of dB beside the exact map (the cut off, as by default): its rate, and the largest
// difference of any value of any node from the exact map's (max_diff_dB), which is what the cut
// trades for the time.

#include <benchmark/benchmark.h>

#include <tbb/global_control.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "core/Delone.h"
#include "noise/calculation/NoiseFieldCalculation.h"
#include "noise/model/SoundCalcParams.h"
#include "noise/model/SoundCommander.h"
#include "support/PersonFieldRunFeedback.h"
#include "world/Architect.h"
#include "world/FieldSceneFixture.h"

namespace {

// Field runs tell, ask and save through the services the test installed.
testsupport::PersonFieldRunFeedback feedback;

// The map of BM_NoiseMap and BM_NoiseMapOneBatch, its nodes in one batch when oneBatch.
void RunNoiseMap(benchmark::State& state, bool oneBatch) {
  const double step = static_cast<double>(state.range(0)) / 10;
  const auto threads = static_cast<std::size_t>(state.range(1));
  const auto scene = std::make_unique<fieldtest::TFieldScene>(20, 10, 50, 10, step);
  const int nodes = static_cast<int>(scene->field->NodesList.Count());
  if (oneBatch) scene->world.FieldCalcBatchSize = nodes;
  const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
  for (auto _ : state) CalcDeloneSounds(scene->world, scene->field, true, feedback);
  state.counters["nodes"] = nodes;
  state.counters["nodes/s"] = benchmark::Counter(nodes, benchmark::Counter::kIsIterationInvariantRate);
}

// A map is timed once, in seconds of the wall clock, with the processor time of every thread of
// the process beside it.
void TimedAsOneRun(benchmark::internal::Benchmark* run) {
  run->Unit(benchmark::kSecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(1);
}

// 20 x 10 buildings at a 40 m pitch; the grid step (dm) and the task pool's threads are the
// arguments: a 6.2 m step gives about 10 000 nodes. The rate of one thread against that of many
// is the speed-up; run the one-thread case under taskset for a single core. The processor time
// is that of every thread of the process, so that its share per node on many threads can be set
// against one thread's.
void BM_NoiseMap(benchmark::State& state) {
  RunNoiseMap(state, false);
}

BENCHMARK(BM_NoiseMap)
    ->ArgNames({"step_dm", "threads"})
    ->Args({62, 1})
    ->Args({62, 8})
    ->Args({300, 1})
    ->Args({300, 8})
    ->Args({150, 1})
    ->Args({150, 8})
    // A quick map of a few dozen nodes, for instruction counts under valgrind.
    ->Args({900, 1})
    ->Apply(TimedAsOneRun);

// The same map with every node in one batch: the tasks meet only at the end, where the ordinary
// run joins them once a second to write the nodes, move the progress and read the stop button.
// Its rate against BM_NoiseMap's is what those joins cost on many threads.
void BM_NoiseMapOneBatch(benchmark::State& state) {
  RunNoiseMap(state, true);
}

BENCHMARK(BM_NoiseMapOneBatch)
    ->ArgNames({"step_dm", "threads"})
    ->Args({300, 1})
    ->Args({300, 8})
    ->Args({150, 1})
    ->Args({150, 8})
    ->Apply(TimedAsOneRun);

// Every value of every node, in node order.
std::vector<double> NodeValues(const TDelone& field) {
  std::vector<double> values;
  for (const TNode* node : field.NodesList)
    values.insert(values.end(), node->Values.begin(), node->Values.end());
  return values;
}

void SetLevelCut(fieldtest::TFieldScene& scene, double cut) {
  scene.world.SoundCommander->SoundParams.LmaxDiff = cut;
  FieldSoundParams(*scene.field).LmaxDiff = cut;
}

// The step (dm), the threads and the cut (dB): the exact map is made first, untimed.
void BM_NoiseMapLevelCut(benchmark::State& state) {
  const double step = static_cast<double>(state.range(0)) / 10;
  const auto threads = static_cast<std::size_t>(state.range(1));
  const auto scene = std::make_unique<fieldtest::TFieldScene>(20, 10, 50, 10, step);
  const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
  SetLevelCut(*scene, -1);
  CalcDeloneSounds(scene->world, scene->field, true, feedback);
  const std::vector<double> exact = NodeValues(*scene->field);
  SetLevelCut(*scene, static_cast<double>(state.range(2)));
  for (auto _ : state) CalcDeloneSounds(scene->world, scene->field, true, feedback);
  const std::vector<double> cut = NodeValues(*scene->field);
  double largest = cut.size() == exact.size() ? 0 : INFINITY;
  for (std::size_t k = 0; k < cut.size() && k < exact.size(); ++k)
    largest = std::max(largest, std::fabs(cut[k] - exact[k]));
  const double nodes = scene->field->NodesList.Count();
  state.counters["nodes"] = nodes;
  state.counters["nodes/s"] = benchmark::Counter(nodes, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["max_diff_dB"] = largest;
}
BENCHMARK(BM_NoiseMapLevelCut)
    ->ArgNames({"step_dm", "threads", "cut_dB"})
    ->Args({300, 1, 40})
    ->Args({300, 8, 40})
    ->Args({300, 8, 30})
    ->Apply(TimedAsOneRun);

}  // namespace
