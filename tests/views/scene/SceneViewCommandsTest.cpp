// The scene window as the main window's editing commands use it.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPointer>
#include <QTableWidget>
#include <QWidget>

#include "views/scene/SceneCursors.h"
#include "views/scene/SceneView.h"
#include "views/scene/SceneViewTestSupport.h"
#include "views/scene/SceneWindowFixtures.h"
#include "views/scene/SceneViewer.h"
#include "world/Architect.h"

namespace {

// Drives one open scene window through the calls that editing commands make: mode cursors, the
// side panel, the scene lock and zooming. The fixture prepares the world before it opens the
// window, because the window works out its scale from the world's box. The tests then act on form
// directly or through its IViewCommands interface, and read the outcome back from the widgets and
// the camera.
class SceneViewCommands : public scenetest::RecordedSceneWindowTest {
 protected:
  SceneViewCommands() {
    scenetest::SetHundredMetreBox(world);
    OpenWindow();
  }
};

TEST_F(SceneViewCommands, TheViewerShowsTheCursorOfTheMode) {
  ASSERT_NE(form->GLSceneViewer1, nullptr);
  EXPECT_EQ(form->MirrorKind(), TMirrorKind::SceneWindow);
  struct Case {
    TViewCursor cursor;
    Qt::CursorShape shape;
  };
  // The last three modes all report BitmapCursor, so the shape alone cannot tell them apart; the
  // next test compares their pixels for that.
  const Case cases[] = {{TViewCursor::crDefault, Qt::ArrowCursor},
                        {TViewCursor::crCross, Qt::CrossCursor},
                        {TViewCursor::crMultiDrag, Qt::DragMoveCursor},
                        {TViewCursor::crRWShift, Qt::BitmapCursor},
                        {TViewCursor::crSound, Qt::BitmapCursor},
                        {TViewCursor::crMeasure, Qt::BitmapCursor}};
  for (const Case& c : cases) {
    form->SetViewerCursor(c.cursor);
    EXPECT_EQ(form->GLSceneViewer1->cursor().shape(), c.shape) << static_cast<int>(c.cursor);
  }
  form->SetViewCursor(TViewCursor::crCross);
  EXPECT_EQ(form->cursor().shape(), Qt::CrossCursor);
}

TEST_F(SceneViewCommands, TheProgramsThreeCursorsAreDrawnApart) {
  const QImage shift = ModeCursor(TViewCursor::crRWShift).pixmap().toImage();
  const QImage sound = ModeCursor(TViewCursor::crSound).pixmap().toImage();
  const QImage measure = ModeCursor(TViewCursor::crMeasure).pixmap().toImage();
  ASSERT_FALSE(shift.isNull());
  EXPECT_NE(shift, sound);
  EXPECT_NE(sound, measure);
  EXPECT_NE(shift, measure);
  // Each has something drawn on it.
  int opaque = 0;
  for (int y = 0; y < sound.height(); ++y)
    for (int x = 0; x < sound.width(); ++x) opaque += qAlpha(sound.pixel(x, y)) > 0 ? 1 : 0;
  EXPECT_GT(opaque, 20);
}

TEST_F(SceneViewCommands, TheSidePanelAndTheLock) {
  // isVisible() is false while a parent is hidden, so the window itself has to be shown before the
  // panel can be checked.
  form->show();
  form->ShowSidePanel(true);
  EXPECT_TRUE(form->GridPanel->isVisible());
  form->ShowSidePanel(false);
  EXPECT_FALSE(form->GridPanel->isVisible());
  form->SceneLocked = true;
  form->UnlockScene();
  EXPECT_FALSE(form->SceneLocked);
}

TEST_F(SceneViewCommands, TheZoomCommandsAndTheDrawingCommandsPanelReachTheWindowThroughItsView) {
  IViewCommands& view = ViewCommandsOf(static_cast<TMirrorWnd&>(*form));
  const double distance = form->CurrentCamera().DistanceToTarget();
  // Each call scales the present distance by 1 - n/100. From 100, a zoom of 25 gives 75, and -25
  // then gives 75 * 1.25 = 93.75, so opposite zooms do not cancel out.
  view.ZoomView(25);
  EXPECT_NEAR(form->CurrentCamera().DistanceToTarget(), 0.75 * distance, 1e-4);
  view.ZoomView(-25);
  EXPECT_NEAR(form->CurrentCamera().DistanceToTarget(), 0.9375 * distance, 1e-4);

  form->show();
  // FillSidePanel chooses its contents by ActiveOperation, so the operation is set before each
  // fill.
  form->ActiveOperation = TWorldOperations::wDrawPolyline;
  view.ShowSidePanel(true);
  view.FillSidePanel();
  EXPECT_TRUE(form->PolygonDlgPanel->isVisible());
  const auto kinds = form->ObjTypeButtons->buttons();
  ASSERT_EQ(kinds.size(), 4);
  EXPECT_EQ(form->ObjTypeButtons->button(0)->text(), QString::fromUtf8("дорога"));
  EXPECT_EQ(form->ObjTypeIndex(), 0);
  EXPECT_GT(form->ObjPropsValueListEditor->rowCount(), 0);
  // An area source has no kinds to choose: the panel of kinds is hidden.
  form->ActiveOperation = TWorldOperations::wAddSurfaceSound;
  view.FillSidePanel();
  EXPECT_FALSE(form->PolygonDlgPanel->isVisible());
}

}  // namespace
