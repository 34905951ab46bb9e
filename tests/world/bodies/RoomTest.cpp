// Rooms: building from an outline, recalculation, facade links, point queries, corner and wall
// edits, height, moves and teardown.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/bodies/InteriorFixtures.h"
#include "world/selection/WorldSelection.h"

using namespace interiortest;

namespace {

// Gives each test a 20 x 10 m building 12 m high with one storey at 3 m, 2.7 m tall. The storey is
// added in the constructor body, after the member initializers have made the building.
class RoomTest : public ::testing::Test {
 protected:
  RoomTest() { floor = AddPlainFloor(*building.body, Rect(0, 0, 20, 10), 3, 2.7); }
  bodytest::RecordedMessages messages;
  BuildingWorld building{20, 10, 12};
  TFloor* floor = nullptr;
};

bool Contains(const std::vector<TSoundObj*>& list, const TSoundObj* s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

}  // namespace

TEST_F(RoomTest, BuiltFromAClockwiseSquare) {
  TRoom* room = AddRoom(*floor, Rect(2, 2, 6, 6, 0, true), "r", 2.7);
  ASSERT_EQ(room->RoomWalls.size(), 4u);
  ASSERT_EQ(room->Verts.size(), 4u);
  for (const auto& v : room->Verts) EXPECT_DOUBLE_EQ(v->pnt.z, 3);
  // The outline went in clockwise and is stored counter-clockwise, with the first point repeated
  // at the end: four corners give five points.
  EXPECT_TRUE(IsPolygonCCW2D(room->Perimeter));
  EXPECT_EQ(room->Perimeter.size(), 5u);
  EXPECT_EQ(room->Perimeter.front(), room->Perimeter.back());
  for (const auto& wall : room->RoomWalls) {
    // Neighbouring walls share the corner vertex itself, not two equal points, so moving a corner
    // moves both walls.
    EXPECT_EQ(wall->v2, wall->Next->v1);
    EXPECT_EQ(wall->Next->Prev, wall.get());
    // The interior lies to the left of every wall.
    const TXYZ middle = PointAlongLine(wall->v1->pnt, wall->v2->pnt, 2);
    // 2 m along a 4 m wall is its middle; one step along the normal from there must land inside.
    EXPECT_TRUE(room->PointInRoom2D(AddXYZ(middle, wall->Normal), false));
  }
  EXPECT_NEAR(room->RoomSurface, 16, 1e-9);
  EXPECT_NEAR(room->avgRoomLength, 4, 1e-9);
  EXPECT_NEAR(room->avgRoomWidth, 4, 1e-9);
  EXPECT_TRUE(SamePoint3D(room->Centroid, TXYZ{4, 4, 3}, 1e-9));
  EXPECT_EQ(room->CalcPoint, room->Centroid);
  EXPECT_EQ(room->OutPerimeter.size(), 5u);
  // The outer outline lies one wall thickness outside: 2 - 0.2 = 1.8 on both axes.
  EXPECT_TRUE(SamePoint3D(room->OutPerimeter[0], TXYZ{1.8, 1.8, 3}, 1e-9));
  EXPECT_EQ(room->SoundProps.FlatTip, 9);
  EXPECT_EQ(room->SoundProps.TerrTip, 1);
  EXPECT_DOUBLE_EQ(room->SoundProps.Temperature, building.world.SoundCommander->SoundParams.Temperature);
  EXPECT_EQ(room->LightProps.RoomType, 1);
}

TEST_F(RoomTest, ShapeGroups) {
  struct TCase {
    double Length, Width, Height;
    int Expected;
  };
  // The cases lie on both sides of the shape limits: 30 by 4 is 7.5 times as long as wide, while
  // 15 by 4 at 3.75 stays proportionate. At 3 m height, 16 by 12 is four times as wide as high and
  // counts as flat; 10 by 8, at about 2.7, does not.
  const TCase cases[] = {{30, 4, 3, kRoomLong},
                         {30, 20, 3, kRoomFlat},
                         {10, 8, 3, kRoomProportionate},
                         {15, 4, 3, kRoomProportionate},
                         {16, 12, 3, kRoomFlat}};
  BuildingWorld big(40, 30, 12);
  TFloor* wide = AddPlainFloor(*big.body, Rect(0, 0, 40, 30), 0, 3);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Length * 100 + c.Width);
    TRoom* room = AddRoom(*wide, Rect(1, 1, 1 + c.Length, 1 + c.Width), "r", c.Height);
    EXPECT_EQ(room->SoundProps.RoomGeomType, c.Expected);
    wide->DeleteRoom(room, false);
  }
}

TEST_F(RoomTest, SlabThicknessesFollowTheStoreys) {
  TRoom* top = AddRoom(*floor, Rect(1, 1, 5, 5), "top", 2.7);
  // With no storey above, the ceiling slab fills everything up to the building's top: 12 - 5.7 =
  // 6.3.
  EXPECT_NEAR(top->RoomUpWall->Props.Width, 12 - (3 + 2.7), 1e-9);
  // 12 - (9 + 2.7) on a storey at 9 m.
  TFloor* upper = AddPlainFloor(*building.body, Rect(0, 0, 20, 10), 9, 2.7, 0.4);
  TRoom* high = AddRoom(*upper, Rect(1, 1, 5, 5), "high", 2.7);
  EXPECT_NEAR(high->RoomUpWall->Props.Width, 0.3, 1e-9);
  EXPECT_NEAR(high->RoomFloorWall->Props.Width, 0.4, 1e-9);
  // This room was built before the storey at 9 m existed. The recalculation makes its ceiling take
  // that storey's 0.4 slab instead of the 6.3 m to the building's top.
  top->Recalc();
  EXPECT_NEAR(top->RoomUpWall->Props.Width, 0.4, 1e-9);
  // Above the building's top the ceiling takes the facade thickness.
  TFloor* roofed = AddPlainFloor(*building.body, Rect(0, 0, 20, 10), 10, 2.7);
  TRoom* under = AddRoom(*roofed, Rect(1, 1, 5, 5), "under", 2.7);
  // 10 + 2.7 = 12.7 is above 12, so the difference would be -0.7.
  EXPECT_NEAR(under->RoomUpWall->Props.Width, building.body->GlobalWallProps.Width, 1e-9);
  // A slab with its own record keeps its thickness.
  high->RoomUpWall->Props.NoDefault = true;
  high->RoomUpWall->Props.Width = 0.7;
  high->Recalc();
  EXPECT_DOUBLE_EQ(high->RoomUpWall->Props.Width, 0.7);
}

TEST_F(RoomTest, RoomWallOnAFacadeTakesItsThickness) {
  // The building's facades are 0.5 m thick; this room stands against the south facade.
  TRoom* room = AddRoom(*floor, Rect(2, 0.5, 6, 4), "r");
  // Walls follow the outline from its lower left corner, so index 0 is the south wall. At y = 0.5
  // it lies on the inner face of the facade, which is 0.5 thick.
  TRoomWall* south = room->RoomWalls[0].get();
  ASSERT_NE(south->BodyWall, nullptr);
  EXPECT_EQ(south->BodyWall->tip, kWallFacade);
  EXPECT_DOUBLE_EQ(south->Props.Width, 0.5);
  EXPECT_TRUE(south->Props.NoDefault);  // thicker than the common room wall
  EXPECT_EQ(room->RoomWalls[1]->BodyWall, nullptr);
  EXPECT_DOUBLE_EQ(room->RoomWalls[1]->Props.Width, 0.2);
}

TEST_F(RoomTest, PointQueries) {
  TRoom* room = AddRoom(*floor, Rect(2, 2, 6, 6), "r", 2.7);
  struct TCase {
    TXYZ P;
    bool Out;
    double HeightDelta;
    bool Expected;
  };
  // The room reaches from 3 to 3 + 2.7 = 5.7 with both ends included. A height delta of 0.5 raises
  // the top to 6.2, which lets 6.0 in. The Out flag switches to the outer outline, 0.2 further
  // out, so x = 6.1 passes and 6.3 fails.
  const TCase cases[] = {
      {{4, 4, 3}, false, 0, true},     {{4, 4, 2.99}, false, 0, false}, {{4, 4, 6.0}, false, 0, false},
      {{4, 4, 6.0}, false, 0.5, true}, {{4, 4, 5.7}, false, 0, true},   {{6.1, 4, 4}, false, 0, false},
      {{6.1, 4, 4}, true, 0, true},    {{6.3, 4, 4}, true, 0, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.P.ToString());
    EXPECT_EQ(room->PointInRoom(c.P, c.Out, c.HeightDelta), c.Expected);
  }
  TXYZ secp;
  // The search works in plan: the query's z of 0 does not matter, and the point found gets the
  // wall's height.
  EXPECT_EQ(room->FindNearestRoomWall({4, 2.3, 0}, secp), room->RoomWalls[0].get());
  EXPECT_TRUE(SamePoint3D(secp, TXYZ{4, 2, 3}, 1e-9));
  // Along a line from inside: the first wall crossed.
  EXPECT_EQ(room->FindNearestRoomWall({4, 4, 3}, {4, 10, 3}, secp), room->RoomWalls[2].get());
  EXPECT_TRUE(SamePoint3D(secp, TXYZ{4, 6, 3}, 1e-9));
  EXPECT_EQ(room->FindRoomWallOnDistance({4, 2.2, 3}, 0.3), room->RoomWalls[0].get());
  EXPECT_EQ(room->FindRoomWallOnDistance({4, 1.9, 3}, 0.3), nullptr);  // outside the room
  EXPECT_NE(room->FindVertex({6.2, 6.2, 0}, 0.5), nullptr);
  EXPECT_EQ(room->FindVertex({6.6, 6.2, 0}, 0.5), nullptr);

  TRoomWall* wall = room->RoomWalls[0].get();
  // A point may lie about a millimetre off the wall's line, but not 0.5 mm past its end, and its
  // height is ignored.
  EXPECT_TRUE(wall->PointOnWall2D({4, 2.0009, 9}, 0));
  EXPECT_FALSE(wall->PointOnWall2D({4, 2.002, 9}, 0));
  EXPECT_FALSE(wall->PointOnWall2D({6.0005, 2, 3}, 0));
  // Left of the wall means into the room: 0.4 inside fits the limit of 0.5, while 0.1 outside
  // fails although it is nearer.
  EXPECT_TRUE(wall->PointOnWallOrLeft2D({4, 2.4, 3}, 0.5));
  EXPECT_FALSE(wall->PointOnWallOrLeft2D({4, 1.9, 3}, 0.5));
}

TEST_F(RoomTest, CornerDragMustLeaveTheOpeningsRoom) {
  TRoom* room = AddRoom(*floor, Rect(2, 2, 6, 6), "r");
  TRoomWall* south = room->RoomWalls[0].get();  // (2,2) -> (6,2)
  ASSERT_NE(south->MakeGap(1.5, 1, 1, 0.5), nullptr);
  const TAXYZ outline = room->Perimeter;
  // The wall would become 2.4 m long: the 1.5 m window at 1 m no longer fits.
  EXPECT_FALSE(room->ChangeVertex(south->v2, {4.4, 2, 3}));
  EXPECT_EQ(room->Perimeter, outline);
  // 2.6 m still holds the opening's 1 + 1.5 = 2.5 m. The target's z of 7 is dropped, so the corner
  // stays on the floor.
  EXPECT_TRUE(room->ChangeVertex(south->v2, {4.6, 2, 7}));
  EXPECT_DOUBLE_EQ(south->v2->pnt.z, 3);
  EXPECT_NEAR(south->WallLength, 2.6, 1e-9);
  TMyVertex stranger({0, 0, 0}, 0);
  EXPECT_FALSE(room->ChangeVertex(&stranger, {1, 1, 1}));

  // An edited length that the room refuses comes back.
  south->WallLength = 2;
  // The length is written into the field first and then applied. 2 m is too short for the opening,
  // so the field gets its old value back; 3 m, tried next, moves the end corner to x = 2 + 3 = 5.
  south->ChangeLength();
  EXPECT_NEAR(south->WallLength, 2.6, 1e-9);
  south->WallLength = 3;
  south->ChangeLength();
  EXPECT_NEAR(south->v2->pnt.x, 5, 1e-9);
}

TEST_F(RoomTest, DeleteCornerJoinsWallsAndFreesWhatWasOnThem) {
  TRoom* triangle = AddRoom(*floor, {{10, 2, 3}, {14, 2, 3}, {12, 5, 3}}, "t");
  triangle->DeleteVertex(triangle->Verts[1].get());
  EXPECT_EQ(triangle->RoomWalls.size(), 3u);

  TRoom* room = AddRoom(*floor, Rect(2, 2, 6, 6), "r");
  TRoomWall* W = room->RoomWalls[0].get();  // ends at the corner (6, 2)
  TRoomWall* N = room->RoomWalls[1].get();
  TGap* windowW = W->MakeGap(1, 1, 1, 1);
  TGap* windowN = N->MakeGap(1, 1, 1, 1);
  TSoundObj* onWall = AddComplexSound(building.world, *room, {5, 2, 4});
  onWall->ParentRoomWall = N;
  TSoundObj* onWindow = AddComplexSound(building.world, *room, {3, 2, 4});
  onWindow->ParentRWGap = windowW;
  TSoundObj* elsewhere = AddComplexSound(building.world, *room, {2, 4, 4});
  elsewhere->ParentRoomWall = room->RoomWalls[3].get();
  AddDiagram(building.world, windowW);
  AddDiagram(building.world, windowN);
  // Deleting this corner frees it together with N and both windows, so none of these pointers may
  // be used after the call.
  TMyVertex* corner = W->v2;
  // Both selected items are about to be deleted, so the selection and LastSelectedVertex must be
  // cleared with them.
  AddToSelection(building.world, windowW, true, true);
  AddToSelection(building.world, corner, true, true);

  room->DeleteVertex(corner);
  ASSERT_EQ(room->RoomWalls.size(), 3u);
  EXPECT_EQ(room->Verts.size(), 3u);
  EXPECT_TRUE(W->Gaps.empty());
  EXPECT_TRUE(SamePoint3D(W->v2->pnt, TXYZ{6, 6, 3}, 1e-9));
  EXPECT_EQ(W->Next->Prev, W);
  EXPECT_NEAR(room->RoomSurface, 8, 1e-9);
  EXPECT_EQ(room->ComplexSounds, std::vector<TSoundObj*>{elsewhere});
  EXPECT_EQ(building.world.SoundCommander->Sounds.size(), 1u);
  EXPECT_EQ(building.world.SolarManager->DiagrammsCount(), 0);
  EXPECT_TRUE(building.world.Selection.empty());
  EXPECT_EQ(building.world.LastSelectedVertex, nullptr);
}

TEST_F(RoomTest, CutWallByPointRebasesTheOpeningsBeyondTheCut) {
  TRoom* room = AddRoom(*floor, Rect(2, 2, 8, 6), "r");
  TRoomWall* south = room->RoomWalls[0].get();  // 6 m
  // The cut falls 3 m along the wall. This opening ends at 1.5 and stays, the second spans 2.5 to
  // 3.5 and is lost with its diagram, the third starts at 4 and moves to the new wall.
  TGap* before = south->MakeGap(1, 1, 0.5, 0.5);
  TGap* through = south->MakeGap(1, 1, 2.5, 0.5);
  TGap* beyond = south->MakeGap(1, 1, 4, 0.5);
  AddDiagram(building.world, through);
  const TXYZ beyondCorner = beyond->Points[0];

  EXPECT_EQ(room->CutWallByPoint({5, 2.5, 3}, south), nullptr);  // not on the wall
  EXPECT_EQ(room->CutWallByPoint({2, 2, 3}, south), nullptr);    // at an end
  TRoomWall* X = room->CutWallByPoint({5, 2, 3}, south);
  ASSERT_NE(X, nullptr);
  EXPECT_EQ(room->RoomWalls.size(), 5u);
  EXPECT_EQ(south->Next, X);
  EXPECT_EQ(X->Next->Prev, X);
  EXPECT_EQ(room->RoomWalls[1].get(), X);
  EXPECT_EQ(south->Gaps.size(), 1u);
  EXPECT_EQ(south->Gaps[0].get(), before);
  ASSERT_EQ(X->Gaps.size(), 1u);
  EXPECT_EQ(X->Gaps[0].get(), beyond);
  EXPECT_EQ(beyond->RoomWall, X);
  // 4 - 3 = 1: the shift now counts from the cut, so the opening keeps its place in the building.
  EXPECT_NEAR(beyond->XShift, 1, 1e-9);
  EXPECT_TRUE(SamePoint3D(beyond->Points[0], beyondCorner, 1e-9));
  EXPECT_EQ(building.world.SolarManager->DiagrammsCount(), 0);
  EXPECT_NEAR(room->RoomSurface, 24, 1e-9);
}

TEST_F(RoomTest, HeightAsText) {
  TRoom* room = AddRoom(*floor, Rect(2, 2, 6, 6), "r", 3.0);
  // On the ceiling, 3 + 3.0; it has to follow the height, while the source on the floor stays.
  TSoundObj* up = AddComplexSound(building.world, *room, {4, 4, 6});
  up->ParentRoomFloorWall = room->RoomUpWall.get();
  TSoundObj* down = AddComplexSound(building.world, *room, {4, 4, 3});
  down->ParentRoomFloorWall = room->RoomFloorWall.get();
  TFloorGap* opening = room->RoomUpWall->MakeGap({{3, 3, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}});
  room->ChangeRoomHeight("abc");
  EXPECT_DOUBLE_EQ(room->RoomHeight, 3.0);
  room->ChangeRoomHeight("3.2");
  EXPECT_DOUBLE_EQ(room->RoomHeight, 3.2);
  EXPECT_NEAR(up->PointGeometry()->pnt.z, 6.2, 1e-9);
  EXPECT_NEAR(down->PointGeometry()->pnt.z, 3, 1e-9);
  EXPECT_NEAR(opening->Points[0].z, 6.2, 1e-9);
  room->ChangeRoomHeight("2,9");
  EXPECT_DOUBLE_EQ(room->RoomHeight, 2.9);
}

TEST_F(RoomTest, ShiftByNormalMovesTheWallAndItsNeighbours) {
  TRoom* room = AddRoom(*floor, Rect(2, 2, 6, 6), "r");
  TRoomWall* south = room->RoomWalls[0].get();
  TSoundObj* out = AddComplexSound(building.world, *room, {4, 2.1, 4});
  out->ParentRoomWall = south;
  // The length of 2 must not count: 2.1 - 0.5 = 1.6, where an unscaled vector would give 1.1.
  out->Direction = {0, 2, 0};
  south->ShiftByNormal(0.5);  // the normal points into the room
  EXPECT_NEAR(south->v1->pnt.y, 2.5, 1e-9);
  EXPECT_NEAR(south->Prev->WallLength, 3.5, 1e-9);
  EXPECT_NEAR(out->PointGeometry()->pnt.y, 1.6, 1e-9);  // -0.5 along its direction
  EXPECT_NEAR(room->RoomSurface, 14, 1e-9);
  // A shift that would bring the first corner onto the previous wall's far corner does nothing.
  south->ShiftByNormal(3.5);
  // The previous wall is 3.5 m long and would shrink to nothing.
  EXPECT_NEAR(south->v1->pnt.y, 2.5, 1e-9);
}

TEST_F(RoomTest, ShiftAndTurnCarryTheContents) {
  TRoom* room = AddRoom(*floor, Rect(2, 2, 6, 6), "r");
  TSoundObj* inside = AddPointSound(building.world, {3, 3, 4});
  inside->SetRoom();
  ASSERT_EQ(inside->ParentRoom, room);
  TMicrofObj* point = AddMicrof(building.world, {5, 5, 4});
  point->SetRoom();
  ASSERT_EQ(point->ParentRoom, room);
  TFloorGap* opening = room->RoomFloorWall->MakeGap({{3, 3, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}});
  room->ShiftRoom({1, 0, 0.5});
  EXPECT_NEAR(room->Centroid.x, 5, 1e-9);
  EXPECT_NEAR(room->Centroid.z, 3.5, 1e-9);
  EXPECT_NEAR(inside->PointGeometry()->pnt.x, 4, 1e-9);
  EXPECT_NEAR(point->Coord.x, 6, 1e-9);
  EXPECT_NEAR(opening->Points[0].x, 4, 1e-9);
  EXPECT_NEAR(opening->Points[0].z, 3.5, 1e-9);
  // A positive angle turns counter-clockwise about the centroid, now (5, 4): the source at (4, 3)
  // is (-1, -1) from it and comes to (1, -1), that is (6, 3).
  room->RotateRoomAroundSelf(90);
  EXPECT_NEAR(room->Centroid.x, 5, 1e-9);
  EXPECT_NEAR(inside->PointGeometry()->pnt.x, 6, 1e-9);
  EXPECT_NEAR(inside->PointGeometry()->pnt.y, 3, 1e-9);
  EXPECT_TRUE(room->PointInRoom(inside->PointGeometry()->pnt, false, 0));
}

TEST_F(RoomTest, TeardownClearsTheLinksThatNameTheRoom) {
  TRoom* room = AddRoom(*floor, Rect(2, 2, 6, 6), "r");
  TBody* balcony = bodytest::AddBuilding(building.world, 3, 3, 4, 4, 3.5, 1);
  bodytest::MakeChild(*building.body, *balcony, true);
  building.body->AddBodiesInRooms();
  ASSERT_EQ(room->Bodies, std::vector<TBody*>{balcony});
  ASSERT_EQ(balcony->ParentRoom, room);
  TSoundObj* inside = AddPointSound(building.world, {3, 3, 4});
  inside->SetRoom();
  ASSERT_EQ(building.world.SoundCommander->SoundRooms, std::vector<TRoom*>{room});

  // The room is taken off the storey's list before it is destroyed, so its teardown runs when the
  // storey no longer holds it. The room pointer is dead after the reset.
  auto owned = std::move(floor->Rooms.back());
  floor->Rooms.pop_back();
  owned.reset();
  EXPECT_EQ(balcony->ParentRoom, nullptr);
  EXPECT_EQ(inside->ParentRoom, nullptr);
  EXPECT_TRUE(building.world.SoundCommander->SoundRooms.empty());
}

TEST_F(RoomTest, SoundReachesThroughAChainOfCompositeSources) {
  TRoom* a = AddRoom(*floor, Rect(2, 2, 4, 4), "a");
  TRoom* b = AddRoom(*floor, Rect(4, 2, 6, 4), "b");
  TRoom* c = AddRoom(*floor, Rect(6, 2, 8, 4), "c");
  // The source belongs to a and opens into b. Both ends are linked by hand: ComplexRoom on the
  // source and InSounds on the receiving room.
  TSoundObj* ab = AddComplexSound(building.world, *a, {4, 3, 4});
  ab->ComplexRoom = b;
  b->InSounds.push_back(ab);
  TSoundObj* bc = AddComplexSound(building.world, *b, {6, 3, 4});
  bc->ComplexRoom = c;
  c->InSounds.push_back(bc);
  // Closes a loop between b and c, so the search for a has to end even though these rooms lead to
  // each other.
  TSoundObj* cb = AddComplexSound(building.world, *c, {6, 3, 4});
  cb->ComplexRoom = b;
  b->InSounds.push_back(cb);
  EXPECT_TRUE(b->IsSoundChild(a));
  EXPECT_TRUE(c->IsSoundChild(a));
  EXPECT_FALSE(a->IsSoundChild(c));
  EXPECT_FALSE(c->IsSoundChild(nullptr));
  EXPECT_TRUE(Contains(b->InSounds, cb));
}

TEST_F(RoomTest, SimplifyJoinsCollinearWallsWithTheirOpenings) {
  TRoom* room = AddRoom(*floor, {{1, 1, 3}, {3, 1, 3}, {5, 1, 3}, {5, 5, 3}, {1, 5, 3}}, "r");
  ASSERT_EQ(room->RoomWalls.size(), 5u);
  // The joined wall starts 2 m earlier, so the shift of 0.5 becomes 2.5.
  TGap* window = room->RoomWalls[1]->MakeGap(1, 1, 0.5, 1);  // on (3,1)-(5,1)
  window->Props.PerepletWidth = 0.27;
  TMeanSolarDiagramm* diagram = AddDiagram(building.world, window);
  room->Simplify();
  ASSERT_EQ(room->RoomWalls.size(), 4u);
  EXPECT_EQ(room->Verts.size(), 4u);
  const TRoomWall& south = *room->RoomWalls[0];
  EXPECT_NEAR(south.WallLength, 4, 1e-9);
  ASSERT_EQ(south.Gaps.size(), 1u);
  EXPECT_NEAR(south.Gaps[0]->XShift, 2.5, 1e-9);
  EXPECT_DOUBLE_EQ(south.Gaps[0]->Props.PerepletWidth, 0.27);
  // The diagram has to point at the opening as it now stands in the joined wall, and the check
  // does not rely on window being the same object.
  EXPECT_EQ(diagram->GapObj, south.Gaps[0].get());
  for (const auto& wall : room->RoomWalls) EXPECT_EQ(wall->Next->Prev, wall.get());
}
