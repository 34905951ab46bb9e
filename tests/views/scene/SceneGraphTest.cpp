/*
 * Exercises the scene graph without a window: nodes are made under a parent, which owns them, and
 * are changed, moved, cloned or destroyed there. Handles, the log of destroyed ids and the
 * revision counts are how outside code learns of those changes. Further tests check how the
 * angles, position and scale of a node combine into its matrix, and that the ready-made tree
 * starts with its expected order and settings.
 */
#include "views/scene/SceneGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "views/scene/SceneTree.h"

namespace {

// Compares with a tolerance because positions and angles pass through single precision and sines,
// so exact equality would fail on rounding.
void ExpectNear(const TVec3d& a, const TVec3d& b, double tolerance = 1e-5) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(SceneGraph, AHandleReadsNullOnceItsNodeIsDestroyed) {
  TSceneGraph graph;
  TSceneNode* cube = graph.Root().AddNewChild(TSceneNodeKind::DummyCube);
  TSceneNode* mesh = cube->AddNewChild(TSceneNodeKind::Mesh);
  TSceneHandle cubeHandle(cube);
  TSceneHandle meshHandle(mesh);
  EXPECT_EQ(meshHandle.Get(), mesh);
  // Destroys the mesh, so from here the raw mesh pointer must not be followed; the handle may
  // still be asked. The cube itself stays, and its handle still finds it.
  cube->DeleteChildren();
  EXPECT_EQ(meshHandle.Get(), nullptr) << "destroyed with its parent's children";
  EXPECT_EQ(cubeHandle.Get(), cube);
  graph.Root().DeleteChild(cube);
  EXPECT_FALSE(cubeHandle);
  EXPECT_FALSE(TSceneHandle());
}

TEST(SceneGraph, DestroyedNodesAreLoggedForTheRenderer) {
  TSceneGraph graph;
  TSceneNode* cube = graph.Root().AddNewChild(TSceneNodeKind::DummyCube);
  TSceneNode* lines = cube->AddNewChild(TSceneNodeKind::Lines);
  // The ids are read while the nodes live, since after the deletion the pointers are dead.
  const std::uint64_t cubeId = cube->Id();
  const std::uint64_t linesId = lines->Id();
  EXPECT_TRUE(graph.TakeDestroyedIds().empty());
  graph.Root().DeleteChild(cube);
  std::vector<std::uint64_t> ids = graph.TakeDestroyedIds();
  // Sorting makes the check independent of the order in which parent and child are logged. The
  // expected list has the cube first because it was made first and has the lower id.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::uint64_t>{cubeId, linesId}));
  // Taking the ids empties the log, so a destroyed node is handed over one time.
  EXPECT_TRUE(graph.TakeDestroyedIds().empty()) << "taken once";
}

TEST(SceneGraph, WritingThePayloadCountsAChangeAndReadingDoesNot) {
  TSceneGraph graph;
  TSceneNode* mesh = graph.Root().AddNewChild(TSceneNodeKind::Mesh);
  const std::uint64_t start = mesh->Revision();
  // The const reference selects the reading accessor; the check that follows shows that it leaves
  // the revision as it was.
  const TSceneNode& constMesh = *mesh;
  EXPECT_TRUE(constMesh.Mesh().Vertices.empty());
  EXPECT_EQ(mesh->Revision(), start);
  mesh->Mesh().AddTriangle({}, {}, {});
  EXPECT_GT(mesh->Revision(), start);
  EXPECT_EQ(constMesh.Mesh().Vertices.size(), 3u);
}

TEST(SceneGraph, ChildrenKeepTheirDrawingOrderAndMoveWithTheirSubtree) {
  TSceneGraph graph;
  TSceneNode* a = graph.Root().AddNewChild(TSceneNodeKind::DummyCube, "a");
  TSceneNode* b = graph.Root().AddNewChild(TSceneNodeKind::DummyCube, "b");
  TSceneNode* floor = a->AddNewChild(TSceneNodeKind::DummyCube, "floor");
  floor->AddNewChild(TSceneNodeKind::Lines, "room");
  EXPECT_EQ(graph.Root().IndexOf(b), 1);
  floor->MoveTo(b);
  EXPECT_EQ(a->Count(), 0);
  ASSERT_EQ(b->Count(), 1);
  EXPECT_EQ(b->Child(0), floor);
  EXPECT_EQ(floor->Parent(), b);
  EXPECT_EQ(floor->Child(0)->Name, "room");
  // The floor now stands below b, so this move would close a loop and cut both off from the root.
  // It is refused and b keeps its parent.
  b->MoveTo(floor);
  EXPECT_EQ(b->Parent(), &graph.Root()) << "never below itself";
}

TEST(SceneGraph, AClonedNodeCopiesSettingsPayloadAndSubtree) {
  TSceneTree tree;
  // Set before cloning, so that the step of 4 in the copy can only have come from the source
  // node's payload.
  tree.GLXYZGrid1->Grid().XSampling = TGridSampling{0, 20, 4};
  TSceneNode* copy = tree.GLXYZGrid1->CloneInto(tree.NetsCube);
  // The original grid is the first child and the copy the second.
  ASSERT_EQ(tree.NetsCube->Count(), 2);
  EXPECT_EQ(copy->Kind(), TSceneNodeKind::XYZGrid);
  EXPECT_EQ(copy->Grid().XSampling.Step, 4);
  EXPECT_EQ(copy->Position.z, 0.1f);
  ASSERT_EQ(copy->Count(), 2) << "the arrows come along";
  EXPECT_EQ(copy->Child(0)->Arrow().Height, 30);
  // The copy has arrows of its own, so changing or deleting one grid's arrows leaves the other's
  // alone.
  EXPECT_NE(copy->Child(0), tree.YArrowLine);
}

TEST(SceneGraph, ARollLaysAFlatTextAlongThatDirection) {
  TSceneGraph graph;
  TSceneNode* text = graph.Root().AddNewChild(TSceneNodeKind::FlatText);
  const struct {
    float roll;
    TVec3d xAxis;
  } cases[] = {{0, {1, 0, 0}}, {90, {0, 1, 0}}, {180, {-1, 0, 0}}, {270, {0, -1, 0}}, {45, {0.7071068, 0.7071068, 0}}};
  // A roll turns the x axis counterclockwise to (cos, sin, 0): 45 degrees gives 0.7071068 in both
  // x and y. The angle reads back as it was set, so 270 does not become -90.
  for (const auto& c : cases) {
    text->SetRollAngle(c.roll);
    EXPECT_EQ(text->RollAngle(), c.roll);
    ExpectNear(TransformVector(text->LocalMatrix(), TVec3d{1, 0, 0}), c.xAxis);
  }
}

TEST(SceneGraph, PitchTurnAndRollAreAppliedInTheOrderGiven) {
  // A label of a vertical field: roll to the line's direction, turn by the slope, pitch up.
  TSceneGraph graph;
  TSceneNode* text = graph.Root().AddNewChild(TSceneNodeKind::FlatText);
  // The roll alone takes the text's x axis to y and its up direction to -x. The pitch then turns
  // about the text's own x axis, so the line direction stays and up becomes z.
  text->SetRollAngle(90);
  text->SetPitchAngle(-90);
  const TMatrix4d m = text->LocalMatrix();
  ExpectNear(TransformVector(m, TVec3d{1, 0, 0}), TVec3d{0, 1, 0});
  // Pitched about its own x axis: the text now stands upright.
  ExpectNear(TransformVector(m, TVec3d{0, 1, 0}), TVec3d{0, 0, 1});
  // Setting an angle is absolute and does not add to the earlier one; adding would have laid the
  // text over to -180.
  text->SetPitchAngle(-90);
  // The same angle again turns nothing.
  ExpectNear(TransformVector(text->LocalMatrix(), TVec3d{0, 1, 0}), TVec3d{0, 0, 1});

  TSceneNode* rising = graph.Root().AddNewChild(TSceneNodeKind::FlatText);
  // A turn lifts the x axis out of the plane: 30 degrees gives cos 30 = 0.8660254 in x and sin 30
  // = 0.5 in z.
  rising->SetTurnAngle(30);
  ExpectNear(TransformVector(rising->LocalMatrix(), TVec3d{1, 0, 0}), TVec3d{0.8660254, 0, 0.5});
}

TEST(SceneGraph, AbsolutePositionsFollowTheParents) {
  TSceneGraph graph;
  TSceneNode* parent = graph.Root().AddNewChild(TSceneNodeKind::DummyCube);
  parent->Position = MakeVector3f(1, 2, 3);
  parent->Scale = MakeVector3f(2, 2, 2);
  TSceneNode* child = parent->AddNewChild(TSceneNodeKind::Sphere);
  child->Position = MakeVector3f(1, 0, 0);
  // The parent's scale is applied before its position: 1 + 2 * 1 = 3 in x. Setting an absolute x
  // of 5 goes back the same way, (5 - 1) / 2 = 2.
  ExpectNear(child->AbsolutePosition(), TVec3d{3, 2, 3});
  child->SetAbsolutePosition(TVec3d{5, 2, 3});
  EXPECT_FLOAT_EQ(child->Position.x, 2);
}

TEST(SceneGraph, KindsCarryTheirClassNames) {
  EXPECT_STREQ(SceneClassName(TSceneNodeKind::Lines), "TGLLines");
  EXPECT_STREQ(SceneClassName(TSceneNodeKind::DummyCube), "TGLDummyCube");
  EXPECT_STREQ(SceneClassName(TSceneNodeKind::AbsoluteHUDText), "TGLAbsoluteHUDText");
}

TEST(SceneTree, TheTopObjectsStandInDrawingOrderWithTheirSettings) {
  TSceneTree tree;
  std::vector<std::string> names;
  for (const auto& child : tree.Graph.Root().Children()) names.push_back(child->Name);
  // The whole list is compared, because children are drawn in this order and a node put in between
  // would change what is drawn over what.
  EXPECT_EQ(names, (std::vector<std::string>{"SolarCube", "GLLightSource1", "GLLightSource2", "NetsCube",
                                             "GLDummyCube1", "GLSphere1", "GLSphere2", "GLDirectOpenGL1", "GLPlane1",
                                             "WorldCube", "TopoCube", "GLDirect", "InterfaceCube", "GLDummyCube2",
                                             "SoundCube", "GLDirectOpenGL2"}));
  EXPECT_EQ(tree.NetsCube->Child(0), tree.GLXYZGrid1);
  EXPECT_EQ(tree.WorldCube->Child(0), tree.FloorCube.Get());
  EXPECT_EQ(tree.GLCamera1->Parent(), tree.GLDummyCube1);
  EXPECT_EQ(tree.GLCamera2->Parent(), tree.GLDummyCube1);
  EXPECT_EQ(tree.GLCamera3->Parent(), tree.GLDummyCube2);
  EXPECT_FLOAT_EQ(tree.GLCamera1->Camera().FocalLength, 183.3103790283203f);
  EXPECT_EQ(tree.GLCamera2->Camera().Style, TCameraStyle::Orthogonal);
  EXPECT_EQ(tree.ShiftText->Text().Text, "dx = 0.0  |  dy = 0.0  |  dz= 0.0");
  EXPECT_FALSE(tree.ShiftText->Visible);
  EXPECT_TRUE(tree.MouseHUDText->Visible);
  EXPECT_TRUE(tree.YArrowLine->Visible);
  EXPECT_FALSE(tree.XArrowLine->Visible);
  EXPECT_FALSE(tree.GLPlane1->Visible);
  EXPECT_FALSE(tree.GLLightSource1->Light().Shining);
  // Cameras are counted from 0, so index 1 is the second one, and an index past the three gives
  // null.
  EXPECT_EQ(tree.CameraByIndex(1), tree.GLCamera2);
  EXPECT_EQ(tree.CameraByIndex(3), nullptr);
}

}  // namespace
