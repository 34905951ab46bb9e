// The polygon algorithms run for every building, room and field outline: triangulation (areas,
// faces, point-in-polygon in space), booleans and offsets.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "core/CommonFunctions.h"

namespace {

// A star-shaped simple polygon with alternating radii: half of its corners are notches.
TAXYZ StarPolygon(int corners, double x0 = 0) {
  TAXYZ ring;
  for (int k = 0; k < corners; ++k) {
    const double a = 2 * std::numbers::pi * k / corners;
    const double r = k % 2 == 0 ? 50 : 35;
    ring.push_back({x0 + r * std::cos(a), r * std::sin(a), 0});
  }
  ring.push_back(ring.front());
  return ring;
}

void BM_TriangulatePolygon(benchmark::State& state) {
  const TAXYZ polygon = StarPolygon(static_cast<int>(state.range(0)));
  TASimpleTr triangles;
  for (auto _ : state) {
    TriangulatePolygonCopy(polygon, triangles);
    benchmark::DoNotOptimize(triangles.data());
  }
}
BENCHMARK(BM_TriangulatePolygon)->Arg(16)->Arg(128)->Arg(512);

void BM_PolygonArea(benchmark::State& state) {
  const TAXYZ polygon = StarPolygon(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(PolygonArea(polygon));
}
BENCHMARK(BM_PolygonArea)->Arg(16)->Arg(128);

void BM_MergeOutlines(benchmark::State& state) {
  const TAXYZ a = StarPolygon(static_cast<int>(state.range(0)));
  const TAXYZ b = StarPolygon(static_cast<int>(state.range(0)), 30);
  for (auto _ : state) {
    TAXYZ pa = a;
    TAXYZ pb = b;
    benchmark::DoNotOptimize(DoPolygons(pa, pb, 0).size());
  }
}
BENCHMARK(BM_MergeOutlines)->Arg(16)->Arg(128);

void BM_CutPolygon(benchmark::State& state) {
  const TAXYZ a = StarPolygon(static_cast<int>(state.range(0)));
  const TAXYZ b = StarPolygon(static_cast<int>(state.range(0)), 30);
  for (auto _ : state) {
    TAXYZ pa = a;
    TAXYZ pb = b;
    benchmark::DoNotOptimize(CutPolygon(pa, pb).InPolygons.size());
  }
}
BENCHMARK(BM_CutPolygon)->Arg(16)->Arg(128);

void BM_OffsetPolyline(benchmark::State& state) {
  const TAXYZ polygon = StarPolygon(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(OffsetPolyline(polygon, 1.5, true).size());
}
BENCHMARK(BM_OffsetPolyline)->Arg(128);

}  // namespace
