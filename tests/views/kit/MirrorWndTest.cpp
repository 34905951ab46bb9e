// The mapping of a window between the world's cube and its drawing cube, and the world's active
// window found among its views.

#include "views/kit/MirrorWnd.h"

#include <gtest/gtest.h>

#include <vector>

#include "world/Architect.h"
#include "world/WorldTestSupport.h"

namespace {

// The box has a side of 200 and the drawing cube runs from -10 to 10, so x = 150 becomes (150 -
// 100) / 200 * 20 - 10 = -5. Each case is also mapped back.
TEST(MirrorWnd, TheWorldCubeMapsOntoTheDrawingCube) {
  TWorld world;
  worldtest::RecordingMirror view(world, true);
  view.GLBoundBox = {MakeXYZ(100, 200, -50), MakeXYZ(300, 400, 150)};
  view.GLDelta = 10;
  view.GLBoundDelta = 200;
  const struct {
    TXYZ world;
    TXYZ cube;
  } cases[] = {
      {{100, 200, -50}, {-10, -10, -10}},
      {{300, 400, 150}, {10, 10, 10}},
      {{200, 300, 50}, {0, 0, 0}},
      {{150, 400, -50}, {-5, 10, -10}},
  };
  for (const auto& c : cases) {
    const TXYZ cube = view.PointToGL(c.world);
    EXPECT_NEAR(cube.x, c.cube.x, 1e-12);
    EXPECT_NEAR(cube.y, c.cube.y, 1e-12);
    EXPECT_NEAR(cube.z, c.cube.z, 1e-12);
    const TXYZ back = view.GLToPoint(c.cube);
    EXPECT_NEAR(back.x, c.world.x, 1e-9);
    EXPECT_NEAR(back.y, c.world.y, 1e-9);
    EXPECT_NEAR(back.z, c.world.z, 1e-9);
  }
  EXPECT_EQ(ActiveViewPointToGL(world, MakeXYZ(1, 2, 3)), MakeXYZ(1, 2, 3)) << "no active view: unchanged";
  world.ActiveWnd = &view;
  // With an active view the helper uses that view's mapping, so the cube's centre becomes the
  // centre of the box.
  EXPECT_EQ(ActiveViewGLToPoint(world, MakeXYZ(0, 0, 0)), MakeXYZ(200, 300, 50));
  world.RemoveMirror(&view);
  // Removing the active view also clears ActiveWnd, so the world keeps no pointer to a view that
  // has left.
  EXPECT_EQ(world.ActiveWnd, nullptr);
}

// A view of the world that is no window.
class PlainObserver : public TWorldObserver {
 public:
  void CloseMirror() override {}
  void WriteLetOutFailure(const std::string&) override {}
};

// The two recording views appear among the world's views without an explicit AddMirror, while the
// plain observer has to be added by hand.
TEST(MirrorWnd, TheWorldsWindowsAreFoundAmongItsViews) {
  TWorld world;
  worldtest::RecordingMirror scene(world, true);
  PlainObserver plain;
  world.AddMirror(&plain);
  worldtest::RecordingMirror plan(world, false);
  EXPECT_EQ(ActiveMirror(world), nullptr) << "none active";
  world.ActiveWnd = &plan;
  EXPECT_EQ(ActiveMirror(world), &plan);
  world.ActiveWnd = &plain;
  EXPECT_EQ(ActiveMirror(world), nullptr) << "the active view is no window";
  // The windows come in the order they joined, and the observer that joined between them is
  // skipped.
  EXPECT_EQ(Mirrors(world), (std::vector<TMirrorWnd*>{&scene, &plan}));
  world.RemoveMirror(&plain);
}

}  // namespace
