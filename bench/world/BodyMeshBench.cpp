// Building a relief-like mesh of a square grid: the find-or-create look-ups scan the lists, or
// the vertex look-ups go through the grid index of a VertexIndexScope.

#include <benchmark/benchmark.h>

#include "core/GeometryTypes.h"
#include "world/bodies/Body.h"

namespace {

// Two triangles per grid cell over n x n cells of 10 m, heights rolling gently.
void BuildGrid(TBody& body, int n) {
  const auto point = [](int i, int j) { return MakeXYZ(10.0 * i, 10.0 * j, 0.01 * ((i * 7 + j * 3) % 11)); };
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      body.AddFace(point(i, j), point(i + 1, j), point(i + 1, j + 1), kFaceRelief);
      body.AddFace(point(i, j), point(i + 1, j + 1), point(i, j + 1), kFaceRelief);
    }
  }
}

void BM_BuildGridByScan(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TBody body(kBodyRelief);
    BuildGrid(body, n);
    benchmark::DoNotOptimize(body.Faces.size());
  }
  state.SetComplexityN(state.range(0) * state.range(0));
}
BENCHMARK(BM_BuildGridByScan)->Arg(10)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_BuildGridWithVertexIndex(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TBody body(kBodyRelief);
    TBody::VertexIndexScope index(body);
    BuildGrid(body, n);
    benchmark::DoNotOptimize(body.Faces.size());
  }
  state.SetComplexityN(state.range(0) * state.range(0));
}
BENCHMARK(BM_BuildGridWithVertexIndex)->Arg(10)->Arg(30)->Arg(60)->Arg(150)->Unit(benchmark::kMillisecond);

}  // namespace
