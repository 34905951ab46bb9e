// Windows and doors of room walls and openings of slabs: creation and its checks, edits taken
// back, moves, own properties, deletion with what belongs to the opening.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/bodies/InteriorFixtures.h"
#include "world/selection/WorldSelection.h"

using namespace interiortest;

namespace {

// The expected texts stop where the amount begins. The tests append the overrun without a leading
// zero, as in \".25 м\".
const std::string kWidthOverrun =
    "Ширина окна с учётом сдвига от начальной точки стены\n\rпревышает максимально возможную на ";
const std::string kHeightOverrun =
    "Высота окна с учётом высоты подоконника\n\rпревышает максимально возможную на ";
// Follows the message when an edit is undone. A refused creation reports the overrun alone, as
// there is nothing to take back.
const std::string kTakenBack = "\n\rДействие отменено!";

class OpeningsTest : public ::testing::Test {
 protected:
  OpeningsTest() {
    // The storey's floor lies at z 3 and is 2.7 m high, so the ceiling is at 5.7 in a building 12
    // m high.
    floor = AddPlainFloor(*building.body, Rect(0, 0, 20, 10), 3, 2.7);
    room = AddRoom(*floor, Rect(1, 1, 5, 6, 3), "r");  // walls 4, 5, 4, 5 m long
    // The first wall is the south one, from (1, 1) to (5, 1). The others follow the outline: east,
    // north, west.
    wall = room->RoomWalls.front().get();
  }
  TRoomFloorWall& Floor() { return *room->RoomFloorWall; }
  TRoomFloorWall& Ceiling() { return *room->RoomUpWall; }

  // Declared before the building, so it is constructed first and destroyed last.
  bodytest::RecordedMessages messages;
  BuildingWorld building;
  TFloor* floor = nullptr;
  TRoom* room = nullptr;
  TRoomWall* wall = nullptr;
};

}  // namespace

TEST_F(OpeningsTest, MakeGapChecksTheOpeningFitsTheWall) {
  struct TCase {
    // Width, height, shift along the wall from its start, and sill height above the room's floor,
    // in metres.
    double W, H, Dxy, Dz;
    std::string Refusal;  // empty: accepted
  };
  // The wall is 4 m by 2.7 m. 3 + 1.25 is 0.25 too wide and 2 + 1.2 is 0.5 too high, while 3 +
  // 1.0005 and 2 + 0.7005 go over by only 0.0005 and pass.
  const std::vector<TCase> cases = {
      {3, 1.5, 1.0005, 0, ""},  // overrun within 0.001 m
      {3, 1.5, 1.25, 0, kWidthOverrun + ".25 м"},
      {1, 2, 0, 0.7005, ""},
      {1, 2, 0, 1.2, kHeightOverrun + ".5 м"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Dxy);
    // The check alone returns the text and creates nothing, so it can be compared before the
    // opening is made.
    EXPECT_EQ(wall->OpeningMisfit(c.W, c.H, c.Dxy, c.Dz), c.Refusal);
    TEditOutcome outcome;
    TGap* gap = wall->MakeGap(c.W, c.H, c.Dxy, c.Dz, outcome);
    EXPECT_EQ(gap != nullptr, c.Refusal.empty());
    EXPECT_EQ(outcome.done, c.Refusal.empty());
    if (c.Refusal.empty()) {
      EXPECT_TRUE(outcome.messages.empty());
      EXPECT_DOUBLE_EQ(gap->XShift, c.Dxy);
      // A new opening starts with the flag of the body's default record.
      EXPECT_EQ(gap->Props.NoDefault, building.body->GlobalGapProps.NoDefault);
      // Each accepted opening is removed again, so the next case meets an empty wall and the final
      // check on Gaps holds.
      wall->DeleteGap(gap);
    } else {
      EXPECT_EQ(outcome.messages, std::vector<std::string>{c.Refusal});
      // The form without an outcome refuses the same opening.
      EXPECT_EQ(wall->MakeGap(c.W, c.H, c.Dxy, c.Dz), nullptr);
    }
  }
  EXPECT_TRUE(wall->Gaps.empty());
  // Refusals come back in the outcome; none may reach the recorded messages.
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(OpeningsTest, AWholeWallWindowThatIsTooHighForTheRoomIsRefused) {
  room->RoomHeight = 2.5;  // lower than the storey's 2.7 m
  const TEditOutcome outcome = wall->MakeWallGap();
  EXPECT_FALSE(outcome.done);
  // The window is still as high as the storey, 2.7 m, which is 0.2 m more than the lowered room
  // allows.
  EXPECT_EQ(outcome.messages, std::vector<std::string>{kHeightOverrun + ".2 м"});
  EXPECT_TRUE(wall->Gaps.empty());
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(OpeningsTest, CornersFollowShiftsAndWall) {
  TGap* gap = wall->MakeGap(1.5, 1.2, 1, 0.9);
  ASSERT_NE(gap, nullptr);
  // The wall runs from (1, 1) east; its room lies to the north.
  EXPECT_TRUE(SamePoint3D(gap->Points[0], TXYZ{2, 1, 3.9}, 1e-9));
  // The corners run start and end along the bottom, then end and start along the top. Here x is 1
  // + 1 + 1.5, z is 3 + 0.9 below and 3.9 + 1.2 above.
  EXPECT_TRUE(SamePoint3D(gap->Points[1], TXYZ{3.5, 1, 3.9}, 1e-9));
  EXPECT_TRUE(SamePoint3D(gap->Points[2], TXYZ{3.5, 1, 5.1}, 1e-9));
  EXPECT_TRUE(SamePoint3D(gap->Points[3], TXYZ{2, 1, 5.1}, 1e-9));
  // The outer corners lie one wall thickness away from the room, to the south, which is also why
  // the angle below is 180.
  EXPECT_NEAR(gap->OutPoints[0].y, 1 - wall->Props.Width, 1e-9);
  EXPECT_NEAR(gap->AngFromNorth, 180, 1e-9);
  EXPECT_TRUE(gap->pointsSet);
}

TEST_F(OpeningsTest, EditedSizesThatDoNotFitAreTakenBack) {
  TGap* gap = wall->MakeGap(1.5, 1.2, 1, 0.9);
  ASSERT_NE(gap, nullptr);
  // A copy, because Recalc rewrites the corners of the opening.
  const auto corners = gap->Points;
  const auto refusedWith = [](const TEditOutcome& outcome) {
    EXPECT_FALSE(outcome.done);
    // The substitute text equals no expected message, so a missing or an extra message fails the
    // comparison in the caller.
    return outcome.messages.size() == 1 ? outcome.messages.front() : std::string("(not one message)");
  };

  // Sizes are written straight into the fields. Nothing is checked until Recalc, which accepts the
  // whole edit or restores the values from the corners.
  gap->XShift = -0.5;
  EXPECT_EQ(refusedWith(gap->Recalc()), "Отрицательный сдвиг невозможен!\n\rДействие отменено!");
  EXPECT_NEAR(gap->XShift, 1, 1e-9);
  EXPECT_EQ(gap->Points, corners);

  // 1 + 3.25 on a 4 m wall: 0.25 m too wide; every value comes back from the corners.
  gap->GapWidth = 3.25;
  // This height and sill would fit by themselves, 1.0 + 0.2, but they are taken back together with
  // the width that does not.
  gap->GapHeight = 1.0;
  gap->ZShift = 0.2;
  EXPECT_EQ(refusedWith(gap->Recalc()), kWidthOverrun + ".25 м" + kTakenBack);
  EXPECT_NEAR(gap->GapWidth, 1.5, 1e-9);
  EXPECT_NEAR(gap->GapHeight, 1.2, 1e-9);
  EXPECT_NEAR(gap->ZShift, 0.9, 1e-9);
  EXPECT_NEAR(gap->XShift, 1, 1e-9);

  // 2 + 1.2 on a height of 2.7 m is 0.5 too high.
  gap->ZShift = 2;
  EXPECT_EQ(refusedWith(gap->Recalc()), kHeightOverrun + ".5 м" + kTakenBack);
  EXPECT_NEAR(gap->ZShift, 0.9, 1e-9);

  // A negative sill is accepted.
  gap->ZShift = -0.2;
  const TEditOutcome accepted = gap->Recalc();
  EXPECT_TRUE(accepted.done);
  EXPECT_TRUE(accepted.messages.empty());
  // 3 - 0.2: the opening now begins below the room's floor.
  EXPECT_NEAR(gap->Points[0].z, 2.8, 1e-9);
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(OpeningsTest, WholeWallWindowOnlyOnAWallWithoutOpenings) {
  wall->MakeWallGap();
  ASSERT_EQ(wall->Gaps.size(), 1u);
  EXPECT_DOUBLE_EQ(wall->Gaps[0]->GapWidth, 4);
  EXPECT_DOUBLE_EQ(wall->Gaps[0]->GapHeight, 2.7);
  // The wall is already taken by the first window, so the second call adds nothing.
  wall->MakeWallGap();
  EXPECT_EQ(wall->Gaps.size(), 1u);
}

TEST_F(OpeningsTest, DeleteGapTakesItsCompositeSourcesAndDiagrams) {
  TGap* gap = wall->MakeGap(1, 1, 0.5, 0.5);
  // This opening and what hangs on it must survive. Each kind of link is made for both openings,
  // or checked afterwards, so that deleting too much shows as well.
  TGap* other = wall->MakeGap(1, 1, 2, 0.5);
  TSoundObj* onGap = AddComplexSound(building.world, *room, gap->Points[0]);
  onGap->ParentRWGap = gap;
  TSoundObj* air = AddPointSound(building.world, gap->Points[0]);
  air->isComplexSound = true;
  air->ParentRWGap = gap;
  // This source goes into the room's separate list of air sources, so the deletion has two room
  // lists to clear besides the world's own.
  room->AirComplexSounds.push_back(air);
  TSoundObj* onOther = AddComplexSound(building.world, *room, other->Points[0]);
  onOther->ParentRWGap = other;
  AddDiagram(building.world, gap);
  AddDiagram(building.world, other);
  AddToSelection(building.world, gap, false, true);

  TRoomWall* otherWall = room->RoomWalls[1].get();
  // A wall deletes only its own openings. For one of another wall it returns false and leaves
  // everything as it was.
  EXPECT_FALSE(otherWall->DeleteGap(gap));
  EXPECT_EQ(wall->Gaps.size(), 2u);

  // The pointer gap must not be used after this call; the checks below use only the other opening.
  EXPECT_TRUE(wall->DeleteGap(gap));
  ASSERT_EQ(wall->Gaps.size(), 1u);
  // Of three sources, the two tied to the deleted opening are gone.
  EXPECT_EQ(building.world.SoundCommander->Sounds.size(), 1u);
  EXPECT_EQ(room->ComplexSounds, std::vector<TSoundObj*>{onOther});
  EXPECT_TRUE(room->AirComplexSounds.empty());
  EXPECT_EQ(building.world.SolarManager->DiagrammsCount(), 1);
  EXPECT_EQ(DiagramsOf(building.world, other), 1);
  EXPECT_TRUE(building.world.Selection.empty());
  // The opening was selected above, so the selection and the last selected object must both let go
  // of it, or they would point to a deleted object.
  EXPECT_EQ(building.world.LastSelected, nullptr);
}

TEST_F(OpeningsTest, OppositeOpeningInTheAdjacentRoom) {
  // A second room east of the first, sharing the wall x = 5.
  TRoom* east = AddRoom(*floor, Rect(5, 1, 9, 6, 3), "e");
  TRoomWall* shared = room->RoomWalls[1].get();  // (5, 1) -> (5, 6)
  // Shifted 1 m from (5, 1), the door covers y from 2 to 3.
  TGap* door = shared->MakeGap(1, 2, 1, 0);
  ASSERT_NE(door, nullptr);
  // Set before the opposite opening is made, to show that the door's own properties are carried
  // over to it.
  door->Props.PerepletWidth = 0.3;
  EXPECT_TRUE(door->MakeOppositeGap().done);
  TRoomWall* eastWall = east->RoomWalls[3].get();  // (5, 6) -> (5, 1)
  ASSERT_EQ(eastWall->Gaps.size(), 1u);
  const TGap& opposite = *eastWall->Gaps[0];
  // The east wall runs the other way, so the shift is counted from its far end: 5 - 1 - 1 = 3.
  EXPECT_NEAR(opposite.XShift, 3, 1e-6);
  EXPECT_DOUBLE_EQ(opposite.GapWidth, 1);
  EXPECT_DOUBLE_EQ(opposite.Props.PerepletWidth, 0.3);

  // A window in an outer wall has no adjacent room.
  TGap* window = wall->MakeGap(1, 1, 1, 1);
  // With no adjacent room there is nothing to make and nothing to report.
  EXPECT_TRUE(window->MakeOppositeGap().messages.empty());
  for (const auto& w : east->RoomWalls) EXPECT_LE(w->Gaps.size(), 1u);
  EXPECT_EQ(east->GapsCount(), 1);

  // A door higher than the adjacent room has no opening there, and the outcome says why.
  east->RoomHeight = 1.5;
  // Shifted by 3 m, this door stays clear of the first one. It fits its own room, but is 2 - 1.5 =
  // 0.5 m too high for the lowered one.
  TGap* high = shared->MakeGap(1, 2, 3, 0);
  ASSERT_NE(high, nullptr);
  const TEditOutcome refused = high->MakeOppositeGap();
  EXPECT_FALSE(refused.done);
  EXPECT_EQ(refused.messages, std::vector<std::string>{kHeightOverrun + ".5 м"});
  EXPECT_EQ(east->GapsCount(), 1);
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(OpeningsTest, SlabOpeningsNeedFourCornersInTheRoom) {
  EXPECT_EQ(Floor().MakeGap({{2, 2, 0}, {3, 2, 0}, {3, 3, 0}}), nullptr);
  // The room begins at x 1, so the last corner, at x 0, lies outside it.
  EXPECT_EQ(Floor().MakeGap({{2, 2, 0}, {3, 2, 0}, {3, 3, 0}, {0, 3, 0}}), nullptr);
  TFloorGap* gap = Floor().MakeGap({{2, 2, 0}, {4, 2, 0}, {4, 3, 0}, {2, 3, 0}});
  ASSERT_NE(gap, nullptr);
  EXPECT_DOUBLE_EQ(gap->GapLength(), 2);
  EXPECT_DOUBLE_EQ(gap->GapWidth(), 1);
  // The shifts are measured from the room's corner at (1, 1).
  EXPECT_DOUBLE_EQ(gap->XShift(), 1);
  EXPECT_DOUBLE_EQ(gap->YShift(), 1);
  // A floor opening lies at the room's floor, its outer corners one slab thickness lower.
  Floor().Props.Width = 0.3;
  // A changed slab thickness reaches the corners only through this call.
  gap->UpdatePoints();
  EXPECT_DOUBLE_EQ(gap->Points[0].z, 3);
  EXPECT_DOUBLE_EQ(gap->OutPoints[0].z, 2.7);
  TFloorGap* up = Ceiling().MakeGap({{2, 2, 0}, {4, 2, 0}, {4, 3, 0}, {2, 3, 0}});
  Ceiling().Props.Width = 0.25;
  up->UpdatePoints();
  // 3 + 2.7, the ceiling of the room. The outer corners of a ceiling opening lie higher, not
  // lower: 5.7 + 0.25.
  EXPECT_DOUBLE_EQ(up->Points[2].z, 5.7);
  EXPECT_DOUBLE_EQ(up->OutPoints[2].z, 5.95);

  // A clockwise opening is stored counter-clockwise from the same first corner.
  TFloorGap* clockwise = Floor().MakeGap({{2, 4, 0}, {2, 5, 0}, {4, 5, 0}, {4, 4, 0}});
  ASSERT_NE(clockwise, nullptr);
  EXPECT_TRUE(IsPolygonCCW2D(clockwise->Points));
  EXPECT_EQ(clockwise->Points[0].x, 2);
  EXPECT_EQ(clockwise->Points[0].y, 4);
}

TEST_F(OpeningsTest, ThreeCornerSlabOpeningReadsZeroAndStays) {
  // Built directly, because MakeGap refuses three corners. The slab does not list it.
  auto gap = std::make_unique<TFloorGap>(&Floor());
  gap->Points = {{2, 2, 3}, {3, 2, 3}, {3, 3, 3}};
  const TAXYZ corners = gap->Points;
  EXPECT_EQ(gap->GapLength(), 0);
  EXPECT_EQ(gap->GapWidth(), 0);
  EXPECT_EQ(gap->GapSurface(), 0);
  EXPECT_EQ(gap->XShift(), 0);
  EXPECT_EQ(gap->YShift(), 0);
  // The point does lie inside the triangle, so the answer comes from the number of corners, not
  // from the position.
  EXPECT_FALSE(gap->PointOnGap2D({2.6, 2.2, 3}));
  // None of these calls may touch the corners of an opening that does not have four of them.
  gap->Shift({1, 0, 0});
  gap->ManualShift({0.1, 0, 0});
  gap->ManualRotate(30);
  gap->SetGapLength(1);
  gap->SetXShift(2);
  EXPECT_EQ(gap->Points, corners);
}

TEST_F(OpeningsTest, SlabOpeningWritesAndMoves) {
  TFloorGap* gap = Floor().MakeGap({{2, 2, 0}, {4, 2, 0}, {4, 3, 0}, {2, 3, 0}});
  TSoundObj* source = AddComplexSound(building.world, *room, {3, 2.5, 3});
  source->ParentFloorGap = gap;
  const TAXYZ corners = gap->Points;

  // With 10 the far side would come to 12, past the walls at x 5 and y 6.
  for (double value : {0.0, -1.0, 10.0}) {  // not positive, or a corner outside the room
    gap->SetGapLength(value);
    gap->SetGapWidth(value);
  }
  EXPECT_EQ(gap->Points, corners);
  gap->SetGapLength(2.5);
  EXPECT_DOUBLE_EQ(gap->GapLength(), 2.5);
  gap->SetGapWidth(2);
  EXPECT_DOUBLE_EQ(gap->GapWidth(), 2);

  const TAXYZ before = gap->Points;
  // The shift grows from 1 to 1.25, so the opening moves by 0.25 along x and now reaches from 2.25
  // to 4.75.
  gap->SetXShift(1.25);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(gap->Points[i].x, before[i].x + 0.25, 1e-9);
    EXPECT_DOUBLE_EQ(gap->Points[i].y, before[i].y);
  }

  // A move that would take one corner out of the room moves neither the opening nor its source.
  const TAXYZ placed = gap->Points;
  const TXYZ sourceAt = source->PointGeometry()->pnt;
  // The near side would still be inside at 3.25, but the far one would come to 5.75, beyond the
  // wall at x 5.
  gap->ManualShift({1, 0, 0});
  EXPECT_EQ(gap->Points, placed);
  EXPECT_EQ(source->PointGeometry()->pnt, sourceAt);
  // 1.75 to 4.25 fits, and the source linked to the opening moves with it.
  gap->ManualShift({-0.5, 0, 0});
  EXPECT_NEAR(gap->Points[0].x, placed[0].x - 0.5, 1e-9);
  EXPECT_NEAR(source->PointGeometry()->pnt.x, sourceAt.x - 0.5, 1e-9);
}

TEST_F(OpeningsTest, OwnPropertiesOfSlabsAndOpenings) {
  TBody& body = *building.body;
  // Floor and ceiling have separate default records in the body; different values show which one
  // each slab reads.
  body.GlobalRoomFloorProps.KoefOtrMat = 0.31;
  body.GlobalRoomUpFloorProps.KoefOtrMat = 0.32;
  body.GlobalGapProps.PerepletWidth = 0.2;
  for (TRoomFloorWall* slab : {&Floor(), &Ceiling()}) {
    slab->Props.NoDefault = true;
    slab->SetDefaultOrNoProps();  // still its own
    // With NoDefault off, the next call replaces the slab's properties by the body's record.
    slab->Props.NoDefault = false;
    slab->SetDefaultOrNoProps();
  }
  EXPECT_DOUBLE_EQ(Floor().Props.KoefOtrMat, 0.31);
  EXPECT_DOUBLE_EQ(Ceiling().Props.KoefOtrMat, 0.32);
  // The room's recalculation sets the slab thicknesses from the storeys.
  EXPECT_DOUBLE_EQ(Floor().Props.Width, floor->FloorBaseDz);
  // Nothing stands above this storey, so the upper slab takes all the height up to the top of the
  // building: 6.3 m.
  EXPECT_NEAR(Ceiling().Props.Width, 12 - (3 + 2.7), 1e-9);

  TGap* gap = wall->MakeGap(1, 1, 1, 1);
  gap->Props.PerepletWidth = 0.05;
  // Sets NoDefault, which is why the call after it leaves 0.05 in place. Once the flag is cleared,
  // the same call brings in the body's 0.2.
  gap->SetNoDefaultProps();
  EXPECT_TRUE(gap->Props.NoDefault);
  gap->SetDefaultOrNoProps();
  EXPECT_DOUBLE_EQ(gap->Props.PerepletWidth, 0.05);
  gap->Props.NoDefault = false;
  gap->SetDefaultOrNoProps();
  EXPECT_DOUBLE_EQ(gap->Props.PerepletWidth, 0.2);

  // Room walls follow the same rule, with a default record of their own.
  wall->Props.NoDefault = false;
  body.GlobalRoomWallProps.KoefOtrMat = 0.33;
  wall->SetDefaultOrNoProps();
  EXPECT_DOUBLE_EQ(wall->Props.KoefOtrMat, 0.33);
}
