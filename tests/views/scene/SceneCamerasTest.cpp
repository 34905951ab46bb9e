// The scene window's cameras as a person moves them, without drawing: zoom commands, wheel
// turns, the rotation timer, the camera target put over a point, the coordinate setters and the
// keypad commands typed into the viewer.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "factors/InsolationLib.h"
#include "platform/MainWindowServices.h"
#include "platform/NumberFormat.h"
#include "views/scene/SceneNavigation.h"
#include "views/scene/SceneViewTestSupport.h"
#include "views/scene/SceneWindowFixtures.h"
#include "views/scene/SceneViewer.h"
#include "world/WorldTestSupport.h"
#include "world/selection/WorldSelection.h"

namespace {

// Drives an undrawn window through its own handlers, with a recording main window in place of the
// real one so that tests can read the selection totals it keeps.
class SceneCamerasTest : public scenetest::RecordedSceneWindowTest {
 protected:
  SceneCamerasTest() {
    scenetest::SetHundredMetreBox(world);
    auto made = std::make_unique<platform::RecordingMainWindow>();
    // The raw pointer is taken before ownership moves into services, and it is good only as long
    // as services lives.
    mainWindow = made.get();
    services = std::make_unique<platform::ScopedMainWindowServices>(std::move(made));
    // The window opens last, when the world has its box and the main window services are already
    // installed.
    OpenWindow();
  }
  // Closing here matters because the members are destroyed after this body; otherwise the services
  // would go while the window was still open.
  ~SceneCamerasTest() override { CloseWindow(); }
  // Both helpers ask for the current camera on each call, so after SetCurrentCamera they read a
  // different one.
  double Distance() const { return form->CurrentCamera().DistanceToTarget(); }
  float Focal() const { return form->CurrentCamera().FocalLength(); }

  platform::RecordingMainWindow* mainWindow = nullptr;
  std::unique_ptr<platform::ScopedMainWindowServices> services;
};

TEST_F(SceneCamerasTest, ZoomingInThenOutLeavesFifteenSixteenthsInBothModes) {
  const double distance = Distance();
  form->DoZoom(25);
  // In 3D the percentage scales the distance: 1 - 0.25 = 0.75, then 0.75 · 1.25 = 0.9375.
  EXPECT_NEAR(Distance(), 0.75 * distance, 1e-4);
  form->DoZoom(-25);
  EXPECT_NEAR(Distance(), 0.9375 * distance, 1e-4);

  form->SetCurrentCamera(1);
  ASSERT_TRUE(form->is2D);
  const float focal = Focal();
  form->DoZoom(25);
  // In 2D the percentage scales the focal length, and the other way round: 1.25 first, then 1.25 ·
  // 0.75 = 0.9375. The plan therefore ends slightly zoomed out, whereas the 3D camera ends
  // slightly closer.
  EXPECT_NEAR(Focal(), 1.25f * focal, 1e-5);
  form->DoZoom(-25);
  EXPECT_NEAR(Focal(), 0.9375f * focal, 1e-5);
  // The 3D camera kept its distance meanwhile.
  form->SetCurrentCamera(0);
  EXPECT_FALSE(form->is2D);
  EXPECT_NEAR(Distance(), 0.9375 * distance, 1e-4);
}

TEST_F(SceneCamerasTest, WheelTurnsFollowTheTable) {
  struct Case {
    bool is2D;
    int delta;
    bool ctrl;
    double focalChange;     // 2D: added to the focal length
    double distanceFactor;  // 3D: times the distance
  };
  // In 2D a notch adds a fixed amount, seven times larger with Ctrl; in 3D it multiplies by 1.1 or
  // its inverse, and Ctrl makes no difference. The cases run on one window without a reset, so
  // each is measured against the values just before it.
  const Case cases[] = {
      {true, 120, true, 2.1, 1},       {true, -120, true, -2.1, 1},         {true, 120, false, 0.3, 1},
      {true, -120, false, -0.3, 1},    {false, 120, false, 0, 0.90909094},  {false, -120, false, 0, 1.1},
      {false, -120, true, 0, 1.1},
  };
  for (const Case& c : cases) {
    form->SetCurrentCamera(c.is2D ? 1 : 0);
    const float focal = Focal();
    const double distance = Distance();
    // Cleared for each case, so that the check below proves this very call set it.
    form->WasWeel = false;
    form->GLSceneViewer1MouseWheel(c.delta, c.ctrl);
    EXPECT_TRUE(form->WasWeel);
    if (c.is2D) {
      EXPECT_NEAR(Focal(), focal + c.focalChange, 1e-5) << c.delta << " ctrl " << c.ctrl;
    } else {
      EXPECT_NEAR(Distance() / distance, c.distanceFactor, 1e-6) << c.delta;
    }
  }
}

TEST_F(SceneCamerasTest, AWheelNotchOverTheViewerZooms) {
  const double distance = Distance();
  QWheelEvent notch(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  // Unlike the table test, this goes through Qt's event delivery and so covers the link from the
  // viewer to the handler. sendEvent returns after delivery, so the distance can be read at once.
  QCoreApplication::sendEvent(form->GLSceneViewer1, &notch);
  EXPECT_NEAR(Distance(), distance * 0.90909094, 1e-4);
}

TEST_F(SceneCamerasTest, TheRotationTimerTurnsTheCameraOnlyIn3D) {
  const TVec3d start = form->CurrentCamera().AbsolutePosition();
  const double distance = Distance();
  form->isRotateLeft = true;
  // The handler is called directly, so the test neither waits for the timer nor needs it running.
  form->RotateTimerTimer();
  const TVec3d turned = form->CurrentCamera().AbsolutePosition();
  EXPECT_GT(Length(turned - start), 1e-3);
  EXPECT_NEAR(Distance(), distance, 1e-4);
  form->SetCurrentCamera(1);
  const TVec3d plan = form->CurrentCamera().AbsolutePosition();
  // isRotateLeft is still set, so it is the plan mode alone that keeps the camera still.
  form->RotateTimerTimer();
  EXPECT_NEAR(Length(form->CurrentCamera().AbsolutePosition() - plan), 0, 1e-9);
  EXPECT_EQ(form->RotateTimer->interval(), 250);
  // Setting the rotation flag by itself does not start the timer.
  EXPECT_FALSE(form->RotateTimer->isActive());
}

TEST_F(SceneCamerasTest, AnUnknownCameraIndexKeepsTheCameraButRefreshes) {
  form->SetCurrentCamera(1);
  const TSceneNode* camera = form->GLSceneViewer1->Camera();
  // Counted after the switch to the plan camera, so that only the refresh caused by the unknown
  // index is measured.
  const int refreshes = log.Count("DrawDistances");
  form->SetCurrentCamera(3);
  EXPECT_EQ(form->GLSceneViewer1->Camera(), camera);
  EXPECT_TRUE(form->is2D);
  EXPECT_EQ(log.Count("DrawDistances"), refreshes + 1);
  // Index 2 is valid and selects the third camera, which does not count as a 2D one.
  form->SetCurrentCamera(2);
  EXPECT_EQ(form->GLSceneViewer1->Camera(), form->Tree.GLCamera3);
  EXPECT_FALSE(form->is2D);
}

TEST_F(SceneCamerasTest, TheTargetMovesOverAPointKeepingItsHeightAndTheCamerasOffset) {
  // This wrapper refers to the node rather than to a snapshot of its position, so the same object
  // reads the new place after the move.
  TSceneCamera camera = form->CurrentCamera();
  const TVec3d target = camera.TargetObject()->AbsolutePosition();
  const TVec3d offset = camera.AbsolutePosition() - target;
  form->CameraToPoint(MakeXYZ(80, 20, 60));
  const TVector3f s = form->PointToScene(MakeXYZ(80, 20, 60));
  const TVec3d moved = camera.TargetObject()->AbsolutePosition();
  EXPECT_NEAR(moved.x, s.x, 1e-5);
  EXPECT_NEAR(moved.y, s.y, 1e-5);
  // The point's height of 60 is dropped: x and y come from the point converted to scene
  // coordinates, while z stays that of the old target.
  EXPECT_NEAR(moved.z, target.z, 1e-9);
  const TVec3d newOffset = camera.AbsolutePosition() - moved;
  EXPECT_NEAR(Length(newOffset - offset), 0, 1e-5);
}

TEST_F(SceneCamerasTest, ABodyZoomsTheFirstViewOntoItsCentre) {
  TBody* body = world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(60, 70, 0), MakeXYZ(80, 90, 10)), false);
  // The body is given no window, yet the view of this form has to follow. Only the plan position
  // of the centre is compared, not its height.
  body->ZoomCamera();
  const TVec3d target = form->CurrentCamera().TargetObject()->AbsolutePosition();
  const TVector3f centre = form->PointToScene(body->BoundCentr);
  EXPECT_NEAR(target.x, centre.x, 1e-5);
  EXPECT_NEAR(target.y, centre.y, 1e-5);
}

TEST_F(SceneCamerasTest, CoordinateSettersTakeNumbersAndRefuseOtherTexts) {
  form->SetCameraZ("12.5");
  EXPECT_NEAR(form->CurrentCamera().AbsolutePosition().z, 12.5, 1e-6);
  form->SetTargetObjX("-3");
  EXPECT_NEAR(form->CurrentCamera().TargetObject()->AbsolutePosition().x, -3, 1e-6);
  // A text that is no number throws out of the setter, so a caller that passes on user input has
  // to handle EConvertError.
  EXPECT_THROW(form->SetCameraX("abc"), EConvertError);
}

TEST_F(SceneCamerasTest, KeypadPlusTenTimesIn2DRaisesTheFocalLengthByOne) {
  form->SetCurrentCamera(1);
  const float focal = Focal();
  for (int i = 0; i < 10; ++i) QTest::keyClick(form->GLSceneViewer1, Qt::Key_Plus, Qt::NoModifier);
  // Each press adds 0.1, so ten give 1.0; the tolerance allows for rounding in the float sums.
  EXPECT_NEAR(Focal(), focal + 1.0f, 1e-4);
  // Typed into the ground-factor edit, the same key is no camera command.
  QTest::keyClick(form->GEdit, Qt::Key_Plus, Qt::NoModifier);
  EXPECT_NEAR(Focal(), focal + 1.0f, 1e-4);
  EXPECT_EQ(form->GEdit->text(), "+");
  // And a sender other than the viewer is ignored.
  form->FormKeyPress(form->GEdit, '+');
  // FormKeyPress looks at the sender it is given, so even a direct call with the edit leaves the
  // focal length alone.
  EXPECT_NEAR(Focal(), focal + 1.0f, 1e-4);
}

TEST_F(SceneCamerasTest, KeypadMovesTheTargetIn2DAndTheCameraAroundItIn3D) {
  const TVec3d target = form->CurrentCamera().TargetObject()->AbsolutePosition();
  const double distance = Distance();
  form->FormKeyPress(form->GLSceneViewer1, '+');
  EXPECT_NEAR(Distance(), distance * 0.90909094, 1e-4);
  form->FormKeyPress(form->GLSceneViewer1, '-');
  // Minus multiplies by 1.1 and so cancels the plus before it, unlike the DoZoom percentages.
  EXPECT_NEAR(Distance(), distance, 1e-4);
  form->FormKeyPress(form->GLSceneViewer1, '6');
  // A turn around the target must keep the distance.
  EXPECT_NEAR(Distance(), distance, 1e-4);
  form->SetCurrentCamera(1);
  const TVec3d planTarget = form->CurrentCamera().TargetObject()->AbsolutePosition();
  form->FormKeyPress(form->GLSceneViewer1, '4');
  form->FormKeyPress(form->GLSceneViewer1, '2');
  const TVec3d moved = form->CurrentCamera().TargetObject()->AbsolutePosition();
  // The two presses together move the target by one unit along x and one along y; in plan mode the
  // same keys no longer turn the camera.
  EXPECT_NEAR(moved.x - planTarget.x, 1, 1e-6);
  EXPECT_NEAR(moved.y - planTarget.y, 1, 1e-6);
  (void)target;
}

TEST_F(SceneCamerasTest, ShiftKeysMoveTheSelectionAndShowTheSums) {
  TBody* body = world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(10, 10, 0), MakeXYZ(20, 20, 10)), false);
  AddToSelection(world, body, false, false);
  // The shifted keys act on the selection, so the body has to be the last selected one before any
  // key is sent.
  ASSERT_EQ(world.LastSelected, body);
  form->ShiftDown = true;
  const double x0 = body->BoundCentr.x;
  form->FormKeyPress(form->GLSceneViewer1, '4');
  EXPECT_NE(body->BoundCentr.x, x0);
  const std::string readout = form->Tree.ShiftText->Text().Text;
  // The expected text is built from the running total in the main window services. This ties the
  // readout to that total without fixing the size of a step.
  EXPECT_EQ(readout, "da = " + FormatFloat("0.00 °", mainWindow->SelectionSteps().AngleTotal));
  form->FormKeyPress(form->GLSceneViewer1, '8');
  const TXYZ sum = mainWindow->SelectionSteps().ShiftTotal;
  // After a shift the readout switches from the angle to the three sums, replacing the earlier
  // text rather than adding to it.
  EXPECT_EQ(form->Tree.ShiftText->Text().Text, "dx = " + FormatFloat("0.00", sum.x) + "  |  dy = " +
                                                   FormatFloat("0.00", sum.y) + "  |  dz = " + FormatFloat("0.00", sum.z));
}

TEST_F(SceneCamerasTest, TheReadoutOfAWindowDiagramWithAManualPointTellsItsHeightAboveTheSill) {
  TMeanSolarDiagramm diagram(MakeXYZ(50, 50, 12));
  diagram.SolarPoint = MakeXYZ(50, 50, 12);
  diagram.SetUseManualSolarPoint(true);
  TBody window(kBodyBuilding);
  // The diagram counts as a window's one through GapObj, and the sill height comes from the z of
  // GapDownCenterInnerPoint.
  diagram.GapObj = &window;
  diagram.GapDownCenterInnerPoint = MakeXYZ(50, 50, 10.75);
  world.LastSelected = &diagram;
  form->ShiftDown = true;
  form->FormKeyPress(form->GLSceneViewer1, '1');
  const std::string readout = form->Tree.ShiftText->Text().Text;
  // The point's height is read after the key press, so the expectation holds even if the key moved
  // it; at the starting height it would be 12 - 10.75 = 1.25.
  const std::string height = FormatFloat("0.00 м", diagram.SolarPoint.z - 10.75);
  // Only this part is searched for, since the readout may carry other text around it.
  EXPECT_NE(readout.find("\n\rВысота РТ над подоконником = " + height + "\n\rВремя инсоляции: " +
                         diagram.InsolationHourMin()),
            std::string::npos)
      << readout;
  // The diagram lives on the stack and dies before the fixture's world, so the selection must let
  // go of it here. The EXPECT above does not end the test, so this runs even when it fails.
  world.LastSelected = nullptr;
}

}  // namespace
