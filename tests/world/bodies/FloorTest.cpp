// Storeys: adding, filling and deleting them, their outline and inner perimeter, level edits,
// the room of a point, and room editing at storey level (new, cut, replaced, merged, deleted,
// cleared) with what the rooms hold.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "world/WorldTestSupport.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/queries/WorldQueries.h"
#include "world/selection/WorldSelection.h"

using namespace interiortest;

namespace {

// Compared whole with the refusal's single message, so the \n\r inside the text has to match as
// well.
const std::string kTooHigh = "Новый этаж выше здания!\n\rОперация отменена!";

// Gives the base levels in the order the body keeps its storeys. The caller compares the lists
// with ==, so the levels must match exactly, without a tolerance.
std::vector<double> Bases(const TBody& body) {
  std::vector<double> bases;
  for (const auto& floor : body.Floors) bases.push_back(floor->FloorBaseZ);
  return bases;
}

bool HasRoomNamed(const TFloor& floor, const std::string& name) {
  return std::any_of(floor.Rooms.begin(), floor.Rooms.end(), [&](const auto& r) { return r->Name == name; });
}

// The recorder lives as long as the test, so a test can check at its end that the model handed its
// messages to the caller through TEditOutcome and raised none itself.
class FloorTest : public ::testing::Test {
 protected:
  bodytest::RecordedMessages messages;
};

}  // namespace

TEST_F(FloorTest, FillingABuilding) {
  struct TCase {
    double StoreyHeight;
    std::vector<double> ExpectedBases;
  };
  // The building is 9 m high. 9 / 3 gives three storeys and 9 / 4.5 gives two, both ending exactly
  // at the roof. A storey of 5 m would fit just once, and the expected result is then no storeys
  // at all.
  const TCase cases[] = {{3, {0, 3, 6}}, {5, {}}, {4.5, {0, 4.5}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.StoreyHeight);
    BuildingWorld building(20, 10, 9);
    building.body->FillFloors(c.StoreyHeight);
    EXPECT_EQ(Bases(*building.body), c.ExpectedBases);
    // front() and back() below are undefined on an empty list, so the case without storeys ends
    // here.
    if (c.ExpectedBases.empty()) continue;
    EXPECT_EQ(building.body->Floors.front()->Name, "1-й этаж");
    EXPECT_EQ(building.body->Floors.back()->Name, std::to_string(c.ExpectedBases.size()) + "-й этаж");
    // Storeys above the foot get their first room (the lowest one is cut at the very foot).
    for (std::size_t i = 1; i < building.body->Floors.size(); ++i) {
      const auto& floor = building.body->Floors[i];
      ASSERT_EQ(floor->Rooms.size(), 1u);
      EXPECT_EQ(floor->Rooms[0]->Name, "п1");
      // The room takes the full storey height: with 3 the bases are 3 m apart and the rooms 3 m
      // high, so filling adds no slab thickness.
      EXPECT_DOUBLE_EQ(floor->Rooms[0]->RoomHeight, c.StoreyHeight);
    }
  }
}

TEST_F(FloorTest, AddingAboveTheTopIsRefused) {
  BuildingWorld building(20, 10, 9);
  TBody& body = *building.body;
  // The first two arguments add up to the storey's full height: 3 + 0.3 puts the second base at
  // 3.3, and 2.4 + 0.3 puts the third at 6.
  ASSERT_NE(body.AddFloor(3, 0.3, "1-й этаж"), nullptr);
  ASSERT_NE(body.AddFloor(2.4, 0.3, "2-й этаж"), nullptr);
  // 3.3 + 2.7 = 6: a storey of 3.001 reaches 1 mm above the top.
  TEditOutcome refused;
  EXPECT_EQ(body.AddFloor(2.701, 0.3, "3-й этаж", refused), nullptr);
  EXPECT_FALSE(refused.done);
  EXPECT_EQ(refused.messages, std::vector<std::string>{kTooHigh});
  EXPECT_EQ(body.AddFloor(2.701, 0.3, "3-й этаж"), nullptr) << "the same refusal, untold";
  EXPECT_EQ(body.Floors.size(), 2u);
  EXPECT_TRUE(messages.Messages().empty()) << "the model tells nothing itself";
  // 6 + 0.3 + 2.7 = 9 equals the building's height, so the limit itself is still allowed.
  TFloor* top = body.AddFloor(2.7, 0.3, "3-й этаж");  // exactly at the top
  ASSERT_NE(top, nullptr);
  EXPECT_DOUBLE_EQ(top->FloorBaseZ, 6);
  // The new storey must be linked both ways with the one below it. These are plain pointers to
  // storeys that the body owns.
  EXPECT_EQ(top->DownFloor, body.Floors[1].get());
  EXPECT_EQ(body.Floors[1]->UpFloor, top);
  // A room stands on the slab, not on the storey's base: 6 + 0.3 = 6.3.
  EXPECT_NEAR(top->Rooms[0]->Centroid.z, 6.3, 1e-9);

  // The first storey is never compared with the height.
  BuildingWorld low(20, 10, 2);
  // A storey of 3 m is accepted in a building of 2 m, since the height check starts with the
  // second storey.
  EXPECT_NE(low.body->AddFloor(3, 0, "1-й этаж"), nullptr);
}

TEST_F(FloorTest, OnlyTheTopStoreyIsDeleted) {
  BuildingWorld building(20, 10, 9);
  building.body->FillFloors(3);
  // The body holds its storeys through smart pointers, so this address stays good while the storey
  // above it is removed.
  TFloor* middle = building.body->Floors[1].get();
  // Refused because a storey still stands on it; the same call succeeds below, once the middle
  // storey has become the top one.
  EXPECT_FALSE(building.body->DeleteFloor(middle));
  EXPECT_EQ(building.body->Floors.size(), 3u);
  EXPECT_TRUE(building.body->DeleteFloor(building.body->Floors.back().get()));
  // The link up has to be cleared with the deletion, or it would point at a destroyed storey.
  EXPECT_EQ(middle->UpFloor, nullptr);
  EXPECT_TRUE(building.body->DeleteFloor(middle));
  EXPECT_EQ(building.body->Floors.size(), 1u);
}

TEST_F(FloorTest, OutlineAndInnerPerimeter) {
  BuildingWorld building(20, 10, 9);
  TFloor* floor = building.body->AddFloor(3, 0.2, "1-й этаж");
  ASSERT_NE(floor, nullptr);
  // The outline is closed: four corners plus the first one repeated at the end. FloorVerts holds
  // the four corners without the repeat.
  ASSERT_EQ(floor->DownBound.size(), 5u);
  EXPECT_EQ(floor->DownBound.front(), floor->DownBound.back());
  EXPECT_EQ(floor->FloorVerts.size(), 4u);
  EXPECT_EQ(floor->OuterPerimeter.size(), 5u);
  EXPECT_DOUBLE_EQ(floor->BoundBox[0].z, 0);
  // The box covers slab and room together: 0 + 0.2 + 3 = 3.2.
  EXPECT_DOUBLE_EQ(floor->BoundBox[1].z, 3.2);
  // The facades are 0.5 m thick: the first room covers the outline 0.5 m inside.
  ASSERT_EQ(floor->Rooms.size(), 1u);
  const TRoom& room = *floor->Rooms[0];
  EXPECT_NEAR(room.RoomSurface, 19 * 9, 1e-6);
  TAXYZ expected = Rect(0.5, 0.5, 19.5, 9.5);
  for (const TXYZ& p : expected) {
    // Each expected corner is searched for among all perimeter points, so the test does not depend
    // on where the room's perimeter starts or which way it runs.
    EXPECT_TRUE(std::any_of(room.Perimeter.begin(), room.Perimeter.end(), [&p](const TXYZ& q) {
      return SamePoint2D(p, q, 1e-6);
    })) << p.ToString();
  }
  for (const auto& wall : room.RoomWalls) {
    // Each wall of the first room must know the facade it stands against and take its width, 0.5
    // m, from there.
    ASSERT_NE(wall->BodyWall, nullptr);
    EXPECT_DOUBLE_EQ(wall->Props.Width, 0.5);
  }

  TXYZ secp;
  TXYZ normal;
  // The point lies 0.4 m inside the south side y = 0, within the distance of 1 passed in. With -1
  // as the last argument all sides are tried, and the result is the index of the side found.
  const int side = floor->FindNearestWallSecPoint({5, 0.4, 7}, secp, normal, 1, -1);
  ASSERT_GE(side, 0);
  // The foot of the perpendicular lies on the outline at the room floor level, 0 + 0.2. The
  // point's own height of 7 plays no part.
  EXPECT_TRUE(SamePoint3D(secp, TXYZ{5, 0, 0.2}, 1e-9));
  // The test accepts either direction of the normal and checks just that it runs along y.
  EXPECT_NEAR(std::abs(normal.y), 1, 1e-9);
  // Passing a side index limits the search to that side. The south side is found again, while the
  // opposite one, two indices on, is 9.6 m away and gives -1.
  EXPECT_EQ(floor->FindNearestWallSecPoint({5, 0.4, 7}, secp, normal, 1, side), side);
  EXPECT_EQ(floor->FindNearestWallSecPoint({5, 0.4, 7}, secp, normal, 1, (side + 2) % 4), -1);
  // From the middle of the building the nearest sides are 5 m away, beyond the distance of 1, so
  // no side is found.
  EXPECT_EQ(floor->FindNearestWallSecPoint({5, 5, 0}, secp, normal, 1, -1), -1);
}

TEST_F(FloorTest, BaseThicknessAndHeightEdits) {
  BuildingWorld building(20, 10, 12);
  TBody& body = *building.body;
  TFloor* first = body.AddFloor(3, 0.3, "1-й этаж");
  TFloor* second = body.AddFloor(3, 0.3, "2-й этаж");
  ASSERT_NE(second, nullptr);
  // Both levels are taken before the edits, so the checks below measure how far things moved.
  const double roomLevel = first->Rooms[0]->Centroid.z;
  const double secondBase = second->BoundBox[0].z;
  // An edit has two steps: set the field, then call the method that applies it. The slab grows
  // from 0.3 to 0.5, so the room rises by 0.2 while the storey's foot stays at 0, and the storey
  // above moves up by the same 0.2, from 3.3 to 3.5.
  first->FloorBaseDz = 0.5;
  first->ChangeBazeDz();
  EXPECT_NEAR(first->Rooms[0]->Centroid.z, roomLevel + 0.2, 1e-9);
  EXPECT_NEAR(first->BoundBox[0].z, 0, 1e-9);
  EXPECT_NEAR(second->BoundBox[0].z, secondBase + 0.2, 1e-9);
  EXPECT_NEAR(second->FloorBaseZ, 3.5, 1e-9);
  EXPECT_NEAR(second->Rooms[0]->Centroid.z, 3.5 + 0.3, 1e-9);
  // A negative thickness is refused by putting the last accepted value, 0.5, back into the field.
  first->FloorBaseDz = -0.1;
  first->ChangeBazeDz();
  EXPECT_NEAR(first->FloorBaseDz, 0.5, 1e-9);

  // FloorHeight does not include the slab: the next base becomes 0 + 0.5 + 3.5 = 4, and the room
  // there stands at 4 + 0.3. The room below keeps its own height of 3 although its storey has
  // grown.
  first->FloorHeight = 3.5;
  first->ChangeHeight();
  EXPECT_DOUBLE_EQ(first->Rooms[0]->RoomHeight, 3);
  EXPECT_NEAR(second->FloorBaseZ, 4, 1e-9);
  EXPECT_NEAR(second->Rooms[0]->Centroid.z, 4.3, 1e-9);
}

TEST_F(FloorTest, RoomOfAPoint) {
  BuildingWorld building(20, 10, 9);
  TBody& body = *building.body;
  TFloor* lower = AddPlainFloor(body, Rect(0, 0, 20, 10), 0, 3);
  TFloor* upper = AddPlainFloor(body, Rect(0, 0, 20, 10), 3, 3);
  // The small room lies wholly inside the big one, so a point such as (3, 3) belongs to both and
  // the search has to choose.
  TRoom* big = AddRoom(*lower, Rect(1, 1, 15, 9), "big");
  TRoom* small = AddRoom(*lower, Rect(2, 2, 4, 4), "small");
  TRoom* above = AddRoom(*upper, Rect(1, 1, 9, 9), "above");
  EXPECT_EQ(body.RoomOfPoint({3, 3, 1}), small);
  EXPECT_EQ(body.RoomOfPoint({10, 3, 1}), big);
  EXPECT_EQ(lower->RoomOfPoint({3, 3, 1}), small);
  // At the level where the lower rooms end and the upper begin, the smaller volume wins.
  EXPECT_EQ(body.RoomOfPoint({5, 5, 3}), above);
  // Three rooms meet at this point, with floor areas of 4, 112 and 64 square metres on storeys of
  // equal height, so the small room wins. At (5, 5) just the last two compete, and the upper one
  // wins.
  EXPECT_EQ(body.RoomOfPoint({3, 3, 3}), small);
  EXPECT_EQ(body.RoomOfPoint({30, 3, 1}), nullptr);
  // This point is inside the outline but beyond the big room, which ends at x = 15. It has no room
  // and yet belongs to a storey, as the next check shows.
  EXPECT_EQ(body.RoomOfPoint({17, 3, 1}), nullptr);
  EXPECT_EQ(body.FloorOfPoint({17, 3, 1}), lower);
  EXPECT_EQ(body.FloorOfPoint({17, 3, 4}), upper);
  // The top level counts as part of the storey: 3 is inside, 3.1 is not.
  EXPECT_TRUE(lower->PointInFloor({17, 3, 3}));
  EXPECT_FALSE(lower->PointInFloor({17, 3, 3.1}));

  TBody* bodyHit = nullptr;
  TFloor* floorHit = nullptr;
  TRoom* roomHit = nullptr;
  // All three results come back through the references. A point may hit a body and a storey
  // without hitting a room, so a caller must check each pointer on its own.
  TWorldQueries(building.world).FindObjectsOfPoint({17, 3, 1}, bodyHit, floorHit, roomHit);
  EXPECT_EQ(bodyHit, &body);
  EXPECT_EQ(floorHit, lower);
  EXPECT_EQ(roomHit, nullptr);
  TWorldQueries(building.world).FindObjectsOfPoint({3, 3, 1}, bodyHit, floorHit, roomHit);
  EXPECT_EQ(roomHit, small);
  EXPECT_EQ(TWorldQueries(building.world).RoomOfPoint({3, 3, 1}), small);
  // Queries at world level pass over a hidden body, although its rooms are still there.
  body.Visible = false;
  EXPECT_EQ(TWorldQueries(building.world).RoomOfPoint({3, 3, 1}), nullptr);
}

TEST_F(FloorTest, NewRoomsAndClearing) {
  BuildingWorld building(20, 10, 9);
  TFloor* floor = building.body->AddFloor(3, 0.2, "1-й этаж");
  // The storey already has its first room, so the new one gets number 2. The call stores the
  // previous state itself, which is the single history entry checked below.
  floor->MakeRoom(Rect(2, 2, 5, 5));
  EXPECT_TRUE(HasRoomNamed(*floor, "пом. 2"));
  EXPECT_EQ(floor->FloorGeometryHistory.size(), 1u);
  EXPECT_NEAR(floor->Rooms.back()->Centroid.z, 0.2, 1e-9);

  // Clearing does not leave the storey empty: all rooms give way to one that fills the inner
  // perimeter, 19 by 9 m.
  floor->DoClearFloor();
  ASSERT_EQ(floor->Rooms.size(), 1u);
  EXPECT_EQ(floor->Rooms[0]->Name, "весь этаж");
  EXPECT_NEAR(floor->Rooms[0]->RoomSurface, 19 * 9, 1e-6);
}

TEST_F(FloorTest, CutKeepsTheContentsAndTheWindowDiagrams) {
  BuildingWorld building(20, 10, 9);
  TWorld& world = building.world;
  TFloor* floor = building.body->AddFloor(3, 0.2, "1-й этаж");
  TRoom* room = floor->Rooms[0].get();
  TRoomWall* south = WallAlong(*room, {0.5, 0.5, 0}, {19.5, 0.5, 0});
  ASSERT_NE(south, nullptr);
  // The third argument is the shift from the wall's start. The wall starts at x = 0.5, inside the
  // facade, so a shift of 2 puts the window at 2.5.
  TGap* west = south->MakeGap(1, 1, 2, 1);     // x 2.5 .. 3.5
  TGap* through = south->MakeGap(1, 1, 9, 1);  // x 9.5 .. 10.5: the cut passes through it
  TGap* east = south->MakeGap(1, 1, 15, 1);    // x 15.5 .. 16.5
  TMeanSolarDiagramm* westDiagram = AddDiagram(world, west);
  // The diagram's pointer is not kept, because the diagram is expected to go together with the
  // window that the cut destroys.
  AddDiagram(world, through);
  TMeanSolarDiagramm* eastDiagram = AddDiagram(world, east);
  TSoundObj* left = AddPointSound(world, {3, 5, 1});
  TSoundObj* right = AddPointSound(world, {17, 5, 1});
  // SetRoom finds the room by the object's position and links the two, so it has to run after the
  // object is placed and before the cut.
  left->SetRoom();
  right->SetRoom();
  TMicrofObj* point = AddMicrof(world, {18, 8, 1});
  point->SetRoom();
  ASSERT_EQ(point->ParentRoom, room);

  TAXYZ across = {{8, -1, 0}, {8, 11, 0}};  // ends outside the room: not a cut from side to side
  // Both ends lie in the middle of the room, so the line divides nothing. The refusal must leave
  // the room list as it was.
  TAXYZ inside = {{8, 2, 0}, {8, 5, 0}};
  const TEditOutcome refused = floor->CutRoom(room, inside);
  EXPECT_FALSE(refused.done);
  EXPECT_EQ(refused.messages, std::vector<std::string>{"Неправильное разбиение!"});
  EXPECT_EQ(floor->Rooms.size(), 1u);

  // Both ends lie on the room's walls, y = 0.5 and y = 9.5, so the line runs from side to side.
  TAXYZ line = {{10, 0.5, 0}, {10, 9.5, 0}};
  const TEditOutcome cut = floor->CutRoom(room, line);
  ASSERT_TRUE(cut.done) << (cut.messages.empty() ? "" : cut.messages.back());
  EXPECT_TRUE(messages.Messages().empty()) << "the model tells nothing itself";
  ASSERT_EQ(floor->Rooms.size(), 2u);
  TRoom* first = floor->Rooms[0].get();
  TRoom* second = floor->Rooms[1].get();
  EXPECT_EQ(first->Name, "п1");
  EXPECT_EQ(second->Name, "п2");
  // Of the three windows, the one over x = 10 (9.5 to 10.5) belongs to neither half and is
  // dropped. The other two are carried over, and the number of diagrams falls from three to two
  // with it.
  EXPECT_EQ(first->GapsCount() + second->GapsCount(), 2);
  EXPECT_EQ(world.SolarManager->DiagrammsCount(), 2);
  ASSERT_NE(westDiagram->GapObj, nullptr);
  ASSERT_NE(eastDiagram->GapObj, nullptr);
  // The diagrams must now point at the windows of the new walls. The x of the first corner shows
  // that each one found its own window again and that the two were not swapped.
  EXPECT_NEAR(static_cast<TGap*>(westDiagram->GapObj)->Points[0].x, 2.5, 1e-6);
  EXPECT_NEAR(static_cast<TGap*>(eastDiagram->GapObj)->Points[0].x, 15.5, 1e-6);
  EXPECT_EQ(world.SoundCommander->Sounds.size(), 2u);
  EXPECT_EQ(world.SoundCommander->Microfs.size(), 1u);
  EXPECT_NE(left->ParentRoom, nullptr);
  EXPECT_NE(right->ParentRoom, nullptr);
  // The sources stand at x = 3 and x = 17, on either side of the cut, so they must end up in
  // different halves. The point at x = 18 follows the right one.
  EXPECT_NE(left->ParentRoom, right->ParentRoom);
  EXPECT_EQ(point->ParentRoom, right->ParentRoom);
  // The link has to hold from the room's side too, with the point listed once.
  EXPECT_EQ(right->ParentRoom->Microfs, std::vector<TMicrofObj*>{point});
  (void)across;
}

namespace {

// Two rooms side by side on a plain storey, sharing the wall x = 5.
class MergeTest : public FloorTest {
 protected:
  // Both rooms are 4 by 4 m. Their walls follow the rectangle from its lower left corner: 0 south,
  // 1 east, 2 north, 3 west.
  MergeTest() {
    floor = AddPlainFloor(*building.body, Rect(0, 0, 20, 10), 0, 3);
    left = AddRoom(*floor, Rect(1, 1, 5, 5), "left");
    right = AddRoom(*floor, Rect(5, 1, 9, 5), "right");
  }
  BuildingWorld building{20, 10, 9};
  // Plain pointers to objects the building owns. Merging or replacing takes rooms out of the
  // storey, so after such a call a test must read the result from the storey or the returned
  // pointer, not through left or right.
  TFloor* floor = nullptr;
  TRoom* left = nullptr;
  TRoom* right = nullptr;
};

}  // namespace

TEST_F(MergeTest, RoomsThatOnlyTouchAtACornerAreNotMerged) {
  TRoom* corner = AddRoom(*floor, Rect(9, 5, 12, 8), "corner");
  TEditOutcome outcome;
  // SplitRooms joins two rooms into one. Here the first room ends at x = 5 and the other starts at
  // x = 9, so they have no common wall and the result is null.
  EXPECT_EQ(floor->SplitRooms(left, corner, outcome), nullptr);
  EXPECT_FALSE(outcome.done);
  EXPECT_EQ(outcome.messages,
            std::vector<std::string>{"Помещения не имеют общих стен!\n\rОперация отменена!"});
  EXPECT_EQ(floor->Rooms.size(), 3u);
  // A refused merge must not leave an undo step, or the next undo would appear to do nothing.
  EXPECT_TRUE(floor->FloorGeometryHistory.empty());
}

TEST_F(MergeTest, MergingKeepsSourcesPointsAndWindowDiagrams) {
  TWorld& world = building.world;
  // Windows on walls that the merged outline keeps whole (the south walls join into one).
  TGap* leftWindow = left->RoomWalls[3]->MakeGap(1, 1, 1, 1);
  TGap* rightWindow = right->RoomWalls[1]->MakeGap(1, 1, 1, 1);
  TMeanSolarDiagramm* leftDiagram = AddDiagram(world, leftWindow);
  TMeanSolarDiagramm* rightDiagram = AddDiagram(world, rightWindow);
  TSoundObj* a = AddPointSound(world, {2, 2, 1});
  TSoundObj* b = AddPointSound(world, {8, 2, 1});
  a->SetRoom();
  b->SetRoom();
  TMicrofObj* point = AddMicrof(world, {7, 4, 1});
  point->SetRoom();
  // This source is tied to the left room, unlike the two point sources, which are just placed
  // inside a room.
  TSoundObj* composite = AddComplexSound(world, *left, {1, 3, 1});

  TEditOutcome outcome;
  TRoom* merged = floor->SplitRooms(left, right, outcome);
  EXPECT_TRUE(outcome.done);
  ASSERT_NE(merged, nullptr);
  ASSERT_EQ(floor->Rooms.size(), 1u);
  // The merged room takes the name of the first argument.
  EXPECT_EQ(merged->Name, "left");
  EXPECT_EQ(merged->RoomWalls.size(), 4u);  // the collinear walls are joined
  // The joined outline is 8 by 4 m.
  EXPECT_NEAR(merged->RoomSurface, 32, 1e-9);
  EXPECT_EQ(merged->GapsCount(), 2);
  EXPECT_EQ(world.SolarManager->DiagrammsCount(), 2);
  ASSERT_NE(leftDiagram->GapObj, nullptr);
  ASSERT_NE(rightDiagram->GapObj, nullptr);
  // The east wall starts at (9, 1), so a shift of 1 puts the window's first corner at (9, 2), the
  // same place as before the merge.
  EXPECT_NEAR(static_cast<TGap*>(rightDiagram->GapObj)->Points[0].x, 9, 1e-9);
  EXPECT_NEAR(static_cast<TGap*>(rightDiagram->GapObj)->Points[0].y, 2, 1e-9);
  EXPECT_EQ(a->ParentRoom, merged);
  EXPECT_EQ(b->ParentRoom, merged);
  EXPECT_EQ(point->ParentRoom, merged);
  EXPECT_EQ(merged->Microfs, std::vector<TMicrofObj*>{point});
  EXPECT_EQ(world.SoundCommander->Sounds.size(), 2u);  // the composite source went with its room
  // The source is expected to be destroyed by now, so its pointer is used for comparing addresses
  // and is not dereferenced.
  EXPECT_TRUE(std::none_of(world.SoundCommander->Sounds.begin(), world.SoundCommander->Sounds.end(),
                           [composite](const auto& s) { return s.get() == composite; }));
}

TEST_F(MergeTest, ReplacedRoomLeavesNothingBehind) {
  TWorld& world = building.world;
  TGap* window = left->RoomWalls[0]->MakeGap(1, 1, 1, 1);
  AddDiagram(world, window);
  // The room, one of its walls and a window on that wall are all selected, so that each kind of
  // remembered pointer would be left dangling if the replacement forgot it.
  AddToSelection(world, left, false, true);
  AddToSelection(world, left->RoomWalls[0].get(), false, true);
  AddToSelection(world, window, false, true);
  TSoundObj* a = AddPointSound(world, {4, 4, 1});
  a->SetRoom();
  ASSERT_EQ(a->ParentRoom, left);

  // One room leaves and two arrive, which makes three with the untouched right room. Windows are
  // not carried over here, unlike in a cut, so the diagram goes too.
  floor->AddRooms(left, Rect(1, 1, 3, 5), Rect(3, 1, 5, 5), "west", "east");
  ASSERT_EQ(floor->Rooms.size(), 3u);
  EXPECT_TRUE(world.Selection.empty());
  EXPECT_EQ(world.LastSelectedRoom, nullptr);
  EXPECT_EQ(world.LastSelectedRoomWall, nullptr);
  EXPECT_EQ(world.LastSelected, nullptr);
  EXPECT_EQ(world.SolarManager->DiagrammsCount(), 0);
  // The source at x = 4 lies in the half from 3 to 5. It must be linked to that room and be listed
  // there once.
  EXPECT_EQ(a->ParentRoom->Name, "east");
  EXPECT_EQ(a->ParentRoom->Sounds, std::vector<TSoundObj*>{a});
}

TEST_F(MergeTest, DeletingARoomDropsItsSelectedPartsEvenWhenTheRoomIsNotSelected) {
  TWorld& world = building.world;
  TGap* window = left->RoomWalls[0]->MakeGap(1, 1, 1, 1);
  TRoomWall* rightWall = right->RoomWalls[0].get();
  // The room itself is not selected, just a window two levels below it. Deletion has to look
  // through the room's walls and their windows, and must leave the selected wall of the other room
  // alone.
  AddToSelection(world, window, true, true);
  AddToSelection(world, rightWall, true, true);
  TSoundObj* a = AddPointSound(world, {2, 2, 1});
  a->SetRoom();
  floor->DeleteRoom(left, true);
  EXPECT_EQ(world.Selection, std::vector<TWorldBasis*>{rightWall});
  EXPECT_EQ(world.LastSelected, rightWall);
  EXPECT_EQ(world.SoundCommander->Sounds.size(), 0u);  // the room's sources go with it
  EXPECT_TRUE(world.SoundCommander->SoundRooms.empty());
  EXPECT_EQ(floor->FloorGeometryHistory.size(), 1u);
}

TEST_F(FloorTest, DeletingABuildingLeavesNoDiagramOnItsWindows) {
  BuildingWorld building(20, 10, 9);
  TWorld& world = building.world;
  TFloor* lower = AddPlainFloor(*building.body, Rect(0, 0, 20, 10), 0, 3);
  TFloor* upper = AddPlainFloor(*building.body, Rect(0, 0, 20, 10), 3, 3);
  for (TFloor* floor : {lower, upper}) {
    TRoom* room = AddRoom(*floor, Rect(1, 1, 5, 5), "r");
    AddDiagram(world, room->RoomWalls[0]->MakeGap(1, 1, 1, 1));
    // The height is counted from the storey's own room floor. With a fixed z both sources would
    // fall into the same storey's room.
    AddPointSound(world, {2, 2, floor->RoomFloorLevel() + 1})->SetRoom();
  }
  // A diagram without a window belongs to no building and must outlive it: of three diagrams, this
  // one remains.
  TMeanSolarDiagramm* free = AddDiagram(world, nullptr);
  ASSERT_TRUE(world.DeleteBody(building.body));
  EXPECT_EQ(world.SolarManager->DiagrammsCount(), 1);
  EXPECT_EQ(world.SolarManager->GetDiagramm(0), free);
  EXPECT_TRUE(world.SoundCommander->Sounds.empty());
}

TEST_F(FloorTest, CommonRecordsReachTheInterior) {
  BuildingWorld building(20, 10, 9);
  TBody& body = *building.body;
  TFloor* floor = AddPlainFloor(body, Rect(0, 0, 20, 10), 0, 3);
  TRoom* room = AddRoom(*floor, Rect(1, 1, 5, 5), "r");
  TGap* window = room->RoomWalls[1]->MakeGap(1, 1, 1, 1);
  TGap* own = room->RoomWalls[1]->MakeGap(1, 1, 2.5, 1);
  // NoDefault marks an element that keeps its own record when the building's common record is
  // applied. The second window and wall 2 are set so, and their values must not change below.
  own->Props.NoDefault = true;
  // An opening in the ceiling slab takes the same common record as the windows in walls.
  TFloorGap* opening = room->RoomUpWall->MakeGap({{2, 2, 0}, {3, 2, 0}, {3, 3, 0}, {2, 3, 0}});
  room->RoomWalls[2]->Props.NoDefault = true;

  // Changing the common record alone does not reach the windows; ApplyGlobalGapProps passes it on
  // to them.
  body.GlobalGapProps.PerepletWidth = 0.17;
  body.GlobalGapProps.BlockSize = 0;
  body.ApplyGlobalGapProps();
  EXPECT_DOUBLE_EQ(window->Props.PerepletWidth, 0.17);
  EXPECT_DOUBLE_EQ(opening->Props.PerepletWidth, 0.17);
  EXPECT_NE(own->Props.PerepletWidth, 0.17);
  // The refreshed corners give a window its block size again.
  EXPECT_NEAR(window->Props.BlockSize, room->RoomWalls[1]->Props.Width - window->Props.QuartaWidth, 1e-9);

  body.GlobalRoomWallProps.KoefOtrSound = 0.55;
  body.ApplyGlobalRoomWallProps();
  EXPECT_DOUBLE_EQ(room->RoomWalls[0]->Props.KoefOtrSound, 0.55);
  EXPECT_NE(room->RoomWalls[2]->Props.KoefOtrSound, 0.55);
  // The floor and ceiling slabs have separate common records. Different values, 0.45 and 0.35,
  // would show it if the two were mixed up.
  body.GlobalRoomFloorProps.KoefOtrSound = 0.45;
  body.GlobalRoomUpFloorProps.KoefOtrSound = 0.35;
  body.ApplyGlobalRoomFloorProps();
  body.ApplyGlobalRoomUpFloorProps();
  EXPECT_DOUBLE_EQ(room->RoomFloorWall->Props.KoefOtrSound, 0.45);
  EXPECT_DOUBLE_EQ(room->RoomUpWall->Props.KoefOtrSound, 0.35);
}

TEST_F(FloorTest, StoreysFollowTheirBuilding) {
  BuildingWorld building(20, 10, 9);
  TBody& body = *building.body;
  TFloor* floor = body.AddFloor(8.8, 0.2, "1-й этаж");  // up to the roof
  TRoom* room = floor->Rooms[0].get();
  TSoundObj* inside = AddPointSound(building.world, {5, 5, 1});
  inside->SetRoom();
  ASSERT_EQ(inside->ParentRoom, room);
  // A copy by value, because the room's own centroid changes with the shift.
  const TXYZ centroid = room->Centroid;

  // Storeys, rooms and the sources inside must move together with the building: the source goes
  // from x = 5 to 15 and is still found in the same room.
  body.ShiftBody({10, 0, 2});
  EXPECT_DOUBLE_EQ(body.BodyHeight, 9);  // the storey never stands above the moved building
  EXPECT_TRUE(SamePoint3D(room->Centroid, AddXYZ(centroid, {10, 0, 2}), 1e-9));
  EXPECT_NEAR(floor->BoundBox[0].z, 2, 1e-9);
  EXPECT_NEAR(inside->PointGeometry()->pnt.x, 15, 1e-9);
  EXPECT_EQ(body.RoomOfPoint(inside->PointGeometry()->pnt), room);

  // Turned about a point outside it, the building keeps its storey and room inside.
  body.RotateBody(90, {0, 0, 0});
  // The outline, the room and the body's box are checked against each other, so a part that had
  // not been turned with the rest would fall outside.
  EXPECT_TRUE(floor->PointInFloor2D(room->Centroid));
  EXPECT_TRUE(PointInBox(room->Centroid, body.BoundBox[0], body.BoundBox[1]));
  EXPECT_EQ(body.RoomOfPoint(inside->PointGeometry()->pnt), room);
  body.RotateBody(-90);
  EXPECT_EQ(body.RoomOfPoint(inside->PointGeometry()->pnt), room);

  // Lowering the roof is refused while the storeys need the height; raising it refreshes them.
  body.BodyHeight = 3;
  // The storey needs 0.2 + 8.8 = 9 m, so a height of 3 is refused by putting 9 back into the
  // field.
  body.ChangeBodyHeight();
  EXPECT_DOUBLE_EQ(body.BodyHeight, 9);
  body.BodyHeight = 10;
  body.ChangeBodyHeight();
  // The ceiling slab fills what is left between the top of the room and the roof, so raising the
  // building from 9 to 10 makes it 1 m thick.
  EXPECT_NEAR(room->RoomUpWall->Props.Width, 10 - 9, 1e-9);
}

TEST_F(FloorTest, RoomSections) {
  BuildingWorld building(20, 10, 9);
  TBody& body = *building.body;
  // The rooms of this storey reach from 0.2 to 3 and those of the next from 3.2 to 6, which leaves
  // a slab between them that a level plane can hit.
  TFloor* lower = AddPlainFloor(body, Rect(0, 0, 20, 10), 0.2, 2.8, 0.2);
  TFloor* upper = AddPlainFloor(body, Rect(0, 0, 20, 10), 3.2, 2.8, 0.2);
  AddRoom(*lower, Rect(1, 1, 5, 5), "a");
  AddRoom(*lower, Rect(6, 1, 9, 5), "b");
  // A U-shaped room: above y = 3 it has two wings, x from 1 to 3 and x from 7 to 9, so one line
  // can cross it twice.
  AddRoom(*upper,
          {{1, 1, 0}, {9, 1, 0}, {9, 5, 0}, {7, 5, 0}, {7, 3, 0}, {3, 3, 0}, {3, 5, 0}, {1, 5, 0}, {1, 1, 0}},
          "u");

  struct TCase {
    std::string Name;
    TXYZ P1, P2, P3;
    std::size_t Sections;
  };
  // Level and vertical planes give sections; an inclined one gives none. At y = 4 the vertical
  // plane yields one section in each lower room and two in the U-shaped one, 1 + 1 + 2 = 4.
  const std::vector<TCase> cases = {
      {"level in the lower rooms", {0, 0, 1}, {10, 0, 1}, {0, 10, 1}, 2},
      {"level in the slab", {0, 0, 3.1}, {10, 0, 3.1}, {0, 10, 3.1}, 0},
      {"level in the upper room", {0, 0, 4}, {10, 0, 4}, {0, 10, 4}, 1},
      {"inclined plane", {0, 0, 1}, {10, 0, 2}, {0, 10, 1}, 0},
      // y = 4 crosses both lower rooms once each side and the upper room's two wings.
      {"vertical plane", {-5, 4, 0}, {25, 4, 0}, {-5, 4, 10}, 4},
      {"vertical plane missing the rooms", {-5, 8, 0}, {25, 8, 0}, {-5, 8, 10}, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each call replaces the sections of the one before, so the counts do not add up over the
    // cases.
    body.CutRoomsByPlane(c.P1, c.P2, c.P3);
    EXPECT_EQ(body.RoomsCut.size(), c.Sections);
  }
  body.CutRoomsByPlane({0, 0, 1}, {10, 0, 1}, {0, 10, 1});
  for (const TXYZ& p : body.RoomsCut[0]) EXPECT_DOUBLE_EQ(p.z, 1);
  body.CutRoomsByPlane({-5, 4, 0}, {25, 4, 0}, {-5, 4, 10});
  // Rectangles from the room floor up to the storey's top, starting nearest to p1.
  const TAXYZ& first = body.RoomsCut[0];
  ASSERT_EQ(first.size(), 5u);
  // The plane's first point lies at x = -5, so the first section belongs to the room from x = 1 to
  // 5. Its outline starts at the near lower corner, and the fifth point closes it.
  EXPECT_TRUE(SamePoint3D(first[0], TXYZ{1, 4, 0.2}, 1e-9));
  EXPECT_TRUE(SamePoint3D(first[1], TXYZ{5, 4, 0.2}, 1e-9));
  EXPECT_DOUBLE_EQ(first[2].z, 3);
  EXPECT_EQ(first[4], first[0]);
  TBody plain(kBodyBuilding);
  // The list is set beforehand to show that a body without storeys also has its old sections
  // cleared.
  plain.RoomsCut = {{}};
  plain.CutRoomsByPlane({0, 0, 1}, {10, 0, 1}, {0, 10, 1});
  EXPECT_TRUE(plain.RoomsCut.empty());
}

TEST_F(FloorTest, CopyingAStorey) {
  BuildingWorld building(20, 10, 9);
  TWorld& world = building.world;
  TFloor* lower = AddPlainFloor(*building.body, Rect(0, 0, 20, 10), 0, 3);
  TFloor* upper = AddPlainFloor(*building.body, Rect(0, 0, 20, 10), 3.3, 3);
  TRoom* a = AddRoom(*lower, Rect(1, 1, 5, 5), "a");
  AddRoom(*lower, Rect(5, 1, 9, 5), "b");
  a->RoomWalls[0]->MakeGap(1, 1, 1, 1);
  TSoundObj* machine = AddPointSound(world, {2, 2, 1.5});
  machine->Name = "насос";
  machine->SetRoom();
  AddMicrof(world, {3, 3, 1})->SetRoom();
  AddComplexSound(world, *a, {1, 3, 1});
  // Created after the source storey is set up, so it records just what the copying shows.
  worldtest::RecordingMirror view(world, true);

  // Rooms are copied with their windows, and point sources with a changed name. The control point
  // and the composite source stay on the source storey alone.
  building.body->CopyFloor(lower, upper);
  ASSERT_EQ(upper->Rooms.size(), 2u);
  TRoom* copyRoom = upper->Rooms[0].get();
  EXPECT_EQ(copyRoom->Name, "a");
  EXPECT_NEAR(copyRoom->Centroid.z, 3.3, 1e-9);
  EXPECT_EQ(copyRoom->GapsCount(), 1);
  ASSERT_EQ(copyRoom->Sounds.size(), 1u);
  TSoundObj* copy = copyRoom->Sounds[0];
  EXPECT_EQ(copy->Name, "насос копия");
  EXPECT_EQ(copy->ParentRoom, copyRoom);
  EXPECT_EQ(copy->ParentFloor, upper);
  EXPECT_FALSE(copy->KeepParentBody);
  // The copy keeps its place in the plan and rises by the distance between the storeys: 1.5 + 3.3
  // = 4.8.
  EXPECT_TRUE(SamePoint3D(copy->PointGeometry()->pnt, TXYZ{2, 2, 4.8}, 1e-9));
  // The original point source, the composite one and the single copy.
  EXPECT_EQ(world.SoundCommander->Sounds.size(), 3u);  // the composite source is not copied
  EXPECT_EQ(world.SoundCommander->Microfs.size(), 1u);
  EXPECT_EQ(view.shown, std::vector<const TWorldBasis*>{copy});
}
