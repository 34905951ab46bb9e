// The object tree on the large district (2 000 buildings, 200 point sources, 20 roads and 5 000
// calculation points): a command that adds a source and the one that deletes it again, each
// followed by the tree's refill as the program's commands refill it, and the events after it
// (the tree laid out and drawn).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "platform/MainWindowServices.h"
#include "support/GlBenchMain.h"
#include "views/inspector/GuideForm.h"
#include "world/DistrictFixture.h"
#include "world/WorldTestSupport.h"

namespace {

constexpr std::size_t kDistrictPoints = 5000;

struct TGuideTreeBench {
  TGuideTreeBench() : services(std::make_unique<platform::RecordingMainWindow>()), scene(district.world, true) {
    district.SetPoints(kDistrictPoints, 20);
    form = std::make_unique<TGuideForm>(nullptr, 360, 130);
    form->resize(360, 800);
    form->Model().CurWorld = &district.world;
    form->Model().FillGuide(&scene);
    form->show();
    QApplication::processEvents();
  }

  districttest::TDistrict district;
  platform::ScopedMainWindowServices services;
  worldtest::RecordingMirror scene;
  std::unique_ptr<TGuideForm> form;
};

// Made at the first run and freed while the application still stands.
TGuideTreeBench& Bench() {
  static TGuideTreeBench* bench = [] {
    auto* made = new TGuideTreeBench;
    AtGlBenchEnd([made] { delete made; });
    return made;
  }();
  return *bench;
}

void BM_GuideTreeCommandsOnLargeDistrict(benchmark::State& state) {
  TGuideTreeBench& bench = Bench();
  ISceneGuide& guide = *bench.form;
  for (auto _ : state) {
    TSoundObj& added = bench.district.AddSource(80);
    guide.FillGuide(&bench.scene);
    QApplication::processEvents();
    bench.district.world.DeleteSoundObj(&added);
    guide.FillGuide(&bench.scene);
    QApplication::processEvents();
  }
  state.counters["nodes"] = static_cast<double>(bench.form->Model().AllNodes().size());
}
BENCHMARK(BM_GuideTreeCommandsOnLargeDistrict)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
