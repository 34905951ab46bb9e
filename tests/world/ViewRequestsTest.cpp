// What the world and bodies do for the windows: the relief redrawn in the colour scheme chosen,
// and the camera of the first view pointed at a body.
#include <gtest/gtest.h>

#include <memory>

#include "platform/MainWindowServices.h"
#include "world/Architect.h"
#include "world/ArchitectColorSheme.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/Body.h"

namespace {

// A scene window that notes whether the relief asked to be rebuilt when it was repainted.
class ReliefWatchingMirror : public worldtest::RecordingMirror {
 public:
  explicit ReliefWatchingMirror(TWorld& world) : RecordingMirror(world, true), world_(world) {}
  void RepaintMirror() override {
    RecordingMirror::RepaintMirror();
    rebuildAsked = world_.Relief != nullptr && world_.Relief->NeedRebuild;
  }
  bool rebuildAsked = false;

 private:
  TWorld& world_;
};

class ViewRequestsTest : public ::testing::Test {
 protected:
  ViewRequestsTest() {
    auto made = std::make_unique<platform::RecordingMainWindow>();
    window = made.get();
    scoped = std::make_unique<platform::ScopedMainWindowServices>(std::move(made));
  }
  platform::RecordingMainWindow* window = nullptr;
  std::unique_ptr<platform::ScopedMainWindowServices> scoped;
  TWorld world;
};

TEST_F(ViewRequestsTest, TheWorldRedrawsItsReliefInTheSchemeChosen) {
  ReliefWatchingMirror view(world);
  SetColorSheme(world, 3);
  EXPECT_EQ(world.Params.ColorShemeIDX, 3);
  EXPECT_EQ(view.repaints, 0);

  TBody* relief = world.AddBody(worldtest::MakeBox(kBodyRelief, MakeXYZ(0, 0, 0), MakeXYZ(10, 10, 1)), false);
  world.Relief = relief;
  relief->NeedRebuild = false;
  SetColorSheme(world, 5);
  EXPECT_EQ(world.Params.ColorShemeIDX, 5);
  EXPECT_EQ(view.repaints, 1);
  EXPECT_TRUE(view.rebuildAsked);
  EXPECT_FALSE(relief->NeedRebuild);
  EXPECT_TRUE(window->ColorShemeQueries().empty()) << "the world chooses nothing itself";
}

// A view that notes where its camera was sent.
class CameraMirror : public worldtest::RecordingMirror {
 public:
  explicit CameraMirror(TWorld& world) : RecordingMirror(world, true) {}
  void CameraToPoint(const TXYZ& p) override { targets.push_back(p); }
  std::vector<TXYZ> targets;
};

TEST_F(ViewRequestsTest, ABodyPointsTheCameraOfTheWorldsFirstViewAtItsCentre) {
  TBody* body = world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(10, 20, 0), MakeXYZ(30, 40, 12)), false);
  body->ZoomCamera();  // no view: nothing happens
  CameraMirror first(world);
  CameraMirror second(world);
  body->ZoomCamera();
  ASSERT_EQ(first.targets.size(), 1u);
  EXPECT_TRUE(second.targets.empty());
  EXPECT_DOUBLE_EQ(first.targets[0].x, body->BoundCentr.x);
  EXPECT_DOUBLE_EQ(first.targets[0].y, body->BoundCentr.y);
  EXPECT_DOUBLE_EQ(first.targets[0].z, body->BoundCentr.z);
}

}  // namespace
