// Ground probes and segment crossings of the world with the bodies' face indexes and with the
// plain scan of every face: on a relief of 80 000 faces, and on a block of 200 buildings standing
// on a relief of 20 000 faces. Items are probes or segments. And the whole vertical sections of
// reliefs of a few hundred to 80 000 faces, as each trace cuts them: items are sections.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "core/GeometryTypes.h"
#include "noise/model/GroundProbe.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/queries/WorldQueries.h"

namespace {

// A relief surface of n x n squares of `step` metres, two faces a square, heights rolling gently.
TBody* AddRelief(TWorld& world, int n, double step) {
  auto relief = std::make_unique<TBody>(kBodyRelief);
  {
    TBody::VertexIndexScope index(*relief);
    const auto point = [step](int i, int j) {
      return MakeXYZ(step * i, step * j, 3 * std::sin(i * 0.07) + 2 * std::cos(j * 0.05));
    };
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        relief->AddFace(point(i, j), point(i + 1, j), point(i + 1, j + 1), kFaceRelief);
        relief->AddFace(point(i, j), point(i + 1, j + 1), point(i, j + 1), kFaceRelief);
      }
    }
  }
  relief->SetBoundBox(false);
  TBody* added = world.AddBody(std::move(relief), false);
  world.Relief = added;
  world.ArrangeBodyBounds(added, true);
  return added;
}

// A closed box of twelve faces turned outwards.
void AddBuilding(TWorld& world, const TXYZ& lo, const TXYZ& hi) {
  auto box = std::make_unique<TBody>(kBodyBuilding);
  const TXYZ p[8] = {MakeXYZ(lo.x, lo.y, lo.z), MakeXYZ(hi.x, lo.y, lo.z), MakeXYZ(hi.x, hi.y, lo.z),
                     MakeXYZ(lo.x, hi.y, lo.z), MakeXYZ(lo.x, lo.y, hi.z), MakeXYZ(hi.x, lo.y, hi.z),
                     MakeXYZ(hi.x, hi.y, hi.z), MakeXYZ(lo.x, hi.y, hi.z)};
  const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                           {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  for (const auto& q : quads) {
    box->AddFace(p[q[0]], p[q[1]], p[q[2]], kFaceSide);
    box->AddFace(p[q[0]], p[q[2]], p[q[3]], kFaceSide);
  }
  box->SetBoundBox(false);
  world.ArrangeBodyBounds(world.AddBody(std::move(box), false), true);
}

struct Scene {
  TWorld world;
  double size = 0;
};

std::unique_ptr<Scene> ReliefScene() {
  auto scene = std::make_unique<Scene>();
  AddRelief(scene->world, 200, 5);  // 80 000 faces over 1 km
  scene->size = 1000;
  return scene;
}

std::unique_ptr<Scene> BlockScene() {
  auto scene = std::make_unique<Scene>();
  AddRelief(scene->world, 100, 6);  // 20 000 faces over 600 m
  for (int i = 0; i < 20; ++i) {
    for (int j = 0; j < 10; ++j) {
      const double x = 20 + 28 * i, y = 30 + 55 * j;
      AddBuilding(scene->world, MakeXYZ(x, y, -6), MakeXYZ(x + 18, y + 12, 9 + 3 * ((i + j) % 5)));
    }
  }
  scene->size = 600;
  return scene;
}

Scene& Shared(bool block) {
  static std::unique_ptr<Scene> relief = ReliefScene();
  static std::unique_ptr<Scene> city = BlockScene();
  return block ? *city : *relief;
}

void UseIndex(Scene& scene, bool indexed) {
  if (indexed) {
    scene.world.BuildFaceIndexes();
  } else {
    for (const auto& body : scene.world.WBodyes) body->DropFaceIndex();
  }
}

// state.range(0): 0 the relief, 1 the block; state.range(1): 1 with the face index.
void BM_GroundProbe(benchmark::State& state) {
  Scene& scene = Shared(state.range(0) == 1);
  UseIndex(scene, state.range(1) == 1);
  std::mt19937 random(15);
  std::uniform_real_distribution<double> plan(0, scene.size);
  std::vector<TXYZ> points;
  for (int i = 0; i < 1024; ++i) points.push_back(MakeXYZ(plan(random), plan(random), 40));
  std::size_t k = 0;
  for (auto _ : state) {
    TBody* body = nullptr;
    TFace* face = nullptr;
    benchmark::DoNotOptimize(ProbeHeightToGround(scene.world, points[k++ % points.size()], body, face));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GroundProbe)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"block", "index"})
    ->Unit(benchmark::kMicrosecond);

// Segments of 50 to 300 m between points 2 and 4 m above the datum, among the hills of the relief
// (up to 5 m): every front crossing with every body, by distance.
void BM_SegmentCrossings(benchmark::State& state) {
  Scene& scene = Shared(state.range(0) == 1);
  UseIndex(scene, state.range(1) == 1);
  std::mt19937 random(15);
  std::uniform_real_distribution<double> plan(50, scene.size - 50);
  std::uniform_real_distribution<double> direction(0, 6.283185307179586);
  std::uniform_real_distribution<double> length(50, 300);
  std::vector<std::pair<TXYZ, TXYZ>> segments;
  for (int i = 0; i < 1024; ++i) {
    const TXYZ a = MakeXYZ(plan(random), plan(random), 2);
    const double d = length(random), angle = direction(random);
    segments.emplace_back(a, MakeXYZ(a.x + d * std::cos(angle), a.y + d * std::sin(angle), 4));
  }
  std::size_t k = 0;
  for (auto _ : state) {
    const auto& [a, b] = segments[k++ % segments.size()];
    benchmark::DoNotOptimize(TWorldQueries(scene.world).CheckBodiesOnLine(a, b));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SegmentCrossings)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"block", "index"})
    ->Unit(benchmark::kMicrosecond);

// A trace's vertical plane through two points 1.5 m above reliefs of n x n squares of 600 m / n
// (state.range(0)), cut whole with the face index, as the tracing cuts the relief.
void BM_ReliefPlaneSections(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TWorld world;
  TBody* relief = AddRelief(world, n, 600.0 / n);
  relief->BuildFaceIndex();
  std::mt19937 random(16);
  std::uniform_real_distribution<double> plan(10, 590);
  std::vector<std::pair<TXYZ, TXYZ>> segments;
  for (int i = 0; i < 1024; ++i) {
    segments.emplace_back(MakeXYZ(plan(random), plan(random), 1.5), MakeXYZ(plan(random), plan(random), 1.5));
  }
  std::size_t k = 0;
  for (auto _ : state) {
    const auto& [a, b] = segments[k++ % segments.size()];
    benchmark::DoNotOptimize(relief->CutByPlane(a, b, MakeXYZ(a.x, a.y, a.z + 100)));
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["faces"] = static_cast<double>(relief->Faces.size());
}
BENCHMARK(BM_ReliefPlaneSections)->ArgName("squares")->Arg(8)->Arg(16)->Arg(24)->Arg(32)->Arg(60)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
