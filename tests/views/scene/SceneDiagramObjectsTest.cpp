// The scene objects of sun-path diagrams, read from the scene graph of a real window: the rays of
// the sunlit and shaded runs, the grey shading, the durations and the title.
#include <gtest/gtest.h>

#include "core/VectorMath.h"
#include "factors/InsolationLib.h"
#include "views/scene/SceneObjectsTestSupport.h"

namespace {

using scenetest::ChildTagged;
using scenetest::NodesOf;
using scenetest::TextsOf;

THiddenSector Sector(bool hidden, int begin, int end) {
  THiddenSector sector;
  sector.isHidden = hidden;
  sector.begIdx = begin;
  sector.endIdx = end;
  return sector;
}

class SceneDiagramObjectsTest : public ::testing::Test {
 protected:
  SceneDiagramObjectsTest() {
    world.MakeDefaultsCurrent();
    auto made = std::make_unique<TMeanSolarDiagramm>(MakeXYZ(50, 50, 10));
    diagram = made.get();
    diagram->Visible = true;
    diagram->Name = "Окно 1";
    diagram->SolarPoint = MakeXYZ(50, 50, 10);
    diagram->SetSceneRayLength(30);
    world.SolarManager->AddDiagramm(std::move(made));
  }
  TSceneNode* Cube() { return ChildTagged(*view.Form().Tree.SolarCube, diagram); }
  const TSceneNode& Rays() { return *NodesOf(*Cube(), TSceneNodeKind::Lines).at(0); }
  int Count(const std::string& prefix) {
    int n = 0;
    for (const std::string& t : TextsOf(*Cube())) n += t.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  TWorld world;
  TMeanSolarDiagramm* diagram = nullptr;
  scenetest::SceneObjectsWorld view{world};
};

TEST_F(SceneDiagramObjectsTest, OneSunlitRunShowsTwoRaysAndItsDuration) {
  diagram->HiddenSectors = {Sector(false, 8 * 60, 13 * 60 + 30)};
  view.Form();
  EXPECT_EQ(Rays().Lines().Nodes.size(), 4u);
  EXPECT_EQ(Count("Инсоляция: "), 1);
  EXPECT_EQ(Count("Инсоляция: 05:30"), 1);
  EXPECT_EQ(NodesOf(*Cube(), TSceneNodeKind::Mesh).at(0)->Mesh().Vertices.size(), 0u);
  // The title at the solar point, with the total insolation.
  const std::vector<std::string> texts = TextsOf(*Cube());
  EXPECT_EQ(texts.back(), "Окно 1 (" + diagram->InsolationHourMin() + ")");
  // Rays R long towards the sun.
  const TXYZ end = view.Form().SceneToPoint(Rays().Lines().Nodes[1]);
  EXPECT_NEAR(Distance3D(end, diagram->SolarPoint), 30, 1e-3);
}

TEST_F(SceneDiagramObjectsTest, AShadedRunBetweenTwoSunlitOnesIsGreyedWithItsOwnRays) {
  THiddenSector shaded = Sector(true, 10 * 60, 11 * 60);
  shaded.track = {MakeXYZ(20, 80, 40), MakeXYZ(51, 52, 12)};
  shaded.begHr = 10;
  shaded.endHr = 2.5;
  diagram->HiddenSectors = {Sector(false, 8 * 60, 10 * 60), shaded, Sector(false, 11 * 60, 14 * 60)};
  view.Form();
  // The first and the last sunlit rays, two for the shaded run.
  const auto& nodes = Rays().Lines().Nodes;
  ASSERT_EQ(nodes.size(), 8u);
  EXPECT_EQ(Count("Инсоляция: "), 2);
  EXPECT_EQ(Count("Затенение: 01:00"), 1);
  EXPECT_EQ(NodesOf(*Cube(), TSceneNodeKind::Mesh).at(0)->Mesh().Vertices.size(), 3u);
  // The track's end 3 m from the point still gives a ray 30 m long.
  const TXYZ far = view.Form().SceneToPoint(nodes[5]);
  EXPECT_NEAR(Distance3D(far, diagram->SolarPoint), 30, 1e-3);
  const TXYZ near = view.Form().SceneToPoint(nodes[3]);
  EXPECT_NEAR(Distance3D(near, MakeXYZ(20, 80, 40)), 0, 1e-3);
  EXPECT_EQ(Count(diagram->SolarMinuteToString(10 * 60, true) + " - Hр = 10"), 1);
  EXPECT_EQ(Count(diagram->SolarMinuteToString(11 * 60, true) + " - Hр = 2.5"), 1);
}

TEST_F(SceneDiagramObjectsTest, TheDiagramIsRedrawnAtEveryRefreshInItsSelectedLook) {
  diagram->HiddenSectors = {Sector(false, 8 * 60, 9 * 60)};
  view.Form();
  diagram->Selected = true;
  diagram->HiddenSectors.push_back(Sector(false, 12 * 60, 13 * 60));
  view.Form().RefreshScene();
  EXPECT_EQ(Count("Инсоляция: "), 2);
  scenetest::ExpectColor(Rays().Lines().LineColor, 1, 1, 0, 1);
  diagram->Visible = false;
  view.Form().RefreshScene();
  EXPECT_FALSE(Cube()->Visible);
}

}  // namespace
