// A real scene window under Xvfb over a large raster underlay: the picture's colour shows at the
// underlay's centre; hidden and shown again, its texture is built again. Set HG_GRAB_DIR to keep
// a picture of the window.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "support/TestPaths.h"
#include "support/WindowGrab.h"
#include "views/scene/SceneCamera.h"
#include "views/scene/SceneMath.h"
#include "views/scene/SceneView.h"
#include "views/scene/SceneViewer.h"
#include "views/scene/SceneWindowFixtures.h"
#include "views/scene/UnderlayDrawing.h"
#include "world/Rasters.h"

namespace {

class UnderlayWindowTest : public scenetest::ShownSceneWindowTest {
 protected:
  UnderlayWindowTest() { NewWorld(); }
  ~UnderlayWindowTest() override { CloseWindow(); }
  QImage Frame() { return form->GLSceneViewer1->grabFramebuffer(); }
  QPoint Pixel(const TXYZ& p) const {
    TVec3d screen;
    EXPECT_TRUE(form->GLSceneViewer1->CurrentProjection().SceneToScreen(ToVec3d(form->PointToScene(p)), screen));
    return {static_cast<int>(screen.x), static_cast<int>(screen.y)};
  }
  void Keep(const char* name) {
    testsupport::KeepGrab(*form, name);
  }
  // A picture of one colour, the left half red and the right half green.
  std::string Picture() const {
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(QColor(220, 20, 20));
    for (int y = 0; y < 32; ++y)
      for (int x = 32; x < 64; ++x) image.setPixel(x, y, qRgb(20, 200, 20));
    const std::string path = (dir / "plan.jpg").string();
    EXPECT_TRUE(image.save(QString::fromStdString(path), "JPEG", 100));
    return path;
  }
  static bool IsRed(QRgb c) { return qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90; }
  static bool IsGreen(QRgb c) { return qGreen(c) > 140 && qRed(c) < 90 && qBlue(c) < 90; }

  testsupport::TempDir dir;
};

TEST_F(UnderlayWindowTest, TheUnderlayShowsItsPictureAndIsBuiltAgainAfterHiding) {
  world->BigTextures.push_back(std::make_unique<TTexture>(Picture(), world));
  TTexture& underlay = *world->BigTextures.back();
  underlay.Alfa = 1;
  Show(640, 480);
  form->SetCurrentCamera(1);
  form->CameraToPoint(MakeXYZ(50, 50, 0));
  QCoreApplication::processEvents();
  QImage image = Frame();

  // Laid over the world's 100 m box in the picture's proportions at its first drawing.
  ASSERT_TRUE(underlay.Inited);
  EXPECT_DOUBLE_EQ(underlay.RealWidth, 100);
  EXPECT_DOUBLE_EQ(underlay.RealHeight, 50);
  Keep("scene-underlay");
  const QPoint left = Pixel(MakeXYZ(25, 25, underlay.DownLeft.z));
  const QPoint right = Pixel(MakeXYZ(75, 25, underlay.DownLeft.z));
  EXPECT_TRUE(IsRed(image.pixel(left))) << QColor(image.pixel(left)).name().toStdString();
  EXPECT_TRUE(IsGreen(image.pixel(right))) << QColor(image.pixel(right)).name().toStdString();

  underlay.Visible = false;
  form->RefreshScene();
  image = Frame();
  EXPECT_FALSE(IsRed(image.pixel(left)));
  EXPECT_EQ(UnderlayTextures().EntryCount(underlay), 0u);

  underlay.Visible = true;
  form->RefreshScene();
  image = Frame();
  EXPECT_GE(UnderlayTextures().EntryCount(underlay), 1u);
  EXPECT_TRUE(IsRed(image.pixel(left))) << QColor(image.pixel(left)).name().toStdString();
}

}  // namespace
