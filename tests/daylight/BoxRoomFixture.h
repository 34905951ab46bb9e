#pragma once
// The box room of the daylight tests: a room on the floor of a building (floor at z 0), y 0..6,
// x 0..4, 3 m high; its wall along y = 0 is 0.5 m thick (outer face y = -0.5) and holds a window
// 1.5 x 1.5 m centred in it, sill 0.8 m, facing -y (south), τ0 0.6, Kз 1.2, MF 1/1.2; ρср 0.5;
// region group 1 (mN = CN = 1). The room's calculation point is its centre (2, 3).
// AddHouseInFront puts a building 10 m high 20 m in front of the window: from the floor its facade
// needs rows of table Б.6 the shipped tables do not give, so the room is refused.

#include "daylight/DaylightResults.h"
#include "daylight/GapRays.h"
#include "world/bodies/InteriorFixtures.h"

namespace daylighttest {

struct BoxRoomModel {
  BoxRoomModel() {
    using namespace interiortest;
    building.body->Name = "Дом";
    floor = AddPlainFloor(*building.body, Rect(-0.5, -0.5, 10, 10), 0, 3);
    room = AddRoom(*floor, Rect(0, 0, 4, 6, 0), "r", 3);
    wall = WallAlong(*room, MakeXYZ(0, 0, 0), MakeXYZ(4, 0, 0));
    wall->Props.NoDefault = true;
    wall->Props.Width = 0.5;
    window = wall->MakeGap(1.5, 1.5, 1.25, 0.8);
    window->Props.tau1 = 0.6;
    window->Props.tau2 = window->Props.tau3 = window->Props.tau4 = window->Props.tau5 = 1;
    window->Props.SNIPKz = 1.2;
    window->Props.MF = 1 / 1.2;
    room->RoSr = 0.5;
    KEO().AdmGroupNo = 1;
  }
  TKEOParams& KEO() { return building.world.Params.KEOParams; }
  TBody* AddHouseInFront() {
    TBody* house = bodytest::AddBuilding(building.world, -30, -40, 34, -20.5, 0, 10);
    house->Name = "Напротив";
    building.world.ArrangeBodyBounds(house, true);
    return house;
  }
  const TGapRays& Rays() { return HorizCuts(*room).at(0); }

  bodytest::RecordedMessages messages;
  interiortest::BuildingWorld building{10, 10, 12};
  TFloor* floor = nullptr;
  TRoom* room = nullptr;
  TRoomWall* wall = nullptr;
  TGap* window = nullptr;
};

}  // namespace daylighttest
