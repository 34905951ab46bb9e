// Which storey and room of which body holds a point.

#include <gtest/gtest.h>

#include <memory>

#include "noise/model/SoundCommander.h"
#include "world/Architect.h"
#include "world/RoomTestSupport.h"
#include "world/WorldTestSupport.h"
#include "world/queries/WorldQueries.h"

namespace {

// A 10 x 10 m building, 6 m high, with two 3 m storeys. The ground storey has a hall over the
// whole plan and a small office drawn inside it; the upper storey has one room over its east half.
struct TwoStoreyBuilding {
  TwoStoreyBuilding() {
    body = world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(10, 10, 6)), false);
    ground = worldtest::AddStorey(*body, 0, 0, 10, 10, 0, 3);
    upper = worldtest::AddStorey(*body, 0, 0, 10, 10, 3, 3);
    hall = worldtest::AddRoom(*ground, 0, 0, 10, 10, "hall");
    office = worldtest::AddRoom(*ground, 1, 1, 3, 3, "office");
    east = worldtest::AddRoom(*upper, 5, 0, 10, 10, "east");
  }
  TWorld world;
  TBody* body = nullptr;
  TFloor* ground = nullptr;
  TFloor* upper = nullptr;
  TRoom* hall = nullptr;
  TRoom* office = nullptr;
  TRoom* east = nullptr;
};

// Of the rooms holding a point, the one with the least volume is taken: the hall has 10 x 10 x 3 =
// 300 cubic metres, the office 2 x 2 x 3 = 12 and the east room 5 x 10 x 3 = 150. A height of 3
// belongs to both storeys, so (8, 8, 3) lies in the hall and in the east room, and the east room
// wins with 150.
TEST(RoomOfPoint, TheSmallestRoomHoldingThePointWins) {
  TwoStoreyBuilding b;
  const struct {
    const char* name;
    TXYZ p;
    TRoom* TwoStoreyBuilding::*room;
  } cases[] = {
      {"in the hall", MakeXYZ(8, 8, 1), &TwoStoreyBuilding::hall},
      {"in the office drawn inside the hall", MakeXYZ(2, 2, 1), &TwoStoreyBuilding::office},
      {"upstairs", MakeXYZ(8, 8, 4), &TwoStoreyBuilding::east},
      {"where the storeys meet: the smaller volume", MakeXYZ(8, 8, 3), &TwoStoreyBuilding::east},
      {"on the hall's floor", MakeXYZ(8, 8, 0), &TwoStoreyBuilding::hall},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(b.body->RoomOfPoint(c.p), b.*(c.room));
    EXPECT_EQ(TWorldQueries(b.world).RoomOfPoint(c.p), b.*(c.room));
  }
  EXPECT_EQ(b.body->RoomOfPoint(MakeXYZ(2, 8, 4)), nullptr) << "upstairs west is no room";
  EXPECT_EQ(b.body->RoomOfPoint(MakeXYZ(20, 8, 1)), nullptr) << "outside the body";
  EXPECT_EQ(b.body->RoomOfPoint(MakeXYZ(8, 8, 6.5)), nullptr) << "above the body";
}

// All three rooms measure 300 cubic metres, so volume cannot decide. At z = 1 the two ground rooms
// tie and the one added first wins; at z = 3 the upper room joins the tie and the lower storey
// still goes first.
TEST(RoomOfPoint, EqualRoomsGoToTheLowerStoreyAndToTheFirstRoom) {
  TWorld world;
  TBody* body = world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(10, 10, 6)), false);
  TFloor* ground = worldtest::AddStorey(*body, 0, 0, 10, 10, 0, 3);
  TFloor* upper = worldtest::AddStorey(*body, 0, 0, 10, 10, 3, 3);
  TRoom* first = worldtest::AddRoom(*ground, 0, 0, 10, 10, "first");
  worldtest::AddRoom(*ground, 0, 0, 10, 10, "twin");
  worldtest::AddRoom(*upper, 0, 0, 10, 10, "above");
  EXPECT_EQ(ground->RoomOfPoint(MakeXYZ(5, 5, 1)), first);
  EXPECT_EQ(body->RoomOfPoint(MakeXYZ(5, 5, 3)), first);
}

TEST(RoomOfPoint, PointInRoomTakesTheHeightAllowance) {
  TwoStoreyBuilding b;
  // The east room reaches from z = 3 to 6, so 6.3 is 0.3 m too high; an allowance of 0.5 raises
  // the limit to 6.5 and lets it in. The allowance does not lower the floor: 2.9 stays out
  // although it is just 0.1 m below.
  EXPECT_FALSE(b.east->PointInRoom(MakeXYZ(8, 8, 6.3), false, 0));
  EXPECT_TRUE(b.east->PointInRoom(MakeXYZ(8, 8, 6.3), false, 0.5));
  EXPECT_FALSE(b.east->PointInRoom(MakeXYZ(8, 8, 2.9), false, 0.5)) << "below the floor";
  // The flag of PointInRoom2D switches to this wider outline: x = 4.8 lies outside the room's own
  // outline, which starts at 5, but inside this one, which starts at 4.5.
  b.east->OutPerimeter = worldtest::Rectangle(4.5, -0.5, 10.5, 10.5, 3);
  EXPECT_FALSE(b.east->PointInRoom2D(MakeXYZ(4.8, 5, 4), false));
  EXPECT_TRUE(b.east->PointInRoom2D(MakeXYZ(4.8, 5, 4), true));
  // The height of 4 lies within the upper storey, so it is the lack of an outline that refuses the
  // point.
  TRoom bare(b.upper);
  EXPECT_FALSE(bare.PointInRoom(MakeXYZ(8, 8, 4), false, 0)) << "a room without an outline holds nothing";
}

TEST(RoomOfPoint, TheWorldAsksVisibleBodiesOnly) {
  TwoStoreyBuilding b;
  b.body->Visible = false;
  EXPECT_EQ(TWorldQueries(b.world).RoomOfPoint(MakeXYZ(8, 8, 1)), nullptr);

  TBody* body = nullptr;
  TFloor* floor = nullptr;
  TRoom* room = nullptr;
  TWorldQueries(b.world).FindObjectsOfPoint(MakeXYZ(8, 8, 1), body, floor, room);
  EXPECT_EQ(body, b.body) << "FindObjectsOfPoint asks hidden bodies too";
  EXPECT_EQ(floor, b.ground);
  EXPECT_EQ(room, b.hall);
}

TEST(FindObjectsOfPoint, AStoreyWithoutARoomGivesTheBodyAndTheStorey) {
  TwoStoreyBuilding b;
  const struct {
    const char* name;
    TXYZ p;
    bool found;
    TFloor* TwoStoreyBuilding::*floor;
    TRoom* TwoStoreyBuilding::*room;
  } cases[] = {
      {"room upstairs", MakeXYZ(8, 8, 4), true, &TwoStoreyBuilding::upper, &TwoStoreyBuilding::east},
      {"upstairs outside any room", MakeXYZ(2, 8, 4), true, &TwoStoreyBuilding::upper, nullptr},
      {"outside the building", MakeXYZ(30, 8, 4), false, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The outputs start out non-null, so the case outside the building shows that the query clears
    // them and does not merely leave them untouched.
    TBody* body = b.body;
    TFloor* floor = b.ground;
    TRoom* room = b.hall;
    TWorldQueries(b.world).FindObjectsOfPoint(c.p, body, floor, room);
    EXPECT_EQ(body, c.found ? b.body : nullptr);
    // A null member pointer in the table means that no storey or room is expected. It is compared
    // first because applying it with .* would be undefined behaviour.
    EXPECT_EQ(floor, c.floor != nullptr ? b.*(c.floor) : nullptr);
    EXPECT_EQ(room, c.room != nullptr ? b.*(c.room) : nullptr);
  }
}

TEST(RoomOfPoint, ANewRoomStartsFromItsStoreyAndTheWorldsAir) {
  TwoStoreyBuilding b;
  // The air is set before the room is made, because the constructor is what takes over these
  // values; the height of 3 comes from the upper storey.
  b.world.SoundCommander->SoundParams.Temperature = 25;
  b.world.SoundCommander->SoundParams.Humidity = 40;
  TRoom room(b.upper);
  EXPECT_DOUBLE_EQ(room.RoomHeight, 3);
  EXPECT_EQ(room.SoundProps.FlatTip, 9);
  EXPECT_EQ(room.SoundProps.TerrTip, 1);
  EXPECT_DOUBLE_EQ(room.SoundProps.Temperature, 25);
  EXPECT_DOUBLE_EQ(room.SoundProps.Humidity, 40);
  EXPECT_TRUE(room.Visible);
}

}  // namespace
