// A real scene window under Xvfb moved and saved as a person does: wheel notches and keypad
// keys over the viewer, and the scene written as an image twice the viewport's size.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>
#include <cstdlib>
#include <memory>

#include "support/TestPaths.h"
#include "views/drawings/editor/ImgParams.h"
#include "views/scene/SceneBuilders.h"
#include "views/scene/SceneCamera.h"
#include "views/scene/SceneView.h"
#include "views/scene/SceneViewTestSupport.h"
#include "views/scene/SceneViewer.h"
#include "views/scene/SceneWindowFixtures.h"
#include "world/WorldTestSupport.h"

namespace {

// Sends wheel and key events to a shown scene window and reads the outcome from the camera's
// distance to its target, or from the pixels of a saved picture. The world is made in the
// constructor, so a test can add bodies before it calls Show. The zoom tests take the distance
// after Show and compare later distances with it as products of step factors.
class SceneNavigationWindowTest : public scenetest::ShownSceneWindowTest {
 protected:
  SceneNavigationWindowTest() { NewWorld(); }
  double Distance() const { return form->CurrentCamera().DistanceToTarget(); }
  // Writes a picture only when HG_GRAB_DIR is set, so an ordinary run leaves none behind.
  void Grab(const QImage& image, const char* name) {
    if (const char* dir = std::getenv("HG_GRAB_DIR")) image.save(QString::fromUtf8(dir) + "/" + name);
  }
};

TEST_F(SceneNavigationWindowTest, WheelNotchesOverTheViewerChangeTheDistanceAsTheTableSays) {
  Show(700, 500);
  const double start = Distance();
  const QPoint centre = form->GLSceneViewer1->rect().center();
  for (int i = 0; i < 2; ++i) {
    // An angle delta of 120 is one notch of a common wheel. sendEvent delivers it before
    // returning, so the distance can be read at once.
    QWheelEvent away(centre, form->GLSceneViewer1->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(form->GLSceneViewer1, &away);
  }
  // Each notch away multiplies the distance by about 1/1.1, so two leave about 0.826 of the start.
  EXPECT_NEAR(Distance(), start * 0.90909094 * 0.90909094, 1e-4);
  QWheelEvent towards(centre, form->GLSceneViewer1->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(form->GLSceneViewer1, &towards);
  // One notch back multiplies by 1.1 and undoes one of the two, leaving about 0.909 of the start.
  EXPECT_NEAR(Distance(), start * 0.90909094 * 0.90909094 * 1.1, 1e-4);
  EXPECT_TRUE(form->WasWeel);
}

TEST_F(SceneNavigationWindowTest, KeypadPlusTypedIntoTheViewerZoomsButNotIntoTheGroundFactorEdit) {
  Show(700, 500);
  const double start = Distance();
  form->GLSceneViewer1->setFocus();
  QTest::keyClick(form->GLSceneViewer1, Qt::Key_Plus);
  EXPECT_NEAR(Distance(), start * 0.90909094, 1e-4);
  // A second zoom step would bring the distance to about 0.826 of the start, so the unchanged
  // 0.909 shows that the edit's key did not reach the camera.
  QTest::keyClick(form->GEdit, Qt::Key_Plus);
  EXPECT_NEAR(Distance(), start * 0.90909094, 1e-4);
}

TEST_F(SceneNavigationWindowTest, AnImageTwiceTheViewportShowsTheBodyAtTwiceItsProjectedPixel) {
  TBody* body = world->AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(40, 40, 0), MakeXYZ(60, 60, 20)), false);
  body->Visible = true;
  // The low byte of the colour is red, hence the high red and low blue expected below.
  body->FaceColor = 0x0000FF;
  body->Alfa = 1;
  Show(640, 480);
  form->SetCurrentCamera(1);
  form->CameraToPoint(MakeXYZ(50, 50, 0));
  QCoreApplication::processEvents();
  const QSize viewport = form->ViewportSize();
  const TSceneProjection projection = form->GLSceneViewer1->CurrentProjection();
  TVec3d pixel;
  // The middle of the roof, projected at the viewport's own scale.
  ASSERT_TRUE(projection.SceneToScreen(ToVec3d(form->PointToScene(MakeXYZ(50, 50, 20))), pixel));
  testsupport::TempDir dir;
  const std::string file = (dir / "scene.bmp").string();
  form->AskPictureFile = [&] { return std::optional<TPictureFile>(TPictureFile{file, false}); };
  // The size dialog is left at its first size and scaled twice by its factor.
  form->ShowImgParams = [](TImgParamsForm& dialog) {
    dialog.ScaleEdit->setValue(2);
    return true;
  };
  form->SaveSceneToFile();
  const QImage image(QString::fromStdString(file));
  ASSERT_EQ(image.size(), viewport * 2);
  Grab(image, "scene-image-twice.png");
  // Doubling comes before truncation, so 100.6 is read at 201, not 200.
  const QRgb c = image.pixel(static_cast<int>(pixel.x * 2), static_cast<int>(pixel.y * 2));
  EXPECT_GT(qRed(c), 150) << qRed(c) << " " << qGreen(c) << " " << qBlue(c);
  EXPECT_LT(qBlue(c), 100);
  // Far from the body the background stays white.
  const QRgb corner = image.pixel(5, 5);
  EXPECT_GT(qGreen(corner), 200);
}

}  // namespace
