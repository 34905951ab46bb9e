// The cameras fitted to a box: each box of a table shown whole on viewports of several shapes,
// its farthest corner at the margin, from the directions the scene's cameras look from.

#include "views/scene/SceneNavigation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "views/scene/SceneTree.h"

namespace {

// The pixel box of the box's corners as the camera shows them on the viewport; false when a
// corner is behind the camera.
bool PixelBox(const TSceneNode& camera, const scenenav::TSceneBox& box, int width, int height, double& left,
              double& top, double& right, double& bottom) {
  const TSceneProjection projection(camera, width, height);
  left = top = 1e300;
  right = bottom = -1e300;
  for (int i = 0; i < 8; ++i) {
    const TVec3d corner{(i & 1) != 0 ? box.Max.x : box.Min.x, (i & 2) != 0 ? box.Max.y : box.Min.y,
                        (i & 4) != 0 ? box.Max.z : box.Min.z};
    TVec3d screen;
    if (!projection.SceneToScreen(corner, screen)) return false;
    left = std::min(left, screen.x);
    right = std::max(right, screen.x);
    top = std::min(top, screen.y);
    bottom = std::max(bottom, screen.y);
  }
  return true;
}

TEST(SceneFitting, EachBoxIsShownWholeAndFillsTheViewportUpToItsMargin) {
  const scenenav::TSceneBox boxes[] = {
      {{-10, -10, -0.2}, {10, 10, 1.5}},  // a district: wide and low
      {{2, -1, 0}, {6, 9, 3}},            // a long building off the middle
      {{-0.5, -0.5, 0}, {0.5, 0.5, 8}},   // a tower
  };
  const struct {
    int width, height;
  } viewports[] = {{800, 600}, {400, 900}, {1200, 300}};
  for (const bool plan : {false, true}) {
    for (const auto& box : boxes) {
      for (const auto& viewport : viewports) {
        SCOPED_TRACE(testing::Message() << (plan ? "plan " : "perspective ") << box.Max.x << " " << box.Max.z << " "
                                        << viewport.width << "x" << viewport.height);
        TSceneTree tree;
        TSceneNode& node = plan ? *tree.GLCamera2 : *tree.GLCamera1;
        TSceneCamera camera(node);
        const TVec3d direction = Normalized(camera.AbsolutePosition() - camera.TargetObject()->AbsolutePosition());
        scenenav::FitBox(camera, box, viewport.width, viewport.height);
        // The target in the box's middle, the camera in the direction it had from it.
        const TVec3d target = camera.TargetObject()->AbsolutePosition();
        EXPECT_NEAR(target.x, (box.Min.x + box.Max.x) / 2, 1e-5);
        EXPECT_NEAR(target.y, (box.Min.y + box.Max.y) / 2, 1e-5);
        EXPECT_NEAR(target.z, (box.Min.z + box.Max.z) / 2, 1e-5);
        EXPECT_NEAR(Dot(Normalized(camera.AbsolutePosition() - target), direction), 1, 1e-6);
        double left = 0, top = 0, right = 0, bottom = 0;
        ASSERT_TRUE(PixelBox(node, box, viewport.width, viewport.height, left, top, right, bottom));
        EXPECT_GE(left, -0.5);
        EXPECT_GE(top, -0.5);
        EXPECT_LE(right, viewport.width + 0.5);
        EXPECT_LE(bottom, viewport.height + 0.5);
        // The corner farthest out from the viewport's middle at the margin; seen without
        // perspective the box stands in the middle.
        if (plan) {
          EXPECT_NEAR((left + right) / 2, viewport.width / 2.0, 1.5);
          EXPECT_NEAR((top + bottom) / 2, viewport.height / 2.0, 1.5);
        }
        const double halfW = viewport.width / 2.0;
        const double halfH = viewport.height / 2.0;
        const double reach = std::max({(halfW - left) / halfW, (right - halfW) / halfW, (halfH - top) / halfH,
                                       (bottom - halfH) / halfH});
        EXPECT_NEAR(reach, scenenav::kFitFill, 0.01);
      }
    }
  }
}

}  // namespace
