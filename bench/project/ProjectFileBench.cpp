// Writing and reading a large project document: a relief of about 10^5 vertices, 50 buildings
// with storeys and rooms, 1000 noise sources and 1000 calculation points. Reports MB/s both ways.
// And reading the file of a large district as the program reads a project file (2 000 houses on a
// relief of 80 000 faces, 220 sources, 5 000 calculation points; the opening benchmark,
// OpenProjectGlBench.cpp, times the whole opening of the same file).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/XmlDocument.h"
#include "project/XMLData.h"
#include "world/Architect.h"
#include "world/DistrictFixture.h"
#include "world/bodies/InteriorFixtures.h"

namespace {

// The relief is a square of 316 × 5 = 1580 a side, cut into 2 × 316 × 316 = 199 712 triangles; the
// buildings, sources and points below are all placed within it.
constexpr int kReliefCells = 316;  // 317 × 317 vertices
constexpr int kBuildings = 50;
constexpr int kSources = 1000;
constexpr int kPoints = 1000;

// Everything is computed from loop indices, so the writing and the reading benchmark work on the
// same content.
std::unique_ptr<TWorld> MakeLargeWorld() {
  auto world = std::make_unique<TWorld>();
  world->Name = "Большой квартал";
  world->MakeDefaultsCurrent();
  world->MakeInitialBodiesGroups();
  {
    auto relief = std::make_unique<TBody>(kBodyPorosity);
    TBody::VertexIndexScope index(*relief);
    // Heights repeat every 7 columns and 5 rows and stay between 0 and 2.6: at(8, 6) gives (40,
    // 30, 0.5). Neighbouring cells compute a shared corner from the same i and j, so its
    // coordinates match exactly.
    const auto at = [](int i, int j) { return MakeXYZ(i * 5.0, j * 5.0, (i % 7) * 0.3 + (j % 5) * 0.2); };
    for (int j = 0; j < kReliefCells; ++j)
      for (int i = 0; i < kReliefCells; ++i) {
        // The two triangles of a cell share the diagonal from (i, j) to (i + 1, j + 1), and both
        // run counter-clockwise seen from above.
        relief->AddFace(at(i, j), at(i + 1, j), at(i + 1, j + 1), kFaceRelief);
        relief->AddFace(at(i, j), at(i + 1, j + 1), at(i, j + 1), kFaceRelief);
      }
    relief->SetBoundBox(false);
    relief->BodyTip = kBodyRelief;
    world->AddBody(std::move(relief), false);
  }
  for (int b = 0; b < kBuildings; ++b) {
    // Ten buildings to a row; b / 10 is an integer division that gives the row. Building 23 stands
    // at x = 20 + 3 × 150 = 470, y = 20 + 2 × 150 = 320.
    const double x = 20.0 + (b % 10) * 150, y = 20.0 + (b / 10) * 150;
    TBody* building = bodytest::AddBuilding(*world, x, y, x + 40, y + 12, 0, 9);
    // Storeys start at 0, 3 and 6 and fill the height of 9; four rooms 10 wide split the length of
    // 40, which makes 600 rooms in all.
    for (int level = 0; level < 3; ++level) {
      TFloor* floor = interiortest::AddPlainFloor(*building, interiortest::Rect(x, y, x + 40, y + 12), 3.0 * level, 3);
      for (int r = 0; r < 4; ++r)
        interiortest::AddRoom(*floor, interiortest::Rect(x + 10 * r, y, x + 10 * (r + 1), y + 12), "Комната");
    }
  }
  TSoundCommander& commander = *world->SoundCommander;
  for (int i = 0; i < kSources; ++i) {
    auto snd = std::make_unique<TSoundObj>(world.get());
    snd->Name = "Источник " + std::to_string(i);
    // A hundred sources to a row, ten rows: source 999 lies at (1495, 1360). The rows pass 10
    // short of the buildings' near walls.
    snd->SetPointGeometry(MakeXYZ(10 + (i % 100) * 15.0, 10 + (i / 100) * 150.0, 1));
    snd->InitialData.SoundVals.La = 70 + i % 20;
    commander.AddSoundToList(std::move(snd));
  }
  for (int i = 0; i < kPoints; ++i) {
    auto mic = std::make_unique<TMicrofObj>(world.get());
    mic->Name = "РТ " + std::to_string(i);
    // Each point is shifted by (2, 4, 0.5) from the source of the same index, so no point
    // coincides with a source.
    mic->Coord = MakeXYZ(12 + (i % 100) * 15.0, 14 + (i / 100) * 150.0, 1.5);
    commander.AddMicrofToList(std::move(mic));
  }
  return world;
}

// The world is freed once its text is made; only the text lives on for later calls.
const std::string& LargeDocument() {
  static const std::string text = [] {
    auto world = MakeLargeWorld();
    std::stringstream stream;
    platform::XmlDocument doc;
    TXMLReader writer(doc);
    writer.CurWorld = world.get();
    writer.SaveWorldToStream(stream);
    return stream.str();
  }();
  return text;
}

void BM_WriteLargeProject(benchmark::State& state) {
  // Built before the loop, so that only the writing is timed.
  auto world = MakeLargeWorld();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::stringstream stream;
    platform::XmlDocument doc;
    TXMLReader writer(doc);
    writer.CurWorld = world.get();
    writer.SaveWorldToStream(stream);
    bytes = stream.str().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_ReadLargeProject(benchmark::State& state) {
  // The first call builds and writes the world, which must happen before the timing starts.
  const std::string& text = LargeDocument();
  for (auto _ : state) {
    // A fresh world for each pass, so nothing read earlier is left in it; its release falls within
    // the timed pass.
    TWorld world;
    std::stringstream stream(text);
    platform::XmlDocument doc;
    TXMLReader reader(doc);
    reader.CurWorld = &world;
    benchmark::DoNotOptimize(reader.LoadWorldFromStream(stream));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The district's file, written once by the program's own writer into the temporary folder and
// removed when the benchmarks end.
struct TDistrictFile {
  // The process number in the name keeps benchmarks running side by side from sharing a file.
  TDistrictFile()
      : path((std::filesystem::temp_directory_path() / ("hgbench-district-" + std::to_string(::getpid()) + ".hgw"))
                 .string()) {
    districttest::TDistrict made;
    made.world.Name = "Большой район";
    made.SetPoints(5000, 20);
    platform::XmlDocument doc;
    TXMLReader writer(doc);
    writer.CurWorld = &made.world;
    if (!writer.SaveWorldToXML(path, false, false)) std::fprintf(stderr, "the district was not written\n");
  }
  ~TDistrictFile() { std::filesystem::remove(path); }
  std::string path;
};

const std::string& DistrictFile() {
  // Being static, the object keeps the file on disk and the returned reference valid until the
  // program exits.
  static const TDistrictFile file;
  return file.path;
}

void BM_ReadDistrictFile(benchmark::State& state) {
  const std::string& file = DistrictFile();
  for (auto _ : state) {
    TWorld world;
    platform::XmlDocument doc;
    TXMLReader reader(doc);
    reader.CurWorld = &world;
    benchmark::DoNotOptimize(reader.LoadWorldFromXML(file));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(file)));
}

// The fixed count stops the library from repeating these long passes to find its own.
BENCHMARK(BM_WriteLargeProject)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadLargeProject)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadDistrictFile)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
