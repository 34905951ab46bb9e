// The floor-plan editor without a rendering context: its hit tests, view maths and tool steps
// driven through its mouse and key handlers in client pixels, and its drawing read from the
// recording painter.

#include "views/scene/EditView.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QStatusBar>
#include <QTimer>
#include <cmath>
#include <numbers>

#include "platform/ScriptedUserInteraction.h"
#include "support/SeeingPerson.h"
#include "support/WindowGrab.h"
#include "views/scene/PlanWindowTestSupport.h"
#include "views/scene/ScenePainter.h"
#include "views/scene/SceneViewTestSupport.h"
#include "views/scene/WindowDlg.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/selection/WorldSelection.h"

using interiortest::AddPlainFloor;
using interiortest::AddRoom;
using interiortest::BuildingWorld;
using interiortest::Rect;
using W = TWorldOperations;
using S = TOperationState;

namespace {

// Calls the plan editor's mouse and key handlers directly and checks what they leave in the
// editor's fields, in the world and in the recorded painter calls. A test adds rooms to an empty
// 20 by 10 m storey, picks a tool and gives points in metres, which the fixture turns into pixels
// of an 800 by 800 surface. Whatever waits for a person has to be prepared before the click that
// brings it up: the window dialog by a zero timer, a yes or no question by an answer queued in the
// scripted person.
constexpr int kSide = 800;

// The storey starts without rooms, so a test decides their number and order, on which hit tests
// and Rooms indices depend. The order of the fields matters too: guide stands before shell, which
// takes its address, and editor stands last, so it is built after the shell and the world and
// destroyed before them.
class FloorPlanEditor : public ::testing::Test {
 protected:
  FloorPlanEditor() : shell(nullptr, &guide) {
    auto service = std::make_unique<platform::ScriptedUserInteraction>();
    // Taken before the move below, which leaves service null.
    person = service.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(service));
    floor = AddPlainFloor(*building.body, Rect(0, 0, 20, 10), 0, 3);
    building.world.AddMirror(&editor);
    editor.Surface->resize(kSide, kSide);
    editor.SetCurWorld(&building.world, building.body, floor);
  }
  // Undoes AddMirror while editor and world both still exist, since a destructor's body runs
  // before the members are destroyed.
  ~FloorPlanEditor() override { building.world.RemoveMirror(&editor); }

  TRoom* Room(const TAXYZ& outline, const std::string& name) { return AddRoom(*floor, outline, name); }
  // The client pixel a world point is drawn at.
  QPoint Pixel(double x, double y) const { return plantest::Pixel(editor, x, y); }
  void Move(double x, double y, Qt::MouseButtons buttons = Qt::NoButton) {
    const QPoint p = Pixel(x, y);
    editor.FormMouseMove(p.x(), p.y(), buttons, {});
  }
  // The move comes first because it sets the hover state, such as RoomAtMouse and LastPoint, that
  // the press and release act on. The pixel is worked out once, so all three events fall on the
  // same place.
  void Click(double x, double y, Qt::MouseButton button = Qt::LeftButton) {
    const QPoint p = Pixel(x, y);
    editor.FormMouseMove(p.x(), p.y(), Qt::NoButton, {});
    editor.FormMouseDown(p.x(), p.y(), button, {});
    editor.FormMouseUp(p.x(), p.y(), button, {});
  }
  // Resets the step along with the tool, so a tool left half way starts again at its first click.
  void Tool(W tool) {
    editor.ActiveOperation = tool;
    editor.OperationState = S::osBegin;
  }
  // The width of the view in scene units, not metres; the wheel changes it.
  double Extent() const { return editor.MaxE.x - editor.MinE.x; }

  platform::ScriptedUserInteraction* person = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
  scenetest::RecordingGuide guide;
  ScopedSceneShell shell;
  BuildingWorld building{20, 10, 12};
  TFloor* floor = nullptr;
  TEditViewForm editor;
};

// Ribs are drawn as Lines and centroids as Points, so keeping the Triangles leaves the room fills.
// How many calls a room takes is not fixed here; tell them apart by colour.
std::vector<TPainterCall> Fills(const TRecordingScenePainter& painter) {
  std::vector<TPainterCall> fills;
  for (const TPainterCall& c : painter.CallsOf(TPainterCall::Kind::Draw)) {
    if (c.primitive == TScenePrimitive::Triangles) fills.push_back(c);
  }
  return fills;
}

// Alpha is compared too, so the right colour at another opacity does not match. The tolerance
// allows for float rounding and stays far below one step of an 8-bit channel, 1/255 or about
// 0.004.
bool SameColor(const TVector4f& a, const TVector4f& b) {
  return std::abs(a.x - b.x) < 1e-6 && std::abs(a.y - b.y) < 1e-6 && std::abs(a.z - b.z) < 1e-6 &&
         std::abs(a.w - b.w) < 1e-6;
}

}  // namespace

TEST_F(FloorPlanEditor, BindsTheStoreyOfTheBuilding) {
  EXPECT_EQ(editor.windowTitle(), QString::fromUtf8("Строение: ") + QString::fromStdString(building.body->Name) +
                                      QString::fromUtf8(" - 1-й этаж"));
  EXPECT_TRUE(editor.is2D);
  EXPECT_EQ(editor.MirrorKind(), TMirrorKind::FloorPlanEditor);
  // The diagonal of the 20 by 10 by 12 building, the root of 644 or about 25.38; the bound is then
  // about 76.13.
  const double d = std::sqrt(20 * 20 + 10 * 10 + 12 * 12);
  EXPECT_NEAR(editor.GLBoundDelta, 3 * d, 1e-9);
  EXPECT_NEAR(editor.GLBoundBox[0].x, -d, 1e-9);
  EXPECT_EQ(editor.BaseZ, floor->BoundBox[0].z);
}

TEST_F(FloorPlanEditor, HitTestsTakeTheFirstRoomAndTheLowerRib) {
  TRoom* first = Room(Rect(0, 0, 12, 10), "первая");
  TRoom* second = Room(Rect(8, 0, 20, 10), "вторая");
  EXPECT_EQ(editor.RoomAtPos(MakeXYZ(10, 5, 0)), first) << "the overlap belongs to the first room";
  EXPECT_EQ(editor.RoomAtPos(MakeXYZ(15, 5, 0)), second);
  EXPECT_EQ(editor.RoomAtPos(MakeXYZ(25, 5, 0)), nullptr);

  struct TCase {
    TXYZ p;
    int rib;
    TXYZ nearest;
  };
  // Ribs are numbered along the outline: 0 is the bottom, 1 the right, 2 the top and 3 the left.
  // At (1, 1) ribs 0 and 3 are both 1 m away and the lower number wins; at (6, 9) the top is 1 m
  // away and the sides 6 m.
  const TCase cases[] = {
      {{1, 1, 0}, 0, {1, 0, 0}},    // as near to the bottom rib as to the left one
      {{-5, -1, 0}, 0, {0, 0, 0}},  // clamped to the rib's end
      {{6, 9, 0}, 2, {6, 10, 0}},
      {{11.5, 4, 0}, 1, {12, 4, 0}},
  };
  for (const TCase& c : cases) {
    int rib = -1;
    const TXYZ q = editor.FindNearestPoint(first, c.p, rib);
    EXPECT_EQ(rib, c.rib) << c.p.x << " " << c.p.y;
    EXPECT_NEAR(q.x, c.nearest.x, 1e-9);
    EXPECT_NEAR(q.y, c.nearest.y, 1e-9);
    EXPECT_NEAR(q.z, editor.BaseZ, 1e-9);
  }
  // The hint, the click and the tools take the first room too.
  Move(10, 5);
  EXPECT_EQ(editor.RoomAtMouse, first);
  EXPECT_EQ(editor.Surface->toolTip(), QString::fromUtf8("первая"));
  Click(10, 5);
  EXPECT_EQ(editor.CurRoom, first);
  EXPECT_EQ(building.world.LastSelected, first);
  EXPECT_EQ(guide.expands, 1);
}

TEST_F(FloorPlanEditor, AStoreyWithoutRoomsDrawsNothingAndStartsNoTool) {
  TRecordingScenePainter painter;
  editor.Render(painter);
  EXPECT_TRUE(painter.CallsOf(TPainterCall::Kind::Draw).empty());
  // The point is inside the storey but in no room, which is enough to hold both tools at their
  // first step.
  for (W tool : {W::wDrawLine, W::wDrawPolyline}) {
    Tool(tool);
    Click(5, 5);
    EXPECT_EQ(editor.OperationState, S::osBegin);
    EXPECT_TRUE(editor.WndTempPoints.empty());
  }
}

TEST_F(FloorPlanEditor, RoomsAreFilledOnlyUnderTheCursorAndWhenCurrent) {
  TRoom* hovered = Room(Rect(0, 0, 5, 10), "под курсором");
  TRoom* current = Room(Rect(5, 0, 10, 10), "текущая");
  Room(Rect(10, 0, 20, 10), "другая");
  editor.CurRoom = current;
  // Set by hand without a move handler, so Render has to find the hovered room from this
  // coordinate. The left wall is 0.3 m away and the next nearest 4.7 m, which puts exactly one rib
  // within the 0.5 m limit.
  editor.MouseMoveCoord = MakeXYZ(0.3, 5, 0);
  TRecordingScenePainter painter;
  editor.Render(painter);
  const auto fills = Fills(painter);
  ASSERT_FALSE(fills.empty());
  int pale = 0;
  int yellow = 0;
  for (const TPainterCall& f : fills) {
    // These constants hold red in the lowest byte: 0x00FFFF is red 255, green 255 and blue 0, so
    // yellow, and 0xFF0000 below is blue.
    if (SameColor(f.color, PainterColor(0xC0DCC0, 0.6))) ++pale;
    if (SameColor(f.color, PainterColor(0x00FFFF, 0.6))) ++yellow;
  }
  EXPECT_EQ(pale + yellow, static_cast<int>(fills.size())) << "the third room shows only its outline";
  EXPECT_GT(pale, 0);
  EXPECT_GT(yellow, 0);
  // Only the rib within 0.5 m of the cursor is blue; the others are grey.
  int blueRibs = 0;
  int greyRibs = 0;
  for (const TPainterCall& c : painter.CallsOf(TPainterCall::Kind::Draw)) {
    if (c.primitive != TScenePrimitive::Lines) continue;
    if (SameColor(c.color, PainterColor(0xFF0000, 1))) ++blueRibs;
    if (SameColor(c.color, PainterColor(0x808080, 1))) ++greyRibs;
  }
  EXPECT_EQ(blueRibs, 1);
  // Three rooms of four ribs make 12, a shared wall being drawn once for each of its rooms; less
  // the blue one that is 11.
  EXPECT_EQ(greyRibs, 11);
  // Each room's centroid is a black point.
  int centroids = 0;
  for (const TPainterCall& c : painter.CallsOf(TPainterCall::Kind::Draw)) {
    if (c.primitive == TScenePrimitive::Points && SameColor(c.color, PainterColor(0, 1))) ++centroids;
  }
  EXPECT_EQ(centroids, 3);
  EXPECT_EQ(editor.RoomAtPos(editor.MouseMoveCoord), hovered);
}

TEST_F(FloorPlanEditor, WheelAndKeysChangeTheViewAsTheyShould) {
  const double extent = Extent();
  editor.FormMouseWheelDown();
  EXPECT_NEAR(Extent(), extent * 1.1, 1e-9);
  editor.FormMouseWheelUp();
  // The steps multiply by 1.1 and 0.9, so one down and one up do not cancel: an extent of 100 goes
  // to 110 and then to 99. RZoom takes no part in it.
  EXPECT_NEAR(Extent(), extent * 0.99, 1e-9);
  EXPECT_EQ(editor.RZoom, 1);

  const TMatrix4d before = editor.Math.ModelView();
  editor.FormKeyDown(Qt::Key_Up);
  editor.FormKeyDown(Qt::Key_Down);
  editor.FormKeyDown(Qt::Key_Up);
  // The angle is still counted, -3 + 3 - 3 = -3. The equal matrices therefore show that the plan
  // ignores the tilt, not that the keys were lost.
  EXPECT_EQ(editor.alfa, -3);
  EXPECT_EQ(editor.Math.ModelView().m, before.m) << "no tilt in plan";
  // Left turns by -3 about z: a point right of the origin goes below it on the screen.
  editor.FormKeyDown(Qt::Key_Left);
  EXPECT_EQ(editor.gamma, -3);
  const TVec3d x = TransformVector(editor.Math.ModelView(), {1, 0, 0});
  EXPECT_NEAR(x.y, std::sin(-3 * std::numbers::pi / 180), 1e-12);
  editor.FormKeyDown(Qt::Key_Right);
  EXPECT_EQ(editor.gamma, 0);
}

TEST_F(FloorPlanEditor, PanningKeepsTheGrabbedPointUnderTheCursor) {
  const QPoint down(300, 300);
  editor.FormMouseDown(down.x(), down.y(), Qt::LeftButton, {});
  // Kept from the press, so each move is compared with the start of the drag and an error that
  // adds up from move to move would show.
  const TXYZ grabbed = editor.MouseDownCoord;
  for (const QPoint at : {QPoint(350, 320), QPoint(420, 260), QPoint(200, 500)}) {
    editor.FormMouseMove(at.x(), at.y(), Qt::LeftButton, {});
    const TXYZ under = editor.GLToPoint(editor.GetWorldCoord(at.x(), at.y()));
    EXPECT_NEAR(under.x, grabbed.x, 1e-6);
    EXPECT_NEAR(under.y, grabbed.y, 1e-6);
  }
  // A world point drawn and read back at its pixel is the same point, within a pixel.
  const QPoint p = Pixel(7, 3);
  const TXYZ back = editor.GLToPoint(editor.GetWorldCoord(p.x(), p.y()));
  // The size of one pixel in metres: GLBoundDelta / (2 * GLDelta) turns the scene width into
  // metres, and kSide is the surface's width in pixels. Pixel returns whole pixels, so the way
  // there and back may lose about this much.
  const double pixel = editor.GLBoundDelta / (2 * editor.GLDelta) * Extent() / kSide;
  EXPECT_NEAR(back.x, 7, pixel);
  EXPECT_NEAR(back.y, 3, pixel);
  EXPECT_TRUE(editor.StatusBar1->currentMessage().startsWith("xyz="));
}

TEST_F(FloorPlanEditor, AnOpeningIsMadeOnTheWallBetweenTwoClicks) {
  TRoom* room = Room(Rect(0, 0, 10, 10), "зал");
  Tool(W::wDrawLine);
  Click(3, 0.3);
  EXPECT_EQ(editor.OperationState, S::osInProcess);
  EXPECT_EQ(editor.RibIDX, 0);
  // A second click on the same point is ignored.
  Click(3, 0.3);
  EXPECT_EQ(editor.OperationState, S::osInProcess);
  QString width;
  QString shift;
  QString sill;
  // The modal dialog keeps the second click from returning until it is closed. The timer is
  // therefore queued first and fires in the dialog's own event loop; queued after the click, it
  // would come too late.
  QTimer::singleShot(0, [&] {
    width = editor.WindowDlgForm->WidthEdit->text();
    shift = editor.WindowDlgForm->XShiftEdit->text();
    sill = editor.WindowDlgForm->ZShiftEdit->text();
    editor.WindowDlgForm->accept();
  });
  Click(7, 0.3);
  EXPECT_EQ(editor.OperationState, S::osBegin);
  ASSERT_NE(editor.CurGap, nullptr);
  EXPECT_FALSE(width.isEmpty());
  // The field shows two decimals, so rounding costs up to 0.005. The expected width comes from the
  // editor's own points and not from 7 - 3, since whole pixels shift both ends a little.
  EXPECT_NEAR(width.toDouble(), std::abs(editor.LastPoint.x - editor.FirstPoint.x), 0.006);
  EXPECT_NEAR(shift.toDouble(), editor.FirstPoint.x, 0.006) << "measured from the rib's start";
  EXPECT_EQ(sill, "1");
  EXPECT_TRUE(building.body->NeedRebuild);
  EXPECT_TRUE(floor->NeedRebuild);
  EXPECT_EQ(building.world.LastSelected, editor.CurGap);
  EXPECT_EQ(guide.fills, 1);
  // Counted over all the room's walls, so an opening made twice or on a second wall would show.
  int openings = 0;
  for (const auto& wall : room->RoomWalls) openings += static_cast<int>(wall->Gaps.size());
  EXPECT_EQ(openings, 1);

  // Cancelled, the tool is back at its first step and nothing is made.
  building.body->NeedRebuild = false;
  Click(2, 9.7);
  QTimer::singleShot(0, [&] { editor.WindowDlgForm->reject(); });
  Click(5, 9.7);
  // The accepted opening had left CurGap set; the cancelled try clears it.
  EXPECT_EQ(editor.CurGap, nullptr);
  EXPECT_EQ(editor.OperationState, S::osBegin);
  EXPECT_FALSE(building.body->NeedRebuild);

  // A width typed beyond the 10 m wall makes nothing, and the person is told by how much.
  Click(3, 0.3);
  QTimer::singleShot(0, [&] {
    // With the shift of 2 m this reaches 14 m along a 10 m wall, which gives the 4 m in the
    // message.
    editor.WindowDlgForm->WidthEdit->setText("12");
    editor.WindowDlgForm->XShiftEdit->setText("2");
    testsupport::KeepGrab(*editor.WindowDlgForm, "plan-opening-typed");
    editor.WindowDlgForm->accept();
  });
  {
    const testsupport::ScopedSeeingPerson eyes(*person, "plan-opening-refused");
    Click(7, 0.3);
    ASSERT_EQ(eyes.Boxes().size(), 1u);
    EXPECT_EQ(
        eyes.Boxes()[0].text,
        "Ширина окна с учётом сдвига от начальной точки стены\n\rпревышает максимально возможную на 4 м");
  }
  testsupport::KeepGrab(editor, "plan-opening-refused-editor");
  EXPECT_EQ(editor.CurGap, nullptr);
  // One message in all: neither the accepted opening nor the cancelled one said anything.
  EXPECT_EQ(person->Messages(), std::vector<std::string>{"Ширина окна с учётом сдвига от начальной точки "
                                                         "стены\n\rпревышает максимально возможную на 4 м"});
  openings = 0;
  for (const auto& wall : room->RoomWalls) openings += static_cast<int>(wall->Gaps.size());
  EXPECT_EQ(openings, 1);
}

TEST_F(FloorPlanEditor, TheOpeningProposalFollowsTheStoreyAndTheRib) {
  TRoom* room = Room(Rect(0, 0, 10, 10), "зал");
  // AddNewWindow is called directly here, so the test sets what hovering and clicking would have
  // set.
  editor.CurRoom = room;
  editor.RoomAtMouse = room;
  // No wall within 0.1 m of both ends.
  editor.FirstPoint = MakeXYZ(5, 5, editor.BaseZ);
  editor.LastPoint = MakeXYZ(6, 5, editor.BaseZ);
  EXPECT_EQ(editor.AddNewWindow(), nullptr);
  EXPECT_EQ(person->Messages(), std::vector<std::string>{"Не найдена стена для окна!"});

  struct TCase {
    double storeyHeight;
    double first;
    double last;
    const char* sill;
    const char* height;
    const char* shift;
  };
  // A 3 m storey gets a sill of 1 m and the other 2 m as height. At 0.8 m the opening takes the
  // full height, shown as ".8" because the format puts no zero before the point.
  const TCase cases[] = {
      {3, 2, 6, "1", "2", "2"},
      {3, 6, 2, "1", "2", "2"},          // the end nearer the rib's start counts
      {1, 2.5, 4, "", "1", "2.5"},       // a storey of 1 m: sill 0 ("#.##" shows nothing) and full height
      {0.8, 1, 3, "", ".8", "1"},
  };
  editor.RibIDX = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.storeyHeight);
    // The proposal takes the storey's height from its bounding box, so moving the top is enough to
    // change it.
    floor->BoundBox[1].z = floor->BoundBox[0].z + c.storeyHeight;
    editor.FirstPoint = MakeXYZ(c.first, 0, editor.BaseZ);
    editor.LastPoint = MakeXYZ(c.last, 0, editor.BaseZ);
    QTimer::singleShot(0, [&] { editor.WindowDlgForm->reject(); });
    EXPECT_EQ(editor.AddNewWindow(), nullptr);
    // The rejected dialog keeps its texts, so the proposal can be read after it has closed.
    EXPECT_EQ(editor.WindowDlgForm->ZShiftEdit->text().toStdString(), c.sill);
    EXPECT_EQ(editor.WindowDlgForm->HeightEdit->text().toStdString(), c.height);
    EXPECT_EQ(editor.WindowDlgForm->XShiftEdit->text().toStdString(), c.shift);
  }
}

TEST_F(FloorPlanEditor, ACutSplitsTheRoomWhenConfirmed) {
  Room(Rect(0, 0, 10, 10), "кабинет");
  Tool(W::wDrawPolyline);
  Click(5, 0.3);
  ASSERT_EQ(editor.OperationState, S::osInProcess);
  ASSERT_EQ(editor.WndTempPoints.size(), 1u);
  Click(5, 5);
  Click(2, 5);
  // A click whose segment crosses the cut is ignored.
  Click(8, 2);
  // The segment from (2, 5) to (8, 2) would meet the cut's first piece at about (5, 3.5), so its
  // end is not added and the cut goes on from (2, 5).
  EXPECT_EQ(editor.WndTempPoints.size(), 3u);
  Click(3, 7);
  EXPECT_EQ(editor.WndTempPoints.size(), 4u);
  // No: nothing changes, the tool starts again.
  Move(3, 12);
  EXPECT_TRUE(editor.LastAssigned);
  // The cursor is outside the room, so LastPoint is where the segment from (3, 7) towards (3, 12)
  // meets the wall at y = 10.
  EXPECT_NEAR(editor.LastPoint.y, 10, 1e-9);
  // The question is asked during the click, so the answer must already be waiting.
  person->QueueAnswer(platform::Answer::No);
  Click(3, 12);
  ASSERT_FALSE(person->Shown().empty());
  EXPECT_EQ(person->Shown().back().kind, platform::ShownText::Kind::Question);
  EXPECT_EQ(person->Shown().back().text, "Применить изменения?");
  EXPECT_EQ(editor.OperationState, S::osBegin);
  EXPECT_EQ(floor->Rooms.size(), 1u);

}

TEST_F(FloorPlanEditor, AConfirmedCutMakesTwoRooms) {
  Room(Rect(0, 0, 10, 10), "кабинет");
  Tool(W::wDrawPolyline);
  Click(5, 0.3);
  Move(5, 12);
  person->QueueAnswer(platform::Answer::Yes);
  Click(5, 12);
  EXPECT_EQ(editor.OperationState, S::osBegin);
  ASSERT_EQ(floor->Rooms.size(), 2u);
  std::vector<std::string> names{floor->Rooms[0]->Name, floor->Rooms[1]->Name};
  // Sorted because the test does not depend on which half comes first in Rooms.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"кабинет", "новое помещение"}));
  EXPECT_EQ(building.world.LastSelected, floor);
  // Both pointers are cleared after a cut, so code that runs after it must look the room up again.
  EXPECT_EQ(editor.CurRoom, nullptr);
  EXPECT_EQ(editor.RoomAtMouse, nullptr);
}

TEST_F(FloorPlanEditor, AConfirmedCutThatDoesNotPartTheRoomKeepsIt) {
  TRoom* room = Room(Rect(0, 0, 10, 10), "кабинет");
  const TAXYZ outline = room->Perimeter;
  editor.RoomAtMouse = room;
  // Both points lie outside the 10 by 10 m room, so the line cannot part it. ApplyCut is called
  // directly, past the clicks and the question.
  editor.WndTempPoints = {MakeXYZ(20, 20, 0), MakeXYZ(30, 25, 0)};
  editor.ApplyCut({});
  ASSERT_EQ(floor->Rooms.size(), 1u);
  // The same object with the same outline: a failed cut does not put a copy in the room's place.
  EXPECT_EQ(floor->Rooms[0].get(), room);
  EXPECT_EQ(room->Perimeter, outline);
  ASSERT_FALSE(person->Shown().empty());
  EXPECT_EQ(person->Shown().back().text, "Разрез не делит помещение на две части!\n\rОперация отменена!");
}

TEST_F(FloorPlanEditor, ACutEndingWhereItBeganIsIgnored) {
  Room(Rect(0, 0, 10, 10), "кабинет");
  Tool(W::wDrawPolyline);
  Click(5, 0.3);
  Click(5, 5);
  // Leaving the room back through the first point: the exit is the entry.
  Click(5, -3);
  // The segment from (5, 5) to (5, -3) runs back along the cut and leaves at its first point,
  // about (5, 0). An exit is found, yet the click neither adds a point nor ends the tool.
  EXPECT_TRUE(editor.LastAssigned);
  EXPECT_EQ(editor.OperationState, S::osInProcess);
  EXPECT_EQ(editor.WndTempPoints.size(), 2u);
}

TEST_F(FloorPlanEditor, MovingTheSelectionDragsTheSelectedBodies) {
  AddToSelection(building.world, building.body, false, true);
  const double x0 = building.body->BoundBox[0].x;
  editor.ActiveOperation = W::wMoveSelection;
  const QPoint a = Pixel(2, 2);
  const QPoint b = Pixel(6, 2);
  editor.FormMouseDown(a.x(), a.y(), Qt::LeftButton, {});
  const TXYZ start = editor.MouseDownCoord;
  editor.FormMouseMove(b.x(), b.y(), Qt::LeftButton, {});
  // The body follows the editor's own coordinates exactly; the 4 m below is met only roughly,
  // because both ends were rounded to whole pixels.
  EXPECT_NEAR(building.body->BoundBox[0].x - x0, editor.MouseMoveCoord.x - start.x, 1e-9);
  EXPECT_NEAR(building.body->BoundBox[0].x - x0, 4, 0.2);
}
