#pragma once
// A town of constant density, as large as asked: square cells of 200 m, each with a crossroad of
// two streets in its middle, so that the streets run 200 m apart (10 km of street per km²);
// 20 houses a cell (500 a km²) standing along the streets round each block, their yards inside
// with 2 point sources a cell (50 a km²); every street a road line source along its axis; a
// relief of 20 m squares with gentle hills; calculation points beside the streets round the
// crossroad nearest the town's middle, 1.5 to 10.5 m above the ground. Reflections of the first
// order; sources farther than 300 m from a point are left out and the level-difference cut is
// 20 dB, as engineers calculate a town.
//
// Everything is made by the model's own operations (the house maker on the relief, road axes
// draped over it, the commander's lists) from one seed per cell, taken from the cell's place
// relative to the middle crossroad: the towns of every size hold the same houses, sources and
// relief round it, so a point's cost at one size against another shows only what the rest of
// the town adds. Header-only: the benchmarks and the tests of the calculation build it.

#include <bit>
#include <cmath>
#include <cstdint>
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

namespace towntest {

inline constexpr double kCell = 200;
// A street's half width to the plots, and the plots' depth and width along it.
inline constexpr double kStreetHalf = 10;
inline constexpr double kPlot = 30;
inline constexpr double kReliefSquare = 20;
inline constexpr double kVerticalWalls = 90;
inline constexpr double kDistanceLimit = 300;
inline constexpr double kLevelCut = 20;
// The receivers stand this far from a street's axis, on the pavement in front of the houses.
inline constexpr double kPavement = 7;

// The cells of a town of so many square kilometres along a side: 5 per kilometre.
inline int CellsForSquareKm(int km2) {
  const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(km2))));
  return 5 * side;
}

class TTown {
 public:
  // A town of cells x cells, with the given number of calculation points round its middle; with a
  // split above 1, each plot along a street holds that many narrower houses side by side (the town
  // as dense in houses that many times, its streets, sources and relief the same).
  TTown(int cells, int points, int split = 1) : cells_(cells), middle_((cells - 1) / 2), split_(split) {
    // Its bodies take the new world's default properties, as in a world the program makes or
    // opens, whatever world made its own current before.
    world.MakeDefaultsCurrent();
    const double side = kCell * cells_;
    const int squares = static_cast<int>(side / kReliefSquare);
    tracetest::AddFramedRelief(world, 0, 0, side, side, squares, squares,
                               [this](double x, double y) { return Height(x, y); });
    for (const auto& face : world.Relief->Faces) face->Gval = 0.5;
    TSoundCommander& commander = *world.SoundCommander;
    // The sources carry their power as given.
    commander.SoundPower = [](TInitialSoundVals& data, bool) { return data.Owner->Lw; };
    {
      const TReliefFrameScope frame(world.Relief);
      for (int i = 0; i < cells_; ++i) {
        for (int j = 0; j < cells_; ++j) AddCell(i, j);
      }
    }
    AddStreets();
    AddPoints(points);
    TSoundCalcParams& params = commander.SoundParams;
    params.UseReflection = true;
    params.ReflectionDepth = 1;
    params.TerrainG = 0.5;
    params.DistanceUpLimit = kDistanceLimit;
    params.LmaxDiff = kLevelCut;
  }

  TMicrofsGroup& Group() { return *world.SoundCommander->RootMicrofsGroup(); }

  // FNV-1a over the bits of every level the points show: each point's failure marks, its levels
  // and its protected room's, and every source's share and the sources the cut left out, by the
  // source's place in the commander's list.
  std::uint64_t LevelsHash() const {
    std::uint64_t hash = 1469598103934665603ull;
    const auto add = [&hash](std::uint64_t word) {
      for (int k = 0; k < 8; ++k) hash = (hash ^ ((word >> (8 * k)) & 0xff)) * 1099511628211ull;
    };
    const auto addVals = [&](const TSoundVals& v) {
      for (double b : v.Okt) add(std::bit_cast<std::uint64_t>(b));
      add(std::bit_cast<std::uint64_t>(v.La));
      add(std::bit_cast<std::uint64_t>(v.MaxLa));
    };
    const auto addLevels = [&](const TDayNightVals& v) {
      addVals(v.Day);
      addVals(v.Night);
    };
    const auto& sounds = world.SoundCommander->Sounds;
    const auto place = [&sounds](const TSoundObj* snd) {
      for (std::size_t k = 0; k < sounds.size(); ++k) {
        if (sounds[k].get() == snd) return static_cast<std::uint64_t>(k);
      }
      return ~std::uint64_t{0};
    };
    for (const TMicrofObj* mic : points) {
      add(mic->CalcFailed ? 1 : 0);
      add(mic->HasTroubles ? 1 : 0);
      addLevels(mic->Lp);
      addLevels(mic->LpFlat);
      for (const TSoundCalcResults& r : mic->CalcResults) {
        add(place(r.Snd));
        addLevels(r.Lp);
      }
      for (const TRejectResults& r : mic->RejectResults) add(place(r.Snd));
    }
    return hash;
  }

  TWorld world;
  int houses = 0;
  int pointSources = 0;
  int roads = 0;
  double roadKm = 0;
  std::vector<TMicrofObj*> points;

 private:
  // The crossroad of a cell, in the middle of it.
  double Crossroad(int i) const { return kCell * i + kCell / 2; }

  // Gentle hills of a few metres, measured from the middle crossroad.
  double Height(double x, double y) const {
    const double u = x - Crossroad(middle_);
    const double v = y - Crossroad(middle_);
    return 6 * std::sin(u / 310) * std::cos(v / 270) + 3 * std::sin((u + v) / 150);
  }

  // The seed of a cell, from its place relative to the middle cell.
  std::mt19937 CellRandom(int i, int j, int what) const {
    const auto di = static_cast<std::uint32_t>(i - middle_ + 1000);
    const auto dj = static_cast<std::uint32_t>(j - middle_ + 1000);
    std::seed_seq seed{di, dj, static_cast<std::uint32_t>(what)};
    return std::mt19937(seed);
  }

  // Four quadrants round the crossroad, each with five houses on the plots along its two streets
  // (a 3 x 3 grid of plots from the streets outwards, the inner four its yard), or five rows of
  // `split_` narrower houses.
  void AddCell(int i, int j) {
    std::mt19937 rng = CellRandom(i, j, 1);
    std::mt19937 rows = CellRandom(i, j, 5);
    std::uniform_real_distribution<double> along(12, 24), across(8, 16), setback(1, 5), height(6, 30),
        turn(-6, 6), yard(kStreetHalf + kPlot + 5, kCell / 2 - 5);
    const double cx = Crossroad(i);
    const double cy = Crossroad(j);
    for (int q = 0; q < 4; ++q) {
      const double sx = q % 2 == 0 ? 1 : -1;
      const double sy = q < 2 ? 1 : -1;
      for (int plot = 0; plot < 5; ++plot) {
        // Plots (0, 0), (1, 0), (2, 0) along the street in x, (0, 1), (0, 2) along that in y.
        const int a = plot < 3 ? plot : 0;
        const int b = plot < 3 ? 0 : plot - 2;
        const bool alongX = b == 0 && a > 0 ? true : b == 0 ? (rng() % 2 == 0) : false;
        const double w = along(rng), d = across(rng), back = setback(rng), h = height(rng);
        // Narrower houses in a row turn less, so that they stand apart.
        const double angle = turn(rng) * std::numbers::pi / 180 / split_;
        for (int part = 0; part < split_; ++part) {
          // The plot's corner nearest the crossroad, in the quadrant's own axes, and its width
          // along the street.
          const double width = kPlot / split_;
          const double u0 = kStreetHalf + kPlot * a + (alongX ? width * part : 0);
          const double v0 = kStreetHalf + kPlot * b + (alongX ? 0 : width * part);
          const double du = alongX ? w / split_ : d;
          const double dv = alongX ? d : w / split_;
          const double high = part == 0 ? h : height(rows);
          // The house's middle: in the middle of its plot along its street, set back from it.
          const double uc = alongX ? u0 + width / 2 : u0 + back + du / 2;
          const double vc = alongX ? v0 + back + dv / 2 : v0 + width / 2;
          const double px = cx + sx * uc, py = cy + sy * vc;
          TAXYZ outline;
          const double c = std::cos(angle), s = std::sin(angle);
          for (const auto& [ou, ov] : {std::pair{-1.0, -1.0}, {1.0, -1.0}, {1.0, 1.0}, {-1.0, 1.0}}) {
            const double lx = ou * du / 2, ly = ov * dv / 2;
            outline.push_back(MakeXYZ(px + c * lx - s * ly, py + s * lx + c * ly, 0));
          }
          if (world.AddSimpleHouse(0, high, kVerticalWalls, outline, "Дом " + std::to_string(houses + 1)) !=
              nullptr)
            ++houses;
        }
      }
    }
    // Two point sources in two of the four yards, 2 m above the ground.
    std::mt19937 sources = CellRandom(i, j, 2);
    std::uniform_real_distribution<double> level(85, 100);
    const int first = static_cast<int>(sources() % 4);
    for (int k = 0; k < 2; ++k) {
      const int q = (first + 2 * k) % 4;
      const double x = cx + (q % 2 == 0 ? 1 : -1) * yard(sources);
      const double y = cy + (q < 2 ? 1 : -1) * yard(sources);
      TSoundObj& snd = AddSource(level(sources));
      snd.SetPointGeometry(MakeXYZ(x, y, Height(x, y) + 2));
      snd.HeightToGround = 2;
      ++pointSources;
    }
  }

  // A road along the axis of every street, the whole side long.
  void AddStreets() {
    const double side = kCell * cells_;
    for (int k = 0; k < 2 * cells_; ++k) {
      const int i = k % cells_;
      std::mt19937 rng = k < cells_ ? CellRandom(i, middle_, 3) : CellRandom(middle_, i, 4);
      std::uniform_real_distribution<double> level(76, 84);
      const double at = Crossroad(i);
      const TXYZ a = k < cells_ ? MakeXYZ(at, 0, 0) : MakeXYZ(0, at, 0);
      const TXYZ b = k < cells_ ? MakeXYZ(at, side, 0) : MakeXYZ(side, at, 0);
      TSoundObj& snd = AddSource(level(rng));
      snd.GeomTip = kSoundLine;
      TPolyLineBody* axis = world.AddPolyLineBody({a, b}, kPolyLineRoad, nullptr);
      axis->Gabarit = 2 * kStreetHalf - 4;
      snd.Geometry = axis;
      snd.HeightToGround = 0.5;
      ++roads;
      roadKm += side / 1000;
    }
  }

  TSoundObj& AddSource(double level) {
    TSoundObj* snd = world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world));
    snd->Name = "ИШ-" + std::to_string(world.SoundCommander->Sounds.size());
    snd->Lw.Day.Okt.fill(level);
    snd->Lw.Night.Okt.fill(level - 10);
    snd->Lw.CalcLa();
    snd->InitialData.Teta = 4 * std::numbers::pi;
    snd->Visible = true;
    return *snd;
  }

  // On the pavements of the four streets leaving the middle crossroad, on either side, every
  // 21 m from 12 m out, at 1.5, 4.5, 7.5 and 10.5 m above the ground in turn.
  void AddPoints(int count) {
    const double cx = Crossroad(middle_);
    const double cy = Crossroad(middle_);
    for (int k = 0; k < count; ++k) {
      const int arm = k % 4;
      const double out = 12 + 21 * (k / 8);
      const double side = (k / 4) % 2 == 0 ? kPavement : -kPavement;
      const double x = arm == 0 ? cx + out : arm == 1 ? cx - out : cx + side;
      const double y = arm == 2 ? cy + out : arm == 3 ? cy - out : cy + side;
      const double above = 1.5 + 3 * (k % 4);
      TMicrofObj* mic = world.SoundCommander->AddMicrofToList(std::make_unique<TMicrofObj>(&world));
      mic->Name = "РТ-" + std::to_string(points.size() + 1);
      mic->Coord = MakeXYZ(x, y, Height(x, y) + above);
      mic->HeightToGround = above;
      mic->TerrainG = 0.5;
      mic->Lp.Clear();
      mic->TerrFon.Clear();
      points.push_back(mic);
    }
  }

  int cells_;
  int middle_;
  int split_;
};

}  // namespace towntest
