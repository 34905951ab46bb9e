// The scene window's side panels and object clipboard, used through their widgets: the
// coordinate grid and its keys, the object kinds and parameter rows, the coordinate panel's
// edits, the point filter, the pop-up menu, and copying, cutting and pasting bodies.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QToolButton>
#include <QTest>

#include "core/VectorMath.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/FailurePoints.h"
#include "platform/MainWindowServices.h"
#include "platform/ScriptedUserInteraction.h"
#include "support/SeeingPerson.h"
#include "support/WindowGrab.h"
#include "views/scene/ScenePanelsFixture.h"
#include "views/scene/SceneViewTestSupport.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/MeshElements.h"
#include "world/selection/WorldSelection.h"

namespace {

using Op = TWorldOperations;

// Shares one recorded world and window with the base fixture and adds ways to build bodies, shift
// clipboard outlines and read the parameter rows. The tests drive the form's widgets and commands
// directly, then check the form's clipboard fields, the world and the messages shown to the
// scripted person.
class ScenePanelsTest : public scenetest::ScenePanelsWindowTest {
 protected:
  // The box is made straight from its faces and has no lower outline, which suits tests of faces
  // and edges. Clipboard tests that must succeed use AddHouse, because copying and cutting need
  // that outline.
  TBody* AddBody(const TXYZ& min, const TXYZ& max) {
    TBody* body = world.AddBody(worldtest::MakeBox(kBodyBuilding, min, max), false);
    body->Visible = true;
    return body;
  }
  // A building over the plan rectangle standing at z0, as the building maker makes it: with its
  // facade walls and its lower outline.
  static TBody* AddHouse(TWorld& into, double x0, double y0, double x1, double y1, double z0, double height) {
    // The plan is given at height 0 because z0 goes to the builder separately. With x0 < x1 and y0
    // < y1 the corners run counter-clockwise from the lower left one.
    const TAXYZ plan{MakeXYZ(x0, y0, 0), MakeXYZ(x1, y0, 0), MakeXYZ(x1, y1, 0), MakeXYZ(x0, y1, 0)};
    // The name given here is quoted in the questions asked on paste, so changing it breaks the
    // texts expected there.
    return into.AddSimpleHouse(z0, height, 90, plan, "дом");
  }
  // The first point of the body's lower outline, as the body gives it now.
  static TXYZ OutlineStart(TBody& body) {
    // The outline is taken anew from the body before it is read, so a body that has just been
    // moved reports its new place. front() needs a non-empty outline, so this helper is for bodies
    // that have one.
    body.GetDownBoundArray();
    return body.DownBound.front();
  }
  // The body selected, cut and its outlines carried 30 m east, ready to be pasted.
  void CutAndMoveBy30(TBody* body) {
    // Cutting reads the selection, so the body is selected first. The cursor place and pointer
    // mode are set by hand, as no mouse moves here.
    AddToSelection(world, body, false, false);
    world.LastSelectedBody = body;
    form->MouseMoveCoord = MakeXYZ(12, 12, 0);
    form->ActiveOperation = Op::wDefault;
    form->EditCut1Execute();
    // A failed ASSERT leaves only this helper, and the calling test runs on with the outlines not
    // carried.
    ASSERT_EQ(form->ActiveOperation, Op::wMove);
    MoveOutlines(30, 0);
  }
  // Every outline of the clipboard moved by the plan offset, as the cursor moves them.
  void MoveOutlines(double dx, double dy) {
    // Only the clipboard's outlines move here, and the bodies stay put until the paste. The height
    // offset is 0, so each outline keeps its own z.
    for (TAXYZ& outline : form->WndTempMultiPoints)
      for (TXYZ& p : outline) p = AddXYZ(p, MakeXYZ(dx, dy, 0));
  }
  // Joins the caption and value cells of each row exactly as they stand, spaces included. A value
  // cell " 3" therefore reads "= 3" where "3" would read "=3". Both cells of every row must exist,
  // since item() gives null for an empty one.
  std::vector<std::string> ParameterRows() const {
    std::vector<std::string> rows;
    for (int r = 0; r < form->ObjPropsValueListEditor->rowCount(); ++r)
      rows.push_back((form->ObjPropsValueListEditor->item(r, 0)->text() + "=" +
                      form->ObjPropsValueListEditor->item(r, 1)->text())
                         .toStdString());
    // The rows come in panel order, so a comparison with a list also checks their order.
    return rows;
  }
};

// The kind buttons are addressed by their id in the group, and each click lays out the parameter
// rows again, so the rows must be read after the click.
TEST_F(ScenePanelsTest, TheKindsAndParameterRowsAreThoseObjectCreationReads) {
  DrawingTool(Op::wDrawPolygon, {MakeXYZ(0, 0, 2.5), MakeXYZ(10, 0, 2.5), MakeXYZ(10, 10, 2.5)});
  EXPECT_EQ(form->ObjTypeButtons->buttons().size(), 7);
  EXPECT_EQ(form->ObjTypeIndex(), 0);
  // The base height of 2.5 equals the z of the outline's points.
  EXPECT_EQ(ParameterRows(), (std::vector<std::string>{" Название =Здание-1", " Высота основания, м =2.5", " Высота, м =5",
                                                       " Уклон, ° =90"}));
  form->ObjTypeButtons->button(6)->click();
  EXPECT_EQ(ParameterRows(), (std::vector<std::string>{" Шаг точек, м =10"}));
  // A kind may have no parameters at all, and then the rows of the kind chosen before must be
  // gone.
  form->ObjTypeButtons->button(5)->click();
  EXPECT_TRUE(ParameterRows().empty());
  DrawingTool(Op::wDrawPolyline, {MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0)});
  EXPECT_EQ(form->ObjTypeButtons->buttons().size(), 4);
  form->ObjTypeButtons->button(2)->click();
  EXPECT_EQ(ParameterRows(), (std::vector<std::string>{" Высота экрана, м = 3", " Толщина экрана, м =0.2"}));
  // This operation has no kinds panel. isVisibleTo asks whether the panel would show along with
  // the window, which still tells something while the window itself is off the screen, where
  // isVisible would be false anyway.
  DrawingTool(Op::wAddSurfaceSound, {MakeXYZ(0, 0, 0)});
  EXPECT_FALSE(form->PolygonDlgPanel->isVisibleTo(form));
}

// The cell editor of a window that is not on the screen: the typed length (with the Russian
// decimal comma) reaches the outline on Enter, and Delete typed into the editor removes no point.
TEST_F(ScenePanelsTest, ALengthTypedIntoTheGridsCellEditorMovesThePoint) {
  // The points lie on one 3-4-5 line, 5 m apart, so a new length gives round coordinates for the
  // last point.
  DrawingTool(Op::wDrawPolyline, {MakeXYZ(0, 0, 0), MakeXYZ(3, 4, 0), MakeXYZ(6, 8, 0)});
  QTableWidget& grid = *form->StringGrid1;
  // Row 0 holds the headings, so row 3 is the third point, and column 3 is its distance from the
  // point before it.
  grid.setCurrentCell(3, 3);
  grid.editItem(grid.item(3, 3));
  // The cast gives null when no editor opened or when it is not a line edit, so the test stops
  // here before sending keys to nothing.
  auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(grid.currentIndex()));
  ASSERT_NE(editor, nullptr);
  // Ctrl+A selects the old text, so Delete empties the editor. The count below proves that the key
  // did not go on to the grid, where it removes points.
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(editor, Qt::Key_Delete);
  EXPECT_EQ(form->WndTempPoints.size(), 3u);
  QTest::keyClicks(editor, "2,5");
  QTest::keyClick(editor, Qt::Key_Return);
  // Qt's item delegate commits an Enter through the event queue, so the outline changes only once
  // events have run. The second round takes what the first may have queued.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  ASSERT_EQ(form->WndTempPoints.size(), 3u);
  EXPECT_NEAR(Distance3D(form->WndTempPoints[1], form->WndTempPoints[2]), 2.5, 1e-9);
  EXPECT_EQ(grid.item(3, 3)->text(), "2.50");
  // The direction from (3, 4) is (0.6, 0.8), so a length of 2.5 puts the point at (4.5, 6.0), and
  // column 1 shows its y.
  EXPECT_EQ(grid.item(3, 1)->text(), "6.00");
}

// A polygon of three points has none to spare, so Delete is refused on each of its rows. A
// polyline may go down to two.
TEST_F(ScenePanelsTest, DeleteRemovesAPointOnlyWhenTheOutlineKeepsEnough) {
  const TAXYZ three = {MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 0)};
  DrawingTool(Op::wDrawPolygon, three);
  QTableWidget& grid = *form->StringGrid1;
  grid.setFocus();
  for (int row = 1; row <= 3; ++row) {
    grid.setCurrentCell(row, 0);
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(form->WndTempPoints.size(), 3u) << row;
  }
  DrawingTool(Op::wDrawPolyline, three);
  // The first point of the polyline stays although two points would be left without it.
  grid.setCurrentCell(1, 0);
  QTest::keyClick(&grid, Qt::Key_Delete);
  EXPECT_EQ(form->WndTempPoints.size(), 3u);
  grid.setCurrentCell(2, 0);
  QTest::keyClick(&grid, Qt::Key_Delete);
  ASSERT_EQ(form->WndTempPoints.size(), 2u);
  // The middle point (10, 0) is gone, so (10, 10) has moved up to index 1. The grid then has its
  // heading row and two point rows, and the current row stays at 2, now the last one.
  EXPECT_DOUBLE_EQ(form->WndTempPoints[1].y, 10);
  EXPECT_EQ(grid.rowCount(), 3);
  EXPECT_EQ(grid.currentRow(), 2);
}

// The value is checked before any face is touched: 1.5 is refused with a message and 0.5 is taken
// for both faces.
TEST_F(ScenePanelsTest, TheGroundFactorIsCheckedAndGivenToEverySelectedFace) {
  TBody* body = AddBody(MakeXYZ(10, 10, 0), MakeXYZ(20, 20, 10));
  TFace* a = body->Faces[0].get();
  TFace* b = body->Faces[1].get();
  // The faces are put into the selection directly, and both must be there because the edit goes to
  // the whole selection, not just to the last selected face.
  world.LastSelectedFace = a;
  world.Selection = {a, b};
  world.Saved = true;
  form->GEdit->setText("1.5");
  QTest::keyClick(form->GEdit, Qt::Key_Return);
  ASSERT_EQ(person->Messages().size(), 1u);
  EXPECT_EQ(person->Messages()[0], std::string("Некорректное значение!\n\r") + kGroundFactorHint);
  EXPECT_DOUBLE_EQ(a->Gval, 1);
  // A refused value must not mark the world as changed.
  EXPECT_TRUE(world.Saved);
  form->GEdit->setText("0.5");
  QTest::keyClick(form->GEdit, Qt::Key_Return);
  EXPECT_DOUBLE_EQ(a->Gval, 0.5);
  EXPECT_DOUBLE_EQ(b->Gval, 0.5);
  EXPECT_FALSE(world.Saved);
  // The selection was filled by hand with plain pointers, so it is emptied by hand before the
  // fixture is taken down.
  world.Selection.clear();
}

// The three fields of an end act together: while one of them is not a number nothing is applied,
// and once all can be read the whole point is set.
TEST_F(ScenePanelsTest, EditingEitherEndOfTheEdgeMovesItAndMarksTheWorldUnsaved) {
  TBody* body = AddBody(MakeXYZ(10, 10, 0), MakeXYZ(20, 20, 10));
  TEdge* edge = body->Edges[0].get();
  world.LastSelectedEdge = edge;
  world.LastSelectedBody = body;
  // Each end is paired with its own three fields and its vertex, so the same steps run for both.
  for (const auto& [x, y, z, vertex] : {std::tuple{form->VX1Edit, form->VY1Edit, form->VZ1Edit, edge->v1},
                                        std::tuple{form->VX2Edit, form->VY2Edit, form->VZ2Edit, edge->v2}}) {
    // Set again for each end, so that the second pass cannot lean on the change made by the first.
    world.Saved = true;
    x->setText("11");
    y->setText("12");
    z->setText("abc");
    // Leaving the field ends the edit, but "abc" cannot be read, so the 11 and 12 already typed
    // must not reach the vertex either.
    QTest::keyClick(z, Qt::Key_Tab);
    EXPECT_TRUE(world.Saved);
    z->setText("3,5");
    QTest::keyClick(z, Qt::Key_Return);
    EXPECT_FALSE(world.Saved);
    EXPECT_DOUBLE_EQ(vertex->pnt.z, 3.5);
    // The x typed before the failed attempt arrives together with the corrected z, and the decimal
    // comma in "3,5" is read as a point.
    EXPECT_DOUBLE_EQ(vertex->pnt.x, 11);
  }
  world.LastSelectedEdge = nullptr;
}

// The first two points are 0.05 m apart and the third is far away, so a filter of 0.1 leaves two
// points of the three.
TEST_F(ScenePanelsTest, TheFilterTakesOnlyANumber) {
  DrawingTool(Op::wDrawPolyline, {MakeXYZ(0, 0, 0), MakeXYZ(0.05, 0, 0), MakeXYZ(10, 0, 0)});
  // The answer is queued before the click because the window asks for the number while it handles
  // the click.
  person->QueueInput(std::string("abc"));
  QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
  ASSERT_EQ(person->Messages().size(), 1u);
  EXPECT_EQ(person->Messages()[0], "Надо ввести число!");
  EXPECT_EQ(form->WndTempPoints.size(), 3u);
  person->QueueInput(std::string("0.1"));
  QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
  EXPECT_EQ(form->WndTempPoints.size(), 2u);
}

// Pointer mode offers copy and cut, a copy or move under way offers only paste, and drawing offers
// none of them.
TEST_F(ScenePanelsTest, ThePopUpMenuOffersCopyAndCutInPointerModeAndPasteWhileCopying) {
  struct Case {
    Op op;
    bool copy;
    bool paste;
  };
  for (const Case& c : {Case{Op::wDefault, true, false}, Case{Op::wCopy, false, true}, Case{Op::wMove, false, true},
                        Case{Op::wDrawPolygon, false, false}}) {
    form->ActiveOperation = c.op;
    // popup() returns at once, where exec() would wait for a choice. The entries are read while
    // the menu is open for the operation just set.
    form->PopupMenu1->popup(QPoint(10, 10));
    EXPECT_EQ(form->EditCopy1->isVisible(), c.copy);
    EXPECT_EQ(form->EditCut1->isVisible(), c.copy);
    EXPECT_EQ(form->EditPaste1->isVisible(), c.paste);
    form->PopupMenu1->hide();
  }
}

TEST_F(ScenePanelsTest, ACopyThatCannotTakeABodysOutlineLeavesTheClipboardAsItWas) {
  // A box made straight from faces has no lower outline of its own.
  TBody* box = AddBody(MakeXYZ(10, 10, 0), MakeXYZ(20, 20, 10));
  // Checks what the test rests on: if boxes ever gained a lower outline, the copy would succeed
  // and the test would no longer cover the refusal.
  ASSERT_TRUE(box->DownVertsBound.empty());
  AddToSelection(world, box, false, false);
  world.LastSelectedBody = box;
  form->ActiveOperation = Op::wDefault;
  form->EditCopy1Execute();
  EXPECT_TRUE(form->ObjectsForCopy.empty());
  EXPECT_TRUE(form->WndTempMultiPoints.empty());
  EXPECT_EQ(form->ActiveOperation, Op::wDefault);
  // Cutting must refuse in the same way and leave the operation in pointer mode, so that no paste
  // can follow.
  form->EditCut1Execute();
  EXPECT_TRUE(form->ObjectsForCopy.empty());
  EXPECT_EQ(form->ActiveOperation, Op::wDefault);
  ClearSelectionBuffer(world);
}

// The sound source is selected along with the bodies but gets no clipboard entry or outline of its
// own. The bodies keep the order in which they were selected.
TEST_F(ScenePanelsTest, CopyingTwoBodiesAndASourcePastesTwoBodiesUnderTheirOutlines) {
  TBody* a = AddHouse(world, 10, 10, 20, 20, 0, 10);
  // The second house stands at height 2, so a paste that lost the base height would show.
  TBody* b = AddHouse(world, 30, 10, 40, 25, 2, 10);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // The list takes ownership of the source, and the returned pointer serves only to select it.
  TSoundObj* sound = world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world));
  AddToSelection(world, a, true, false);
  AddToSelection(world, b, true, false);
  AddToSelection(world, sound, true, false);
  world.LastSelectedBody = b;
  form->MouseMoveCoord = MakeXYZ(15, 15, 0);
  form->ActiveOperation = Op::wDefault;
  form->EditCopy1Execute();
  ASSERT_EQ(form->ObjectsForCopy.size(), 2u);
  EXPECT_EQ(form->ObjectsForCopy[0], a);
  EXPECT_EQ(form->ObjectsForCopy[1], b);
  EXPECT_EQ(form->ActiveOperation, Op::wCopy);
  EXPECT_EQ(form->OperationState, TOperationState::osInProcess);
  ASSERT_EQ(form->WndTempMultiPoints.size(), 2u);
  ASSERT_EQ(form->TemsShifts.size(), 2u);
  // The cursor's offset from each outline's first point.
  const TXYZ startB = OutlineStart(*b);
  // The shift is the cursor minus the outline's first point: were that point (30, 10), the cursor
  // at (15, 15) would give (-15, 5).
  EXPECT_NEAR(form->TemsShifts[1].x, 15 - startB.x, 1e-9);
  EXPECT_NEAR(form->TemsShifts[1].y, 15 - startB.y, 1e-9);

  MoveOutlines(0, 50);
  // The targets are noted before the paste, because the paste empties the outlines.
  const TXYZ placeA = form->WndTempMultiPoints[0].front();
  const TXYZ placeB = form->WndTempMultiPoints[1].front();
  // New bodies are appended, so the old count is the index of the first copy, and the copies
  // follow in clipboard order.
  const std::size_t before = world.WBodyes.size();
  form->EditPaste1Execute();
  ASSERT_EQ(world.WBodyes.size(), before + 2);
  TBody& copyA = *world.WBodyes[before];
  TBody& copyB = *world.WBodyes[before + 1];
  EXPECT_NEAR(Distance2D(OutlineStart(copyA), placeA), 0, 1e-6);
  EXPECT_NEAR(Distance2D(OutlineStart(copyB), placeB), 0, 1e-6);
  // Each copy keeps its body's own height.
  EXPECT_NEAR(OutlineStart(copyA).z, 0, 1e-6);
  EXPECT_NEAR(OutlineStart(copyB).z, 2, 1e-6);
  EXPECT_NEAR(copyB.BoundBox[1].z, b->BoundBox[1].z, 1e-6);
  // The originals stay where they were.
  EXPECT_NEAR(Distance2D(OutlineStart(*b), startB), 0, 1e-9);
  EXPECT_EQ(form->ActiveOperation, Op::wDefault);
  EXPECT_TRUE(form->ObjectsForCopy.empty());
  EXPECT_TRUE(form->WndTempMultiPoints.empty());
  EXPECT_TRUE(form->TemsShifts.empty());
  EXPECT_TRUE(world.Selection.empty());
}

// A body with a bound source and a kept child body is pasted after the person has answered the
// two questions, in that order: the source goes with the copy, the child body does not.
TEST_F(ScenePanelsTest, APastedCopyTakesItsLinkedObjectsAsThePersonAnswers) {
  TBody* house = AddHouse(world, 10, 10, 20, 20, 0, 10);
  // The second house touches the east wall of the first at x = 20 and starts at height 3, like a
  // balcony.
  TBody* balcony = AddHouse(world, 20, 12, 22, 14, 3, 1);
  ASSERT_NE(house, nullptr);
  ASSERT_NE(balcony, nullptr);
  bodytest::MakeChild(*house, *balcony, true);
  bodytest::AttachSound(world, *house, MakeXYZ(15, 15, 10), true);
  AddToSelection(world, house, true, false);
  form->MouseMoveCoord = MakeXYZ(15, 15, 0);
  form->ActiveOperation = Op::wDefault;
  form->EditCopy1Execute();
  ASSERT_EQ(form->ObjectsForCopy, std::vector<TBody*>{house});
  MoveOutlines(0, 50);
  // The answers are queued before the paste, which asks its questions while it runs. They are used
  // in order: Yes for sources and points, No for bodies.
  person->QueueAnswer(platform::Answer::Yes);
  person->QueueAnswer(platform::Answer::No);
  const std::size_t bodies = world.WBodyes.size();
  {
    // The boxes are recorded while this object lives, so the paste and the checks of its boxes
    // stay within the block.
    const testsupport::ScopedSeeingPerson eyes(*person, "paste-linked");
    form->EditPaste1Execute();
    ASSERT_EQ(eyes.Boxes().size(), 2u) << "two questions, each in its own box";
    EXPECT_EQ(eyes.Boxes()[0].text,
              "Скопировать связанные c объектом \"дом\" источники шума и расчётные точки?");
    EXPECT_EQ(eyes.Boxes()[1].text, "Скопировать связанные с объектом \"дом\" тела?");
  }
  testsupport::KeepGrab(*form, "paste-linked-window");
  // The person's own record must hold the same two texts in the same order, with no further
  // message beside them.
  std::vector<std::string> asked;
  for (const platform::ShownText& shown : person->Shown()) asked.push_back(shown.text);
  EXPECT_EQ(asked, (std::vector<std::string>{
                       "Скопировать связанные c объектом \"дом\" источники шума и расчётные точки?",
                       "Скопировать связанные с объектом \"дом\" тела?"}));
  // Just one body is added, since the child was declined, while the copy has a linked source of
  // its own list.
  ASSERT_EQ(world.WBodyes.size(), bodies + 1);
  const TBody& copy = *world.WBodyes[bodies];
  EXPECT_EQ(copy.LinkedSounds.size(), 1u);
  EXPECT_TRUE(copy.ChildBodyes.empty());
}

TEST_F(ScenePanelsTest, PasteAfterCutMovesTheBodiesThemselvesAndRebuildsEverySceneWindow) {
  TBody* a = AddHouse(world, 10, 10, 20, 20, 0, 10);
  ASSERT_NE(a, nullptr);
  AddToSelection(world, a, false, false);
  world.LastSelectedBody = a;
  // A second mirror of the same world stands in for another scene window and counts the rebuilds
  // it is told to make.
  worldtest::RecordingMirror other(world, true);
  form->MouseMoveCoord = MakeXYZ(12, 12, 0);
  form->ActiveOperation = Op::wDefault;
  form->EditCut1Execute();
  ASSERT_EQ(form->ActiveOperation, Op::wMove);
  // The cut remembers where the cursor was.
  EXPECT_NEAR(Distance2D(form->WndTempPoint, MakeXYZ(12, 12, 0)), 0, 1e-9);
  MoveOutlines(30, 0);
  const TXYZ target = form->WndTempMultiPoints[0].front();
  const std::size_t before = world.WBodyes.size();
  form->EditPaste1Execute();
  // The count is unchanged because a cut body is moved rather than copied and deleted. Its west
  // side goes from 10 to 10 + 30 = 40.
  EXPECT_EQ(world.WBodyes.size(), before);
  EXPECT_NEAR(Distance2D(OutlineStart(*a), target), 0, 1e-6);
  EXPECT_NEAR(a->BoundBox[0].x, 40, 1e-6);
  EXPECT_GE(other.rebuilds, 1);
  EXPECT_EQ(form->ActiveOperation, Op::wDefault);
  EXPECT_TRUE(form->ObjectsForCopy.empty());
}

// The move is all or nothing: when rebuilding the moved body fails, the body, its box and its
// linked source are back where they were, and the clipboard is still emptied.
TEST_F(ScenePanelsTest, APasteAfterCutWhoseMoveFailsLeavesTheBodyInPlaceAndNamesIt) {
  TBody* a = AddHouse(world, 10, 10, 20, 20, 0, 10);
  ASSERT_NE(a, nullptr);
  a->Name = "Школа";
  TSoundObj* sound = world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world));
  sound->SetPointGeometry(MakeXYZ(15, 9, 2));
  // The link is set on both sides, in the source and in the body's list, so that the source
  // belongs to what the move carries.
  sound->ParentBody = a;
  sound->KeepParentBody = true;
  a->LinkedSounds.push_back(sound);
  CutAndMoveBy30(a);
  // Copies by value, taken before the paste, so they keep the old place whatever happens to the
  // body.
  const TXYZ start = OutlineStart(*a);
  const TXYZ box = a->BoundBox[0];
  {
    // The failure is armed for the paste alone. OutlineStart below works on the body again and
    // must run undisturbed.
    const platform::TArmedFailurePoint armed(platform::TFailurePoint::MovedBodyRebuild);
    form->EditPaste1Execute();
    EXPECT_EQ(armed.Failures(), 1);
  }
  // Compared exactly, without a tolerance, because the old geometry must come back unchanged.
  EXPECT_EQ(OutlineStart(*a), start);
  EXPECT_EQ(a->BoundBox[0], box);
  EXPECT_EQ(sound->PointGeometry()->pnt, MakeXYZ(15, 9, 2));
  ASSERT_EQ(person->Messages().size(), 1u);
  // rfind from position 0 tests how the text begins. The reason that follows the body's name is
  // left open.
  EXPECT_EQ(person->Messages()[0].rfind("Не удалось переместить объект «Школа»: ", 0), 0u) << person->Messages()[0];
  EXPECT_EQ(form->ActiveOperation, Op::wDefault);
  EXPECT_TRUE(form->ObjectsForCopy.empty());
}

// Here the world has already changed when the window fails to show it, so the failure is reported
// but the move is not undone.
TEST_F(ScenePanelsTest, AWindowThatCannotShowAMoveTellsItOnceForEachFailureAndTheMoveStands) {
  TBody* a = AddHouse(world, 10, 10, 20, 20, 0, 10);
  ASSERT_NE(a, nullptr);
  CutAndMoveBy30(a);
  int failures = 0;
  {
    const platform::TArmedFailurePoint armed(platform::TFailurePoint::SceneWindowUpdate);
    form->EditPaste1Execute();
    // Read while the failure point is still armed and kept for the comparison after the block. The
    // number of updates in a paste is not fixed, so the messages are counted against it.
    failures = armed.Failures();
  }
  EXPECT_NEAR(a->BoundBox[0].x, 40, 1e-6) << "the move stands";
  EXPECT_EQ(form->ActiveOperation, Op::wDefault);
  ASSERT_GE(failures, 1) << "the paste has the window show the moved body";
  const std::vector<std::string> told = person->Messages();
  EXPECT_EQ(told.size(), static_cast<std::size_t>(failures)) << "each failure told once, by the window";
  for (const std::string& text : told)
    EXPECT_EQ(text.rfind("Окно трёхмерной сцены не показало изменение: ", 0), 0u) << text;
}

TEST_F(ScenePanelsTest, AWindowThatCannotCloseWithItsWorldTellsItOnce) {
  auto recording = std::make_unique<platform::RecordingMainWindow>();
  // The reference stays valid after the move below, since only the ownership of the recording
  // passes to the services object.
  const platform::RecordingMainWindow& report = *recording;
  const platform::ScopedMainWindowServices services(std::move(recording));
  auto project = std::make_unique<TWorld>();
  // QPointer turns null if the window is deleted, which lets the test see that the window outlived
  // its world.
  const QPointer<TSceneViewForm> window = scenetest::OpenSceneWindow(*project, builders);
  {
    const platform::TArmedFailurePoint armed(platform::TFailurePoint::SceneWindowUpdate);
    // Destroying the world makes its window close, and the armed failure strikes during that step.
    project.reset();
    EXPECT_EQ(armed.Failures(), 1);
  }
  ASSERT_FALSE(window.isNull());
  EXPECT_EQ(window->CurWorld, nullptr) << "the window has let go of its world";
  // The window did not close by itself, so the test deletes it.
  delete window.data();
  ASSERT_EQ(person->Messages().size(), 1u);
  EXPECT_EQ(person->Messages()[0].rfind("Окно проекта не закрылось: ", 0), 0u) << person->Messages()[0];
  EXPECT_TRUE(report.ReportLines().empty()) << "the window told it; the world had nothing to write";
}

// Nothing in the world has changed after a failed paste, so other windows need only a repaint to
// drop the selection, not a rebuild.
TEST_F(ScenePanelsTest, AFailedPasteClearsTheClipboardAndRepaintsInsteadOfRebuilding) {
  TBody* a = AddHouse(world, 10, 10, 20, 20, 0, 10);
  ASSERT_NE(a, nullptr);
  AddToSelection(world, a, false, false);
  world.LastSelectedBody = a;
  worldtest::RecordingMirror other(world, true);
  form->ActiveOperation = Op::wDefault;
  form->EditCopy1Execute();
  ASSERT_EQ(form->ActiveOperation, Op::wCopy);
  const std::size_t before = world.WBodyes.size();
  form->WndTempMultiPoints.clear();  // nowhere to paste: the paste fails
  form->EditPaste1Execute();
  EXPECT_EQ(world.WBodyes.size(), before);
  EXPECT_TRUE(form->ObjectsForCopy.empty());
  EXPECT_TRUE(form->ExportedObjects.empty());
  EXPECT_TRUE(world.Selection.empty());
  EXPECT_EQ(form->ActiveOperation, Op::wDefault);
  EXPECT_EQ(other.rebuilds, 0);
  EXPECT_GE(other.repaints, 1);
}

// The second window works on another world, so the paste makes a new body there from one the first
// world still owns.
TEST_F(ScenePanelsTest, PastingIntoAnotherWorldExportsTheBodyAndEndsTheOtherWindowsCopy) {
  TBody* a = AddHouse(world, 10, 10, 20, 20, 0, 10);
  ASSERT_NE(a, nullptr);
  TWorld target;
  // The second world gets its extent by hand, large enough for the outline once it is shifted by
  // 100 m each way.
  target.BoundBox = {MakeXYZ(0, 0, 0), MakeXYZ(200, 200, 100)};
  target.BoundDelta = 200;
  target.MakeDefaultsCurrent();
  scenetest::TBuilderLog otherLog;
  QPointer<TSceneViewForm> there = scenetest::OpenSceneWindow(target, scenetest::RecordingBuilders(otherLog));
  AddToSelection(world, a, false, false);
  world.LastSelectedBody = a;
  form->ActiveOperation = Op::wDefault;
  form->EditCopy1Execute();
  ASSERT_EQ(form->ActiveOperation, Op::wCopy);
  // The source world names the window that holds the copy. That window must end its copy although
  // the paste happens elsewhere.
  world.ActiveWnd = form;
  // The cursor entered the other world's window: it was offered the copy.
  there->ActiveOperation = Op::wCopy;
  // These are pointers to bodies of the first world, so that world must live until the paste is
  // done.
  there->ExportedObjects = form->ObjectsForCopy;
  there->WndTempMultiPoints = form->WndTempMultiPoints;
  // The house from 10 to 20 m comes to 110 to 120 m in plan, inside the second world's 200 m.
  for (TXYZ& p : there->WndTempMultiPoints[0]) p = AddXYZ(p, MakeXYZ(100, 100, 0));
  const TXYZ place = there->WndTempMultiPoints[0].front();
  there->EditPaste1Execute();
  ASSERT_EQ(target.WBodyes.size(), 1u);
  TBody& made = *target.WBodyes[0];
  EXPECT_NEAR(Distance2D(OutlineStart(made), place), 0, 1e-6);
  EXPECT_EQ(there->ActiveOperation, Op::wDefault);
  EXPECT_TRUE(there->ExportedObjects.empty());
  // The body stays in its own world; the copying window there let go of its copy.
  EXPECT_EQ(world.WBodyes.size(), 1u);
  EXPECT_EQ(form->ActiveOperation, Op::wDefault);
  EXPECT_TRUE(form->ObjectsForCopy.empty());
  EXPECT_TRUE(form->WndTempMultiPoints.empty());
  EXPECT_TRUE(world.Selection.empty());
  // The window is taken off the world's mirrors before it is deleted, because the local world
  // outlives it until the test ends.
  target.RemoveMirror(there.data());
  delete there.data();
}

}  // namespace
