// Opening a project as a person does: the main window started on the reference database, then
// «Открыть» on a project file, timed until the scene window has drawn its first frame (reading the
// file, the scene's first build, the object tree's fill and whatever the opening runs besides).
// Two projects: the sample district, and a large district written by the program itself (2 000
// houses on a relief of 80 000 faces, 220 sources, 5 000 calculation points). Reading the large
// file alone is timed beside it, so that the rest of the opening shows.
//
// Each is opened once per run, as a person opens a project in a program just started: run one
// benchmark per process (e.g. --benchmark_filter=BM_OpenLargeDistrict) and compare runs.
// BM_StartWithLargeDistrict times the program's start as well, as when the project is named on
// the command line: the main window made and started on the reference database, shown, the
// district opened and its scene drawn.
//
// To compare two builds: HG_OPEN_FRAME_PNG=file keeps the opened project's first scene frame as a
// picture, HG_OPEN_SAVED_HGW=file saves the opened project there (both after the timing).
//
// Runs itself under xvfb-run when no display is set (support/GlBenchMain.cpp).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AppSettings.h"
#include "app/UpdateTransport.h"
#include "app/main.h"
#include "platform/Feedback.h"
#include "platform/XmlDocument.h"
#include "project/ProjectOpening.h"
#include "project/XMLData.h"
#include "support/GlBenchMain.h"
#include "views/scene/SceneView.h"
#include "views/scene/SceneViewer.h"
#include "world/Architect.h"
#include "world/DistrictFixture.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kDistrictPoints = 5000;

double PeakResidentMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

// The program's folders in a temporary folder, with a copy of the reference database built
// beside the program; the large district written there by the program's own writer.
struct TOpenBench {
  TOpenBench() {
    const fs::path root = folder.path().toStdString();
    fs::create_directories(root / "settings");
    fs::create_directories(root / "data");
    fs::copy_file(fs::path(HG_BINARY_DIR) / "hgbase.db3", root / "data" / "hgbase.db3");
    folders = TProgramFolders{(root / "settings").string(), (root / "data").string(), (root / "data").string()};
    const fs::path sampleDir = fs::path(HG_SOURCE_DIR) / "examples" / "district";
    for (const char* name : {"district.hgw", "district.hgd", "district.hgC"})
      fs::copy_file(sampleDir / name, root / name);
    sample = (root / "district.hgw").string();
    district = (root / "large-district.hgw").string();
    WriteLargeDistrict();
    SetSoftwareGlMessageShown(true);
  }

  // The main window as the program starts it; false when it did not start.
  bool Start() {
    form = std::make_unique<TMainForm>();
    // No benchmark asks the product's update server.
    form->Updates = std::make_unique<TUpdateTransport>("offline:");
    if (!form->FormCreate(folders)) return false;
    form->ShowAsStrip();
    QApplication::processEvents();
    return true;
  }

  void WriteLargeDistrict() const {
    districttest::TDistrict made;
    made.world.Name = "Большой район";
    made.SetPoints(kDistrictPoints, 20);
    platform::XmlDocument document;
    TXMLReader writer(document);
    writer.CurWorld = &made.world;
    if (!writer.SaveWorldToXML(district, false, false)) std::fprintf(stderr, "the large district was not written\n");
  }

  // Opens the project, lets the scene window draw its first frame; false when it did not open.
  bool Open(const std::string& file) {
    if (!form->OpenWorld(file)) return false;
    QApplication::processEvents();
    if (TSceneViewForm* view = ActiveScene()) view->GLSceneViewer1->repaint();
    return true;
  }

  TSceneViewForm* ActiveScene() const {
    TWorld* world = form->ActiveWorld;
    return world != nullptr ? dynamic_cast<TSceneViewForm*>(world->ActiveWnd) : nullptr;
  }

  // What the environment asks to keep of the opened project: its frame, its saved form.
  void KeepOpened() const {
    if (const char* file = std::getenv("HG_OPEN_FRAME_PNG"); file != nullptr && ActiveScene() != nullptr)
      ActiveScene()->GLSceneViewer1->grabFramebuffer().save(file);
    if (const char* file = std::getenv("HG_OPEN_SAVED_HGW"); file != nullptr && form->ActiveWorld != nullptr) {
      platform::XmlDocument document;
      TXMLReader writer(document);
      writer.CurWorld = form->ActiveWorld;
      if (!writer.SaveWorldToXML(file, false, false)) std::fprintf(stderr, "the opened project was not saved\n");
    }
  }

  void Close() {
    while (form->ActiveWorld != nullptr) form->CloseWorld(form->ActiveWorld);
    QApplication::processEvents();
  }

  QTemporaryDir folder;
  TProgramFolders folders;
  std::string sample;
  std::string district;
  std::unique_ptr<TMainForm> form;
};

std::unique_ptr<TOpenBench> bench;

// The folders and files; the main window started when started is set.
TOpenBench& Bench(bool started = true) {
  if (!bench) {
    bench = std::make_unique<TOpenBench>();
    AtGlBenchEnd([] { bench.reset(); });
  }
  if (started && !bench->form && !bench->Start()) std::fprintf(stderr, "the main window did not start\n");
  return *bench;
}

void ReportOpened(benchmark::State& state, int opened, double peakBefore) {
  state.counters["opened"] = opened;
  state.counters["peak MB"] = PeakResidentMb();
  state.counters["peak rise MB"] = PeakResidentMb() - peakBefore;
}

void OpenProject(benchmark::State& state, const std::string& (*file)(const TOpenBench&)) {
  TOpenBench& b = Bench();
  const double peakBefore = PeakResidentMb();
  int opened = 0;
  for (auto _ : state) {
    opened += b.Open(file(b)) ? 1 : 0;
    state.PauseTiming();
    b.KeepOpened();
    b.Close();
    state.ResumeTiming();
  }
  ReportOpened(state, opened, peakBefore);
}

void BM_OpenSample(benchmark::State& state) {
  OpenProject(state, [](const TOpenBench& b) -> const std::string& { return b.sample; });
}
BENCHMARK(BM_OpenSample)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_OpenLargeDistrict(benchmark::State& state) {
  OpenProject(state, [](const TOpenBench& b) -> const std::string& { return b.district; });
}
BENCHMARK(BM_OpenLargeDistrict)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// From the main window's making to the district's scene drawn.
void BM_StartWithLargeDistrict(benchmark::State& state) {
  TOpenBench& b = Bench(false);
  const double peakBefore = PeakResidentMb();
  int opened = 0;
  for (auto _ : state) {
    opened += b.Start() && b.Open(b.district) ? 1 : 0;
    state.PauseTiming();
    b.KeepOpened();
    b.Close();
    b.form.reset();
    state.ResumeTiming();
  }
  ReportOpened(state, opened, peakBefore);
}
BENCHMARK(BM_StartWithLargeDistrict)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The opening of the large district's file without the windows, as the opening command runs it:
// read, prepared, its drawings and fields read.
void BM_ReadLargeDistrictFile(benchmark::State& state) {
  TOpenBench& b = Bench();
  for (auto _ : state) {
    platform::HeadlessFeedback feedback;
    TProjectOpening opening = ::OpenProject(b.district, feedback);
    benchmark::DoNotOptimize(opening.opened);
    state.PauseTiming();
    opening.world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReadLargeDistrictFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
