// The room of a point in a building with many storeys and rooms, as the point calculation asks it
// for every node of a noise map inside a building, and the composite insulation of a wall.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Gap.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"

namespace {

// A building of `storeys` storeys of 3 m, each with a row of `rooms` rooms 4 x 8 m.
std::unique_ptr<TBody> MakeHouse(int storeys, int rooms) {
  auto body = std::make_unique<TBody>(kBodyBuilding);
  body->BoundBox = {MakeXYZ(0, 0, 0), MakeXYZ(4.0 * rooms, 8, 3.0 * storeys)};
  for (int s = 0; s < storeys; ++s) {
    auto floor = std::make_unique<TFloor>(body.get());
    floor->FloorHeight = 3;
    floor->BoundBox = {MakeXYZ(0, 0, 3.0 * s), MakeXYZ(4.0 * rooms, 8, 3.0 * s + 3)};
    floor->OuterPerimeter = {MakeXYZ(0, 0, 0), MakeXYZ(4.0 * rooms, 0, 0), MakeXYZ(4.0 * rooms, 8, 0),
                             MakeXYZ(0, 8, 0), MakeXYZ(0, 0, 0)};
    for (int r = 0; r < rooms; ++r) {
      auto room = std::make_unique<TRoom>(floor.get());
      const double x = 4.0 * r;
      const double z = 3.0 * s;
      room->MakeRoomByArr({MakeXYZ(x, 0, z), MakeXYZ(x + 4, 0, z), MakeXYZ(x + 4, 8, z), MakeXYZ(x, 8, z)}, z,
                          3, "r" + std::to_string(r));
      floor->AddRoom(std::move(room));
    }
    body->Floors.push_back(std::move(floor));
  }
  return body;
}

void BM_RoomOfPoint(benchmark::State& state) {
  const int rooms = static_cast<int>(state.range(0));
  const std::unique_ptr<TBody> house = MakeHouse(10, rooms);
  std::vector<TXYZ> points;
  for (int i = 0; i < 1000; ++i)
    points.push_back(MakeXYZ((i % 100) * 0.04 * rooms, (i % 80) * 0.1, (i % 30) * 1.0));
  for (auto _ : state) {
    for (const TXYZ& p : points) benchmark::DoNotOptimize(house->RoomOfPoint(p));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(points.size()));
}
BENCHMARK(BM_RoomOfPoint)->Arg(4)->Arg(16)->Arg(64);

void BM_WallIsolationWithWindows(benchmark::State& state) {
  const std::unique_ptr<TBody> house = MakeHouse(1, 1);
  TRoomWall& wall = *house->Floors[0]->Rooms[0]->RoomWalls[1];
  for (int i = 0; i < state.range(0); ++i) {
    TGap* gap = wall.MakeGap(0.5, 1, 0.6 * i, 0.5);
    gap->Props.FortochkaS = 0.05;
  }
  for (auto _ : state) benchmark::DoNotOptimize(wall.GetWallIsolation());
}
BENCHMARK(BM_WallIsolationWithWindows)->Arg(1)->Arg(10);

}  // namespace
