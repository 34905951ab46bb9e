// The body geometry window over small bodies, driven as a person does: the grids a body fills,
// the road filters and the ramp, the step buttons, typed cells and picks into the selection.
#include "world/bodies/ui/BodyGeometryForm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "platform/NumberFormat.h"
#include "platform/ScriptedUserInteraction.h"
#include "support/WindowGrab.h"
#include "world/Architect.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/selection/WorldSelection.h"
#include "support/Patience.h"

namespace {

// Clicks a check box on its box, at its left edge (a wide box takes clicks on its label only).
void ClickBox(QWidget* box) {
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// The script answers the program's questions and collects its messages for the length of a test.
// The form is declared last, so it is destroyed first, while the world, the scene and the script
// are still there.
class BodyGeometryFormTest : public ::testing::Test {
 protected:
  BodyGeometryFormTest() : scene(world, true) {
    auto script = std::make_unique<platform::ScriptedUserInteraction>();
    // Taken before the move, which leaves script empty; scoped holds the object from then on.
    ui = script.get();
    scoped = std::make_unique<platform::ScopedUserInteraction>(std::move(script));
  }

  TBody* AddBody(std::uint8_t tip, const std::string& name = "тело") {
    TBody* body = world.AddBody(std::make_unique<TBody>(tip), false);
    body->Name = name;
    // FormActivate follows this pointer, so the newest body is the one an open form switches to.
    world.LastSelectedBody = body;
    return body;
  }
  // A road: three upper cross edges 10 m apart at 6, 6.5 and 7 m, three lower ones at 1.2, 2 and
  // 3.4 m, and one longitudinal side edge. The upper edges stay above every height the ramp gives
  // the lower ones (a lower end at or above its upper end is put back under it).
  TBody* AddRoad() {
    // The edges are also kept in up, down and along, in order of x, for the tests to read. Those
    // lists grow with each call, so a test should add one road at most. The longitudinal edge goes
    // into neither of the road's two lists.
    TBody* road = AddBody(kBodyRoad, "дорога");
    for (int i = 0; i < 3; ++i) {
      const double x = 10.0 * i;
      up.push_back(road->AddEdge(TXYZ{x, 0, 6 + 0.5 * i}, TXYZ{x, 5, 6 + 0.5 * i}, kEdgeFeature));
    }
    const double lows[] = {1.2, 2, 3.4};
    for (int i = 0; i < 3; ++i) {
      const double x = 10.0 * i;
      down.push_back(road->AddEdge(TXYZ{x, 0, lows[i]}, TXYZ{x, 5, lows[i]}, kEdgeFeature));
    }
    along.push_back(road->AddEdge(TXYZ{0, 0, 2}, TXYZ{20, 0, 3}, kEdgeFeature));
    road->UpPLEdges = up;
    road->DownPLEdges = down;
    return road;
  }
  void Open(TBody* body) {
    form.SetBody(body);
    form.show();
    // A failed ASSERT ends just this helper; the test that called it goes on.
    ASSERT_TRUE(testsupport::WaitUntilShown(&form));
  }
  // Tags count from 1 and the edits from 0, so tag 5 is ButtonedEdits[4]. Tag 1 moves the selected
  // edges along x, and tags 4 to 6 serve x, y and z of the vertices. The result is null when no
  // button inside the edit carries the wanted action.
  QToolButton* StepButton(int tag, bool plus) {
    QLineEdit* edit = form.ButtonedEdits[static_cast<std::size_t>(tag - 1)];
    QToolButton* found = nullptr;
    for (QToolButton* b : edit->findChildren<QToolButton*>())
      if (b->defaultAction() != nullptr && b->defaultAction()->objectName() == (plus ? "plus" : "minus")) found = b;
    return found;
  }
  // Types into the cell's own editor and presses Enter.
  void TypeIntoCell(QTableWidget* grid, int row, int column, const char* text) {
    // Making the cell current also picks its object into the selection, as a person's click would.
    grid->setCurrentCell(row, column);
    grid->editItem(grid->item(row, column));
    // The open editor is the widget at the cell's index; null means the cell did not go into
    // editing.
    QWidget* editor = grid->indexWidget(grid->model()->index(row, column));
    ASSERT_NE(editor, nullptr);
    auto* line = qobject_cast<QLineEdit*>(editor);
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
    // The delegate commits the typed text through a queued call, as the event loop runs it.
    QCoreApplication::processEvents();
  }
  void ClickNumberCell(QTableWidget* grid, int row) {
    // The rectangle is in viewport coordinates, so the click has to go to the viewport, not to the
    // grid itself.
    const QRect r = grid->visualRect(grid->model()->index(row, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
  }

  TWorld world;
  worldtest::RecordingMirror scene;
  platform::ScriptedUserInteraction* ui = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scoped;
  std::vector<TEdge*> up, down, along;
  TBodyGeometryForm form;
};

TEST_F(BodyGeometryFormTest, AReliefListsEveryEdgeAndABuildingOnlyItsFeatureEdges) {
  TBody* house = AddBody(kBodyBuilding, "дом");
  house->AddEdge(TXYZ{0, 0, 0}, TXYZ{10, 0, 0}, kEdgeFeature);
  house->AddEdge(TXYZ{0, 0, 0}, TXYZ{10, 5, 3}, kEdgeInterior);
  Open(house);
  EXPECT_EQ(form.windowTitle(), "Геометрия объекта");
  EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(form.NameLabel->text(), "дом");
  // The two edges share the corner (0, 0, 0), so there are 3 vertices, not 4.
  EXPECT_EQ(form.VertsGrid->rowCount(), 3);
  EXPECT_EQ(form.VertsGrid->item(1, 0)->text(), "2");
  EXPECT_EQ(form.VertsGrid->item(1, 1)->text(), "10.00");
  EXPECT_EQ(form.VertsGrid->horizontalHeaderItem(3)->text(), "Z");
  EXPECT_EQ(form.EdgesGrid->rowCount(), 1);
  // Columns 1 to 3 hold the first end of the edge and 4 to 6 the second, so this is the second
  // end's x.
  EXPECT_EQ(form.EdgesGrid->item(0, 4)->text(), "10.00");
  EXPECT_TRUE(form.FilterGroupBox->isHidden());
  EXPECT_FALSE(form.PageControl->isTabVisible(2)) << "the faces page stays hidden";

  TBody* relief = AddBody(kBodyRelief, "рельеф");
  relief->AddEdge(TXYZ{0, 0, 0}, TXYZ{10, 0, 0}, kEdgeFeature);
  relief->AddEdge(TXYZ{0, 0, 0}, TXYZ{10, 5, 3}, kEdgeInterior);
  form.SetBody(relief);
  EXPECT_EQ(form.EdgesGrid->rowCount(), 2);

  TBody* empty = AddBody(kBodyBuilding, "пусто");
  form.SetBody(empty);
  EXPECT_EQ(form.EdgesGrid->rowCount(), 1) << "one empty row";
  EXPECT_EQ(form.EdgesGrid->item(0, 0), nullptr);
}

TEST_F(BodyGeometryFormTest, ARoadWithNoFilterCheckedListsItsUpperCrossEdges) {
  Open(AddRoad());
  form.PageControl->setCurrentIndex(1);
  EXPECT_TRUE(form.FilterGroupBox->isVisible());
  EXPECT_EQ(form.EdgesGrid->rowCount(), 7);
  EXPECT_FALSE(form.ChangeZGroupBox->isVisible());
  // The boxes start checked, so these clicks clear them: the 3 + 3 + 1 = 7 rows lose both cross
  // groups and keep 1.
  ClickBox(form.UpCheckBox);
  ClickBox(form.DownCheckBox);
  EXPECT_EQ(form.EdgesGrid->rowCount(), 1) << "only the longitudinal edge";
  // Clearing the last box would leave nothing to list, so the form checks the upper one again and
  // shows its 3 edges, the last at z = 6 + 0.5 x 2 = 7. The group for changing heights appears now
  // that one cross group is listed alone.
  ClickBox(form.LongCheckBox);
  EXPECT_TRUE(form.UpCheckBox->isChecked());
  EXPECT_EQ(form.EdgesGrid->rowCount(), 3);
  EXPECT_EQ(form.EdgesGrid->item(2, 3)->text(), "7.00");
  EXPECT_TRUE(form.ChangeZGroupBox->isVisible());
}

TEST_F(BodyGeometryFormTest, TheRampEditsFollowTheSelectedLowerCrossEdgesAndRampTheRun) {
  TBody* road = AddRoad();
  Open(road);
  form.PageControl->setCurrentIndex(1);
  // Clearing these two leaves the lower cross edges alone in the list, so that row i is down[i].
  ClickBox(form.UpCheckBox);
  ClickBox(form.LongCheckBox);
  ASSERT_TRUE(form.ChangeZGroupBox->isVisible());
  ASSERT_EQ(form.EdgesGrid->rowCount(), 3);
  // Number cells toggle, so the second click adds to the first without Ctrl. The two edits then
  // show the heights at the ends of the run.
  ClickNumberCell(form.EdgesGrid, 0);
  ClickNumberCell(form.EdgesGrid, 2);
  EXPECT_TRUE(down[0]->Selected);
  EXPECT_TRUE(down[2]->Selected);
  EXPECT_EQ(form.StartEdgeZEdit->text(), "1.2");
  EXPECT_EQ(form.StopEdgeZEdit->text(), "3.4");

  // The run climbs from 1 m at x = 0 to 5 m at x = 20, so the middle edge at x = 10, though not
  // selected, gets 1 + (5 - 1) x 10 / 20 = 3. All three stay below the upper edges at 6, 6.5 and
  // 7.
  form.StartEdgeZEdit->setText("1");
  form.StopEdgeZEdit->setText("5");
  QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_NEAR(down[0]->GetCenterPoint().z, 1, 1e-9);
  EXPECT_NEAR(down[1]->GetCenterPoint().z, 3, 1e-9) << "halfway along the run";
  EXPECT_NEAR(down[2]->GetCenterPoint().z, 5, 1e-9);
  EXPECT_EQ(form.EdgesGrid->item(1, 3)->text(), "3.00");
  testsupport::KeepGrab(form, "geometry-edges");

  // With one edge there is no run to ramp.
  ClickNumberCell(form.EdgesGrid, 0);
  // The click above took row 0 out again, which leaves the edge at x = 20 as the only one
  // selected.
  QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
  EXPECT_EQ(ui->Messages(), std::vector<std::string>{"При выполнении операции произошла ошибка!"});
}

TEST_F(BodyGeometryFormTest, ThePlusButtonMovesTheSelectedVerticesByTheStep) {
  TBody* house = AddBody(kBodyBuilding, "дом");
  house->AddEdge(TXYZ{0, 0, 0}, TXYZ{10, 0, 0}, kEdgeFeature);
  house->AddEdge(TXYZ{10, 0, 0}, TXYZ{10, 10, 0}, kEdgeFeature);
  Open(house);
  // The step is the spin value in hundredths: 10 moves by 0.1, so three clicks give 0.3, and the
  // 100 set further down moves by 1.
  EXPECT_EQ(form.SpinEdit1->value(), 10);
  AddToSelection(world, house->Verts[0].get(), true, true);
  AddToSelection(world, house->Verts[1].get(), true, true);
  QToolButton* plus = StepButton(5, true);
  ASSERT_NE(plus, nullptr);
  for (int i = 0; i < 3; ++i) QTest::mouseClick(plus, Qt::LeftButton);
  EXPECT_NEAR(house->Verts[0]->pnt.y, 0.3, 1e-9);
  EXPECT_NEAR(house->Verts[1]->pnt.y, 0.3, 1e-9);
  EXPECT_NEAR(house->Verts[2]->pnt.y, 10, 1e-9);
  EXPECT_EQ(form.ButtonedEdits[4]->text(), "0.30");
  EXPECT_EQ(form.VertsGrid->item(0, 2)->text(), "0.30");
  testsupport::KeepGrab(form, "geometry-vertices");
  EXPECT_GT(scene.repaints, 0);

  form.SpinEdit1->setValue(100);
  QTest::mouseClick(StepButton(6, false), Qt::LeftButton);
  EXPECT_NEAR(house->Verts[0]->pnt.z, -1, 1e-9);

  // A text that is no number: the message, nothing moves, the text stays.
  form.ButtonedEdits[5]->setText("abc");
  QTest::mouseClick(StepButton(6, true), Qt::LeftButton);
  EXPECT_EQ(ui->Messages(), std::vector<std::string>{"'abc' не является вещественным числом"});
  EXPECT_NEAR(house->Verts[0]->pnt.z, -1, 1e-9);
  EXPECT_EQ(form.ButtonedEdits[5]->text(), "abc");

  // Enter moves by the value typed; a bad number on Enter is ignored.
  form.ButtonedEdits[3]->setText("2");
  QTest::keyClick(form.ButtonedEdits[3], Qt::Key_Return);
  EXPECT_NEAR(house->Verts[0]->pnt.x, 2, 1e-9);
  EXPECT_EQ(form.ButtonedEdits[3]->text(), "2.00");
}

TEST_F(BodyGeometryFormTest, AVertexSharedByTwoSelectedEdgesMovesOnce) {
  TBody* house = AddBody(kBodyBuilding, "дом");
  TEdge* a = house->AddEdge(TXYZ{0, 0, 0}, TXYZ{10, 0, 0}, kEdgeFeature);
  // Begins where the first edge ends, and the two then share one vertex: a->v2 is also an end of
  // b. Moving it once per edge would take it to 10.2 instead of 10.1.
  TEdge* b = house->AddEdge(TXYZ{10, 0, 0}, TXYZ{10, 10, 0}, kEdgeFeature);
  Open(house);
  form.PageControl->setCurrentIndex(1);
  AddToSelection(world, a, true, true);
  AddToSelection(world, b, true, true);
  QTest::mouseClick(StepButton(1, true), Qt::LeftButton);
  EXPECT_NEAR(a->v1->pnt.x, 0.1, 1e-9);
  EXPECT_NEAR(a->v2->pnt.x, 10.1, 1e-9) << "the shared corner moved once";
  EXPECT_NEAR(b->v2->pnt.x, 10.1, 1e-9);
}

TEST_F(BodyGeometryFormTest, TypedCellsMoveTheVertexOrGiveItsCoordinateBack) {
  TBody* house = AddBody(kBodyBuilding, "дом");
  house->AddEdge(TXYZ{1, 2, 3}, TXYZ{10, 0, 0}, kEdgeFeature);
  Open(house);
  TypeIntoCell(form.VertsGrid, 0, 1, "abc");
  EXPECT_DOUBLE_EQ(house->Verts[0]->pnt.x, 1);
  EXPECT_EQ(form.VertsGrid->item(0, 1)->text(), "1.00");
  // The decimal comma is read like a point, and the cell is written back with two places.
  TypeIntoCell(form.VertsGrid, 0, 1, "4,5");
  EXPECT_DOUBLE_EQ(house->Verts[0]->pnt.x, 4.5);
  EXPECT_EQ(form.VertsGrid->item(0, 1)->text(), "4.50");
  EXPECT_DOUBLE_EQ(house->BoundBox[1].x, 10);
  form.PageControl->setCurrentIndex(1);
  // Column 6 is the z of the edge's second end; raising it from 0 to 7 lifts the top of the
  // bounding box from 3.
  TypeIntoCell(form.EdgesGrid, 0, 6, "7");
  EXPECT_DOUBLE_EQ(house->Verts[1]->pnt.z, 7);
  EXPECT_DOUBLE_EQ(house->BoundBox[1].z, 7) << "the body's geometry was brought up to date";
}

TEST_F(BodyGeometryFormTest, CellsPickTheirObjectsAndNumberCellsToggleThem) {
  TBody* house = AddBody(kBodyBuilding, "дом");
  house->AddEdge(TXYZ{0, 0, 0}, TXYZ{10, 0, 0}, kEdgeFeature);
  Open(house);
  TMyVertex* first = house->Verts[0].get();
  TMyVertex* second = house->Verts[1].get();
  form.VertsGrid->setCurrentCell(0, 2);
  EXPECT_TRUE(first->Selected);
  form.VertsGrid->setCurrentCell(1, 2);
  EXPECT_TRUE(second->Selected);
  EXPECT_FALSE(first->Selected) << "without Ctrl a pick replaces the vertex";
  // The key goes to the grid, and VertexMultiselect holds while Ctrl is down, so the pick in row 0
  // adds to the one in row 1.
  QTest::keyPress(form.VertsGrid, Qt::Key_Control);
  EXPECT_TRUE(form.VertexMultiselect);
  form.VertsGrid->setCurrentCell(0, 3);
  QTest::keyRelease(form.VertsGrid, Qt::Key_Control);
  EXPECT_FALSE(form.VertexMultiselect);
  EXPECT_TRUE(first->Selected);
  EXPECT_TRUE(second->Selected);

  // Ctrl is up again here: a number cell toggles its own vertex and leaves the rest of the
  // selection alone.
  ClickNumberCell(form.VertsGrid, 1);
  EXPECT_FALSE(second->Selected);
  ClickNumberCell(form.VertsGrid, 1);
  EXPECT_TRUE(second->Selected);
  EXPECT_TRUE(first->Selected);
}

TEST_F(BodyGeometryFormTest, OnlyTheGColumnOfTheFacesGridEditsTheModel) {
  TBody* relief = AddBody(kBodyRelief, "рельеф");
  TFace* face = relief->AddFace(TXYZ{0, 0, 0}, TXYZ{10, 0, 0}, TXYZ{0, 10, 0}, kFaceRelief);
  relief->UpdateGeometry(true);
  Open(relief);
  // The faces grid is filled by a direct call, after which its page, hidden in the first test, can
  // be seen.
  form.FillFacesGrid();
  EXPECT_TRUE(form.PageControl->isTabVisible(2));
  ASSERT_EQ(form.FacesGrid->rowCount(), 1);
  // Setting the text raises the same change signal as typing does; a column other than G gets its
  // text back from the model.
  form.FacesGrid->item(0, 1)->setText("99");
  EXPECT_EQ(form.FacesGrid->item(0, 1)->text().toStdString(), FormatFloat("0.00", face->Centroid.x));
  form.FacesGrid->item(0, 4)->setText("0.25");
  EXPECT_DOUBLE_EQ(face->Gval, 0.25);
  // The current cell jumps to column 4, the G column, from a column that can't be edited.
  form.FacesGrid->setCurrentCell(0, 2);
  EXPECT_EQ(form.FacesGrid->currentColumn(), 4);
}

TEST_F(BodyGeometryFormTest, ActivationFollowsTheLastSelectedBody) {
  TBody* house = AddBody(kBodyBuilding, "дом");
  house->AddEdge(TXYZ{0, 0, 0}, TXYZ{10, 0, 0}, kEdgeFeature);
  Open(house);
  TBody* other = AddBody(kBodyBuilding, "сарай");
  other->AddEdge(TXYZ{0, 0, 0}, TXYZ{1, 0, 0}, kEdgeFeature);
  other->AddEdge(TXYZ{1, 0, 0}, TXYZ{1, 1, 0}, kEdgeFeature);
  form.FormActivate();
  EXPECT_EQ(form.CurBody, other);
  EXPECT_EQ(form.NameLabel->text(), "сарай");
  EXPECT_EQ(form.VertsGrid->rowCount(), 3);

  form.SetBody(nullptr);
  EXPECT_EQ(form.NameLabel->text(), "");
  // Nothing in this test clears world.LastSelectedBody, yet a form without a body closes rather
  // than taking that one up.
  form.FormActivate();
  EXPECT_FALSE(form.isVisible()) << "without a body the window closes";
}

}  // namespace
