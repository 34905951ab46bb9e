// The scene window's side panel as a person sees and types into it: the window is shown and
// active, so the cell editor of the coordinate grid opens and Enter confirms it, and the object
// kinds and parameter rows of the drawing tools are laid out as on the screen.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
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
#include "support/Patience.h"

namespace {

using Op = TWorldOperations;

using ScenePanelsGlTest = scenetest::ScenePanelsWindowTest;

// A length typed into the grid's cell editor and confirmed with Enter (either key) or Tab moves
// the outline's point along the same direction to that distance from the point before it; the
// Russian decimal comma reads as the point; Escape and a text that is no number change nothing.
TEST_F(ScenePanelsGlTest, ALengthTypedIntoTheGridMovesTheOutlinesPoint) {
  form->show();
  form->activateWindow();
  ASSERT_TRUE(testsupport::WaitUntilActive(form));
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

// True when every widget from the one given up to the window holds the rectangle (in the given
// widget's coordinates) whole: no panel cuts it off.
bool HeldWhole(const QWidget& widget, QRect rect, const QWidget& window) {
  for (const QWidget* w = &widget; w != &window; w = w->parentWidget()) {
    if (w == nullptr || !w->rect().contains(rect)) return false;
    rect.translate(w->pos());
  }
  return window.rect().contains(rect);
}

// Every kind of a drawing tool reads whole on its button, and every parameter row of the chosen
// kind stands in the panel whole, without scrolling, in the window as the person sees it.
TEST_F(ScenePanelsGlTest, EveryKindAndParameterRowOfTheCreationPanelIsSeenWhole) {
  form->resize(800, 600);
  form->show();
  ASSERT_TRUE(testsupport::WaitUntilShown(form));
  const TAXYZ outline{MakeXYZ(0, 0, 2.5), MakeXYZ(10, 0, 2.5), MakeXYZ(10, 10, 2.5)};
  for (const Op op : {Op::wDrawPolygon, Op::wDrawPolyline, Op::wAddLineSound}) {
    DrawingTool(op, outline);
    const int kinds = static_cast<int>(form->ObjTypeButtons->buttons().size());
    for (int k = 0; k < kinds; ++k) {
      form->ObjTypeButtons->button(k)->click();
      const QAbstractButton* kind = form->ObjTypeButtons->button(k);
      ASSERT_NE(kind, nullptr);
      const QTableWidget& rows = *form->ObjPropsValueListEditor;
      // The panel lays itself out again for the chosen kind, in as many passes as the machine
      // takes: what the person sees is the panel once it has settled.
      const auto settled = [&] {
        bool whole = kind->width() >= kind->sizeHint().width() &&
                     kind->height() >= kind->sizeHint().height() && !rows.horizontalScrollBar()->isVisible();
        for (int r = 0; whole && r < rows.rowCount(); ++r)
          whole = HeldWhole(*rows.viewport(), rows.visualItemRect(rows.item(r, 1)), *form);
        return whole;
      };
      // Unsettled at the bound, each fault is named below.
      static_cast<void>(testsupport::WaitUntil(settled));
      const std::string name = kind->text().toStdString();
      EXPECT_GE(kind->width(), kind->sizeHint().width()) << name << ": the kind's name is cut";
      EXPECT_GE(kind->height(), kind->sizeHint().height()) << name << ": the kinds overlap";
      EXPECT_FALSE(rows.horizontalScrollBar()->isVisible()) << name;
      for (int r = 0; r < rows.rowCount(); ++r) {
        const std::string row = rows.item(r, 0)->text().toStdString();
        EXPECT_TRUE(HeldWhole(*rows.viewport(), rows.visualItemRect(rows.item(r, 1)), *form))
            << name << ": the row " << row << " is out of sight";
        EXPECT_LE(rows.fontMetrics().horizontalAdvance(rows.item(r, 0)->text()), rows.columnWidth(0) - 6)
            << name << ": the caption " << row << " is cut";
      }
    }
    form->ObjTypeButtons->button(0)->click();
    QTest::qWait(100);
    testsupport::KeepGrab(*form, op == Op::wDrawPolygon    ? "creation-panel-polygon"
                                 : op == Op::wDrawPolyline ? "creation-panel-polyline"
                                                           : "creation-panel-line-source");
  }
}

}  // namespace
