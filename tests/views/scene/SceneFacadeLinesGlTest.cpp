// A real scene window under Xvfb over a building with a facade line of calculation points: the
// line's points show in fuchsia until they are made into calculation points. Set HG_GRAB_DIR to
// keep a picture of the window.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <memory>

#include "noise/model/MicrofsGrid.h"
#include "views/scene/SceneCamera.h"
#include "views/scene/SceneMath.h"
#include "views/scene/SceneView.h"
#include "views/scene/SceneViewer.h"
#include "views/scene/SceneWindowFixtures.h"
#include "world/bodies/Body.h"
#include "world/bodies/Wall.h"

namespace {

class SceneFacadeLinesWindowTest : public scenetest::ShownSceneWindowTest {
 protected:
  SceneFacadeLinesWindowTest() { NewWorld(); }
  ~SceneFacadeLinesWindowTest() override { CloseWindow(); }
  QImage Frame() { return form->GLSceneViewer1->grabFramebuffer(); }
  static bool IsFuchsia(QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) > 200; }
  // The facade wall of the body that faces -y.
  static TWall* SouthFacade(TBody& body) {
    for (const auto& wall : body.Walls)
      if (wall->tip == kWallFacade && wall->Normal.y < -0.99) return wall.get();
    return nullptr;
  }
  // The viewer's pixel of a world point.
  QPoint Pixel(const TXYZ& p) const {
    TVec3d screen;
    EXPECT_TRUE(form->GLSceneViewer1->CurrentProjection().SceneToScreen(ToVec3d(form->PointToScene(p)), screen));
    return {static_cast<int>(screen.x), static_cast<int>(screen.y)};
  }
  void Keep(const char* name) {
    if (const char* dir = std::getenv("HG_GRAB_DIR")) form->grab().save(QString::fromUtf8(dir) + "/" + name);
  }
};

TEST_F(SceneFacadeLinesWindowTest, AFacadeLineShowsItsPointsUntilTheyAreMade) {
  const TAXYZ plan{MakeXYZ(40, 40, 0), MakeXYZ(60, 40, 0), MakeXYZ(60, 60, 0), MakeXYZ(40, 60, 0)};
  TBody* house = world->AddSimpleHouse(0, 12, 90, plan, "дом");
  ASSERT_NE(house, nullptr);
  TWall* facade = SouthFacade(*house);
  ASSERT_NE(facade, nullptr);
  world->MicrofLines.push_back(std::make_unique<TMicrofsLine>(facade, 10));
  TMicrofsLine& line = *world->MicrofLines.back();
  line.SetFloorHeight(3);
  line.SetFloorCount(3);
  ASSERT_EQ(line.Points.size(), 3u);
  Show(640, 480);
  form->SetCurrentCamera(1);
  form->CameraToPoint(MakeXYZ(50, 50, 0));
  QCoreApplication::processEvents();

  // In plan the three points stand on one another, in front of the facade.
  const QPoint point = Pixel(line.Points.back());
  QImage image = Frame();
  Keep("scene-facade-line.png");
  EXPECT_TRUE(IsFuchsia(image.pixel(point))) << QColor(image.pixel(point)).name().toStdString();
  // Beside the point, outside the building, the background.
  const QPoint aside = point + QPoint(-30, 30);
  EXPECT_FALSE(IsFuchsia(image.pixel(aside)));

  line.MicsCreated = true;
  form->RefreshScene();
  image = Frame();
  EXPECT_FALSE(IsFuchsia(image.pixel(point))) << QColor(image.pixel(point)).name().toStdString();
}

}  // namespace
