// Source-receiver pairs per second through the outdoor propagation (AirReduce) of
// point sources, as a noise map or a point group asks for them: a block of forty box buildings
// (a few hundred faces) on a flat relief with ground, screening and first-order reflections on.
// Once on one core, once with the receivers spread over every core, each task with its own
// calculation context.

#include <benchmark/benchmark.h>

#include <vector>

#include "noise/model/CalcContext.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/PropagationEntry.h"
#include "noise/propagation/StreetBlockFixture.h"
#include "platform/ParallelTasks.h"

namespace {

const proptest::TStreetBlock& Block() {
  static const proptest::TStreetBlock block(8, 5);
  return block;
}

// Every source at one receiver; the sum keeps the work from being optimised away.
double PropagateAll(const proptest::TStreetBlock& block, const TMicrofObj& mic, const TCalcContext& run) {
  TCalcContext task = TCalcContext::TaskOfRun(run);
  double sum = 0;
  for (const TSoundObj* snd : block.sources) sum += AirReduce(*snd, mic, TDayNightVals{}, task).Day.La;
  return sum;
}

void SetPairCounters(benchmark::State& state, const proptest::TStreetBlock& block) {
  const double pairs = static_cast<double>(block.sources.size() * block.receivers.size());
  state.counters["pairs/s"] = benchmark::Counter(pairs, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["pairs"] = pairs;
}

void BM_AirReducePointSourcesOneCore(benchmark::State& state) {
  const proptest::TStreetBlock& block = Block();
  TCalcContext run;
  run.InitCalcParams(block.world.SoundCommander->SoundParams);
  for (auto _ : state) {
    double sum = 0;
    for (const TMicrofObj* mic : block.receivers) sum += PropagateAll(block, *mic, run);
    benchmark::DoNotOptimize(sum);
  }
  SetPairCounters(state, block);
}
BENCHMARK(BM_AirReducePointSourcesOneCore)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AirReducePointSourcesAllCores(benchmark::State& state) {
  const proptest::TStreetBlock& block = Block();
  TCalcContext run;
  run.InitCalcParams(block.world.SoundCommander->SoundParams);
  std::vector<double> sums(block.receivers.size());
  for (auto _ : state) {
    platform::ParallelFor(block.receivers.size(),
                          [&](std::size_t i) { sums[i] = PropagateAll(block, *block.receivers[i], run); });
    benchmark::DoNotOptimize(sums.data());
  }
  SetPairCounters(state, block);
}
BENCHMARK(BM_AirReducePointSourcesAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
