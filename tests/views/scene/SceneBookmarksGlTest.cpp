// A real scene window under Xvfb takes camera records as the bookmark and full-extent commands
// give them: the current camera and its target go where the record says, and the full extent
// sets both cameras with the plan camera unrolled.
#include <gtest/gtest.h>

#include <QTest>

#include "support/WindowGrab.h"
#include "views/scene/SceneCamera.h"
#include "views/scene/SceneView.h"
#include "views/scene/SceneWindowFixtures.h"

namespace {

class SceneBookmarksWindowTest : public scenetest::ShownSceneWindowTest {
 protected:
  SceneBookmarksWindowTest() { NewWorld(); }
};

void ExpectNear(const TXYZ& a, const TXYZ& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST_F(SceneBookmarksWindowTest, AnAppliedRecordIsTheCameraReadBack) {
  Show(640, 480);
  TGLSCameraPosition place;
  place.FocalLength = 120;
  place.CamPos = MakeXYZ(12, -8, 9);
  place.TargetPos = MakeXYZ(1, 2, 0.5);
  form->ApplyCameraPosition(place);
  const TGLSCameraPosition read = form->CameraPosition();
  EXPECT_FALSE(read.is2D);
  EXPECT_FLOAT_EQ(read.FocalLength, 120);
  ExpectNear(read.CamPos, place.CamPos);
  ExpectNear(read.TargetPos, place.TargetPos);

  // In plan mode the plan camera takes it.
  form->SetCurrentCamera(1);
  place.is2D = true;
  place.FocalLength = 4;
  place.CamPos = MakeXYZ(1, 2, 30);
  form->ApplyCameraPosition(place);
  const TGLSCameraPosition plan = form->CameraPosition();
  EXPECT_TRUE(plan.is2D);
  EXPECT_FLOAT_EQ(plan.FocalLength, 4);
  ExpectNear(plan.CamPos, place.CamPos);
}

TEST_F(SceneBookmarksWindowTest, TheFullExtentSetsBothCamerasAndUnrollsThePlanCamera) {
  Show(640, 480);
  form->SetCurrentCamera(1);
  form->Tree.GLCamera2->SetRollAngle(30);
  ASSERT_NE(form->Tree.GLCamera2->RollAngle(), 0.0F);
  form->ApplyFullExtent(world->FullExtent3D, world->FullExtent2D);
  EXPECT_EQ(form->Tree.GLCamera2->RollAngle(), 0.0F);
  const TGLSCameraPosition plan = form->CameraPosition();
  EXPECT_FLOAT_EQ(plan.FocalLength, world->FullExtent2D.FocalLength);
  ExpectNear(plan.CamPos, world->FullExtent2D.CamPos);
  form->SetCurrentCamera(0);
  const TGLSCameraPosition perspective = form->CameraPosition();
  EXPECT_FLOAT_EQ(perspective.FocalLength, world->FullExtent3D.FocalLength);
  ExpectNear(perspective.CamPos, world->FullExtent3D.CamPos);
  ExpectNear(perspective.TargetPos, world->FullExtent3D.TargetPos);
  QCoreApplication::processEvents();
  testsupport::KeepGrab(*form, "scene-full-extent");
}

}  // namespace
