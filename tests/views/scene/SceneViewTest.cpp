// The scene window's operations on small worlds, without drawing: mapping, building,
// refreshing, grids, removal, activation and closing.
#include "views/scene/SceneView.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <memory>

#include "platform/ScriptedUserInteraction.h"
#include "views/scene/SceneViewTestSupport.h"
#include "world/CoordNet.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/MeshElements.h"

namespace {

using scenetest::OpenSceneWindow;

// Checks the scene window's state on small worlds without showing a window: coordinates, scene
// nodes, edits and the calls it makes to its builders. Recording builders stand in for the drawing
// code; they log each call and add tagged nodes, which the window's refresh then walks.
// SceneViewTest holds its world by value and suits tests of building, refreshing and removal.
// SceneWindowLifeTest leaves the world to a recording shell, because closing the last window has
// to be able to free it. Tests usually open a window, change the model, clear the log and then
// refresh, so the order of these steps matters.
void ExpectNear(const TVector3f& v, float x, float y, float z, float tolerance = 1e-4f) {
  EXPECT_NEAR(v.x, x, tolerance);
  EXPECT_NEAR(v.y, y, tolerance);
  EXPECT_NEAR(v.z, z, tolerance);
}

class SceneViewTest : public ::testing::Test {
 protected:
  SceneViewTest() : builders(scenetest::RecordingBuilders(log)) {
    world.Name = "A";
    world.BoundBox = {MakeXYZ(0, 0, 0), MakeXYZ(100, 100, 100)};
    world.BoundDelta = 100;
  }
  ~SceneViewTest() override {
    for (const QPointer<TSceneViewForm>& form : forms)
      if (form) {
        // The world outlives this body, so each window is taken off its list before deletion and
        // the world is left with no pointer to a dead window.
        world.RemoveMirror(form.data());
        delete form.data();
      }
  }
  TSceneViewForm* Open(TBody* body = nullptr) {
    TSceneViewForm* form = OpenSceneWindow(world, builders, body);
    forms.emplace_back(form);
    return form;
  }
  TBody* AddBody(const TXYZ& min, const TXYZ& max) {
    TBody* body = world.AddBody(worldtest::MakeBox(kBodyBuilding, min, max), false);
    body->Visible = true;
    return body;
  }
  // Looks through the direct children of WorldCube and returns the first one tagged with the
  // object, or null. The recording builders put sounds, microfs, diagrams and fields under other
  // cubes, so those are not found here.
  TSceneNode* CubeOf(const TSceneViewForm& form, const TWorldBasis* object) const {
    for (const auto& child : form.Tree.WorldCube->Children())
      if (child->TagObject.Is(object)) return child.get();
    return nullptr;
  }

  TWorld world;
  // The builders capture this log by reference, so it is declared before them and destroyed after
  // them.
  scenetest::TBuilderLog log;
  TSceneBuilders builders;
  std::vector<QPointer<TSceneViewForm>> forms;
};

// ---- Mapping ------------------------------------------------------------------------------

TEST_F(SceneViewTest, TheWorldBoxMapsOntoTheSceneCube) {
  TSceneViewForm* form = Open();
  const struct {
    TXYZ world;
    float x, y, z;
  } cases[] = {
      {{50, 50, 50}, 0, 0, 0},
      {{0, 0, 0}, -10, -10, -10},
      {{100, 100, 100}, 10, 10, 10},
      {{25, 75, 10}, -5, 5, -8},
  };
  // The box centre goes to 0 and each metre becomes 20 / 100 = 0.2 scene units: x = 25 gives (25 -
  // 50) * 0.2 = -5, and z = 10 gives -8. The tolerance of 0 asks for exact floats, while the way
  // back is compared with float precision.
  for (const auto& c : cases) {
    const TVector3f v = form->PointToScene(c.world);
    ExpectNear(v, c.x, c.y, c.z, 0);
    const TXYZ back = form->SceneToPoint(v);
    EXPECT_FLOAT_EQ(static_cast<float>(back.x), static_cast<float>(c.world.x));
    EXPECT_FLOAT_EQ(static_cast<float>(back.y), static_cast<float>(c.world.y));
    EXPECT_FLOAT_EQ(static_cast<float>(back.z), static_cast<float>(c.world.z));
  }
  EXPECT_DOUBLE_EQ(form->SK, 0.2);
  EXPECT_EQ(form->PointToSceneXYZ(MakeXYZ(12.5, 0, 0)).x, -7.5);
  EXPECT_FLOAT_EQ(form->Tree.GLPlane1->Plane().Width, 60) << "three scene widths";
}

TEST_F(SceneViewTest, ABuildingAloneSitsInACubeOfOnePointTwoTimesItsLargestExtent) {
  TBody* body = AddBody(MakeXYZ(0, 0, 0), MakeXYZ(10, 20, 5));
  TSceneViewForm* form = Open(body);
  // The largest extent is 20, and 20 * 1.2 = 24. The margin of (24 - 20) / 2 = 2 is taken off the
  // body's lowest corner on each axis, so the cube runs from -2 to 22 and the shorter sides are
  // not centred in it.
  EXPECT_DOUBLE_EQ(form->GLBoundDelta, 24);
  EXPECT_EQ(form->GLBoundBox[0], MakeXYZ(-2, -2, -2));
  EXPECT_EQ(form->GLBoundBox[1], MakeXYZ(22, 22, 22));
  // The cube's centre is 10 on each axis, so 0 maps to (0 - 10) * 20 / 24 = -8.3333.
  ExpectNear(form->PointToScene(MakeXYZ(0, 0, 0)), -8.3333f, -8.3333f, -8.3333f);
  EXPECT_NEAR(form->SK, 20.0 / 24, 1e-6);
  EXPECT_NEAR(form->Tree.GLPlane1->Plane().Width, 30, 1e-4) << "one and a half scene widths";
}

TEST_F(SceneViewTest, WithoutAWorldTheConversionsLeaveTheirResultUntouched) {
  // This window is never given a world. Callers of the output forms therefore have to start with a
  // meaningful value, since the argument comes back as it went in.
  TSceneViewForm form;
  TVector3f v = MakeVector3f(1, 2, 3);
  form.PointToScene(MakeXYZ(50, 50, 50), v);
  EXPECT_EQ(v, MakeVector3f(1, 2, 3));
  TXYZ p = MakeXYZ(4, 5, 6);
  form.SceneToPoint(MakeVector3f(0, 0, 0), p);
  EXPECT_EQ(p, MakeXYZ(4, 5, 6));
  form.PointToSceneXYZ(MakeXYZ(0, 0, 0), p);
  EXPECT_EQ(p, MakeXYZ(4, 5, 6));
  form.RefreshScene();
  form.RefreshNet();
  // The one child is the window's own grid, which exists before any world is bound.
  EXPECT_EQ(form.Tree.NetsCube->Count(), 1);
}

// ---- Building -----------------------------------------------------------------------------

TEST_F(SceneViewTest, TheCaptionCountsTheSceneWindowsOfTheWorld) {
  // A mirror that is not a scene window does not raise the number: with three scene windows after
  // it, the caption still says #3.
  worldtest::RecordingMirror plan(world, false);
  Open();
  Open();
  TSceneViewForm* third = Open();
  EXPECT_EQ(third->windowTitle().toStdString(), "Сцена #3 |A");
  TSceneViewForm unbound;
  EXPECT_EQ(unbound.windowTitle().toStdString(), "Scene");
}

TEST_F(SceneViewTest, TheKindsAreBuiltInOrderWithTheRastersHiddenFirst) {
  TBody* body = AddBody(MakeXYZ(0, 0, 0), MakeXYZ(1, 1, 1));
  TSoundObj* sound = world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world));
  TMicrofObj* microf = world.SoundCommander->AddMicrofToList(std::make_unique<TMicrofObj>(&world));
  world.Textures.push_back(std::make_unique<TGLSRaster>("plan.png", &world));
  TGLSRaster* raster = world.Textures.back().get();
  TMeanSolarDiagramm* diagram = world.SolarManager->AddDiagramm(std::make_unique<TMeanSolarDiagramm>());
  world.DeloneList.push_back(std::make_unique<TDelone>());
  TDelone* field = world.DeloneList.back().get();
  // Makes sure the raster starts out visible, so that the hidden state logged below is the work of
  // the build.
  ASSERT_TRUE(raster->Visible);
  Open();
  EXPECT_EQ(log.calls, (std::vector<std::string>{"AddBody", "RedrawBody", "AddSound", "AddMicrof",
                                                 "AddRaster(hidden)", "AddSolarDiagramm", "AddDelone",
                                                 "DrawDistances"}));
  // The indexes skip 1 because AddBody draws its cube through RedrawBody, which logs the same body
  // a second time.
  EXPECT_EQ(log.objects[0], body);
  EXPECT_EQ(log.objects[2], sound);
  EXPECT_EQ(log.objects[3], microf);
  EXPECT_EQ(log.objects[4], raster);
  EXPECT_EQ(log.objects[5], diagram);
  EXPECT_EQ(log.objects[6], field);
  EXPECT_FALSE(raster->Visible) << "the refresh shows it again";
}

TEST_F(SceneViewTest, ASingleBuildingSceneBuildsOnlyItsBody) {
  AddBody(MakeXYZ(0, 0, 0), MakeXYZ(1, 1, 1));
  TBody* second = AddBody(MakeXYZ(5, 5, 0), MakeXYZ(8, 8, 3));
  world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world));
  Open(second);
  // Neither the first body nor the sound is built, and the distances, which close a whole-world
  // build, are not drawn either.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"AddBody", "RedrawBody"}));
  EXPECT_EQ(log.objects[0], second);
}

TEST_F(SceneViewTest, ARebuildKeepsTheGridsAndGivesTheRastersTheirVisibilityBack) {
  world.AddCoordNet(MakeXYZ(0, 0, 0), 0);
  world.AddCoordNet(MakeXYZ(10, 0, 0), 0);
  TBody* body = AddBody(MakeXYZ(0, 0, 0), MakeXYZ(1, 1, 1));
  world.Textures.push_back(std::make_unique<TGLSRaster>("a.png", &world));
  world.Textures.push_back(std::make_unique<TGLSRaster>("b.png", &world));
  TSceneViewForm* form = Open();
  // Set after opening, because the first build leaves the rasters hidden. One is shown and one is
  // hidden, so a rebuild that gave both the same state would fail.
  world.Textures[0]->Visible = true;
  world.Textures[1]->Visible = false;
  TSceneNode* secondGrid = form->Tree.NetsCube->Child(1);
  ASSERT_NE(secondGrid, nullptr);
  // A handle turns false when its node is destroyed. A plain pointer could not show this, since a
  // new node may get the old address.
  TSceneHandle oldCube = CubeOf(*form, body);
  ASSERT_TRUE(oldCube);
  log.calls.clear();
  form->ReAddWorld();
  EXPECT_FALSE(oldCube) << "every scene object is made again";
  EXPECT_NE(CubeOf(*form, body), nullptr);
  // The same address as before the rebuild: grid nodes are carried over, unlike the object cubes.
  EXPECT_EQ(form->Tree.NetsCube->Child(1), secondGrid);
  EXPECT_TRUE(form->Tree.FloorCube) << "a new FloorCube";
  EXPECT_EQ(form->Tree.FloorCube->Parent(), form->Tree.WorldCube);
  // Both rasters were hidden when their builder ran, yet the flags below have their earlier
  // values, so ReAddWorld puts them back after building.
  EXPECT_EQ(log.Count("AddRaster(hidden)"), 2);
  EXPECT_TRUE(world.Textures[0]->Visible);
  EXPECT_FALSE(world.Textures[1]->Visible);
}

// ---- Refreshing ---------------------------------------------------------------------------

TEST_F(SceneViewTest, ADeselectedBodyIsRedrawnOnceAndThenLeftAlone) {
  TBody* body = AddBody(MakeXYZ(0, 0, 0), MakeXYZ(1, 1, 1));
  TBody* other = AddBody(MakeXYZ(5, 5, 0), MakeXYZ(6, 6, 1));
  TSceneViewForm* form = Open();
  body->Selected = true;
  log.calls.clear();
  form->RefreshScene();
  EXPECT_EQ(log.Count("RedrawBody"), 1) << "the selected body only";
  // The cube's Tag remembers the look it was last drawn in. With Selected off and Tag still 1, the
  // next refresh knows it has to redraw; once Tag is 0 there is nothing left to do.
  EXPECT_EQ(CubeOf(*form, body)->Tag, 1);
  body->Selected = false;
  log.calls.clear();
  form->RefreshScene();
  EXPECT_EQ(log.Count("RedrawBody"), 1) << "once more in the normal look";
  EXPECT_EQ(CubeOf(*form, body)->Tag, 0);
  log.calls.clear();
  form->RefreshScene();
  EXPECT_EQ(log.Count("RedrawBody"), 0);
  // The log needs no clearing here, since the count just checked was 0. The recording builder
  // leaves NeedRebuild set, so a further refresh would redraw again.
  other->NeedRebuild = true;
  form->RefreshScene();
  EXPECT_EQ(log.Count("RedrawBody"), 1) << "NeedRebuild forces a redraw";
  // DrawDistances is logged with a null object, so a null at the end means that it ran after the
  // bodies.
  EXPECT_EQ(log.objects.back(), nullptr) << "then the distances";
}

TEST_F(SceneViewTest, TheRefreshFollowsVisibilityAndSkipsObjectsTaggedAboveTen) {
  TBody* body = AddBody(MakeXYZ(0, 0, 0), MakeXYZ(1, 1, 1));
  TSoundObj* sound = world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world));
  TSceneViewForm* form = Open();
  body->Visible = false;
  sound->Visible = false;
  form->RefreshScene();
  EXPECT_FALSE(CubeOf(*form, body)->Visible);
  EXPECT_FALSE(form->Tree.SoundCube->Child(0)->Visible);
  // An unselected sound is redrawn by a plain refresh, unlike a body. The count covers the build
  // too, because AddSound does not log a redraw.
  EXPECT_EQ(log.Count("RedrawSound"), 1);

  // The body is now both selected and visible, either of which would change its cube in a normal
  // refresh. With Tag 11 neither has an effect.
  CubeOf(*form, body)->Tag = 11;
  body->Selected = true;
  body->Visible = true;
  log.calls.clear();
  form->RefreshScene();
  EXPECT_EQ(log.Count("RedrawBody"), 0);
  EXPECT_FALSE(CubeOf(*form, body)->Visible) << "not walked at all";
}

TEST_F(SceneViewTest, ARefreshPlacesTheRasterPlanes) {
  world.Textures.push_back(std::make_unique<TGLSRaster>("plan.png", &world));
  TGLSRaster* raster = world.Textures.back().get();
  TSceneViewForm* form = Open();
  // Has to follow Open, as the build switches the flag off.
  raster->Visible = true;
  raster->Centroid = MakeXYZ(50, 60, 0);
  raster->RealWidth = 40;
  raster->RealHeight = 20;
  raster->Ang = MakeXYZ(0, 0, 30);
  raster->Alfa = 0.7;
  raster->Selected = true;
  form->RefreshScene();
  TSceneNode* plane = CubeOf(*form, raster);
  ASSERT_NE(plane, nullptr);
  EXPECT_TRUE(plane->Visible);
  // With 0.2 units per metre around the centre 50, the centroid (50, 60, 0) becomes (0, 2, -10),
  // and the size of 40 by 20 becomes 8 by 4.
  ExpectNear(plane->Position, 0, 2, -10);
  EXPECT_FLOAT_EQ(plane->Plane().Width, 8);
  EXPECT_FLOAT_EQ(plane->Plane().Height, 4);
  EXPECT_FLOAT_EQ(plane->RollAngle(), 30);
  EXPECT_TRUE(plane->Plane().ShowAxes);
  EXPECT_TRUE(plane->Plane().Surface.Material.TextureEnabled);
  EXPECT_FLOAT_EQ(plane->Plane().Surface.Material.FrontDiffuse.w, 0.7f);
}

TEST_F(SceneViewTest, ALabelFontIsTouchedOnlyWhenItsSizeDiffers) {
  TSceneViewForm* form = Open();
  world.SoundCommander->MicrofLabelPixelsHeight = 11;
  world.SoundCommander->SoundLabelPixelsHeight = 14;
  form->RefreshScene();
  const TSceneFont& microfs = form->Fonts.Font(TSceneFontId::MicrofsWindowsBitmapFont);
  const TSceneFont& sounds = form->Fonts.Font(TSceneFontId::SoundsWindowsBitmapFont);
  // Read after the first refresh, which may still change a font. From here on the sizes are equal,
  // so a later change of Revision would mean that a font was touched for nothing.
  const int microfsRevision = microfs.Revision;
  EXPECT_EQ(sounds.PixelHeight, 14);
  const int soundsRevision = sounds.Revision;
  form->RefreshScene();
  EXPECT_EQ(microfs.Revision, microfsRevision);
  EXPECT_EQ(sounds.Revision, soundsRevision) << "the same size again";
}

TEST_F(SceneViewTest, TheCoordinatePanelFollowsTheEditingTool) {
  TBody* body = AddBody(MakeXYZ(0, 0, 0), MakeXYZ(1, 1, 1));
  TSceneViewForm* form = Open();
  // Without a selected vertex, edge or face the edits are empty.
  const struct {
    TWorldOperations tool;
    QWidget* panel;
    QLineEdit* edit;
  } tools[] = {{TWorldOperations::wVertexEdit, form->Panel3, form->X1Edit},
               {TWorldOperations::wEdgeEdit, form->Panel6, form->VZ2Edit},
               {TWorldOperations::wFaceEdit, form->Panel7, form->GEdit}};
  for (const auto& t : tools) {
    // Puts text into the edit so that an empty result proves the refresh cleared it, not that it
    // was empty from the start.
    t.edit->setText("stale");
    form->ActiveOperation = t.tool;
    form->RefreshScene();
    // The window is not shown, so isVisible() would be false for each panel; isHidden() tells the
    // panel's own state.
    EXPECT_FALSE(form->Panel2->isHidden());
    for (QWidget* panel : {form->Panel3, form->Panel6, form->Panel7}) EXPECT_EQ(panel->isHidden(), panel != t.panel);
    EXPECT_EQ(t.edit->text(), "");
  }
  TEdge* edge = body->Edges.front().get();
  // The double nearest to 1.005 lies slightly below it, so plain printing with two decimals would
  // give 1.00. The edit is expected to show 1.01, which a change of formatting could easily break.
  edge->v1->pnt = MakeXYZ(1.005, -2, 3.456);
  edge->v2->pnt = MakeXYZ(4, 5, 6);
  world.LastSelectedEdge = edge;
  // The vertex is the edge's first end, so the vertex panel shows the same point: z = 3.456
  // appears as 3.46 in X3Edit.
  world.LastSelectedVertex = edge->v1;
  world.LastSelectedFace = body->Faces.front().get();
  world.LastSelectedFace->Gval = 0.5;
  form->ActiveOperation = TWorldOperations::wEdgeEdit;
  form->RefreshScene();
  EXPECT_EQ(form->VX1Edit->text(), "1.01");
  EXPECT_EQ(form->VY1Edit->text(), "-2.00");
  EXPECT_EQ(form->VZ1Edit->text(), "3.46");
  EXPECT_EQ(form->VZ2Edit->text(), "6.00");
  form->ActiveOperation = TWorldOperations::wVertexEdit;
  form->RefreshScene();
  EXPECT_EQ(form->X3Edit->text(), "3.46");
  form->ActiveOperation = TWorldOperations::wFaceEdit;
  form->RefreshScene();
  EXPECT_EQ(form->GEdit->text(), "0.50");
  form->ActiveOperation = TWorldOperations::wDefault;
  form->RefreshScene();
  EXPECT_TRUE(form->Panel2->isHidden());
}

TEST_F(SceneViewTest, WithoutASelectedStoreyFloorCubeIsEmptiedAndItsTagCleared) {
  TBody* body = AddBody(MakeXYZ(0, 0, 0), MakeXYZ(1, 1, 1));
  TSceneViewForm* form = Open();
  TSceneNode* floor = form->Tree.FloorCube.Get();
  // Leaves what an earlier storey might: a tag and a drawn child. The refresh has to clear both
  // but keep the node itself.
  floor->TagObject = body;
  floor->AddNewChild(TSceneNodeKind::Lines);
  form->RefreshScene();
  EXPECT_EQ(form->Tree.FloorCube.Get(), floor);
  EXPECT_EQ(floor->Count(), 0);
  EXPECT_FALSE(floor->TagObject.IsSet());
  // Destroying the node empties the FloorCube handle, and the next refresh has to notice that and
  // make a new one.
  form->Tree.WorldCube->DeleteChild(floor);
  form->RefreshScene();
  ASSERT_TRUE(form->Tree.FloorCube) << "made again";
  EXPECT_EQ(form->Tree.FloorCube->Parent(), form->Tree.WorldCube);
}

// ---- Grids --------------------------------------------------------------------------------

TEST_F(SceneViewTest, GridObjectsFollowTheWorldsGrids) {
  TCoordNet* first = world.AddCoordNet(MakeXYZ(0, 0, 0), 0);
  // Lengths and steps are scaled by 0.2 without an offset: 100 by 50 becomes 20 by 10, and steps
  // of 20 and 10 become 4 and 2.
  first->NetOptions.NetLen = MakeXYZ(100, 50, 0);
  first->NetOptions.Step = MakeXYZ(20, 10, 0);
  TCoordNet* second = world.AddCoordNet(MakeXYZ(50, 50, 0), 30);
  second->WBAlfaBlend = 0.5;
  second->NetOptions.Color = 0x0000FF;
  TSceneViewForm* form = Open();
  TSceneNode& nets = *form->Tree.NetsCube;
  ASSERT_EQ(nets.Count(), 2);
  const TGridData& grid = nets.Child(0)->Grid();
  EXPECT_FLOAT_EQ(grid.XSampling.Min, 0);
  EXPECT_FLOAT_EQ(grid.XSampling.Max, 20);
  EXPECT_FLOAT_EQ(grid.XSampling.Step, 4);
  EXPECT_FLOAT_EQ(grid.YSampling.Max, 10);
  EXPECT_FLOAT_EQ(grid.YSampling.Step, 2);
  // A grid at height 0 is lifted to 0.1 m.
  ExpectNear(nets.Child(0)->Position, -10, -10, -9.98f);
  EXPECT_TRUE(form->Tree.YArrowLine->Visible);
  EXPECT_FALSE(form->Tree.XArrowLine->Visible);
  // The arrow is as long as the grid's Y side, 10 scene units, and is placed by its middle, hence
  // y = 5.
  EXPECT_FLOAT_EQ(form->Tree.YArrowLine->Arrow().Height, 10);
  ExpectNear(form->Tree.YArrowLine->Position, 0, 5, 0);
  // The arrow is a child of the grid, so its own z is 0 and its height comes from the parent: (0.1
  // - 50) * 0.2 = -9.98.
  EXPECT_NEAR(form->Tree.YArrowLine->AbsolutePosition().z, -9.98, 1e-4) << "in the grid's plane";
  TSceneNode* secondGrid = nets.Child(1);
  EXPECT_FLOAT_EQ(secondGrid->RollAngle(), 30);
  // The lowest byte of the colour is red, so 0x0000FF gives x = 1, and the alpha comes from
  // WBAlfaBlend.
  EXPECT_FLOAT_EQ(secondGrid->Grid().LineColor.x, 1);
  EXPECT_FLOAT_EQ(secondGrid->Grid().LineColor.w, 0.5f);
  for (const auto& child : secondGrid->Children()) EXPECT_FALSE(child->Visible);

  first->Visible = false;
  world.Nets.pop_back();
  // Taken before the refresh, because secondGrid dangles once the node is destroyed and may not be
  // used afterwards.
  TSceneHandle secondHandle(secondGrid);
  form->RefreshScene();
  EXPECT_FALSE(secondHandle) << "the second grid object is destroyed";
  ASSERT_EQ(nets.Count(), 1);
  // The first world grid is drawn in the window's own node, so surplus nodes are removed from the
  // second one on.
  EXPECT_EQ(nets.Child(0), form->Tree.GLXYZGrid1);
  EXPECT_FALSE(nets.Child(0)->Visible) << "a hidden grid";
  EXPECT_EQ(form->Tree.GLXYZGrid1->Count(), 2) << "it keeps its arrows";
  // With no grid left in the world, the own node still stays, together with the arrows that hang
  // on it.
  world.Nets.clear();
  form->RefreshScene();
  EXPECT_EQ(nets.Count(), 1) << "the form's own grid is never destroyed";
}

// ---- Removal ------------------------------------------------------------------------------

TEST_F(SceneViewTest, RemovingAnObjectWithoutASceneObjectOnlyRefreshes) {
  TBody* body = AddBody(MakeXYZ(0, 0, 0), MakeXYZ(1, 1, 1));
  TSceneViewForm* form = Open();
  const int before = form->Tree.WorldCube->Count();
  // Added after the window was built, so the model has the sound but the scene has no node for it.
  TSoundObj* stray = world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world));
  log.calls.clear();
  form->DeleteObjectFromScene(stray);
  EXPECT_EQ(form->Tree.WorldCube->Count(), before);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"DrawDistances"})) << "the refresh ran";
  // Null is accepted as well and leaves the body's cube in place.
  form->DeleteObjectFromScene(nullptr);
  EXPECT_NE(CubeOf(*form, body), nullptr);
}

TEST_F(SceneViewTest, RemovalDestroysTheTaggedObjectsButKeepsFloorCube) {
  TBody* body = AddBody(MakeXYZ(0, 0, 0), MakeXYZ(1, 1, 1));
  TSoundObj* sound = world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world));
  TSceneViewForm* form = Open();
  TSceneNode* floor = form->Tree.FloorCube.Get();
  // FloorCube now carries the same tag as the body's cube. Removal by tag alone would destroy it
  // too, so it has to be emptied instead.
  floor->TagObject = body;
  floor->AddNewChild(TSceneNodeKind::Lines);
  form->DeleteObjectFromScene(body);
  EXPECT_EQ(form->Tree.FloorCube.Get(), floor) << "FloorCube stays";
  EXPECT_EQ(floor->Count(), 0);
  // The one child left is FloorCube; the body's cube is gone.
  EXPECT_EQ(form->Tree.WorldCube->Count(), 1);
  form->DeleteObjectFromScene(sound);
  EXPECT_EQ(form->Tree.SoundCube->Count(), 0);
}

TEST_F(SceneViewTest, ADeletedObjectLeavesNoFieldOfTheWindowPointingAtIt) {
  TBody* body = AddBody(MakeXYZ(0, 0, 0), MakeXYZ(1, 1, 1));
  TBody* kept = AddBody(MakeXYZ(5, 5, 0), MakeXYZ(6, 6, 1));
  TSceneViewForm* form = Open();
  TSceneNode* cube = CubeOf(*form, body);
  // Handles are set both to the cube and to the mesh inside it, since removing the cube destroys
  // its children with it.
  form->SelectedGraph = cube->Child(0);
  form->PrevSelectedGraph = cube;
  form->PrevSceneObj = cube->Child(0);
  // Holds one body that stays and one that goes, to show that the list is filtered and not simply
  // emptied.
  form->ObjectsForCopy = {kept, body};
  form->ExportedObjects = {body};
  form->FirstPointBody = body;
  form->gFindedBody = body;
  form->CurBody = body;
  form->SelectedEdge = body->Edges.front().get();
  form->SelectedVertex = body->Verts.front().get();
  // Goes through the world, not the window, so this also checks that the world tells its mirrors
  // about the removal.
  world.DeleteBody(body);
  EXPECT_FALSE(form->SelectedGraph);
  EXPECT_FALSE(form->PrevSelectedGraph);
  EXPECT_FALSE(form->PrevSceneObj);
  EXPECT_EQ(form->ObjectsForCopy, std::vector<TBody*>{kept});
  EXPECT_TRUE(form->ExportedObjects.empty());
  EXPECT_EQ(form->FirstPointBody, nullptr);
  EXPECT_EQ(form->gFindedBody, nullptr);
  EXPECT_EQ(form->CurBody, nullptr) << "a whole-world window from its next build";
  EXPECT_EQ(form->SelectedEdge, nullptr);
  EXPECT_EQ(form->SelectedVertex, nullptr);
  // After the deletion, body serves merely as an address to search for and is not dereferenced.
  EXPECT_EQ(CubeOf(*form, body), nullptr);
  EXPECT_NE(CubeOf(*form, kept), nullptr);
}

TEST_F(SceneViewTest, ARebuildClearsTheHandlesOfTheObjectsItDestroyed) {
  TBody* body = AddBody(MakeXYZ(0, 0, 0), MakeXYZ(1, 1, 1));
  TSceneViewForm* form = Open();
  form->SelectedGraph = CubeOf(*form, body);
  world.ReBuildMirrors();
  // The handle does not move on to the new cube of the same body: the selection in the scene is
  // lost with a rebuild.
  EXPECT_FALSE(form->SelectedGraph);
  EXPECT_NE(CubeOf(*form, body), nullptr);
}

// ---- Activation and closing ---------------------------------------------------------------

class SceneWindowLifeTest : public ::testing::Test {
 protected:
  SceneWindowLifeTest() : builders(scenetest::RecordingBuilders(log)), scoped(&shell, &guide) {
    // The shell owns this world, so the pointer dangles once CloseWorld has run; a test that goes
    // on needs a new world.
    world = shell.NewWorld("Квартал");
    world->BoundBox = {MakeXYZ(0, 0, 0), MakeXYZ(100, 100, 100)};
    world->BoundDelta = 100;
    world->Saved = true;
  }
  ~SceneWindowLifeTest() override {
    for (const QPointer<TSceneViewForm>& form : forms) delete form.data();
    scenetest::DeleteClosedWindows();
  }
  TSceneViewForm* Open() {
    forms.emplace_back(OpenSceneWindow(*world, builders));
    return forms.back();
  }
  // Delivers the posted deletions first. Asked straight after close(), the QPointer would still be
  // set for a window that is on its way out.
  bool Closed(const QPointer<TSceneViewForm>& form) {
    scenetest::DeleteClosedWindows();
    return form.isNull();
  }

  scenetest::TBuilderLog log;
  TSceneBuilders builders;
  scenetest::RecordingShell shell;
  scenetest::RecordingGuide guide;
  // Holds the addresses of shell and guide, so it is declared after them and goes before them.
  ScopedSceneShell scoped;
  TWorld* world = nullptr;
  std::vector<QPointer<TSceneViewForm>> forms;
};

TEST_F(SceneWindowLifeTest, ANewWindowOpensBesideTheObjectTree) {
  TSceneViewForm* form = Open();
  // The object tree is 300 wide and 4 are left as a gap, so the window starts at 304. The top of
  // 120 is that of the shell's window area.
  EXPECT_EQ(form->geometry().left(), 304);
  EXPECT_EQ(form->geometry().top(), 120);
  EXPECT_EQ(form->geometry().width(), 1200 - 304 - 10);
  EXPECT_FALSE(form->is2D);
  EXPECT_TRUE(form->GridPanel->isHidden());
  EXPECT_TRUE(form->Panel2->isHidden());
}

TEST_F(SceneWindowLifeTest, ClosingOneOfTwoWindowsKeepsTheWorldAndRefillsTheChooser) {
  QPointer<TSceneViewForm> first = Open();
  QPointer<TSceneViewForm> second = Open();
  // Makes the window about to close the active one, so that ActiveWnd has to move to the other.
  world->ActiveWnd = first;
  ASSERT_TRUE(first->close());
  EXPECT_TRUE(Closed(first));
  EXPECT_EQ(world->MirrorWindows, std::vector<TWorldObserver*>{second.data()});
  EXPECT_EQ(world->ActiveWnd, second.data()) << "the remaining scene window becomes active";
  // The world is not asked about closing, because another window still shows it.
  EXPECT_EQ(shell.calls, std::vector<std::string>{"FillWndComboBox"});
  EXPECT_EQ(shell.worlds.size(), 1u);
}

TEST_F(SceneWindowLifeTest, ClosingTheLastWindowClosesTheWorld) {
  QPointer<TSceneViewForm> form = Open();
  ASSERT_TRUE(form->close());
  EXPECT_TRUE(Closed(form));
  // The question has to come before the closing, as its answer can stop it. This world is saved,
  // so the query agrees without asking anyone.
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"QueryCloseWorld", "CloseWorld"}));
  EXPECT_TRUE(shell.worlds.empty());
}

TEST_F(SceneWindowLifeTest, TheLastWindowOfAnUnsavedWorldAsksWhetherToSave) {
  const struct {
    platform::Answer answer;
    bool closes;
    bool saved;
  } cases[] = {{platform::Answer::Cancel, false, false},
               {platform::Answer::No, true, false},
               {platform::Answer::Yes, true, true}};
  for (const auto& c : cases) {
    // The No and Yes rounds free the world, so the next round would need a new one. After Cancel
    // the same world is used again.
    if (shell.worlds.empty()) world = shell.NewWorld("Квартал");
    world->Saved = false;
    shell.calls.clear();
    auto ui = std::make_unique<platform::ScriptedUserInteraction>();
    ui->QueueAnswer(c.answer);
    // Taken before the move, which leaves ui empty; the script is needed later to read the
    // questions shown.
    platform::ScriptedUserInteraction* script = ui.get();
    platform::ScopedUserInteraction scopedUi(std::move(ui));
    QPointer<TSceneViewForm> form = Open();
    TWorld* const w = world;
    const bool closed = form->close();
    EXPECT_EQ(closed, c.closes);
    ASSERT_EQ(script->Shown().size(), 1u);
    EXPECT_EQ(script->Shown()[0].text, "Сохранить изменения в проекте \"Квартал\"?");
    EXPECT_EQ(Closed(form), c.closes);
    EXPECT_EQ(shell.Count("Save"), c.saved ? 1 : 0);
    if (!c.closes) {
      EXPECT_EQ(w->MirrorWindows, std::vector<TWorldObserver*>{form.data()});
      EXPECT_EQ(form->CurWorld, w);
      EXPECT_EQ(shell.worlds.size(), 1u) << "the world stays as it was";
      EXPECT_FALSE(w->Saved);
      // The next round opens another window on the same world and expects it to be the last one,
      // so the window kept by Cancel has to go first.
      delete form.data();
    } else {
      EXPECT_TRUE(shell.worlds.empty());
    }
  }
}

TEST_F(SceneWindowLifeTest, TheWorldClosingItsViewsClosesTheWindowWithoutAsking) {
  QPointer<TSceneViewForm> form = Open();
  world->Saved = false;
  // Destroys the world directly, without the shell's CloseWorld. The unsaved state would lead to a
  // question if the window closed in the usual way, and with no script set up here none may be
  // asked.
  shell.worlds.clear();
  EXPECT_TRUE(Closed(form));
  EXPECT_TRUE(shell.calls.empty());
}

TEST_F(SceneWindowLifeTest, ActivationMakesTheWindowActiveAndTheButtonsFollowTheCamera) {
  TSceneViewForm* first = Open();
  TSceneViewForm* second = Open();
  // Opening made the second window active, so this is set back to let the activation below change
  // something.
  world->ActiveWnd = first;
  second->is2D = true;
  second->FormActivate();
  EXPECT_EQ(world->ActiveWnd, second);
  EXPECT_EQ(shell.activeWorld, world);
  EXPECT_TRUE(shell.button2DDown);
  first->FormActivate();
  EXPECT_EQ(world->ActiveWnd, first);
  EXPECT_FALSE(shell.button2DDown);
  // In both activations the shell learns the active world before the camera buttons are set.
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"SetActiveWorld", "Buttons2D", "SetActiveWorld", "Buttons3D"}));
}

TEST_F(SceneWindowLifeTest, TheSidePanelShowsOnlyForTheFourDrawingTools) {
  TSceneViewForm* form = Open();
  const struct {
    TWorldOperations tool;
    // The cases that hide the panel follow those that show it, so wDefault also checks that a
    // panel already open is closed again.
    bool shown;
  } cases[] = {{TWorldOperations::wDrawPolyline, true},  {TWorldOperations::wDrawPolygon, true},
               {TWorldOperations::wAddLineSound, true},  {TWorldOperations::wAddSurfaceSound, true},
               {TWorldOperations::wDefault, false},      {TWorldOperations::wDrawLine, false},
               {TWorldOperations::wVertexEdit, false}};
  for (const auto& c : cases) {
    form->ActiveOperation = c.tool;
    form->FormActivate();
    EXPECT_EQ(!form->GridPanel->isHidden(), c.shown) << static_cast<int>(c.tool);
  }
}

TEST_F(SceneWindowLifeTest, AnUnboundWindowActivatesWithoutTouchingTheShell) {
  // Without a world there is nothing to make active and no camera state to pass on, so the shell's
  // log has to stay empty.
  TSceneViewForm form;
  form.FormActivate();
  EXPECT_TRUE(shell.calls.empty());
}

}  // namespace
