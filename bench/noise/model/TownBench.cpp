// Towns of constant density at 1, 4 and 16 km² (tests/world/TownFixture.h): 500 houses, 50 point
// sources and 10 km of road a km², a hilly relief of 20 m squares, 24 calculation points beside
// the streets round the town's middle crossroad at 1.5 to 10.5 m; reflections of the first order,
// sources farther than 300 m left out, the level-difference cut at 20 dB. The towns of every size
// hold the same houses and sources round the points: what a point costs more in a larger town is
// what the rest of the town adds to it.
//
// BM_TownPoints calculates the points one after another, as a point group's run on the UI thread
// does (its preparation included), once: the processor time a point, the preparation's own time
// (the sources and the indexes, run once more alone before the timed run), the process's peak
// memory and what the reflector lists of the point sources keep. The label is a hash of every
// level of every point (TTown::LevelsHash), the same in two builds that give the same levels. Run
// each size in a process of its own, pinned to one core, for its peak memory:
//   taskset -c 3 hgbench --benchmark_filter='BM_TownPoints/km2:16/'
//
// BM_TownDensity calculates the points of the 4 km² town with two and four times as many houses
// (narrower, side by side along the streets) as one after another.
//
// BM_TownThreads calculates 96 points round the middle on eight tasks; BM_TownProcesses in eight
// processes at once, each calculating them all on one thread (forked from the process that built
// the town, so that they share its memory). Their processor time a point (the preparation
// included, once a run) set side by side is what eight threads cost against eight programs on a
// machine of eight cores; measure them on a quiet one.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <tbb/global_control.h>
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "noise/calculation/PointGroupCalculation.h"
#include "noise/model/SoundCommander.h"
#include "platform/Feedback.h"
#include "world/TownFixture.h"
#include "world/queries/BodyIndex.h"

namespace {

constexpr int kPoints = 24;
// The points of the runs on many threads and in many processes: enough to keep eight busy.
constexpr int kManyPoints = 96;

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

double CpuSeconds(int who = RUSAGE_SELF) {
  rusage usage{};
  getrusage(who, &usage);
  return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

double PeakResidentMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

// One town at a time: the last one asked for is kept for the next case of the same size.
towntest::TTown& Town(int km2, int points, double& buildSeconds) {
  static std::unique_ptr<towntest::TTown> town;
  static int townKm2 = 0;
  static int townPoints = 0;
  static double built = 0;
  if (town == nullptr || townKm2 != km2 || townPoints != points) {
    town.reset();
    const auto start = std::chrono::steady_clock::now();
    town = std::make_unique<towntest::TTown>(towntest::CellsForSquareKm(km2), points);
    built = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    townKm2 = km2;
    townPoints = points;
  }
  buildSeconds = built;
  return *town;
}

std::string HashText(std::uint64_t hash) {
  char text[32];
  std::snprintf(text, sizeof text, "levels %016" PRIx64, hash);
  return text;
}

void Describe(benchmark::State& state, const towntest::TTown& town, double buildSeconds) {
  state.counters["houses"] = town.houses;
  state.counters["point sources"] = town.pointSources;
  state.counters["road km"] = town.roadKm;
  state.counters["points"] = static_cast<double>(town.points.size());
  state.counters["build s"] = buildSeconds;
}

// What a run of the town's points on one process reports: the town, the failed points, the
// processor time a point and the hash of every level.
void Report(benchmark::State& state, const towntest::TTown& town, double buildSeconds, int failed,
            double spent) {
  Describe(state, town, buildSeconds);
  state.counters["failed"] = failed;
  state.counters["core-s/point"] =
      spent / (static_cast<double>(town.points.size()) * static_cast<double>(state.iterations()));
  state.SetLabel(HashText(town.LevelsHash()));
}

// The arguments: the town's area in km² and the number of its points.
void BM_TownPoints(benchmark::State& state) {
  double buildSeconds = 0;
  towntest::TTown& town =
      Town(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), buildSeconds);
  platform::HeadlessFeedback nobody;
  const double prepareStart = CpuSeconds();
  town.world.SoundCommander->PrepareCalculation(nobody);
  const double prepareSeconds = CpuSeconds() - prepareStart;
  int failed = 0;
  const double start = CpuSeconds();
  for (auto _ : state) failed = RecalculatePointGroup(town.Group(), nobody);
  const double spent = CpuSeconds() - start;
  Report(state, town, buildSeconds, failed, spent);
  state.counters["prepare s"] = prepareSeconds;
  state.counters["peak MB"] = PeakResidentMb();
  const TBodyIndex* index = town.world.BodyIndex();
  state.counters["reflector index MB"] =
      index != nullptr ? static_cast<double>(index->Reflectors().Bytes()) / (1024 * 1024) : 0;
}
BENCHMARK(BM_TownPoints)
    ->ArgNames({"km2", "points"})
    ->Args({1, kPoints})
    ->Args({4, kPoints})
    ->Args({16, kPoints})
    // Four points of each town, for instruction counts under valgrind.
    ->Args({1, 4})
    ->Args({4, 4})
    ->Args({16, 4})
    ->Unit(benchmark::kSecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1);

// The arguments: the town's area in km² and how many houses share each plot along a street, the
// town that many times as dense in houses (500, 1 000 and 2 000 a km²) with the same streets,
// sources and relief. The processor time a point against the number of houses at a fixed area.
void BM_TownDensity(benchmark::State& state) {
  const auto start = std::chrono::steady_clock::now();
  towntest::TTown town(towntest::CellsForSquareKm(static_cast<int>(state.range(0))), kPoints,
                       static_cast<int>(state.range(1)));
  const double buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  platform::HeadlessFeedback nobody;
  int failed = 0;
  const double cpuStart = CpuSeconds();
  for (auto _ : state) failed = RecalculatePointGroup(town.Group(), nobody);
  const double spent = CpuSeconds() - cpuStart;
  Report(state, town, buildSeconds, failed, spent);
}
BENCHMARK(BM_TownDensity)
    ->ArgNames({"km2", "split"})
    ->Args({4, 1})
    ->Args({4, 2})
    ->Args({4, 4})
    ->Unit(benchmark::kSecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1);

// The arguments: the town's area in km² and the threads.
void BM_TownThreads(benchmark::State& state) {
  double buildSeconds = 0;
  towntest::TTown& town = Town(static_cast<int>(state.range(0)), kManyPoints, buildSeconds);
  const auto threads = static_cast<std::size_t>(state.range(1));
  platform::HeadlessFeedback nobody;
  const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
  int failed = 0;
  const double start = CpuSeconds();
  for (auto _ : state) failed = RecalculatePointGroupOnTasks(town.Group(), nobody);
  const double spent = CpuSeconds() - start;
  Report(state, town, buildSeconds, failed, spent);
}
BENCHMARK(BM_TownThreads)
    ->ArgNames({"km2", "threads"})
    ->Args({4, 8})
    ->Args({16, 8})
    ->Unit(benchmark::kSecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1);

// The arguments: the town's area in km² and the processes. Each child calculates every point on
// one thread and gives back its levels' hash; the processor time is that of the children.
void BM_TownProcesses(benchmark::State& state) {
  double buildSeconds = 0;
  towntest::TTown& town = Town(static_cast<int>(state.range(0)), kManyPoints, buildSeconds);
  const int processes = static_cast<int>(state.range(1));
  std::vector<std::uint64_t> hashes;
  double childSeconds = 0;
  int failed = 0;
  for (auto _ : state) {
    std::vector<pid_t> children;
    std::vector<int> pipes;
    for (int k = 0; k < processes; ++k) {
      int ends[2];
      if (pipe(ends) != 0) {
        state.SkipWithError("no pipe");
        return;
      }
      const pid_t child = fork();
      if (child == 0) {
        close(ends[0]);
        platform::HeadlessFeedback nobody;
        const int childFailed = RecalculatePointGroup(town.Group(), nobody);
        const std::uint64_t reply[2] = {town.LevelsHash(), static_cast<std::uint64_t>(childFailed)};
        const bool written = write(ends[1], reply, sizeof reply) == static_cast<ssize_t>(sizeof reply);
        _exit(written ? 0 : 1);
      }
      close(ends[1]);
      if (child < 0) {
        close(ends[0]);
        state.SkipWithError("no process");
        break;
      }
      children.push_back(child);
      pipes.push_back(ends[0]);
    }
    for (std::size_t k = 0; k < children.size(); ++k) {
      std::uint64_t reply[2] = {0, 0};
      if (read(pipes[k], reply, sizeof reply) == static_cast<ssize_t>(sizeof reply)) {
        hashes.push_back(reply[0]);
        failed += static_cast<int>(reply[1]);
      } else {
        ++failed;
      }
      close(pipes[k]);
      int status = 0;
      rusage usage{};
      wait4(children[k], &status, 0, &usage);
      childSeconds += Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    }
  }
  Describe(state, town, buildSeconds);
  state.counters["failed"] = failed;
  const double points = static_cast<double>(town.points.size()) * static_cast<double>(processes) *
                        static_cast<double>(state.iterations());
  state.counters["core-s/point"] = childSeconds / points;
  bool same = !hashes.empty();
  for (std::uint64_t h : hashes) same = same && h == hashes.front();
  state.SetLabel(same ? HashText(hashes.front()) : "the processes' levels differ");
}
BENCHMARK(BM_TownProcesses)
    ->ArgNames({"km2", "processes"})
    ->Args({4, 8})
    ->Args({16, 8})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
