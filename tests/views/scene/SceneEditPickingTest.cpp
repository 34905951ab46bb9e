// Picking by mouse: sources and points on the line of sight, relief vertices in a Ctrl box,
// clicks that select a building, road edge labels, links and raster scaling, driven through the
// real viewer widget.
#include <QLabel>

#include "factors/EMILib.h"
#include "factors/ONDLib.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "views/scene/SceneEditTestSupport.h"
#include "world/Rasters.h"
#include "world/TracingFixtures.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/bodies/MeshElements.h"
#include "world/selection/WorldSelection.h"

namespace {

using Op = TWorldOperations;
using St = TOperationState;
using scenetest::Near;

class SceneEditPickingTest : public scenetest::SceneEditTest {};

// The two rows catch opposite mistakes. A pick that kept the first hit in the list would take the
// far source at y = 50, and one that kept the last hit would take the far source at y = 80. Only a
// comparison of distances passes both.
TEST_F(SceneEditPickingTest, TheNearestSourceWinsInEitherOrderAndAnEqualPointWinsOverASource) {
  // Along y = 50 the far source is listed first, along y = 80 the near one.
  TSoundObj* far50 = interiortest::AddPointSound(world, MakeXYZ(30, 50, 0));
  TSoundObj* near50 = interiortest::AddPointSound(world, MakeXYZ(10, 50, 0));
  TSoundObj* near80 = interiortest::AddPointSound(world, MakeXYZ(10, 80, 0));
  TSoundObj* far80 = interiortest::AddPointSound(world, MakeXYZ(30, 80, 0));
  int n = 0;
  // The names must differ, because the hint text compared at the end is built from them.
  for (auto& s : world.SoundCommander->Sounds) {
    s->Visible = true;
    s->Name = "ИШ-" + std::to_string(++n);
  }
  Open();
  Tool(Op::wSoundSelect);
  for (TSoundObj* expected : {near50, near80}) {
    const double y = expected->PointGeometry()->pnt.y;
    // The eye stands on the row itself, so the line of sight runs along x and meets the sources at
    // distances 10 and 30. The clicked point, x = 20, lies between them and belongs to neither.
    viewer->eye = MakeXYZ(0, y, 0);
    Click(At(MakeXYZ(20, y, 0)));
    EXPECT_EQ(form->SelectedSound, expected);
    EXPECT_EQ(world.LastSelected, expected);
  }
  EXPECT_FALSE(far50->Selected);
  EXPECT_FALSE(far80->Selected);
  // The point has exactly the coordinates of near50, so the distances tie and only the rule for
  // equal distances can decide.
  TMicrofObj* point = interiortest::AddMicrof(world, MakeXYZ(10, 50, 0));
  point->Visible = true;
  point->Name = "РТ-1";
  viewer->eye = MakeXYZ(0, 50, 0);
  // Cleared so that the comparison sees only what the next move writes, and nothing left by the
  // clicks above.
  form->HintText.clear();
  Move(At(MakeXYZ(20, 50, 0)));
  EXPECT_EQ(form->SelectedMicrof, point);
  EXPECT_EQ(form->SelectedSound, nullptr);
  // The hint names the near source and then the point twice, while the far source on the same line
  // is missing from it. The order of the lines is part of the expectation.
  EXPECT_EQ(form->HintText, near50->Name + "\n\r" + point->Name + "\n\r" + point->Name + "\n\r");
}

// In the pointer mode a click on the mark of a stack, an air-dispersion point, an antenna or an
// EMI point selects it, before the building behind it.
TEST_F(SceneEditPickingTest, APointerClickPicksTheAirDispersionAndEmiObjectsOnTheLineOfSight) {
  // The building spans y from 0 to 100 and z from 0 to 20, so it stands behind all four marks at x
  // = 10. A click that missed its mark would go on to the wall at x = 40 and select the building
  // instead.
  TBody* building = tracetest::AddBuilding(world, MakeXYZ(40, 0, 0), MakeXYZ(60, 100, 20));
  TPointONDSource* stack = world.ONDManager->PlaceSource(MakeXYZ(10, 20, 0));
  TONDCalcPoint* airPoint = world.ONDManager->PlaceCalcPoint(MakeXYZ(10, 40, 0));
  TPointAntenna* antenna = world.EMIManager->PlaceAntenna(MakeXYZ(10, 60, 0));
  TEmiCalcPoint* emiPoint = world.EMIManager->PlaceCalcPoint(MakeXYZ(10, 80, 0));
  Open();
  Tool(Op::wDefault);
  struct Case {
    TWorldBasis* object;
    TXYZ at;
  };
  // The stack is placed at z = 0 but aimed at 2 m higher. The other three are aimed at exactly
  // where they were placed.
  const Case cases[] = {{stack, MakeXYZ(10, 20, 2)}, {airPoint, MakeXYZ(10, 40, 0)},
                        {antenna, MakeXYZ(10, 60, 0)}, {emiPoint, MakeXYZ(10, 80, 0)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object->ClassName());
    viewer->eye = MakeXYZ(0, c.at.y, c.at.z);
    Click(At(MakeXYZ(20, c.at.y, c.at.z)));
    EXPECT_EQ(world.LastSelected, c.object);
    EXPECT_TRUE(c.object->Selected);
  }
  // Beside every mark the click goes on to the building.
  viewer->eye = MakeXYZ(50, 90, 100);
  // The eye is now above the building and looks straight down, so the line of sight keeps x = 50,
  // 40 m away from the marks, and meets the roof at z = 20.
  Click(At(MakeXYZ(50, 90, 50)));
  EXPECT_TRUE(building->Selected);
}

TEST_F(SceneEditPickingTest, ACtrlBoxOverTheReliefSelectsItsVerticesInsideExceptFixedOnes) {
  TBody* relief = tracetest::AddReliefBlock(world, 0, 0, 20, 20, 4, 4, -5, tracetest::Flat);
  TBody* building = tracetest::AddBuilding(world, MakeXYZ(60, 60, 0), MakeXYZ(70, 70, 10));
  Open();
  TMyVertex* fixed = nullptr;
  // The vertex at (5, 5, 0) lies inside the box dragged below, so if it stays unselected the cause
  // is its tip and not its position.
  for (const auto& v : relief->Verts)
    if (v->pnt.x == 5 && v->pnt.y == 5 && v->pnt.z == 0) fixed = v.get();
  ASSERT_NE(fixed, nullptr);
  fixed->tip = 2;
  // The drag works on the selected body, so the relief has to be selected first. The second half
  // repeats the same drag with the building selected.
  AddToSelection(world, relief, false, true);
  Tool(Op::wVertexEdit);
  viewer->eye = MakeXYZ(50, 50, 500);
  Press(At(MakeXYZ(0, 0, 0)), Qt::LeftButton, Qt::ControlModifier);
  Move(At(MakeXYZ(10, 5, 0)), Qt::LeftButton, Qt::ControlModifier);
  Release(At(MakeXYZ(10, 5, 0)), Qt::LeftButton, Qt::ControlModifier);
  int inside = 0;
  for (const auto& v : relief->Verts) {
    // The limits are inclusive: vertices exactly on x = 10 or y = 5 count as inside. Height is not
    // tested, so vertices below the surface are expected to be selected too.
    const bool in = v->pnt.x <= 10 && v->pnt.y <= 5 && v->tip != 2;
    EXPECT_EQ(v->Selected, in) << v->pnt.x << " " << v->pnt.y << " " << v->pnt.z;
    inside += in ? 1 : 0;
  }
  // Guards the loop above: if no vertex met the condition, it would pass even with a drag that
  // selects nothing.
  EXPECT_GT(inside, 0);
  // Over a building the same drag selects nothing.
  ClearSelectionBuffer(world);
  AddToSelection(world, building, false, true);
  Press(At(MakeXYZ(0, 0, 0)), Qt::LeftButton, Qt::ControlModifier);
  Move(At(MakeXYZ(10, 5, 0)), Qt::LeftButton, Qt::ControlModifier);
  Release(At(MakeXYZ(10, 5, 0)), Qt::LeftButton, Qt::ControlModifier);
  // These vertices include the ones the first drag selected, so the loop also shows that the
  // earlier selection is gone.
  for (const auto& v : relief->Verts) EXPECT_FALSE(v->Selected);
}

TEST_F(SceneEditPickingTest, AClickOnAnUnselectedBuildingWithNoVertexUnderTheCursorSelectsIt) {
  TBody* building = tracetest::AddBuilding(world, MakeXYZ(0, 0, 0), MakeXYZ(20, 10, 12));
  Open();
  for (Op op : {Op::wVertexEdit, Op::wEdgeEdit}) {
    // The first pass leaves the building selected, so it is dropped here to let the second tool
    // start from an unselected one as well.
    ClearSelectionBuffer(world);
    Tool(op);
    viewer->eye = MakeXYZ(10, 5, 100);
    // The line of sight goes straight down through the middle of the roof, about 11 m from the
    // nearest corner. The point at z = 50 only gives the direction.
    ClickAt(MakeXYZ(10, 5, 50));
    EXPECT_TRUE(building->Selected);
  }
}

TEST_F(SceneEditPickingTest, LinkingABuildingToItselfOrItsRelativesIsRefusedWithItsMessage) {
  TBody* a = tracetest::AddBuilding(world, MakeXYZ(0, 0, 0), MakeXYZ(20, 10, 12));
  TBody* b = tracetest::AddBuilding(world, MakeXYZ(40, 0, 0), MakeXYZ(60, 10, 12));
  Open();
  struct Case {
    TBody* target;
    const char* message;
  };
  // The relation is written by hand at both ends: a lists b as its child and b names a as its
  // parent.
  a->ChildBodyes = {b};
  b->ParentBody = a;
  AddToSelection(world, a, false, true);
  const Case cases[] = {{a, "Сооружение нельзя прикрепить к самому себе!"},
                        {b, "Сооружения уже связаны! Выбранное сооружение является подчинённым!"}};
  for (const Case& c : cases) {
    // The tool is chosen again in each pass because a refusal returns the form to the pointer
    // mode.
    Tool(Op::wLink);
    viewer->eye = MakeXYZ(c.target->BoundBox[0].x + 5, 5, 100);
    ClickAt(MakeXYZ(c.target->BoundBox[0].x + 5, 5, 50));
    EXPECT_EQ(person->Messages().back(), c.message);
    EXPECT_EQ(form->ActiveOperation, Op::wDefault);
  }
  // Selecting b and clicking a reverses the roles, so the same relation must now be reported from
  // the child's side.
  AddToSelection(world, b, false, true);
  Tool(Op::wLink);
  viewer->eye = MakeXYZ(5, 5, 100);
  ClickAt(MakeXYZ(5, 5, 50));
  EXPECT_EQ(person->Messages().back(), "Сооружения уже связаны! Выбранное сооружение является главным!");
}

TEST_F(SceneEditPickingTest, APointSourceLinkedToAFacadeStandsJustInFrontOfTheClick) {
  TBody* building = tracetest::AddBuilding(world, MakeXYZ(0, 0, 0), MakeXYZ(20, 10, 12));
  TSoundObj* s = interiortest::AddPointSound(world, MakeXYZ(10, -20, 1));
  Open();
  AddToSelection(world, s, false, true);
  Tool(Op::wLink);
  // The click asks a question, so the answer has to be queued before it.
  person->QueueAnswer(platform::Answer::Yes);
  viewer->eye = MakeXYZ(10, -50, 5);
  ClickAt(MakeXYZ(10, -1, 5));
  EXPECT_EQ(s->ParentBody, building);
  // The line of sight meets the facade at (10, 0, 5), and the source is put 0.1 m outside it at y
  // = -0.1. Nothing remains of its old place at (10, -20, 1).
  EXPECT_TRUE(Near(s->PointGeometry()->pnt, MakeXYZ(10, -0.1, 5), 1e-9));
  EXPECT_EQ(form->ActiveOperation, Op::wDefault);
}

TEST_F(SceneEditPickingTest, RasterScalingDoublesByTheAnswerAndIgnoresEmptySegmentsAndBadLengths) {
  Open();
  world.Textures.push_back(std::make_unique<TGLSRaster>("plan.png", &world));
  TGLSRaster* raster = world.Textures.back().get();
  struct Case {
    double segment;
    const char* answer;
    double width;
  };
  // The factor is the typed length over the drawn one: 100 / 50 = 2 turns a width of 100 into 200.
  // An empty segment gives no ratio, and an answer that is zero, negative or not a number leaves
  // the size as it was.
  const Case cases[] = {{50, "100", 200}, {0, "100", 100}, {50, "0", 100}, {50, "-5", 100}, {50, "abc", 100}};
  for (const Case& c : cases) {
    // The first case doubles the raster, so the size is set back before each case.
    raster->RealWidth = 100;
    raster->RealHeight = 50;
    AddToSelection(world, raster, false, true);
    Tool(Op::wRasterSetCoord);
    ClickAt(MakeXYZ(10, 10, 0));
    // Queued between the clicks because the length is asked for when the second one ends the
    // segment.
    person->QueueInput(std::string(c.answer));
    ClickAt(MakeXYZ(10 + c.segment, 10, 0));
    EXPECT_DOUBLE_EQ(raster->RealWidth, c.width) << c.segment << " " << c.answer;
    EXPECT_DOUBLE_EQ(raster->RealHeight, c.width / 2);
    // Whether the answer is taken or refused, the points are dropped and the tool stays on, so the
    // next click starts a new segment.
    EXPECT_TRUE(form->WndTempPoints.empty());
    EXPECT_EQ(form->ActiveOperation, Op::wRasterSetCoord);
  }
}

TEST_F(SceneEditPickingTest, AShortRectangleDragOpensNoBoundsDialog) {
  Open();
  int shown = 0;
  // The hook counts the calls in place of a real dialog, so the test needs no one to close it.
  form->Dialogs.PlanBounds = [&](TNewPlanCoordDlgForm&) { ++shown; };
  Tool(Op::wAddWorldRec);
  Press(At(MakeXYZ(10, 10, 0)));
  Move(At(MakeXYZ(10.05, 10.05, 0)), Qt::LeftButton);
  Release(At(MakeXYZ(10.05, 10.05, 0)));
  EXPECT_EQ(shown, 0);
  // The tool is not chosen again: the short drag of 0.05 m each way left it on, and this drag of
  // 20 by 30 m uses it.
  Press(At(MakeXYZ(10, 10, 0)));
  Move(At(MakeXYZ(30, 40, 0)), Qt::LeftButton);
  Release(At(MakeXYZ(30, 40, 0)));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(form->ActiveOperation, Op::wDefault);
}

}  // namespace
