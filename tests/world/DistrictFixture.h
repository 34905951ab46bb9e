#pragma once
// A large district, as engineers calculate whole ones: a 2 km relief of 10 m cells (80 000
// faces) with gentle hills, 2 000 houses placed on it by the world's own house maker, 200 point
// sources and 20 roads as line sources, and calculation points 4 m above the ground. Header-only:
// the benchmarks of the point groups and of opening a project build it.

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
#include "world/TracingFixtures.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/ReliefFrame.h"

namespace districttest {

inline constexpr double kSide = 2000;
inline constexpr int kFineCells = 200;
inline constexpr int kCoarseCells = 20;
inline constexpr int kHouses = 2000;
inline constexpr int kPointSources = 200;
inline constexpr int kRoads = 20;
// The house maker's slope of vertical walls.
inline constexpr double kVerticalWalls = 90;

// Gentle hills of a few metres.
inline double Hills(double x, double y) {
  return 6 * std::sin(x / 310) * std::cos(y / 270) + 3 * std::sin((x + y) / 150);
}

// 2 000 houses of 10 to 30 m by 8 to 20 m, 6 to 30 m high, on a grid of 44 m plots.
struct THousePlan {
  TAXYZ footprint;
  double height;
};

inline std::vector<THousePlan> HousePlans() {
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
inline int PlaceHouses(TWorld& world, const std::vector<THousePlan>& plans) {
  const TReliefFrameScope frame(world.Relief);
  int placed = 0;
  for (std::size_t k = 0; k < plans.size(); ++k) {
    if (world.AddSimpleHouse(0, plans[k].height, kVerticalWalls, plans[k].footprint,
                             "Дом " + std::to_string(k + 1)) != nullptr)
      ++placed;
  }
  return placed;
}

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
    snd->Name = "ИШ-" + std::to_string(world.SoundCommander->Sounds.size());
    snd->Lw.Day.Okt.fill(level);
    snd->Lw.Night.Okt.fill(level - 10);
    snd->Lw.CalcLa();
    snd->InitialData.Teta = 4 * std::numbers::pi;
    snd->ZeroRadius = 1000;
    snd->Visible = true;
    return *snd;
  }

  // The group's points: count of them spread over the middle of the district (from `from` to
  // the side less `from`), 4 m above it.
  void SetPoints(std::size_t count, double from = 600) {
    std::mt19937 rng(29);
    std::uniform_real_distribution<double> middle(from, kSide - from);
    while (points.size() < count) {
      const double x = middle(rng), y = middle(rng);
      TMicrofObj* mic = world.SoundCommander->AddMicrofToList(std::make_unique<TMicrofObj>(&world));
      mic->Name = "РТ-" + std::to_string(points.size() + 1);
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

}  // namespace districttest
