// The commander's room lists: registering rooms once, emptying the incoming lists of the
// buildings with sound rooms, and finding an existing composite source by its six links.

#include <gtest/gtest.h>

#include <vector>

#include "noise/model/SoundCommander.h"
#include "noise/rooms/RoomsTestSupport.h"
#include "noise/rooms/SoundRoomsLists.h"

using namespace roomstest;

namespace {

// Checks the lists of rooms and sources that the commander keeps, on a world with two buildings.
// The first has two rooms on the ground storey and one above them, the second has a single room,
// so a test can tell apart effects on a room, a storey and a building. Lists are filled or cleared
// directly in the tests before the call under test, and compared by pointer and order afterwards.
class SoundRoomsLists : public RoomAcousticsTest {
 protected:
  // The base constructor has already run, so floor and room exist here.
  SoundRoomsLists() {
    second = interiortest::AddRoom(*floor, interiortest::Rect(10, 0, 20, 5), "Склад", 3);
    upperFloor = interiortest::AddPlainFloor(*building.body, interiortest::Rect(0, 0, 20, 10), 3, 3);
    upper = interiortest::AddRoom(*upperFloor, interiortest::Rect(0, 0, 10, 5), "Офис", 3);
    otherBody = bodytest::AddBuilding(World(), 30, 0, 40, 10, 0, 6);
    TFloor* otherFloor = interiortest::AddPlainFloor(*otherBody, interiortest::Rect(30, 0, 40, 10), 0, 3);
    other = interiortest::AddRoom(*otherFloor, interiortest::Rect(30, 0, 40, 10), "Кафе", 3);
  }
  // The new source is entered both in the commander's Sounds and in the owner's ComplexSounds.
  TSoundObj* Composite(TRoom& owner) { return interiortest::AddComplexSound(World(), owner, {1, 1, 1}); }

  TRoom* second = nullptr;
  TFloor* upperFloor = nullptr;
  TRoom* upper = nullptr;
  TBody* otherBody = nullptr;
  TRoom* other = nullptr;
};

}  // namespace

// A repeated room keeps its first place and a null pointer is ignored, in both lists alike.
TEST_F(SoundRoomsLists, EachRoomIsListedOnceInTheOrderOfFirstRegistration) {
  TSoundCommander& c = Commander();
  c.SoundRooms.clear();
  c.AddToSoundRoomsList(second);
  c.AddToSoundRoomsList(room);
  c.AddToSoundRoomsList(second);
  c.AddToSoundRoomsList(nullptr);
  EXPECT_EQ(c.SoundRooms, (std::vector<TRoom*>{second, room}));

  c.CalcSoundRooms.clear();
  AddToCalcSoundRooms(c, upper);
  AddToCalcSoundRooms(c, room);
  AddToCalcSoundRooms(c, upper);
  AddToCalcSoundRooms(c, room);
  AddToCalcSoundRooms(c, nullptr);
  EXPECT_EQ(c.CalcSoundRooms, (std::vector<TRoom*>{upper, room}));
  EXPECT_EQ(c.SoundRooms, (std::vector<TRoom*>{second, room})) << "the lists are apart";
}

// The sound rooms only point to the buildings; every room of such a building is then emptied,
// whether it is listed or not.
TEST_F(SoundRoomsLists, ClearInSoundsEmptiesEveryRoomOfTheBuildingsWithSoundRooms) {
  TSoundCommander& c = Commander();
  TSoundObj* through = Composite(*room);
  // One source is put into all four lists, so whatever differs afterwards comes from the room
  // alone.
  for (TRoom* r : {room, second, upper, other}) r->InSounds = {through};
  c.SoundRooms = {room, second};
  const std::size_t sources = c.Sounds.size();
  ClearInSounds(c);
  EXPECT_TRUE(room->InSounds.empty());
  EXPECT_TRUE(second->InSounds.empty());
  EXPECT_TRUE(upper->InSounds.empty()) << "another storey's room, not a sound room";
  EXPECT_EQ(other->InSounds, (std::vector<TSoundObj*>{through})) << "another building keeps its list";
  // The composite source itself stays.
  EXPECT_EQ(c.Sounds.size(), sources);
  EXPECT_EQ(room->ComplexSounds, (std::vector<TSoundObj*>{through}));
  EXPECT_EQ(c.SoundRooms, (std::vector<TRoom*>{room, second}));
}

// With no sound room there is no building to start from, so SoundRooms must be filled before the
// call for it to have an effect.
TEST_F(SoundRoomsLists, ClearInSoundsWithoutSoundRoomsTouchesNothing) {
  TSoundObj* through = Composite(*room);
  room->InSounds = {through};
  Commander().SoundRooms.clear();
  ClearInSounds(Commander());
  EXPECT_EQ(room->InSounds, (std::vector<TSoundObj*>{through}));
}

// The result is an index into Sounds, or −1 when nothing matches. A null argument is no wildcard:
// it matches only a source whose link is null too.
TEST_F(SoundRoomsLists, ComplexSoundExistsMatchesAllSixLinksByIdentity) {
  TSoundCommander& c = Commander();
  EXPECT_EQ(ComplexSoundExists(c, room, nullptr, nullptr, nullptr, nullptr, nullptr), -1) << "no sources";

  TRoomWall& wall = Wall(0, 0, 10, 0);
  TGap& window = AddGap(wall, 2, 1.5, 0.3);
  // An ordinary source outside rooms with no links never counts.
  interiortest::AddPointSound(World(), {50, 50, 1});
  TSoundObj* outward = Composite(*room);  // the room's sound out through the window
  outward->ParentRoomWall = &wall;
  outward->ParentRWGap = &window;
  TSoundObj* entering = Composite(*room);  // outdoor sound in through the same window
  entering->ParentRoomWall = &wall;
  entering->ParentRWGap = &window;
  // This link alone sets the source apart from outward. Sound coming in from outdoors has the same
  // room as parent and as target.
  entering->ComplexRoom = room;
  TSoundObj* slab = Composite(*room);
  slab->ParentRoomFloorWall = room->RoomUpWall.get();
  slab->ComplexRoom = upper;
  TSoundObj* again = Composite(*room);  // the same as outward
  again->ParentRoomWall = &wall;
  again->ParentRWGap = &window;
  TSoundObj* roomSource = interiortest::AddPointSound(World(), {5, 2, 1});  // in the room, no element
  // The parent room alone is enough for a match, even though this source is not composite.
  roomSource->ParentRoom = second;
  auto indexOf = [&](const TSoundObj* s) {
    for (std::size_t i = 0; i < c.Sounds.size(); ++i)
      if (c.Sounds[i].get() == s) return static_cast<int>(i);
    // Differs from −1, so a source missing from Sounds cannot pass for an expected "not found".
    return -2;
  };

  // The expected indexes are taken here, after the last source has been added. The rows expecting
  // −1 differ from an existing source in one link, the target room or the opening, except the
  // last, where all six are null and the unlinked outdoor source must not be returned.
  const struct {
    const TRoom* parent;
    const TRoom* into;
    const TRoomWall* wall;
    const TGap* gap;
    const TRoomFloorWall* slab;
    const TFloorGap* slabGap;
    int expected;
  } cases[] = {
      {room, nullptr, &wall, &window, nullptr, nullptr, indexOf(outward)},
      {room, room, &wall, &window, nullptr, nullptr, indexOf(entering)},
      {room, upper, nullptr, nullptr, room->RoomUpWall.get(), nullptr, indexOf(slab)},
      {room, second, nullptr, nullptr, room->RoomUpWall.get(), nullptr, -1},
      {room, nullptr, &wall, nullptr, nullptr, nullptr, -1},
      {second, nullptr, nullptr, nullptr, nullptr, nullptr, indexOf(roomSource)},
      {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, -1},
  };
  for (const auto& t : cases) {
    EXPECT_EQ(ComplexSoundExists(c, t.parent, t.into, t.wall, t.gap, t.slab, t.slabGap), t.expected)
        << "expected " << t.expected;
  }
  // Both sources have the same links, so the first row of the table shows that the earlier one
  // wins; this confirms that outward really is the earlier.
  EXPECT_LT(indexOf(outward), indexOf(again));
}
