// Sliding a composite source along its window or wall, and the room it finds beyond.

#include <gtest/gtest.h>

#include "platform/MainWindowServices.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/selection/WorldSelection.h"

using namespace interiortest;

namespace {

class CompositeSlideTest : public ::testing::Test {
 protected:
  CompositeSlideTest() {
    floor = AddPlainFloor(*building.body, Rect(0, 0, 20, 10), 3, 2.7);
    a = AddRoom(*floor, Rect(0, 0, 4, 5), "a");
    b = AddRoom(*floor, Rect(4, 0, 8, 2.5), "b");
    d = AddRoom(*floor, Rect(4, 2.5, 8, 5), "d");
  }
  TSoundObj* Composite(const TXYZ& at, const TXYZ& complexPoint) {
    TSoundObj* sound = AddComplexSound(building.world, *a, at);
    sound->ComplexPoint = complexPoint;
    sound->ParentPoint = complexPoint;
    return sound;
  }
  BuildingWorld building{20, 10, 12};
  TFloor* floor = nullptr;
  TRoom* a = nullptr;
  TRoom* b = nullptr;
  TRoom* d = nullptr;
};

}  // namespace

TEST_F(CompositeSlideTest, AlongAWindowOnTheFacade) {
  TGap* window = a->RoomWalls[0]->MakeGap(2, 1.5, 1, 0.5);  // (1, 0, 3.5) .. (3, 0, 5)
  TSoundObj* sound = Composite({2, -0.3, 4}, {2, 0.3, 4});
  sound->ParentRWGap = window;
  sound->ParentRoomWall = a->RoomWalls[0].get();
  TMyVertex* vertex = sound->PointGeometry();

  sound->SlideComplexSound(0.5, 0);  // towards the window's first corner
  EXPECT_NEAR(vertex->pnt.x, 1.5, 1e-9);
  EXPECT_NEAR(sound->ComplexPoint.x, 1.5, 1e-9);
  EXPECT_NEAR(sound->ParentPoint.x, 1.5, 1e-9);
  EXPECT_FALSE(sound->Disabled);
  // Beyond the window outdoors: the facade behind the source is found again.
  EXPECT_NE(sound->ParentFace, nullptr);
  sound->SlideComplexSound(3, 0);  // past the window's end
  EXPECT_NEAR(vertex->pnt.x, 1.5, 1e-9);
  sound->SlideComplexSound(-1, 0.5);
  EXPECT_NEAR(vertex->pnt.x, 2.5, 1e-9);
  EXPECT_NEAR(vertex->pnt.z, 4.5, 1e-9);
  sound->SlideComplexSound(0, 1);  // above the window
  EXPECT_NEAR(vertex->pnt.z, 4.5, 1e-9);
}

TEST_F(CompositeSlideTest, AlongAWallIntoTheNextRoom) {
  TRoomWall* east = a->RoomWalls[1].get();  // (4, 0) -> (4, 5)
  TSoundObj* sound = Composite({4.3, 2, 4}, {3.7, 2, 4});
  sound->ParentRoomWall = east;
  sound->ComplexRoom = b;
  b->InSounds.push_back(sound);

  sound->SlideComplexSound(-1, 0);  // away from the wall's start
  EXPECT_NEAR(sound->PointGeometry()->pnt.y, 3, 1e-9);
  EXPECT_EQ(sound->ComplexRoom, d);
  EXPECT_TRUE(b->InSounds.empty());
  EXPECT_EQ(d->InSounds, std::vector<TSoundObj*>{sound});
  sound->SlideComplexSound(-2.5, 0);  // past the wall's end
  EXPECT_NEAR(sound->PointGeometry()->pnt.y, 3, 1e-9);

  // The selection moves it by the shift step along the wall.
  platform::ScopedMainWindowServices window(std::make_unique<platform::RecordingMainWindow>());
  platform::MainWindow().SelectionSteps().MainDeltaShift = 0.5;
  AddToSelection(building.world, sound, false, true);
  ShiftSelection(building.world, 6, TSelectionTool::Plain, platform::MainWindow().SelectionSteps());
  EXPECT_NEAR(sound->PointGeometry()->pnt.y, 2.5, 1e-9);
  ShiftSelection(building.world, 8, TSelectionTool::Plain, platform::MainWindow().SelectionSteps());
  EXPECT_NEAR(sound->PointGeometry()->pnt.z, 4.5, 1e-9);
}

TEST_F(CompositeSlideTest, OnASlabOnlyWhileTheCompanionStaysInTheRoom) {
  TSoundObj* sound = Composite({2, 2, 2.8}, {2, 2, 3.1});
  sound->ParentRoomFloorWall = a->RoomFloorWall.get();
  sound->SlideComplexSound(1, 1);
  EXPECT_NEAR(sound->PointGeometry()->pnt.x, 3, 1e-9);
  EXPECT_NEAR(sound->ComplexPoint.y, 3, 1e-9);
  sound->SlideComplexSound(5, 0);  // the companion would leave the room
  EXPECT_NEAR(sound->PointGeometry()->pnt.x, 3, 1e-9);
  // Under the slab no room holds the source.
  EXPECT_EQ(sound->ComplexRoom, nullptr);
  EXPECT_FALSE(sound->Disabled);

  TFloorGap* opening = a->RoomFloorWall->MakeGap({{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}});
  sound->ParentFloorGap = opening;
  sound->SlideComplexSound(-0.5, 0);
  EXPECT_NEAR(sound->PointGeometry()->pnt.x, 3, 1e-9);
}
