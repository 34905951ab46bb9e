/*
 * Checks the camera wrapper and the projection as plain arithmetic, with no window. Each test
 * builds its own scene tree, so it starts from the tree's initial cameras, both of which sit over
 * a target at the origin. A camera object writes through to the tree node it wraps, and a
 * projection built afterwards from that node and a viewport size works with the new values.
 * GLCamera1 is the perspective camera, with its focal length measured in pixels, and GLCamera2 is
 * the orthographic plan camera.
 */
#include "views/scene/SceneCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "views/scene/SceneTree.h"

namespace {

void ExpectNear(const TVec3d& a, const TVec3d& b, double tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(SceneCamera, ThePerspectiveFieldOfViewFollowsTheFocalLengthAndTheSmallerSide) {
  TSceneTree tree;
  const TSceneProjection landscape(*tree.GLCamera1, 747, 558);
  EXPECT_NEAR(landscape.FieldOfView(), 113.388, 0.001);
  const TSceneProjection portrait(*tree.GLCamera1, 558, 900);
  EXPECT_NEAR(portrait.FieldOfView(), 113.388, 0.001) << "the smaller side is the width";
  // With half the smaller side as the focal length the angle is 2·atan(279 / 279) = 90 degrees.
  // The temporary camera is enough, because the setting stays in the node.
  TSceneCamera(*tree.GLCamera1).SetFocalLength(558 / 2.0f);
  EXPECT_NEAR(TSceneProjection(*tree.GLCamera1, 747, 558).FieldOfView(), 90, 1e-3);
}

TEST(SceneCamera, AFocalLengthOfZeroOrLessBecomesOne) {
  TSceneTree tree;
  TSceneCamera camera(*tree.GLCamera2);
  for (float f : {0.0f, -3.0f}) {
    camera.SetFocalLength(f);
    EXPECT_EQ(camera.FocalLength(), 1.0f);
  }
  camera.SetFocalLength(7.5f);
  EXPECT_EQ(camera.FocalLength(), 7.5f);
}

TEST(SceneCamera, TurningAndZoomingBackReturnsTheCamera) {
  TSceneTree tree;
  TSceneCamera camera(*tree.GLCamera1);
  const TVec3d start = camera.AbsolutePosition();
  const double distance = camera.DistanceToTarget();
  camera.MoveAroundTarget(0, 30);
  EXPECT_NEAR(camera.DistanceToTarget(), distance, 1e-4);
  // Without this check a turn that did nothing would pass the round trip below.
  EXPECT_GT(Length(camera.AbsolutePosition() - start), 10) << "the turn moved it";
  EXPECT_NEAR(camera.AbsolutePosition().z, start.z, 1e-4) << "a turn keeps the height";
  camera.MoveAroundTarget(0, -30);
  ExpectNear(camera.AbsolutePosition(), start, 1e-4);

  camera.AdjustDistanceToTarget(1.1);
  EXPECT_NEAR(camera.DistanceToTarget(), distance * 1.1, 1e-4);
  // The factors multiply, so 1.1 · (1 / 1.1) = 1 and the camera comes back; a step of 0.9 would
  // leave it at 0.99 of the distance.
  camera.AdjustDistanceToTarget(1 / 1.1);
  ExpectNear(camera.AbsolutePosition(), start, 1e-4);
}

TEST(SceneCamera, APitchRaisesTheCameraAndStopsShortOfThePole) {
  TSceneTree tree;
  TSceneCamera camera(*tree.GLCamera1);
  const double distance = camera.DistanceToTarget();
  const double z0 = camera.AbsolutePosition().z;
  camera.MoveAroundTarget(3, 0);
  EXPECT_GT(camera.AbsolutePosition().z, z0);
  // The pitch is far beyond a quarter turn, so this reaches the limit whatever the starting angle
  // was.
  camera.MoveAroundTarget(500, 0);
  const TVec3d p = camera.AbsolutePosition();
  EXPECT_NEAR(Length(p), distance, 1e-3);
  EXPECT_LT(p.z, distance) << "never straight over the target";
  // The horizontal offset stays above a hundredth of the distance, which is roughly 0.6 degrees
  // off the vertical, so the view keeps a defined heading.
  EXPECT_GT(std::hypot(p.x, p.y), 0.01 * distance);
}

TEST(SceneCamera, MovingTheTargetMovesTheCameraWithIt) {
  TSceneTree tree;
  TSceneCamera camera(*tree.GLCamera1);
  const TVec3d before = camera.AbsolutePosition();
  camera.MoveTarget(TVec3d{2, -3, 1});
  ExpectNear(camera.AbsolutePosition(), before + TVec3d{2, -3, 1}, 1e-5);
  EXPECT_NEAR(camera.DistanceToTarget(), Length(before), 1e-4);
}

TEST(SceneCamera, TheOrthographicExtentHalvesWhenTheFocalLengthDoubles) {
  TSceneTree tree;
  TSceneCamera camera(*tree.GLCamera2);
  const auto visibleHeight = [&] {
    // The projection is built anew on each call so that it takes up the focal length set in
    // between.
    const TSceneProjection p(*tree.GLCamera2, 800, 600);
    return Length(p.ScreenToScene(400, 0, 0.5) - p.ScreenToScene(400, 600, 0.5));
  };
  EXPECT_NEAR(visibleHeight(), 20, 1e-6) << "the scene cube across the smaller side at focal 2.5";
  camera.SetFocalLength(5);
  // At focal length 2.5 the 600 pixels cover 20 units, 30 pixels per unit; at 5 it is 60 pixels
  // per unit, hence 10 units.
  EXPECT_NEAR(visibleHeight(), 10, 1e-6);
}

TEST(SceneCamera, ThePlanCameraLooksDownWithNorthUp) {
  TSceneTree tree;
  const TSceneProjection p(*tree.GLCamera2, 800, 600);
  TVec3d screen;
  ASSERT_TRUE(p.SceneToScreen(TVec3d{0, 5, 0}, screen));
  EXPECT_NEAR(screen.x, 400, 1e-6);
  // Five units at 30 pixels each are 150 pixels, subtracted because screen y grows downwards.
  EXPECT_NEAR(screen.y, 300 - 150, 1e-6) << "+y is up on the screen";
  ASSERT_TRUE(p.SceneToScreen(TVec3d{5, 0, 0}, screen));
  EXPECT_NEAR(screen.x, 550, 1e-6);
}

TEST(SceneCamera, WorldToScreenToWorldAtTheDepthRoundTrips) {
  TSceneTree tree;
  for (TSceneNode* node : {tree.GLCamera1, tree.GLCamera2}) {
    const TSceneProjection p(*node, 747, 558);
    for (const TVec3d& point : {TVec3d{0, 0, 0}, TVec3d{-7.5, 3.25, 1}, TVec3d{9, -9, -2}}) {
      TVec3d screen;
      ASSERT_TRUE(p.SceneToScreen(point, screen));
      // The depth that SceneToScreen leaves in screen.z is what picks the point on the ray, so it
      // has to be handed back unchanged.
      ExpectNear(p.ScreenToScene(screen.x, screen.y, screen.z), point, 1e-6);
    }
  }
}

TEST(SceneCamera, APointBehindTheCameraHasNoScreenPosition) {
  TSceneTree tree;
  const TSceneProjection p(*tree.GLCamera1, 800, 600);
  TVec3d screen;
  EXPECT_FALSE(p.SceneToScreen(TVec3d{60, 90, 90}, screen));
}

TEST(SceneCamera, TheScreenRayMeetsThePlaneZeroUnderTheCentreAtTheTarget) {
  TSceneTree tree;
  const TSceneProjection p(*tree.GLCamera1, 800, 600);
  TVec3d point;
  ASSERT_TRUE(p.ScreenToPlaneZ(400, 300, 0, point));
  ExpectNear(point, TVec3d{0, 0, 0}, 1e-9);
}

TEST(SceneCamera, AnImageTwiceTheViewportShowsTheSameView) {
  TSceneTree tree;
  const TSceneProjection screen(*tree.GLCamera1, 400, 300);
  // The last argument scales the pixel focal length along with the image; doubling the size alone
  // would widen the perspective view.
  const TSceneProjection image(*tree.GLCamera1, 800, 600, 2);
  TVec3d a, b;
  ASSERT_TRUE(screen.SceneToScreen(TVec3d{3, -2, 1}, a));
  ASSERT_TRUE(image.SceneToScreen(TVec3d{3, -2, 1}, b));
  EXPECT_NEAR(b.x, 2 * a.x, 1e-6);
  EXPECT_NEAR(b.y, 2 * a.y, 1e-6);
  // A tile of the image is the same view cut out.
  const TSceneProjection tile = image.Tile(500, 100, 200, 300);
  TVec3d c;
  ASSERT_TRUE(tile.SceneToScreen(TVec3d{3, -2, 1}, c));
  EXPECT_NEAR(c.x, b.x - 500, 1e-6);
  EXPECT_NEAR(c.y, b.y - 100, 1e-6);
  EXPECT_EQ(tile.TileLeft(), 500);
  // A tile still reports the width of the whole image, not its own.
  EXPECT_EQ(tile.FullWidth(), 800);
}

TEST(SceneCamera, ScreenDeltasBecomeVectorsInThePlane) {
  TSceneTree tree;
  TSceneCamera camera(*tree.GLCamera2);
  // The third argument is the scene length of one pixel: 10 · 0.5 = 5 along +x.
  const TVec3d right = camera.ScreenDeltaToVector(10, 0, 0.5, TVec3d{0, 0, 1});
  ExpectNear(right, TVec3d{5, 0, 0}, 1e-6);
  const TVec3d down = camera.ScreenDeltaToVector(0, 4, 0.5, TVec3d{0, 0, 1});
  // A positive y delta points down the screen, which is -y in the plan: 4 · 0.5 = 2.
  ExpectNear(down, TVec3d{0, -2, 0}, 1e-6);
}

TEST(SceneCamera, TransformationChangedAsksForAFrame) {
  TSceneTree tree;
  int frames = 0;
  tree.Graph.OnChanged = [&frames] { ++frames; };
  TSceneCamera(*tree.GLCamera1).TransformationChanged();
  EXPECT_EQ(frames, 1);
}

}  // namespace
