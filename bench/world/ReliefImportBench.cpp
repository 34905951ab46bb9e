// Importing a text mesh into a relief: about 100 000 vertices (a 316 x 316 grid of survey points
// with rolling heights) replace the surface of a flat relief inside its frame. Every point goes
// through the find-or-create of the mesh; reported as imported points per second.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/GeometryTypes.h"
#include "platform/Feedback.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"

namespace {

constexpr int kSide = 316;  // points per side: 99 856 points

std::string WriteMesh(const std::filesystem::path& path) {
  std::ofstream out(path);
  for (int j = 0; j < kSide; ++j) {
    for (int i = 0; i < kSide; ++i)
      out << "v " << 5.0 * i << ' ' << 5.0 * j << ' ' << 100 + 3 * std::sin(0.05 * i) * std::cos(0.07 * j) << '\n';
  }
  for (int j = 0; j + 1 < kSide; ++j) {
    for (int i = 0; i + 1 < kSide; ++i) {
      const int a = 1 + i + kSide * j, b = a + 1, c = a + kSide + 1, d = a + kSide;
      out << "f " << a << ' ' << b << ' ' << c << "\nf " << a << ' ' << c << ' ' << d << '\n';
    }
  }
  return path.string();
}

// A world whose relief is one flat square of 100 m with its skirt.
TBody* AddFlatRelief(TWorld& world) {
  auto relief = std::make_unique<TBody>(kBodyRelief);
  const TXYZ c[4] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
  relief->AddFace(c[0], c[1], c[2], kFaceRelief);
  relief->AddFace(c[2], c[3], c[0], kFaceRelief);
  relief->SetBoundBox(false);
  TBody* added = world.AddBody(std::move(relief), false);
  world.Relief = added;
  world.BoundBox = {c[0], c[2]};
  world.CalcLimits();
  return added;
}

void BM_ImportTextMesh(benchmark::State& state) {
  const auto path = std::filesystem::temp_directory_path() / "hg_relief_import_bench.obj";
  const std::string file = WriteMesh(path);
  platform::HeadlessFeedback feedback;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<TWorld>();
    TBody* relief = AddFlatRelief(*world);
    state.ResumeTiming();
    relief->AddTIN(file, true, 1, feedback);
    benchmark::DoNotOptimize(relief->Faces.size());
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  std::filesystem::remove(path);
  state.counters["points/s"] =
      benchmark::Counter(static_cast<double>(kSide) * kSide * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImportTextMesh)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
