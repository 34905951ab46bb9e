// The coordinate grid of the scene window's side panel as a person types into it: the window is
// shown and active, so the cell editor opens and Enter confirms it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include "core/VectorMath.h"
#include "platform/NumberFormat.h"
#include "platform/ScriptedUserInteraction.h"
#include "support/WindowGrab.h"
#include "views/scene/SceneViewTestSupport.h"
#include "views/scene/ScenePanelsFixture.h"
#include "world/WorldTestSupport.h"

namespace {

using Op = TWorldOperations;

using ScenePanelsGlTest = scenetest::ScenePanelsWindowTest;

// A length typed into the grid's cell editor and confirmed with Enter (either key) or Tab moves
// the outline's point along the same direction to that distance from the point before it; the
// Russian decimal comma reads as the point; Escape and a text that is no number change nothing.
TEST_F(ScenePanelsGlTest, ALengthTypedIntoTheGridMovesTheOutlinesPoint) {
  form->show();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  struct Case {
    const char* typed;
    Qt::Key confirm;
    double length;
  };
  const Case cases[] = {
      {"2", Qt::Key_Return, 2},   {"2,5", Qt::Key_Enter, 2.5}, {"7.5", Qt::Key_Tab, 7.5},
      {"2", Qt::Key_Escape, 5},   {"abc", Qt::Key_Return, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    DrawingTool(Op::wDrawPolyline, {MakeXYZ(0, 0, 0), MakeXYZ(3, 4, 0), MakeXYZ(6, 8, 0)});
    QTableWidget& grid = *form->StringGrid1;
    EXPECT_EQ(grid.item(1, 3)->text(), "0.00");
    EXPECT_EQ(grid.item(2, 3)->text(), "5.00");
    grid.setFocus();
    grid.setCurrentCell(3, 3);
    grid.editItem(grid.item(3, 3));
    auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(grid.currentIndex()));
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, c.typed);
    QTest::keyClick(editor, c.confirm);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(form->WndTempPoints.size(), 3u);
    EXPECT_NEAR(Distance3D(form->WndTempPoints[1], form->WndTempPoints[2]), c.length, 1e-9);
    EXPECT_NEAR(form->WndTempPoints[2].x, 3 + 0.6 * c.length, 1e-9);
    EXPECT_NEAR(form->WndTempPoints[2].y, 4 + 0.8 * c.length, 1e-9);
    EXPECT_EQ(grid.item(3, 3)->text().toStdString(), FormatFloat("0.00", c.length));
    EXPECT_EQ(grid.item(3, 0)->text().toStdString(), FormatFloat("0.00", 3 + 0.6 * c.length));
    if (c.confirm != Qt::Key_Tab) EXPECT_EQ(grid.currentRow(), 3);
    // All four columns stay in sight: the grid did not scroll sideways to the length column.
    EXPECT_EQ(grid.horizontalScrollBar()->value(), 0);
    if (QWidget* open = grid.indexWidget(grid.currentIndex())) QTest::keyClick(open, Qt::Key_Escape);
    if (c.confirm == Qt::Key_Enter) {
      testsupport::KeepGrab(*form, "grid-typed");
    }
  }
}

}  // namespace
