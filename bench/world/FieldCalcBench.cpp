// Nodes per second of a noise map: a flat field at 1.5 m over a block of
// 200 box buildings on a flat relief, with 50 point sources and 10 road lines, ground, screening
// and first-order reflections on, calculated through the real propagation with the task pool
// held to the given number of threads.

#include <benchmark/benchmark.h>

#include <tbb/global_control.h>

#include <cstddef>
#include <memory>

#include "core/Delone.h"
#include "world/Architect.h"
#include "world/FieldSceneFixture.h"
#include "world/fields/FieldCalc.h"

namespace {

// 20 x 10 buildings at a 40 m pitch; the grid step (dm) and the task pool's threads are the
// arguments: a 6.2 m step gives about 10 000 nodes. The rate of one thread against that of many
// is the speed-up; run the one-thread case under taskset for a single core.
void BM_NoiseMap(benchmark::State& state) {
  const double step = static_cast<double>(state.range(0)) / 10;
  const auto threads = static_cast<std::size_t>(state.range(1));
  const auto scene = std::make_unique<fieldtest::TFieldScene>(20, 10, 50, 10, step);
  const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
  for (auto _ : state) CalcDeloneSounds(scene->world, scene->field, true);
  const double nodes = scene->field->NodesList.Count();
  state.counters["nodes"] = nodes;
  state.counters["nodes/s"] = benchmark::Counter(nodes, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_NoiseMap)
    ->ArgNames({"step_dm", "threads"})
    ->Args({62, 1})
    ->Args({62, 8})
    ->Args({300, 1})
    ->Args({300, 8})
    // A quick map of a few dozen nodes, for instruction counts under valgrind.
    ->Args({900, 1})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
