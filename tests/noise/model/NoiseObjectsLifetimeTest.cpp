// Lifetimes of sources, points and groups: the one delete path leaves no reference behind, and
// a world with everything linked to everything goes without touching a freed object. Run under
// the sanitizer build, any reference left behind and used later is caught as well.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "platform/ObjectEditor.h"
#include "world/Architect.h"
#include "world/RoomTestSupport.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/PolyLineBody.h"

namespace {

// A two-storey box ten wide, with floors from z 0 to 3 and 3 to 6. West and east split the ground
// storey at x0 + 5, and the attic covers the whole upper one. A second building made with x0 = 30
// spans x 30 to 40, clear of the first. The members only point at objects the world holds, so they
// dangle once the body is deleted, while a Building going out of scope deletes nothing.
struct Building {
  explicit Building(TWorld& world, double x0 = 0) {
    body =
        world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(x0, 0, 0), MakeXYZ(x0 + 10, 10, 6)), false);
    body->ParentWorld = &world;
    TFloor* ground = worldtest::AddStorey(*body, x0, 0, x0 + 10, 10, 0, 3);
    TFloor* upper = worldtest::AddStorey(*body, x0, 0, x0 + 10, 10, 3, 3);
    west = worldtest::AddRoom(*ground, x0, 0, x0 + 5, 10, "west");
    east = worldtest::AddRoom(*ground, x0 + 5, 0, x0 + 10, 10, "east");
    attic = worldtest::AddRoom(*upper, x0, 0, x0 + 10, 10, "attic");
  }
  TBody* body = nullptr;
  TRoom* west = nullptr;
  TRoom* east = nullptr;
  TRoom* attic = nullptr;
};

// The links are set before the source is handed over, since adding it is what enters it in the
// room lists the tests check. Without a room it stands at (-20, -20, 1), outside the buildings
// used here. The list takes ownership, and the returned pointer holds only until the source is
// deleted.
TSoundObj* AddSource(TWorld& world, TRoom* room, bool complex = false, TRoom* complexRoom = nullptr,
                     int groupID = 0) {
  auto snd = std::make_unique<TSoundObj>(&world);
  snd->SetPointGeometry(room != nullptr ? room->Centroid : MakeXYZ(-20, -20, 1));
  snd->ParentRoom = room;
  snd->isComplexSound = complex;
  snd->ComplexRoom = complexRoom;
  snd->GroupID = groupID;
  return world.SoundCommander->AddSoundToList(std::move(snd));
}

// Hangs one source on its group, room, building, selection and a point, deletes it, and looks at
// those holders in turn. Then come the two complex sources, which sit in other lists of the rooms.
TEST(SoundDeletion, OnePathUnlinksASourceEverywhere) {
  TWorld world;
  Building b(world);
  TSoundCommander& commander = *world.SoundCommander;
  TSoundsGroup* group = commander.RootSoundsGroup()->NewChildGroup("g");
  TSoundObj* inRoom = AddSource(world, b.west, false, nullptr, group->GroupID);
  TSoundObj* neighbour = AddSource(world, b.east);
  TSoundObj* airToRoom = AddSource(world, b.east, true, b.east);
  // With a different room as ComplexRoom the source is looked for in two places, ComplexSounds of
  // its own room and InSounds of the other. The one above names its own room twice and is looked
  // for in AirComplexSounds.
  TSoundObj* roomToRoom = AddSource(world, b.west, true, b.east);
  // On the building's facade and picked in the world.
  inRoom->ParentBody = b.body;
  inRoom->KeepParentBody = true;
  // The link has two ends, ParentBody on the source and this list on the body, and the test has to
  // set both by hand.
  b.body->LinkedSounds.push_back(inRoom);
  world.Selection.push_back(inRoom);
  world.LastSelected = inRoom;
  // A point that collected the sources for its calculation and keeps their contributions.
  auto mic = std::make_unique<TMicrofObj>(&world);
  TMicrofObj* point = commander.AddMicrofToList(std::move(mic));
  // A point holds sources in two ways that end differently: deletion takes the source out of this
  // list, but leaves the result entries in place with Snd set to null. Readers of results must
  // therefore expect a null Snd.
  point->SoundsForCalc = {inRoom, neighbour};
  point->CalcResults.push_back({true, inRoom, {}, {}, {}, {}});
  point->RejectResults.push_back({inRoom, {}, {}});
  // Each room is listed once although both hold two sources, in the order their first source was
  // added.
  ASSERT_EQ(commander.SoundRooms, (std::vector<TRoom*>{b.west, b.east}));

  ASSERT_TRUE(world.DeleteSoundObj(inRoom));
  EXPECT_TRUE(group->Sounds.empty());
  EXPECT_TRUE(b.west->Sounds.empty());
  // West still holds roomToRoom at this moment, so a complex source alone does not keep a room in
  // the list.
  EXPECT_EQ(commander.SoundRooms, std::vector<TRoom*>{b.east}) << "the room without sources leaves";
  EXPECT_TRUE(b.body->LinkedSounds.empty());
  EXPECT_TRUE(world.Selection.empty());
  EXPECT_EQ(world.LastSelected, nullptr);
  EXPECT_EQ(point->SoundsForCalc, std::vector<TSoundObj*>{neighbour});
  ASSERT_EQ(point->CalcResults.size(), 1U) << "the result stays, without its source";
  EXPECT_EQ(point->CalcResults[0].Snd, nullptr);
  EXPECT_EQ(point->RejectResults[0].Snd, nullptr);

  ASSERT_TRUE(world.DeleteSoundObj(roomToRoom));
  EXPECT_TRUE(b.west->ComplexSounds.empty());
  EXPECT_TRUE(b.east->InSounds.empty());
  ASSERT_TRUE(world.DeleteSoundObj(airToRoom));
  EXPECT_TRUE(b.east->AirComplexSounds.empty());
  EXPECT_EQ(commander.SoundRooms, std::vector<TRoom*>{b.east}) << "the room still holds an ordinary source";
  EXPECT_EQ(commander.Sounds.size(), 1U);
  // The pointer is stale by now, so the answer has to come from looking up the address, without
  // reading the object.
  EXPECT_FALSE(world.DeleteSoundObj(airToRoom)) << "gone already";
}

// The world's list owns the polyline and the source only points to it through Geometry, yet
// deleting the source must empty that list too.
TEST(SoundDeletion, ALineSourceTakesItsPolylineAlong) {
  TWorld world;
  world.WPolyLineBodyes.push_back(std::make_unique<TPolyLineBody>());
  TPolyLineBody* line = world.WPolyLineBodyes.back().get();
  line->ParentWorld = &world;
  line->AddVertex(MakeXYZ(0, 0, 0), 1);
  line->AddVertex(MakeXYZ(5, 0, 0), 1);
  auto snd = std::make_unique<TSoundObj>(&world);
  snd->GeomTip = kSoundLine;
  snd->Geometry = line;
  TSoundObj* source = world.SoundCommander->AddSoundToList(std::move(snd));
  ASSERT_TRUE(world.DeleteSoundObj(source));
  EXPECT_TRUE(world.WPolyLineBodyes.empty());
}

// Stands in for an object's window. The counter belongs to the test and must outlive the editor;
// several editors may share it.
class CountingEditor : public platform::IObjectEditor {
 public:
  explicit CountingEditor(int& closes, bool fails = false) : closes_(closes), fails_(fails) {}
  void CloseEditor() override {
    // Counted before the throw, so a close that fails is counted as well: two failing editors give
    // 2.
    ++closes_;
    if (fails_) throw std::runtime_error("окно занято");
  }
  void TellCloseFailure(const std::string& text) override { told.push_back(text); }

  std::vector<std::string> told;

 private:
  int& closes_;
  bool fails_;
};

TEST(SoundDeletion, ASourcesDialogClosesWithIt) {
  TWorld world;
  int closes = 0;
  CountingEditor editor(closes);
  TSoundObj* snd = AddSource(world, nullptr);
  // The object keeps a plain pointer to an editor on the test's stack, and the editor is destroyed
  // before the world, so the source has to be deleted within the test.
  snd->VisualEditor = &editor;
  ASSERT_TRUE(world.DeleteSoundObj(snd));
  EXPECT_EQ(closes, 1);
}

// A window that cannot close is told so by its own editor, which the model hands the failure
// back to, and its object goes all the same: the model itself shows nothing.
TEST(SoundDeletion, ADialogThatCannotCloseTellsItAndItsObjectGoes) {
  TWorld world;
  int closes = 0;
  CountingEditor sourceEditor(closes, true);
  TSoundObj* snd = AddSource(world, nullptr);
  snd->VisualEditor = &sourceEditor;
  CountingEditor pointEditor(closes, true);
  auto point = std::make_unique<TMicrofObj>(&world);
  point->VisualEditor = &pointEditor;
  TMicrofObj* mic = world.SoundCommander->AddMicrofToList(std::move(point));

  ASSERT_TRUE(world.DeleteSoundObj(snd));
  ASSERT_TRUE(world.DeleteMicrofObj(mic));
  EXPECT_EQ(closes, 2);
  EXPECT_TRUE(world.SoundCommander->Sounds.empty());
  EXPECT_TRUE(world.SoundCommander->Microfs.empty());
  // The model's own prefix followed by the text of the exception thrown in CloseEditor; each
  // editor gets it exactly once.
  const std::vector<std::string> told{"Не удалось закрыть окно объекта: окно занято"};
  EXPECT_EQ(sourceEditor.told, told);
  EXPECT_EQ(pointEditor.told, told);
}

// Only the outer group is told to delete, so the two sources of the nested group show that the
// deletion goes down the tree and still clears the room lists.
TEST(SoundDeletion, ASourceGroupsSourcesLeaveTheirRooms) {
  TWorld world;
  Building b(world);
  TSoundCommander& commander = *world.SoundCommander;
  TSoundsGroup* group = commander.RootSoundsGroup()->NewChildGroup("g");
  TSoundsGroup* inner = group->NewChildGroup("inner");
  AddSource(world, b.west, false, nullptr, group->GroupID);
  AddSource(world, b.attic, false, nullptr, inner->GroupID);
  AddSource(world, b.west, true, nullptr, inner->GroupID);
  group->DeleteContents(true);
  EXPECT_TRUE(commander.Sounds.empty());
  EXPECT_TRUE(b.west->Sounds.empty());
  EXPECT_TRUE(b.west->ComplexSounds.empty());
  EXPECT_TRUE(b.attic->Sounds.empty());
  EXPECT_TRUE(commander.SoundRooms.empty());
}

TEST(SoundDeletion, SourcesInADeletedBuildingGoWithItsRooms) {
  TWorld world;
  Building b(world);
  Building other(world, 30);
  // Between two rooms of the building, and from a room of another building into this one.
  AddSource(world, b.west, true, b.east);
  // This source stands in a building that stays, but its ComplexRoom goes, and that is enough to
  // delete it. The one above loses both rooms at once and must still be deleted just once.
  AddSource(world, other.west, true, b.attic);
  TSoundObj* elsewhere = AddSource(world, other.east);
  ASSERT_TRUE(world.DeleteBody(b.body));
  ASSERT_EQ(world.SoundCommander->Sounds.size(), 1U);
  EXPECT_EQ(world.SoundCommander->Sounds.front().get(), elsewhere);
  EXPECT_TRUE(other.west->ComplexSounds.empty());
  EXPECT_EQ(world.SoundCommander->SoundRooms, std::vector<TRoom*>{other.east});
  EXPECT_TRUE(world.DeleteSoundObj(elsewhere));
}

// A world where sources, points and groups are linked every way they can be.
void FillWorld(TWorld& world) {
  // The bodies stay in the world after these two locals are gone.
  Building first(world);
  Building second(world, 30);
  TSoundCommander& commander = *world.SoundCommander;
  TSoundsGroup* a = commander.RootSoundsGroup()->NewChildGroup("a");
  TSoundsGroup* b = a->NewChildGroup("b");
  b->NewChildGroup("c");
  TMicrofsGroup* facade = commander.RootMicrofsGroup()->AddChildGroup<TMicrofsGroup>(&commander);
  // The tree and this flat list are separate, so point groups are entered here by hand. The source
  // groups above need no such step: the count of 4 checked later is the root with a, b and c.
  commander.MicrofGroups.push_back(facade);
  facade->GroupID = 1;
  facade->ParentBody = first.body;
  TMicrofsGroup* storey = facade->AddChildGroup<TMicrofsGroup>(&commander);
  commander.MicrofGroups.push_back(storey);
  storey->GroupID = 2;

  AddSource(world, first.west, false, nullptr, a->GroupID);
  AddSource(world, first.east, true, first.east, b->GroupID);
  AddSource(world, first.west, true, nullptr, b->GroupID);
  // Joins the two buildings, so deleting either one takes this source away.
  AddSource(world, first.attic, true, second.west, 0);
  TSoundObj* onBody = AddSource(world, nullptr, false, nullptr, b->GroupID);
  onBody->ParentBody = second.body;
  onBody->KeepParentBody = true;
  second.body->LinkedSounds.push_back(onBody);

  // A road flow carried by a road body: the body's teardown deletes it from the world.
  TBody* road = world.AddBody(worldtest::MakeBox(kBodyRoad, MakeXYZ(0, 20, 0), MakeXYZ(50, 27, 0.2)), false);
  road->ParentWorld = &world;
  world.WPolyLineBodyes.push_back(std::make_unique<TPolyLineBody>());
  TPolyLineBody* axis = world.WPolyLineBodyes.back().get();
  axis->ParentWorld = &world;
  axis->ParentBody = road;
  road->LinkedPLBodyes.push_back(axis);
  axis->AddVertex(MakeXYZ(0, 23.5, 0), 1);
  axis->AddVertex(MakeXYZ(50, 23.5, 0), 1);
  auto flow = std::make_unique<TSoundObj>(&world);
  flow->GeomTip = kSoundLine;
  // The axis can now be reached from the road both through LinkedPLBodyes and through this source,
  // so a teardown that follows both ways must free it only once.
  flow->Geometry = axis;
  flow->InitialData.SoundTip = kSoundTipTransport;
  flow->ParentBody = road;
  TSoundObj* traffic = commander.AddSoundToList(std::move(flow));
  road->LinkedSounds.push_back(traffic);

  for (int i = 0; i < 4; ++i) {
    auto mic = std::make_unique<TMicrofObj>(&world);
    // Gives groups 0, 1, 2, 0 for the four points: two in no added group, one in the facade group
    // and one in the storey group.
    mic->GroupID = i % 3;
    TMicrofObj* point = commander.AddMicrofToList(std::move(mic));
    if (i < 2) {
      point->ParentBody = first.body;
      point->KeepParentBody = true;
      first.body->LinkedMicrofs.push_back(point);
    } else {
      point->Coord = second.west->Centroid;
      point->Coord.z += 1;
      // Looks up the room from the position, so Coord has to be set first.
      point->SetRoom();
    }
    point->SoundsForCalc = {onBody, traffic};
  }
  // A source, a point and a group together, since the selection can hold objects of different
  // kinds and must let go of them all.
  world.Selection = {onBody, commander.Microfs.back().get(), b};
  world.LastSelectedSoundsGroup = b;
  world.LastSelectedMicrofsGroup = storey;
}

TEST(NoiseObjectsLifetime, AWorldWithEverythingLinkedGoesCleanly) {
  auto world = std::make_unique<TWorld>();
  FillWorld(*world);
  const TSoundCommander& commander = *world->SoundCommander;
  // Five sources from AddSource and the road flow.
  ASSERT_EQ(commander.Sounds.size(), 6U);
  ASSERT_EQ(commander.Microfs.size(), 4U);
  ASSERT_EQ(commander.SoundsGroups.size(), 4U);
  ASSERT_EQ(commander.MicrofGroups.size(), 3U);
  // The road was added last, so it is the body at the back.
  ASSERT_EQ(world->WBodyes.back()->LinkedSounds.size(), 1U);
  world.reset();  // the sanitizer build reports any touch of a freed object
}

// Bodies go from the back: road, second building, first building. Of six sources, four go with
// rooms and the flow with its road, which leaves the one on the second building's body, now
// without a parent. Of four points, the two in second.west go and the two on the first body stay.
// A failed deletion ends the test, so the loop cannot spin on a body that stays.
TEST(NoiseObjectsLifetime, DeletingEveryBodyFirstLeavesTheNoiseObjectsUsable) {
  TWorld world;
  FillWorld(world);
  while (world.WBodyes.size() > 0) ASSERT_TRUE(world.DeleteBody(world.WBodyes.back().get()));
  TSoundCommander& commander = *world.SoundCommander;
  // The road flow went with its road, the sources and points in rooms with their rooms.
  EXPECT_EQ(commander.Sounds.size(), 1U);
  EXPECT_EQ(commander.Microfs.size(), 2U);
  EXPECT_TRUE(commander.SoundRooms.empty());
  for (const auto& snd : commander.Sounds) {
    EXPECT_EQ(snd->ParentRoom, nullptr);
    EXPECT_EQ(snd->ComplexRoom, nullptr);
    EXPECT_EQ(snd->ParentBody, nullptr);
  }
  for (const auto& mic : commander.Microfs) {
    EXPECT_EQ(mic->ParentBody, nullptr);
    EXPECT_EQ(mic->ParentRoom, nullptr);
    EXPECT_EQ(mic->ParentFloor, nullptr);
    // Each point collected two sources; the road flow is gone and the one that had been on the
    // body remains.
    EXPECT_EQ(mic->SoundsForCalc.size(), 1U);
  }
  // The group deletions still work on what is left.
  EXPECT_TRUE(commander.DeleteMicrofsGroup(commander.MicrofGroups[1], true));
  // The surviving source sits two levels down, in b under a. Group b goes as well, which is why
  // the last selected group must be null afterwards.
  commander.RootSoundsGroup()->DeleteContents(true);
  EXPECT_TRUE(commander.Sounds.empty());
  EXPECT_EQ(world.LastSelectedSoundsGroup, nullptr);
}

}  // namespace

namespace {

TEST(PointDeletion, ManyPointsGoThroughOnePurge) {
  TWorld world;
  Building b(world);
  TSoundCommander& commander = *world.SoundCommander;
  std::vector<TMicrofObj*> points;
  for (int i = 0; i < 4; ++i) {
    auto mic = std::make_unique<TMicrofObj>(&world);
    // At x = 2, y from 2 to 5 and z = 1, all four points lie in the west room.
    mic->Coord = MakeXYZ(2, 2 + i, 1);
    points.push_back(commander.AddMicrofToList(std::move(mic)));
    points.back()->SetRoom();
  }
  points[3]->ParentBody = b.body;
  points[3]->KeepParentBody = true;
  b.body->LinkedMicrofs.push_back(points[3]);
  world.Selection = {points[0]};
  TWorld other;
  // Lives on the stack and belongs to another world, so the purge must pass it by and not try to
  // free it.
  TMicrofObj foreign(&other);
  // Set so that the check below can see the deletion mark the world as changed.
  world.Saved = true;
  // Five entries, of which three are points of this world; the result counts the points deleted,
  // not the entries given.
  EXPECT_EQ(world.DeleteMicrofObjs({points[0], points[1], &foreign, nullptr, points[3]}), 3)
      << "a point of another world and none are skipped";
  ASSERT_EQ(commander.Microfs.size(), 1U);
  EXPECT_EQ(commander.Microfs.front().get(), points[2]);
  EXPECT_EQ(b.west->Microfs, std::vector<TMicrofObj*>{points[2]});
  EXPECT_TRUE(b.body->LinkedMicrofs.empty());
  EXPECT_TRUE(world.Selection.empty());
  // Points added with no group set are held by the root group, so the purge has to clear its items
  // too.
  EXPECT_EQ(commander.RootMicrofsGroup()->Items, std::vector<TWorldBasis*>{points[2]});
  EXPECT_FALSE(world.Saved);
  EXPECT_EQ(world.DeleteMicrofObjs({}), 0);
}

}  // namespace
