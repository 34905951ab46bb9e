// The model's own drawing on the recording painter: bodies, vertices, facade walls and the world
// with the feedback of the polyline and polygon input.
#include "views/scene/ModelDrawing.h"

#include <gtest/gtest.h>

#include "views/scene/ScenePainter.h"
#include "world/Architect.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Wall.h"

namespace {

using Kind = TPainterCall::Kind;

// The tolerance is below one step of a colour byte, 1/255 or about 0.0039, so a channel that is
// off by one step fails.
void ExpectColor(const TVector4f& c, float r, float g, float b, float a) {
  EXPECT_NEAR(c.x, r, 1e-3);
  EXPECT_NEAR(c.y, g, 1e-3);
  EXPECT_NEAR(c.z, b, 1e-3);
  EXPECT_NEAR(c.w, a, 1e-3);
}

// One building stands in a world watched by a recording mirror, and the drawing goes to a painter
// that only stores calls. Tests filter those calls by primitive and turn the vertices back into
// world points.
class ModelDrawingTest : public ::testing::Test {
 protected:
  ModelDrawingTest() {
    // The bounds and scale are set by hand, as no real window works them out here. PointToGL and
    // GLToPoint convert with this view, so they have to be set before a test draws.
    view.GLBoundBox = {MakeXYZ(0, 0, 0), MakeXYZ(100, 100, 100)};
    view.GLDelta = 10;
    view.GLBoundDelta = 100;
    // The top at 40 matters: the polyline feedback is expected at that height.
    world.BoundBox = {MakeXYZ(0, 0, 0), MakeXYZ(100, 100, 40)};
    world.ActiveWnd = &view;
    body = bodytest::AddBuilding(world, 10, 10, 30, 20, 0, 9);
    body->Visible = true;
    body->FaceColor = 0x00FF00;
    body->RibColor = 0x000000;
    body->Alfa = 0.5;
  }
  // Keeps the order of the calls, so index 0 is what was drawn first.
  std::vector<TPainterCall> Draws(const TRecordingScenePainter& painter, TScenePrimitive primitive) {
    std::vector<TPainterCall> out;
    for (const TPainterCall& c : painter.CallsOf(Kind::Draw))
      if (c.primitive == primitive) out.push_back(c);
    return out;
  }
  // The world point of a drawn scene point.
  TXYZ World(const TColoredVertex& v) {
    return view.GLToPoint(MakeXYZ(v.Position.x, v.Position.y, v.Position.z));
  }

  TWorld world;
  // Declared after the world it refers to, so it is destroyed before it.
  worldtest::RecordingMirror view{world, false};
  TBody* body = nullptr;
};

TEST_F(ModelDrawingTest, ABodyDrawsItsFacesAndFeatureEdgesInItsColours) {
  TRecordingScenePainter painter;
  GLDraw(*body, painter);
  const auto faces = Draws(painter, TScenePrimitive::Triangles);
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_EQ(faces[0].vertices.size(), body->Faces.size() * 3);
  ExpectColor(faces[0].color, 0, 1, 0, 0.5f);
  const TXYZ first = World(faces[0].vertices[0]);
  EXPECT_NEAR(first.x, body->Faces[0]->Nodes[0].v->pnt.x, 1e-4);
  const auto edges = Draws(painter, TScenePrimitive::Lines);
  ASSERT_EQ(edges.size(), 1u);
  // Only edges marked as features are drawn, with two vertices for each line, so the expected size
  // is twice this count.
  int feature = 0;
  for (const auto& e : body->Edges) feature += e->tip == kEdgeFeature ? 1 : 0;
  EXPECT_EQ(edges[0].vertices.size(), 2u * feature);
  ExpectColor(edges[0].color, 0, 0, 0, 0.5f);
  // Smoothing must be off again once the body is drawn, or it would carry over to whatever the
  // same painter draws next.
  EXPECT_FALSE(painter.SwitchOn(TSceneSwitch::LineSmooth));
}

TEST_F(ModelDrawingTest, SelectionDetailAndVisibilityChangeWhatABodyDraws) {
  // Selection turns the edges magenta and leaves the body's alpha of 0.5 as it is.
  body->Selected = true;
  {
    TRecordingScenePainter painter;
    GLDraw(*body, painter);
    ExpectColor(Draws(painter, TScenePrimitive::Lines)[0].color, 1, 0, 1, 0.5f);
  }
  {
    TRecordingScenePainter painter;
    // The first colour is for the faces, the second for the edges. The low byte is red, so
    // 0xFF0000 gives blue faces and 0x0000FF red edges. The body is still selected, yet the passed
    // colour replaces the magenta.
    GLDraw(*body, 0xFF0000, 0x0000FF, painter);
    ExpectColor(Draws(painter, TScenePrimitive::Triangles)[0].color, 0, 0, 1, 0.5f);
    ExpectColor(Draws(painter, TScenePrimitive::Lines)[0].color, 1, 0, 0, 0.5f);
  }
  body->Detalized = true;
  {
    TRecordingScenePainter painter;
    GLDraw(*body, painter);
    EXPECT_TRUE(Draws(painter, TScenePrimitive::Triangles).empty());
    EXPECT_EQ(Draws(painter, TScenePrimitive::Lines).size(), 1u);
  }
  // An invisible body must leave the painter untouched: the whole call list is checked, so even a
  // switch set before the visibility test would fail.
  body->Visible = false;
  TRecordingScenePainter none;
  GLDraw(*body, none);
  EXPECT_TRUE(none.Calls().empty());
}

TEST_F(ModelDrawingTest, AVertexIsAPointOfSizeFiveInItsColour) {
  TMyVertex* v = body->Verts[0].get();
  v->Color = 0x0000FF;
  TRecordingScenePainter painter;
  GLDraw(*v, painter);
  // The colour passed in replaces the vertex's own: 0x00FFFF has the red and green bytes full,
  // which is yellow.
  GLDraw(*v, 0x00FFFF, painter);
  const auto points = Draws(painter, TScenePrimitive::Points);
  ASSERT_EQ(points.size(), 2u);
  ExpectColor(points[0].color, 1, 0, 0, 1);
  ExpectColor(points[1].color, 1, 1, 0, 1);
  EXPECT_FLOAT_EQ(painter.PointSize(), 5);
  EXPECT_NEAR(World(points[0].vertices[0]).x, v->pnt.x, 1e-4);
}

TEST_F(ModelDrawingTest, ASelectedWallIsBlueOnItsFrontWhileTheSecondFormFillsBothFaces) {
  ASSERT_FALSE(body->Walls.empty());
  TWall& wall = *body->Walls[0];
  wall.Selected = true;
  TRecordingScenePainter painter;
  GLDraw(wall, painter);
  ASSERT_EQ(Draws(painter, TScenePrimitive::Triangles).size(), 1u);
  ExpectColor(Draws(painter, TScenePrimitive::Triangles)[0].color, 0, 0, 1, 0.5f);
  // Culling stays on, so the blue covers the front only.
  EXPECT_TRUE(painter.SwitchOn(TSceneSwitch::CullFace));
  TRecordingScenePainter both;
  // The 0.3 passed in replaces the body's 0.5, while the fill expected below is still the body's
  // green. Culling is off for this form, so the back is filled too.
  GLDraw(wall, 0x0000FF, 0x0000FF, 0.3, both);
  ExpectColor(Draws(both, TScenePrimitive::Triangles)[0].color, 0, 1, 0, 0.3f);
  EXPECT_FALSE(both.SwitchOn(TSceneSwitch::CullFace));
  EXPECT_EQ(both.CallsOf(Kind::PolygonFill).size(), 1u);
}

TEST_F(ModelDrawingTest, TheWorldDrawsItsBodiesInOrderAndMakesTheViewActive) {
  TBody* second = bodytest::AddBuilding(world, 50, 50, 60, 60, 0, 9);
  second->Visible = true;
  second->FaceColor = 0xFF0000;
  worldtest::RecordingMirror other(world, false);
  // The same bounds and scale as the first view, so both mirrors map points alike.
  other.GLBoundBox = view.GLBoundBox;
  other.GLDelta = 10;
  other.GLBoundDelta = 100;
  TRecordingScenePainter painter;
  GLDraw(world, &other, painter);
  EXPECT_EQ(world.ActiveWnd, &other);
  const auto faces = Draws(painter, TScenePrimitive::Triangles);
  ASSERT_EQ(faces.size(), 2u);
  // Bodies come out in the order they were added: the green one from the fixture, then the blue
  // one.
  ExpectColor(faces[0].color, 0, 1, 0, 0.5f);
  EXPECT_NEAR(faces[1].color.z, 1, 1e-3);
  // The draw left the world pointing at the local mirror, which dies at the end of this test, so
  // the fixture's view is put back.
  world.ActiveWnd = &view;
}

TEST_F(ModelDrawingTest, OnePolylinePointGivesAStippledSegmentToTheMouseAtTheTopAndARedPoint) {
  view.ActiveOperation = TWorldOperations::wDrawPolyline;
  view.OperationState = TOperationState::osInProcess;
  // Mouse positions are stored in scene coordinates, hence the conversion from a world point.
  view.MouseMoveCoord = view.PointToGL(MakeXYZ(60, 70, 0));
  world.TempPoints = {MakeXYZ(20, 30, 0)};
  TRecordingScenePainter painter;
  GLDrawTempPoints(world, painter);
  const auto lines = Draws(painter, TScenePrimitive::Lines);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].vertices.size(), 2u);
  // The point was given at height 0 and comes out at 40, the top of world.BoundBox; the end at the
  // mouse is lifted the same way.
  EXPECT_NEAR(World(lines[0].vertices[0]).z, 40, 1e-4);
  EXPECT_NEAR(World(lines[0].vertices[1]).x, 60, 1e-4);
  EXPECT_NEAR(World(lines[0].vertices[1]).z, 40, 1e-4);
  ExpectColor(lines[0].color, 0, 0, 1, 1);
  const auto stipples = painter.CallsOf(Kind::LineStipple);
  ASSERT_EQ(stipples.size(), 1u);
  EXPECT_EQ(stipples[0].pattern, kFeedbackStipplePattern);
  const auto points = Draws(painter, TScenePrimitive::Points);
  ASSERT_EQ(points.size(), 1u);
  ExpectColor(points[0].color, 1, 0, 0, 1);
  // The stipple has to be switched off again after the segment, or later lines would be dashed as
  // well.
  EXPECT_FALSE(painter.SwitchOn(TSceneSwitch::LineStipple));
  EXPECT_FLOAT_EQ(painter.PointSize(), 5);
}

TEST_F(ModelDrawingTest, APolygonClosesWhenEndedAndShowsTheGreyWayBackWhileInProcess) {
  view.ActiveOperation = TWorldOperations::wDrawPolygon;
  view.MouseMoveCoord = view.PointToGL(MakeXYZ(60, 70, 5));
  world.TempPoints = {MakeXYZ(20, 30, 1), MakeXYZ(40, 30, 2), MakeXYZ(40, 50, 3)};
  view.OperationState = TOperationState::osEnd;
  {
    TRecordingScenePainter painter;
    GLDrawTempPoints(world, painter);
    const auto lines = Draws(painter, TScenePrimitive::Lines);
    ASSERT_EQ(lines.size(), 1u);
    // Three points give three segments, 0-1, 1-2 and 2-0, so vertex 4 is the last point and vertex
    // 5 the first one again. Unlike the single polyline point, they keep their own heights.
    ASSERT_EQ(lines[0].vertices.size(), 6u);
    EXPECT_NEAR(World(lines[0].vertices[4]).y, 50, 1e-4);
    EXPECT_NEAR(World(lines[0].vertices[5]).y, 30, 1e-4);
    EXPECT_NEAR(World(lines[0].vertices[5]).z, 1, 1e-4);
    EXPECT_EQ(Draws(painter, TScenePrimitive::Points).size(), 3u);
  }
  view.OperationState = TOperationState::osInProcess;
  TRecordingScenePainter painter;
  GLDrawTempPoints(world, painter);
  const auto lines = Draws(painter, TScenePrimitive::Lines);
  // The first set still has three segments, but its last one now runs to the mouse. That end lies
  // at height 0 although the mouse was placed at 5.
  ASSERT_EQ(lines.size(), 2u);
  // To the mouse at height 0, then grey from the mouse back to the first point.
  EXPECT_NEAR(World(lines[0].vertices[5]).z, 0, 1e-4);
  ExpectColor(lines[1].color, 128 / 255.f, 128 / 255.f, 128 / 255.f, 0.6f);
  EXPECT_NEAR(World(lines[1].vertices[1]).x, 20, 1e-4);
  // The points and the state are left as they were, so the operation alone decides that nothing is
  // drawn.
  view.ActiveOperation = TWorldOperations::wDefault;
  TRecordingScenePainter none;
  GLDrawTempPoints(world, none);
  EXPECT_TRUE(none.CallsOf(Kind::Draw).empty());
}

}  // namespace
