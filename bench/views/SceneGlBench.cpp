// The 3D scene of a district, drawn by Mesa's software renderer under Xvfb: a relief of a few
// thousand faces, some three hundred buildings, hundreds of sources and points and a field of
// about 10^5 triangles with its isolines. Times one frame, and one refresh after a single body
// was selected.
//
// The scene objects are made by the program's own builders and the overlay is the window's own:
// it marks every source and point with a point each frame and, as the field shows its
// triangulation, draws the edges of its 10^5 triangles (about 1.5 x 10^5 lines) every frame.
//
// HG_SCENE_FRAME_PNG=file keeps the frame as a picture. Runs itself under xvfb-run when no display
// is set (support/GlBenchMain.cpp).

#include <benchmark/benchmark.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/Delone.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "support/GlBenchMain.h"
#include "views/scene/ScenePainter.h"
#include "views/scene/SceneView.h"
#include "views/scene/SceneViewer.h"
#include "world/Architect.h"
#include "world/TracingFixtures.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"

namespace {

constexpr int kReliefCells = 40;
constexpr int kHouseColumns = 18;
constexpr double kPitch = 40;
constexpr int kSources = 300;
constexpr int kPoints = 300;
constexpr double kFieldStep = 2.9;

// The district, with its scene window shown and drawn once.
struct TDistrict {
  TDistrict() {
    const double side = kPitch * kHouseColumns + 40;
    tracetest::AddReliefBlock(world, -40, -40, side, side, kReliefCells, kReliefCells, -10,
                              [](double x, double y) { return 0.01 * x + 2 * std::sin(y / 50); });
    for (int i = 0; i < kHouseColumns; ++i)
      for (int j = 0; j < kHouseColumns; ++j) {
        const TXYZ min = MakeXYZ(kPitch * i, kPitch * j, 0);
        tracetest::AddBuilding(world, min, MakeXYZ(min.x + 20, min.y + 16, 9 + (i * 13 + j * 17) % 14));
      }
    for (int k = 0; k < kSources; ++k) {
      TSoundObj* s = world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world));
      s->PointCoord = MakeXYZ(kPitch * (k % kHouseColumns) + 30, kPitch * (k / kHouseColumns % kHouseColumns) + 30, 1.5);
      s->SetPointGeometry(s->PointCoord);
      s->Name = "ИШ-" + std::to_string(k + 1);
    }
    for (int k = 0; k < kPoints; ++k) {
      TMicrofObj* m = world.SoundCommander->AddMicrofToList(std::make_unique<TMicrofObj>(&world));
      m->Coord = MakeXYZ(kPitch * (k % kHouseColumns) + 25, kPitch * (k / kHouseColumns % kHouseColumns) + 20, 1.5);
      m->Name = "РТ-" + std::to_string(k + 1);
    }
    AddField(side);
    world.CalcLimits();

    SetSoftwareGlMessageShown(true);
    form = new TSceneViewForm;
    world.AddMirror(form);
    world.ActiveWnd = form;
    form->SetCurWorld(&world, nullptr, nullptr);
    form->resize(1000, 750);
    form->show();
    if (!QTest::qWaitForWindowExposed(form)) std::fprintf(stderr, "the scene window was not shown\n");
    form->PrepareWorld();
    form->RefreshScene();
    Frame();
  }
  ~TDistrict() {
    world.RemoveMirror(form);
    delete form;
  }

  void AddField(double side) {
    auto f = std::make_unique<TDelone>();
    const TAXYZ outline = {MakeXYZ(-20, -20, 1.5), MakeXYZ(side - 20, -20, 1.5), MakeXYZ(side - 20, side - 20, 1.5),
                           MakeXYZ(-20, side - 20, 1.5), MakeXYZ(-20, -20, 1.5)};
    f->SetLimits(outline, kFieldStep, outline.front(), MakeXYZ(0, 0, 1), 0);
    // The nodes in their world places, as a calculated field has them.
    f->PrepareNodesToWorld();
    f->InitValuesArray({"La"}, {0}, 0);
    for (TNode* n : f->NodesList) n->Values[0] = 45 + 20 * std::sin(n->Coord.x / 60) * std::cos(n->Coord.y / 80);
    f->ChangeValueIndex(0);
    f->MakeIsolines();
    f->ShowColorField = true;
    f->ShowIsolines = true;
    f->ShowTriangs = true;
    f->Visible = true;
    world.DeloneList.push_back(std::move(f));
  }

  // One frame into the viewer's framebuffer, finished.
  void Frame() {
    TSceneViewer& viewer = *form->GLSceneViewer1;
    viewer.makeCurrent();
    viewer.Renderer().Render(form->Tree.Graph, viewer.CurrentProjection(), form->Fonts, viewer.BackgroundColor);
    QOpenGLContext::currentContext()->functions()->glFinish();
    viewer.doneCurrent();
  }

  TWorld world;
  TSceneViewForm* form = nullptr;
};

// Made at the first benchmark, freed before the application goes.
std::unique_ptr<TDistrict> district;

TDistrict& District() {
  if (!district) {
    district = std::make_unique<TDistrict>();
    AtGlBenchEnd([] { district.reset(); });
  }
  return *district;
}

void BM_SceneFrame(benchmark::State& state) {
  TDistrict& d = District();
  for (auto _ : state) d.Frame();
  int triangles = 0;
  ForEachDescendant(d.form->Tree.Graph.Root(), [&triangles](const TSceneNode& n) {
    if (n.Kind() == TSceneNodeKind::Mesh) triangles += static_cast<int>(n.Mesh().Vertices.size() / 3);
  });
  state.counters["triangles"] = triangles;
  state.counters["buffers"] = d.form->GLSceneViewer1->Renderer().BufferCount();
  // The frame as a picture, to compare two builds pixel for pixel.
  if (const char* file = std::getenv("HG_SCENE_FRAME_PNG")) d.form->GLSceneViewer1->grabFramebuffer().save(file);
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_RefreshAfterSelectingOneBody(benchmark::State& state) {
  TDistrict& d = District();
  TBody* body = d.world.WBodyes[d.world.WBodyes.size() / 2].get();
  for (auto _ : state) {
    state.PauseTiming();
    body->Selected = false;
    d.form->RefreshScene();
    body->Selected = true;
    state.ResumeTiming();
    d.form->RefreshScene();
  }
  body->Selected = false;
  d.form->RefreshScene();
}
BENCHMARK(BM_RefreshAfterSelectingOneBody)->Unit(benchmark::kMillisecond)->MinTime(1);

}  // namespace
