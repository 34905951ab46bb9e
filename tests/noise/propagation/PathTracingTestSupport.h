#pragma once
// A small scene for the trace-choice tests: a flat relief, a house standing on it and a hall
// with a screen among its bodies, with sources and calculation points placed in it.

#include <memory>

#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCalcParams.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "world/Architect.h"
#include "world/RoomTestSupport.h"
#include "world/TracingFixtures.h"
#include "world/bodies/Room.h"
#include "world/queries/TraceResult.h"

namespace proptest {

inline bool SameWay(const TTrace& a, const TTrace& b) {
  return a.OffTrace == b.OffTrace && a.TracePoints == b.TracePoints && a.TraceDist == b.TraceDist;
}

inline bool SameTrace(const TTraceResult& a, const TTraceResult& b) {
  return a.Exists == b.Exists && a.HasTraces == b.HasTraces && a.NoShieldsTraces == b.NoShieldsTraces &&
         a.pBeg == b.pBeg && a.pEnd == b.pEnd && SameWay(a.UpTrace, b.UpTrace) && SameWay(a.DownTrace, b.DownTrace) &&
         SameWay(a.LeftTrace, b.LeftTrace) && SameWay(a.RightTrace, b.RightTrace);
}

// A flat relief 200 m square; a house at x -5..5, y -10..10, 10 m high; a hall 20 x 10 m, 3 m
// high, at x 60..80, y 0..10 with a screen across it at x 69.9..70.1, y 2..8, 2 m high.
struct TracingScene {
  TracingScene() {
    tracetest::AddReliefBlock(world, -100, -100, 100, 100, 4, 4, -10, tracetest::Flat);
    house = tracetest::AddBuilding(world, MakeXYZ(-5, -10, 0), MakeXYZ(5, 10, 10));
    hallBody = tracetest::AddBuilding(world, MakeXYZ(60, 0, 0), MakeXYZ(80, 10, 3));
    TFloor* storey = worldtest::AddStorey(*hallBody, 60, 0, 80, 10, 0, 3);
    hall = worldtest::AddRoom(*storey, 60, 0, 80, 10, "hall");
    hall->Bodies.push_back(tracetest::AddBox(world, kBodyScreen, MakeXYZ(69.9, 2, 0), MakeXYZ(70.1, 8, 2)));
  }

  TSoundCalcParams& params() { return world.SoundCommander->SoundParams; }

  // A point source at p that every side way within 1 km reaches.
  TSoundObj& AddSource(const TXYZ& p) {
    TSoundObj* snd = world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world));
    snd->SetPointGeometry(p);
    snd->ZeroRadius = 1000;
    return *snd;
  }
  TMicrofObj& AddMicrof(const TXYZ& p) {
    TMicrofObj* mic = world.SoundCommander->AddMicrofToList(std::make_unique<TMicrofObj>(&world));
    mic->Coord = p;
    return *mic;
  }

  TWorld world;
  TBody* house = nullptr;
  TBody* hallBody = nullptr;
  TRoom* hall = nullptr;
};

}  // namespace proptest
