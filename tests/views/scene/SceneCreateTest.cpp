// Objects made from a finished outline with "Создать", and the outline thrown away with
// "Отмена", through the side panel of a real scene window over a world with a relief.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/ScriptedUserInteraction.h"
#include "support/SeeingPerson.h"
#include "support/WindowGrab.h"
#include "views/scene/SceneViewTestSupport.h"
#include "views/scene/SceneViewer.h"
#include "views/scene/SceneWindowFixtures.h"
#include "world/TracingFixtures.h"
#include "world/bodies/Floor.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"

namespace {

using Op = TWorldOperations;

class SceneCreateTest : public scenetest::RecordedSceneWindowTest {
 protected:
  SceneCreateTest() {
    world.MakeDefaultsCurrent();
    ScriptPerson();
  }
  // A relief of cells x cells squares (two faces each on top) over 0..100 m.
  void Open(int cells) {
    tracetest::AddReliefBlock(world, 0, 0, 100, 100, cells, cells, -5, tracetest::Flat);
    world.BoundBox = {MakeXYZ(0, 0, -5), MakeXYZ(100, 100, 95)};
    world.BoundDelta = 100;
    OpenWindow();
    form->GLSceneViewer1->setCursor(Qt::CrossCursor);
  }
  // A finished outline of the tool with the kind chosen and the rows as the panel fills them.
  void Finished(Op op, int kind, TAXYZ outline) {
    form->ActiveOperation = op;
    form->WndTempPoints = std::move(outline);
    form->OperationState = TOperationState::osEnd;
    form->GridPanel->show();
    form->FillPolygonDlgPanel();
    // The panel keeps the kind chosen for the tool before: the person chooses it (an area source
    // has no choice).
    if (QAbstractButton* button = form->ObjTypeButtons->button(kind)) button->click();
  }
  void SetRow(int row, const char* value) { form->ObjPropsValueListEditor->item(row, 1)->setText(QString::fromUtf8(value)); }
  void Create() { QTest::mouseClick(form->BitBtn1, Qt::LeftButton); }
  static TAXYZ Square(double x, double y, double side, double z = 0) {
    return {MakeXYZ(x, y, z), MakeXYZ(x + side, y, z), MakeXYZ(x + side, y + side, z), MakeXYZ(x, y + side, z)};
  }
};

TEST_F(SceneCreateTest, EachKindMakesItsObjectFromTheRowsAndEmptiesTheOutline) {
  Open(2);
  struct Case {
    Op op;
    int kind;
    std::size_t bodies;     // bodies added
    std::size_t sounds;     // sources added
    std::size_t polylines;  // polyline objects added
  };
  const TAXYZ line = {MakeXYZ(10, 10, 0), MakeXYZ(40, 10, 0), MakeXYZ(40, 40, 0)};
  const Case cases[] = {
      {Op::wDrawPolyline, 0, 1, 0, 1}, {Op::wDrawPolyline, 1, 1, 0, 1}, {Op::wDrawPolyline, 2, 1, 0, 1},
      {Op::wDrawPolygon, 0, 1, 0, 0},  {Op::wDrawPolygon, 4, 1, 0, 0},  {Op::wAddLineSound, 0, 1, 1, 1},
      {Op::wAddLineSound, 1, 0, 1, 1},
  };
  const bool fine = world.Relief->Faces.size() > 12;
  for (const Case& c : cases) {
    const std::size_t bodies = world.WBodyes.size();
    const std::size_t sounds = world.SoundCommander->Sounds.size();
    const std::size_t polylines = world.WPolyLineBodyes.size();
    Finished(c.op, c.kind, c.op == Op::wDrawPolyline || c.op == Op::wAddLineSound ? line : Square(60, 60, 10));
    const bool road = (c.op == Op::wAddLineSound || c.op == Op::wDrawPolyline) && c.kind == 0;
    if (road && fine) person->QueueAnswer(platform::Answer::No);
    Create();
    const std::string what = std::to_string(static_cast<int>(c.op)) + "/" + std::to_string(c.kind);
    EXPECT_EQ(world.WBodyes.size(), bodies + c.bodies) << what;
    EXPECT_EQ(world.SoundCommander->Sounds.size(), sounds + c.sounds) << what;
    EXPECT_EQ(world.WPolyLineBodyes.size(), polylines + c.polylines) << what;
    EXPECT_TRUE(form->WndTempPoints.empty()) << what;
    EXPECT_EQ(form->OperationState, TOperationState::osBegin) << what;
    EXPECT_EQ(form->ActiveOperation, c.op) << what;
  }
  // The screen took its height and thickness from rows 1 and 2, the road source its width.
  const TSoundObj* road = world.SoundCommander->Sounds.front().get();
  EXPECT_EQ(road->InitialData.SoundTip, kSoundTipTransport);
  EXPECT_DOUBLE_EQ(road->InitialData.Road.RoadWidth, 6);
  EXPECT_EQ(road->Name, "ИШ-1");
}

// The panel proposes a new building the name it will get, in Russian; a building named "new", as
// older habits have it, gets a generated name too.
TEST_F(SceneCreateTest, ABuildingNamedNewGetsAGeneratedNameAndOthersKeepTheirs) {
  Open(2);
  Finished(Op::wDrawPolygon, 0, Square(20, 20, 10));
  const std::string proposed = form->ObjPropsValueListEditor->item(0, 1)->text().toStdString();
  EXPECT_EQ(proposed.rfind("Здание-", 0), 0u) << proposed;
  SetRow(2, "12");
  Create();
  ASSERT_FALSE(world.WBodyes.empty());
  const TBody* first = world.WBodyes.back().get();
  EXPECT_EQ(first->Name, proposed);
  EXPECT_NE(first->Name.find("Здание-"), std::string::npos);
  Finished(Op::wDrawPolygon, 0, Square(80, 20, 10));
  SetRow(0, "new");
  Create();
  EXPECT_NE(world.WBodyes.back()->Name, "new");
  EXPECT_NE(world.WBodyes.back()->Name, first->Name);
  EXPECT_NEAR(first->BoundBox[1].z - first->BoundBox[0].z, 12, 1e-6);
  Finished(Op::wDrawPolygon, 0, Square(50, 20, 10));
  SetRow(0, "Школа");
  Create();
  EXPECT_EQ(world.WBodyes.back()->Name, "Школа");
}

TEST_F(SceneCreateTest, ARoadOverAFlatReliefIsMadeWithoutAskingAndOverAFinerOneAfterTheQuestion) {
  Open(2);
  const bool fine = world.Relief->Faces.size() > 12;
  Finished(Op::wDrawPolyline, 0, {MakeXYZ(10, 10, 0), MakeXYZ(40, 10, 0)});
  if (fine) person->QueueAnswer(platform::Answer::Yes);
  Create();
  EXPECT_EQ(person->PendingAnswers(), 0);
  const int questions = static_cast<int>(std::count_if(person->Shown().begin(), person->Shown().end(), [](const auto& s) {
    return s.kind == platform::ShownText::Kind::Question && s.text == "Повторять профиль рельефа?";
  }));
  EXPECT_EQ(questions, fine ? 1 : 0);
}

TEST_F(SceneCreateTest, AClosedScreenOfTwoPointsAsksForThreeAndEmptiesTheOutline) {
  Open(2);
  Finished(Op::wDrawPolyline, 2, {MakeXYZ(10, 10, 0), MakeXYZ(40, 10, 0)});
  const std::size_t bodies = world.WBodyes.size();
  Create();
  ASSERT_FALSE(person->Messages().empty());
  EXPECT_EQ(person->Messages().back(), "Необходимо минимум три точки! Повторите ввод.");
  EXPECT_TRUE(form->WndTempPoints.empty());
  EXPECT_EQ(form->OperationState, TOperationState::osBegin);
  EXPECT_EQ(world.WBodyes.size(), bodies);
}

TEST_F(SceneCreateTest, ABadRowMakesNothingAndKeepsTheOutlineForCorrection) {
  Open(2);
  struct Case {
    Op op;
    int kind;
    int row;
    const char* text;
  };
  for (const Case& c : {Case{Op::wDrawPolyline, 1, 0, "abc"}, Case{Op::wDrawPolygon, 6, 0, "0"},
                        Case{Op::wDrawPolygon, 6, 0, "-5"}, Case{Op::wDrawPolygon, 0, 3, ""},
                        Case{Op::wAddLineSound, 0, 0, "широкая"}}) {
    const TAXYZ outline = Square(30, 30, 10);
    Finished(c.op, c.kind, outline);
    SetRow(c.row, c.text);
    const std::size_t bodies = world.WBodyes.size();
    const std::size_t polylines = world.WPolyLineBodyes.size();
    const std::size_t faces = world.Relief->Faces.size();
    Create();
    EXPECT_EQ(world.WBodyes.size(), bodies) << c.text;
    EXPECT_EQ(world.WPolyLineBodyes.size(), polylines) << c.text;
    EXPECT_EQ(world.Relief->Faces.size(), faces) << c.text;
    EXPECT_EQ(form->WndTempPoints.size(), outline.size()) << c.text;
    EXPECT_EQ(form->OperationState, TOperationState::osEnd) << c.text;
  }
  EXPECT_TRUE(person->Messages().empty());
}

TEST_F(SceneCreateTest, SourcesAreNamedByTheirCountAndAnAreaInARoomTakesItsCentreAndTheUpwardNormal) {
  Open(2);
  for (int i = 0; i < 4; ++i) world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world));
  TBody* building = bodytest::AddBuilding(world, 60, 60, 90, 90, 0, 6);
  TFloor* storey = interiortest::AddPlainFloor(*building, interiortest::Rect(60, 60, 90, 90), 0, 3);
  TRoom* room = interiortest::AddRoom(*storey, interiortest::Rect(60, 60, 80, 80), "Цех", 3);
  world.LastSelectedRoom = room;
  // The outline's first click fell on the building's floor.
  Finished(Op::wAddSurfaceSound, 0, Square(65, 65, 5, 1.7));
  form->FirstPointBody = building;
  form->FirstPointFace = nullptr;
  Create();
  ASSERT_EQ(world.SoundCommander->Sounds.size(), 5u);
  const TSoundObj* area = world.SoundCommander->Sounds.back().get();
  EXPECT_EQ(area->Name, "ИШ-5");
  EXPECT_EQ(area->GeomTip, kSoundArea);
  EXPECT_EQ(area->ParentRoom, room);
  EXPECT_EQ(area->ParentFloor, storey);
  EXPECT_EQ(area->ParentBody, building);
  EXPECT_DOUBLE_EQ(area->ParentPoint.x, room->Centroid.x);
  EXPECT_DOUBLE_EQ(area->ParentPoint.y, room->Centroid.y);
  EXPECT_DOUBLE_EQ(area->ParentPoint.z, room->Centroid.z);
  EXPECT_DOUBLE_EQ(area->ParentNormal.x, 0);
  EXPECT_DOUBLE_EQ(area->ParentNormal.y, 0);
  EXPECT_DOUBLE_EQ(area->ParentNormal.z, 1);
  EXPECT_DOUBLE_EQ(area->Direction.z, 1);
  EXPECT_DOUBLE_EQ(area->ParentDeltaShift, 0.2);
  EXPECT_TRUE(area->KeepParentBody);
  // The surface lies on the room's floor, whatever height the outline was drawn at.
  const auto* surface = dynamic_cast<const TPolygonBody*>(area->Geometry);
  ASSERT_NE(surface, nullptr);
  for (const TXYZ& p : surface->InitialPerimeter) EXPECT_DOUBLE_EQ(p.z, room->Centroid.z);
  EXPECT_NE(std::find(room->Sounds.begin(), room->Sounds.end(), area), room->Sounds.end());
  EXPECT_TRUE(building->LinkedSounds.empty());
  EXPECT_TRUE(form->WndTempPoints.empty());
  EXPECT_EQ(form->OperationState, TOperationState::osBegin);
}

// An area drawn on a facade lies on it, faces where the facade faces and joins the building.
TEST_F(SceneCreateTest, AnAreaOnAFacadeTakesTheFacesNormalAndJoinsItsBody) {
  Open(2);
  TBody* building = bodytest::AddBuilding(world, 60, 60, 90, 90, 0, 6);
  TFace* facade = nullptr;
  // A face of the south facade, y = 60, facing -y.
  for (const auto& face : building->Faces) {
    face->SetNormal();
    bool onFacade = true;
    for (const auto& node : face->Nodes) onFacade = onFacade && std::abs(node.v->pnt.y - 60) < 1e-9;
    if (onFacade && std::abs(face->Normal.y + 1) < 1e-9 && facade == nullptr) facade = face.get();
  }
  ASSERT_NE(facade, nullptr);
  // The corner (70, 60, 4) lies on the edge between the facade's two triangles.
  Finished(Op::wAddSurfaceSound, 0,
           {MakeXYZ(65, 60, 1), MakeXYZ(70, 60, 1), MakeXYZ(70, 60, 4), MakeXYZ(65, 60, 4)});
  form->FirstPointBody = building;
  form->FirstPointFace = facade;
  Create();
  ASSERT_EQ(world.SoundCommander->Sounds.size(), 1u);
  const TSoundObj* area = world.SoundCommander->Sounds.back().get();
  EXPECT_EQ(area->Name, "ИШ-1");
  EXPECT_EQ(area->ParentRoom, nullptr);
  EXPECT_EQ(area->ParentBody, building);
  EXPECT_NEAR(area->ParentNormal.y, -1, 1e-9);
  EXPECT_NEAR(area->Direction.y, -1, 1e-9);
  EXPECT_NE(std::find(building->LinkedSounds.begin(), building->LinkedSounds.end(), area),
            building->LinkedSounds.end());
}

TEST_F(SceneCreateTest, AnAreaThatCannotLieWhereItWasDrawnIsRefusedWithAMessage) {
  Open(2);
  TBody* building = bodytest::AddBuilding(world, 60, 60, 90, 90, 0, 6);
  TFloor* storey = interiortest::AddPlainFloor(*building, interiortest::Rect(60, 60, 90, 90), 0, 3);
  world.LastSelectedRoom = interiortest::AddRoom(*storey, interiortest::Rect(60, 60, 80, 80), "Цех", 3);
  // Partly outside the selected room.
  Finished(Op::wAddSurfaceSound, 0, Square(75, 75, 10));
  form->FirstPointBody = building;
  Create();
  EXPECT_TRUE(world.SoundCommander->Sounds.empty());
  ASSERT_EQ(person->Messages().size(), 1u);
  EXPECT_EQ(person->Messages()[0], "Не удалось создать геометрию источника!");
  EXPECT_TRUE(form->WndTempPoints.empty());
  EXPECT_EQ(form->OperationState, TOperationState::osBegin);
}

// A cutting 2 m wide drawn over this coarse relief cannot have its outline laid into the surface:
// nothing is dug, the person is told why and the relief stays as it was.
TEST_F(SceneCreateTest, ACuttingThatCannotBeBuiltIsToldAndLeavesTheRelief) {
  Open(2);
  const std::string before = world.Relief->MakeBodyGeometry().GenFacesString();
  Finished(Op::wDrawPolygon, 2,
           {MakeXYZ(40, 40, 0), MakeXYZ(42, 40, 0), MakeXYZ(42, 60, 0), MakeXYZ(40, 60, 0)});
  Create();
  EXPECT_EQ(person->Messages(),
            std::vector<std::string>{"Не удалось создать границу полигона!\nОперация отменена!"});
  EXPECT_EQ(world.Relief->MakeBodyGeometry().GenFacesString(), before);
}

// A building whose walls are sloped too flat for its outline is not made, and the person is told.
TEST_F(SceneCreateTest, ABuildingSlopedTooFlatIsToldAndNotMade) {
  Open(2);
  const std::size_t bodies = world.WBodyes.size();
  Finished(Op::wDrawPolygon, 0, Square(60, 60, 10));
  SetRow(3, "10");
  {
    const testsupport::ScopedSeeingPerson eyes(*person, "slope-refused");
    Create();
    ASSERT_EQ(eyes.Boxes().size(), 1u);
    EXPECT_EQ(eyes.Boxes()[0].text, "Невозможно воссоздать уклон из-за пересечения граней!");
  }
  testsupport::KeepGrab(*form, "slope-refused-window");
  EXPECT_EQ(person->Messages(),
            std::vector<std::string>{"Невозможно воссоздать уклон из-за пересечения граней!"});
  EXPECT_EQ(world.WBodyes.size(), bodies);
}

// A screen of no height is not built: the person is told and no bare axis is left.
TEST_F(SceneCreateTest, AScreenWithoutHeightIsToldAndLeavesNoAxis) {
  Open(2);
  const std::size_t bodies = world.WBodyes.size();
  const std::size_t polylines = world.WPolyLineBodyes.size();
  Finished(Op::wDrawPolyline, 1, {MakeXYZ(10, 10, 0), MakeXYZ(40, 10, 0)});
  SetRow(0, "0");
  Create();
  EXPECT_EQ(person->Messages(), std::vector<std::string>{"Не удалось создать экран."});
  EXPECT_EQ(world.WBodyes.size(), bodies);
  EXPECT_EQ(world.WPolyLineBodyes.size(), polylines);
}

TEST_F(SceneCreateTest, AnOutlineFromADrawingReturnsToThePointerAndADrawnOneKeepsTheTool) {
  Open(2);
  Finished(Op::wDrawPolygon, 4, Square(20, 20, 10));
  Create();
  EXPECT_EQ(form->ActiveOperation, Op::wDrawPolygon);
  EXPECT_TRUE(form->GridPanel->isVisibleTo(form));
  EXPECT_EQ(form->GLSceneViewer1->cursor().shape(), Qt::CrossCursor);
  form->GLSceneViewer1->setCursor(Qt::ArrowCursor);
  form->SceneLocked = true;
  Finished(Op::wDrawPolygon, 4, Square(50, 20, 10));
  Create();
  EXPECT_EQ(form->ActiveOperation, Op::wDefault);
  EXPECT_FALSE(form->GridPanel->isVisibleTo(form));
  EXPECT_FALSE(form->SceneLocked);
}

TEST_F(SceneCreateTest, CancelThrowsAwayAnOutlineBeingDrawnOrFinished) {
  Open(2);
  for (const TOperationState state : {TOperationState::osInProcess, TOperationState::osEnd}) {
    Finished(Op::wDrawPolygon, 0, Square(20, 20, 10));
    form->OperationState = state;
    const std::size_t bodies = world.WBodyes.size();
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    EXPECT_TRUE(form->WndTempPoints.empty());
    EXPECT_EQ(form->OperationState, TOperationState::osBegin);
    EXPECT_EQ(world.WBodyes.size(), bodies);
    EXPECT_EQ(form->ActiveOperation, Op::wDrawPolygon) << "the tool stays";
  }
}

}  // namespace
