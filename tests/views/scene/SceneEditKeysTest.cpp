// The viewer's key commands: the Shift readout of moves and turns, rectangles completed by
// Space, points taken back, Delete, the camera keys and the nudges, pressed on the real widget.
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "views/scene/SceneEditTestSupport.h"
#include "world/TracingFixtures.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"
#include "world/selection/WorldSelection.h"

namespace {

using Op = TWorldOperations;
using St = TOperationState;
using scenetest::Near;

// Sends key events to the viewer widget and checks their effect on the selection, the outline, the
// camera and the Shift readout. Tests that need bodies add them to the world before the window
// opens. The meaning of a key depends on the form's active tool, its operation state and the
// points gathered so far, so tests set these directly, or click the points, before pressing.
// Results are read back from the same form and world.
class SceneEditKeysTest : public scenetest::SceneEditTest {
 protected:
  std::string Readout() const { return form->Tree.ShiftText->Text().Text; }
  bool ReadoutShown() const { return form->Tree.ShiftText->Visible; }
  void ShiftDown() { QTest::keyPress(Viewer(), Qt::Key_Shift, Qt::ShiftModifier); }
  void ShiftUp() { QTest::keyRelease(Viewer(), Qt::Key_Shift, Qt::NoModifier); }
  // A key pressed while the modifiers stay held (QTest would press the modifiers again first).
  void PressHeld(Qt::Key key, Qt::KeyboardModifiers held) {
    // sendEvent delivers the event before it returns, so a check on the next line already sees the
    // effect, and the event may live on the stack.
    QKeyEvent press(QEvent::KeyPress, key, held);
    QApplication::sendEvent(Viewer(), &press);
  }
};

TEST_F(SceneEditKeysTest, ShiftShowsTheSumsOfOnePressAndReleasingItHidesThem) {
  TBody* building = tracetest::AddBuilding(world, MakeXYZ(0, 0, 0), MakeXYZ(20, 10, 12));
  Open();
  AddToSelection(world, building, false, true);
  platform::MainWindow().SelectionSteps().MainDeltaShift = 0.1;
  // A copy, not a reference: the later move is measured from this starting place.
  const TXYZ corner = building->Verts.front()->pnt;
  ShiftDown();
  EXPECT_TRUE(ReadoutShown());
  EXPECT_EQ(Readout(), "dx = 0.00  |  dy = 0.00  |  dz = 0.00");
  // QTest sends a Shift press of its own before each arrow, so the sum has to survive repeated
  // Shift presses as long as there is no release: three steps of 0.1 give 0.30.
  for (int i = 0; i < 3; ++i) QTest::keyPress(Viewer(), Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(Readout(), "dx = 0.30  |  dy = 0.00  |  dz = 0.00");
  EXPECT_NEAR(building->Verts.front()->pnt.x - corner.x, 0.3, 1e-9);
  ShiftUp();
  EXPECT_FALSE(ReadoutShown());
  // The building stays where it was moved; only the sums start again from zero.
  ShiftDown();
  EXPECT_EQ(Readout(), "dx = 0.00  |  dy = 0.00  |  dz = 0.00");
}

TEST_F(SceneEditKeysTest, ShiftCtrlLeftTurnsTheBuildingByOneStepAndShiftCtrlUpDoesNothing) {
  TBody* building = tracetest::AddBuilding(world, MakeXYZ(0, 0, 0), MakeXYZ(20, 10, 12));
  Open();
  AddToSelection(world, building, false, true);
  platform::MainWindow().SelectionSteps().MainAngleShift = 1;
  const TXYZ corner = building->Verts.front()->pnt;
  ShiftDown();
  QTest::keyPress(Viewer(), Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(Readout(), "da = 1.00 °");
  // Asks only that the corner has clearly moved, which leaves the centre of the turn open.
  EXPECT_FALSE(Near(building->Verts.front()->pnt, corner, 1e-3));
  QTest::keyRelease(Viewer(), Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
  // The release above let go of the modifiers too, so this press begins a new sum. The next Left
  // therefore reads 1.00 again and not 2.00, though the building has turned twice.
  ShiftDown();
  QTest::keyPress(Viewer(), Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(Readout(), "da = 1.00 °");
  // The place after the second turn, against which Up is shown to change nothing.
  const TXYZ turned = building->Verts.front()->pnt;
  PressHeld(Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(Readout(), "da = 1.00 °");
  EXPECT_TRUE(Near(building->Verts.front()->pnt, turned));
  // Held down, each further Left adds a step to the sum.
  PressHeld(Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(Readout(), "da = 2.00 °");
}

// Shift and an arrow move a selected corner of a building while corners are edited, and nothing
// in plain selection: the selection is told the scene window's editing mode.
TEST_F(SceneEditKeysTest, ShiftRightMovesASelectedCornerOnlyWhileCornersAreEdited) {
  TBody* building = tracetest::AddBuilding(world, MakeXYZ(0, 0, 0), MakeXYZ(20, 10, 12));
  Open();
  TMyVertex* corner = building->Verts.front().get();
  AddToSelection(world, building, true, true);
  AddToSelection(world, corner, true, true);
  platform::MainWindow().SelectionSteps().MainDeltaShift = 0.5;
  const double x0 = corner->pnt.x;
  ShiftDown();
  QTest::keyPress(Viewer(), Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_DOUBLE_EQ(corner->pnt.x, x0);
  // Selection, step and key stay the same; the tool alone decides whether the corner moves.
  Tool(Op::wVertexEdit);
  QTest::keyPress(Viewer(), Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_NEAR(corner->pnt.x, x0 + 0.5, 1e-9);
  ShiftUp();
}

TEST_F(SceneEditKeysTest, SpaceCompletesARectangleOfThreePointsOnly) {
  Open();
  // Tries one point too few, the right number and one too many, so that Space is shown to leave
  // the other two outlines as they were.
  for (std::size_t n : {2u, 3u, 4u}) {
    Tool(Op::wDrawPolygon);
    form->OperationState = St::osInProcess;
    const TAXYZ all = {MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(10, 5, 0), MakeXYZ(3, 7, 0)};
    form->WndTempPoints.assign(all.begin(), all.begin() + static_cast<long>(n));
    Key(Qt::Key_Space);
    if (n == 3) {
      ASSERT_EQ(form->WndTempPoints.size(), 4u);
      // The fourth corner equals first plus third minus second: (0 + 10 - 10, 0 + 5 - 0) = (0, 5).
      // The (3, 7) in the list above is used only for the case of four points.
      EXPECT_TRUE(Near(form->WndTempPoints[3], MakeXYZ(0, 5, 0)));
      EXPECT_EQ(form->OperationState, St::osEnd);
    } else {
      EXPECT_EQ(form->WndTempPoints.size(), n);
      EXPECT_EQ(form->OperationState, St::osInProcess);
    }
  }
}

TEST_F(SceneEditKeysTest, SpaceMakesAnAreaSourceAtOnceOnTheGroundClickedOrTellsThatItCannot) {
  tracetest::AddReliefBlock(world, 0, 0, 100, 100, 2, 2, -5, [](double, double) { return 0; })->Visible = true;
  Open();
  viewer->eye = MakeXYZ(15, 15, 100);
  Tool(Op::wAddSurfaceSound);
  for (const TXYZ& p : {MakeXYZ(10, 5, 0), MakeXYZ(20, 5, 0), MakeXYZ(20, 15, 0)}) ClickAt(p);
  ASSERT_EQ(form->WndTempPoints.size(), 3u);
  // The clicks leave the body they hit in gFindedBody, and the source made by Space becomes
  // attached to it.
  ASSERT_EQ(form->gFindedBody, world.Relief);
  Key(Qt::Key_Space);
  ASSERT_EQ(world.SoundCommander->Sounds.size(), 1u);
  TSoundObj* s = world.SoundCommander->Sounds[0].get();
  EXPECT_EQ(s->Name, "ИШ-1");
  EXPECT_EQ(s->ParentBody, world.Relief);
  // The link is kept on both sides: the source names its parent body, and the body lists the
  // source.
  EXPECT_EQ(world.Relief->LinkedSounds, std::vector<TSoundObj*>{s});
  auto* area = dynamic_cast<TPolygonBody*>(s->Geometry);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->Height, 0.2);
  EXPECT_EQ(s->ParentDeltaShift, 0.2);
  EXPECT_EQ(s->ParentRoom, nullptr);
  EXPECT_TRUE(s->Selected);
  EXPECT_TRUE(form->WndTempPoints.empty());
  EXPECT_EQ(form->OperationState, St::osBegin);
  // Three points over nothing: no ground to lay the polygon on.
  form->gFindedBody = nullptr;
  // The clicks above had left the relief as the found body. Both finds are cleared, or the new
  // outline would still have ground to lie on.
  form->gFindedFace = nullptr;
  form->OperationState = St::osInProcess;
  form->WndTempPoints = {MakeXYZ(10, 10, 0), MakeXYZ(20, 10, 0), MakeXYZ(20, 20, 0)};
  Key(Qt::Key_Space);
  EXPECT_EQ(world.SoundCommander->Sounds.size(), 1u);
  ASSERT_FALSE(person->Messages().empty());
  EXPECT_EQ(person->Messages().back(), "Не удалось создать геометрию источника!");
  // Failure ends in the same state as success: the outline is gone and the tool is ready for a new
  // one.
  EXPECT_TRUE(form->WndTempPoints.empty());
  EXPECT_EQ(form->OperationState, St::osBegin);
}

TEST_F(SceneEditKeysTest, EscapeThrowsAnOutlineAwayAndCtrlZTakesBackItsLastPoint) {
  Open();
  const TAXYZ three = {MakeXYZ(1, 1, 0), MakeXYZ(2, 2, 0), MakeXYZ(3, 1, 0)};
  for (const St state : {St::osInProcess, St::osEnd}) {
    SCOPED_TRACE(state == St::osEnd ? "finished" : "being drawn");
    Tool(Op::wDrawPolyline);
    form->OperationState = state;
    form->WndTempPoints = three;
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->WndTempPoints.size(), 2u);
    // Taking a point back leaves the state alone, so a finished outline stays finished with two
    // points.
    EXPECT_EQ(form->OperationState, state);
    Key(Qt::Key_Escape);
    EXPECT_TRUE(form->WndTempPoints.empty());
    EXPECT_EQ(form->OperationState, St::osBegin);
    EXPECT_EQ(form->ActiveOperation, Op::wDrawPolyline);
  }
  Tool(Op::wAddVertDelone);
  form->OperationState = St::osInProcess;
  form->WndTempPoints = {MakeXYZ(1, 1, 0)};
  Key(Qt::Key_Escape);
  EXPECT_TRUE(form->WndTempPoints.empty());
  // A room's outline is no drawing tool's: Escape takes back its last point only.
  Tool(Op::wAddRoom);
  form->OperationState = St::osInProcess;
  form->WndTempPoints = three;
  Key(Qt::Key_Escape);
  EXPECT_EQ(form->WndTempPoints.size(), 2u);
  EXPECT_EQ(form->OperationState, St::osInProcess);
}

TEST_F(SceneEditKeysTest, DeleteInPointerModeRunsTheDeleteCommand) {
  Open();
  Tool(Op::wDefault);
  Key(Qt::Key_Delete);
  EXPECT_EQ(mainWindow->ExecutedActions(), std::vector<std::string>{"DeleteSelected"});
  Tool(Op::wDrawPolygon);
  // With a drawing tool active Delete does not reach the main window: the list still holds the one
  // action from pointer mode.
  Key(Qt::Key_Delete);
  EXPECT_EQ(mainWindow->ExecutedActions().size(), 1u);
}

TEST_F(SceneEditKeysTest, ArrowsInThePlanMoveTheTargetOneUnitOrRollWithAlt) {
  Open();
  form->SetCurrentCamera(1);
  ASSERT_TRUE(form->is2D);
  TSceneCamera camera = form->CurrentCamera();
  const TVec3d start = camera.TargetObject()->AbsolutePosition();
  Key(Qt::Key_Left);
  Key(Qt::Key_Up);
  const TVec3d moved = camera.TargetObject()->AbsolutePosition();
  // The signs are those of the scene's axes: Left adds 1 to the target's x, and Up takes 1 from
  // its y.
  EXPECT_NEAR(moved.x - start.x, 1, 1e-6);
  EXPECT_NEAR(moved.y - start.y, -1, 1e-6);
  Key(Qt::Key_Right, Qt::AltModifier);
  const TVec3d rolled = camera.TargetObject()->AbsolutePosition();
  // An unchanged x shows that Right with Alt did not pan the target.
  EXPECT_NEAR(rolled.x, moved.x, 1e-6);
}

TEST_F(SceneEditKeysTest, TheRoomWallNudgeIsOneCentimetre) {
  TBody* body = tracetest::AddBuilding(world, MakeXYZ(0, 0, 0), MakeXYZ(20, 10, 12));
  TFloor* floor = interiortest::AddPlainFloor(*body, interiortest::Rect(0, 0, 20, 10), 0, 3);
  TRoom* room = interiortest::AddRoom(*floor, interiortest::Rect(0, 0, 10, 10), "Комната 1");
  Open();
  // The room fills half of the 20 m floor, so its wall at x = 10 lies inside the building, with
  // space on both sides.
  TRoomWall* wall = interiortest::WallAlong(*room, MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 0));
  ASSERT_NE(wall, nullptr);
  AddToSelection(world, room, false, true);
  // The nudge needs to know which wall to move; the test names it here instead of clicking on it.
  world.LastSelectedRoomWall = wall;
  Tool(Op::wRWShift);
  const double x = wall->v1->pnt.x;
  Key(Qt::Key_Left);
  // Only the size of the step is fixed, not its direction, hence the absolute value.
  EXPECT_NEAR(std::abs(wall->v1->pnt.x - x), 0.01, 1e-9);
}

}  // namespace
