// A large district, as engineers calculate whole ones: a 2 km relief of 10 m cells (80 000
// faces), 2 000 houses placed on it by the world's own house maker, 200 point sources and 20
// roads as line sources, and calculation points in the point group. Two questions: how long
// placing the houses takes on the fine relief against a coarse one (20 x 20 cells, 800 faces),
// and how many points a point group calculates per core-second, serially and on parallel tasks,
// with the memory the run takes beyond what the scene holds.
//
// A point costs a few core-seconds here: run the group benchmarks on their own, e.g.
//   hgbench --benchmark_filter=BM_District

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "world/Architect.h"
#include "world/BodyIndex.h"
#include "world/TracingFixtures.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/ReliefFrame.h"

namespace {

constexpr double kSide = 2000;
constexpr int kFineCells = 200;
constexpr int kCoarseCells = 20;
constexpr int kHouses = 2000;
constexpr int kPointSources = 200;
constexpr int kRoads = 20;
// The house maker's slope of vertical walls.
constexpr double kVerticalWalls = 90;

// Gentle hills of a few metres.
double Hills(double x, double y) {
  return 6 * std::sin(x / 310) * std::cos(y / 270) + 3 * std::sin((x + y) / 150);
}

// 2 000 houses of 10 to 30 m by 8 to 20 m, 6 to 30 m high, on a grid of 44 m plots.
struct THousePlan {
  TAXYZ footprint;
  double height;
};

std::vector<THousePlan> HousePlans() {
  std::mt19937 rng(17);
  std::uniform_real_distribution<double> width(10, 30), depth(8, 20), height(6, 30), jitter(0, 4);
  std::vector<THousePlan> plans;
  constexpr int kPerRow = 45;
  constexpr double kPlot = 44;
  for (int k = 0; k < kHouses; ++k) {
    const double x = 10 + kPlot * (k % kPerRow) + jitter(rng);
    const double y = 10 + kPlot * (k / kPerRow) + jitter(rng);
    const double w = width(rng), d = depth(rng);
    plans.push_back({{MakeXYZ(x, y, 0), MakeXYZ(x + w, y, 0), MakeXYZ(x + w, y + d, 0), MakeXYZ(x, y + d, 0)},
                     height(rng)});
  }
  return plans;
}

// As an import places a layer of buildings: in one scope of the relief's frame.
int PlaceHouses(TWorld& world, const std::vector<THousePlan>& plans) {
  const TReliefFrameScope frame(world.Relief);
  int placed = 0;
  for (std::size_t k = 0; k < plans.size(); ++k) {
    if (world.AddSimpleHouse(0, plans[k].height, kVerticalWalls, plans[k].footprint,
                             "Дом " + std::to_string(k + 1)) != nullptr)
      ++placed;
  }
  return placed;
}

void BM_DistrictPlaceHouses(benchmark::State& state) {
  const int cells = static_cast<int>(state.range(0));
  const std::vector<THousePlan> plans = HousePlans();
  int placed = 0;
  std::size_t faces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<TWorld>();
    TBody* relief = tracetest::AddFramedRelief(*world, 0, 0, kSide, kSide, cells, cells, Hills);
    faces = relief->Faces.size();
    state.ResumeTiming();
    placed = PlaceHouses(*world, plans);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["relief faces"] = static_cast<double>(faces);
  state.counters["houses"] = placed;
}
BENCHMARK(BM_DistrictPlaceHouses)
    ->ArgName("cells")
    ->Arg(kCoarseCells)
    ->Arg(kFineCells)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

struct TDistrict {
  TDistrict() {
    tracetest::AddFramedRelief(world, 0, 0, kSide, kSide, kFineCells, kFineCells, Hills);
    for (const auto& face : world.Relief->Faces) face->Gval = 0.5;
    houses = PlaceHouses(world, HousePlans());
    TSoundCommander& commander = *world.SoundCommander;
    // The sources carry their power as given.
    commander.SoundPower = [](TInitialSoundVals& data, bool) { return data.Owner->Lw; };
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> across(20, kSide - 20);
    for (int k = 0; k < kPointSources; ++k) {
      const double x = across(rng), y = across(rng);
      TSoundObj& snd = AddSource(95);
      snd.SetPointGeometry(MakeXYZ(x, y, Hills(x, y) + 2));
      snd.HeightToGround = 2;
    }
    // Roads across the district, ten each way, as line sources on their axes.
    for (int k = 0; k < kRoads; ++k) {
      const double at = 100 + 190 * (k % 10);
      const TXYZ a = k < 10 ? MakeXYZ(at, 5, 0) : MakeXYZ(5, at, 0);
      const TXYZ b = k < 10 ? MakeXYZ(at, kSide - 5, 0) : MakeXYZ(kSide - 5, at, 0);
      TSoundObj& snd = AddSource(85);
      snd.GeomTip = kSoundLine;
      TPolyLineBody* axis = world.AddPolyLineBody({a, b}, kPolyLineRoad, nullptr);
      axis->Gabarit = 12;
      snd.Geometry = axis;
      snd.HeightToGround = 0.5;
    }
    TSoundCalcParams& params = commander.SoundParams;
    params.UseReflection = true;
    params.ReflectionDepth = 1;
    params.TerrainG = 0.5;
    params.LmaxDiff = 20;
  }

  TSoundObj& AddSource(double level) {
    TSoundObj* snd = world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world));
    snd->Lw.Day.Okt.fill(level);
    snd->Lw.Night.Okt.fill(level - 10);
    snd->Lw.CalcLa();
    snd->InitialData.Teta = 4 * std::numbers::pi;
    snd->ZeroRadius = 1000;
    snd->Visible = true;
    return *snd;
  }

  // The group's points: count of them spread over the middle of the district, 4 m above it.
  void SetPoints(std::size_t count) {
    std::mt19937 rng(29);
    std::uniform_real_distribution<double> middle(600, kSide - 600);
    while (points.size() < count) {
      const double x = middle(rng), y = middle(rng);
      TMicrofObj* mic = world.SoundCommander->AddMicrofToList(std::make_unique<TMicrofObj>(&world));
      mic->Coord = MakeXYZ(x, y, Hills(x, y) + 4);
      mic->HeightToGround = 4;
      mic->TerrainG = 0.5;
      mic->Lp.Clear();
      mic->TerrFon.Clear();
      points.push_back(mic);
    }
  }

  TMicrofsGroup& Group() { return *world.SoundCommander->RootMicrofsGroup(); }

  TWorld world;
  int houses = 0;
  std::vector<TMicrofObj*> points;
};

TDistrict& District() {
  static TDistrict district;
  return district;
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double PeakResidentMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

// The bytes the allocator has handed out and not taken back, in its arenas and in blocks of their
// own.
double HeapInUseMb() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024 * 1024);
}

template <typename T>
double ListMb(const std::vector<T>& list) {
  return static_cast<double>(list.capacity() * sizeof(T)) / (1024 * 1024);
}

// What the points keep after a run: their result lists (every source's contribution, split into
// impulsive and other sources, the sources left out), the sources collected and the names of the
// failed ones, as the lists hold them (with their spare room).
double PointResultsMb(const std::vector<TMicrofObj*>& points) {
  double mb = 0;
  for (const TMicrofObj* mic : points) {
    mb += ListMb(mic->CalcResults) + ListMb(mic->PulseResults) + ListMb(mic->NoPulseResults) +
          ListMb(mic->RejectResults) + ListMb(mic->SoundsForCalc) + ListMb(mic->FailedSources);
  }
  return mb;
}

// One run of the group per iteration; counters: points per core-second over the whole process
// (all tasks); how far the process's peak resident memory rose during the runs; what the points
// keep as their results; the heap still in use after the runs beyond what it was before, and that
// rise less what the points' results grew by (the memory a run leaves behind besides the results,
// such as the indexes of its preparation).
void RunGroup(benchmark::State& state, bool threaded) {
  TDistrict& district = District();
  district.SetPoints(static_cast<std::size_t>(state.range(0)));
  const double peakBefore = PeakResidentMb();
  const double heapBefore = HeapInUseMb();
  const double resultsBefore = PointResultsMb(district.points);
  const double cpuBefore = CpuSeconds();
  int failed = 0;
  for (auto _ : state) failed = threaded ? district.Group().RecalcMicrofsThreaded() : district.Group().RecalcMicrofs();
  const double coreSeconds = CpuSeconds() - cpuBefore;
  const double points = static_cast<double>(district.points.size() * static_cast<std::size_t>(state.iterations()));
  const double results = PointResultsMb(district.points);
  const double heapRise = HeapInUseMb() - heapBefore;
  state.counters["points"] = static_cast<double>(district.points.size());
  state.counters["failed"] = failed;
  state.counters["houses"] = district.houses;
  state.counters["points/core-s"] = coreSeconds > 0 ? points / coreSeconds : 0;
  state.counters["peak rise MB"] = PeakResidentMb() - peakBefore;
  state.counters["results MB"] = results;
  state.counters["heap rise MB"] = heapRise;
  state.counters["heap rise less results MB"] = heapRise - (results - resultsBefore);
  // Of that, the reflector lists the preparation kept per point source (within their bound).
  const TBodyIndex* index = district.world.BodyIndex();
  state.counters["kept reflectors MB"] =
      index != nullptr ? static_cast<double>(index->KeptBytes()) / (1024 * 1024) : 0;
}

void BM_DistrictPointGroupSerial(benchmark::State& state) {
  RunGroup(state, false);
}
// 4 points for a quick look; 50 points are the threaded run's first size, the same points, so that
// the two runs' points per core-second compare.
BENCHMARK(BM_DistrictPointGroupSerial)
    ->ArgName("points")
    ->Arg(4)
    ->Arg(50)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_DistrictPointGroupThreaded(benchmark::State& state) {
  RunGroup(state, true);
}
// Two sizes one after the other in one process: the second run's rise of the peak shows how the
// memory of a run grows with its points beyond what the first run already took (each size may
// also run alone, e.g. --benchmark_filter=BM_DistrictPointGroupThreaded/points:200).
BENCHMARK(BM_DistrictPointGroupThreaded)
    ->ArgName("points")
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
