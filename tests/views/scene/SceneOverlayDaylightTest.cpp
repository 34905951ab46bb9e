// The overlay of daylight rays, room cuts and insolation points on the recording painter.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/VectorMath.h"

#include "daylight/DaylightResults.h"
#include "daylight/GapRays.h"
#include "daylight/KEOSector.h"
#include "factors/InsolationLib.h"
#include "views/scene/SceneObjectsTestSupport.h"
#include "views/scene/ScenePainter.h"
#include "world/bodies/InteriorFixtures.h"

namespace {

using Kind = TPainterCall::Kind;
using scenetest::ExpectColor;

// The world holds one building with a storey and a 10 by 5 m room that is the last selected one.
// It starts without windows; tests add one when they need it, then count and colour the calls the
// overlay makes.
class SceneOverlayDaylightTest : public ::testing::Test {
 protected:
  SceneOverlayDaylightTest() {
    storey = interiortest::AddPlainFloor(*building.body, interiortest::Rect(0, 0, 20, 10), 0, 3);
    room = interiortest::AddRoom(*storey, interiortest::Rect(0, 0, 10, 5), "Комната", 3);
    room->CalcPoint = MakeXYZ(5, 2, 0);
    building.world.LastSelectedRoom = room;
  }
  TGap* AddWindow() {
    // The wall owns the opening through a unique_ptr, so the returned pointer stays valid when
    // more openings are added and the vector grows.
    TRoomWall* wall = room->RoomWalls.front().get();
    wall->Gaps.push_back(std::make_unique<TGap>(wall));
    return wall->Gaps.back().get();
  }
  std::vector<TPainterCall> Draw(const std::function<void(TSceneViewForm&)>& draw) {
    return scenetest::OverlayDraws(view.Form(), draw);
  }
  // A facade sector with one sub-sector and a sky sector, from the ray origin (5, 2, 1).
  TGapRays Rays(TGap* gap) {
    TGapRays rays;
    rays.Room = room;
    rays.Gap = gap;
    // The room spans y from 0 to 5, so the rays start inside it and end outside, at y = -20.
    rays.RaySector.BegPnt = MakeXYZ(5, 2, 1);
    rays.RaySector.RightPnt = MakeXYZ(15, -20, 1);
    rays.RaySector.LeftPnt = MakeXYZ(-5, -20, 1);
    TSector facade;
    facade.Poly = {MakeXYZ(0, -20, 0), MakeXYZ(10, -20, 0), MakeXYZ(10, -25, 0)};
    facade.Front = {MakeXYZ(0, -20, 0), MakeXYZ(10, -20, 0)};
    facade.CRightPnt = MakeXYZ(10, -20, 0);
    facade.CLeftPnt = MakeXYZ(0, -20, 0);
    facade.DownPnt = MakeXYZ(5, -20, 0);
    facade.UpPnt = MakeXYZ(5, -20, 12);
    // The sub-sector is the strip of sky above the facade: the facade reaches from 0 to 12 m, the
    // strip from 12 to 20 m.
    TSubSector sub;
    sub.isSpace = true;
    sub.RightPnt = MakeXYZ(10, -20, 0);
    sub.LeftPnt = MakeXYZ(0, -20, 0);
    sub.DownPnt = MakeXYZ(5, -20, 12);
    sub.UpPnt = MakeXYZ(5, -20, 20);
    // The braces copy sub, and the facade is copied in the same way below, so each must be
    // complete before it is stored.
    facade.SubSectors = {sub};
    rays.SecBodies = {facade};
    // The sky sector lies beside the facade, at x from 12 to 15 where the facade ends at 10, so
    // the two can be told apart.
    TSector sky;
    sky.BegPnt = rays.RaySector.BegPnt;
    sky.RightPnt = MakeXYZ(15, -20, 0);
    sky.LeftPnt = MakeXYZ(12, -20, 0);
    sky.DownPnt = MakeXYZ(13, -20, 5);
    sky.UpPnt = MakeXYZ(13, -20, 30);
    rays.SecSpace = {sky};
    return rays;
  }

  // Declared before view, which is built on this world and must be destroyed before it.
  interiortest::BuildingWorld building{20, 10, 6};
  TFloor* storey = nullptr;
  TRoom* room = nullptr;
  scenetest::SceneObjectsWorld view{building.world};
};

TEST_F(SceneOverlayDaylightTest, TheRoomsCalculationPointShowsOnlyWithWindowsAndTurnsYellowWhileMoved) {
  EXPECT_TRUE(Draw([](TSceneViewForm& f) { f.DDrawKEOCalcPoint(); }).empty());
  AddWindow();
  auto draws = Draw([](TSceneViewForm& f) { f.DDrawKEOCalcPoint(); });
  ASSERT_EQ(draws.size(), 1u);
  ExpectColor(draws[0].color, 1, 0, 0, 1);
  EXPECT_NEAR(view.Form().SceneToPoint(draws[0].vertices[0].Position).z, 0.1, 1e-4);
  // A height of 0.8 puts the point at 0.8, not 0.9, so the 0.1 seen before is not an amount added
  // to the height.
  room->CalcPointHeight = 0.8;
  view.Form().ActiveOperation = TWorldOperations::wMoveCalcPoint;
  draws = Draw([](TSceneViewForm& f) { f.DDrawKEOCalcPoint(); });
  ExpectColor(draws[0].color, 1, 1, 0, 1);
  EXPECT_NEAR(view.Form().SceneToPoint(draws[0].vertices[0].Position).z, 0.8, 1e-4);
}

TEST_F(SceneOverlayDaylightTest, TickedRaysDrawTheFacadeSectorOrTheSkyPyramid) {
  TGap* gap = AddWindow();
  TGapRaysSelection& selection = RaysSelection(building.world);
  // The two numbers after the rays pick a facade sector and a sky sector by index; -1 picks none.
  selection.RaysArray = {{Rays(gap), 0, -1}};
  auto draws = Draw([](TSceneViewForm& f) { f.DDrawGapRaysArray(); });
  // Outline, facade line, four sides of the facade rectangle; no pyramid.
  ASSERT_EQ(draws.size(), 6u);
  ExpectColor(draws[0].color, 0, 0, 0, 1);
  ExpectColor(draws[1].color, 1, 0, 0, 1);
  for (int i = 2; i < 6; ++i) ExpectColor(draws[i].color, 1, 0, 0, 1);
  // With both picked, the six facade lines come first and the eight of the sky pyramid follow from
  // index 6, the first of them blue.
  selection.RaysArray = {{Rays(gap), 0, 0}};
  draws = Draw([](TSceneViewForm& f) { f.DDrawGapRaysArray(); });
  ASSERT_EQ(draws.size(), 14u);
  ExpectColor(draws[6].color, 0, 0, 1, 1);
  // The pyramid alone has the same eight lines, now yellow instead of blue.
  selection.RaysArray = {{Rays(gap), -1, 0}};
  draws = Draw([](TSceneViewForm& f) { f.DDrawGapRaysArray(); });
  ASSERT_EQ(draws.size(), 8u);
  for (const auto& d : draws) ExpectColor(d.color, 1, 1, 0, 1);
  selection.RaysArray = {{Rays(gap), -1, -1}};
  EXPECT_TRUE(Draw([](TSceneViewForm& f) { f.DDrawGapRaysArray(); }).empty());
}

TEST_F(SceneOverlayDaylightTest, RoomCutsShowOnlyForSelectedWindowsColouredBySide) {
  TGap* gap = AddWindow();
  TGapRays cut = Rays(gap);
  cut.BodyIDX = 0;
  cut.SpaceIDX = -1;
  // The room keeps its own copy of the cut, so later changes must go through HorizCuts and not
  // through the local variable.
  HorizCuts(*room) = {cut};
  // Selecting the room is not enough; the cut appears once the window it belongs to is selected
  // too.
  building.world.Selection = {room};
  EXPECT_TRUE(Draw([this](TSceneViewForm& f) { f.DDrawRoomCuts(room); }).empty());
  building.world.Selection = {room, gap};
  auto draws = Draw([this](TSceneViewForm& f) { f.DDrawRoomCuts(room); });
  // The view sector, outline, facade line, the two lines of the facade, two triangles of three.
  ASSERT_EQ(draws.size(), 1u + 2 + 2 + 6);
  ExpectColor(draws[0].color, 0, 0, 1, 0.2f);
  EXPECT_TRUE(draws[0].primitive == TScenePrimitive::LineStrip);
  // The plan triangle of the sky sub-sector: yellow seen from one side, aqua from the other.
  const TSubSector& sub = cut.SecBodies[0].SubSectors[0];
  // The sign tells from which side the triangle is seen. It is computed from the same points as
  // the drawing, so the test does not fix which side these coordinates give.
  const bool front = CrossSum3D(cut.RaySector.BegPnt, sub.RightPnt, sub.LeftPnt) > 0;
  // Index 5 is the first line of the plan triangle, after the view sector, the outline, the facade
  // line and the two facade lines.
  ExpectColor(draws[5].color, front ? 1 : 0, 1, front ? 0 : 1, 1);
  // Swapping two corners reverses the turn of the triangle, so the other colour must appear.
  std::swap(HorizCuts(*room)[0].SecBodies[0].SubSectors[0].RightPnt, HorizCuts(*room)[0].SecBodies[0].SubSectors[0].LeftPnt);
  draws = Draw([this](TSceneViewForm& f) { f.DDrawRoomCuts(room); });
  ExpectColor(draws[5].color, front ? 0 : 1, 1, front ? 1 : 0, 1);
}

TEST_F(SceneOverlayDaylightTest, InsolationPointsShowWhenVisibleAndYellowWhenSelected) {
  TMeanSolarDiagramm diagram(MakeXYZ(5, 5, 5));
  diagram.SolarPoint = MakeXYZ(5, 5, 5);
  diagram.Visible = false;
  EXPECT_TRUE(Draw([&](TSceneViewForm& f) { f.DDrawMeanSolarDiagram(&diagram); }).empty());
  diagram.Visible = true;
  // Calling at(0) makes a missing draw fail the test with an exception, where plain indexing would
  // read past the end.
  ExpectColor(Draw([&](TSceneViewForm& f) { f.DDrawMeanSolarDiagram(&diagram); }).at(0).color, 1, 0, 0, 1);
  diagram.Selected = true;
  ExpectColor(Draw([&](TSceneViewForm& f) { f.DDrawMeanSolarDiagram(&diagram); }).at(0).color, 1, 1, 0, 1);
}

TEST_F(SceneOverlayDaylightTest, PickedRaysDrawOnlyTheirSubSectorWithTheWindowLinesAndStrongerBackColours) {
  TGap* gap = AddWindow();
  TGapRays picked = Rays(gap);
  picked.BodyIDX = 0;
  picked.SpaceIDX = -1;
  // With -1 no sub-sector is picked, so its two triangles are left out.
  picked.SecIDX = -1;
  // Nothing while another room is the last selected one.
  building.world.LastSelectedRoom = nullptr;
  view.Form().SelectedGapRay = picked;
  EXPECT_TRUE(Draw([](TSceneViewForm& f) { f.DDrawSelectedGapRay(); }).empty());
  building.world.LastSelectedRoom = room;
  // No view sector; outline, facade line, the two facade lines and the two window lines.
  auto draws = Draw([](TSceneViewForm& f) { f.DDrawSelectedGapRay(); });
  ASSERT_EQ(draws.size(), 6u);
  ExpectColor(draws[0].color, 0, 0, 0, 1);
  ExpectColor(draws[4].color, 1, 1, 0, 1);
  ExpectColor(draws[5].color, 0, 128.0f / 255, 0, 1);
  // With its sub-sector: both triangles; the back of a sky sub-sector is red in plan and lime
  // upright.
  picked.SecIDX = 0;
  TSubSector& sub = picked.SecBodies[0].SubSectors[0];
  // Both triangles are turned so that their back is seen, whichever way the points lay before;
  // only then are the colours checked below certain.
  if (CrossSum3D(picked.RaySector.BegPnt, sub.RightPnt, sub.LeftPnt) > 0) std::swap(sub.RightPnt, sub.LeftPnt);
  if (CrossSum3D(picked.RaySector.BegPnt, sub.DownPnt, sub.UpPnt) > 0) std::swap(sub.DownPnt, sub.UpPnt);
  // The form holds its own copy, so the changed rays must be assigned again.
  view.Form().SelectedGapRay = picked;
  draws = Draw([](TSceneViewForm& f) { f.DDrawSelectedGapRay(); });
  // The six lines from before, then three of the plan triangle from index 6 and three of the
  // upright one from index 9.
  ASSERT_EQ(draws.size(), 12u);
  ExpectColor(draws[6].color, 1, 0, 0, 1);
  ExpectColor(draws[9].color, 0, 1, 0, 1);
  // The window's gap gone: nothing.
  view.Form().SelectedGapRay.Gap = nullptr;
  EXPECT_TRUE(Draw([](TSceneViewForm& f) { f.DDrawSelectedGapRay(); }).empty());
}

TEST_F(SceneOverlayDaylightTest, TheSunPathDiagramDrawsRaysToItsSunlitEndsAndItsShadedRuns) {
  TSolarDiagramm diagram(MakeXYZ(5, 5, 5), TSolarDiagramm::kDeclinationKind);
  diagram.Visible = true;
  for (int m = 0; m < 1440; ++m) {
    TSolarDiagrammTick tick;
    // Each tick's x is its own index, so the end of a drawn ray tells which tick it goes to. The z
    // of 5 or 50 tells the 2D point from the 3D one.
    tick.Pnt2D = MakeXYZ(m, 0, 5);
    tick.Pnt3D = MakeXYZ(m, 0, 50);
    diagram.SolarDiagrammTicks.push_back(tick);
  }
  THiddenSector shaded;
  // The shaded run adds rays to its first and last tick, 600 and 660, besides those to the two
  // ends of the sunlit time.
  shaded.begIdx = 600;
  shaded.endIdx = 660;
  shaded.track = {MakeXYZ(1, 1, 1), MakeXYZ(2, 2, 2), MakeXYZ(3, 3, 3)};
  diagram.HiddenSectors = {shaded};
  const auto draws = Draw([&](TSceneViewForm& f) { f.DDrawSolarDiagram(&diagram); });
  // Two rays to each of four ticks, then the track.
  ASSERT_EQ(draws.size(), 9u);
  TSceneViewForm& form = view.Form();
  const auto tickOf = [&](const TPainterCall& call) { return form.SceneToPoint(call.vertices[1].Position).x; };
  EXPECT_NEAR(tickOf(draws[0]), diagram.SunStart(), 1e-3);
  EXPECT_NEAR(tickOf(draws[2]), diagram.SunStop(), 1e-3);
  EXPECT_NEAR(tickOf(draws[4]), 600, 1e-3);
  EXPECT_NEAR(tickOf(draws[6]), 660, 1e-3);
  ExpectColor(draws[0].color, 1, 0, 0, 1);
  // The rays come in pairs for each tick: the first is red, the second pale yellow and goes to the
  // 3D point.
  ExpectColor(draws[1].color, 1, 1, 0, 0.6f);
  EXPECT_NEAR(form.SceneToPoint(draws[1].vertices[1].Position).z, 50, 1e-3);
  // The track is a single strip through its three points, not separate segments.
  EXPECT_TRUE(draws[8].primitive == TScenePrimitive::LineStrip);
  EXPECT_EQ(draws[8].vertices.size(), 3u);
  diagram.Visible = false;
  EXPECT_TRUE(Draw([&](TSceneViewForm& f) { f.DDrawSolarDiagram(&diagram); }).empty());
}

// The render event draws the rays picked in the sections window and the site's sun-path diagram
// once it is made.
TEST_F(SceneOverlayDaylightTest, TheRenderEventDrawsThePickedRaysAndTheSitesSunPathDiagram) {
  TSceneViewForm& form = view.Form();
  // The whole render event runs here, not one overlay method, so the results are compared with a
  // count taken beforehand.
  const auto render = [&] {
    TRecordingScenePainter painter;
    const TSceneProjection projection(*form.Tree.GLCamera1, 800, 600);
    TSceneRenderContext rci{painter, projection};
    form.GLDirectRender(rci);
    return painter.CallsOf(Kind::Draw);
  };
  // Counts the draws that start at a given point, which picks out the lines of one overlay among
  // everything else in the frame.
  const auto from = [&](const std::vector<TPainterCall>& draws, const TXYZ& origin) {
    return std::count_if(draws.begin(), draws.end(), [&](const TPainterCall& call) {
      return !call.vertices.empty() &&
             Distance3D(form.SceneToPoint(call.vertices[0].Position), origin) < 1e-3;
    });
  };
  TGap* window = AddWindow();
  // Taken after the window is added, so that whatever the window itself draws is part of the
  // count.
  const std::size_t plain = render().size();

  TGapRays picked = Rays(window);
  picked.BodyIDX = 0;
  picked.SpaceIDX = -1;
  picked.SecIDX = -1;
  // The window point gets a place of its own, so that exactly one line can be found starting from
  // it.
  picked.SecBodies[0].LeftWndGPnt = MakeXYZ(3, 0, 1);
  picked.SecBodies[0].LeftGPnt = MakeXYZ(3, -20, 1);
  form.SelectedGapRay = picked;
  std::vector<TPainterCall> draws = render();
  EXPECT_EQ(draws.size(), plain + 6)
      << "the picked rays: outline, facade, two facade lines, two window lines";
  EXPECT_EQ(from(draws, MakeXYZ(3, 0, 1)), 1);
  // Empty rays take the six lines out of the frame again; otherwise they would add to the counts
  // below.
  form.SelectedGapRay = TGapRays{};

  InitSolarDiagramm(building.world);
  ASSERT_NE(building.world.SolarDiagramm, nullptr);
  const TXYZ sunPoint = building.world.SolarDiagramm->SolarPoint;
  draws = render();
  EXPECT_EQ(draws.size(), plain + 4) << "two rays to the first and two to the last sunlit tick";
  EXPECT_EQ(from(draws, sunPoint), 4);
  building.world.SolarDiagramm->Visible = false;
  EXPECT_EQ(render().size(), plain) << "a hidden diagram is not drawn";
}

}  // namespace
