// Nodes per second of a noise map: a flat field of about 10 000 nodes at 1.5 m over a block of
// 200 box buildings on a flat relief, with 50 point sources and 10 road lines, ground, screening
// and first-order reflections on, calculated through the real propagation. Once with the task
// pool held to one thread, once on every core; the speed-up is the ratio of the two rates.

#include <benchmark/benchmark.h>

#include <tbb/global_control.h>

#include <cstddef>
#include <memory>

#include "core/Delone.h"
#include "world/Architect.h"
#include "world/FieldSceneFixture.h"

namespace {

// 20 x 10 buildings at a 40 m pitch under a 6.2 m grid: about 10 000 nodes.
std::unique_ptr<fieldtest::TFieldScene> MakeScene() {
  return std::make_unique<fieldtest::TFieldScene>(20, 10, 50, 10, 6.2);
}

void RunMap(benchmark::State& state, std::size_t threads) {
  const auto scene = MakeScene();
  const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
  for (auto _ : state) scene->world.CalcDeloneSounds(scene->field, true);
  const double nodes = scene->field->NodesList.Count();
  state.counters["nodes"] = nodes;
  state.counters["nodes/s"] = benchmark::Counter(nodes, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_NoiseMapOneThread(benchmark::State& state) {
  RunMap(state, 1);
}
BENCHMARK(BM_NoiseMapOneThread)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_NoiseMapAllCores(benchmark::State& state) {
  RunMap(state, tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism));
}
BENCHMARK(BM_NoiseMapAllCores)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
