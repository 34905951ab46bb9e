// The scene objects of bodies, storeys, rooms, walls, openings, polygon objects and raster
// planes, read from the scene graph of a real window without drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "core/NumberText.h"
#include "views/scene/SceneObjectsTestSupport.h"
#include "world/Rasters.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Wall.h"

namespace {

using scenetest::ChildTagged;
using scenetest::ExpectColor;
using scenetest::NodesOf;
using scenetest::TextsOf;

// Scene units per metre: a lift of 0.1 m is 0.02 in the scene, and a raster 40 m wide becomes 8.
constexpr float kSK = 0.2f;

// The tests fill the world first and then call Form(), whose first call builds the scene from it.
// Changes made later show up only after RefreshScene or another explicit redraw.
class SceneBodyObjectsTest : public ::testing::Test {
 protected:
  // Bodies are made visible here so that they show up in the scene with their meshes and lines.
  TBody* AddBox(std::uint8_t tip, const TXYZ& min, const TXYZ& max) {
    TBody* body = world.AddBody(worldtest::MakeBox(tip, min, max), false);
    body->Visible = true;
    return body;
  }
  // Finds the node by the object it is tagged with, directly under WorldCube.
  TSceneNode* Cube(const TWorldBasis* object) { return ChildTagged(*view.Form().Tree.WorldCube, object); }
  // The meshes and line sets right under the cube.
  std::vector<const TSceneNode*> Children(const TWorldBasis* object, TSceneNodeKind kind) {
    // Goes through Cube() without a null check, so the object must already have its node in the
    // scene. Nodes nested deeper are left out; NodesOf is used for those.
    std::vector<const TSceneNode*> found;
    for (const auto& child : Cube(object)->Children())
      if (child->Kind() == kind) found.push_back(child.get());
    return found;
  }

  TWorld world;
  scenetest::SceneObjectsWorld view{world};
};

TEST_F(SceneBodyObjectsTest, AReliefIsOpaqueUnselectedAndSeeThroughSelected) {
  TBody* relief = AddBox(kBodyRelief, MakeXYZ(10, 10, 0), MakeXYZ(30, 30, 5));
  // One edge is set to each kind, so that both line sets have something to show.
  relief->Edges[0]->tip = kEdgeFeature;
  relief->Edges[1]->tip = kEdgeInterior;
  relief->ShowNonRegularRibs = true;
  // The relief's own transparency is the person's (stored with the project): the drawing leaves it.
  const double own = relief->Alfa;
  view.Form();
  EXPECT_DOUBLE_EQ(relief->Alfa, own);
  const auto meshes = Children(relief, TSceneNodeKind::Mesh);
  ASSERT_EQ(meshes.size(), 1u);
  EXPECT_EQ(meshes[0]->Tag, 1);
  EXPECT_EQ(meshes[0]->Mesh().Vertices.size(), relief->Faces.size() * 3);
  // Each vertex coloured by its height on the body's colour scheme, opaque.
  const TMeshVertex& v = meshes[0]->Mesh().Vertices[0];
  const double z = relief->Faces[0]->Nodes[0].v->pnt.z;
  // The expected colour comes from the same scheme functions, with the height of the face's first
  // corner. An alpha of 1 shows that the relief's own Alfa is not used here.
  const TVector4f expected = ColorWithAlpha(ColorByValue(z, relief->ColorShemeIDX), 1);
  ExpectColor(v.Color, expected.x, expected.y, expected.z, 1);

  const auto sets = Children(relief, TSceneNodeKind::Lines);
  ASSERT_EQ(sets.size(), 2u);
  int featureEdges = 0;
  for (const auto& e : relief->Edges) featureEdges += e->tip != kEdgeInterior ? 1 : 0;
  // The first set holds whatever is not interior, the second the interior rest, with two nodes for
  // each edge, so together they cover the edges exactly once.
  EXPECT_EQ(sets[0]->Lines().Nodes.size(), 2u * featureEdges);
  EXPECT_EQ(sets[1]->Lines().Nodes.size(), 2u * (relief->Edges.size() - featureEdges));
  ExpectColor(sets[0]->Lines().LineColor, 128 / 255.f, 128 / 255.f, 128 / 255.f, 1);
  ExpectColor(sets[1]->Lines().LineColor, 0xC0 / 255.f, 0xDC / 255.f, 0xC0 / 255.f, 1);
  // The lines are lifted slightly so that they do not lie in the same plane as the faces. The 0.01
  // is in scene units.
  EXPECT_FLOAT_EQ(sets[0]->Position.z, 0.01f);
  EXPECT_FLOAT_EQ(sets[1]->Position.z, 0.01f);

  relief->Selected = true;
  view.Form().RefreshScene();
  EXPECT_DOUBLE_EQ(relief->Alfa, own);
  EXPECT_EQ(Cube(relief)->Tag, 1);
  // A selected relief loses its line sets, and its mesh becomes see-through by the alpha in the
  // vertex colours, while relief->Alfa still holds the stored value.
  EXPECT_TRUE(Children(relief, TSceneNodeKind::Lines).empty());
  ASSERT_EQ(Children(relief, TSceneNodeKind::Mesh).size(), 1u);
  EXPECT_FLOAT_EQ(Children(relief, TSceneNodeKind::Mesh)[0]->Mesh().Vertices[0].Color.w, 0.2f);
}

TEST_F(SceneBodyObjectsTest, WithoutNonRegularRibsThePaleGreenSetStaysEmpty) {
  TBody* relief = AddBox(kBodyRelief, MakeXYZ(10, 10, 0), MakeXYZ(30, 30, 5));
  // With only interior edges the first set has nothing to show, and with ShowNonRegularRibs not
  // switched on the second stays empty too. Both nodes exist all the same, so their indexes do not
  // shift.
  for (const auto& e : relief->Edges) e->tip = kEdgeInterior;
  view.Form();
  const auto sets = Children(relief, TSceneNodeKind::Lines);
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_TRUE(sets[0]->Lines().Nodes.empty());
  EXPECT_TRUE(sets[1]->Lines().Nodes.empty());
}

TEST_F(SceneBodyObjectsTest, FaceEditingColoursTheGroundFactorAndLabelsEachFace) {
  TBody* relief = AddBox(kBodyRelief, MakeXYZ(10, 10, 0), MakeXYZ(30, 30, 5));
  // The low byte is red, so the scale runs from red at the minimum to blue at the maximum.
  relief->MinColor = 0x0000FF;
  relief->MaxColor = 0xFF0000;
  relief->GAlpha = 0.4;
  for (const auto& f : relief->Faces) f->Gval = 0.25;
  relief->Faces[1]->Selected = true;
  // The body has to be selected and the operation set to face editing; the refresh then rebuilds
  // the node with both in effect.
  relief->Selected = true;
  view.Form().ActiveOperation = TWorldOperations::wFaceEdit;
  view.Form().RefreshScene();

  const auto& vertices = Children(relief, TSceneNodeKind::Mesh)[0]->Mesh().Vertices;
  // Face 1 owns vertices 3 to 5. Its selection overrides both the blended colour and GAlpha.
  for (int i = 0; i < 3; ++i) ExpectColor(vertices[3 + i].Color, 1, 1, 0, 0.8f);
  // On a scale from 0 to 1, a factor of 0.25 lies a quarter of the way from red to blue, and the
  // alpha is GAlpha, not Alfa.
  const TVector4f blended = ColorWithAlpha(BlendColorByValue(0.25, 0, 1, 0x0000FF, 0xFF0000), 0.4);
  ExpectColor(vertices[0].Color, blended.x, blended.y, blended.z, 0.4f);

  const auto labels = Children(relief, TSceneNodeKind::FlatText);
  ASSERT_EQ(labels.size(), relief->Faces.size());
  EXPECT_EQ(labels[0]->Text().Text, "0.25");
  EXPECT_EQ(labels[0]->Text().Font, TSceneFontId::GLWindowsBitmapFont2);
  ExpectColor(labels[1]->Text().Color, 1, 0, 0, 1);
  EXPECT_FLOAT_EQ(labels[0]->Scale.x, 4.0f / 100);
  // At the face's centre, 0.1 m out along its normal.
  const TFace& f = *relief->Faces[0];
  TXYZ c{0, 0, 0};
  // The centre of a triangle is the mean of its three corners, so each corner adds a third.
  for (const auto& n : f.Nodes) c = {c.x + n.v->pnt.x / 3, c.y + n.v->pnt.y / 3, c.z + n.v->pnt.z / 3};
  const TVector3f at = view.Form().PointToScene(
      MakeXYZ(c.x + f.Normal.x * 0.1, c.y + f.Normal.y * 0.1, c.z + f.Normal.z * 0.1));
  EXPECT_NEAR(labels[0]->Position.x, at.x, 1e-5);
  EXPECT_NEAR(labels[0]->Position.z, at.z, 1e-5);
}

TEST_F(SceneBodyObjectsTest, AForestSkipsItsTopDoublesItsBottomHigherAndShowsItsSidesBothWays) {
  TBody* forest = AddBox(kBodyForest, MakeXYZ(10, 10, 0), MakeXYZ(30, 30, 5));
  forest->FaceColor = 0x00FF00;
  forest->Alfa = 0.6;
  view.Form();
  const auto& vertices = Children(forest, TSceneNodeKind::Mesh)[0]->Mesh().Vertices;
  // 8 side faces and 2 bottom faces twice each, the 2 top faces not at all.
  ASSERT_EQ(vertices.size(), 20u * 3);
  ExpectColor(vertices[0].Color, 0, 1, 0, 0.6f);
  // The first bottom face: its own triangle at z 0, the reverse copy 0.1 m higher.
  const float ground = view.Form().PointToScene(MakeXYZ(0, 0, 0)).z;
  // The bottom faces come first in the mesh: vertices 0 to 2 are the first one, 3 to 5 its copy.
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(vertices[i].Position.z, ground);
  for (int i = 3; i < 6; ++i) EXPECT_NEAR(vertices[i].Position.z, ground + 0.1f * kSK, 1e-5);
  // Reversing the winding swaps the last two corners, so vertex 4 of the copy stands over vertex
  // 2. Its height is taken from itself, since the lift was checked above.
  EXPECT_EQ(vertices[4].Position, (TVector3f{vertices[2].Position.x, vertices[2].Position.y, vertices[4].Position.z}));
  // A side face from both sides at one height: the copy swaps the last two corners.
  const std::size_t side = 4 * 3;
  // Two bottom faces, each with its copy, fill four triangles or 12 vertices, so the sides start
  // at index 12. Their copies are not lifted.
  EXPECT_EQ(vertices[side + 3].Position, vertices[side].Position);
  EXPECT_EQ(vertices[side + 4].Position, vertices[side + 2].Position);
  EXPECT_EQ(vertices[side + 5].Position, vertices[side + 1].Position);
}

TEST_F(SceneBodyObjectsTest, ASelectedBuildingShowsItsStoreyOutlinesInsteadOfAMesh) {
  interiortest::BuildingWorld building(20, 10, 6);
  TFloor* storey = interiortest::AddPlainFloor(*building.body, interiortest::Rect(0, 0, 20, 10), 0, 3);
  building.body->Visible = true;
  // The building lives in its own world, so it needs its own scene; the fixture's view shows a
  // different world.
  scenetest::SceneObjectsWorld view2(building.world);
  TSceneViewForm& form = view2.Form();
  TSceneNode* cube = ChildTagged(*form.Tree.WorldCube, building.body);
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(NodesOf(*cube, TSceneNodeKind::Mesh).size(), 1u);

  building.body->Selected = true;
  // The cube pointer found before is used again below: a refresh changes what hangs under the node
  // but keeps the node itself.
  form.RefreshScene();
  EXPECT_TRUE(NodesOf(*cube, TSceneNodeKind::Mesh).empty());
  std::vector<const TSceneNode*> outlines;
  // The cube holds other lines as well, so only those tagged with the storey are taken.
  for (const TSceneNode* line : NodesOf(*cube, TSceneNodeKind::Lines))
    if (line->TagObject.Is(storey)) outlines.push_back(line);
  ASSERT_EQ(outlines.size(), 3u);
  for (const TSceneNode* line : outlines) EXPECT_EQ(line->Tag, 2);
  const TAXYZ outer = storey->GetPerimeter();
  // The storey is 3 m high and its outlines are drawn 0.1 m inside it, at 2.9 m and 0.1 m above
  // its base.
  const TVector3f top = form.PointToScene(MakeXYZ(outer[0].x, outer[0].y, outer[0].z + 3 - 0.1));
  const TVector3f bottom = form.PointToScene(MakeXYZ(outer[0].x, outer[0].y, outer[0].z + 0.1));
  EXPECT_EQ(outlines[0]->Lines().Nodes[0], top);
  EXPECT_EQ(outlines[1]->Lines().Nodes[0], bottom);
  ExpectColor(outlines[0]->Lines().LineColor, 0.72f, 0.45f, 0.2f, 1);
  ExpectColor(outlines[2]->Lines().LineColor, 128 / 255.f, 128 / 255.f, 128 / 255.f, 1);
}

TEST_F(SceneBodyObjectsTest, TheSelectedFacadeWallIsALineInPlanAndAMeshInThreeDimensions) {
  TBody* building = bodytest::AddBuilding(world, 10, 10, 30, 20, 0, 9);
  building->Visible = true;
  ASSERT_FALSE(building->Walls.empty());
  TWall* wall = building->Walls[0].get();
  wall->Selected = true;
  building->Selected = true;
  TSceneViewForm& form = view.Form();

  // The single mesh left is the wall's: the selected building drops its own, as in the storey
  // test.
  const auto meshes = NodesOf(*Cube(building), TSceneNodeKind::Mesh);
  ASSERT_EQ(meshes.size(), 1u);
  EXPECT_TRUE(meshes[0]->TagObject.Is(wall));
  EXPECT_EQ(meshes[0]->Mesh().MaterialName, "RoomSelected");
  EXPECT_EQ(meshes[0]->Mesh().Vertices.size(), wall->WallFaces.size() * 3);

  // Setting the flag alone redraws nothing; the refresh swaps the wall's mesh for a line.
  form.is2D = true;
  form.RefreshScene();
  EXPECT_TRUE(NodesOf(*Cube(building), TSceneNodeKind::Mesh).empty());
  const auto lines = Children(building, TSceneNodeKind::Lines);
  ASSERT_FALSE(lines.empty());
  // The wall's line comes after the other line sets of the building, so it is the last one.
  const TSceneNode* line = lines.back();
  EXPECT_EQ(line->Lines().SplineMode, TLineSplineMode::Segments);
  EXPECT_FLOAT_EQ(line->Lines().LineWidth, 2);
  EXPECT_TRUE(line->Lines().Antialiased);
  EXPECT_EQ(line->Lines().Nodes[0], form.PointToScene(wall->Points[0]));
  EXPECT_EQ(line->Lines().Nodes[1], form.PointToScene(wall->Points[1]));
}

TEST_F(SceneBodyObjectsTest, AScreenLabelsBothSidesOfEachSegmentOfItsLine) {
  TBody* screen = AddBox(kBodyScreen, MakeXYZ(10, 10, 0), MakeXYZ(30, 11, 3));
  auto line = std::make_unique<TPolyLineBody>();
  // Three points make two segments, and two labels for each give the four expected. The first runs
  // along x, the second along y, hence the roll angles of 0 and 90.
  line->AddPoints({MakeXYZ(10, 10, 0), MakeXYZ(30, 10, 0), MakeXYZ(30, 30, 0)});
  screen->LinkedPLBodyes.push_back(line.get());
  screen->Selected = true;
  TSceneViewForm& form = view.Form();
  const auto labels = Children(screen, TSceneNodeKind::FlatText);
  ASSERT_EQ(labels.size(), 4u);
  EXPECT_EQ(labels[0]->Text().Text, "левая сторона");
  EXPECT_EQ(labels[1]->Text().Text, "правая сторона");
  EXPECT_EQ(labels[0]->Text().Layout, TTextLayout::Bottom);
  EXPECT_EQ(labels[1]->Text().Layout, TTextLayout::Top);
  // The first segment runs east: left is north, 0.6 m between the two.
  const TXYZ left = form.SceneToPoint(labels[0]->Position);
  const TXYZ right = form.SceneToPoint(labels[1]->Position);
  // The labels stand at the middle of their segment: halfway between x = 10 and x = 30.
  EXPECT_NEAR(left.x, 20, 1e-4);
  EXPECT_NEAR(left.y - right.y, 0.6, 1e-4);
  EXPECT_FLOAT_EQ(labels[0]->RollAngle(), 0);
  EXPECT_FLOAT_EQ(labels[2]->RollAngle(), 90);
  EXPECT_FLOAT_EQ(labels[0]->Scale.x, 1.0f / 100);
  // The screen holds a bare pointer to the line, which dies with this test body, before the world.
  // The link is cut so that the world is not torn down with a dangling one.
  screen->LinkedPLBodyes.clear();
}

// Rooms are drawn only for a selected storey, so the building, the storey and the room are
// selected and the storey is set as the last selected floor before the scene is first built.
class SceneRoomObjectsTest : public ::testing::Test {
 protected:
  SceneRoomObjectsTest() {
    storey = interiortest::AddPlainFloor(*building.body, interiortest::Rect(0, 0, 20, 10), 0, 3);
    room = interiortest::AddRoom(*storey, interiortest::Rect(0, 0, 10, 5), "Цех", 3);
    building.body->Visible = true;
    building.body->Selected = true;
    storey->Selected = true;
    room->Selected = true;
    building.world.LastSelectedFloor = storey;
  }
  // Rooms hang under FloorCube and not under WorldCube, so the lookup starts there.
  TSceneNode* RoomCube() { return ChildTagged(*view.Form().Tree.FloorCube.Get(), room); }

  interiortest::BuildingWorld building{20, 10, 6};
  TFloor* storey = nullptr;
  TRoom* room = nullptr;
  // Declared after the building, whose world it shows, and therefore destroyed before it.
  scenetest::SceneObjectsWorld view{building.world};
};

TEST_F(SceneRoomObjectsTest, TheSelectedStoreyHangsItsRoomsUnderFloorCube) {
  TSceneViewForm& form = view.Form();
  EXPECT_TRUE(form.Tree.FloorCube->TagObject.Is(storey));
  TSceneNode* cube = RoomCube();
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(cube->Tag, 1);
  const TSceneNode* mesh = cube->Child(0);
  EXPECT_TRUE(mesh->TagObject.Is(room));
  EXPECT_EQ(mesh->Tag, 4);
  EXPECT_EQ(mesh->Mesh().MaterialName, "RoomSelected");
  // A floor needs at least two triangles to show a surface, as the next test checks from the other
  // side.
  ASSERT_GE(room->RoomFloor.size(), 2u);
  EXPECT_EQ(mesh->Mesh().Vertices.size(), room->RoomFloor.size() * 3);
  // Third corner first, 0.01 m above the floor, facing up.
  const TVector3f third = form.PointToScene(room->RoomFloor[0][2]);
  EXPECT_NEAR(mesh->Mesh().Vertices[0].Position.z, third.z + 0.01f * kSK, 1e-5);
  EXPECT_EQ(mesh->Mesh().Vertices[0].Normal, MakeVector3f(0, 0, 1));
  // A wall mesh per room wall in 3D.
  int walls = 0;
  // The floor surface is a mesh too, so only meshes tagged with a room wall are counted.
  for (const TSceneNode* m : NodesOf(*cube, TSceneNodeKind::Mesh)) walls += m->TagObject.As<TRoomWall>() ? 1 : 0;
  EXPECT_EQ(walls, static_cast<int>(room->RoomWalls.size()));

  // Drawing a storey that is no longer selected clears FloorCube and puts nothing back.
  storey->Selected = false;
  form.DrawFloor(storey);
  EXPECT_EQ(form.Tree.FloorCube->Count(), 0);
}

TEST_F(SceneRoomObjectsTest, AFloorOfASingleTriangleShowsNoSurface) {
  // Done before the first Form(), so the scene is built from the shortened floor.
  room->RoomFloor.resize(1);
  view.Form();
  EXPECT_TRUE(RoomCube()->Child(0)->Mesh().Vertices.empty());
  // The room's outline is still there although the surface is empty.
  EXPECT_EQ(RoomCube()->Child(1)->Kind(), TSceneNodeKind::Lines);
}

TEST_F(SceneRoomObjectsTest, AShortWallGetsASmallerLengthLabelNearerItsStart) {
  TRoomWall* wall = room->RoomWalls.front().get();
  // Moves the second end along the wall's own direction, so the length becomes 0.5 m and the
  // direction stays the same.
  wall->v2->pnt = PointAlongLine(wall->v1->pnt, wall->v2->pnt, 0.5);
  TSceneViewForm& form = view.Form();
  form.is2D = true;
  form.DrawFloor(storey);
  const auto labels = NodesOf(*RoomCube(), TSceneNodeKind::FlatText);
  ASSERT_FALSE(labels.empty());
  const TSceneNode* label = labels.front();
  EXPECT_EQ(label->Text().Text, "0.50");
  // The label's size follows the wall: a sixth of 0.5 m is about 0.083, and the scale is 2h/100,
  // about 0.0017.
  const double h = 0.5 / 6;
  EXPECT_NEAR(label->Scale.x, 2 * h / 100, 1e-6);
  // 0.5/2 - 2h = 0.0833 m from v1 along the wall, 0.03 m inside and a metre up.
  const TXYZ at = form.SceneToPoint(label->Position);
  const TXYZ expected = PointAlongDirection(PointAlongLine(wall->v1->pnt, wall->v2->pnt, 0.5 / 2 - 2 * h),
                                            wall->Normal, 0.03);
  EXPECT_NEAR(at.x, expected.x, 1e-4);
  EXPECT_NEAR(at.y, expected.y, 1e-4);
  EXPECT_NEAR(at.z, expected.z + 1, 1e-4);
  ExpectColor(label->Text().Color, 1, 0, 0, 1);
}

TEST_F(SceneRoomObjectsTest, WallLinesInPlanFollowTheirSelection) {
  TSceneViewForm& form = view.Form();
  form.is2D = true;
  // Wall 0 is selected in the model, wall 1 is the one the form holds as selected, and wall 2 is
  // neither, so the three lines show the three styles.
  room->RoomWalls[0]->Selected = true;
  form.SelectedRoomWall = room->RoomWalls[1].get();
  form.DrawFloor(storey);
  std::vector<const TSceneNode*> wallLines;
  // Wall lines have exactly two nodes and no tag; this leaves out the tagged openings and the
  // outlines with more nodes.
  for (const TSceneNode* line : NodesOf(*RoomCube(), TSceneNodeKind::Lines))
    if (line->Lines().Nodes.size() == 2 && !line->TagObject.IsSet()) wallLines.push_back(line);
  ASSERT_GE(wallLines.size(), 3u);
  // In wall order: blue for the model's selection, cyan for the form's, both 4 wide, and a 2 wide
  // green for a plain wall.
  const struct {
    float width;
    float r, g, b;
  } expected[] = {{4, 0, 0, 1}, {4, 0, 1, 1}, {2, 0, 128 / 255.f, 0}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(wallLines[i]->Lines().LineWidth, expected[i].width);
    ExpectColor(wallLines[i]->Lines().LineColor, expected[i].r, expected[i].g, expected[i].b, 1);
  }
  const TVector3f v1 = form.PointToScene(room->RoomWalls[0]->v1->pnt);
  // The lift of 0.1 is added in scene units, not scaled from metres like the 0.01 m of the floor
  // surface.
  EXPECT_FLOAT_EQ(wallLines[0]->Lines().Nodes[0].z, v1.z + 0.1f);
}

TEST_F(SceneRoomObjectsTest, AWindowInPlanShowsItsBlockInsideTheOuterFace) {
  TRoomWall* wall = room->RoomWalls.front().get();
  wall->Gaps.push_back(std::make_unique<TGap>(wall));
  TGap* gap = wall->Gaps.back().get();
  // The inner side lies at y = 0 and the outer side at y = -0.5, so the wall is half a metre thick
  // at the opening.
  gap->Points = {MakeXYZ(2, 0, 1), MakeXYZ(4, 0, 1), MakeXYZ(4, 0, 2), MakeXYZ(2, 0, 2)};
  gap->OutPoints = {MakeXYZ(2, -0.5, 1), MakeXYZ(4, -0.5, 1), MakeXYZ(4, -0.5, 2), MakeXYZ(2, -0.5, 2)};
  gap->Props.QuartaWidth = 0.1;
  gap->Props.BlockSize = 0.07;
  TSceneViewForm& form = view.Form();
  form.is2D = true;
  form.DrawFloor(storey);
  const TSceneNode* line = nullptr;
  for (const TSceneNode* l : NodesOf(*RoomCube(), TSceneNodeKind::Lines))
    if (l->TagObject.Is(gap)) line = l;
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->Tag, 5);
  EXPECT_FLOAT_EQ(line->Lines().LineWidth, 2);
  ExpectColor(line->Lines().LineColor, 128 / 255.f, 0, 128 / 255.f, 1);
  const auto& nodes = line->Lines().Nodes;
  ASSERT_EQ(nodes.size(), 9u);
  // The first five nodes close a ring from the inner to the outer side and back. The block
  // follows, set in from the outer face by QuartaWidth, -0.5 + 0.1 = -0.4, and BlockSize thick,
  // -0.4 + 0.07 = -0.33.
  const double ys[] = {0, 0, -0.5, -0.5, 0, -0.4, -0.4, -0.33, -0.33};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(form.SceneToPoint(nodes[i]).y, ys[i], 1e-4) << i;

  gap->Selected = true;
  form.is2D = false;
  form.DrawFloor(storey);
  // The line is looked up again, because DrawFloor rebuilds what hangs under FloorCube and the
  // earlier pointer belongs to the old nodes.
  for (const TSceneNode* l : NodesOf(*RoomCube(), TSceneNodeKind::Lines))
    if (l->TagObject.Is(gap)) line = l;
  // In this mode each pair of nodes is a separate line, so 5 + 4 + 4 = 13 lines need 26 nodes.
  EXPECT_EQ(line->Lines().SplineMode, TLineSplineMode::Segments);
  // Five joins between the rings and four sides of each.
  EXPECT_EQ(line->Lines().Nodes.size(), 2u * (5 + 4 + 4));
  ExpectColor(line->Lines().LineColor, 1, 0, 0, 1);
}

TEST_F(SceneBodyObjectsTest, PolygonObjectsOfForestsAndAreaSourcesHaveNoSceneObject) {
  for (std::uint8_t kind : {kPolygonForest, kPolygonSoundSurface, kPolygonOnRelief}) {
    auto object = std::make_unique<TPolygonBody>();
    object->PLGBodyTip = kind;
    object->Visible = true;
    object->AddFace(object->AddVertex(MakeXYZ(0, 0, 0), 0), object->AddVertex(MakeXYZ(10, 0, 0), 0),
                    object->AddVertex(MakeXYZ(0, 10, 0), 0), 0);
    // The first point is repeated at the end to close the outline.
    object->Perimeter = {MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(0, 10, 0), MakeXYZ(0, 0, 0)};
    TSceneViewForm& form = view.Form();
    // The scene is shared by the three rounds, so the count before the call tells whether a node
    // was added, and it is also the index of the new one.
    const int before = form.Tree.WorldCube->Count();
    form.AddPolygonBodyToScene(object.get());
    if (kind != kPolygonOnRelief) {
      EXPECT_EQ(form.Tree.WorldCube->Count(), before) << int(kind);
      continue;
    }
    TSceneNode* cube = form.Tree.WorldCube->Child(before);
    ASSERT_TRUE(cube->TagObject.Is(object.get()));
    const TSceneNode* mesh = cube->Child(0);
    EXPECT_EQ(mesh->Mesh().MaterialName, "forest");
    EXPECT_EQ(mesh->Tag, 1);
    EXPECT_FLOAT_EQ(mesh->Position.z, 0.05f * kSK);
    EXPECT_EQ(mesh->Mesh().Vertices.size(), 3u);
    ExpectColor(cube->Child(1)->Lines().LineColor, 128 / 255.f, 128 / 255.f, 128 / 255.f, 1);
    object->Selected = true;
    // The refresh recolours the outline in place; the cube pointer from before stays in use.
    form.RefreshScene();
    EXPECT_EQ(cube->Tag, 1);
    ExpectColor(cube->Child(1)->Lines().LineColor, 1, 1, 0, 1);
    // The node is tagged with an object that dies at the end of this round, so it has to leave the
    // scene first.
    form.DeleteObjectFromScene(object.get());
  }
}

TEST_F(SceneBodyObjectsTest, ARasterPlaneStaysHiddenUntilARefreshPlacesIt) {
  TGLSRaster* raster = nullptr;
  {
    auto made = std::make_unique<TGLSRaster>("plan.png", &world);
    made->Centroid = MakeXYZ(50, 50, 0);
    made->RealWidth = 40;
    made->RealHeight = 20;
    made->Alfa = 0.7;
    made->Visible = true;
    // Taken before the move, as the world owns the raster afterwards.
    raster = made.get();
    world.Textures.push_back(std::move(made));
  }
  TSceneViewForm& form = view.Form();
  // The first build hides the raster; a rebuild keeps what the user set since.
  EXPECT_FALSE(raster->Visible);
  raster->Visible = true;
  form.ReAddWorld();
  // Looked for only after ReAddWorld, since the rebuild makes new nodes.
  const TSceneNode* plane = nullptr;
  for (const auto& child : form.Tree.WorldCube->Children())
    if (child->TagObject.Is(raster)) plane = child.get();
  ASSERT_NE(plane, nullptr);
  ASSERT_EQ(plane->Kind(), TSceneNodeKind::Plane);
  // Built with the scene: the rebuild gave the raster its visibility back, the plane waits.
  EXPECT_TRUE(raster->Visible);
  EXPECT_FALSE(plane->Visible);
  EXPECT_FALSE(plane->Plane().Surface.Material.TextureEnabled);
  EXPECT_EQ(plane->Plane().Surface.TextureFile, "plan.png");
  // 40 m at 0.2 scene units per metre makes 8.
  EXPECT_FLOAT_EQ(plane->Plane().Width, 40 * kSK);
  EXPECT_FLOAT_EQ(plane->Plane().Surface.Material.FrontDiffuse.w, 0.7f);
  // Only the refresh makes the plane visible and turns its texture on; until then the raster and
  // its plane may disagree about visibility.
  form.RefreshScene();
  EXPECT_TRUE(plane->Visible);
  EXPECT_TRUE(plane->Plane().Surface.Material.TextureEnabled);
}

}  // namespace
