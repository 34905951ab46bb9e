// The commander's operations: registering and filing sources and points, deleting groups with
// the person's answers, renumbering, sorting, filters, lists, citation marks and copies.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "platform/ScriptedUserInteraction.h"
#include "world/Architect.h"
#include "world/RoomTestSupport.h"
#include "world/WorldTestSupport.h"

namespace {

// Gives each test a fresh world and a scripted user interaction, so that whatever the model shows
// or asks can be read back through ui. The Add helpers hand new sources and points to the
// commander, which owns them from then on; the pointers they return stay good until the object is
// deleted. scope is declared after world and so is destroyed before it.
class CommanderOps : public ::testing::Test {
 protected:
  CommanderOps() {
    auto service = std::make_unique<platform::ScriptedUserInteraction>();
    ui = service.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(service));
  }
  TSoundCommander& Commander() { return *world.SoundCommander; }
  TSoundObj* AddSound(const std::string& name, int groupID = 0) {
    auto snd = std::make_unique<TSoundObj>(&world);
    snd->Name = name;
    // Has to be set before the registration, which picks the group by this number.
    snd->GroupID = groupID;
    return Commander().AddSoundToList(std::move(snd));
  }
  TMicrofObj* AddPoint(const std::string& name, int groupID) {
    auto mic = std::make_unique<TMicrofObj>(&world);
    mic->Name = name;
    mic->GroupID = groupID;
    return Commander().AddMicrofToList(std::move(mic));
  }
  TMicrofsGroup* AddPointGroup(TWorldBasisGroup& parent, const std::string& name) {
    TMicrofsGroup* group = parent.AddChildGroup<TMicrofsGroup>(&Commander());
    group->GroupName = name;
    // A group's number is its place in MicrofGroups. The root holds place 0, so the first group
    // added gets 1 and AddPoint can name it by that number.
    Commander().MicrofGroups.push_back(group);
    group->GroupID = static_cast<int>(Commander().MicrofGroups.size()) - 1;
    return group;
  }
  std::vector<std::string> Questions() const {
    std::vector<std::string> texts;
    for (const auto& shown : ui->Shown())
      if (shown.kind == platform::ShownText::Kind::Question) texts.push_back(shown.text);
    return texts;
  }

  TWorld world;
  platform::ScriptedUserInteraction* ui = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
};

// ---- Registering sources ----

struct TwoRooms {
  // A 10 by 10 building split at x = 5 into two rooms. The two tips of room differ, 2 and 3, so
  // that the Tip of a companion point shows which of them it was taken from.
  explicit TwoRooms(TWorld& world) {
    TBody* building =
        world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(10, 10, 3)), false);
    TFloor* floor = worldtest::AddStorey(*building, 0, 0, 10, 10, 0, 3);
    room = worldtest::AddRoom(*floor, 0, 0, 5, 10, "room");
    other = worldtest::AddRoom(*floor, 5, 0, 10, 10, "other");
    room->SoundProps.TerrTip = 2;
    room->SoundProps.FlatTip = 3;
  }
  TRoom* room = nullptr;
  TRoom* other = nullptr;
};

TEST_F(CommanderOps, SourcesAreFiledByTheirRoomLinks) {
  TwoRooms rooms(world);
  TRoom* const room = rooms.room;
  TRoom* const other = rooms.other;
  using Rooms = std::vector<TRoom*>;
  using Sounds = std::vector<TSoundObj*>;
  // One row per combination of room links. The in... columns tell which lists of the rooms must
  // hold the source, the companion... ones what is expected of the point made along with a complex
  // source. A source whose ParentRoom equals its ComplexRoom counts as coming from outside: it
  // goes to AirComplexSounds, and its point has a ComplexRoom but no ParentRoom.
  const struct {
    const char* name;
    TRoom* parentRoom;
    bool complex;
    TRoom* complexRoom;
    int groupType;
    Rooms soundRooms;
    bool inSounds, inComplexSounds, inAirComplexSounds, inOthersInSounds;
    bool companion;
    TRoom* companionParentRoom;
    TRoom* companionComplexRoom;
    int companionTip;
  } cases[] = {
      {"territory", nullptr, false, nullptr, 6, {}, false, false, false, false, false, nullptr, nullptr, 0},
      {"in a room", room, false, nullptr, 2, {room}, true, false, false, false, false, nullptr, nullptr, 0},
      {"room to the outside", room, true, nullptr, 4, {}, false, true, false, false, true, room, nullptr, 2},
      {"outside into the room",
       room,
       true,
       room,
       3,
       {room},
       false,
       false,
       true,
       false,
       true,
       nullptr,
       room,
       2},
      {"room to room", room, true, other, 5, {}, false, true, false, true, true, room, other, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TWorld local;
    TwoRooms r(local);
    // The same case in a fresh world whose rooms stand where the table's do.
    TRoom* parentRoom = c.parentRoom == room ? r.room : (c.parentRoom == other ? r.other : nullptr);
    TRoom* complexRoom = c.complexRoom == room ? r.room : (c.complexRoom == other ? r.other : nullptr);
    TSoundsGroup* kindGroup = local.SoundCommander->RootSoundsGroup()->NewChildGroup("kind");
    // The kind has to be set before the source is added, since registration looks for a group of
    // that type and falls back to the root.
    kindGroup->GroupType = c.groupType;
    auto made = std::make_unique<TSoundObj>(&local);
    made->ParentRoom = parentRoom;
    made->isComplexSound = c.complex;
    made->ComplexRoom = complexRoom;
    made->ComplexPoint = MakeXYZ(1, 2, 3);
    TSoundObj* snd = local.SoundCommander->AddSoundToList(std::move(made));

    EXPECT_EQ(snd->Index, 0);
    EXPECT_EQ(snd->GetSoundsGroup(), kindGroup);
    Rooms expectedRooms;
    for (TRoom* expected : c.soundRooms) expectedRooms.push_back(expected == room ? r.room : r.other);
    EXPECT_EQ(local.SoundCommander->SoundRooms, expectedRooms);
    EXPECT_EQ(r.room->Sounds, c.inSounds ? Sounds{snd} : Sounds{});
    EXPECT_EQ(r.room->ComplexSounds, c.inComplexSounds ? Sounds{snd} : Sounds{});
    EXPECT_EQ(r.room->AirComplexSounds, c.inAirComplexSounds ? Sounds{snd} : Sounds{});
    EXPECT_EQ(r.other->InSounds, c.inOthersInSounds ? Sounds{snd} : Sounds{});
    ASSERT_EQ(snd->ComplexMicrof != nullptr, c.companion);
    if (!c.companion) continue;
    const TMicrofObj& mic = *snd->ComplexMicrof;
    EXPECT_EQ(mic.Coord, MakeXYZ(1, 2, 3));
    EXPECT_EQ(mic.ComplexSound, snd);
    EXPECT_EQ(mic.ParentRoom, c.companionParentRoom == room ? r.room : nullptr);
    EXPECT_EQ(mic.ComplexRoom, c.companionComplexRoom == room
                                   ? r.room
                                   : (c.companionComplexRoom == other ? r.other : nullptr));
    // A way between room and the outside takes the TerrTip of room, 2, in either direction; room
    // to room takes its FlatTip, 3.
    EXPECT_EQ(mic.Tip, c.companionTip);
    EXPECT_TRUE(local.SoundCommander->Microfs.empty()) << "the companion point is not a point of the list";
    EXPECT_TRUE(r.room->Microfs.empty());
  }
}

TEST_F(CommanderOps, WithoutAKindGroupASourceGoesToTheRoot) {
  TwoRooms rooms(world);
  auto made = std::make_unique<TSoundObj>(&world);
  // The source is in a room, but no group has the type for that; the lookup by type and the
  // registration must both end at the root.
  made->ParentRoom = rooms.room;
  TSoundObj* snd = Commander().AddSoundToList(std::move(made));
  EXPECT_EQ(snd->GetSoundsGroup(), Commander().RootSoundsGroup());
  EXPECT_EQ(Commander().GetDefaultSoundsGroup(kSoundsGroupInRooms), Commander().RootSoundsGroup());
}

// Each case wraps a pointer that the list owns already in a second unique_ptr. For the object to
// survive the throw, the refused handle has to release it, as its destructor would otherwise
// delete what the list still holds. Both lists are checked after each case, so a refused source
// must not disturb the points either.
TEST_F(CommanderOps, ASecondOwnerOfAListedObjectIsRefusedAndChangesNothing) {
  TSoundObj* snd = AddSound("a");
  TMicrofObj* mic = AddPoint("p", 0);
  const struct {
    const char* name;
    std::function<void()> addAgain;
  } cases[] = {
      {"a source", [&] { Commander().AddSoundToList(std::unique_ptr<TSoundObj>(snd)); }},
      {"a point", [&] { Commander().AddMicrofToList(std::unique_ptr<TMicrofObj>(mic)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(c.addAgain(), std::logic_error);
    // The list stays the one owner: the object lives on (the sanitizer build sees any free),
    // unnumbered again and filed once.
    EXPECT_EQ(Commander().MaxSndIndex, 0);
    EXPECT_EQ(Commander().MaxMicIndex, 0);
    ASSERT_EQ(Commander().Sounds.size(), 1U);
    ASSERT_EQ(Commander().Microfs.size(), 1U);
    EXPECT_EQ(Commander().Sounds[0].get(), snd);
    EXPECT_EQ(Commander().Microfs[0].get(), mic);
    EXPECT_EQ(snd->Index, 0);
    EXPECT_EQ(mic->Index, 0);
    EXPECT_EQ(snd->Name, "a");
    EXPECT_EQ(mic->Name, "p");
    EXPECT_EQ(Commander().RootSoundsGroup()->Sounds, std::vector<TSoundObj*>{snd});
    EXPECT_EQ(Commander().RootMicrofsGroup()->Items, std::vector<TWorldBasis*>{mic});
  }
}

// GroupID is an index into SoundsGroups, here 0 to 2. A number outside that range, such as 5 or
// -1, is corrected to 0 and the source lands in the root.
TEST_F(CommanderOps, SourcesAreNumberedOnceAndFiledByTheirGroupNumber) {
  TSoundsGroup* g1 = Commander().RootSoundsGroup()->NewChildGroup("g1");
  Commander().RootSoundsGroup()->NewChildGroup("g2");
  const struct {
    const char* name;
    int groupID;
    int expectedGroupID;
  } cases[] = {
      {"its own group", 1, 1},
      {"a group number beyond the list", 5, 0},
      {"no group number", 0, 0},
      {"a removed source's number", -1, 0},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TSoundObj* snd = AddSound(c.name, c.groupID);
    EXPECT_EQ(snd->Index, number++);
    EXPECT_EQ(snd->GroupID, c.expectedGroupID);
    TSoundsGroup* group = Commander().SoundsGroups[static_cast<std::size_t>(c.expectedGroupID)];
    EXPECT_EQ(group->Sounds.back(), snd);
  }
  EXPECT_EQ(g1->Sounds.size(), 1U);
  EXPECT_EQ(Commander().MaxSndIndex, 3);
}

TEST_F(CommanderOps, APositionIndexSurvivesFiling) {
  auto made = std::make_unique<TSoundObj>(&world);
  // In the empty root the source stands at place 0, yet the preset 7 stays: filing leaves the
  // field alone, while ResetGroupsIDs writes the real places.
  made->IndexInGroup = 7;
  TSoundObj* snd = Commander().AddSoundToList(std::move(made));
  EXPECT_EQ(snd->IndexInGroup, 7);
}

// ---- Registering points ----

TEST_F(CommanderOps, PointsAreFiledIntoTheirGroupOrTheRoot) {
  TMicrofsGroup* g1 = AddPointGroup(*Commander().RootMicrofsGroup(), "g1");
  const struct {
    const char* name;
    int groupID;
    TMicrofsGroup* group;
  } cases[] = {
      {"its own group", 1, g1},
      {"the root", 0, Commander().RootMicrofsGroup()},
      {"a group number beyond the list", 5, Commander().RootMicrofsGroup()},
      {"a negative group number", -1, Commander().RootMicrofsGroup()},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TMicrofObj* mic = AddPoint(c.name, c.groupID);
    EXPECT_EQ(mic->Index, number++);
    EXPECT_EQ(mic->WBGroup, c.group);
    // A number that named no group is replaced by the root's, so GroupID and WBGroup agree
    // afterwards.
    EXPECT_EQ(mic->GroupID, c.group->GroupID);
    EXPECT_EQ(c.group->Items.back(), mic);
    EXPECT_EQ(Commander().Microfs.back().get(), mic);
  }
  EXPECT_EQ(Commander().MaxMicIndex, 3);
  std::vector<TMicrofObj*> shown;
  Commander().MakeActiveMicrofsList(shown);
  EXPECT_EQ(shown.size(), 4U) << "a point filed into the root is shown";
}

// ---- Deleting groups ----

TEST_F(CommanderOps, DeletingAPointGroupRenumbersTheGroupsAfterIt) {
  TMicrofsGroup* g1 = AddPointGroup(*Commander().RootMicrofsGroup(), "g1");
  TMicrofsGroup* g2 = AddPointGroup(*Commander().RootMicrofsGroup(), "g2");
  TMicrofsGroup* g3 = AddPointGroup(*Commander().RootMicrofsGroup(), "g3");
  AddPoint("in g1", 1);
  AddPoint("in g2", 2);
  // Elements of a braced list are evaluated from left to right, so the points stand in g3 in this
  // order, places 0 to 2.
  std::vector<TMicrofObj*> last{AddPoint("in g3 a", 3), AddPoint("in g3 b", 3), AddPoint("in g3 c", 3)};
  ASSERT_TRUE(Commander().DeleteMicrofsGroup(g2, true));
  ASSERT_EQ(Commander().MicrofGroups.size(), 3U);
  EXPECT_EQ(Commander().MicrofGroups[1], g1);
  EXPECT_EQ(Commander().MicrofGroups[2], g3);
  // g3 moves from place 3 to place 2, and its number has to follow, or points filed by that number
  // would miss the group.
  EXPECT_EQ(g3->GroupID, 2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(last[i]->GroupID, 2);
    // Group number times 10000 plus the place in the group: the second point of g3 gets 2 * 10000
    // + 1 = 20001.
    EXPECT_EQ(last[i]->GlobalIndex, 20000 + i);
  }
  EXPECT_EQ(Commander().Microfs.size(), 4U);
}

TEST_F(CommanderOps, APointGroupWithoutPointsAsksOnlyWhetherItGoes) {
  TMicrofsGroup* group = AddPointGroup(*Commander().RootMicrofsGroup(), "empty");
  // Builds the texts without asking or deleting; putting them to the person is left to the caller.
  // An empty refusal means that the group may go.
  const TGroupDeletionQuestions questions = MicrofsGroupDeletionQuestions(*group);
  EXPECT_EQ(questions.refusal, "");
  EXPECT_EQ(questions.question, "Вы действительно хотите удалить группу \"empty\"");
  EXPECT_EQ(questions.membersQuestion, "") << "no members left, no second question";
  EXPECT_TRUE(Commander().DeleteMicrofsGroup(group, false));
  EXPECT_TRUE(Questions().empty());
}

TEST_F(CommanderOps, WithoutQuestionsThePointsOfTheSubtreeMoveToTheParent) {
  TMicrofsGroup* outer = AddPointGroup(*Commander().RootMicrofsGroup(), "outer");
  TMicrofsGroup* group = AddPointGroup(*outer, "group");
  TMicrofsGroup* inner = AddPointGroup(*group, "inner");
  AddPoint("g", group->GroupID);
  AddPoint("i", inner->GroupID);
  ASSERT_TRUE(Commander().DeleteMicrofsGroup(group, false));
  EXPECT_TRUE(Questions().empty());
  // Both points end in outer, the parent of the deleted group, and not in the root; the one from
  // inner skips two levels. inner goes with group, which leaves the root and outer.
  EXPECT_EQ(outer->Items.size(), 2U);
  EXPECT_EQ(Commander().Microfs.size(), 2U);
  EXPECT_EQ(Commander().MicrofGroups.size(), 2U);
}

// Rooms and bodies refer to points by plain pointers, which would dangle once the commander frees
// a point. The deletion therefore has to clear these links: room->Microfs for the indoor point,
// LinkedMicrofs for the one on the facade.
TEST_F(CommanderOps, DeletedPointsLeaveTheirRoomsAndBodies) {
  TwoRooms rooms(world);
  TBody* building = world.WBodyes.front().get();
  TMicrofsGroup* group = AddPointGroup(*Commander().RootMicrofsGroup(), "group");
  TMicrofObj* indoor = AddPoint("indoor", group->GroupID);
  indoor->Coord = MakeXYZ(2, 5, 1);
  // Finds the room from the coordinates: x = 2 lies in room, which spans 0 to 5.
  indoor->SetRoom();
  TMicrofObj* facade = AddPoint("facade", group->GroupID);
  facade->ParentBody = building;
  facade->KeepParentBody = true;
  // The body's side of the link is set by hand too, so that there is something to remove.
  building->LinkedMicrofs.push_back(facade);
  ASSERT_EQ(rooms.room->Microfs.size(), 1U);
  ASSERT_TRUE(Commander().DeleteMicrofsGroup(group, true));
  EXPECT_TRUE(rooms.room->Microfs.empty());
  EXPECT_TRUE(building->LinkedMicrofs.empty());
  EXPECT_TRUE(Commander().Microfs.empty());
}

TEST_F(CommanderOps, TheRootGroupsCannotBeDeleted) {
  for (const TGroupDeletionQuestions& questions :
       {MicrofsGroupDeletionQuestions(*Commander().RootMicrofsGroup()),
        SoundsGroupDeletionQuestions(*Commander().RootSoundsGroup())}) {
    EXPECT_EQ(questions.refusal, "Нельзя удалить эту группу.");
    EXPECT_EQ(questions.question, "") << "a refused group is not asked about";
  }
  // The refusal is in the deletion as well, so a caller that skips the questions cannot remove a
  // root.
  EXPECT_FALSE(Commander().DeleteMicrofsGroup(Commander().RootMicrofsGroup(), true));
  EXPECT_FALSE(Commander().DeleteSoundsGroup(Commander().RootSoundsGroup(), true));
  EXPECT_TRUE(ui->Shown().empty()) << "the model neither tells nor asks";
  EXPECT_EQ(Commander().MicrofGroups.size(), 1U);
  EXPECT_EQ(Commander().SoundsGroups.size(), 1U);
}

// A group tree of the commander as the deletion test builds and reads it: a group with a
// subgroup, two members in the group and one in the subgroup, the subgroup selected last.
struct DeletedGroupKind {
  const char* name;
  const char* groupName;
  // Expected text for the built tree; its count takes in the subgroup, 2 + 1 = 3.
  const char* membersQuestion;
  // Builds the tree in the world; the group and its subgroup.
  std::function<std::pair<TWorldBasis*, TWorldBasis*>(TWorld&)> build;
  std::function<TGroupDeletionQuestions(const TWorldBasis&)> questions;
  // The flag tells whether the members are deleted with the group or moved to its parent.
  std::function<bool(TWorld&, TWorldBasis*, bool)> deleteGroup;
  std::function<std::size_t(const TWorld&)> members;
  std::function<std::vector<int>(const TWorld&)> rootMembersGroupIDs;
  std::function<std::size_t(const TWorld&)> groups;
  std::function<TWorldBasis*(const TWorld&)> lastSelectedGroup;
};

// Point groups are registered by hand: each is appended to MicrofGroups and given its place as its
// number, which must happen before the points are added because they are filed by it.
const DeletedGroupKind kPointGroups{
    "point groups",
    "Фасад",
    "В группе остались расчётные точки (3 шт.). Удалить их?",
    [](TWorld& world) {
      TSoundCommander& commander = *world.SoundCommander;
      TMicrofsGroup* group = commander.RootMicrofsGroup()->AddChildGroup<TMicrofsGroup>(&commander);
      group->GroupName = "Фасад";
      commander.MicrofGroups.push_back(group);
      group->GroupID = 1;
      TMicrofsGroup* inner = group->AddChildGroup<TMicrofsGroup>(&commander);
      commander.MicrofGroups.push_back(inner);
      inner->GroupID = 2;
      for (int groupID : {1, 1, 2}) {
        auto mic = std::make_unique<TMicrofObj>(&world);
        mic->GroupID = groupID;
        commander.AddMicrofToList(std::move(mic));
      }
      // The selected group is the inner one, which goes as part of the outer; the deletion must
      // reset this pointer too, or it would refer to a group that is gone.
      world.LastSelectedMicrofsGroup = inner;
      return std::pair<TWorldBasis*, TWorldBasis*>{group, inner};
    },
    [](const TWorldBasis& group) {
      return MicrofsGroupDeletionQuestions(static_cast<const TMicrofsGroup&>(group));
    },
    [](TWorld& world, TWorldBasis* group, bool withPoints) {
      return world.SoundCommander->DeleteMicrofsGroup(static_cast<TMicrofsGroup*>(group), withPoints);
    },
    [](const TWorld& world) { return world.SoundCommander->Microfs.size(); },
    [](const TWorld& world) {
      std::vector<int> ids;
      for (const TWorldBasis* item : world.SoundCommander->RootMicrofsGroup()->Items)
        ids.push_back(item->GroupID);
      return ids;
    },
    [](const TWorld& world) { return world.SoundCommander->MicrofGroups.size(); },
    [](const TWorld& world) { return world.LastSelectedMicrofsGroup; },
};

// NewChildGroup registers and numbers the group itself, so the two groups are 1 and 2 without the
// steps the point groups need.
const DeletedGroupKind kSourceGroups{
    "source groups",
    "Цех",
    "В группе остались источники шума (3 шт.). Удалить эти источники?",
    [](TWorld& world) {
      TSoundCommander& commander = *world.SoundCommander;
      TSoundsGroup* group = commander.RootSoundsGroup()->NewChildGroup("Цех");
      TSoundsGroup* inner = group->NewChildGroup("inner");
      for (int groupID : {1, 1, 2}) {
        auto snd = std::make_unique<TSoundObj>(&world);
        snd->GroupID = groupID;
        commander.AddSoundToList(std::move(snd));
      }
      world.LastSelectedSoundsGroup = inner;
      return std::pair<TWorldBasis*, TWorldBasis*>{group, inner};
    },
    [](const TWorldBasis& group) {
      return SoundsGroupDeletionQuestions(static_cast<const TSoundsGroup&>(group));
    },
    [](TWorld& world, TWorldBasis* group, bool withSounds) {
      return world.SoundCommander->DeleteSoundsGroup(static_cast<TSoundsGroup*>(group), withSounds);
    },
    [](const TWorld& world) { return world.SoundCommander->Sounds.size(); },
    [](const TWorld& world) {
      std::vector<int> ids;
      for (const TSoundObj* snd : world.SoundCommander->RootSoundsGroup()->Sounds)
        ids.push_back(snd->GroupID);
      return ids;
    },
    [](const TWorld& world) { return world.SoundCommander->SoundsGroups.size(); },
    [](const TWorld& world) { return world.LastSelectedSoundsGroup; },
};

// Runs both kinds of tree through the same steps, once with and once without their members. The
// texts are fetched first, since group is gone after the deletion. When the members are kept, the
// three of them move to the root, the parent of the deleted group; the subgroup disappears in
// either case.
TEST_F(CommanderOps, DeletingAGroupSaysWhatToAskAndFollowsTheAnswer) {
  const struct {
    const DeletedGroupKind& kind;
    bool withMembers;
    std::size_t membersLeft;
    std::size_t membersInRoot;
  } cases[] = {
      {kPointGroups, true, 0, 0},
      {kPointGroups, false, 3, 3},
      {kSourceGroups, true, 0, 0},
      {kSourceGroups, false, 3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind.name) + (c.withMembers ? ": with the members" : ": keeping the members"));
    TWorld local;
    const auto [group, inner] = c.kind.build(local);
    const TGroupDeletionQuestions questions = c.kind.questions(*group);
    EXPECT_EQ(questions.refusal, "");
    EXPECT_EQ(questions.question,
              std::string("Вы действительно хотите удалить группу \"") + c.kind.groupName + "\"");
    EXPECT_EQ(questions.membersQuestion, c.kind.membersQuestion);

    EXPECT_TRUE(c.kind.deleteGroup(local, group, c.withMembers));
    EXPECT_EQ(c.kind.members(local), c.membersLeft);
    // Round brackets matter: this is a vector of membersInRoot zeros, so the check covers the
    // number of members and their GroupID at once.
    EXPECT_EQ(c.kind.rootMembersGroupIDs(local), std::vector<int>(c.membersInRoot, 0));
    EXPECT_EQ(c.kind.groups(local), 1U);
    EXPECT_EQ(c.kind.lastSelectedGroup(local), nullptr);
  }
  EXPECT_TRUE(ui->Shown().empty()) << "the model neither tells nor asks";
}

TEST_F(CommanderOps, ResetGroupsIDsNumbersGroupsAndMembers) {
  TSoundsGroup* g1 = Commander().RootSoundsGroup()->NewChildGroup("g1");
  TSoundObj* a = AddSound("a", 1);
  TSoundObj* b = AddSound("b", 1);
  g1->Sounds = {b, a};  // reordered by hand
  // A wrong number on purpose: the reset must derive it from the place in SoundsGroups, which is
  // 1.
  g1->GroupID = 9;
  Commander().ResetGroupsIDs();
  EXPECT_EQ(g1->GroupID, 1);
  // Places follow the order in the group's list, not the order of registration, so b now comes
  // first.
  EXPECT_EQ(b->IndexInGroup, 0);
  EXPECT_EQ(a->IndexInGroup, 1);
  EXPECT_EQ(b->GlobalIndex, 10000);
  EXPECT_EQ(a->GlobalIndex, 10001);
}

// ---- Sorting, filters and lists ----

TEST_F(CommanderOps, SortTypeOneReversesTheNumbersAndUnSortRestoresThem) {
  for (const char* name : {"s0", "s1", "s2"}) AddSound(name);
  const auto indexes = [this] {
    std::vector<int> order;
    for (const auto& snd : Commander().Sounds) order.push_back(snd->Index);
    return order;
  };
  Commander().SortType = 1;
  Commander().DoSort();
  // Sorting moves the sources in the list while each keeps its Index, which is what lets UnSort
  // restore the order.
  EXPECT_EQ(indexes(), (std::vector<int>{2, 1, 0}));
  EXPECT_TRUE(Commander().Sorted);
  Commander().UnSort();
  EXPECT_EQ(indexes(), (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(Commander().Sorted);
  Commander().SortType = 42;
  Commander().DoSort();
  EXPECT_EQ(indexes(), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(Commander().Sorted) << "set for any type";
}

TEST_F(CommanderOps, TheFilterShowsAndHidesTheSources) {
  TSoundObj* pulse = AddSound("pulse");
  pulse->InitialData.isPulse = true;
  TSoundObj* steady = AddSound("steady");
  TSoundObj* hidden = AddSound("hidden steady");
  const struct {
    const char* name;
    int filter;
    bool pulse, steady, hidden;
  } cases[] = {
      {"all", 0, true, true, true},          {"none", 1, false, false, false},
      {"steady only", 2, false, true, true}, {"impulsive only", 3, true, false, false},
      {"inverted", 4, false, true, false},   {"an unknown filter shows all", 9, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // DoFilter overwrites the flags, so each case starts from the same state: pulse and hidden
    // shown, steady not. Filters 2 and 3 go by isPulse whatever was shown before; filter 4 turns
    // each flag round, giving false, true, false.
    pulse->Visible = true;
    steady->Visible = false;
    hidden->Visible = true;
    Commander().FilterType = c.filter;
    Commander().DoFilter();
    EXPECT_EQ(pulse->Visible, c.pulse);
    EXPECT_EQ(steady->Visible, c.steady);
    EXPECT_EQ(hidden->Visible, c.hidden);
  }
}

TEST_F(CommanderOps, PointsAreShownHiddenAndListedInTreeOrder) {
  TMicrofsGroup* g1 = AddPointGroup(*Commander().RootMicrofsGroup(), "g1");
  TMicrofsGroup* g2 = AddPointGroup(*g1, "g2");
  TMicrofObj* inner = AddPoint("inner", 2);
  TMicrofObj* top = AddPoint("top", 0);
  TMicrofObj* middle = AddPoint("middle", 1);
  g1->Visible = false;  // a hidden group's points are listed all the same
  Commander().HideAllMicrofs();
  // top is in the list beforehand, to show that the list is rebuilt and not added to.
  std::vector<TMicrofObj*> shown{top};
  Commander().MakeActiveMicrofsList(shown);
  EXPECT_TRUE(shown.empty());
  Commander().ShowAllMicrofs();
  Commander().MakeActiveMicrofsList(shown);
  // Registered as inner, top, middle, but listed from the root downwards.
  EXPECT_EQ(shown, (std::vector<TMicrofObj*>{top, middle, inner}));
  Commander().InvertShowMicrofs();
  EXPECT_FALSE(top->Visible);
  middle->Visible = true;
  Commander().MakeActiveMicrofsList(shown);
  EXPECT_EQ(shown, std::vector<TMicrofObj*>{middle});
  EXPECT_EQ(g2->Items.size(), 1U);
}

// Texts get a place in Sources on first use, and a repeated text gets its old mark. The empty text
// and the default phrase take no place, hence three entries. Place 0 is cited by the phrase
// itself, so "second", at place 1, is the first to get a number, [1].
TEST_F(CommanderOps, CitationMarksNumberTextsOnce) {
  EXPECT_EQ(Commander().GetSourceAlias(""), "исходные данные");
  EXPECT_EQ(Commander().GetSourceAlias("исходные данные"), "исходные данные");
  EXPECT_EQ(Commander().GetSourceAlias("first"), "исходные данные") << "the first text takes place 0";
  EXPECT_EQ(Commander().GetSourceAlias("second"), "[1]");
  EXPECT_EQ(Commander().GetSourceAlias("third"), "[2]");
  EXPECT_EQ(Commander().GetSourceAlias("second"), "[1]");
  EXPECT_EQ(Commander().Sources.size(), 3U);
}

TEST_F(CommanderOps, DefaultBackgroundsReachThePointsThatUseThem) {
  TMicrofObj* usesDefaults = AddPoint("defaults", 0);
  TMicrofObj* ownFon = AddPoint("own", 0);
  // Marks the point as having its own background, which the update must leave at 11.
  ownFon->NoDefaultFon = true;
  ownFon->TerrFon.Day.La = 11;
  TSoundCalcParams& params = Commander().SoundParams;
  params.TerrFon.Day.Okt = {0, 0, 0, 0, 0, 40, 0, 0, 0};  // 40 dB at 1000 Hz only
  // The next octave band, 2000 Hz, where A-weighting adds 1.2 dB: 30 + 1.2 = 31.2, while at 1000
  // Hz it adds nothing and 40 stays 40. The exact results show that a band of 0 counts as absent,
  // since eight bands of 0 dB would raise the sum.
  params.FlatFon.Night.Okt = {0, 0, 0, 0, 0, 0, 30, 0, 0};
  Commander().UpdateDefaultFon();
  EXPECT_NEAR(params.TerrFon.Day.La, 40, 1e-9);
  EXPECT_NEAR(usesDefaults->TerrFon.Day.La, 40, 1e-9);
  EXPECT_NEAR(usesDefaults->FlatFon.Night.La, 31.2, 1e-9);
  EXPECT_DOUBLE_EQ(ownFon->TerrFon.Day.La, 11);

  Commander().AutoCalc = false;
  Commander().UpdateAutoCalcStatus();
  EXPECT_FALSE(usesDefaults->AutoCalc);
  // NoDefaultFon does not hold back the automatic calculation switch, which reaches this point as
  // well.
  EXPECT_FALSE(ownFon->AutoCalc);
}

TEST_F(CommanderOps, AnExportedPointArrivesInTheOtherWorldUnderANewName) {
  TMicrofObj* point = AddPoint("A", 0);
  point->Coord = MakeXYZ(3, 4, 5);
  point->Tip = 3;
  // A second point brings this world's highest number to 1, so a copy numbered 0 must have taken
  // its number from the other world.
  AddPoint("B", 0);
  TWorld other;
  TMicrofObj* copy = Commander().ExportMicrof(point, &other);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name, "ex_A");
  EXPECT_EQ(copy->ParentWorld, &other);
  EXPECT_EQ(copy->Commander, other.SoundCommander.get());
  EXPECT_EQ(copy->Coord, MakeXYZ(3, 4, 5));
  EXPECT_EQ(copy->Tip, 3);
  EXPECT_EQ(copy->Index, 0) << "numbered in the other world";
  EXPECT_EQ(copy->WBGroup, other.SoundCommander->RootMicrofsGroup());
  // Without a target world no copy is made, and null comes back.
  EXPECT_EQ(Commander().ExportMicrof(point, nullptr), nullptr);
}

}  // namespace
