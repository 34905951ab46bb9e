// The polygon algorithms run for every building, room and field outline: triangulation (areas,
// faces, point-in-polygon in space), booleans and offsets.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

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

// A trace's section of a building joined with the relief's section under it, in the plane's own
// frame: the building's outline (its walls' diagonals leave points on its sides) sinks a little
// into the ground line, a piece of relief section closed down to the block's bottom. The building
// stands at one of 61 places along the section in turn, as the traces meet them.
void BM_JoinSectionWithRelief(benchmark::State& state) {
  const int groundPoints = static_cast<int>(state.range(0));
  const auto ground = [](double x) { return 2 * std::sin(x / 9); };
  TAXYZ relief;
  for (int k = 0; k < groundPoints; ++k) {
    const double x = 100.0 * k / (groundPoints - 1);
    relief.push_back({x, ground(x), 0});
  }
  relief.push_back({100, -50, 0});
  relief.push_back({0, -50, 0});
  relief.push_back(relief.front());
  std::vector<TAXYZ> buildings;
  for (int k = 0; k < 61; ++k) {
    const double x = 5 + 1.37 * k;
    const double foot = ground(x) - 0.3;
    buildings.push_back(TAXYZ{{x, foot, 0},
                              {x + 12, foot, 0},
                              {x + 12, foot + 4, 0},
                              {x + 12, foot + 12, 0},
                              {x + 6, foot + 12, 0},
                              {x, foot + 12, 0},
                              {x, foot, 0}});
  }
  std::size_t k = 0;
  for (auto _ : state) {
    TAXYZ outline = buildings[k];
    TAXYZ piece = relief;
    const TXYZ reference{outline[4].x, outline[4].y + 30, 0};
    benchmark::DoNotOptimize(DoManyPolygons(outline, piece, reference, outline[4]).size());
    k = (k + 1) % buildings.size();
  }
}
BENCHMARK(BM_JoinSectionWithRelief)->Arg(12)->Arg(24);

void BM_OffsetPolyline(benchmark::State& state) {
  const TAXYZ polygon = StarPolygon(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(OffsetPolyline(polygon, 1.5, true).size());
}
BENCHMARK(BM_OffsetPolyline)->Arg(128);

}  // namespace
