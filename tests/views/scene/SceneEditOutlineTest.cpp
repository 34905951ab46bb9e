// Outline input by mouse: points added, crossings closing or refusing, right clicks finishing,
// distances kept, fields made or refined, driven through the real viewer widget.
#include "core/Delone.h"
#include "views/scene/SceneEditTestSupport.h"
#include "views/scene/SceneEditTools.h"

namespace {

using Op = TWorldOperations;
using St = TOperationState;
using platform::Answer;
using scenetest::Near;

class SceneEditOutlineTest : public scenetest::SceneEditTest {
 protected:
  void Draw(Op op, const TAXYZ& points) {
    Tool(op);
    for (const TXYZ& p : points) ClickAt(p);
  }
};

TEST_F(SceneEditOutlineTest, ACrossingOfTheFirstSegmentClosesAPolygonAndALaterOneIsRefused) {
  Open();
  struct Case {
    Op op;
    TAXYZ before;
    TXYZ click;
    TAXYZ after;
    St state;
  };
  const TAXYZ tri = {MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 0)};
  const TAXYZ four = {MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 0), MakeXYZ(0, 10, 0)};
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
  EXPECT_EQ(form->WndTempPoints.size(), 3u);
  EXPECT_EQ(form->OperationState, St::osInProcess);
  ClickAt(MakeXYZ(0, 10, 0), Qt::RightButton);
  EXPECT_EQ(form->WndTempPoints.size(), 4u);
  EXPECT_EQ(form->OperationState, St::osEnd);
}

TEST_F(SceneEditOutlineTest, TwoPointsRunNoTestAndAClickOnAFinishedOutlineDiscardsIt) {
  Open();
  Draw(Op::wDrawPolyline, {MakeXYZ(0, 0, 0)});
  ClickAt(MakeXYZ(0, 0, 0), Qt::RightButton);
  EXPECT_EQ(form->WndTempPoints.size(), 2u);
  EXPECT_EQ(form->OperationState, St::osEnd);
  ClickAt(MakeXYZ(5, 5, 0));
  EXPECT_TRUE(form->WndTempPoints.empty());
  EXPECT_EQ(form->OperationState, St::osBegin);
}

TEST_F(SceneEditOutlineTest, EveryFinishedDistanceIsKeptAndTheToolGoesOn) {
  Open();
  Draw(Op::wMeasureDistance, {MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0)});
  ClickAt(MakeXYZ(5, 20, 0), Qt::RightButton);
  Draw(Op::wMeasureDistance, {MakeXYZ(1, 1, 0)});
  ClickAt(MakeXYZ(2, 2, 0), Qt::RightButton);
  ASSERT_EQ(world.Distances.size(), 2u);
  EXPECT_EQ(world.Distances[0].size(), 3u);
  EXPECT_EQ(world.Distances[1].size(), 2u);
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
  Draw(Op::wAddVertDelone, {MakeXYZ(0, 0, 0), MakeXYZ(50, 0, 0)});
  EXPECT_TRUE(form->WndTempPoints.empty());
  EXPECT_EQ(form->OperationState, St::osBegin);
  EXPECT_FALSE(world.Saved);
}

class SceneEditRefineTest : public SceneEditOutlineTest {
 protected:
  // An active horizontal noise field over 0..40 m.
  TDelone* ActiveField() {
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
  p.QueueAnswer(Answer::Yes);
  p.QueueInput(std::string("abc"));
  p.QueueInput(std::string("0"));
  p.QueueInput(std::string("-1"));
  p.QueueInput(std::string("5"));
  double step = 0;
  EXPECT_TRUE(TSceneEditTools::AskRefineStep(*form, world.ActiveDelone, step));
  EXPECT_EQ(step, 5);
  int wrong = 0;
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
  EXPECT_EQ(step, 2);
  person->QueueAnswer(Answer::No);
  EXPECT_FALSE(TSceneEditTools::AskRefineStep(*form, world.ActiveDelone, step));
}

}  // namespace
