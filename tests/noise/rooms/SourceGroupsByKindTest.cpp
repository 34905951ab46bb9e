// The five source groups by kind: their creation under the root group, and the sources sent into
// the group of their kind.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "noise/rooms/SourceGroupsByKind.h"
#include "world/bodies/InteriorFixtures.h"

namespace {

// Checks that sources end up in the group of their kind, where the kind follows from the parent
// room, the target room and the composite flag. MakeComplexSoundsGroups adds the kinds that are
// missing under the root, and SendSoundsToComplexSoundsGroups moves the existing sources into
// them. A source is also given a group as soon as it joins the commander, so the order in which a
// test creates groups and sources decides what the sending still has to do.
class SourceGroupsByKind : public ::testing::Test {
 protected:
  SourceGroupsByKind() {
    floor = interiortest::AddPlainFloor(*building.body, interiortest::Rect(0, 0, 20, 10), 0, 3);
    a = interiortest::AddRoom(*floor, interiortest::Rect(0, 0, 5, 5), "A", 3);
    b = interiortest::AddRoom(*floor, interiortest::Rect(5, 0, 10, 5), "B", 3);
  }
  TSoundCommander& Commander() { return *building.world.SoundCommander; }

  // A source of the commander with these links (composite when complex).
  TSoundObj* Source(TRoom* parent, TRoom* complexRoom, bool complex) {
    auto snd = std::make_unique<TSoundObj>(&building.world);
    // The links are set before the source is handed over, because AddSoundToList already picks a
    // group by them.
    snd->ParentRoom = parent;
    snd->ComplexRoom = complexRoom;
    snd->isComplexSound = complex;
    return Commander().AddSoundToList(std::move(snd));
  }
  // One source of each kind, in the order territory, in a room, outward, air to room, room to room.
  std::vector<TSoundObj*> OneOfEachKind() {
    // No parent room means territory, and a parent without the composite flag means inside a room.
    // For composite sources the target decides: none is outward, the parent itself is air to room,
    // another room is room to room.
    return {Source(nullptr, nullptr, false), Source(a, nullptr, false), Source(a, nullptr, true),
            Source(a, a, true), Source(a, b, true)};
  }
  // GroupID is the index in SoundsGroups; at() throws on an index outside the list.
  TSoundsGroup* GroupOf(const TSoundObj* snd) { return Commander().SoundsGroups.at(snd->GroupID); }
  TSoundsGroup* KindGroup(int type, const std::string& name) {
    TSoundsGroup* group = Commander().RootSoundsGroup()->NewChildGroup(name);
    group->GroupType = type;
    return group;
  }

  interiortest::BuildingWorld building{20, 10, 12};
  TFloor* floor = nullptr;
  TRoom* a = nullptr;
  TRoom* b = nullptr;
};

TEST_F(SourceGroupsByKind, MissingKindsAreCreatedUnderTheRootInTheirOrder) {
  // An existing group is recognised by its type, not its name, so this renamed one counts and only
  // four kinds are left to create.
  TSoundsGroup* user = KindGroup(kSoundsGroupRoomToAir, "переименована");
  MakeComplexSoundsGroups(Commander());
  // A reference, so the last check sees the list as it is after the second call.
  const auto& groups = Commander().SoundsGroups;
  const std::vector<std::pair<int, std::string>> expected = {
      {kSoundsGroupTerritory, "ИШ на территории"},
      {kSoundsGroupInRooms, "ИШ внутри помещений"},
      {kSoundsGroupAirToRoom, "вкИШ (из атмосферы в помещения)"},
      {kSoundsGroupRoomToRoom, "кИШ (из помещений в помещения)"},
  };
  // The root has index 0 and the user's group 1, so the new ones take 2 to 5.
  ASSERT_EQ(groups.size(), 2 + expected.size());
  EXPECT_EQ(groups[1], user);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const TSoundsGroup& group = *groups[2 + i];
    EXPECT_EQ(group.GroupType, expected[i].first);
    EXPECT_EQ(group.GroupName, expected[i].second);
    EXPECT_EQ(group.GroupID, static_cast<int>(2 + i));
    EXPECT_EQ(group.ParentGroup, groups[0]);
    EXPECT_EQ(group.Commander, &Commander());
  }
  MakeComplexSoundsGroups(Commander());  // all five present: nothing more
  EXPECT_EQ(groups.size(), 2 + expected.size());
}

TEST_F(SourceGroupsByKind, SourcesGoIntoTheGroupOfTheirKind) {
  // The sources are made before any group of a kind exists, so the sending has to move all five.
  const std::vector<TSoundObj*> sources = OneOfEachKind();
  MakeComplexSoundsGroups(Commander());
  SendSoundsToComplexSoundsGroups(Commander());
  const int kinds[] = {kSoundsGroupTerritory, kSoundsGroupInRooms, kSoundsGroupRoomToAir, kSoundsGroupAirToRoom,
                       kSoundsGroupRoomToRoom};
  for (std::size_t i = 0; i < sources.size(); ++i) {
    EXPECT_EQ(GroupOf(sources[i])->GroupType, kinds[i]) << i;
    EXPECT_EQ(GroupOf(sources[i])->Sounds, std::vector<TSoundObj*>{sources[i]});
  }
  EXPECT_TRUE(Commander().RootSoundsGroup()->Sounds.empty());
}

// Adding a source takes the first group of its kind, sending takes the last. Sending does not
// change that: a source added afterwards still goes to the first.
TEST_F(SourceGroupsByKind, TwoGroupsOfAKindTheLaterTakesTheSentSourcesTheEarlierTheNewOnes) {
  TSoundsGroup* earlier = KindGroup(kSoundsGroupRoomToAir, "первая");
  TSoundsGroup* later = KindGroup(kSoundsGroupRoomToAir, "вторая");
  TSoundObj* outward = Source(a, nullptr, true);
  EXPECT_EQ(GroupOf(outward), earlier);
  SendSoundsToComplexSoundsGroups(Commander());
  EXPECT_EQ(GroupOf(outward), later);
  EXPECT_TRUE(earlier->Sounds.empty());
  EXPECT_EQ(GroupOf(Source(a, nullptr, true)), earlier);
}

TEST_F(SourceGroupsByKind, ASourceWithoutAGroupOfItsKindStaysWhereItIs) {
  TSoundsGroup* mine = KindGroup(kSoundsGroupPlain, "моя");
  TSoundObj* between = Source(a, b, true);
  // Moved by hand into a plain group, which is the target of no kind.
  mine->AddSoundToGroup(between, false);
  KindGroup(kSoundsGroupRoomToAir, "наружу");  // no group of kind 5
  SendSoundsToComplexSoundsGroups(Commander());
  // Without a target the source is neither moved back to the root nor put into a group of another
  // kind.
  EXPECT_EQ(GroupOf(between), mine);
}

TEST_F(SourceGroupsByKind, ASourceAlreadyInPlaceKeepsItsPosition) {
  TSoundsGroup* inRooms = KindGroup(kSoundsGroupInRooms, "внутри");
  TSoundObj* first = Source(a, nullptr, false);
  TSoundObj* second = Source(b, nullptr, false);
  // Adding has already placed both sources, so the sending finds nothing to move.
  ASSERT_EQ(inRooms->Sounds, (std::vector<TSoundObj*>{first, second}));
  SendSoundsToComplexSoundsGroups(Commander());
  EXPECT_EQ(inRooms->Sounds, (std::vector<TSoundObj*>{first, second}));
  // IndexInGroup has to agree with the position in the group's Sounds.
  EXPECT_EQ(first->IndexInGroup, 0);
  EXPECT_EQ(second->IndexInGroup, 1);
}

}  // namespace
