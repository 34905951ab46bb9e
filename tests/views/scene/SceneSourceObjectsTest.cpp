// The scene objects of noise sources, calculation points and measured distances, read from the
// scene graph of a real window without drawing.
#include <gtest/gtest.h>

#include "views/scene/SceneObjectKit.h"
#include "views/scene/SceneObjectsTestSupport.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

namespace {

using scenetest::ChildTagged;
using scenetest::ExpectColor;
using scenetest::NodesOf;
using scenetest::TextsOf;

// Each test fills a world, has a scene built from it and then reads the nodes' colours, positions
// and texts. The first call of view.Form() draws the world as it stands at that moment, so objects
// and flags are set before it; a later change shows only after RefreshScene. An object's nodes
// hang under a cube found by its tag, and they are fetched again after a refresh because their
// number and contents may differ by then.
class SceneSourceObjectsTest : public ::testing::Test {
 protected:
  SceneSourceObjectsTest() {
    world.MakeDefaultsCurrent();
    // With faced fonts off the labels are FlatText nodes. With them on they are AbsoluteHUDText,
    // and the searches for FlatText below would find nothing.
    commander().UseFacedFonts = false;
  }
  TSoundCommander& commander() { return *world.SoundCommander; }
  TSceneNode* Cube(const TWorldBasis* object) { return ChildTagged(*view.Form().Tree.SoundCube, object); }
  // The commander's list owns the source, and the pointer returned is only borrowed. The axis runs
  // along y = 50 with a width of 8, which puts the borders at y = 46 and y = 54.
  TSoundObj* AddRoad(int roadTip, int soundTip) {
    TSoundObj* snd = commander().AddSoundToList(std::make_unique<TSoundObj>(&world));
    snd->GeomTip = kSoundLine;
    TPolyLineBody* axis = world.AddPolyLineBody({MakeXYZ(10, 50, 0), MakeXYZ(90, 50, 0)}, kPolyLineRoad, nullptr);
    axis->Gabarit = 8;
    snd->Geometry = axis;
    snd->InitialData.SoundTip = soundTip;
    snd->InitialData.Road.RoadTip = roadTip;
    snd->Visible = true;
    return snd;
  }

  // Declared before the view, which is built from it: members are destroyed in reverse order, so
  // the world outlives the window that shows it.
  TWorld world;
  scenetest::SceneObjectsWorld view{world};
};

TEST_F(SceneSourceObjectsTest, TransportLinesShowTheirSurfaceBordersAndCentreByKindAndSelection) {
  // In the last row the sound is not a transport one, so its surface and border values are
  // placeholders that the loop does not compare; only the centre colour counts there.
  const struct {
    int road, sound;
    bool selected;
    float r, g, b, alpha;  // surface
    std::int32_t borders, centre;
  } cases[] = {
      {2, kSoundTipTransport, false, 1, 0, 0, 0.7f, 0x000000, 0xFFFFFF},
      {2, kSoundTipTransport, true, 1, 0, 0, 0.5f, 0x00FFFF, 0x00FFFF},
      {1, kSoundTipTransport, false, 1, 0, 1, 0.7f, 0x000000, 0xFFFFFF},
      {0, kSoundTipTransport, false, 0xC0 / 255.f, 0xC0 / 255.f, 0xC0 / 255.f, 0.7f, 0x000000, 0xFFFFFF},
      {2, 0, false, 0, 0, 0, 0, 0, 0x0000FF},
  };
  // Each case adds one more road to the same world and the earlier ones stay, so the cube is
  // looked up by its own source. A failed ASSERT leaves the whole test, not just the case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.road * 100 + c.sound * 10 + c.selected);
    TSoundObj* snd = AddRoad(c.road, c.sound);
    snd->Selected = c.selected;
    view.Form().AddSoundToScene(snd);
    TSceneNode* cube = Cube(snd);
    ASSERT_NE(cube, nullptr);
    const auto meshes = NodesOf(*cube, TSceneNodeKind::Mesh);
    const auto lines = NodesOf(*cube, TSceneNodeKind::Lines);
    const bool transport = c.sound == kSoundTipTransport;
    ASSERT_EQ(meshes.size(), transport ? 1u : 0u);
    // A transport line has two borders and then the centre, three in all; any other has the centre
    // alone. The centre is last both times, which is why lines.back() serves both.
    ASSERT_EQ(lines.size(), transport ? 3u : 1u);
    if (transport) {
      EXPECT_EQ(meshes[0]->Tag, 1);
      EXPECT_TRUE(meshes[0]->TagObject.Is(snd));
      // One straight segment makes one rectangle of two triangles, 2 * 3 = 6 vertices.
      EXPECT_EQ(meshes[0]->Mesh().Vertices.size(), 6u);
      ExpectColor(meshes[0]->Mesh().Vertices[0].Color, c.r, c.g, c.b, c.alpha);
      EXPECT_FLOAT_EQ(meshes[0]->Position.z, 0.05f * 0.2f);
      for (int i = 0; i < 2; ++i) {
        const TVector4f border = SceneColor(c.borders);
        ExpectColor(lines[i]->Lines().LineColor, border.x, border.y, border.z, 1);
        EXPECT_FLOAT_EQ(lines[i]->Lines().LineWidth, 2);
      }
      // Left border first: 4 m north of the axis.
      EXPECT_NEAR(view.Form().SceneToPoint(lines[0]->Lines().Nodes[0]).y, 54, 1e-4);
    }
    const TVector4f centre = SceneColor(c.centre);
    ExpectColor(lines.back()->Lines().LineColor, centre.x, centre.y, centre.z, 1);
    EXPECT_TRUE(lines.back()->Lines().Antialiased);
  }
}

TEST_F(SceneSourceObjectsTest, TheZeroRadiusSphereScalesWithTheWorldBox) {
  TSoundObj* snd = interiortest::AddPointSound(world, MakeXYZ(50, 50, 0));
  snd->Visible = true;
  snd->ZeroRadius = 5;
  snd->ShowZeroRadius = true;
  view.Form();
  const auto spheres = NodesOf(*Cube(snd), TSceneNodeKind::Sphere);
  ASSERT_EQ(spheres.size(), 1u);
  // A radius of 5 in the world becomes 1 in the scene, a factor of 0.2.
  EXPECT_FLOAT_EQ(spheres[0]->Sphere().Radius, 1);
  ExpectColor(spheres[0]->Sphere().Surface.Material.FrontDiffuse, 1, 0, 0, 0.3f);
  ExpectColor(spheres[0]->Sphere().Surface.Material.FrontEmission, 1, 0, 0, 0.3f);
  snd->Selected = true;
  view.Form().RefreshScene();
  ExpectColor(NodesOf(*Cube(snd), TSceneNodeKind::Sphere)[0]->Sphere().Surface.Material.FrontDiffuse, 1, 1, 0, 0.3f);
}

TEST_F(SceneSourceObjectsTest, APointLabelShowsTheLevelTheCommanderAsksFor) {
  TMicrofObj* mic = interiortest::AddMicrof(world, MakeXYZ(20, 20, 2));
  mic->Name = "P1";
  mic->Visible = true;
  mic->Lp.Day.Okt[2] = 52.34;
  mic->Lp.Night.Okt[0] = 31.06;
  mic->Lp.Night.La = 40;
  mic->Calculated = true;
  // The indexes fit a day block starting at 0 and a night block starting at 11, each with La first
  // and the octaves from its third place: 4 = 0 + 2 + 2 is Day.Okt[2], 13 = 11 + 2 + 0 is
  // Night.Okt[0], and 11 is Night.La. Both 22 and -1 lie outside the blocks and leave the bare
  // name. Levels are rounded to one decimal, and a whole one is written without it.
  const struct {
    int index;
    const char* text;
  } cases[] = {{4, "P1 (52.3)"}, {13, "P1 (31.1)"}, {11, "P1 (40)"}, {22, "P1"}, {-1, "P1"}};
  for (const auto& c : cases) {
    commander().ValueIndexForShow = c.index;
    view.Form().RefreshScene();
    EXPECT_EQ(TextsOf(*Cube(mic)), std::vector<std::string>{c.text}) << c.index;
  }
  const TSceneNode* label = NodesOf(*Cube(mic), TSceneNodeKind::FlatText)[0];
  EXPECT_EQ(label->Text().Layout, TTextLayout::Bottom);
  EXPECT_EQ(label->Text().Font, TSceneFontId::GLWindowsBitmapFont4);
  EXPECT_FLOAT_EQ(label->Scale.x, 1.0f / 100 * 2);
}

TEST_F(SceneSourceObjectsTest, APointBehindABarrierShowsItsFlatLevelOnlyOnceRedrawn) {
  TMicrofObj* mic = interiortest::AddMicrof(world, MakeXYZ(20, 20, 2));
  mic->Name = "P1";
  mic->Visible = true;
  mic->useBarier = true;
  mic->Lp.Day.La = 60;
  mic->LpFlat.Day.La = 35;
  mic->Calculated = true;
  commander().ValueIndexForShow = 0;
  // This first build writes the label from Lp, although useBarier is already set; the refresh
  // after it takes the value from LpFlat.
  view.Form();
  EXPECT_EQ(TextsOf(*Cube(mic)), std::vector<std::string>{"P1 (60)"});
  view.Form().RefreshScene();
  EXPECT_EQ(TextsOf(*Cube(mic)), std::vector<std::string>{"P1 (35)"});
  ExpectColor(NodesOf(*Cube(mic), TSceneNodeKind::FlatText)[0]->Text().Color, 0, 0, 0, 1);
  mic->HasTroubles = true;
  view.Form().RefreshScene();
  ExpectColor(NodesOf(*Cube(mic), TSceneNodeKind::FlatText)[0]->Text().Color, 1, 0, 0, 1);
}

TEST_F(SceneSourceObjectsTest, ALabelHeightOfZeroBecomesOneInTheCommander) {
  TSoundObj* snd = interiortest::AddPointSound(world, MakeXYZ(50, 50, 0));
  snd->Visible = true;
  snd->Name = "ИШ-1";
  commander().SoundLabelHeight = 0;
  view.Form().RefreshScene();
  // Drawing the label writes the corrected height back into the commander, so the value has to be
  // read after the refresh. The scale below follows from it: 1 * 2 / 100 = 0.02.
  EXPECT_DOUBLE_EQ(commander().SoundLabelHeight, 1);
  const TSceneNode* label = NodesOf(*Cube(snd), TSceneNodeKind::FlatText).at(0);
  EXPECT_EQ(label->Text().Text, "ИШ-1");
  EXPECT_FLOAT_EQ(label->Scale.x, 2.0f / 100);
}

TEST_F(SceneSourceObjectsTest, FacedLabelsKeepTheirPixelSizeNearTheCamera) {
  TSoundObj* snd = interiortest::AddPointSound(world, MakeXYZ(50, 50, 0));
  snd->Visible = true;
  snd->Name = "ИШ-1";
  commander().UseFacedFonts = true;
  // The size is set before the refresh because the label's scale depends on how many metres a
  // pixel covers in this viewport.
  view.Form().resize(800, 600);
  view.Form().RefreshScene();
  const auto labels = NodesOf(*Cube(snd), TSceneNodeKind::AbsoluteHUDText);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->Text().Font, TSceneFontId::SoundsWindowsBitmapFont);
  EXPECT_EQ(labels[0]->Position, view.Form().PointToScene(MakeXYZ(50, 50, 0)));
  // The scale is 1 or shrinks to the metres that 10 pixels cover there.
  const TSceneProjection projection = view.Form().ViewerServices().CurrentProjection();
  TVec3d screen;
  ASSERT_TRUE(projection.SceneToScreen(ToVec3d(labels[0]->Position), screen));
  // Steps 10 pixels up, as screen y grows downwards, and keeps the same depth, so that the way
  // back into the scene measures those pixels at the label's own distance.
  const TXYZ above = view.Form().SceneToPoint(ToVector3f(projection.ScreenToScene(screen.x, screen.y - 10, screen.z)));
  const double a = Distance3D(MakeXYZ(50, 50, 0), above);
  // For example, if 10 pixels cover 2 m the scale is 0.5; if they cover 0.4 m it stays 1, so the
  // label is never enlarged.
  EXPECT_NEAR(labels[0]->Scale.x, a > 1 ? 1 / a : 1, 1e-5);
}

TEST_F(SceneSourceObjectsTest, SourcesAndPointsInsideABuildingShowOnlyWhileItIsSelected) {
  // This test uses a world of its own in place of the fixture's, so faced fonts are switched off
  // again for its commander.
  interiortest::BuildingWorld building(20, 10, 6);
  TFloor* storey = interiortest::AddPlainFloor(*building.body, interiortest::Rect(0, 0, 20, 10), 0, 3);
  TRoom* room = interiortest::AddRoom(*storey, interiortest::Rect(0, 0, 10, 5), "Цех", 3);
  building.body->Visible = true;
  building.world.SoundCommander->UseFacedFonts = false;
  TSoundObj* snd = interiortest::AddPointSound(building.world, MakeXYZ(5, 2, 1));
  // The source is tied to the building through its room, and the selection that reveals it is the
  // building's, not its own. The point named outside has no room and stays drawn throughout.
  snd->ParentRoom = room;
  snd->Visible = true;
  TMicrofObj* mic = interiortest::AddMicrof(building.world, MakeXYZ(6, 2, 1));
  mic->ParentRoom = room;
  mic->Visible = true;
  TMicrofObj* outside = interiortest::AddMicrof(building.world, MakeXYZ(60, 60, 1));
  outside->Visible = true;
  scenetest::SceneObjectsWorld view2(building.world);
  TSceneViewForm& form = view2.Form();
  // These pointers are kept across the refreshes below: a refresh empties or refills an object's
  // cube but leaves the cube itself in place.
  TSceneNode* sndCube = ChildTagged(*form.Tree.SoundCube, snd);
  TSceneNode* micCube = ChildTagged(*form.Tree.SoundCube, mic);
  // Added with the scene, then emptied by the first refresh.
  EXPECT_EQ(sndCube->Count(), 1);
  form.RefreshScene();
  EXPECT_EQ(sndCube->Count(), 0);
  EXPECT_EQ(micCube->Count(), 0);
  EXPECT_EQ(ChildTagged(*form.Tree.SoundCube, outside)->Count(), 1);
  building.body->Selected = true;
  form.RefreshScene();
  EXPECT_EQ(sndCube->Count(), 1);
  EXPECT_EQ(micCube->Count(), 1);
}

TEST_F(SceneSourceObjectsTest, AnAreaSourceLiesOffItsSurfaceWithItsNameAndOutline) {
  TSoundObj* snd = commander().AddSoundToList(std::make_unique<TSoundObj>(&world));
  snd->GeomTip = kSoundArea;
  snd->Name = "Площадка";
  snd->Visible = true;
  snd->ParentDeltaShift = 0.5;
  TPolygonBody* area = world.AddPolygonBody(
      {MakeXYZ(10, 10, 0), MakeXYZ(30, 10, 0), MakeXYZ(30, 30, 0), MakeXYZ(10, 30, 0), MakeXYZ(10, 10, 0)},
      kPolygonSoundSurface, MakeXYZ(0, 0, 1));
  ASSERT_NE(area, nullptr);
  // Stops the test here if there are no faces, since Faces[0] is read further down.
  ASSERT_FALSE(area->Faces.empty());
  snd->Geometry = area;
  view.Form();
  TSceneNode* cube = Cube(snd);
  const auto meshes = NodesOf(*cube, TSceneNodeKind::Mesh);
  ASSERT_EQ(meshes.size(), 1u);
  EXPECT_EQ(meshes[0]->Mesh().MaterialName, "SurfaceSound");
  const TFace& face = *area->Faces[0];
  // The expected vertex is the face's first node moved by ParentDeltaShift, 0.5, along the face's
  // normal; the outline is moved in the same way.
  const TXYZ moved = PointAlongDirection(face.Nodes[0].v->pnt, face.Normal, 0.5);
  EXPECT_EQ(meshes[0]->Mesh().Vertices[0].Position, view.Form().PointToScene(moved));
  // The source keeps the normal it has (none): the drawing outlines it along its first face's.
  EXPECT_EQ(snd->ParentNormal, MakeXYZ(0, 0, 0));
  const auto labels = NodesOf(*cube, TSceneNodeKind::FlatText);
  ASSERT_EQ(labels.size(), 1u);
  TXYZ centre = area->BoundCentr;
  // The label is placed from the centre of the bounds with a lift of 0.06 and does not take part
  // in the 0.5 shift of the surface.
  centre.z += 0.06;
  EXPECT_EQ(labels[0]->Position, view.Form().PointToScene(centre));
  const auto outline = NodesOf(*cube, TSceneNodeKind::Lines);
  ASSERT_EQ(outline.size(), 1u);
  EXPECT_EQ(outline[0]->Lines().Nodes.size(), area->Perimeter.size());
  EXPECT_EQ(outline[0]->Lines().Nodes[0],
            view.Form().PointToScene(PointAlongDirection(area->Perimeter[0], face.Normal, 0.5)));
}

TEST_F(SceneSourceObjectsTest, MeasuredDistancesAreLabelledAlongEachSegment) {
  // Three points give two segments of 10 m each, the first going south and the second west, hence
  // two labels under a single line node.
  world.Distances = {{MakeXYZ(50, 50, 0), MakeXYZ(50, 40, 0), MakeXYZ(40, 40, 0)}};
  TSceneViewForm& form = view.Form();
  const auto lines = NodesOf(*form.Tree.DistancesCube, TSceneNodeKind::Lines);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->Lines().NodesAspect, TLineNodesAspect::Cube);
  EXPECT_FLOAT_EQ(lines[0]->Lines().NodeSize, 5.0f / 100);
  // The line is lifted 0.2 above the measured points and its labels 0.3, which keeps the text
  // above the line.
  EXPECT_EQ(lines[0]->Lines().Nodes[0], form.PointToScene(MakeXYZ(50, 50, 0.2)));
  const auto labels = NodesOf(*lines[0], TSceneNodeKind::FlatText);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0]->Text().Text, "10 м");
  // South (270) gives 90; exactly west (180) keeps 180.
  EXPECT_FLOAT_EQ(labels[0]->RollAngle(), 90);
  // The limit of the half turn: 270 - 180 = 90 for the first label, while 180 itself is not turned
  // to 0.
  EXPECT_FLOAT_EQ(labels[1]->RollAngle(), 180);
  const TXYZ at = form.SceneToPoint(labels[0]->Position);
  // A label sits a third of the way along its segment, here at y = 50 - 3.33 = 46.67, not at the
  // middle.
  EXPECT_NEAR(at.y, 50 - 10.0 / 3, 1e-4);
  EXPECT_NEAR(at.z, 0.3, 1e-4);
  world.Distances.clear();
  form.RefreshScene();
  // The labels are children of the line node, so an empty cube means that they are gone as well.
  EXPECT_EQ(form.Tree.DistancesCube->Count(), 0);
}

}  // namespace
