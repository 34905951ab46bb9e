// The kernel routines on the hot path of noise maps and file writing.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "core/CommonFunctions.h"

namespace {

// Times geometric tests and conversions between numbers and text, one call per iteration. The
// input shifts after each call, so a figure averages over varied cases instead of one fixed case.
// DoNotOptimize keeps the compiler from dropping results nobody reads.
TAXYZ RegularPolygon(int corners) {
  TAXYZ ring;
  for (int k = 0; k < corners; ++k) {
    const double a = 2 * M_PI * k / corners;
    ring.push_back({50 * std::cos(a), 50 * std::sin(a), 0});
  }
  return ring;
}

void BM_PointInPolygon2D(benchmark::State& state) {
  const TAXYZ ring = RegularPolygon(static_cast<int>(state.range(0)));
  double x = -60;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PointInPolygon2D(ring, {x, 3, 0}));
    x = x > 60 ? -60 : x + 0.37;
  }
}
BENCHMARK(BM_PointInPolygon2D)->Arg(8)->Arg(128);

void BM_SegmentsIntersection2D(benchmark::State& state) {
  TXYZ x;
  double shift = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        SegmentsIntersection2D({0, 0, 0}, {10, 10, 0}, {shift, 10, 0}, {10, shift, 0}, x));
    // The lines cross at x = y = 5 + shift / 2: (5, 5) at shift 0, the shared end (10, 10) at
    // shift 10, and past both segments beyond that.
    shift = shift > 12 ? 0 : shift + 0.01;
  }
}
BENCHMARK(BM_SegmentsIntersection2D);

void BM_SegmentTriangleIntersection(benchmark::State& state) {
  TXYZ x;
  double y = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        SegmentTriangleIntersection({1, y, -5}, {1, y, 5}, {0, 0, 0}, {4, 0, 0}, {0, 4, 0}, x));
    // At x = 1 the slanted side x + y = 4 is reached at y = 3, so larger values miss the triangle.
    y = y > 5 ? 0 : y + 0.01;
  }
}
BENCHMARK(BM_SegmentTriangleIntersection);

void BM_FormatPoint(benchmark::State& state) {
  TXYZ p{1234.56789, -0.000123, 98.7};
  for (auto _ : state) {
    benchmark::DoNotOptimize(p.ToString());
    p.x += 0.001;
  }
}
BENCHMARK(BM_FormatPoint);

void BM_SafeStrToFloat(benchmark::State& state) {
  const std::string texts[] = {"1234.5678", "12,5", "-0.000123", "abc"};
  int k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SafeStrToFloat(texts[k]));
    // The mask wraps 3 to 0 only because the count of texts is a power of two.
    k = (k + 1) & 3;
  }
}
BENCHMARK(BM_SafeStrToFloat);

}  // namespace
