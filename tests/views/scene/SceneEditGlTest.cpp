// A real scene window under Xvfb edited as a person does: clicks on the drawn relief and facade
// (the point under the cursor read back from the depth buffer), Space, Escape and Delete.
#include <gtest/gtest.h>

#include <QImage>
#include <QStatusBar>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/MainWindowServices.h"
#include "platform/ScriptedUserInteraction.h"
#include "views/scene/SceneCamera.h"
#include "views/scene/SceneEditTestSupport.h"
#include "views/scene/SceneViewer.h"
#include "views/scene/SceneWindowFixtures.h"
#include "world/TracingFixtures.h"
#include "world/bodies/MeshElements.h"

namespace {

using Op = TWorldOperations;
using St = TOperationState;

class SceneEditWindowTest : public scenetest::ShownSceneWindowTest {
 protected:
  SceneEditWindowTest() {
    NewWorld();
    auto main = std::make_unique<scenetest::PointerMainWindow>();
    mainWindow = main.get();
    mainScope = std::make_unique<platform::ScopedMainWindowServices>(std::move(main));
  }
  ~SceneEditWindowTest() override { CloseWindow(); }
  void ShowWorld() {
    tracetest::AddFramedRelief(*world, 0, 0, 100, 100, 4, 4, tracetest::Flat);
    world->Relief->Visible = true;
    building = tracetest::AddBuilding(*world, MakeXYZ(40, 40, 0), MakeXYZ(60, 60, 20));
    building->Visible = true;
    scenetest::SetHundredMetreBox(*world);
    Show(640, 480);
    mainWindow->form = form;
  }
  // The viewer pixel of a world point after the frame it was drawn in.
  QPoint PixelOf(const TXYZ& p) {
    form->GLSceneViewer1->update();
    QCoreApplication::processEvents();
    form->GLSceneViewer1->grabFramebuffer();
    TVec3d pixel;
    EXPECT_TRUE(form->GLSceneViewer1->CurrentProjection().SceneToScreen(ToVec3d(form->PointToScene(p)), pixel));
    return QPoint(static_cast<int>(pixel.x + 0.5), static_cast<int>(pixel.y + 0.5));
  }
  void ClickAt(const TXYZ& p) { QTest::mouseClick(form->GLSceneViewer1, Qt::LeftButton, {}, PixelOf(p)); }
  void Grab(const char* name) {
    if (const char* dir = std::getenv("HG_GRAB_DIR")) form->grab().save(QString::fromUtf8(dir) + "/" + name);
  }

  scenetest::PointerMainWindow* mainWindow = nullptr;
  std::unique_ptr<platform::ScopedMainWindowServices> mainScope;
  TBody* building = nullptr;
};

TEST_F(SceneEditWindowTest, ThreePointsOnTheReliefAndSpaceMakeARectangleAndCtrlZTakesOneBack) {
  ShowWorld();
  form->SetCurrentCamera(1);
  form->CameraToPoint(MakeXYZ(50, 50, 0));
  form->ActiveOperation = Op::wDrawPolygon;
  form->OperationState = St::osBegin;
  form->GridPanel->show();
  for (const TXYZ& p : {MakeXYZ(10, 10, 0), MakeXYZ(30, 10, 0), MakeXYZ(30, 25, 0)}) ClickAt(p);
  ASSERT_EQ(form->WndTempPoints.size(), 3u);
  EXPECT_NEAR(form->WndTempPoints[1].x, 30, 0.5);
  EXPECT_NEAR(form->WndTempPoints[2].y, 25, 0.5);
  QTest::keyClick(form->GLSceneViewer1, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(form->WndTempPoints.size(), 2u);
  ClickAt(MakeXYZ(30, 25, 0));
  QTest::keyClick(form->GLSceneViewer1, Qt::Key_Space);
  ASSERT_EQ(form->WndTempPoints.size(), 4u);
  EXPECT_EQ(form->OperationState, St::osEnd);
  EXPECT_NEAR(form->WndTempPoints[3].x, 10, 0.5);
  EXPECT_NEAR(form->WndTempPoints[3].y, 25, 0.5);
  Grab("edit-rectangle.png");
  // Escape throws the finished outline away; the tool stays.
  QTest::keyClick(form->GLSceneViewer1, Qt::Key_Escape);
  EXPECT_TRUE(form->WndTempPoints.empty());
  EXPECT_EQ(form->OperationState, St::osBegin);
  EXPECT_EQ(form->ActiveOperation, Op::wDrawPolygon);
}

// The lengths measured along an outline leave the pointer's label and the status line once the
// outline is finished by the right click, once the object is made from it (the pointer then rests on «Создать», outside the scene), and once an
// outline is thrown away with «Отмена».
TEST_F(SceneEditWindowTest, TheMeasuredLengthsLeaveTheLabelAndTheStatusLineWithTheOutline) {
  auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
  platform::ScriptedUserInteraction* person = scripted.get();
  const platform::ScopedUserInteraction ui(std::move(scripted));
  ShowWorld();
  form->SetCurrentCamera(1);
  form->CameraToPoint(MakeXYZ(50, 50, 0));
  form->ActiveOperation = Op::wDrawPolyline;
  form->OperationState = St::osBegin;
  form->ShowSidePanel(true);
  form->FillSidePanel();
  const auto measured = [this] {
    const std::string label = form->Tree.MouseHUDText->Text().Text;
    const QString status = form->StatusBar1->currentMessage();
    return label.find("Общая длина") != std::string::npos ||
           status.contains(QString::fromUtf8("Общая длина"));
  };
  const auto drawRoad = [&] {
    ClickAt(MakeXYZ(10, 10, 0));
    ClickAt(MakeXYZ(30, 10, 0));
    // The pointer goes on: the next segment and the total are measured as it moves.
    const QPoint next = PixelOf(MakeXYZ(30, 25, 0));
    QTest::mouseMove(form->GLSceneViewer1, next);
    form->GLSceneViewer1->grabFramebuffer();
    QTest::mouseMove(form->GLSceneViewer1, next + QPoint(1, 0));
    // The label is written as the scene draws: wait for it as a person would look for it.
    ASSERT_TRUE(QTest::qWaitFor(measured, 60000)) << form->Tree.MouseHUDText->Text().Text;
    QTest::mouseClick(form->GLSceneViewer1, Qt::RightButton, {}, next);
    ASSERT_EQ(form->OperationState, St::osEnd);
    // The outline is finished: its lengths leave at once, before the pointer moves again.
    EXPECT_FALSE(measured()) << form->Tree.MouseHUDText->Text().Text;
  };
  drawRoad();
  const std::size_t bodies = world->WBodyes.size();
  // The relief is not flat enough to go without the question whether the road follows it.
  person->QueueAnswer(platform::Answer::No);
  QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
  ASSERT_EQ(world->WBodyes.size(), bodies + 1) << "the road is made";
  EXPECT_FALSE(measured()) << form->Tree.MouseHUDText->Text().Text << " | "
                           << form->StatusBar1->currentMessage().toStdString();
  Grab("edit-road-made.png");
  form->ActiveOperation = Op::wDrawPolyline;
  form->OperationState = St::osBegin;
  drawRoad();
  QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
  EXPECT_TRUE(form->WndTempPoints.empty());
  EXPECT_FALSE(measured());
}

TEST_F(SceneEditWindowTest, AClickOnAFacadePlacesASourceInFrontOfItAndDeleteAsksTheMainWindow) {
  ShowWorld();
  form->SetCurrentCamera(0);
  form->CameraToPoint(MakeXYZ(50, 50, 0));
  form->ActiveOperation = Op::wAddSound;
  form->OperationState = St::osBegin;
  // The facade that faces the camera: the one whose centre lies nearest to the eye.
  const TXYZ eye = form->SceneToPoint(ToVector3f(form->CurrentCamera().AbsolutePosition()));
  const TXYZ centres[] = {MakeXYZ(50, 40, 10), MakeXYZ(60, 50, 10), MakeXYZ(50, 60, 10), MakeXYZ(40, 50, 10)};
  TXYZ facade = centres[0];
  for (const TXYZ& c : centres)
    if (Distance3D(c, eye) < Distance3D(facade, eye)) facade = c;
  ClickAt(facade);
  ASSERT_EQ(world->SoundCommander->Sounds.size(), 1u);
  const TSoundObj& s = *world->SoundCommander->Sounds[0];
  EXPECT_EQ(s.ParentBody, building);
  // 0.1 m in front of the point the line of sight met, which lies on the facade clicked (a pixel
  // spans metres of a facade seen at a grazing angle).
  EXPECT_NEAR(Distance3D(s.PointGeometry()->pnt, s.ParentPoint), 0.1, 1e-6);
  EXPECT_LT(Distance3D(s.ParentPoint, facade), 5.0);
  EXPECT_EQ(form->ActiveOperation, Op::wAddSound);
  Grab("edit-source.png");
  form->ActiveOperation = Op::wDefault;
  QTest::keyClick(form->GLSceneViewer1, Qt::Key_Delete);
  EXPECT_EQ(mainWindow->ExecutedActions().back(), "DeleteSelected");
}

}  // namespace
