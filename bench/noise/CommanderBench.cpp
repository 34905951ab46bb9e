// Registering sources and points with the commander, deleting a large point group through the
// world's delete path in a world of many sources and points, and ordering a large group by level.

#include <benchmark/benchmark.h>

#include <memory>

#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "world/Architect.h"

namespace {

void AddSources(TWorld& world, int count) {
  for (int i = 0; i < count; ++i) {
    auto snd = std::make_unique<TSoundObj>(&world);
    snd->SetPointGeometry(MakeXYZ(i, 0, 1));
    world.SoundCommander->AddSoundToList(std::move(snd));
  }
}

void AddPoints(TWorld& world, int count, int groupID) {
  for (int i = 0; i < count; ++i) {
    auto mic = std::make_unique<TMicrofObj>(&world);
    mic->GroupID = groupID;
    world.SoundCommander->AddMicrofToList(std::move(mic));
  }
}

void BM_RegisterSourcesAndPoints(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TWorld world;
    AddSources(world, n);
    AddPoints(world, n, 0);
    benchmark::DoNotOptimize(world.SoundCommander->Sounds.size());
  }
}
BENCHMARK(BM_RegisterSourcesAndPoints)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// A facade group of n points deleted with its points from a world that keeps n more points and
// n sources.
void BM_DeletePointGroup(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    TWorld world;
    TSoundCommander& commander = *world.SoundCommander;
    TMicrofsGroup* group = commander.RootMicrofsGroup()->AddChildGroup<TMicrofsGroup>(&commander);
    commander.MicrofGroups.push_back(group);
    group->GroupID = 1;
    AddSources(world, n);
    AddPoints(world, n, 0);
    AddPoints(world, n, 1);
    state.ResumeTiming();
    commander.DeleteMicrofsGroup(group, true);
    benchmark::DoNotOptimize(commander.Microfs.size());
  }
}
BENCHMARK(BM_DeletePointGroup)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// A group of n points ordered by day level, loudest first, then back to the order they were
// added in; the levels take a few hundred values, so that many points share one.
void BM_SortPointGroup(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TWorld world;
  TSoundCommander& commander = *world.SoundCommander;
  TMicrofsGroup* group = commander.RootMicrofsGroup()->AddChildGroup<TMicrofsGroup>(&commander);
  commander.MicrofGroups.push_back(group);
  group->GroupID = 1;
  AddPoints(world, n, 1);
  for (int i = 0; i < n; ++i) {
    auto* mic = static_cast<TMicrofObj*>(group->Items[static_cast<std::size_t>(i)]);
    mic->Lp.Day.La = 30 + (i * 7919 % 400) / 10.0;
  }
  for (auto _ : state) {
    group->SortType = 2;
    group->DoSort();
    group->UnSort();
    benchmark::DoNotOptimize(group->Items.front());
  }
}
BENCHMARK(BM_SortPointGroup)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
