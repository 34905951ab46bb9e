#pragma once
// A block of streets for the propagation's parallel tests and benchmark: box buildings in a grid
// on a flat relief, their walls reflecting, a screen along one street, point sources at the
// crossings and calculation points along the streets. Header-only: the benchmarks build it too.

#include <algorithm>
#include <memory>
#include <numbers>
#include <vector>

#include "core/GeometryTypes.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "world/Architect.h"
#include "world/TracingFixtures.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"

namespace proptest {

// The grid's pitch and the largest building footprint in it, m: streets are at least 12 m wide.
inline constexpr double kBlockPitch = 40;

struct TStreetBlock {
  // columns x rows buildings; a source at every crossing inside the grid and receivers along the
  // streets between them.
  TStreetBlock(int columns, int rows) {
    const double size = kBlockPitch * std::max(columns, rows) + 60;
    TBody* relief = tracetest::AddReliefBlock(world, -30, -30, size, size, 8, 8, -10, tracetest::Flat);
    for (const auto& face : relief->Faces) face->Gval = 0.5;
    for (int i = 0; i < columns; ++i) {
      for (int j = 0; j < rows; ++j) {
        const double x = kBlockPitch * i;
        const double y = kBlockPitch * j;
        TBody* house = tracetest::AddBuilding(
            world, MakeXYZ(x, y, 0), MakeXYZ(x + 20 + (i * 7 + j * 3) % 9, y + 16 + (i * 5 + j * 11) % 12, 9 + (i * 13 + j * 17) % 14));
        TSoundKoef& koef = house->GlobalWallProps.SoundProps.Reflection.Koef;
        koef.EqVal = 0.8;
        koef.OktavVals.fill(0.8);
      }
    }
    // A screen along the first street, low enough to be heard over.
    tracetest::AddBox(world, kBodyScreen, MakeXYZ(5, kBlockPitch - 6, 0), MakeXYZ(kBlockPitch * columns - 15, kBlockPitch - 5.7, 4));
    for (int i = 0; i + 1 < columns; ++i) {
      for (int j = 0; j + 1 < rows; ++j) {
        AddSource(MakeXYZ(kBlockPitch * i + 34, kBlockPitch * j + 34, 1.5));
        AddReceiver(MakeXYZ(kBlockPitch * i + 33, kBlockPitch * j + 10, 4));
        AddReceiver(MakeXYZ(kBlockPitch * i + 12, kBlockPitch * j + 36, 2));
      }
    }
    TSoundCalcParams& params = world.SoundCommander->SoundParams;
    params.UseReflection = true;
    params.ReflectionDepth = 1;
    params.TerrainG = 0.5;
    world.BuildFaceIndexes();
  }

  TSoundObj& AddSource(const TXYZ& p) {
    TSoundObj* snd = world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world));
    snd->SetPointGeometry(p);
    snd->Lw.Day.Okt.fill(95);
    snd->Lw.Night.Okt.fill(85);
    snd->Lw.CalcLa();
    snd->InitialData.Teta = 4 * std::numbers::pi;
    snd->HeightToGround = p.z;
    snd->ZeroRadius = 1000;
    sources.push_back(snd);
    return *snd;
  }

  TMicrofObj& AddReceiver(const TXYZ& p) {
    TMicrofObj* mic = world.SoundCommander->AddMicrofToList(std::make_unique<TMicrofObj>(&world));
    mic->Coord = p;
    mic->HeightToGround = p.z;
    mic->TerrainG = 0.5;
    mic->Lp.Clear();
    mic->TerrFon.Clear();
    receivers.push_back(mic);
    return *mic;
  }

  TWorld world;
  std::vector<TSoundObj*> sources;
  std::vector<TMicrofObj*> receivers;
};

}  // namespace proptest
