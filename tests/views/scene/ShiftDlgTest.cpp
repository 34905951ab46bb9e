// The shift and rotate dialog: keys typed into the real dialog move and turn a building or a
// scene raster, the grid tells the shift, and the views are refreshed by their kind.

#include "views/scene/ShiftDlg.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "platform/FailurePoints.h"
#include "platform/ScriptedUserInteraction.h"
#include "support/WindowGrab.h"
#include "views/inspector/ObjectDialogs.h"
#include "views/kit/ViewCommands.h"
#include "views/scene/FloorsDlg.h"
#include "views/scene/ViewDialogs.h"
#include "world/Rasters.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/InteriorFixtures.h"
#include "support/Patience.h"

using interiortest::BuildingWorld;

namespace {

// A mirror that records the two refresh calls separately, so a test can tell which one the dialog
// chose: RedrawBodyInView for a moved body, RefreshView for a raster on the scene. The repaints
// counter checked on the plan comes from the base class.
class CountingView : public worldtest::RecordingMirror, public IViewCommands {
 public:
  using RecordingMirror::RecordingMirror;
  void RedrawBodyInView(TBody* body) override { redrawn.push_back(body); }
  void RefreshView() override { ++refreshes; }
  std::vector<TBody*> redrawn;
  int refreshes = 0;
};

class ShiftDialog : public ::testing::Test {
 protected:
  // The dialog is a member and so is built before this body runs; the scripted person is installed
  // afterwards, before any test asks a question. Ownership goes to scope, and person is only a
  // borrowed pointer for queuing answers and reading messages.
  ShiftDialog() {
    auto service = std::make_unique<platform::ScriptedUserInteraction>();
    person = service.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(service));
    dialog.show();
  }
  QString Cell(int row, int column) const { return dialog.StringGrid1->item(row, column)->text(); }
  // Keys go to the dialog itself and not to a child widget, so the tests use the dialog's own key
  // handling. Each press is a separate click, and therefore a separate step.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, int times = 1) {
    for (int i = 0; i < times; ++i) QTest::keyClick(&dialog, key, modifiers);
  }

  platform::ScriptedUserInteraction* person = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
  // Declared before the views and the dialog, so it is destroyed after them; they hold references
  // and pointers into this world.
  BuildingWorld building{20, 10, 12};
  CountingView scene{building.world, true};
  CountingView plan{building.world, false};
  TShiftDlgForm dialog;
};

}  // namespace

TEST_F(ShiftDialog, ShowsItsHelpStepsAndAnEmptyShift) {
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Сдвиг/поворот"));
  EXPECT_TRUE(dialog.Label2->wordWrap());
  EXPECT_TRUE(dialog.Label2->text().startsWith(QString::fromUtf8("Используйте стрелки")));
  EXPECT_EQ(dialog.SpeedButton5->text(), QString::fromUtf8("Шаг сдвига = 1 м"));
  EXPECT_EQ(dialog.SpeedButton1->text(), QString::fromUtf8("Шаг поворота = 1°"));
  EXPECT_FALSE(dialog.StringGrid1->isEnabled());
  EXPECT_EQ(Cell(0, 1), " X");
  EXPECT_EQ(Cell(3, 0), QString::fromUtf8(" Сдвиг"));
  EXPECT_EQ(Cell(3, 3), "0");
}

TEST_F(ShiftDialog, EveryCoordinateColumnAndRowIsInSightAtTheDialogsSize) {
  testsupport::WaitUntilShown(&dialog);
  const QTableWidget& grid = *dialog.StringGrid1;
  // Column 3 is the last one, so its right edge must fit within the viewport; the next line checks
  // the same for the bottom of the shift row.
  EXPECT_LE(grid.columnViewportPosition(3) + grid.columnWidth(3), grid.viewport()->width());
  EXPECT_LE(grid.rowViewportPosition(3) + grid.rowHeight(3), grid.viewport()->height());
  EXPECT_FALSE(grid.horizontalScrollBar()->isVisible());
  testsupport::KeepGrab(dialog, "shift-dialog");
}

TEST_F(ShiftDialog, StepsThereAndBackLeaveNoShift) {
  dialog.SetObject(building.body, &scene);
  // Four presses at the default step of 1 m. The corner starts at 0, so the position in row 2 and
  // the shift in row 3 both read 4.
  Key(Qt::Key_Right, {}, 4);
  EXPECT_EQ(Cell(2, 1), "4") << "the body's low corner, moved 4 m east";
  EXPECT_EQ(Cell(3, 1), "4");
  EXPECT_DOUBLE_EQ(building.body->BoundBox[0].x, 4);
  Key(Qt::Key_Left, {}, 4);
  // Exact equality holds because whole metres add and subtract without rounding in a double.
  EXPECT_EQ(dialog.NewP.x, dialog.OldP.x);
  EXPECT_EQ(Cell(3, 1), "0");
  EXPECT_DOUBLE_EQ(building.body->BoundBox[0].x, 0);
  // One redraw for each step: 4 to the right and 4 back make 8.
  EXPECT_EQ(scene.redrawn.size(), 8u);
  EXPECT_EQ(scene.redrawn.front(), building.body);
  // The digits: up, down, north, south.
  QTest::keyClicks(&dialog, "1+8-");
  // Column 2 is y and column 3 is z: the four typed keys leave a net shift of 1 m on each, while x
  // is already back at its start.
  EXPECT_EQ(Cell(3, 2), "1");
  EXPECT_EQ(Cell(3, 3), "1");
  EXPECT_DOUBLE_EQ(building.body->BoundBox[0].y, 1);
}

TEST_F(ShiftDialog, AStepThatCannotMoveTheBodyLeavesBodyAndGridAsTheyWereAndNamesTheBody) {
  dialog.SetObject(building.body, &scene);
  Key(Qt::Key_Right);
  const TXYZ corner = building.body->BoundBox[0];
  {
    // Armed only within this block, so the step after it succeeds again. Failures() of 1 proves
    // that the step really reached the failing rebuild; otherwise the checks below would pass for
    // the wrong reason.
    const platform::TArmedFailurePoint armed(platform::TFailurePoint::MovedBodyRebuild);
    Key(Qt::Key_Right);
    EXPECT_EQ(armed.Failures(), 1);
  }
  EXPECT_EQ(building.body->BoundBox[0].x, corner.x);
  EXPECT_EQ(Cell(3, 1), "1") << "the grid keeps the one step that was made";
  EXPECT_EQ(dialog.NewP.x, dialog.OldP.x + 1);
  // Only the first, successful step redrew the body; the failed one must not.
  EXPECT_EQ(scene.redrawn.size(), 1u);
  ASSERT_EQ(person->Messages().size(), 1u);
  const std::string expected = "Не удалось переместить объект «" + building.body->Name + "»: ";
  // rfind from position 0 is a starts-with test, which leaves the reason after the colon free to
  // vary.
  EXPECT_EQ(person->Messages()[0].rfind(expected, 0), 0u) << person->Messages()[0];
  Key(Qt::Key_Right);
  EXPECT_EQ(Cell(3, 1), "2") << "the next step moves again";
  // The corner was taken after the first step, at x = 1, so the body now stands at 2, in agreement
  // with the grid.
  EXPECT_DOUBLE_EQ(building.body->BoundBox[0].x, corner.x + 1);
}

TEST_F(ShiftDialog, AltWithAnArrowTurnsAndChangesNeitherGridNorReference) {
  dialog.SetObject(building.body, &scene);
  const TXYZ corner = building.body->BoundBox[0];
  Key(Qt::Key_Left, Qt::AltModifier);
  // The turned box is about 20·cos 1° + 10·sin 1° ≈ 20.17 m wide, so its low corner must move even
  // though nothing was shifted.
  EXPECT_NE(building.body->BoundBox[0].x, corner.x) << "a 20 x 10 box turned by 1° grows its box";
  // NewP follows shifts and is not read again from the box after a turn, or the growth of the box
  // would show up as a shift.
  EXPECT_EQ(dialog.NewP.x, corner.x);
  EXPECT_EQ(Cell(2, 1), "0");
  EXPECT_EQ(scene.redrawn.size(), 1u);
  Key(Qt::Key_Right, Qt::AltModifier);
  // The turn back goes through sines and cosines again, so the corner returns only to within
  // rounding.
  EXPECT_NEAR(building.body->BoundBox[0].x, corner.x, 1e-9);
  Key(Qt::Key_Left);
  EXPECT_NEAR(building.body->BoundBox[0].x, corner.x - 1, 1e-9) << "without Alt, Left moves west";
}

TEST_F(ShiftDialog, ARasterMovesByItsCentroidAndTheViewsFollowByKind) {
  TGLSRaster raster("plan.jpg", &building.world);
  raster.Centroid = {5, 5, 0.1};
  dialog.SetObject(&raster, &scene);
  EXPECT_EQ(dialog.ObjTip, 1);
  Key(Qt::Key_Up);
  EXPECT_EQ(raster.Centroid.y, 6);
  EXPECT_EQ(scene.refreshes, 1);
  QTest::keyClicks(&dialog, "79");
  QTest::keyClicks(&dialog, "7");
  // The three digits make net +1: 7 turns by +1° and 9 by -1°, so 1 - 1 + 1 = 1. Each turn
  // refreshes the scene, which brings the count from 1 to 4.
  EXPECT_EQ(raster.Ang.z, 1);
  EXPECT_EQ(scene.refreshes, 4);
  EXPECT_EQ(Cell(2, 2), "6");

  // The same raster is bound again, now to a view that is not a scene window, where a shift is
  // answered by a repaint instead of RefreshView.
  dialog.SetObject(&raster, &plan);
  Key(Qt::Key_Down);
  EXPECT_EQ(raster.Centroid.y, 5);
  EXPECT_EQ(plan.repaints, 1);
  Key(Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(raster.Ang.z, 0);
  EXPECT_EQ(plan.repaints, 1) << "other views are not repainted after a turn";
}

TEST_F(ShiftDialog, StepsAreTypedAsNumbers) {
  person->QueueInput(std::string("2,5"));
  QTest::mouseClick(dialog.SpeedButton5, Qt::LeftButton);
  // The comma is accepted as the decimal separator, while the button's caption shows a point.
  EXPECT_EQ(dialog.Step, 2.5);
  EXPECT_EQ(dialog.SpeedButton5->text(), QString::fromUtf8("Шаг сдвига = 2.5 м"));
  for (const char* bad : {"", "шаг"}) {
    person->QueueInput(std::string(bad));
    QTest::mouseClick(dialog.SpeedButton1, Qt::LeftButton);
  }
  // Each rejected answer gives one message and no second question, and AngStep keeps its value of
  // 1.
  EXPECT_EQ(person->Messages(), std::vector<std::string>(2, "Некорректно введено число!\n\rПовторите ввод!"));
  EXPECT_EQ(dialog.AngStep, 1);
  person->QueueInput(std::string("15"));
  QTest::mouseClick(dialog.SpeedButton1, Qt::LeftButton);
  EXPECT_EQ(dialog.SpeedButton1->text(), QString::fromUtf8("Шаг поворота = 15°"));
  dialog.SetObject(building.body, &scene);
  Key(Qt::Key_Right);
  EXPECT_DOUBLE_EQ(building.body->BoundBox[0].x, 2.5);
}

TEST_F(ShiftDialog, WithoutAViewOrWithAnotherKindOfObject) {
  // Without a view the steps act and nothing is repainted.
  dialog.SetObject(building.body, nullptr);
  dialog.show();
  Key(Qt::Key_Right);
  EXPECT_DOUBLE_EQ(building.body->BoundBox[0].x, 1);
  // A storey is neither a body nor a raster: no step moves it, and the dialog closes.
  ASSERT_NE(building.body->AddFloor(3, 0, "1-й этаж"), nullptr);
  TFloor* storey = building.body->Floors[0].get();
  dialog.SetObject(storey, &scene);
  EXPECT_EQ(dialog.Obj, nullptr);
  EXPECT_FALSE(dialog.isVisible());
  // Called directly, since the closed dialog gets no keys: with Obj null both must return without
  // touching the building, which stays at x = 1 from the earlier step.
  dialog.DoShift(6);
  dialog.DoRotate(true);
  EXPECT_DOUBLE_EQ(building.body->BoundBox[0].x, 1);
  EXPECT_TRUE(scene.redrawn.empty());
}

TEST(ViewDialogs, TheModelOpensTheRealDialogs) {
  BuildingWorld building{20, 10, 12};
  CountingView scene{building.world, true};
  CountingView editor{building.world, false};
  building.world.ActiveWnd = &scene;
  auto service = std::make_unique<TViewDialogs>();
  // Taken before the service is moved into the scope, to reach the dialogs it owns.
  TViewDialogs* dialogs = service.get();
  platform::ScopedViewServices scope(std::move(service));

  // Queued before ManageFloors because that call blocks in a modal loop. The timer fires inside
  // the loop, and its reject() is what lets the call return.
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(dialogs->FloorsDialog().isVisible());
    building.world.ActiveWnd = &editor;
    dialogs->FloorsDialog().reject();
  });
  ManageFloors(*building.body);
  EXPECT_EQ(dialogs->FloorsDialog().Body, building.body);
  // The active view was switched while the dialog was open, so this holds only if SenderWnd is
  // taken after that and not at opening.
  EXPECT_EQ(dialogs->FloorsDialog().SenderWnd, &editor);

  building.world.ActiveWnd = &scene;
  QTimer::singleShot(0, [&] {
    QTest::keyClick(&dialogs->ShiftDialog(), Qt::Key_Right);
    dialogs->ShiftDialog().reject();
  });
  ManageShift(*building.body);
  EXPECT_DOUBLE_EQ(building.body->BoundBox[0].x, 1);
  EXPECT_EQ(dialogs->ShiftDialog().SenderWnd, &scene);
  // Bound to a storey, the dialog does not open at all (no modal loop waits here).
  ASSERT_NE(building.body->AddFloor(3, 0, "1-й этаж"), nullptr);
  dialogs->ShowShiftDialog(building.body->Floors[0].get(), &scene);
  EXPECT_FALSE(dialogs->ShiftDialog().isVisible());
}
