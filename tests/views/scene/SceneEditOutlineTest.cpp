// Outline input by mouse: points added, crossings closing or refusing, right clicks finishing,
// distances kept, fields made or refined, driven through the real viewer widget.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>

#include "core/Delone.h"
#include "views/scene/SceneEditTestSupport.h"
#include "world/bodies/Body.h"
#include "views/scene/SceneEditTools.h"

namespace {

using Op = TWorldOperations;
using St = TOperationState;
using platform::Answer;
using scenetest::Near;

// Outlines are drawn here click by click, and the form's WndTempPoints and OperationState are
// checked after each decisive step. An outline goes from osBegin through osInProcess to osEnd,
// from where the side panel makes an object of it; the distance and field tools finish by
// themselves and return to an empty outline. Dialog input has to be queued before the click that
// completes an outline, because that click asks for it.
class SceneEditOutlineTest : public scenetest::SceneEditTest {
 protected:
  // Picks the tool and left-clicks the points in order, leaving the outline unfinished unless the
  // tool or a crossing ends it. Tests that reuse the form empty WndTempPoints first.
  void Draw(Op op, const TAXYZ& points) {
    Tool(op);
    for (const TXYZ& p : points) ClickAt(p);
  }
};

TEST_F(SceneEditOutlineTest, ACrossingOfTheFirstSegmentClosesAPolygonAndALaterOneIsRefused) {
  Open();
  // One case is the outline drawn first, the extra click, and the points and state expected after
  // it.
  struct Case {
    Op op;
    TAXYZ before;
    TXYZ click;
    TAXYZ after;
    St state;
  };
  const TAXYZ tri = {MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 0)};
  const TAXYZ four = {MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 0), MakeXYZ(0, 10, 0)};
  // From (10, 10) to (5, -5) the new side meets y = 0 at x = 6.67, on the first side, so the
  // polygon closes with its first point repeated. From (0, 10) to (15, 5) the line meets x = 10 at
  // y = 6.67, on the second side, so the polyline refuses the point. The distance tool accepts
  // that same point, since measured paths may cross.
  const Case cases[] = {
      {Op::wDrawPolygon, tri, MakeXYZ(5, -5, 0), {tri[0], tri[1], tri[2], tri[0]}, St::osEnd},
      {Op::wDrawPolygon, tri, MakeXYZ(-1, 5, 0), {tri[0], tri[1], tri[2], MakeXYZ(-1, 5, 0)}, St::osInProcess},
      {Op::wDrawPolyline, four, MakeXYZ(5, 20, 0), {four[0], four[1], four[2], four[3], MakeXYZ(5, 20, 0)}, St::osInProcess},
      {Op::wDrawPolyline, four, MakeXYZ(15, 5, 0), four, St::osInProcess},
      {Op::wMeasureDistance, four, MakeXYZ(15, 5, 0), {four[0], four[1], four[2], four[3], MakeXYZ(15, 5, 0)}, St::osInProcess},
  };
  for (const Case& c : cases) {
    form->WndTempPoints.clear();
    Draw(c.op, c.before);
    ClickAt(c.click);
    ASSERT_EQ(form->WndTempPoints.size(), c.after.size()) << c.click.x << " " << c.click.y;
    for (std::size_t i = 0; i < c.after.size(); ++i) EXPECT_TRUE(Near(form->WndTempPoints[i], c.after[i]));
    EXPECT_EQ(form->OperationState, c.state);
  }
}

TEST_F(SceneEditOutlineTest, ARightClickWhoseClosingSideWouldCrossTakesThePointBack) {
  Open();
  Draw(Op::wDrawPolygon, {MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 0)});
  // The side closing from (20, 5) back to (0, 0) would cross the side (10, 0)-(10, 10).
  ClickAt(MakeXYZ(20, 5, 0), Qt::RightButton);
  // The right click would have added (20, 5) as a fourth point. The closing side passes x = 10 at
  // y = 2.5, so the point is withdrawn and drawing goes on with the three earlier ones.
  EXPECT_EQ(form->WndTempPoints.size(), 3u);
  EXPECT_EQ(form->OperationState, St::osInProcess);
  // From (0, 10) the closing side runs along x = 0 and crosses nothing, so this point stays and
  // the outline ends.
  ClickAt(MakeXYZ(0, 10, 0), Qt::RightButton);
  EXPECT_EQ(form->WndTempPoints.size(), 4u);
  EXPECT_EQ(form->OperationState, St::osEnd);
}

TEST_F(SceneEditOutlineTest, TwoPointsRunNoTestAndAClickOnAFinishedOutlineDiscardsIt) {
  Open();
  Draw(Op::wDrawPolyline, {MakeXYZ(0, 0, 0)});
  // The second point equals the first, so the segment has no length. It is accepted all the same
  // and finishes the line.
  ClickAt(MakeXYZ(0, 0, 0), Qt::RightButton);
  EXPECT_EQ(form->WndTempPoints.size(), 2u);
  EXPECT_EQ(form->OperationState, St::osEnd);
  // On a finished outline the click is spent on discarding it: (5, 5) does not become the first
  // point of a new one.
  ClickAt(MakeXYZ(5, 5, 0));
  EXPECT_TRUE(form->WndTempPoints.empty());
  EXPECT_EQ(form->OperationState, St::osBegin);
}

TEST_F(SceneEditOutlineTest, EveryFinishedDistanceIsKeptAndTheToolGoesOn) {
  Open();
  Draw(Op::wMeasureDistance, {MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0)});
  // The right click adds its own point before finishing, so the first distance has 2 + 1 = 3
  // points and the second 1 + 1 = 2.
  ClickAt(MakeXYZ(5, 20, 0), Qt::RightButton);
  Draw(Op::wMeasureDistance, {MakeXYZ(1, 1, 0)});
  ClickAt(MakeXYZ(2, 2, 0), Qt::RightButton);
  ASSERT_EQ(world.Distances.size(), 2u);
  EXPECT_EQ(world.Distances[0].size(), 3u);
  EXPECT_EQ(world.Distances[1].size(), 2u);
  // Unlike a polygon, a finished distance does not wait at osEnd: its points go to the world and
  // the tool is ready for the next one.
  EXPECT_TRUE(form->WndTempPoints.empty());
  EXPECT_EQ(form->ActiveOperation, Op::wMeasureDistance);
}

TEST_F(SceneEditOutlineTest, TheFieldToolsPutTheirPointsAtZeroAndTheSectionFollowsTheSecondPoint) {
  Open();
  world.Saved = true;
  Draw(Op::wAddHorDelone, {MakeXYZ(3, 4, 7)});
  EXPECT_EQ(form->WndTempPoints[0].z, 0);
  // The section asks for its heights; refused, nothing is made, the outline goes all the same.
  person->QueueInput(std::nullopt);
  // The section needs no right click: its second point completes it and brings up the question, so
  // the cancelled input is queued before Draw.
  Draw(Op::wAddVertDelone, {MakeXYZ(0, 0, 0), MakeXYZ(50, 0, 0)});
  EXPECT_TRUE(form->WndTempPoints.empty());
  EXPECT_EQ(form->OperationState, St::osBegin);
  // The world counts as changed even though the cancelled section made nothing.
  EXPECT_FALSE(world.Saved);
}

// The pixel the first point of the outline is drawn at; a click there hits the surface a little
// beside the point, as a real click would.
QPoint FirstPointPixel(TSceneViewForm& form, scenetest::FakeViewerServices& viewer) {
  TVec3d screen;
  // The first point is taken from the form's own list and projected, so the outline must not be
  // empty when this is called.
  EXPECT_TRUE(viewer.CurrentProjection().SceneToScreen(ToVec3d(form.PointToScene(form.WndTempPoints.front())), screen));
  // Aims 3 px to the right and 2 px up, so closing has to work by nearness on the screen and not
  // by an exact hit.
  const QPoint pixel(static_cast<int>(screen.x) + 3, static_cast<int>(screen.y) - 2);
  // Fixes the world point found under that pixel. It differs from the first vertex, so a click
  // treated as an ordinary one would add a visible extra corner.
  viewer.points[{pixel.x(), pixel.y()}] = MakeXYZ(0.3, -0.2, 0);
  return pixel;
}

TEST_F(SceneEditOutlineTest, AClickOnTheFirstPointClosesAnAreaThereWithoutAPointMore) {
  Open();
  const TAXYZ four = {MakeXYZ(0, 0, 0), MakeXYZ(40, 0, 0), MakeXYZ(40, 30, 0), MakeXYZ(0, 30, 0)};
  for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
    SCOPED_TRACE(button == Qt::LeftButton ? "left" : "right");
    form->WndTempPoints.clear();
    Draw(Op::wDrawPolygon, four);
    Click(FirstPointPixel(*form, *viewer), button);
    // Closing on the first point changes the state alone. The list keeps its four corners and,
    // unlike closing by a crossing, does not repeat the first.
    ASSERT_EQ(form->WndTempPoints.size(), 4u) << "no fifth point, no notch";
    for (std::size_t i = 0; i < four.size(); ++i) EXPECT_TRUE(Near(form->WndTempPoints[i], four[i]));
    EXPECT_EQ(form->OperationState, St::osEnd);
  }
  // A line is no area: a click near its first point is a point of it.
  form->WndTempPoints.clear();
  // The same near click on a polyline gives an ordinary fifth point, because closing applies to
  // areas.
  Draw(Op::wDrawPolyline, four);
  Click(FirstPointPixel(*form, *viewer));
  EXPECT_EQ(form->WndTempPoints.size(), 5u);
}

TEST_F(SceneEditOutlineTest, AFieldOutlineBegunOnARoofClosesWhereItsFirstPointWasSeen) {
  Open();
  // The map's first corner clicked on a roof 20 m high; the field keeps its point at 0, yet the
  // person sees and clicks it where the roof showed it.
  const TXYZ roof = MakeXYZ(0, 0, 100);
  // The first click is at the height of the roof while the stored vertex is put at height 0, so
  // the two project to different pixels.
  Draw(Op::wAddHorDelone, {roof, MakeXYZ(40, 0, 0), MakeXYZ(40, 30, 0)});
  ASSERT_EQ(form->WndTempPoints.front().z, 0);
  TVec3d screen;
  // The roof point itself is projected here. FirstPointPixel would not do, as it starts from the
  // stored vertex at height 0.
  ASSERT_TRUE(viewer->CurrentProjection().SceneToScreen(ToVec3d(form->PointToScene(roof)), screen));
  const QPoint pixel(static_cast<int>(screen.x) + 3, static_cast<int>(screen.y) - 2);
  viewer->points[{pixel.x(), pixel.y()}] = MakeXYZ(0.3, 0.2, 100);
  person->QueueInput(std::nullopt);  // "Введите высоту поля в метрах": the field is not wanted now
  Click(pixel);
  // One dialog means that the click closed the outline and asked for the height. A click taken as
  // a fourth point would have asked nothing.
  EXPECT_EQ(person->Shown().size(), 1u) << "the closed outline asks for the field's height";
  EXPECT_TRUE(form->WndTempPoints.empty()) << "no fourth point at the roof's foot";
  EXPECT_EQ(form->OperationState, St::osBegin);
}

TEST_F(SceneEditOutlineTest, AnOutlineTooShortOrCrossingItselfDoesNotCloseOnItsFirstPoint) {
  Open();
  // Two points: the click at the first one is an ordinary point.
  Draw(Op::wDrawPolygon, {MakeXYZ(0, 0, 0), MakeXYZ(40, 0, 0)});
  Click(FirstPointPixel(*form, *viewer));
  // Two points enclose no area, so the near click is added as the third.
  EXPECT_EQ(form->WndTempPoints.size(), 3u);
  // Closing back from (50, 15) to the first point would cross the side (40, 0)-(40, 30); the
  // status line says so.
  form->WndTempPoints.clear();
  Draw(Op::wDrawPolygon, {MakeXYZ(0, 0, 0), MakeXYZ(40, 0, 0), MakeXYZ(40, 30, 0), MakeXYZ(50, 15, 0)});
  // The way back from (50, 15) to (0, 0) passes x = 40 at y = 12, within the side that runs from 0
  // to 30. The click neither closes the outline nor adds a point.
  Click(FirstPointPixel(*form, *viewer));
  EXPECT_EQ(form->WndTempPoints.size(), 4u);
  EXPECT_EQ(form->OperationState, St::osInProcess);
  EXPECT_TRUE(form->StatusBar1->currentMessage().contains(QString::fromUtf8("нельзя замкнуть")))
      << form->StatusBar1->currentMessage().toStdString();
}

TEST_F(SceneEditOutlineTest, EscapeOrCancelThrowsTheOutlineAwayWhetherDrawnOrFinished) {
  Open();
  const TAXYZ tri = {MakeXYZ(0, 0, 0), MakeXYZ(40, 0, 0), MakeXYZ(40, 30, 0)};
  const struct {
    const char* how;
    bool finished;
  } cases[] = {{"Escape in the scene", false}, {"Escape in the scene", true}, {"Escape in the panel", true},
               {"Отмена", false}, {"Отмена", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.how) + (c.finished ? ", finished" : ", drawn"));
    // The tool is picked before the panel is shown and filled, so the panel's rows belong to the
    // polygon. Draw then picks the same tool again.
    Tool(Op::wDrawPolygon);
    form->ShowSidePanel(true);
    form->FillSidePanel();
    Draw(Op::wDrawPolygon, tri);
    // The right click adds the fourth corner and finishes, so the same cancelling is tried in both
    // states.
    if (c.finished) ClickAt(MakeXYZ(0, 30, 0), Qt::RightButton);
    ASSERT_EQ(form->OperationState, c.finished ? St::osEnd : St::osInProcess);
    const std::string how = c.how;
    if (how == "Escape in the scene") {
      Key(Qt::Key_Escape);
    } else if (how == "Escape in the panel") {
      // The key goes straight to the list in the panel, as when the keyboard focus is there and
      // not in the scene.
      QTest::keyClick(form->ObjPropsValueListEditor, Qt::Key_Escape);
    } else {
      QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    }
    EXPECT_TRUE(form->WndTempPoints.empty());
    EXPECT_EQ(form->OperationState, St::osBegin);
    EXPECT_EQ(form->ActiveOperation, Op::wDrawPolygon) << "the tool stays";
  }
  // Ctrl+Z still takes back only the last point.
  Draw(Op::wDrawPolygon, tri);
  // Undo is the gentler way back: three points become two and the outline stays, where Escape
  // would throw it all away.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(form->WndTempPoints.size(), 2u);
}

TEST_F(SceneEditOutlineTest, TheStatusLineSaysHowToFinishAndHowToCancel) {
  Open();
  Tool(Op::wDrawPolygon);
  ClickAt(MakeXYZ(0, 0, 0));
  // The message is read anew at each check, since clicks, moves and tool changes all rewrite it.
  const auto status = [&] { return form->StatusBar1->currentMessage(); };
  EXPECT_TRUE(status().contains(QString::fromUtf8("у первой вершины"))) << status().toStdString();
  // The right click adds the point under the pointer before it closes: the hint says so.
  EXPECT_TRUE(status().contains(QString::fromUtf8("правой кнопкой мыши — добавить вершину под указателем и замкнуть контур")))
      << status().toStdString();
  EXPECT_TRUE(status().contains(QString::fromUtf8("Esc"))) << status().toStdString();
  // It stays there as the mouse moves, before the coordinates.
  Move(At(MakeXYZ(5, 5, 0)));
  // The hint has to lead and the coordinates follow it, so moving the mouse never pushes the
  // instructions out.
  EXPECT_TRUE(status().startsWith(QString::fromUtf8("Щелчок у первой вершины"))) << status().toStdString();
  EXPECT_TRUE(status().contains(QString::fromUtf8("x: 5.00"))) << status().toStdString();
  Tool(Op::wDrawPolyline);
  ClickAt(MakeXYZ(0, 0, 0));
  EXPECT_TRUE(status().contains(QString::fromUtf8("правой кнопкой мыши — добавить последнюю вершину под указателем")))
      << status().toStdString();
  // Once the line is finished the advice changes from how to add points to the button that makes
  // the object.
  ClickAt(MakeXYZ(9, 0, 0), Qt::RightButton);
  EXPECT_TRUE(status().contains(QString::fromUtf8("«Создать»"))) << status().toStdString();
}

TEST_F(SceneEditOutlineTest, TheNameAndHeightTypedBeforeFinishingStayAndMakeTheBuilding) {
  Open();
  Tool(Op::wDrawPolygon);
  form->ShowSidePanel(true);
  form->FillSidePanel();
  QTableWidget& rows = *form->ObjPropsValueListEditor;
  // Types into a value cell as a person would: opens the cell's editor, selects the old text so
  // that it is replaced, and commits with Return. The events are processed so that the panel has
  // taken the value before the next step. A failed assert leaves this lambda, not the whole test.
  const auto type = [&](int row, const char* text) {
    rows.setCurrentCell(row, 1);
    rows.editItem(rows.item(row, 1));
    auto* editor = qobject_cast<QLineEdit*>(rows.indexWidget(rows.currentIndex()));
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
  };
  type(0, "Dom 7");
  type(2, "12");
  // All corners are at height 2. Row 1, the base height, is filled from the first of them, while
  // the name and height typed earlier in rows 0 and 2 must not be overwritten.
  Draw(Op::wDrawPolygon, {MakeXYZ(0, 0, 2), MakeXYZ(40, 0, 2), MakeXYZ(40, 30, 2)});
  ClickAt(MakeXYZ(0, 30, 2), Qt::RightButton);
  ASSERT_EQ(form->OperationState, St::osEnd);
  EXPECT_EQ(rows.item(0, 1)->text(), "Dom 7");
  EXPECT_EQ(rows.item(1, 1)->text(), "2") << "the base height follows the first point";
  EXPECT_EQ(rows.item(2, 1)->text(), "12");
  const std::size_t bodies = world.WBodyes.size();
  QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
  ASSERT_EQ(world.WBodyes.size(), bodies + 1);
  EXPECT_EQ(world.WBodyes.back()->Name, "Dom 7");
  // The top is the base plus the typed height: 2 + 12 = 14.
  EXPECT_NEAR(world.WBodyes.back()->BoundBox[1].z, 14, 1e-9);
}

// The right click that closes an outline opens no menu: the next click, on «Создать», makes the
// object instead of closing a menu nobody asked for. A right click with no outline going still
// opens the menu.
TEST_F(SceneEditOutlineTest, ARightClickClosingAnOutlineLeavesTheNextClickToCreate) {
  Open();
  Tool(Op::wDrawPolygon);
  form->ShowSidePanel(true);
  form->FillSidePanel();
  const std::size_t bodies = world.WBodyes.size();
  Draw(Op::wDrawPolygon, {MakeXYZ(0, 0, 0), MakeXYZ(40, 0, 0), MakeXYZ(40, 30, 0)});
  ClickAt(MakeXYZ(0, 30, 0), Qt::RightButton);
  ASSERT_EQ(form->OperationState, St::osEnd);
  // An open popup would take the next click for itself, and BitBtn1 would not get it.
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu in the way";
  EXPECT_FALSE(form->PopupMenu1->isVisible());
  QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
  EXPECT_EQ(world.WBodyes.size(), bodies + 1) << "the first click on «Создать» makes the building";
  Tool(Op::wDefault);
  // With the default tool and no outline a short right click still brings up the menu, so it is
  // held back just for the closing click.
  Click(QPoint(300, 100), Qt::RightButton);
  EXPECT_TRUE(form->PopupMenu1->isVisible());
  form->PopupMenu1->hide();
}

TEST_F(SceneEditOutlineTest, CreateWhileDrawingFinishesTheOutlineFirst) {
  Open();
  Tool(Op::wDrawPolygon);
  form->ShowSidePanel(true);
  form->FillSidePanel();
  const std::size_t bodies = world.WBodyes.size();
  Draw(Op::wDrawPolygon, {MakeXYZ(0, 0, 0), MakeXYZ(40, 0, 0)});
  // The button tries to finish the outline before making anything. With two points that fails, and
  // the outline stays in progress so that the person can go on drawing.
  QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
  EXPECT_EQ(world.WBodyes.size(), bodies) << "two points make no area";
  EXPECT_EQ(form->OperationState, St::osInProcess);
  EXPECT_TRUE(form->StatusBar1->currentMessage().contains(QString::fromUtf8("три вершины")));
  ClickAt(MakeXYZ(40, 30, 0));
  // With a third corner the same button finishes the outline and makes the building in one press;
  // no right click came before it.
  QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
  EXPECT_EQ(world.WBodyes.size(), bodies + 1);
}

// Adds an active field to the outline fixture. Its tests call AskRefineStep directly, without the
// mouse, and check both what it returns and the step it writes through its last argument.
class SceneEditRefineTest : public SceneEditOutlineTest {
 protected:
  // An active horizontal noise field over 0..40 m.
  TDelone* ActiveField() {
    // The world's list owns the field. The active field is a plain pointer to it and holds good as
    // long as the list keeps the entry.
    world.DeloneList.push_back(std::make_unique<TDelone>());
    TDelone* field = world.DeloneList.back().get();
    field->Name = "Поле 1";
    field->Normal = MakeXYZ(0, 0, 1);
    field->Visible = true;
    world.ActiveDelone = field;
    return field;
  }
};

TEST_F(SceneEditRefineTest, AStepOfZeroOrNoNumberIsAskedAgain) {
  Open();
  ActiveField();
  platform::ScriptedUserInteraction& p = *person;
  // Answers and typed inputs wait in separate queues. Yes settles the question, and then the
  // inputs are used in the order given until one of them is a usable step.
  p.QueueAnswer(Answer::Yes);
  p.QueueInput(std::string("abc"));
  p.QueueInput(std::string("0"));
  p.QueueInput(std::string("-1"));
  p.QueueInput(std::string("5"));
  double step = 0;
  EXPECT_TRUE(TSceneEditTools::AskRefineStep(*form, world.ActiveDelone, step));
  EXPECT_EQ(step, 5);
  int wrong = 0;
  // The texts abc, 0 and -1 are each refused with this message, which makes three; 5 is then
  // accepted.
  for (const auto& shown : p.Shown()) wrong += shown.text == "Неправильно введено число! Повторите!" ? 1 : 0;
  EXPECT_EQ(wrong, 3);
  EXPECT_NE(p.Shown().front().text.find("Вы хотите детализировать расчёт сетки Поле 1? "), std::string::npos);
}

TEST_F(SceneEditRefineTest, ACancelledStepRefinesWithTwoAndNoMakesANewField) {
  Open();
  ActiveField();
  person->QueueAnswer(Answer::Yes);
  person->QueueInput(std::nullopt);
  double step = 0;
  EXPECT_TRUE(TSceneEditTools::AskRefineStep(*form, world.ActiveDelone, step));
  // Cancelling the step does not cancel the refinement: the call still returns true and falls back
  // to a step of 2.
  EXPECT_EQ(step, 2);
  // No input is queued after this No, since the step is not asked for. The false result means that
  // the active field is not to be refined.
  person->QueueAnswer(Answer::No);
  EXPECT_FALSE(TSceneEditTools::AskRefineStep(*form, world.ActiveDelone, step));
}

}  // namespace
