#pragma once
// A noise map over a built-up block, for the parallel test and the benchmark of the field
// calculation: box buildings in a grid on a flat relief with ground and reflecting walls, point
// sources at the street crossings and road lines along the streets, all with given power, and a
// flat field at 1.5 m over the block calculated through the real propagation. Header-only: the
// benchmarks build it too.

#include <algorithm>
#include <memory>
#include <numbers>
#include <vector>

#include "core/Delone.h"
#include "noise/model/SoundCalcParams.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "world/Architect.h"
#include "world/TracingFixtures.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/fields/DeloneGroup.h"

namespace fieldtest {

inline constexpr double kScenePitch = 40;
// The polyline kind of a road axis that keeps its own heights.
inline constexpr int kSceneRoadAxis = 5;

struct TFieldScene {
  // columns x rows buildings, up to pointSources sources at the crossings and roadSources
  // roads along the streets; the field's grid step.
  TFieldScene(int columns, int rows, int pointSources, int roadSources, double step) {
    const double width = kScenePitch * columns + 20;
    const double depth = kScenePitch * rows + 20;
    TBody* relief = tracetest::AddReliefBlock(world, -40, -40, width + 20, depth + 20, 8, 8, -10, tracetest::Flat);
    for (const auto& face : relief->Faces) face->Gval = 0.5;
    for (int i = 0; i < columns; ++i)
      for (int j = 0; j < rows; ++j) {
        const double x = kScenePitch * i;
        const double y = kScenePitch * j;
        TBody* house = tracetest::AddBuilding(world, MakeXYZ(x, y, 0),
                                              MakeXYZ(x + 20 + (i * 7 + j * 3) % 9, y + 16 + (i * 5 + j * 11) % 12,
                                                      9 + (i * 13 + j * 17) % 14));
        TSoundKoef& koef = house->GlobalWallProps.SoundProps.Reflection.Koef;
        koef.EqVal = 0.8;
        koef.OktavVals.fill(0.8);
      }
    for (int k = 0; k < pointSources; ++k) {
      const int i = k % std::max(1, columns - 1);
      const int j = k / std::max(1, columns - 1) % std::max(1, rows - 1);
      AddPointSource(MakeXYZ(kScenePitch * i + 34, kScenePitch * j + 34, 1.5));
    }
    for (int k = 0; k < roadSources; ++k) {
      const double y = kScenePitch * (k % std::max(1, rows)) + 36;
      AddRoad({MakeXYZ(-20, y, 0.5), MakeXYZ(width / 2, y, 0.5), MakeXYZ(width, y + 2, 0.5)});
    }
    TSoundCommander& commander = *world.SoundCommander;
    commander.SoundPower = [](TInitialSoundVals&, bool) {
      TDayNightVals lw;
      lw.Clear();
      lw.Day.Okt.fill(95);
      lw.Night.Okt.fill(85);
      lw.CalcLa();
      lw.Day.isempty = lw.Night.isempty = false;
      return lw;
    };
    TSoundCalcParams& params = commander.SoundParams;
    params.UseReflection = true;
    params.ReflectionDepth = 1;
    params.TerrainG = 0.5;
    params.UseFon = false;

    auto f = std::make_unique<TDelone>();
    const TAXYZ outline = {MakeXYZ(-20, -20, 1.5), MakeXYZ(width, -20, 1.5), MakeXYZ(width, depth, 1.5),
                           MakeXYZ(-20, depth, 1.5), MakeXYZ(-20, -20, 1.5)};
    f->SetLimits(outline, step, outline.front(), MakeXYZ(0, 0, 1), 0);
    FieldSoundParams(*f) = params;
    f->Visible = true;
    field = f.get();
    world.DeloneList.push_back(std::move(f));
    world.DeloneGroups[0]->AddItemToGroup(field, false);
  }

  void AddPointSource(const TXYZ& p) {
    TSoundObj* snd = world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world));
    snd->SetPointGeometry(p);
    snd->InitialData.Teta = 4 * std::numbers::pi;
  }

  void AddRoad(const TAXYZ& points) {
    TSoundObj* snd = world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world));
    snd->GeomTip = kSoundLine;
    snd->Geometry = world.AddPolyLineBody(points, kSceneRoadAxis, nullptr);
    snd->InitialData.Teta = 4 * std::numbers::pi;
  }

  // Every node's values, in node order.
  std::vector<std::vector<double>> Values() const {
    std::vector<std::vector<double>> out;
    for (const TNode* n : field->NodesList) out.push_back(n->Calculated ? n->Values : std::vector<double>{});
    return out;
  }

  TWorld world;
  TDelone* field = nullptr;
};

}  // namespace fieldtest
