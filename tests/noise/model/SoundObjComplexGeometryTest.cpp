// Composite sources on walls, windows and slabs: their radiating surface, the geometry checks
// and the moves along their element.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/VectorMath.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/ScriptedUserInteraction.h"
#include "support/PointMatchers.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/Floor.h"
#include "world/bodies/FloorGap.h"
#include "world/bodies/Gap.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"

namespace {

using interiortest::AddRoom;
using interiortest::Rect;

// A building 20 x 10 m with a storey of 3 m from z 0 and room "п1" over (1, 1)-(9, 9); its
// south wall (1, 1)-(9, 1) faces -y.
class ComplexGeometry : public ::testing::Test {
 protected:
  // The south wall is looked up by its two end points. A constructor cannot use fatal assertions,
  // so a failed lookup stays null and has to be caught in the tests.
  ComplexGeometry() : b(20, 10, 12) {
    floor = interiortest::AddPlainFloor(*b.body, Rect(0, 0, 20, 10), 0, 3);
    room = AddRoom(*floor, Rect(1, 1, 9, 9), "п1");
    south = interiortest::WallAlong(*room, MakeXYZ(1, 1, 0), MakeXYZ(9, 1, 0));
  }
  // A composite point source leaving room through the south wall at x, height z: its element
  // point on the wall, P `shift` metres out, its measuring point 0.5 m inside.
  TSoundObj* OutThroughSouth(double x, double z, double shift) {
    // The wall lies on y = 1 and faces -y, so moving outwards lowers y: a shift of 2 puts the
    // source at y = -1, and 0.4 puts it at 0.6.
    TSoundObj* snd = interiortest::AddComplexSound(world(), *room, MakeXYZ(x, 1 - shift, z));
    // The parents are set by hand, so a test can clear or replace a single link and see how the
    // checks respond to just that.
    snd->ParentRoomWall = south;
    snd->ParentFloor = floor;
    snd->ParentBody = b.body;
    snd->ParentPoint = MakeXYZ(x, 1, z);
    snd->ParentNormal = MakeXYZ(0, -1, 0);
    snd->Direction = MakeXYZ(0, -1, 0);
    // Must agree with the distance between the source point and ParentPoint, both of which are
    // derived from shift here.
    snd->ParentDeltaShift = shift;
    snd->ComplexPoint = MakeXYZ(x, 1.5, z);
    // The source owns its measuring point, whose coordinate has to stay equal to ComplexPoint; the
    // move tests check that the two go together.
    snd->ComplexMicrof = std::make_unique<TMicrofObj>(&world());
    snd->ComplexMicrof->Coord = snd->ComplexPoint;
    return snd;
  }
  TWorld& world() { return b.world; }

  interiortest::BuildingWorld b;
  // Filled in by the constructor and pointing into the building held by b; the fixture does not
  // delete them.
  TFloor* floor = nullptr;
  TRoom* room = nullptr;
  TRoomWall* south = nullptr;
};

TEST_F(ComplexGeometry, AWindowRadiatesThroughItsOwnArea) {
  ASSERT_NE(south, nullptr);
  TGap* window = south->MakeGap(1.5, 1.2, 2, 0.9);
  ASSERT_NE(window, nullptr);
  // The window starts 2 m along the wall and is 1.5 m wide, so it spans x 3 to 4.5 and z 0.9 to
  // 2.1. The source at 3.75 and 1.5 stands opposite its middle.
  TSoundObj* snd = OutThroughSouth(3.75, 1.5, 2);
  snd->ParentRWGap = window;
  snd->GetComplexSurface();
  // 1.5 m by 1.2 m gives 1.8 square metres.
  EXPECT_NEAR(snd->ComplexSurface, 1.8, 1e-9);
  // Four corners plus the first one repeated, which closes the outline.
  ASSERT_EQ(snd->ComplexSurfacePoly.size(), 5U);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(snd->ComplexSurfacePoly[i], window->OutPoints[i]) << i;
  EXPECT_EQ(snd->ComplexSurfacePoly[4], window->OutPoints[0]);

  // A wall that isolates fully radiates as a whole, the window with it.
  south->Props.SoundProps.UseFullIsolation = true;
  // The surface is computed again on the same source, so the old outline has to be replaced: five
  // points again, not ten.
  snd->GetComplexSurface();
  EXPECT_NEAR(snd->ComplexSurface, south->GetSurface(), 1e-9);
  ASSERT_EQ(snd->ComplexSurfacePoly.size(), 5U);
  // The outline lies on the wall's outer face, one wall width from y = 1 towards -y. Points 0 and
  // 2 are opposite corners, from z 0 up to the storey height of 3.
  EXPECT_POINT_NEAR(snd->ComplexSurfacePoly[0], MakeXYZ(1, 1 - south->Props.Width, 0), 1e-9);
  EXPECT_POINT_NEAR(snd->ComplexSurfacePoly[2], MakeXYZ(9, 1 - south->Props.Width, 3), 1e-9);
}

TEST_F(ComplexGeometry, WallsOfNeighbouringRoomsRadiateThroughTheirCommonPart) {
  TRoom* left = AddRoom(*floor, Rect(10, 1, 14, 5), "left");
  // Stands 0.2 m beyond the left room's east wall, is narrower (y 2 to 4 against 1 to 5) and is
  // only 2.5 m high, so it limits the common part in both directions.
  TRoom* right = AddRoom(*floor, Rect(14.2, 2, 19, 4), "right", 2.5);
  TRoomWall* east = interiortest::WallAlong(*left, MakeXYZ(14, 1, 0), MakeXYZ(14, 5, 0));
  ASSERT_NE(east, nullptr);
  TSoundObj* snd = interiortest::AddComplexSound(world(), *left, MakeXYZ(14.5, 3, 1));
  snd->ParentRoomWall = east;
  snd->ComplexRoom = right;
  snd->ParentPoint = MakeXYZ(14, 3, 1);
  snd->ParentNormal = MakeXYZ(1, 0, 0);
  snd->ParentDeltaShift = 0.5;
  snd->ComplexPoint = MakeXYZ(13.5, 3, 1);
  snd->GetComplexSurface();
  // The walls share y 2 to 4 and the lower room's height of 2.5 m, which gives 5 square metres.
  EXPECT_NEAR(snd->ComplexSurface, 2 * 2.5, 1e-9);
  // Aimed past the neighbour's walls: the whole wall.
  snd->ComplexPoint = MakeXYZ(13.5, 4.8, 1);
  // At y = 4.8 the point is still on the left room's wall, which ends at 5, but past the
  // neighbour's wall, which ends at 4.
  snd->ParentPoint = MakeXYZ(14, 4.8, 1);
  snd->GetComplexSurface();
  EXPECT_NEAR(snd->ComplexSurface, east->GetSurface(), 1e-9);
}

TEST_F(ComplexGeometry, ASlabUnderALargerRoomRadiatesThroughTheirCommonOutline) {
  TFloor* upper = interiortest::AddPlainFloor(*b.body, Rect(0, 0, 20, 10), 3, 3);
  TRoom* lower = AddRoom(*floor, Rect(11, 1, 15, 5), "lower");
  TRoom* above = AddRoom(*upper, Rect(13, 3, 19, 9), "above");
  TSoundObj* snd = interiortest::AddComplexSound(world(), *lower, MakeXYZ(14, 4, 3.5));
  // The element is the lower room's ceiling slab; the room keeps ownership and the source holds a
  // bare pointer.
  snd->ParentRoomFloorWall = lower->RoomUpWall.get();
  snd->ComplexRoom = above;
  // This height also sets the plane of the outline, as the loop at the end checks for each point.
  snd->ParentPoint = MakeXYZ(14, 4, 2.9);
  snd->GetComplexSurface();
  // The rooms overlap over x 13 to 15 and y 3 to 5, which is 2 m by 2 m.
  EXPECT_NEAR(snd->ComplexSurface, 4, 1e-9);
  ASSERT_GE(snd->ComplexSurfacePoly.size(), 4U);
  for (const TXYZ& p : snd->ComplexSurfacePoly) EXPECT_DOUBLE_EQ(p.z, 2.9);
}

// One sound source passes first, then each later one has a single thing wrong, so the reason found
// can be traced to that change.
TEST_F(ComplexGeometry, ChecksSetTheReason) {
  TGap* window = south->MakeGap(1.5, 1.2, 2, 0.9);
  ASSERT_NE(window, nullptr);
  TSoundObj* through = OutThroughSouth(3.75, 1.5, 2);
  through->ParentRWGap = window;
  through->RecalcComplexSoundGeometry();
  EXPECT_FALSE(through->BadGeometry) << through->BadGeometryReason;

  // At x = 7 the line still crosses the south wall but passes beside the window, which ends at
  // 4.5.
  TSoundObj* beside = OutThroughSouth(7, 1.5, 2);
  beside->ParentRWGap = window;
  beside->RecalcComplexSoundGeometry();
  EXPECT_TRUE(beside->BadGeometry);
  EXPECT_EQ(beside->BadGeometryReason, "Линия источника не пересекает проём.");

  // The source point lies in the building's slab zone (in the storey, in no room), and then its
  // line misses the window: the later reason wins.
  TSoundObj* inSlab = OutThroughSouth(7, 1.5, 0.5);
  // With a shift of 0.5 the point is at y = 0.5, between the storey's edge at 0 and the room's
  // wall at 1. With a shift of 2 it stood outside the building.
  inSlab->ParentRWGap = window;
  inSlab->RecalcComplexSoundGeometry();
  EXPECT_EQ(inSlab->BadGeometryReason, "Линия источника не пересекает проём.");

  TSoundObj* orphan = OutThroughSouth(3, 1.5, 2);
  orphan->ParentRoom = nullptr;
  orphan->RecalcComplexSoundGeometry();
  EXPECT_EQ(orphan->BadGeometryReason, "потеряно родительское помещение");

  // The element becomes the floor of the room above, at z 3, while the source's line still runs
  // level at z 1.5 and so never meets it.
  TSoundObj* floorSlab = OutThroughSouth(3, 1.5, 2);
  floorSlab->ParentRoomWall = nullptr;
  TFloor* upper = interiortest::AddPlainFloor(*b.body, Rect(0, 0, 20, 10), 3, 3);
  TRoom* above = AddRoom(*upper, Rect(1, 1, 9, 9), "above");
  floorSlab->ParentRoomFloorWall = above->RoomFloorWall.get();
  floorSlab->RecalcComplexSoundGeometry();
  EXPECT_EQ(floorSlab->BadGeometryReason, "Не обнаружена преграда (пол помещения)");
}

TEST_F(ComplexGeometry, TheQuickCheckRestoresDisabledOnlyWhenAllPasses) {
  TGap* window = south->MakeGap(1.5, 1.2, 2, 0.9);
  TSoundObj* snd = OutThroughSouth(3.75, 1.5, 2);
  snd->ParentRWGap = window;
  snd->Disabled = false;
  snd->CheckComplexSoundParentsLite();
  EXPECT_FALSE(snd->Disabled);
  // The window's top is at 0.9 + 1.2 = 2.1. Only the source point is moved; the measuring point
  // stays where it was.
  snd->PointGeometry()->pnt = MakeXYZ(3.75, -1, 2.5);  // above the window
  snd->CheckComplexSoundParentsLite();
  EXPECT_TRUE(snd->Disabled);
  snd->ParentRoom = nullptr;
  // The point is back at the height of the window, so the missing room is the only reason left for
  // the source to stay disabled.
  snd->PointGeometry()->pnt = MakeXYZ(3.75, -1, 1.5);
  snd->CheckComplexSoundParentsLite();
  EXPECT_TRUE(snd->Disabled);
}

TEST_F(ComplexGeometry, DistanceTextsMoveTheSourceAndItsPoint) {
  TSoundObj* snd = OutThroughSouth(3, 1.5, 2);
  // Set beforehand so that the call's effect on the flag can be seen even though the negative
  // distance is refused.
  snd->Disabled = true;
  snd->OnShiftComplexSound("-1");
  EXPECT_FALSE(snd->Disabled);
  EXPECT_POINT_NEAR(snd->PointGeometry()->pnt, MakeXYZ(3, -1, 1.5), 1e-12) << "only Disabled cleared";
  // A decimal comma is accepted. The new position is counted from the wall, 1 - 0.5 = 0.5, and not
  // from the previous place.
  snd->OnShiftComplexSound("0,5");
  EXPECT_DOUBLE_EQ(snd->ParentDeltaShift, 0.5);
  EXPECT_POINT_NEAR(snd->PointGeometry()->pnt, MakeXYZ(3, 0.5, 1.5), 1e-12);

  const double w = south->Props.Width;
  snd->OnShiftComplexMicrof("1");
  // The wall's width is added to the distance typed: 1 for the wall's line, w for its thickness
  // and 1 for the text.
  EXPECT_POINT_NEAR(snd->ComplexPoint, MakeXYZ(3, 2 + w, 1.5), 1e-12);
  EXPECT_EQ(snd->ComplexMicrof->Coord, snd->ComplexPoint);
  // Twenty metres would pass the room's far side at y = 9, so the point keeps its last good place.
  snd->OnShiftComplexMicrof("20");  // out of the room: refused
  EXPECT_POINT_NEAR(snd->ComplexPoint, MakeXYZ(3, 2 + w, 1.5), 1e-12);
}

TEST_F(ComplexGeometry, SlidingAlongAWindowStaysWithinIt) {
  TGap* window = south->MakeGap(1.5, 1.2, 2, 0.9);
  ASSERT_NE(window, nullptr);
  const TXYZ centre = MakeXYZ((window->Points[0].x + window->Points[1].x) / 2, 1, 1.5);
  TSoundObj* snd = OutThroughSouth(centre.x, centre.z, 2);
  snd->ParentRWGap = window;
  const TXYZ before = snd->PointGeometry()->pnt;
  // From the middle there is only 0.75 m to either side, so a slide of 2 leaves the window both
  // ways and nothing moves, not even up to the edge.
  snd->SlideComplexSound(2, 0);  // farther than the window is wide
  EXPECT_EQ(snd->PointGeometry()->pnt, before);
  snd->SlideComplexSound(-2, 0);
  EXPECT_EQ(snd->PointGeometry()->pnt, before);
  snd->SlideComplexSound(0.5, 0.3);
  // The first argument is measured along this unit vector, so the expected x holds whichever way
  // the window's points run.
  TXYZ u = SubtractXYZ(window->Points[0], window->Points[1]);
  NormalizeVector(u);
  EXPECT_POINT_NEAR(snd->PointGeometry()->pnt, MakeXYZ(before.x + 0.5 * u.x, before.y, before.z + 0.3), 1e-9);
  EXPECT_EQ(snd->ComplexMicrof->Coord, snd->ComplexPoint);
  EXPECT_NEAR(snd->ComplexPoint.x, before.x + 0.5 * u.x, 1e-9);
  // 1.8 + 5 is far above the window's top at 2.1, so the height reached by the previous slide
  // remains.
  snd->SlideComplexSound(0, 5);  // above the window: the height stays
  EXPECT_NEAR(snd->PointGeometry()->pnt.z, 1.8, 1e-9);
}

TEST_F(ComplexGeometry, APointSourceBecomesAnAreaOverItsSurface) {
  auto service = std::make_unique<platform::ScriptedUserInteraction>();
  // The raw pointer is taken before the service is moved into the scope, and stays usable as long
  // as the scope lives.
  platform::ScriptedUserInteraction* ui = service.get();
  platform::ScopedUserInteraction scope(std::move(service));
  TGap* window = south->MakeGap(1.5, 1.2, 2, 0.9);
  TSoundObj* snd = OutThroughSouth(3.75, 1.5, 0.4);
  snd->ParentRWGap = window;
  // An empty string means success; any other text is the reason for refusal.
  EXPECT_EQ(snd->ChangePointToSurface(), "");
  ASSERT_NE(snd->AreaGeometry(), nullptr);
  EXPECT_EQ(snd->GeomTip, kSoundArea);
  // The area's height equals the source's distance from the wall, 0.4, and its surface is the
  // window's 1.5 by 1.2.
  EXPECT_DOUBLE_EQ(snd->AreaGeometry()->Height, 0.4);
  EXPECT_NEAR(snd->AreaGeometry()->Surface, 1.8, 1e-9);
  EXPECT_TRUE(ui->Shown().empty());

  TSoundObj* lost = OutThroughSouth(3.75, 1.5, 0.4);
  // Without a wall there is no element to take a surface from, so the conversion must stop before
  // it replaces the point.
  lost->ParentRoomWall = nullptr;
  EXPECT_EQ(lost->ChangePointToSurface(), "Не удалось вычислить площадь источника!");
  EXPECT_NE(lost->PointGeometry(), nullptr) << "stays a point source";
  // The reason is only returned; showing it is left to the caller, so it is not told twice.
  EXPECT_TRUE(ui->Shown().empty()) << "the command tells";
}

}  // namespace
