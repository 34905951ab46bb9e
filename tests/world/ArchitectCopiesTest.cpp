/*
 * Runs the world's body copy, export and move on small hand-built scenes and checks what travels
 * with a body: rooms and their sources, bound sources and points, child bodies, road edges. Some
 * cases share a two-storey building whose fixture installs a scripted user interaction, so they
 * can also check that nothing is asked; others start from bare worlds. A case takes counts or
 * positions first, then makes the copy and compares the copy, the original and the world's lists.
 * The last case lets the scene throw during the copy and expects the world back as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "core/CommonFunctions.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/ScriptedUserInteraction.h"
#include "support/PointMatchers.h"
#include "world/Architect.h"
#include "world/ArchitectCopies.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/BodiesGroup.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/bodies/PolyLineBody.h"

namespace {

using interiortest::AddPlainFloor;
using interiortest::AddPointSound;
using interiortest::AddRoom;
using interiortest::Rect;

// A building of two storeys with two rooms on the lower one and a source in the second room.
struct TwoStoreys {
  TwoStoreys() : building(20, 10, 9) {
    auto service = std::make_unique<platform::ScriptedUserInteraction>();
    // Taken before the move, because service is empty afterwards; the cases read what was shown
    // through this pointer.
    ui = service.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(service));
    body = building.body;
    body->Name = "Корпус";
    lower = AddPlainFloor(*body, Rect(0, 0, 20, 10), 0, 3);
    AddPlainFloor(*body, Rect(0, 0, 20, 10), 3.3, 3);
    AddRoom(*lower, Rect(1, 1, 5, 5), "a");
    AddRoom(*lower, Rect(5, 1, 9, 5), "b");
    // The point x = 6, y = 2 lies in room "b" (x 5 to 9, y 1 to 5) and outside "a", which ends at
    // x = 5. SetRoom needs the rooms to exist already, so the source comes last.
    pump = AddPointSound(world(), {6, 2, 1.5});
    pump->Name = "насос";
    pump->SetRoom();
  }
  TWorld& world() { return building.world; }
  interiortest::BuildingWorld building;
  TBody* body = nullptr;
  TFloor* lower = nullptr;
  TSoundObj* pump = nullptr;
  platform::ScriptedUserInteraction* ui = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
};

TEST(BodyCopies, ACopyOfABuildingWithARoomSource) {
  TwoStoreys b;
  ASSERT_EQ(b.pump->ParentRoom, b.lower->Rooms[1].get());
  worldtest::RecordingMirror scene(b.world(), true);
  // The second argument asks for child bodies, the third for bound sources and points. Both are
  // off here, and the pump is copied all the same, because it comes along with its room.
  TBody* copy = b.world().CopyBody(b.body, false, false, true);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, b.body);
  EXPECT_EQ(copy->Name, "Корпус (копия)");
  EXPECT_EQ(copy->Verts.size(), b.body->Verts.size());
  EXPECT_EQ(copy->Walls.size(), b.body->Walls.size());
  ASSERT_EQ(copy->Floors.size(), 2U);
  ASSERT_EQ(copy->Floors[0]->Rooms.size(), 2U);
  TRoom* room = copy->Floors[0]->Rooms[1].get();
  ASSERT_EQ(room->Sounds.size(), 1U);
  TSoundObj* sound = room->Sounds.front();
  EXPECT_EQ(sound->Name, "насос копия");
  EXPECT_EQ(sound->ParentRoom, room);
  EXPECT_EQ(sound->ParentFloor, copy->Floors[0].get());
  EXPECT_EQ(sound->ParentBody, copy);
  // A room source names the body as its parent without being kept by it.
  EXPECT_FALSE(sound->KeepParentBody);
  EXPECT_EQ(sound->PointGeometry()->pnt, b.pump->PointGeometry()->pnt);
  EXPECT_EQ(b.world().SoundCommander->Sounds.size(), 2U);
  EXPECT_EQ(b.lower->Rooms[1]->Sounds, std::vector<TSoundObj*>{b.pump}) << "the copied room keeps its own";
  EXPECT_TRUE(b.ui->Shown().empty()) << "nothing asked";
  EXPECT_NE(std::find(scene.shown.begin(), scene.shown.end(), copy), scene.shown.end());
  EXPECT_NE(std::find(scene.shown.begin(), scene.shown.end(), sound), scene.shown.end());
}

TEST(BodyCopies, BoundSourcesAndPointsAreCopiedOnlyWhenWantedAndKeptByTheBody) {
  TwoStoreys b;
  // The last argument of AttachSound and AttachMicrof sets whether the body keeps the object. The
  // next source differs in that flag and must be missing from the copy, even when bound sources
  // are wanted.
  TSoundObj* kept = bodytest::AttachSound(b.world(), *b.body, MakeXYZ(0, 5, 12), true);
  kept->Name = "вент";
  bodytest::AttachSound(b.world(), *b.body, MakeXYZ(0, 6, 12), false)->Name = "свободный";
  TMicrofObj* point = bodytest::AttachMicrof(b.world(), *b.body, MakeXYZ(-2, 5, 2), true);
  point->Name = "РТ";
  // Three sources exist now: the pump and the two bound ones. The first copy below adds a pump,
  // the second a pump and the kept source, which gives 3 + 3 = 6 at the end.
  const std::size_t sounds = b.world().SoundCommander->Sounds.size();

  TBody* silent = b.world().CopyBody(b.body, false, false, true);
  ASSERT_NE(silent, nullptr);
  EXPECT_TRUE(silent->LinkedSounds.empty());
  EXPECT_TRUE(silent->LinkedMicrofs.empty());

  // The question the command asks first; exported into another world, the points stay behind.
  const TLinkedCopyQuestions questions = LinkedCopyQuestions(*b.body, false);
  EXPECT_EQ(questions.Sounds,
            "Скопировать связанные c объектом \"Корпус\" источники шума и расчётные точки?");
  EXPECT_EQ(questions.Bodies, std::nullopt) << "no child bodies";
  EXPECT_EQ(LinkedCopyQuestions(*b.body, true).Sounds,
            "Скопировать связанные c объектом \"Корпус\" источники шума?");
  TBody* copy = b.world().CopyBody(b.body, false, true, true);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(b.ui->Shown().empty()) << "the model asks nothing";
  ASSERT_EQ(copy->LinkedSounds.size(), 1U);
  EXPECT_EQ(copy->LinkedSounds.front()->Name, "вент копия");
  EXPECT_TRUE(copy->LinkedSounds.front()->KeepParentBody);
  EXPECT_EQ(copy->LinkedSounds.front()->ParentBody, copy);
  ASSERT_EQ(copy->LinkedMicrofs.size(), 1U);
  EXPECT_EQ(copy->LinkedMicrofs.front()->Name, "РТ копия");
  EXPECT_EQ(copy->LinkedMicrofs.front()->ParentBody, copy);
  // Two copies of the room source and one of the kept bound source.
  EXPECT_EQ(b.world().SoundCommander->Sounds.size(), sounds + 3);
}

TEST(BodyCopies, ChildBodiesFollowOnlyWhenKept) {
  TwoStoreys b;
  TBody* balcony = bodytest::AddBuilding(b.world(), 20, 2, 22, 4, 3, 1);
  TBody* loose = bodytest::AddBuilding(b.world(), 20, 6, 22, 8, 3, 1);
  bodytest::MakeChild(*b.body, *balcony, true);
  bodytest::MakeChild(*b.body, *loose, false);
  // The copy adds two bodies to this count, the building and its balcony; a copied loose child
  // would make it three.
  const std::size_t bodies = b.world().WBodyes.size();
  EXPECT_EQ(LinkedCopyQuestions(*b.body, false).Bodies, "Скопировать связанные с объектом \"Корпус\" тела?");
  TBody* copy = b.world().CopyBody(b.body, true, false, true);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(b.ui->Shown().empty());
  ASSERT_EQ(copy->ChildBodyes.size(), 1U);
  EXPECT_EQ(copy->ChildBodyes.front()->ParentBody, copy);
  EXPECT_TRUE(copy->ChildBodyes.front()->KeepParentBody);
  EXPECT_EQ(b.world().WBodyes.size(), bodies + 2);
}

TEST(BodyCopies, AnExportedRoadTakesItsRoadSourceAlong) {
  TWorld world;
  TWorld other;
  world.WPolyLineBodyes.push_back(std::make_unique<TPolyLineBody>());
  TPolyLineBody* axis = world.WPolyLineBodyes.back().get();
  axis->ParentWorld = &world;
  axis->AddPoints({MakeXYZ(0, 0, 0), MakeXYZ(30, 0, 0)});
  TBody* road = axis->MakeRoadBody(6, 0.1);
  ASSERT_NE(road, nullptr);
  road->Name = "Трасса";
  // Bound without being kept, like the source an ordinary copy leaves behind above. As a transport
  // source it still follows the road, and its copy is expected to be kept by the new body.
  TSoundObj* flow = bodytest::AttachSound(world, *road, MakeXYZ(15, 0, 1), false);
  flow->Name = "поток";
  flow->InitialData.SoundTip = kSoundTipTransport;
  TBody* copy = world.ExportBody(road, &other, false, true);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->ParentWorld, &other);
  EXPECT_EQ(copy->Name, "exp_Трасса");
  ASSERT_EQ(other.WBodyes.size(), 1U);
  // The axis has two points, so the road carries two cross edges on top; the copies must keep
  // their PLBtip marks, 2 above and 1 below.
  ASSERT_EQ(copy->UpPLEdges.size(), 2U);
  EXPECT_EQ(copy->UpPLEdges[0]->PLBtip, 2);
  EXPECT_EQ(copy->DownPLEdges[1]->PLBtip, 1);
  ASSERT_EQ(other.SoundCommander->Sounds.size(), 1U);
  EXPECT_EQ(other.SoundCommander->Sounds.front()->Name, "exp_поток");
  EXPECT_TRUE(other.SoundCommander->Sounds.front()->KeepParentBody);
  EXPECT_EQ(copy->LinkedSounds.size(), 1U);
  EXPECT_EQ(world.SoundCommander->Sounds.size(), 1U);
  EXPECT_EQ(world.ExportBody(road, nullptr, false, true), nullptr);
  EXPECT_EQ(world.ExportBody(nullptr, &other, false, true), nullptr);
}

TEST(BodyCopies, ACopyToTheBodysOwnFirstOutlinePointStaysInPlaceAndMovesElsewhere) {
  TWorld world;
  bodytest::RecordedMessages messages;
  TBody* house = bodytest::AddBuilding(world, 10, 20, 30, 30, 0, 6);
  // A copy of the point, not a reference: MoveBodyToPos shifts the outline below, and a reference
  // would move with it and spoil the comparison with first.x + 5.
  const TXYZ first = house->DownBound.front();
  TBody* same = world.CopyBodyToPos(first, house, false, false);
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->BoundBox, house->BoundBox);
  // The shift is the target minus the first outline point, so 100 and -50. The target height 77 is
  // ignored, and the box is expected to keep its z.
  TBody* moved = world.CopyBodyToPos(MakeXYZ(first.x + 100, first.y - 50, 77), house, false, false);
  ASSERT_NE(moved, nullptr);
  EXPECT_POINT_NEAR(moved->BoundBox[0], AddXYZ(house->BoundBox[0], MakeXYZ(100, -50, 0)), 1e-9);
  EXPECT_EQ(world.MoveBodyToPos(MakeXYZ(first.x + 5, first.y, 0), house), house);
  EXPECT_DOUBLE_EQ(house->DownBound.front().x, first.x + 5);
  EXPECT_EQ(world.CopyBodyToPos(first, nullptr, false, false), nullptr);
  EXPECT_EQ(world.MoveBodyToPos(first, nullptr), nullptr);
}

// A scene window that fails to show sources.
class FailingSourceScene : public worldtest::RecordingMirror {
 public:
  explicit FailingSourceScene(TWorld& world) : RecordingMirror(world, true) {}
  // Bodies can still be shown, so the copy gets past adding its body before the first source makes
  // it fail.
  void AddSoundToScene(TSoundObj*) override { throw std::runtime_error("scene failed"); }
};

TEST(BodyCopies, AnErrorAfterTheBodyWasAddedLeavesTheWorldAsItWas) {
  TwoStoreys b;
  TWorld& world = b.world();
  world.MakeInitialBodiesGroups();
  bodytest::AttachSound(world, *b.body, MakeXYZ(0, 5, 12), true);
  FailingSourceScene scene(world);
  // Set after the fixture work, so that a false value at the end could come only from the failed
  // copy.
  world.Saved = true;
  const auto bodies = world.WBodyes.size();
  const auto sounds = world.SoundCommander->Sounds.size();
  const auto lines = world.WPolyLineBodyes.size();
  const auto box = world.BoundBox;
  const auto groupSize = world.BodiesGroups.front()->Bodies.size();
  const auto soundRooms = world.SoundCommander->SoundRooms;
  const auto shown = scene.shown;
  EXPECT_THROW(world.CopyBody(b.body, false, true, true), std::runtime_error);
  EXPECT_EQ(world.WBodyes.size(), bodies);
  EXPECT_EQ(world.SoundCommander->Sounds.size(), sounds);
  EXPECT_EQ(world.WPolyLineBodyes.size(), lines);
  EXPECT_EQ(world.BoundBox, box);
  EXPECT_EQ(world.BodiesGroups.front()->Bodies.size(), groupSize);
  EXPECT_EQ(world.SoundCommander->SoundRooms, soundRooms);
  EXPECT_EQ(scene.shown, shown);
  EXPECT_TRUE(world.Saved);
  EXPECT_EQ(b.lower->Rooms[1]->Sounds, std::vector<TSoundObj*>{b.pump});
}

}  // namespace
