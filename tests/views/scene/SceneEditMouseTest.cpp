// The mouse dispatcher of the scene window: panning and the pointer click, the right-button
// gesture, the middle click, both buttons, the world box, the right-angle snap and the readout,
// driven through the real viewer widget.
#include <QMenu>
#include <QStatusBar>
#include <QTimer>

#include "views/scene/SceneEditTestSupport.h"
#include "world/TracingFixtures.h"
#include "world/selection/WorldSelection.h"

namespace {

using Op = TWorldOperations;
using St = TOperationState;
using scenetest::Near;

// These tests send presses, moves and releases to the viewer and check how the form tells them
// apart: as a pan, a click, a rotation gesture or a reset. The form's WasMove flag, RotateTimer
// and OperationState carry the decision from one event to the next, so the order of press, move
// and release matters. Some tests set the form's state by hand to reach a half-finished operation
// directly.
class SceneEditMouseTest : public scenetest::SceneEditTest {
 protected:
  // A building 0..20 by 0..10 m, 12 m high, seen from straight above.
  TBody* Building() { return tracetest::AddBuilding(world, MakeXYZ(0, 0, 0), MakeXYZ(20, 10, 12)); }
  // Moves the eye as a side effect, so call it before the click that uses the pixel. The aimed
  // point is at 50 m, well above the 12 m roof; the line of sight goes on down and meets the
  // building.
  QPoint OverBuilding() {
    viewer->eye = MakeXYZ(10, 5, 100);
    return At(MakeXYZ(10, 5, 50));
  }
};

TEST_F(SceneEditMouseTest, ALeftDragPansAndSelectsNothingTheNextClickSelects) {
  TBody* building = Building();
  Open();
  const QPoint over = OverBuilding();
  const TVec3d target = form->CurrentCamera().TargetObject()->AbsolutePosition();
  Press(QPoint(300, 300));
  Move(QPoint(250, 280), Qt::LeftButton);
  // WasMove is what separates a pan from a click. The drag sets it, the release then selects
  // nothing and clears it, and the next click works normally.
  EXPECT_TRUE(form->WasMove);
  const TVec3d moved = form->CurrentCamera().TargetObject()->AbsolutePosition();
  EXPECT_NE(moved.x, target.x);
  // The button is let go right over the building on purpose: without WasMove this release would be
  // taken for a click on it.
  Release(over);
  EXPECT_FALSE(building->Selected);
  EXPECT_FALSE(form->WasMove);
  Click(over);
  EXPECT_TRUE(building->Selected);
  EXPECT_EQ(world.LastSelectedBody, building);
}

TEST_F(SceneEditMouseTest, ACtrlDragInVertexEditingDoesNotPan) {
  Open();
  Tool(Op::wVertexEdit);
  const TVec3d target = form->CurrentCamera().TargetObject()->AbsolutePosition();
  Press(QPoint(300, 300), Qt::LeftButton, Qt::ControlModifier);
  Move(QPoint(200, 250), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_FALSE(form->WasMove);
  const TVec3d after = form->CurrentCamera().TargetObject()->AbsolutePosition();
  // Exact equality is meant: the camera target must not have been touched at all.
  EXPECT_EQ(after.x, target.x);
  EXPECT_EQ(after.y, target.y);
}

TEST_F(SceneEditMouseTest, TheRightDragSetsTheRotationAndAShortClickStopsItOrOpensTheMenu) {
  Open();
  struct Case {
    int from, to;
    bool running;
    int interval;
    bool left;
  };
  // A drag of 200 px to the left rotates left with an interval of 300, and one of 600 px to the
  // right rotates the other way with 5, so a longer drag turns faster. A drag of 50 px starts
  // nothing and opens no menu either; its -1 is not compared.
  const Case cases[] = {{400, 200, true, 300, true}, {100, 700, true, 5, false}, {300, 350, false, -1, false}};
  for (const Case& c : cases) {
    // Each case starts with a stopped timer and a neutral interval, so the values read afterwards
    // come from its own drag.
    form->RotateTimer->stop();
    form->RotateTimer->setInterval(250);
    Press(QPoint(c.from, 100), Qt::RightButton);
    Release(QPoint(c.to, 100), Qt::RightButton);
    EXPECT_FALSE(form->PopupMenu1->isVisible()) << c.from << " to " << c.to;
    EXPECT_EQ(form->RotateTimer->isActive(), c.running) << c.from << " to " << c.to;
    if (c.running) {
      EXPECT_EQ(form->RotateTimer->interval(), c.interval);
      EXPECT_EQ(form->isRotateLeft, c.left);
    }
  }
  // Rotating: a short right click stops it and shows no menu; a second one shows the menu.
  Press(QPoint(400, 100), Qt::RightButton);
  Release(QPoint(200, 100), Qt::RightButton);
  ASSERT_TRUE(form->RotateTimer->isActive());
  Click(QPoint(300, 100), Qt::RightButton);
  EXPECT_FALSE(form->RotateTimer->isActive());
  EXPECT_FALSE(form->PopupMenu1->isVisible());
  Click(QPoint(300, 100), Qt::RightButton);
  EXPECT_TRUE(form->PopupMenu1->isVisible());
  form->PopupMenu1->hide();
}

TEST_F(SceneEditMouseTest, AMiddleClickCancelsTheToolAndThenSelectsWhatIsUnderTheCursor) {
  TBody* building = Building();
  TBody* other = tracetest::AddBuilding(world, MakeXYZ(40, 40, 0), MakeXYZ(50, 50, 5));
  Open();
  AddToSelection(world, other, false, true);
  Tool(Op::wDrawPolygon);
  // The leftovers of drawing and copying are put in by hand, so one click can be seen to clear all
  // three lists.
  form->WndTempPoints = {MakeXYZ(1, 1, 0), MakeXYZ(2, 1, 0)};
  form->WndTempMultiPoints = {{MakeXYZ(1, 1, 0)}};
  form->ObjectsForCopy = {other};
  // One click does both jobs: it drops the tool together with the old selection, and then selects
  // the building under the pointer.
  Click(OverBuilding(), Qt::MiddleButton);
  EXPECT_EQ(form->ActiveOperation, Op::wDefault);
  EXPECT_TRUE(form->WndTempPoints.empty());
  EXPECT_TRUE(form->WndTempMultiPoints.empty());
  EXPECT_TRUE(form->ObjectsForCopy.empty());
  EXPECT_FALSE(other->Selected);
  EXPECT_TRUE(building->Selected);
}

TEST_F(SceneEditMouseTest, BothButtonsHeldWhileMovingOnlyResetTheTool) {
  Open();
  Tool(Op::wDrawPolyline);
  form->OperationState = St::osInProcess;
  form->WndTempPoints = {MakeXYZ(1, 1, 0)};
  // No press is sent beforehand; the button state carried by the move event is enough for the
  // reset.
  Move(QPoint(10, 10), Qt::LeftButton | Qt::RightButton);
  EXPECT_EQ(form->ActiveOperation, Op::wDefault);
  EXPECT_EQ(form->OperationState, St::osBegin);
  EXPECT_TRUE(form->WndTempPoints.empty());
}

TEST_F(SceneEditMouseTest, AClickOutsideTheWorldBoxPlacesNothingAndAbandonsARectangleDrag) {
  Open();
  Tool(Op::wAddSound);
  ClickAt(MakeXYZ(500, 10, 0));
  EXPECT_TRUE(world.SoundCommander->Sounds.empty());
  Tool(Op::wAddRect);
  Press(At(MakeXYZ(10, 10, 0)));
  EXPECT_EQ(form->OperationState, St::osInProcess);
  // The drag began inside the box and ends at x = 500, outside it. The state returns to osBegin,
  // so no half-drawn rectangle is left waiting.
  Release(At(MakeXYZ(500, 10, 0)));
  EXPECT_EQ(form->OperationState, St::osBegin);
}

TEST_F(SceneEditMouseTest, AltSnapsTheNextPointAtRightAnglesToTheLastSegment) {
  Open();
  Tool(Op::wDrawPolyline);
  ClickAt(MakeXYZ(0, 0, 0));
  ClickAt(MakeXYZ(10, 0, 0));
  // The last segment runs along x and ends at (10, 0). The pointer is off by (3, 4) from there;
  // the part along the segment, 3, is dropped and the part across it, 4, is kept, giving (10, 4).
  ClickAt(MakeXYZ(13, 4, 0), Qt::LeftButton, Qt::AltModifier);
  ASSERT_EQ(form->WndTempPoints.size(), 3u);
  EXPECT_TRUE(Near(form->WndTempPoints[2], MakeXYZ(10, 4, 0), 1e-9));
}

TEST_F(SceneEditMouseTest, TheReadoutHasThreeLinesIn3DAndTwoIn2DFollowedByTheHint) {
  Open();
  form->HintText = "ИШ-1";
  // Coordinates are rounded to two decimals, so 12.346 becomes 12.35. The hint set above survives
  // the move and comes last.
  Move(At(MakeXYZ(12.346, 6.5, 3)));
  EXPECT_EQ(form->Tree.MouseHUDText->Text().Text, "x: 12.35\n\ry: 6.50\n\rz: 3.00\n\rИШ-1");
  EXPECT_EQ(form->StatusBar1->currentMessage().toStdString(), "x: 12.35\n\ry: 6.50\n\rz: 3.00\n\rИШ-1");
  form->is2D = true;
  Move(At(MakeXYZ(0, 0, 0)));
  EXPECT_EQ(form->Tree.MouseHUDText->Text().Text, "x: 0.00\n\ry: 0.00\n\rИШ-1");
}

TEST_F(SceneEditMouseTest, OverEmptySpaceTheReadoutShowsNoCoordinates) {
  Open();
  form->HintText = "ИШ-1";
  for (const bool plan : {false, true}) {
    SCOPED_TRACE(plan ? "2D" : "3D");
    form->is2D = plan;
    const QPoint empty(12, 34);
    // Marks this pixel as one where nothing is drawn, so there is no depth to turn into a point.
    viewer->background.insert({empty.x(), empty.y()});
    Move(empty);
    EXPECT_EQ(form->Tree.MouseHUDText->Text().Text, "ИШ-1");
    EXPECT_EQ(form->StatusBar1->currentMessage().toStdString(), "ИШ-1");
    // Over something drawn the coordinates are back.
    Move(At(MakeXYZ(1, 2, 0)));
    // rfind with position 0 tests whether the text starts this way. Only the start is compared
    // because the 3D pass has a z line next and the 2D pass does not.
    EXPECT_EQ(form->Tree.MouseHUDText->Text().Text.rfind("x: 1.00\n\ry: 2.00", 0), 0u)
        << form->Tree.MouseHUDText->Text().Text;
  }
}

TEST_F(SceneEditMouseTest, AClickOnAWallLandsOnItsSurfaceNotOnTheDepthPoint) {
  TBody* building = Building();
  Open();
  Tool(Op::wMeasureDistance);
  viewer->eye = MakeXYZ(10, -50, 5);
  // The point under the pixel is given 1 m in front of the wall. The stored point is where the
  // line of sight from y = -50 meets the surface, so y is 0 and not -1.
  ClickAt(MakeXYZ(10, -1, 5));
  EXPECT_EQ(form->gFindedBody, building);
  ASSERT_EQ(form->WndTempPoints.size(), 1u);
  EXPECT_TRUE(Near(form->WndTempPoints[0], MakeXYZ(10, 0, 5), 1e-6));
}

}  // namespace
