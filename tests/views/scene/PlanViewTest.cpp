// The plan view without a rendering context: its start tilt and plan switch, its axis
// indicator, and its mouse steps (picking, moving the selection, a polygon made a building)
// through its handlers in client pixels.

#include "views/scene/oglview.h"

#include <gtest/gtest.h>

#include <QStatusBar>
#include <cmath>

#include "platform/ScriptedUserInteraction.h"
#include "views/scene/ScenePainter.h"
#include "views/scene/PlanWindowTestSupport.h"
#include "views/scene/SceneViewTestSupport.h"
#include "world/bodies/InteriorFixtures.h"

using interiortest::BuildingWorld;
using W = TWorldOperations;
using S = TOperationState;

namespace {

constexpr int kSide = 800;

// The view with the keyboard focus as the test says.
class FocusedView : public TViewForm {
 public:
  // Replaces the real keyboard focus, which a test run cannot rely on, with a flag the test sets.
  bool HasFocus() const override { return focused; }
  bool focused = true;
};

// Mouse and key handlers are called directly with client pixels on a real surface. The view is
// declared last, so it is destroyed first, while the building's world and the shell still exist.
class PlanView : public ::testing::Test {
 protected:
  PlanView() : shell(nullptr, &guide) {
    auto service = std::make_unique<platform::ScriptedUserInteraction>();
    person = service.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(service));
    building.world.AddMirror(&view);
    view.Surface->resize(kSide, kSide);
    view.SetCurWorld(&building.world);
  }
  // The world holds a pointer to the view, so it has to be taken off the list before the view is
  // destroyed.
  ~PlanView() override { building.world.RemoveMirror(&view); }

  // Gives the pixel of a plan point at height 0, rounded to whole pixels. A click can therefore
  // land slightly beside the exact point.
  QPoint Pixel(double x, double y) const { return plantest::Pixel(view, x, y); }
  // Press and release fall on the same pixel, so no drag comes between them.
  void Click(double x, double y, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
    const QPoint p = Pixel(x, y);
    view.FormMouseDown(p.x(), p.y(), button, mods);
    view.FormMouseUp(p.x(), p.y(), button, mods);
  }
  // Draws the outline in plan and finishes it with a right click on its last point.
  void DrawPolygon(const std::vector<std::pair<double, double>>& points) {
    // The plan switch comes first, because the pixels in the loop are computed from the view as it
    // stands at that moment.
    view.Set2D();
    view.ActiveOperation = W::wDrawPolygon;
    view.OperationState = S::osBegin;
    for (std::size_t i = 0; i < points.size(); ++i) {
      // With four points, i = 0 to 2 are left clicks and i = 3 is the right click that ends the
      // outline.
      Click(points[i].first, points[i].second, i + 1 == points.size() ? Qt::RightButton : Qt::LeftButton);
    }
  }
  // New bodies are appended, so the last one is the newest. The world must hold at least one body.
  TBody* NewestBody() const { return building.world.WBodyes.back().get(); }

  platform::ScriptedUserInteraction* person = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
  scenetest::RecordingGuide guide;
  ScopedSceneShell shell;
  BuildingWorld building{20, 10, 12};
  FocusedView view;
};

}  // namespace

TEST_F(PlanView, StartsTiltedAndTurnsIntoThePlan) {
  EXPECT_EQ(view.windowTitle(), "all");
  EXPECT_EQ(view.MirrorKind(), TMirrorKind::RawView);
  EXPECT_FALSE(view.is2D);
  EXPECT_EQ(view.alfa, -45);
  // Compared with a default matrix: the tilted start must differ from it, and the plan below must
  // match it.
  EXPECT_NE(view.Math.ModelView().m, TMatrix4d{}.m);
  view.Set2D();
  EXPECT_TRUE(view.is2D);
  EXPECT_EQ(view.alfa, 0);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(view.Math.ModelView().m[i], TMatrix4d{}.m[i], 1e-12);
  // A second switch tilts by 0 and only redraws.
  const TMatrix4d plan = view.Math.ModelView();
  view.Set2D();
  EXPECT_EQ(view.Math.ModelView().m, plan.m);
  // Left turns the other way from the editor's; Up does not tilt the plan.
  view.FormKeyDown(Qt::Key_Left);
  EXPECT_EQ(view.gamma, 3);
  view.FormKeyDown(Qt::Key_Up);
  // The angle is still counted in plan mode, but the matrix must not follow it. The turn made just
  // before matters, since it brings the x axis off its old direction, and it must still lie level.
  EXPECT_EQ(view.alfa, -3);
  EXPECT_NEAR(TransformVector(view.Math.ModelView(), {1, 0, 0}).z, 0, 1e-12);
}

TEST_F(PlanView, TheAxisIndicatorPointsItsBlueHalfUpAtGammaZero) {
  // The tilted view is checked first, then the same view is switched to the plan. The expected
  // pixels are the same, so the tilt must not move the indicator.
  for (bool plan : {false, true}) {
    if (plan) view.Set2D();
    TRecordingScenePainter painter;
    view.DrawAxes(painter);
    const auto lines = painter.CallsOf(TPainterCall::Kind::Draw);
    ASSERT_EQ(lines.size(), 2u);
    // Turns the drawn vertices into window pixels through the view's current matrices, where y
    // grows downwards.
    const auto pixel = [&](const TColoredVertex& v) {
      return view.Math.ToWindow(MakeXYZ(v.Position.x, v.Position.y, v.Position.z));
    };
    const TVec3d blueEnd = pixel(lines[0].vertices[0]);
    const TVec3d origin = pixel(lines[0].vertices[1]);
    const TVec3d redEnd = pixel(lines[1].vertices[1]);
    EXPECT_EQ(lines[0].color.z, 1) << "blue first";
    EXPECT_NEAR(origin.x, 20, 0.01);
    EXPECT_NEAR(origin.y, 20, 0.01);
    EXPECT_NEAR(blueEnd.x, 20, 0.01);
    EXPECT_NEAR(blueEnd.y, 1, 0.01) << "19 px up the screen";
    // The red end lies 19 px below the origin at 20.
    EXPECT_NEAR(redEnd.y, 39, 0.01);
  }
}

TEST_F(PlanView, AMoveWithoutTheFocusChangesNothing) {
  view.focused = false;
  const TXYZ before = view.MouseMoveCoord;
  view.FormMouseMove(100, 100, Qt::NoButton, {});
  EXPECT_EQ(view.MouseMoveCoord.x, before.x);
  EXPECT_TRUE(view.StatusBar1->currentMessage().isEmpty());
  view.focused = true;
  // The same pixel, now with the focus, fills the status bar. This shows that the first move was
  // ignored because of the focus and not because of its position.
  view.FormMouseMove(100, 100, Qt::NoButton, {});
  EXPECT_TRUE(view.StatusBar1->currentMessage().startsWith("xyz="));
}

TEST_F(PlanView, APolygonBecomesTheSameBuildingWhicheverWayItIsClicked) {
  const std::size_t bodies = building.world.WBodyes.size();
  // The answer to the height prompt, which opens inside the right click that ends the outline, so
  // it has to be queued beforehand.
  person->QueueInput(std::string("9"));
  DrawPolygon({{30, 0}, {40, 0}, {40, 8}, {30, 8}});
  ASSERT_EQ(building.world.WBodyes.size(), bodies + 1);
  const auto ccw = NewestBody()->BoundBox;
  const std::size_t ccwFaces = NewestBody()->Faces.size();
  // After a successful build the view is ready for the next outline.
  EXPECT_EQ(view.OperationState, S::osBegin);
  person->QueueInput(std::string("9"));
  // The same four corners, clicked the other way round from the same start.
  DrawPolygon({{30, 0}, {30, 8}, {40, 8}, {40, 0}});
  ASSERT_EQ(building.world.WBodyes.size(), bodies + 2);
  EXPECT_EQ(NewestBody()->Faces.size(), ccwFaces);
  for (int corner = 0; corner < 2; ++corner) {
    EXPECT_NEAR(NewestBody()->BoundBox[corner].x, ccw[corner].x, 1e-9);
    EXPECT_NEAR(NewestBody()->BoundBox[corner].y, ccw[corner].y, 1e-9);
    EXPECT_NEAR(NewestBody()->BoundBox[corner].z, ccw[corner].z, 1e-9);
  }
  // Corner 0 is the minimum and corner 1 the maximum, so their difference in z is the typed
  // height.
  EXPECT_NEAR(ccw[1].z - ccw[0].z, 9, 1e-9);
}

TEST_F(PlanView, TheHeightBoxGivesTwentyOnCancelAndNothingForAText) {
  const std::size_t bodies = building.world.WBodyes.size();
  // An empty optional stands for a cancelled prompt. The building is made all the same, with a
  // height of 20.
  person->QueueInput(std::nullopt);
  DrawPolygon({{30, 0}, {40, 0}, {40, 8}});
  ASSERT_EQ(building.world.WBodyes.size(), bodies + 1);
  EXPECT_NEAR(NewestBody()->BoundBox[1].z - NewestBody()->BoundBox[0].z, 20, 1e-9);

  person->QueueInput(std::string("высокий"));
  DrawPolygon({{30, 20}, {40, 20}, {40, 28}});
  EXPECT_EQ(building.world.WBodyes.size(), bodies + 1);
  // A height that is no number leaves the outline ended but not built, in contrast to the
  // successful case, which goes back to osBegin.
  EXPECT_EQ(view.OperationState, S::osEnd);
  EXPECT_EQ(person->Messages(), std::vector<std::string>{"'высокий' не является вещественным числом"});
  // The next click starts again from an empty outline.
  Click(0, 0);
  EXPECT_EQ(view.OperationState, S::osBegin);
  EXPECT_TRUE(building.world.TempPoints.empty());
}

TEST_F(PlanView, PickingWithCtrlAddsToTheSelectionAndDraggingMovesIt) {
  // Covers x from 30 to 40, clear of the first building that ends at 20, so the clicks at x = 10
  // and x = 35 hit one building each.
  TBody* other = bodytest::AddBuilding(building.world, 30, 0, 40, 10, 0, 6);
  view.Set2D();
  Click(10, 5);
  EXPECT_EQ(building.world.LastSelected, building.body);
  Click(35, 5, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_TRUE(building.body->Selected);
  EXPECT_TRUE(other->Selected);
  // One expand for each of the two picks.
  EXPECT_EQ(guide.expands, 2);

  view.ActiveOperation = W::wMoveSelection;
  const double x0 = building.body->BoundBox[0].x;
  const double x1 = other->BoundBox[0].x;
  const QPoint a = Pixel(10, 5);
  const QPoint b = Pixel(15, 5);
  view.FormMouseDown(a.x(), a.y(), Qt::LeftButton, {});
  // The expected shift is taken from the positions the view stored, not from the 5 m asked for,
  // because the pixels are rounded. That lets the bodies be checked to 1e-9, and the last line
  // checks that the shift is about 5 m.
  const TXYZ from = view.GLToPoint(view.MouseDownCoord);
  view.FormMouseMove(b.x(), b.y(), Qt::LeftButton, {});
  const TXYZ to = view.GLToPoint(view.MouseMoveCoord);
  EXPECT_NEAR(building.body->BoundBox[0].x - x0, to.x - from.x, 1e-9);
  EXPECT_NEAR(other->BoundBox[0].x - x1, to.x - from.x, 1e-9);
  EXPECT_NEAR(to.x - from.x, 5, 0.3);
}
