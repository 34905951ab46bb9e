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

#include <memory>
#include <vector>

#include "noise/calculation/PointGroupCalculation.h"
#include "platform/Feedback.h"
#include "world/DistrictFixture.h"
#include "world/queries/BodyIndex.h"

namespace {

using districttest::HousePlans;
using districttest::kCoarseCells;
using districttest::kFineCells;
using districttest::kSide;
using districttest::PlaceHouses;
using districttest::TDistrict;

void BM_DistrictPlaceHouses(benchmark::State& state) {
  const int cells = static_cast<int>(state.range(0));
  const std::vector<districttest::THousePlan> plans = HousePlans();
  int placed = 0;
  std::size_t faces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<TWorld>();
    TBody* relief = tracetest::AddFramedRelief(*world, 0, 0, kSide, kSide, cells, cells, districttest::Hills);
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
  // Nobody at the desk: the headless feedback.
  platform::HeadlessFeedback nobody;
  for (auto _ : state)
    failed = threaded ? RecalculatePointGroupOnTasks(district.Group(), nobody)
                      : RecalculatePointGroup(district.Group(), nobody);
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
  // Of that, the index of the reflecting surfaces the preparation built.
  const TBodyIndex* index = district.world.BodyIndex();
  state.counters["reflector index MB"] =
      index != nullptr ? static_cast<double>(index->Reflectors().Bytes()) / (1024 * 1024) : 0;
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
    ->Arg(500)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
