// The sound-path tracing and the line-source sectors on a city block, as the noise map asks them
// for every source-receiver pair and every road piece: a rolling relief, about 200 buildings, a
// few screens and a road of many pieces.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/GeometryTypes.h"
#include "world/Architect.h"
#include "world/TracingFixtures.h"
#include "world/queries/WorldQueries.h"

namespace {

// A 600 m square block: relief of 60 x 60 squares, 14 x 14 buildings of 8 to 35 m, four screens
// along a road of 120 pieces winding through the block.
struct CityBlock {
  CityBlock() {
    tracetest::AddCityBlock(world, {.half = 300, .buildings = 14, .first = -270, .pitch = 40, .screens = 4,
                                    .firstScreen = -167, .screenReach = 250});
    for (int k = 0; k <= 120; ++k) {
      const double x = -290 + 580.0 * k / 120;
      road.push_back(MakeXYZ(x, 30 * std::sin(x / 60) + 35, tracetest::RollingGround(x, 0) + 0.5));
    }
    for (int k = 0; k < 64; ++k) {
      const double a = 0.41 * k;
      receivers.push_back(MakeXYZ(260 * std::cos(a), 260 * std::sin(1.3 * a), 8));
      sources.push_back(MakeXYZ(-240 * std::cos(0.7 * a), 250 * std::sin(a + 1), 4));
    }
    // As the preparation of a calculation does.
    world.BuildFaceIndexes();
  }
  TWorld world;
  TAXYZ road;
  TAXYZ receivers;
  TAXYZ sources;
};

const CityBlock& City() {
  static const CityBlock city;
  return city;
}

void BM_TraceSoundRay4(benchmark::State& state) {
  const CityBlock& city = City();
  std::size_t withTraces = 0;
  for (auto _ : state) {
    withTraces = 0;
    for (std::size_t i = 0; i < city.sources.size(); ++i) {
      const TTraceResult r =
          TWorldQueries(city.world).TraceSoundRay4(city.sources[i], city.receivers[i], 1000, false);
      withTraces += r.HasTraces ? 1 : 0;
      benchmark::DoNotOptimize(r);
    }
  }
  state.counters["blocked"] = static_cast<double>(withTraces) / city.sources.size();
  state.counters["traces"] = benchmark::Counter(static_cast<double>(state.iterations() * city.sources.size()),
                                                benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TraceSoundRay4)->Unit(benchmark::kMillisecond);

void BM_TraceNearRay2(benchmark::State& state) {
  const CityBlock& city = City();
  for (auto _ : state) {
    for (std::size_t i = 0; i < city.sources.size(); ++i) {
      benchmark::DoNotOptimize(
          TWorldQueries(city.world).TraceNearRay2(city.sources[i], city.receivers[i], 11, false));
    }
  }
  state.counters["searches"] = benchmark::Counter(
      static_cast<double>(state.iterations() * city.sources.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TraceNearRay2)->Unit(benchmark::kMillisecond);

// The sectors of every road piece seen from one receiver after another.
void BM_MakeRoadSectors(benchmark::State& state) {
  const CityBlock& city = City();
  const std::size_t receivers = 8;
  for (auto _ : state) {
    for (std::size_t i = 0; i < receivers; ++i) {
      benchmark::DoNotOptimize(TWorldQueries(city.world).MakeRoadSectors(city.road, city.receivers[i], 0));
    }
  }
  state.counters["pieces"] =
      benchmark::Counter(static_cast<double>(state.iterations() * receivers * (city.road.size() - 1)),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MakeRoadSectors)->Unit(benchmark::kMillisecond);

// The equivalent points of the whole road split at the sector boundaries.
void BM_MakeISORoadPointsBySectors(benchmark::State& state) {
  const CityBlock& city = City();
  const std::size_t receivers = 8;
  for (auto _ : state) {
    for (std::size_t i = 0; i < receivers; ++i) {
      benchmark::DoNotOptimize(
          TWorldQueries(city.world).MakeISORoadPointsBySectors(city.road, city.receivers[i], 0));
    }
  }
  state.counters["pieces"] =
      benchmark::Counter(static_cast<double>(state.iterations() * receivers * (city.road.size() - 1)),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MakeISORoadPointsBySectors)->Unit(benchmark::kMillisecond);

}  // namespace
