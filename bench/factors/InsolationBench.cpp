// The insolation manager recasting every window diagram, as it does after a project is read, a
// body moved or the normative colours switched: 50 windows among 200 buildings.

#include <benchmark/benchmark.h>

#include "factors/InsolationFixtures.h"

namespace {

using insolationtest::AddDiagramm;
using insolationtest::AddPlainFloor;
using insolationtest::AddRoom;
using insolationtest::Rect;

// A 20 by 10 grid of buildings 12 to 30 m high, 40 m apart; every fourth has a storey with a room
// whose south window carries a diagram.
struct Quarter {
  Quarter() {
    world.MakeDefaultsCurrent();
    for (int i = 0; i < 20; ++i) {
      for (int j = 0; j < 10; ++j) {
        const double x = 40.0 * i;
        const double y = 40.0 * j;
        TBody* body = bodytest::AddBuilding(world, x, y, x + 20, y + 12, 0, 12 + (i * 7 + j * 5) % 19);
        world.ArrangeBodyBounds(body, true);
        if ((i * 10 + j) % 4 != 0) continue;
        TFloor* floor = AddPlainFloor(*body, Rect(x, y, x + 20, y + 12), 0, 3);
        TRoom* room = AddRoom(*floor, Rect(x + 0.5, y + 0.5, x + 6, y + 11.5), "Комната");
        TGap* window = room->RoomWalls.front()->MakeGap(1.5, 1.5, 1.7, 0.9);
        AddDiagramm(world, MakeXYZ(0, 0, 0), window);
      }
    }
  }
  TWorld world;
};

void BM_ManagerRecast(benchmark::State& state) {
  Quarter quarter;
  TInsolationManager& manager = *quarter.world.SolarManager;
  for (auto _ : state) manager.DoRayCast();
  int sunlit = 0;
  for (int i = 0; i < manager.DiagrammsCount(); ++i) sunlit += manager.GetDiagramm(i)->InsolationTime();
  state.counters["windows"] = manager.DiagrammsCount();
  state.counters["buildings"] = static_cast<double>(quarter.world.WBodyes.size());
  state.counters["mean sunlit min"] = static_cast<double>(sunlit) / manager.DiagrammsCount();
}
BENCHMARK(BM_ManagerRecast)->Unit(benchmark::kMillisecond);

// The same after the preparation of a calculation has indexed every body's faces.
void BM_ManagerRecastIndexed(benchmark::State& state) {
  Quarter quarter;
  quarter.world.BuildFaceIndexes();
  TInsolationManager& manager = *quarter.world.SolarManager;
  for (auto _ : state) manager.DoRayCast();
}
BENCHMARK(BM_ManagerRecastIndexed)->Unit(benchmark::kMillisecond);

}  // namespace
