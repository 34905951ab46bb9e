/*
 * Checks a world over its life: what it starts with, how it takes in and deletes bodies, sounds
 * and points, how body groups are made and removed, and what happens when it goes. The world and
 * its sound commander own these objects in lists, while the links between them are plain pointers,
 * so a deletion is judged by what the survivors still point to. Tests set the Saved flag to true
 * first to see which calls clear it. The initial groups must exist before a body is added if
 * AddBody is to place it by kind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "factors/EMILib.h"
#include "factors/InsolationLib.h"
#include "factors/ONDLib.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/ScriptedUserInteraction.h"
#include "world/Architect.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/BodiesGroup.h"
#include "world/bodies/Body.h"
#include "world/bodies/PolyLineBody.h"
#include "world/fields/DeloneGroup.h"

namespace {

TEST(World, ANewWorld) {
  TWorld world;
  EXPECT_TRUE(world.WBodyes.empty());
  EXPECT_TRUE(world.BodiesGroups.empty());
  // There is a field group from the start, while the list of body groups stays empty until
  // MakeInitialBodiesGroups.
  ASSERT_EQ(world.DeloneGroups.size(), 1U);
  EXPECT_EQ(world.DeloneGroups[0]->GroupName, "Поля");
  EXPECT_EQ(world.DeloneGroups[0]->ParentWorld, &world);
  EXPECT_EQ(world.CurSelectionHistoryIndex, -1);
  EXPECT_FALSE(world.Saved);
  EXPECT_DOUBLE_EQ(world.BoundDelta, 0);
  EXPECT_DOUBLE_EQ(world.MaxDist, 0);
  EXPECT_FALSE(world.isSetLimits);
  // The managers point back to their world, so its address has to stay the same as long as they
  // live.
  EXPECT_EQ(world.EMIManager->Owner, &world);
  EXPECT_EQ(world.SolarManager->ParentWorldObj, &world);
  EXPECT_EQ(world.SoundCommander->ParentWorld, &world);
  EXPECT_NE(world.ONDManager, nullptr);

  EXPECT_TRUE(world.FullExtent2D.is2D);
  EXPECT_EQ(world.FullExtent2D.FocalLength, 2.5F);
  EXPECT_EQ(world.FullExtent2D.CamPos, MakeXYZ(0, 0, 50));
  EXPECT_FALSE(world.FullExtent3D.is2D);
  EXPECT_EQ(world.FullExtent3D.FocalLength, 183.31F);
  EXPECT_EQ(world.FullExtent3D.CamPos, MakeXYZ(30, 45, 45));
  EXPECT_EQ(world.LastExtent.FocalLength, -1.0F);

  EXPECT_FALSE(world.Params.CheckTopology);
  EXPECT_TRUE(world.Params.DoAutosaveDelone);
  EXPECT_EQ(world.Params.AutosaveDeloneTime, 5);
  EXPECT_DOUBLE_EQ(world.Params.KEOParams.GlobalSNIPKz, 1.2);
  EXPECT_EQ(world.Params.KEOParams.AdmGroupNo, 3);
  EXPECT_EQ(world.Params.KEOParams.CalcMethod, 1);
  EXPECT_TRUE(world.Params.ShowRoomWallLength);
  EXPECT_DOUBLE_EQ(world.Params.RoomWallLengthTextHeight, 0.2);
}

TEST(World, DefaultPropertyRecords) {
  TWorld world;
  const TSoundCommander& commander = *world.SoundCommander;
  // The rows hold references, so they read the world's live records. Floor and ceiling each have
  // their own absorption but share one isolation.
  const struct {
    const char* name;
    const TRoomWallProps& props;
    const TSoundWallAbsorption& absorption;
    const TSoundWallIsolation& isolation;
  } rooms[] = {
      {"room wall", world.DefRoomWallProps, commander.DefaultAbsorption, commander.DefaultIsolation},
      {"floor", world.DefRoomFloorProps, commander.DefaultFloorAbsorption,
       commander.DefaultFloorWallIsolation},
      {"ceiling", world.DefRoomUpFloorProps, commander.DefaultUpFloorAbsorption,
       commander.DefaultFloorWallIsolation},
  };
  for (const auto& r : rooms) {
    SCOPED_TRACE(r.name);
    EXPECT_FALSE(r.props.NoDefault);
    EXPECT_DOUBLE_EQ(r.props.Width, 0.2);
    EXPECT_TRUE(r.props.FasadMaterialName.empty());
    EXPECT_DOUBLE_EQ(r.props.KoefOtrMat, 0.6);
    EXPECT_DOUBLE_EQ(r.props.KoefOtrSound, 0.8);
    EXPECT_EQ(r.props.SoundProps.Absorption.Name, r.absorption.Name);
    EXPECT_EQ(r.props.SoundProps.Isolation.Name, r.isolation.Name);
    EXPECT_EQ(r.props.SoundProps.Reflection.Name, "Стены зданий с окнами");
    EXPECT_DOUBLE_EQ(r.props.SoundProps.TerrainG, 0);
    EXPECT_FALSE(r.props.SoundProps.UseFullIsolation);
  }
  EXPECT_DOUBLE_EQ(world.DefWallProps.Width, 0.5);
  EXPECT_EQ(world.DefWallProps.FasadMaterialName, "Светло-серый бетон");
  EXPECT_DOUBLE_EQ(world.DefWallProps.KoefOtrMat, 0.6);
  EXPECT_DOUBLE_EQ(world.DefWallProps.KoefOtrFas, 0.48);
  EXPECT_DOUBLE_EQ(world.DefWallProps.KoefOtrSound, 0.8);

  const TGapProps& gap = world.DefGapProps;
  EXPECT_DOUBLE_EQ(gap.PerepletWidth, 0.1);
  EXPECT_DOUBLE_EQ(gap.BlockSize, 0.13);
  EXPECT_DOUBLE_EQ(gap.QuartaWidth, 0.065);
  EXPECT_DOUBLE_EQ(gap.SNIPKz, 1.2);
  // The inverse of SNIPKz, so changing the 1.2 above means changing this value with it.
  EXPECT_DOUBLE_EQ(gap.MF, 1 / 1.2);
  // Checked as a product, which makes these four factors neutral together. The reduction comes
  // from tau1 and tau2, 0.9 * 0.8 = 0.72.
  EXPECT_DOUBLE_EQ(gap.tau0 * gap.tau3 * gap.tau4 * gap.tau5, 1);
  EXPECT_DOUBLE_EQ(gap.tau1, 0.9);
  EXPECT_DOUBLE_EQ(gap.tau2, 0.8);
  EXPECT_EQ(gap.tau1Name, "стекло оконное листовое одинарное");
  EXPECT_EQ(gap.tau2Name, "переплёты деревянные одинарные");
  EXPECT_TRUE(gap.tau3Name.empty());
  EXPECT_EQ(gap.tau4Name, "убирающиеся регулируемые жалюзи и шторы");
  EXPECT_DOUBLE_EQ(gap.FortochkaS, 0);
  EXPECT_FALSE(gap.KlapanExists);
  EXPECT_EQ(gap.SoundProps.Isolation.Name, commander.DefaultGapIsolation.Name);
  EXPECT_EQ(gap.SoundProps.Absorption.Name, commander.DefaultGapAbsorption.Name);
}

// A world whose defaults are current takes them with it when it goes: a body made afterwards
// copies the empty records, not citations of the world's freed literature.
TEST(World, TheCurrentDefaultsGoWithTheirWorld) {
  auto world = std::make_unique<TWorld>();
  world->DefWallProps.Width = 0.42;
  // From here until this world is destroyed, CurrentDefaultProps() gives its wall width of 0.42.
  world->MakeDefaultsCurrent();
  EXPECT_DOUBLE_EQ(CurrentDefaultProps().WallProps.Width, 0.42);
  {
    // The block ends this world before the next check. It was not made current, so its end leaves
    // the 0.42 in place.
    TWorld other;
    other.DefWallProps.Width = 0.7;
  }
  EXPECT_DOUBLE_EQ(CurrentDefaultProps().WallProps.Width, 0.42) << "another world going leaves them";
  world.reset();
  EXPECT_DOUBLE_EQ(CurrentDefaultProps().WallProps.Width, 0);
  EXPECT_TRUE(CurrentDefaultProps().WallProps.SoundProps.Absorption.Name.empty());
  // Making a world does not make its defaults current: the body gets a width of 0, although a new
  // world's own DefWallProps.Width is 0.5.
  TWorld next;
  auto body = std::make_unique<TBody>(kBodyBuilding);
  EXPECT_DOUBLE_EQ(body->GlobalWallProps.Width, 0);
}

// ---- Placing bodies ----------------------------------------------------------------------------

TEST(World, AddBodyPlacesEachKindInItsInitialGroup) {
  // Group 0 takes buildings, 1 roads, 2 screens, and 3 both forests and porosity areas. An
  // identifier outside the four groups, such as 7, is replaced by the kind's group. One inside is
  // kept even when it is not the kind's own, so the road that comes with 2 stays in 2.
  const struct {
    std::uint8_t tip;
    int groupID;  // as it comes
    int expectedGroup;
  } cases[] = {
      {kBodyBuilding, -1, 0}, {kBodyRoad, -1, 1},     {kBodyScreen, -1, 2},
      {kBodyForest, -1, 3},   {kBodyPorosity, -1, 3}, {kBodyBuilding, 7, 0},  // beyond the list
      {kBodyRoad, 2, 2},                                                      // a valid group as read
  };
  for (const auto& c : cases) {
    // Packs both inputs into one number for the failure message: a building, kind 1, that comes
    // with group 7 shows as 107.
    SCOPED_TRACE(static_cast<int>(c.tip) * 100 + c.groupID);
    TWorld world;
    world.MakeInitialBodiesGroups();
    // Set after the groups are made, so that the cleared flag can be put down to AddBody.
    world.Saved = true;
    auto body = std::make_unique<TBody>(c.tip);
    body->GroupID = c.groupID;
    TBody* placed = world.AddBody(std::move(body), false);
    EXPECT_EQ(placed->GroupID, c.expectedGroup);
    EXPECT_TRUE(world.BodiesGroups[static_cast<std::size_t>(c.expectedGroup)]->HasBody(placed));
    EXPECT_EQ(placed->GetBodiesGroup(), world.BodiesGroups[static_cast<std::size_t>(c.expectedGroup)]);
    EXPECT_FALSE(world.Saved);
  }
}

TEST(World, AReliefJoinsNoGroup) {
  TWorld world;
  world.MakeInitialBodiesGroups();
  world.AddBody(std::make_unique<TBody>(kBodyBuilding), false);
  world.Saved = true;
  TBody* relief = world.AddBody(std::make_unique<TBody>(kBodyRelief), false);
  // The index counts from 0, so the second body added has 1.
  EXPECT_EQ(relief->CreateIndex, 1);
  EXPECT_EQ(relief->ParentWorld, &world);
  EXPECT_EQ(relief->GroupID, -1);
  EXPECT_EQ(relief->GetBodiesGroup(), nullptr);
  // Unlike the bodies placed in a group above, a relief leaves the flag as it was.
  EXPECT_TRUE(world.Saved);
  EXPECT_EQ(world.AddBody(nullptr, true), nullptr);
}

TEST(World, WithoutTheInitialGroupsABodyStaysWithoutGroup) {
  TWorld world;
  // A missing group is no reason to refuse the body: it is taken in and can be placed later by
  // AddBodiesToInitialGroups.
  TBody* body = world.AddBody(std::make_unique<TBody>(kBodyBuilding), false);
  EXPECT_EQ(body->GroupID, -1);
  EXPECT_EQ(body->GetBodiesGroup(), nullptr);
}

TEST(World, InitialGroupsAreMadeOnce) {
  TWorld world;
  world.MakeInitialBodiesGroups();
  // The repeated call adds nothing, which keeps the four initial groups at places 0 to 3, where
  // AddBody expects them.
  world.MakeInitialBodiesGroups();
  ASSERT_EQ(world.BodiesGroups.size(), 4U);
  const struct {
    int type;
    const char* name;
    TColor color;
    double alfa;
  } expected[] = {{1, "Строения", 1738712, 0.6},
                  {2, "Дорожное полотно", 3358276, 0.7},
                  {3, "Экраны", 1738712, 0.6},
                  {4, "Лесонасаждения", 7396497, 0.4}};
  // GroupID runs from 0 and GroupType from 1, so for the initial groups the two differ by one.
  for (int i = 0; i < 4; ++i) {
    const TBodiesGroup& group = *world.BodiesGroups[static_cast<std::size_t>(i)];
    EXPECT_EQ(group.GroupID, i);
    EXPECT_EQ(group.GroupType, expected[i].type);
    EXPECT_EQ(group.GroupName, expected[i].name);
    EXPECT_EQ(group.GroupFaceColor, expected[i].color);
    EXPECT_DOUBLE_EQ(group.GroupAlfa, expected[i].alfa);
    EXPECT_EQ(group.ParentGroup, nullptr);
    EXPECT_EQ(group.ParentWorld, &world);
  }
}

// ---- Deleting ----------------------------------------------------------------------------------

TSoundObj* AddSound(TWorld& world, std::uint8_t geomTip, int soundTip) {
  // The source goes straight into the commander's list, so its links have to be set by hand. A
  // point source gets a coordinate; any other geometry tip gets a polyline from (0, 0, 0) to (10,
  // 0, 0) owned by the world.
  world.SoundCommander->Sounds.push_back(std::make_unique<TSoundObj>(&world));
  TSoundObj* sound = world.SoundCommander->Sounds.back().get();
  sound->InitialData.SoundTip = soundTip;
  if (geomTip == kSoundPoint) {
    sound->SetPointGeometry(MakeXYZ(1, 1, 1));
  } else {
    world.WPolyLineBodyes.push_back(std::make_unique<TPolyLineBody>());
    TPolyLineBody* line = world.WPolyLineBodyes.back().get();
    line->ParentWorld = &world;
    line->AddVertex(MakeXYZ(0, 0, 0), 1);
    line->AddVertex(MakeXYZ(10, 0, 0), 1);
    // The source has a plain pointer to the world's polyline, so whichever is deleted first has to
    // deal with the other. The two deletion tests further down cover both directions.
    sound->GeomTip = kSoundLine;
    sound->Geometry = line;
  }
  return sound;
}

TMicrofObj* AddMicrof(TWorld& world, const TXYZ& coord) {
  world.SoundCommander->Microfs.push_back(std::make_unique<TMicrofObj>(&world));
  TMicrofObj* microf = world.SoundCommander->Microfs.back().get();
  microf->Coord = coord;
  return microf;
}

TEST(World, DeletingABodyUnlinksEverythingAroundIt) {
  TWorld world;
  world.MakeInitialBodiesGroups();
  TBody* road = world.AddBody(worldtest::MakeBox(kBodyRoad, MakeXYZ(0, 0, 0), MakeXYZ(10, 2, 1)), false);
  TBody* neighbour =
      world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(20, 0, 0), MakeXYZ(30, 10, 9)), false);
  TBody* child = world.AddBody(worldtest::MakeBox(kBodyScreen, MakeXYZ(0, 3, 0), MakeXYZ(10, 3.2, 3)), false);
  // The link is entered at both ends, since deleting the road has to clear the far end as well.
  road->LinkedBodyes.push_back(neighbour);
  neighbour->LinkedBodyes.push_back(road);
  child->ParentBody = road;
  child->KeepParentBody = true;
  road->ChildBodyes.push_back(child);

  // Two sources hang on the road: the transport one goes with it, the point one with tip 0
  // outlives it and is merely released. The axis is linked to the road as well as to its source,
  // so the deletion can meet it twice and must remove it once.
  TSoundObj* traffic = AddSound(world, kSoundLine, kSoundTipTransport);
  TPolyLineBody* axis = traffic->LineGeometry();
  traffic->ParentBody = road;
  traffic->KeepParentBody = true;
  axis->ParentBody = road;
  road->LinkedSounds.push_back(traffic);
  road->LinkedPLBodyes.push_back(axis);
  TSoundObj* machine = AddSound(world, kSoundPoint, 0);
  machine->ParentBody = road;
  machine->KeepParentBody = true;
  road->LinkedSounds.push_back(machine);
  TMicrofObj* point = AddMicrof(world, MakeXYZ(5, 5, 5));
  point->ParentBody = road;
  point->KeepParentBody = true;
  road->LinkedMicrofs.push_back(point);

  world.Saved = true;
  // road, traffic and axis must not be read after this call, so the checks go through the world's
  // lists and the survivors' pointers.
  ASSERT_TRUE(world.DeleteBody(road));
  EXPECT_FALSE(world.Saved);
  EXPECT_EQ(world.WBodyes.size(), 2U);
  EXPECT_TRUE(world.BodiesGroups[1]->Bodies.empty()) << "the body left its group";
  EXPECT_TRUE(neighbour->LinkedBodyes.empty()) << "links go on both sides";
  EXPECT_EQ(child->ParentBody, nullptr);
  // The size is asserted before the element is read, so a wrong count stops the test instead of
  // indexing past the end.
  ASSERT_EQ(world.SoundCommander->Sounds.size(), 1U) << "the transport source went with its road";
  EXPECT_EQ(world.SoundCommander->Sounds[0].get(), machine);
  EXPECT_TRUE(world.WPolyLineBodyes.empty()) << "and its axis with it";
  EXPECT_EQ(machine->ParentBody, nullptr);
  EXPECT_FALSE(machine->KeepParentBody);
  ASSERT_EQ(world.SoundCommander->Microfs.size(), 1U);
  EXPECT_EQ(point->ParentBody, nullptr);
  EXPECT_FALSE(point->KeepParentBody);
}

TEST(World, TheReliefAndStrangersAreNotDeleted) {
  TWorld world;
  TBody* relief = world.AddBody(std::make_unique<TBody>(kBodyRelief), false);
  world.Relief = relief;
  world.Saved = true;
  EXPECT_FALSE(world.DeleteBody(relief));
  // Of an ordinary kind but not in the world's list, so it is refused for not being there rather
  // than for its kind. It lives on the stack, and freeing it would be an error.
  TBody stranger(kBodyBuilding);
  EXPECT_FALSE(world.DeleteBody(&stranger));
  EXPECT_FALSE(world.DeleteBody(nullptr));
  EXPECT_EQ(world.WBodyes.size(), 1U);
  EXPECT_TRUE(world.Saved);
  TPolyLineBody strangerLine;
  EXPECT_FALSE(world.DeletePLBody(&strangerLine));
  EXPECT_FALSE(world.DeleteSoundObj(nullptr));
  EXPECT_FALSE(world.DeleteMicrofObj(nullptr));
}

TEST(World, DeletingALineSourceDeletesItsPolylineThroughTheWorld) {
  TWorld world;
  TSoundObj* sound = AddSound(world, kSoundLine, 0);
  // A second source with its own polyline shows that the deletion takes the right one of the two.
  TPolyLineBody* other = AddSound(world, kSoundLine, 0)->LineGeometry();
  EXPECT_TRUE(world.DeleteSoundObj(sound));
  ASSERT_EQ(world.WPolyLineBodyes.size(), 1U);
  EXPECT_EQ(world.WPolyLineBodyes[0].get(), other);
  EXPECT_EQ(world.SoundCommander->Sounds.size(), 1U);
}

TEST(World, DeletingAPolylineClearsTheSourceThatUsedIt) {
  TWorld world;
  TSoundObj* sound = AddSound(world, kSoundLine, 0);
  EXPECT_TRUE(world.DeletePLBody(sound->LineGeometry()));
  // The source itself stays, without geometry, and LineGeometry() gives null instead of a pointer
  // to the deleted polyline.
  EXPECT_EQ(sound->Geometry, nullptr);
  EXPECT_EQ(sound->LineGeometry(), nullptr);
}

// ---- Body groups -------------------------------------------------------------------------------

// Groups 0..3 initial; 4 "Квартал" under 0 with body a; 5 "Дом" under 4 with body b; 6 "после"
// under 3.
struct GroupWorld {
  GroupWorld() {
    world.MakeInitialBodiesGroups();
    group = world.BodiesGroups[0]->MakeNewSubGroup("Квартал");
    inner = group->MakeNewSubGroup("Дом");
    // AddBody puts both buildings into group 0 first, and AddBodyToGroup then moves them down.
    // tail is made last, so it stands behind the groups that the tests delete and shows the
    // renumbering.
    a = world.AddBody(std::make_unique<TBody>(kBodyBuilding), false);
    b = world.AddBody(std::make_unique<TBody>(kBodyBuilding), false);
    group->AddBodyToGroup(a, false);
    inner->AddBodyToGroup(b, false);
    tail = world.BodiesGroups[3]->MakeNewSubGroup("после");
  }
  TWorld world;
  // These point at objects held by world; once group is deleted, group and inner must not be read.
  TBodiesGroup* group = nullptr;
  TBodiesGroup* inner = nullptr;
  TBodiesGroup* tail = nullptr;
  TBody* a = nullptr;
  TBody* b = nullptr;
};

TEST(BodiesGroupDeletion, ARootGroupIsRefused) {
  GroupWorld g;
  for (std::size_t i = 0; i < 4; ++i) {
    const TGroupDeletionQuestions questions = BodiesGroupDeletionQuestions(*g.world.BodiesGroups[i]);
    EXPECT_EQ(questions.refusal, "Нельзя удалить эту группу.");
    EXPECT_EQ(questions.question, "");
    EXPECT_FALSE(g.world.DeleteBodiesGroup(g.world.BodiesGroups[i], true));
  }
  // Four initial groups and the three made by the fixture: nothing was removed.
  EXPECT_EQ(g.world.BodiesGroups.size(), 7U);
}

TEST(BodiesGroupDeletion, TheMembersGoOrAreHandedUpAsTheAnswerSays) {
  // Each answer needs its own world, since the deletion takes the group apart.
  for (const bool withBodies : {true, false}) {
    SCOPED_TRACE(withBodies ? "with the bodies" : "keeping the bodies");
    GroupWorld g;
    g.world.Saved = true;
    // The selected group is the nested one rather than the one deleted, so the reset has to take
    // the whole subtree into account.
    g.world.LastSelectedBodiesGroup = g.inner;
    const TGroupDeletionQuestions questions = BodiesGroupDeletionQuestions(*g.group);
    EXPECT_EQ(questions.refusal, "");
    EXPECT_EQ(questions.question, "Вы действительно хотите удалить группу \"Квартал\"");
    // The 2 counts the whole subtree: a sits in the group itself and b in the group under it.
    EXPECT_EQ(questions.membersQuestion, "В группе остались сооружения (2 шт.). Удалить их?");

    EXPECT_TRUE(g.world.DeleteBodiesGroup(g.group, withBodies));
    EXPECT_EQ(g.world.WBodyes.size(), withBodies ? 0U : 2U);
    EXPECT_FALSE(g.world.Saved);
    EXPECT_EQ(g.world.LastSelectedBodiesGroup, nullptr);
    // Two of the seven groups go, the deleted one and the nested one, which leaves 5 and moves
    // tail from 6 to 4.
    ASSERT_EQ(g.world.BodiesGroups.size(), 5U);
    EXPECT_TRUE(g.world.BodiesGroups[0]->ChildGroups.empty());
    EXPECT_EQ(g.world.BodiesGroups[4], g.tail);
    EXPECT_EQ(g.tail->GroupID, 4) << "identifiers renumbered";
    if (!withBodies) {
      // Both bodies land in the parent of the deleted group, even b, which was one level deeper.
      EXPECT_EQ(g.world.BodiesGroups[0]->Bodies.size(), 2U);
      EXPECT_EQ(g.a->GroupID, 0);
      EXPECT_EQ(g.b->GroupID, 0);
    }
  }
}

TEST(BodiesGroupDeletion, AnEmptyGroupHasNoMembersQuestion) {
  GroupWorld g;
  EXPECT_EQ(BodiesGroupDeletionQuestions(*g.tail).membersQuestion, "");
  // With no bodies inside, the answer false has nothing to hand up, and 7 groups become 6.
  EXPECT_TRUE(g.world.DeleteBodiesGroup(g.tail, false));
  EXPECT_EQ(g.world.BodiesGroups.size(), 6U);
}

// ---- Destruction -------------------------------------------------------------------------------

TEST(World, DestructionClosesTheViewsLastFirst) {
  // Declared before the world and the views, which write to it while closing, so it outlives them.
  std::vector<std::string> closed;
  struct ClosingView : worldtest::RecordingMirror {
    ClosingView(TWorld& w, std::vector<std::string>& log, std::string n)
        : RecordingMirror(w, true), log_(log), name_(std::move(n)) {}
    // Logs before handing over to the base, so the order in the log is the order in which the
    // views were called.
    void CloseMirror() override {
      log_.push_back(name_);
      RecordingMirror::CloseMirror();
    }
    std::vector<std::string>& log_;
    std::string name_;
  };
  auto world = std::make_unique<TWorld>();
  ClosingView first(*world, closed, "first");
  ClosingView second(*world, closed, "second");
  // A third view, added last. The expected log shows that the other two still get closed with it
  // around.
  worldtest::ThrowingMirror failing(*world);
  world->AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(1, 1, 1)), true);
  // The views live to the end of the test, so the world goes first and has to close them itself.
  world.reset();
  EXPECT_EQ(closed, (std::vector<std::string>{"second", "first"}));
}

}  // namespace
