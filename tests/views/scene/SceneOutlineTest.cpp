// The outline of the drawing tools and the previews of the other tools on the recording painter,
// with the measurement texts, the window fit test and the grid edits applied to the outline.
#include <gtest/gtest.h>

#include <QTableWidget>
#include <algorithm>
#include <cmath>

#include "core/VectorMath.h"
#include "views/scene/SceneCamera.h"
#include "views/scene/SceneObjectsTestSupport.h"
#include "views/scene/ScenePainter.h"
#include "world/bodies/Gap.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/bodies/RoomWall.h"

namespace {

using Kind = TPainterCall::Kind;
using Op = TWorldOperations;
using scenetest::ExpectColor;

class SceneOutlineTest : public ::testing::Test {
 protected:
  TSceneViewForm& Form() { return view.Form(); }
  std::vector<TPainterCall> Frame() {
    TRecordingScenePainter painter;
    const TSceneProjection projection(*Form().Tree.GLCamera1, 800, 600);
    TSceneRenderContext rci{painter, projection};
    Form().DDrawTempPoints(rci);
    EXPECT_FALSE(painter.SwitchOn(TSceneSwitch::LineStipple));
    return painter.CallsOf(Kind::Draw);
  }
  void Outline(Op op, TOperationState state, TAXYZ points, const TXYZ& cursor) {
    Form().ActiveOperation = op;
    Form().OperationState = state;
    Form().WndTempPoints = std::move(points);
    Form().MouseMoveCoord = cursor;
  }
  TXYZ World(const TVector3f& v) { return Form().SceneToPoint(v); }

  interiortest::BuildingWorld building{20, 10, 6};
  scenetest::SceneObjectsWorld view{building.world};
};

TEST_F(SceneOutlineTest, OnePointTellsTheSegmentLengthInTheWordingOfItsTool) {
  Outline(Op::wDrawPolygon, TOperationState::osInProcess, {MakeXYZ(10, 10, 0)}, MakeXYZ(13, 14, 5));
  auto draws = Frame();
  EXPECT_EQ(Form().HintText, "Длина сегмента (2D)= 5 м");
  // The rubber segment blue, the point red of size 5.
  ASSERT_GE(draws.size(), 2u);
  ExpectColor(draws[0].color, 0, 0, 1, 1);
  EXPECT_TRUE(draws[1].primitive == TScenePrimitive::Points);
  EXPECT_FLOAT_EQ(draws[1].value, 5);
  Outline(Op::wDrawPolyline, TOperationState::osInProcess, {MakeXYZ(10, 10, 0)}, MakeXYZ(13, 14, 5));
  Frame();
  EXPECT_EQ(Form().HintText, "Длина сегмента (2D) = 5 м");
}

// While points are added the vertex a click would add (a right click too, which then closes the
// outline) is drawn at the pointer, pale, with the rubber segment to it and the grey closing side.
TEST_F(SceneOutlineTest, APolygonInProcessClosesGreyToTheCursorAndFinishedInBlueWithoutText) {
  const TAXYZ points = {MakeXYZ(10, 10, 0), MakeXYZ(20, 10, 0), MakeXYZ(20, 20, 0)};
  Outline(Op::wDrawPolygon, TOperationState::osInProcess, points, MakeXYZ(10, 20, 0));
  auto draws = Frame();
  // Two sides, the rubber segment, the grey closing side to the first point.
  ASSERT_GE(draws.size(), 4u);
  ExpectColor(draws[3].color, 128.0f / 255, 128.0f / 255, 128.0f / 255, 0.6f);
  EXPECT_NEAR(Distance3D(World(draws[3].vertices[1].Position), points[0]), 0, 1e-4);
  const auto coming = std::find_if(draws.begin(), draws.end(), [&](const TPainterCall& call) {
    return call.primitive == TScenePrimitive::Points && !call.vertices.empty() &&
           Distance3D(World(call.vertices[0].Position), MakeXYZ(10, 20, 0)) < 1e-4;
  });
  ASSERT_NE(coming, draws.end()) << "the vertex under the pointer is shown before it is added";
  ExpectColor(coming->color, 128.0f / 255, 128.0f / 255, 128.0f / 255, 0.6f);
  EXPECT_EQ(Form().HintText, "Длина сегмента (2D)= 10 м\n\rОбщая длина (2D) = 30 м");
  EXPECT_NEAR(Form().MeasuredLength, 20, 1e-9);

  Outline(Op::wDrawPolygon, TOperationState::osEnd, points, MakeXYZ(0, 0, 0));
  draws = Frame();
  EXPECT_TRUE(std::none_of(draws.begin(), draws.end(), [&](const TPainterCall& call) {
    return call.primitive == TScenePrimitive::Points && !call.vertices.empty() &&
           Distance3D(World(call.vertices[0].Position), MakeXYZ(0, 0, 0)) < 1e-4;
  })) << "a finished outline adds no vertex";
  ASSERT_GE(draws.size(), 3u);
  ExpectColor(draws[2].color, 0, 0, 1, 1);
  EXPECT_NEAR(Distance3D(World(draws[2].vertices[0].Position), points[0]), 0, 1e-4);
  EXPECT_NEAR(Distance3D(World(draws[2].vertices[1].Position), points[2]), 0, 1e-4);
  EXPECT_TRUE(Form().HintText.empty());
}

TEST_F(SceneOutlineTest, MeasuringSwitchesBetweenPlanAndSpaceWithShiftInEveryFrame) {
  Outline(Op::wMeasureDistance, TOperationState::osInProcess, {MakeXYZ(0, 0, 0), MakeXYZ(3, 4, 12)}, MakeXYZ(3, 4, 0));
  Frame();
  EXPECT_EQ(Form().HintText, "Длина сегмента (2D) = 0 м\n\rОбщая длина (2D) = 5 м\n\rЗажмите Shift для 3D измерений");
  Form().ShiftDown = true;
  Frame();
  EXPECT_EQ(Form().HintText, "Длина сегмента (3D) = 12 м\n\rОбщая длина (3D) = 25 м");
  EXPECT_NEAR(Form().MeasuredLength, 13, 1e-9);
}

TEST_F(SceneOutlineTest, RightAngleModeKeepsTheRubberSegmentSquareToTheLastSide) {
  Outline(Op::wDrawPolyline, TOperationState::osInProcess, {MakeXYZ(10, 10, 0), MakeXYZ(20, 10, 0)}, MakeXYZ(27, 16, 0));
  Form().Use90 = true;
  Frame();
  const TXYZ m = Form().MouseMoveCoord;
  EXPECT_NEAR(m.x, 20, 1e-9);
  EXPECT_NEAR(m.y, 16, 1e-9);
  Form().Use90 = false;
}

TEST_F(SceneOutlineTest, CopyOutlinesFollowTheCursorByTheirShifts) {
  TSceneViewForm& form = Form();
  form.ActiveOperation = Op::wCopy;
  form.ObjectsForCopy = {building.body};
  form.WndTempMultiPoints = {{MakeXYZ(0, 0, 2), MakeXYZ(4, 0, 2)}};
  form.TemsShifts = {MakeXYZ(1, 1, 0)};
  form.MouseMoveCoord = MakeXYZ(50, 60, 0);
  const auto draws = Frame();
  EXPECT_NEAR(form.WndTempMultiPoints[0][0].x, 49, 1e-9);
  EXPECT_NEAR(form.WndTempMultiPoints[0][0].y, 59, 1e-9);
  EXPECT_NEAR(form.WndTempMultiPoints[0][1].x, 53, 1e-9);
  EXPECT_NEAR(form.WndTempMultiPoints[0][0].z, 2, 1e-9);
  ASSERT_FALSE(draws.empty());
  ExpectColor(draws[0].color, 0, 1, 0, 1);
  form.ObjectsForCopy.clear();
}

class SceneGapEditTest : public SceneOutlineTest {
 protected:
  SceneGapEditTest() {
    TFloor* storey = interiortest::AddPlainFloor(*building.body, interiortest::Rect(0, 0, 20, 10), 0, 3);
    room = interiortest::AddRoom(*storey, interiortest::Rect(0, 0, 10, 5), "Комната", 3);
    wall = interiortest::WallAlong(*room, MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0));
    building.world.LastSelectedRoomWall = wall;
    building.world.Params.GlobalGapWidth = 1.5;
    Form().ActiveOperation = Op::wGapEdit;
  }
  void AddOpening(double shift, double width) {
    wall->Gaps.push_back(std::make_unique<TGap>(wall));
    wall->Gaps.back()->XShift = shift;
    wall->Gaps.back()->GapWidth = width;
  }
  bool FitsAt(double x) {
    Form().WndTempPoint = MakeXYZ(x, 0, 0);
    lastDraws = Frame();
    return Form().CanPaste;
  }
  TRoom* room = nullptr;
  TRoomWall* wall = nullptr;
  std::vector<TPainterCall> lastDraws;
};

TEST_F(SceneGapEditTest, AWindowFitsOnlyClearOfOpeningsAndBeforeTheWallsEnd) {
  ASSERT_NE(wall, nullptr);
  AddOpening(4, 2);  // from 4 m to 6 m
  EXPECT_TRUE(FitsAt(1));
  ASSERT_GE(lastDraws.size(), 3u);
  ExpectColor(lastDraws[0].color, 0, 0, 1, 1);
  EXPECT_FLOAT_EQ(lastDraws[0].value, 3);
  EXPECT_EQ(Form().HintText, "Сдвиг от угла = 1 м");
  EXPECT_FALSE(FitsAt(3));    // runs into the opening
  ExpectColor(lastDraws[0].color, 1, 0, 0, 1);
  EXPECT_FALSE(FitsAt(2.5));  // touches its edge
  EXPECT_TRUE(FitsAt(6.1));
  EXPECT_FALSE(FitsAt(6));    // starts at its edge
  EXPECT_FALSE(FitsAt(9));    // past the wall's end
  // Without a selected wall the frame ends before the outline's tail.
  building.world.LastSelectedRoomWall = nullptr;
  building.world.TempPoints = {MakeXYZ(1, 1, 1)};
  EXPECT_TRUE(Frame().empty());
}

TEST_F(SceneOutlineTest, TheGridsFirstChangedRowIsAppliedToTheOutline) {
  TSceneViewForm& form = Form();
  form.ActiveOperation = Op::wDrawPolyline;
  form.WndTempPoints = {MakeXYZ(0, 0, 0), MakeXYZ(3, 4, 0), MakeXYZ(6, 8, 0)};
  form.GridPanel->show();
  form.FillGridPanel();
  QTableWidget& grid = *form.StringGrid1;
  ASSERT_EQ(grid.rowCount(), 4);
  EXPECT_EQ(grid.item(1, 3)->text(), "0.00");
  EXPECT_EQ(grid.item(2, 3)->text(), "5.00");
  // A length of 5 in the row of the third point puts it 5 m from the second.
  grid.item(3, 3)->setText("10");
  form.ResetWndTempPoints();
  EXPECT_NEAR(Distance3D(form.WndTempPoints[1], form.WndTempPoints[2]), 10, 1e-9);
  EXPECT_NEAR(form.WndTempPoints[2].x, 9, 1e-9);
  EXPECT_EQ(grid.item(3, 3)->text(), "10.00");
  // Two rows edited: only the upper one is taken.
  grid.item(2, 0)->setText("1");
  grid.item(3, 0)->setText("100");
  form.ResetWndTempPoints();
  EXPECT_NEAR(form.WndTempPoints[1].x, 1, 1e-9);
  EXPECT_NEAR(form.WndTempPoints[2].x, 9, 1e-9);
  // A cell that is no number changes nothing.
  grid.item(2, 1)->setText("abc");
  form.ResetWndTempPoints();
  EXPECT_NEAR(form.WndTempPoints[1].y, 4, 1e-9);
  form.GridPanel->hide();
}

}  // namespace
