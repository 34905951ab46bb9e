// Building a noise-map field: a 1 km square outline with a grid step of 10 m, a few hundred
// building outlines laid in as constraint edges, about 100 000 calculation nodes, then the
// isolines of a synthetic level. Reports nodes per second; the insertion-only runs over growing
// counts show how the cost grows with the field (it should stay near n log n), and the runs of
// 10^4 to 10^6 uniform and clustered points show whether clustering slows the insertion down;
// the field insertion runs take the points as one array and finish with the flip passes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "core/CommonFunctions.h"
#include "core/Delone.h"

namespace {

constexpr double kSide = 1000;
constexpr double kGridStep = 10;

TAXYZ Square(double x0, double y0, double x1, double y1) {
  return {MakeXYZ(x0, y0, 0), MakeXYZ(x1, y0, 0), MakeXYZ(x1, y1, 0), MakeXYZ(x0, y1, 0)};
}

std::unique_ptr<TDelone> EmptyField() {
  auto f = std::make_unique<TDelone>();
  f->SetLimits(Square(0, 0, kSide, kSide), kGridStep, MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 1), 0);
  return f;
}

// About 300 houses of 12 to 40 m on a street grid of 55 m blocks.
std::vector<TIncudedObj> Buildings(std::mt19937& rng) {
  std::uniform_real_distribution<double> size(12, 40), jitter(0, 10);
  std::vector<TIncudedObj> out;
  for (int i = 0; i < 18; ++i)
    for (int j = 0; j < 18; ++j) {
      if ((i * 7 + j * 3) % 13 == 0) continue;  // a few empty blocks
      const double x = 10 + i * 55 + jitter(rng), y = 10 + j * 55 + jitter(rng);
      TIncudedObj o;
      o.OutPolygons = {Square(x, y, x + size(rng), y + size(rng))};
      out.push_back(std::move(o));
    }
  return out;
}

TAXYZ RandomPoints(std::mt19937& rng, int count) {
  std::uniform_real_distribution<double> u(0.5, kSide - 0.5);
  TAXYZ points;
  points.reserve(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) points.push_back(MakeXYZ(u(rng), u(rng), 0));
  return points;
}

// A level from a few point sources, 95 dB at 1 m falling by 20 log10 r.
void FillLevels(TDelone& f) {
  const TXYZ sources[] = {MakeXYZ(200, 300, 0), MakeXYZ(700, 650, 0), MakeXYZ(450, 900, 0),
                          MakeXYZ(850, 150, 0)};
  f.InitValuesArray({"La"}, {0}, 0);
  for (TNode* n : f.NodesList) {
    double energy = 0;
    for (const TXYZ& s : sources)
      energy += std::pow(10.0, (95 - 20 * std::log10(1 + Distance2D(n->Coord, s))) / 10);
    n->Values[0] = 10 * std::log10(energy);
  }
}

void BM_NoiseMapField(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  int64_t nodes = 0;
  for (auto _ : state) {
    std::mt19937 rng(7);
    auto f = EmptyField();
    f->IncludedObjects = Buildings(rng);
    f->AddObjects();
    f->AddUserPointsArray(RandomPoints(rng, points), true);
    FillLevels(*f);
    f->ChangeValueIndex(0);  // range, isolines and node colours
    nodes += f->NodesList.Count();
    state.counters["nodes"] = f->NodesList.Count();
    state.counters["isoline levels"] = static_cast<double>(f->Isolines.size());
  }
  state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NoiseMapField)->Arg(90000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The rate every insertion benchmark reports: the points it inserted per second of timed work.
void CountPointsPerSecond(benchmark::State& state, int points) {
  state.counters["points/s"] = benchmark::Counter(
      static_cast<double>(points) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_InsertFreePoints(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::mt19937 rng(11);
    auto f = EmptyField();
    const TAXYZ batch = RandomPoints(rng, points);
    state.ResumeTiming();
    for (const TXYZ& p : batch) f->AddPoint(p, 0, nullptr, nullptr);
    benchmark::DoNotOptimize(f->NodesList.Count());
  }
  state.SetComplexityN(points);
  CountPointsPerSecond(state, points);
}
BENCHMARK(BM_InsertFreePoints)
    ->RangeMultiplier(4)
    ->Range(4096, 262144)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

// About a relief from survey lines: the points gather round 60 places (normal spread of 12 m),
// leaving wide empty stretches between them where a few large triangles span the field.
TAXYZ ClusteredPoints(std::mt19937& rng, int count) {
  constexpr int kClusters = 60;
  std::uniform_real_distribution<double> u(60, kSide - 60);
  std::normal_distribution<double> spread(0, 12);
  TAXYZ centres;
  for (int c = 0; c < kClusters; ++c) centres.push_back(MakeXYZ(u(rng), u(rng), 0));
  TAXYZ points;
  points.reserve(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    const TXYZ& c = centres[static_cast<size_t>(k % kClusters)];
    const double x = std::clamp(c.x + spread(rng), 0.5, kSide - 0.5);
    const double y = std::clamp(c.y + spread(rng), 0.5, kSide - 0.5);
    points.push_back(MakeXYZ(x, y, 0));
  }
  return points;
}

// The points both insertion benchmarks hand to the 1 km field, the same for a given size and kind.
TAXYZ InsertionPoints(int points, bool clustered) {
  std::mt19937 rng(13);
  return clustered ? ClusteredPoints(rng, points) : RandomPoints(rng, points);
}

// Free points inserted one by one into the 1 km field, uniform (arg 1 = 0) or clustered (1).
void BM_InsertPoints(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  const bool clustered = state.range(1) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto f = EmptyField();
    const TAXYZ batch = InsertionPoints(points, clustered);
    state.ResumeTiming();
    for (const TXYZ& p : batch) f->AddPoint(p, 0, nullptr, nullptr);
    benchmark::DoNotOptimize(f->NodesList.Count());
    state.PauseTiming();
    state.counters["nodes"] = f->NodesList.Count();
    f.reset();
    state.ResumeTiming();
  }
  CountPointsPerSecond(state, points);
}
BENCHMARK(BM_InsertPoints)
    ->ArgNames({"points", "clustered"})
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A field's insertion as a whole: the points handed to the field in one array (the way the
// scene adds a finer grid), then the flip passes that finish the triangulation. Uniform (arg 1
// = 0) or clustered (1) points over the 1 km field. "dropped" counts the points that gave no
// new node (duplicates within the same-place tolerance, and points no triangle within the
// orientation bound can hold); "flips left" is what one more pass still finds to flip.
void BM_FieldInsertion(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  const bool clustered = state.range(1) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto f = EmptyField();
    const TAXYZ batch = InsertionPoints(points, clustered);
    const int before = f->NodesList.Count();
    state.ResumeTiming();
    f->AddUserPointsArray(batch, true);
    f->OptimizeByFlips();
    benchmark::DoNotOptimize(f->NodesList.Count());
    state.PauseTiming();
    state.counters["nodes"] = f->NodesList.Count();
    state.counters["dropped"] = points - (f->NodesList.Count() - before);
    state.counters["flips left"] = f->FlipAll();
    f.reset();
    state.ResumeTiming();
  }
  CountPointsPerSecond(state, points);
}
BENCHMARK(BM_FieldInsertion)
    ->ArgNames({"points", "clustered"})
    ->ArgsProduct({{100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_Isolines(benchmark::State& state) {
  std::mt19937 rng(3);
  auto f = EmptyField();
  f->AddUserPointsArray(RandomPoints(rng, 90000), true);
  FillLevels(*f);
  f->ChangeValueIndex(0);
  f->IsolinesStep = 1;
  for (auto _ : state) benchmark::DoNotOptimize(f->MakeIsolines());
  state.counters["triangles"] = f->TrianglesList.Count();
  state.counters["levels"] = static_cast<double>(f->Isolines.size());
}
BENCHMARK(BM_Isolines)->Unit(benchmark::kMillisecond);

}  // namespace
