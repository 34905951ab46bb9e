// Reading a project whose one object has a large outline, at 10^3, 10^4 and 10^5 vertices, so
// that the growth of the reading shows: a polygon object (a round area of n vertices, triangulated
// as a fan from one vertex, as the program triangulates a convex outline), a polyline object of
// n vertices, and a round building of n facade walls with its base and roof fans and one storey
// over the same outline. Each file is written once by the program's own writer; a benchmark reads
// that text as the program reads a project file, into a fresh world, and reports the file's size.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>

#include "platform/XmlDocument.h"
#include "project/XMLData.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyGeometry.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Wall.h"

namespace {

constexpr double kRadius = 400;
constexpr double kHeight = 9;

// n points on a circle round (500, 500), counter-clockwise, at height z.
TAXYZ Circle(int n, double z) {
  TAXYZ points;
  points.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * i / n;
    points.push_back(MakeXYZ(500 + kRadius * std::cos(a), 500 + kRadius * std::sin(a), z));
  }
  return points;
}

std::unique_ptr<TWorld> EmptyWorld() {
  auto world = std::make_unique<TWorld>();
  world->MakeDefaultsCurrent();
  world->MakeInitialBodiesGroups();
  return world;
}

std::string Written(TWorld& world) {
  std::stringstream stream;
  platform::XmlDocument doc;
  TXMLReader writer(doc);
  writer.CurWorld = &world;
  writer.SaveWorldToStream(stream);
  return stream.str();
}

// The faces of a fan over the vertices first .. first + n - 1, from the last one, turned down
// when asked.
void AddFan(std::vector<TGeometryFace>& faces, int first, int n, std::uint8_t tip, bool down) {
  const int centre = first + n - 1;
  for (int i = first; i + 1 < centre; ++i) {
    faces.push_back(down ? TGeometryFace{{centre, i + 1, i}, tip} : TGeometryFace{{centre, i, i + 1}, tip});
  }
}

std::string PolygonProject(int n) {
  auto world = EmptyWorld();
  TPolygonBodyGeometry geometry;
  for (const TXYZ& p : Circle(n, 0)) geometry.Verts.push_back({p, kVertexFree});
  AddFan(geometry.Faces, 0, n, kFaceSide, false);
  auto area = std::make_unique<TPolygonBody>();
  area->Name = "Площадь";
  area->ParentWorld = world.get();
  area->RestoreBodyGeometry(geometry);
  world->WPolygonBodyes.push_back(std::move(area));
  return Written(*world);
}

std::string PolylineProject(int n) {
  auto world = EmptyWorld();
  world->AddPolyLineBody(Circle(n, 0), kPolyLineRoad, nullptr);
  return Written(*world);
}

// A round building as the prism rebuild makes one, with fans for its base and roof: the lower
// ring, then the upper one; two side faces and a facade wall per segment.
std::string BuildingProject(int n) {
  auto world = EmptyWorld();
  TBodyGeometry geometry;
  for (const TXYZ& p : Circle(n, 0)) geometry.Verts.push_back({p, kVertexOutline});
  for (const TXYZ& p : Circle(n, kHeight)) geometry.Verts.push_back({p, kVertexOutline});
  for (int i = 0; i < n; ++i) {
    const int next = (i + 1) % n;
    geometry.Edges.push_back({{i, next}, kEdgeFeature});
    geometry.Edges.push_back({{n + i, n + next}, kEdgeFeature});
    geometry.Edges.push_back({{i, n + i}, kEdgeFeature});
  }
  for (int i = 0; i < n; ++i) {
    const int next = (i + 1) % n;
    const int face = static_cast<int>(geometry.Faces.size());
    geometry.Faces.push_back({{i, next, n + i}, kFaceSide});
    geometry.Faces.push_back({{n + i, next, n + next}, kFaceSide});
    geometry.Walls.push_back({{face, face + 1}, kWallFacade, 0});
  }
  for (const auto& [first, wallKind, faceKind, down] :
       {std::tuple{0, kWallBase, kFaceBottom, true}, std::tuple{n, kWallRoof, kFaceTop, false}}) {
    const std::size_t from = geometry.Faces.size();
    AddFan(geometry.Faces, first, n, faceKind, down);
    TGeometryWall cap{{}, wallKind, 0};
    for (std::size_t f = from; f < geometry.Faces.size(); ++f) cap.faces.push_back(static_cast<int>(f));
    geometry.Walls.push_back(std::move(cap));
  }
  auto body = std::make_unique<TBody>(kBodyBuilding);
  body->Name = "Башня";
  body->BodyHeight = kHeight;
  geometry.WallProps.push_back(body->GlobalWallProps);
  body->RestoreBodyGeometry(std::move(geometry), false);
  TBody* building = world->AddBody(std::move(body), false);
  interiortest::AddPlainFloor(*building, Circle(n, 0), 0, kHeight);
  return Written(*world);
}

void ReadProject(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    auto world = std::make_unique<TWorld>();
    std::stringstream stream(text);
    platform::XmlDocument doc;
    TXMLReader reader(doc);
    reader.CurWorld = world.get();
    benchmark::DoNotOptimize(reader.LoadWorldFromStream(stream));
    // Freeing the world is timed apart: it is no part of the reading.
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["vertices"] = static_cast<double>(state.range(0));
  state.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
}

void BM_ReadLargePolygonObject(benchmark::State& state) {
  ReadProject(state, PolygonProject(static_cast<int>(state.range(0))));
}

void BM_ReadLargePolylineObject(benchmark::State& state) {
  ReadProject(state, PolylineProject(static_cast<int>(state.range(0))));
}

void BM_ReadLargeBuildingWithStorey(benchmark::State& state) {
  ReadProject(state, BuildingProject(static_cast<int>(state.range(0))));
}

BENCHMARK(BM_ReadLargePolygonObject)
    ->ArgName("n")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_ReadLargePolylineObject)
    ->ArgName("n")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_ReadLargeBuildingWithStorey)
    ->ArgName("n")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
