// The world's sun-path diagram, and the insolation diagrams that follow their windows, rooms and
// bodies when they move or turn.

#include <gtest/gtest.h>

#include "factors/InsolationFixtures.h"
#include "platform/MainWindowServices.h"
#include "world/selection/WorldSelection.h"

using namespace insolationtest;

namespace {

TEST(WorldSunPath, InitSolarDiagrammMakesTheWorldsDiagramOnce) {
  TWorld world;
  world.BoundBox = {MakeXYZ(0, 0, 0), MakeXYZ(400, 300, 50)};
  world.BoundDelta = 100;
  InitSolarDiagramm(world);
  ASSERT_NE(world.SolarDiagramm, nullptr);
  TSolarDiagramm& d = *world.SolarDiagramm;
  EXPECT_TRUE(d.Visible);
  EXPECT_EQ(d.ParentWorld, &world);
  EXPECT_EQ(d.CalcType, TSolarDiagramm::kDeclinationKind);
  EXPECT_EQ(d.SolarPoint, MakeXYZ(50, 50, 0.1));
  EXPECT_DOUBLE_EQ(d.Lat(), 60);
  EXPECT_DOUBLE_EQ(d.Lon(), 30);
  EXPECT_DOUBLE_EQ(d.TimeZone(), 3);
  EXPECT_DOUBLE_EQ(d.Sklonenie(), 11.7);
  EXPECT_DOUBLE_EQ(d.DiagDateTime(), 42116) << "22 April 2015";
  EXPECT_DOUBLE_EQ(d.TicksHeightStep, 5);
  EXPECT_DOUBLE_EQ(d.DiagInterval(), 1);
  EXPECT_DOUBLE_EQ(d.DiagRayLength(), 10000);
  // With an interval of 1 the ticks run from 0 to 1440, both ends included, which makes 1441. Tick
  // 720 is the middle one, where the sun stands due south at 180 and its height is 90 - latitude +
  // declination = 90 - 60 + 11.7 = 41.7.
  ASSERT_EQ(d.SolarDiagrammTicks.size(), 1441u);
  EXPECT_NEAR(d.SolarDiagrammTicks[720].Vang, 41.7, 1e-9);
  EXPECT_DOUBLE_EQ(d.SolarDiagrammTicks[720].Hang, 180);

  // A second call recomputes the diagram there is and makes no other.
  d.SetLat(50);
  // The address is kept to show that the second call reuses the object. The latitude of 50 set
  // just before survives that call, so the middle tick rises to 51.7.
  TSolarDiagramm* before = world.SolarDiagramm.get();
  InitSolarDiagramm(world);
  EXPECT_EQ(world.SolarDiagramm.get(), before);
  EXPECT_NEAR(d.SolarDiagrammTicks[720].Vang, 90 - 50 + 11.7, 1e-9);
  EXPECT_EQ(d.SolarPoint, MakeXYZ(50, 50, 0.1));

  // The world's walk over its objects reaches it.
  bool visited = false;
  // The result is or-ed in, so objects visited after the diagram cannot reset the flag.
  world.ForEachObject([&](TWorldBasis& obj) { visited = visited || &obj == before; }, false);
  EXPECT_TRUE(visited);
}

// ---- Diagrams following what moves --------------------------------------------------------------

struct MovingWindow : SouthWindow {
  // The diagram is given the point (0, 0, 0), yet the tests find it at x = 2.95: a diagram tied to
  // a window takes its point from the window. The selection steps belong to the shared main
  // window, so they stay in force after the fixture unless put back.
  MovingWindow() {
    diagram = AddDiagramm(world(), MakeXYZ(0, 0, 0), window);
    diagram->DoRayCast();
    platform::MainWindow().SelectionSteps().MainDeltaShift = 5;
    platform::MainWindow().SelectionSteps().MainAngleShift = 90;
  }
  // Puts the shared steps back to their defaults, so that the 5 and the 90 do not leak into a test
  // that runs later.
  ~MovingWindow() {
    platform::MainWindow().SelectionSteps() = platform::TSelectionSteps{};
  }
  bodytest::RecordedMessages messages;
  TMeanSolarDiagramm* diagram = nullptr;
};

TEST(WorldInsolation, MovingABuildingRecastsItsWindowsDiagramAtTheMovedWindow) {
  MovingWindow site;
  EXPECT_NEAR(site.diagram->SolarPoint.x, 2.95, 1e-9);
  AddToSelection(site.world(), site.building.body, false, true);
  // Direction codes follow the numeric keypad: in these tests 6 moves along +x, 8 along +y and 2
  // along -y. The point goes to 2.95 + 5 = 7.95 and keeps its y and z.
  ShiftSelection(site.world(), 6, TSelectionTool::Plain, platform::MainWindow().SelectionSteps());
  EXPECT_NEAR(site.diagram->SolarPoint.x, 7.95, 1e-9);
  EXPECT_NEAR(site.diagram->SolarPoint.y, 0.1, 1e-9);
  EXPECT_NEAR(site.diagram->SolarPoint.z, 1.65, 1e-9);
  EXPECT_GT(site.diagram->InsolationTime(), 0);
}

TEST(WorldInsolation, MovingARoomRecastsTheDiagramsOfItsWindows) {
  MovingWindow site;
  AddToSelection(site.world(), site.building.body, false, true);
  AddToSelection(site.world(), site.room, false, true);
  // The building is selected too, so the test first makes sure that the room is the last selected
  // object.
  ASSERT_EQ(site.world().LastSelected, site.room);
  ShiftSelection(site.world(), 8, TSelectionTool::Plain, platform::MainWindow().SelectionSteps());
  // The room moved 5 m north, deep into the building: its window no longer lies on the facade.
  EXPECT_NEAR(site.diagram->GapStopInnerPoint.y, 5.2, 1e-9);
  EXPECT_EQ(site.diagram->InsolationTime(), 0) << "the window's limits are off the building's outline";
}

TEST(WorldInsolation, TurningARoomRecastsTheDiagramsOfItsWindows) {
  MovingWindow site;
  const int southTime = site.diagram->InsolationTime();
  AddToSelection(site.world(), site.building.body, false, true);
  AddToSelection(site.world(), site.room, false, true);
  RotateSelection(site.world(), true, TSelectionTool::Plain, platform::MainWindow().SelectionSteps());
  // A quarter turn about the room's centre: the window's wall now runs north-south.
  EXPECT_NEAR(site.diagram->GapStopInnerPoint.x - site.diagram->GapStartInnerPoint.x, 0, 1e-9);
  // The window's 1.5 width has passed from x to y. The absolute value leaves open which end comes
  // first after the turn.
  EXPECT_NEAR(std::abs(site.diagram->GapStopInnerPoint.y - site.diagram->GapStartInnerPoint.y), 1.5, 1e-9);
  EXPECT_GT(Distance2D(site.diagram->SolarPoint, MakeXYZ(2.95, 0.1, 1.65)), 1);
  EXPECT_NE(site.diagram->InsolationTime(), southTime);
}

TEST(WorldInsolation, AMovedWindowTakesItsDiagramAlong) {
  MovingWindow site;
  site.window->XShift = 2.7;
  // No selection and no explicit ray cast is involved: recalculating the window is enough to carry
  // the point from 2.95 to 3.95.
  site.window->Recalc();
  EXPECT_NEAR(site.diagram->SolarPoint.x, 3.95, 1e-9);
  EXPECT_GT(site.diagram->InsolationTime(), 0);
}

TEST(WorldInsolation, TheKeysMoveASitePointAndSlideAWindowsPoint) {
  MovingWindow site;
  TMeanSolarDiagramm* free = AddDiagramm(site.world(), MakeXYZ(30, -20, 1.5));
  AddToSelection(site.world(), free, false, true);
  // Set to true so that the check after the shift proves that the shift itself cleared it.
  site.world().Saved = true;
  ShiftSelection(site.world(), 6, TSelectionTool::Plain, platform::MainWindow().SelectionSteps());
  EXPECT_EQ(free->SolarPoint, MakeXYZ(35, -20, 1.5));
  EXPECT_EQ(free->InsolationTime(), 709) << "recast";
  EXPECT_FALSE(site.world().Saved);

  // Steps of 0.25 keep the point near the window: x goes to 2.95 + 0.25 = 3.2, then y goes to 0.1
  // - 0.25 = -0.15 and back to 0.1. One more step north would give 0.35, but the point is held at
  // 0.1.
  platform::MainWindow().SelectionSteps().MainDeltaShift = 0.25;
  site.diagram->SetUseManualSolarPoint(true);
  AddToSelection(site.world(), site.diagram, false, true);
  ShiftSelection(site.world(), 6, TSelectionTool::Plain, platform::MainWindow().SelectionSteps());
  EXPECT_NEAR(site.diagram->SolarPoint.x, 3.2, 1e-9) << "along the wall";
  ShiftSelection(site.world(), 2, TSelectionTool::Plain, platform::MainWindow().SelectionSteps());
  EXPECT_NEAR(site.diagram->SolarPoint.y, -0.15, 1e-9) << "south, out of the facade";
  ShiftSelection(site.world(), 8, TSelectionTool::Plain, platform::MainWindow().SelectionSteps());
  EXPECT_NEAR(site.diagram->SolarPoint.y, 0.1, 1e-9);
  ShiftSelection(site.world(), 8, TSelectionTool::Plain, platform::MainWindow().SelectionSteps());
  EXPECT_NEAR(site.diagram->SolarPoint.y, 0.1, 1e-9) << "never inside the window block's inner face";
  EXPECT_NEAR(site.diagram->SolarPoint.x, 3.2, 1e-9);
}

TEST(WorldInsolation, DeletingAWindowDeletesItsDiagram) {
  MovingWindow site;
  // After this call site.window and site.diagram must not be read, so the test asks the manager
  // for its count instead.
  site.wall->DeleteGap(site.window);
  EXPECT_EQ(site.world().SolarManager->DiagrammsCount(), 0);
}

}  // namespace
