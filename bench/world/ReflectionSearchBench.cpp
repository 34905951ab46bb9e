// The image-source search of the noise map on the noise-map benchmark's block (200 box houses on
// a flat relief): from the pieces of a road towards one receiver after another, and from point
// sources, as a calculation prepared once for all its points asks it through the index of the
// reflecting surfaces.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "core/GeometryTypes.h"
#include "world/Architect.h"
#include "world/FieldSceneFixture.h"
#include "world/queries/IndexedReflections.h"

namespace {

// A zero radius that reaches the whole block.
constexpr double kZeroRadius = 2000;

struct TReflectionScene {
  TReflectionScene() : scene(20, 10, 0, 0, 50) {
    for (int k = 0; k < 24; ++k) receivers.push_back(MakeXYZ(7 + 33.0 * k, 13 + 17.0 * (k % 23), 1.5));
    // Pieces of road every 4 m along a street, and point sources at street crossings.
    for (double x = -20; x <= 820; x += 4) pieces.push_back(MakeXYZ(x, fieldtest::kScenePitch * 3 + 36, 0.5));
    for (int k = 0; k < 12; ++k) {
      sources.push_back(MakeXYZ(fieldtest::kScenePitch * (k % 19) + 34, fieldtest::kScenePitch * (k % 9) + 34, 1.5));
    }
    scene.world.BuildFaceIndexes();
  }
  fieldtest::TFieldScene scene;
  TAXYZ receivers;
  TAXYZ pieces;
  TAXYZ sources;
};

const TReflectionScene& Scene() {
  static const TReflectionScene scene;
  return scene;
}

// Every receiver's search from every one of the sources, as the node loop asks them.
void SearchFrom(benchmark::State& state, const TAXYZ& sources) {
  const TReflectionScene& s = Scene();
  std::size_t found = 0;
  for (auto _ : state) {
    for (const TXYZ& r : s.receivers) {
      for (const TXYZ& p : sources) found += ReflectThroughIndex(s.scene.world, p, r, kZeroRadius).size();
    }
  }
  state.counters["reflections"] = static_cast<double>(found) / static_cast<double>(state.iterations());
  state.counters["searches/s"] = benchmark::Counter(static_cast<double>(s.receivers.size() * sources.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ReflectionsFromRoadPieces(benchmark::State& state) {
  SearchFrom(state, Scene().pieces);
}
BENCHMARK(BM_ReflectionsFromRoadPieces)->Unit(benchmark::kMillisecond);

void BM_ReflectionsFromPointSources(benchmark::State& state) {
  SearchFrom(state, Scene().sources);
}
BENCHMARK(BM_ReflectionsFromPointSources)->Unit(benchmark::kMillisecond);

}  // namespace
