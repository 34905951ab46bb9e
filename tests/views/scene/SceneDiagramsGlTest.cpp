// A real scene window under Xvfb showing a sun-path diagram in plan: the duration of a sunlit run
// is written between its two rays. Set HG_GRAB_DIR to keep a picture of the window.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <memory>

#include "core/VectorMath.h"
#include "factors/InsolationLib.h"
#include "views/scene/SceneMath.h"
#include "views/scene/SceneView.h"
#include "views/scene/SceneViewer.h"
#include "views/scene/SceneWindowFixtures.h"

namespace {

// Draws one solar diagram twice in a shown plan-view window, first with a sunlit run and then
// without it, and compares the red pixels near the place where the run's label belongs. The
// fixture hands the diagram to the world and keeps a plain pointer to it, through which the test
// changes the run. The camera stays put between the two grabs, so one label pixel serves both
// pictures.
TXYZ Mid(const TXYZ& a, const TXYZ& b) {
  return MakeXYZ((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
}

class SceneDiagramsWindowTest : public scenetest::ShownSceneWindowTest {
 protected:
  SceneDiagramsWindowTest() {
    NewWorld();
    auto made = std::make_unique<TMeanSolarDiagramm>(MakeXYZ(50, 50, 0));
    diagram = made.get();
    diagram->Visible = true;
    diagram->Name = "Окно";
    diagram->SolarPoint = MakeXYZ(50, 50, 0);
    diagram->SetSceneRayLength(40);
    diagram->TextHeight = 3;
    // The low byte holds red here, so the text is red and the rays are blue. The two must stay
    // distinct, because RedAround counts red pixels only.
    diagram->TextColor = 0x0000FF;  // red
    diagram->LineColor = 0xFF0000;  // blue
    world->SolarManager->AddDiagramm(std::move(made));
  }
  ~SceneDiagramsWindowTest() override { CloseWindow(); }

  static THiddenSector SunlitRun(int begin, int end) {
    THiddenSector run;
    run.isHidden = false;
    run.begIdx = begin;
    run.endIdx = end;
    return run;
  }
  QPoint Pixel(const TXYZ& p) const {
    TVec3d screen;
    EXPECT_TRUE(form->GLSceneViewer1->CurrentProjection().SceneToScreen(ToVec3d(form->PointToScene(p)), screen));
    return {static_cast<int>(screen.x), static_cast<int>(screen.y)};
  }
  // Red text pixels within the square of that half side around the pixel.
  static int RedAround(const QImage& image, const QPoint& centre, int half) {
    int count = 0;
    for (int y = centre.y() - half; y <= centre.y() + half; ++y)
      for (int x = centre.x() - half; x <= centre.x() + half; ++x) {
        // Near an edge the square reaches past the picture, where QImage::pixel has no valid
        // coordinate to read.
        if (!image.rect().contains(x, y)) continue;
        const QRgb c = image.pixel(x, y);
        count += qRed(c) > 150 && qGreen(c) < 100 && qBlue(c) < 100 ? 1 : 0;
      }
    return count;
  }
  void Keep(const char* name) {
    if (const char* dir = std::getenv("HG_GRAB_DIR")) form->grab().save(QString::fromUtf8(dir) + "/" + name);
  }

  TMeanSolarDiagramm* diagram = nullptr;
};

TEST_F(SceneDiagramsWindowTest, TheDurationOfASunlitRunIsWrittenBetweenItsRays) {
  // The run goes from index 480 to 810; the same two indexes pick the sun points of its rays
  // below.
  const int begin = 8 * 60;
  const int end = 13 * 60 + 30;
  diagram->HiddenSectors = {SunlitRun(begin, end)};
  Show(640, 480);
  form->SetCurrentCamera(1);
  form->CameraToPoint(MakeXYZ(50, 50, 0));
  QCoreApplication::processEvents();

  const TXYZ o = diagram->SolarPoint;
  const double R = diagram->SceneRayLength();
  const TXYZ label = Mid(PointAlongLine(o, diagram->SunPoint(begin), R / 2), PointAlongLine(o, diagram->SunPoint(end), R / 2));
  const QPoint at = Pixel(label);
  const QImage withRun = form->GLSceneViewer1->grabFramebuffer();
  Keep("scene-insolation-diagram.png");

  // The same diagram without the run keeps only its title.
  diagram->HiddenSectors.clear();
  form->RedrawSolarDiagramm(diagram);
  form->RefreshScene();
  const QImage withoutRun = form->GLSceneViewer1->grabFramebuffer();
  const int written = RedAround(withRun, at, 20);
  const int left = RedAround(withoutRun, at, 20);
  // The margin covers title pixels that fall into the square: with 12 left, at least 43 are
  // needed.
  EXPECT_GT(written, left + 30) << written << " red pixels with the run, " << left << " without";
}

}  // namespace
