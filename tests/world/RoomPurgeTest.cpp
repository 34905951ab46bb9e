// The world's purge path and rooms: a freed source or point leaves every room list, and a freed
// room leaves every object that referred to it.

#include <gtest/gtest.h>

#include <memory>

#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "world/Architect.h"
#include "world/RoomTestSupport.h"
#include "world/WorldTestSupport.h"

namespace {

// Two rooms share one storey, and one source and one point are entered by hand in each room's
// lists. The rooms keep plain pointers, so an entry that outlived its object would dangle.
TEST(RoomPurge, AFreedSourceOrPointLeavesEveryRoomList) {
  TWorld world;
  TBody* body = world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(10, 10, 3)), false);
  TFloor* floor = worldtest::AddStorey(*body, 0, 0, 10, 10, 0, 3);
  TRoom* a = worldtest::AddRoom(*floor, 0, 0, 5, 10, "a");
  TRoom* b = worldtest::AddRoom(*floor, 5, 0, 10, 10, "b");
  TSoundCommander& commander = *world.SoundCommander;
  // The commander's list owns the source; the raw pointer taken next stays valid if the list
  // grows, because only the owning pointers move.
  commander.Sounds.push_back(std::make_unique<TSoundObj>(&world));
  TSoundObj* sound = commander.Sounds.back().get();
  commander.Microfs.push_back(std::make_unique<TMicrofObj>(&world));
  TMicrofObj* microf = commander.Microfs.back().get();
  // Listed wherever a room may list them, also where no link of theirs points.
  for (TRoom* room : {a, b}) {
    room->Sounds.push_back(sound);
    room->ComplexSounds.push_back(sound);
    room->InSounds.push_back(sound);
    room->AirComplexSounds.push_back(sound);
    room->Microfs.push_back(microf);
  }
  // Asserted, since the list checks below mean nothing if the deletion is refused. Afterwards
  // sound and microf must not be dereferenced; only the rooms are read.
  ASSERT_TRUE(world.DeleteSoundObj(sound));
  ASSERT_TRUE(world.DeleteMicrofObj(microf));
  for (TRoom* room : {a, b}) {
    SCOPED_TRACE(room->Name);
    EXPECT_TRUE(room->Sounds.empty());
    EXPECT_TRUE(room->ComplexSounds.empty());
    EXPECT_TRUE(room->InSounds.empty());
    EXPECT_TRUE(room->AirComplexSounds.empty());
    EXPECT_TRUE(room->Microfs.empty());
  }
}

// The room is never deleted directly: the building owns the storey and the storey owns the room,
// so deleting the building has to clear references held outside it.
TEST(RoomPurge, AFreedRoomLeavesItsSourcesPointsBodiesAndTheCommander) {
  TWorld world;
  TBody* building =
      world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(10, 10, 3)), false);
  TRoom* room = worldtest::AddRoom(*worldtest::AddStorey(*building, 0, 0, 10, 10, 0, 3), 0, 0, 10, 10, "r");
  // A separate body standing apart from the building, so it outlives the deletion and its
  // ParentRoom can still be read.
  TBody* balcony =
      world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(20, 0, 0), MakeXYZ(21, 1, 1)), false);
  balcony->ParentRoom = room;
  TSoundCommander& commander = *world.SoundCommander;
  commander.Sounds.push_back(std::make_unique<TSoundObj>(&world));
  TSoundObj* sound = commander.Sounds.back().get();
  sound->ParentRoom = room;
  sound->ComplexRoom = room;
  commander.Microfs.push_back(std::make_unique<TMicrofObj>(&world));
  TMicrofObj* microf = commander.Microfs.back().get();
  microf->ParentRoom = room;
  commander.SoundRooms.push_back(room);
  commander.CalcSoundRooms.push_back(room);

  // From here room and building dangle, so the checks read only the surviving objects and compare
  // their links with null.
  ASSERT_TRUE(world.DeleteBody(building));
  EXPECT_EQ(sound->ParentRoom, nullptr);
  EXPECT_EQ(sound->ComplexRoom, nullptr);
  EXPECT_EQ(microf->ParentRoom, nullptr);
  EXPECT_EQ(balcony->ParentRoom, nullptr);
  EXPECT_TRUE(commander.SoundRooms.empty());
  EXPECT_TRUE(commander.CalcSoundRooms.empty());
}

}  // namespace
