// The program started on the sample project as a person sees it: the main window strip and the
// scene window it opens on the project. Set HG_GRAB_DIR to keep the grabbed pictures.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QMessageBox>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <QPixmap>
#include <QPointer>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <set>

#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidgetItem>
#include "app/ActionCatalogue.h"
#include "app/MainFormTestSupport.h"
#include "core/VectorMath.h"
#include "project/ProjectTestSupport.h"
#include "core/Delone.h"
#include "exchange/DXFObject.h"
#include "factors/InsolationLib.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundCommander.h"
#include "platform/XmlDocument.h"
#include "support/EzdxfReader.h"
#include "views/inspector/GuideForm.h"
#include "views/inspector/GuideFormDriver.h"
#include "views/inspector/GuidePages.h"
#include "views/inspector/GuideTree.h"
#include "views/kit/WindowPlacement.h"
#include "views/scene/EditView.h"
#include "views/scene/SceneCamera.h"
#include "views/scene/SceneView.h"
#include "views/scene/SceneViewer.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Gap.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"
#include "world/selection/WorldSelection.h"
#include "support/Patience.h"

namespace {

using namespace mainformtest;

// How many colours the picture holds, up to the limit: a blank window has one or two.
int DistinctColours(const QImage& image, int limit = 50) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); y += 3) {
    for (int x = 0; x < image.width(); x += 3) {
      colours.insert(image.pixel(x, y));
      if (static_cast<int>(colours.size()) >= limit) return limit;
    }
  }
  return static_cast<int>(colours.size());
}

void Keep(const QPixmap& picture, const char* name) {
  if (const char* dir = std::getenv("HG_GRAB_DIR")) picture.save(QString::fromUtf8(dir) + "/" + name);
}

TEST(MainFormGl, TheSampleOpensInASceneWindowListedInTheChooser) {
  SetSoftwareGlMessageShown(true);
  MainFormFixture fixture;
  TMainForm& form = *fixture.form;
  // The program's own views: a scene window on the world.
  form.MakeWorldView = [&form](TWorld& world) { form.OpenSceneWindow(world); };
  ASSERT_TRUE(fixture.Start());
  form.resize(1400, form.sizeHint().height());
  form.show();
  const std::string sample = fixture.CopySample();
  ASSERT_TRUE(form.OpenWorld(sample));
  TWorld* world = form.ActiveWorld;
  ASSERT_NE(world, nullptr);
  ASSERT_EQ(world->MirrorWindows.size(), 1u);
  auto* view = dynamic_cast<TSceneViewForm*>(world->MirrorWindows[0]);
  ASSERT_NE(view, nullptr);
  QPointer<TSceneViewForm> guard(view);
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  EXPECT_EQ(form.WndComboBox->count(), 1);
  EXPECT_EQ(form.WndComboBox->itemText(0), QString::fromUtf8("Сцена:Квартал; окно #1"));
  EXPECT_EQ(form.windowTitle(), QString::fromStdString("Тишеград 3D: Квартал (" + sample + ")"));
  const QPixmap strip = form.grab();
  const QPixmap scene = view->grab();
  Keep(strip, "main-window.png");
  Keep(scene, "scene-window.png");
  EXPECT_GT(DistinctColours(strip.toImage()), 5) << "the strip shows its bars and buttons";
  EXPECT_GT(DistinctColours(scene.toImage()), 5) << "the scene shows the district";

  // Closing the world closes its window.
  form.CloseWorld(world);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_TRUE(guard.isNull() || !guard->isVisible());
  EXPECT_EQ(form.WndComboBox->count(), 0);
}

TEST(MainFormGl, TheTwoCameraButtonsSwitchTheSceneAndTheClosedProjectKeepsItsCamera) {
  SetSoftwareGlMessageShown(true);
  MainFormFixture fixture;
  TMainForm& form = *fixture.form;
  form.MakeWorldView = [&form](TWorld& world) { form.OpenSceneWindow(world); };
  ASSERT_TRUE(fixture.Start());
  form.show();
  const std::string sample = fixture.CopySample();
  ASSERT_TRUE(form.OpenWorld(sample));
  auto* view = dynamic_cast<TSceneViewForm*>(form.ActiveWorld->ActiveWnd);
  ASSERT_NE(view, nullptr);
  ASSERT_FALSE(view->is2D);
  QToolButton* button2D = form.ToolButton("Set2DScene");
  QToolButton* button3D = form.ToolButton("Set3DScene");
  ASSERT_NE(button2D, nullptr);
  ASSERT_NE(button3D, nullptr);

  QTest::mouseClick(button2D, Qt::LeftButton);
  EXPECT_TRUE(view->is2D);
  EXPECT_EQ(view->GLSceneViewer1->Camera(), view->Tree.CameraByIndex(1));
  EXPECT_TRUE(button2D->isChecked());
  EXPECT_FALSE(button3D->isChecked());
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  Keep(view->grab(), "scene-window-2d.png");

  QTest::mouseClick(button3D, Qt::LeftButton);
  EXPECT_FALSE(view->is2D);
  EXPECT_EQ(view->GLSceneViewer1->Camera(), view->Tree.CameraByIndex(0));
  EXPECT_TRUE(form.Action("Set3DScene")->isChecked());
  EXPECT_FALSE(form.Action("Set2DScene")->isChecked());

  // Closed in plan mode and saved on the question: the project keeps that camera.
  QTest::mouseClick(button2D, Qt::LeftButton);
  const TGLSCameraPosition camera = view->CameraPosition();
  EXPECT_TRUE(camera.is2D);
  form.ActiveWorld->Saved = false;
  fixture.person->QueueAnswer(platform::Answer::Yes);
  ASSERT_TRUE(form.CloseAllProjects(true));
  EXPECT_NE(ReadText(sample).find("<LastExtent>" + camera.ToString() + "</LastExtent>"), std::string::npos);
  EXPECT_NE(camera.FocalLength, -1.0F);
  // The buttons let go of the closed project's plan mode: they show what a new scene starts in.
  EXPECT_FALSE(button2D->isChecked());
  EXPECT_TRUE(button3D->isChecked());
  EXPECT_FALSE(form.Action("Set2DScene")->isChecked());
}

// The sample opened in a shown main window of 1280 × 800 pixels, with its scene window.
class SampleOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSoftwareGlMessageShown(true);
    form.MakeWorldView = [this](TWorld& world) { form.OpenSceneWindow(world); };
    ASSERT_TRUE(fixture.Start());
    form.resize(1280, 800);
    form.show();
    sample = fixture.CopySample();
    ASSERT_TRUE(form.OpenWorld(sample));
    world = form.ActiveWorld;
    // The display server activates the sample's scene window some time after it shows, and an
    // activated scene window makes itself the world's active view: wait for that here, or it
    // could arrive while a test opens another window and take the active view back.
    if (auto* scene = dynamic_cast<QWidget*>(world->ActiveWnd)) static_cast<void>(testsupport::WaitUntilActive(scene));
  }
  void TearDown() override { form.CloseAllProjects(false); }

  // A click on the object's node in the tree window.
  void SelectInTree(const TWorldBasis* object) {
    TGuideForm& guide = *form.GuideForm();
    TGuideNode* node = guide.Model().NodeOf(object);
    ASSERT_NE(node, nullptr);
    inspectortest::ClickGuideItem(*guide.TreeView1(), guide.TreeView1()->IndexOf(node));
    QApplication::processEvents();
  }
  void ClickTool(const char* tab, const std::string& command) { ClickToolInSightOrByArrow(form, tab, command); }
  TBody* FirstBuilding() const {
    for (const auto& body : world->WBodyes)
      if (body->BodyTip == kBodyBuilding && !body->Floors.empty()) return body.get();
    return nullptr;
  }

  // The window becomes the active one, as the display server makes it on a click into it.
  static void ActivateAsAClickDoes(QWidget& window) {
    window.activateWindow();
    ASSERT_TRUE(testsupport::WaitUntilActive(&window));
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }

  MainFormFixture fixture;
  TMainForm& form = *fixture.form;
  std::string sample;
  TWorld* world = nullptr;
};

TEST_F(SampleOnScreen, TheRoomsTabsFloorEditorButtonOpensTheStoreySelectedInTheTree) {
  TBody* building = FirstBuilding();
  ASSERT_NE(building, nullptr) << "the sample has a building with storeys";
  TFloor* floor = building->Floors.front().get();
  SelectInTree(floor);
  const std::size_t views = world->MirrorWindows.size();
  ClickTool("TabSheet2", kFloorEditorButton);
  ASSERT_EQ(world->MirrorWindows.size(), views + 1) << "the editor is a view of the world";
  auto* editor = dynamic_cast<TEditViewForm*>(world->MirrorWindows.back());
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->CurFloor, floor);
  EXPECT_EQ(editor->CurBody, building);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  Keep(editor->grab(), "floor-editor.png");
}

// The floor-plan editor, while active, has the tree show the world it edits; closed, it leaves the
// world's views, and the tree shows the scene window's world on.
TEST_F(SampleOnScreen, TheTreeShowsTheWorldWhileTheFloorEditorIsActiveAndAfterItCloses) {
  TBody* building = FirstBuilding();
  ASSERT_NE(building, nullptr);
  auto* scene = dynamic_cast<TSceneViewForm*>(world->ActiveWnd);
  ASSERT_NE(scene, nullptr);
  SelectInTree(building->Floors.front().get());
  ClickTool("TabSheet2", kFloorEditorButton);
  auto* editor = dynamic_cast<TEditViewForm*>(world->MirrorWindows.back());
  ASSERT_NE(editor, nullptr);
  QPointer<TEditViewForm> guard(editor);
  ASSERT_TRUE(testsupport::WaitUntilShown(editor));
  // The person clicks into the plan, which makes the editor the world's active view.
  QTest::mouseClick(editor->Surface, Qt::LeftButton, {}, editor->Surface->rect().topLeft() + QPoint(5, 5));
  ASSERT_TRUE(testsupport::WaitUntilActive(editor));
  TGuideForm& guide = *form.GuideForm();
  ASSERT_EQ(world->ActiveWnd, editor);
  ASSERT_FALSE(guide.Model().Roots.empty()) << "the tree shows the world the editor edits";
  EXPECT_EQ(guide.TreeView1()->model()->index(0, 0).data().toString(), QString::fromUtf8("Проект"));
  EXPECT_EQ(guide.Model().SenderWnd, editor);
  EXPECT_NE(guide.Model().NodeOf(building), nullptr);
  Keep(guide.grab(), "tree-with-floor-editor.png");

  editor->close();
  QApplication::processEvents();
  EXPECT_EQ(world->ActiveWnd, scene);
  EXPECT_EQ(std::count(world->MirrorWindows.begin(), world->MirrorWindows.end(), editor), 0);
  ASSERT_FALSE(guide.Model().Roots.empty()) << "the tree shows the world again";
  EXPECT_EQ(guide.TreeView1()->model()->index(0, 0).data().toString(), QString::fromUtf8("Проект"));
  EXPECT_EQ(guide.Model().SenderWnd, scene);
  for (int i = 0; i < 5 && !guard.isNull(); ++i)
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull()) << "the closed editor is freed";
  Keep(guide.grab(), "tree-after-floor-editor.png");
}

TEST_F(SampleOnScreen, TheSceneObjectsTabOpensASceneOfTheBuildingSelectedInTheTree) {
  TBody* building = FirstBuilding();
  ASSERT_NE(building, nullptr);
  SelectInTree(building);
  const std::size_t views = world->MirrorWindows.size();
  ClickTool("TabSheet1", "OpenBodyScene");
  ASSERT_EQ(world->MirrorWindows.size(), views + 1);
  auto* scene = dynamic_cast<TSceneViewForm*>(world->MirrorWindows.back());
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(scene->isVisible());
  EXPECT_EQ(scene->CurBody, building);
  EXPECT_EQ(world->ActiveWnd, scene);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  Keep(scene->grab(), "building-scene.png");
}

TEST_F(SampleOnScreen, AWindowsInsolationPointLooksOutOfItsWindowFromTheInsolationTab) {
  TGap* window = nullptr;
  for (const auto& body : world->WBodyes)
    for (const auto& floor : body->Floors)
      for (const auto& room : floor->Rooms)
        for (const auto& wall : room->RoomWalls)
          if (window == nullptr && !wall->Gaps.empty()) window = wall->Gaps.front().get();
  ASSERT_NE(window, nullptr) << "the sample has a room with a window";
  auto* scene = dynamic_cast<TSceneViewForm*>(world->ActiveWnd);
  ASSERT_NE(scene, nullptr);
  // The window's insolation point from the tab, then the view out of it.
  SelectInTree(window);
  ClickTool("TabSheet7", "AddGapInsolation");
  const int count = world->SolarManager->DiagrammsCount();
  ASSERT_GE(count, 1);
  TMeanSolarDiagramm* diagram = world->SolarManager->GetDiagramm(count - 1);
  ASSERT_EQ(diagram->GapObj, window);
  SelectInTree(diagram);
  ClickTool("TabSheet7", "SetInsolationWindowView");
  EXPECT_EQ(scene->GLSceneViewer1->Camera(), scene->Tree.CameraByIndex(2)) << "the camera that looks out of windows";
  const TSceneCamera camera = scene->CurrentCamera();
  EXPECT_EQ(camera.FocalLength(), 180.0F);
  const TXYZ eye = scene->PointToSceneXYZ(diagram->SolarPoint);
  EXPECT_NEAR(camera.AbsolutePosition().x, eye.x, 1e-4) << "the camera keeps single precision";
  EXPECT_NEAR(camera.AbsolutePosition().y, eye.y, 1e-4);
  EXPECT_NEAR(camera.AbsolutePosition().z, eye.z, 1e-4);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  Keep(scene->grab(), "view-out-of-window.png");
}

// The drawing side panel was shown for a line source when the person chose «Добавить точечный
// ИШ» in the main window: the source lands where the scene's read-out said when the click was
// made, the click into the scene window (which activates it) moving nothing under the pointer.
TEST_F(SampleOnScreen, APointSourceLandsWhereTheReadoutSaidAfterTheDrawingPanelWasShown) {
  auto* scene = dynamic_cast<TSceneViewForm*>(world->ActiveWnd);
  ASSERT_NE(scene, nullptr);
  ActivateAsAClickDoes(form);
  ClickTool("TabSheet3", "SetAddLineSound");
  ASSERT_TRUE(scene->GridPanel->isVisible()) << "the drawing panel of the line source";
  ClickTool("TabSheet3", "SetAddSound");
  for (int i = 0; i < 5; ++i) QApplication::processEvents();

  // A spot on the relief between the first and the second house, as the journey places one.
  TVec3d screen;
  ASSERT_TRUE(scene->GLSceneViewer1->CurrentProjection().SceneToScreen(
      ToVec3d(scene->PointToScene(MakeXYZ(120, 62, 0))), screen));
  const QPoint pixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
  ASSERT_TRUE(scene->GLSceneViewer1->rect().contains(pixel));
  // The pointer moved there: its event comes back from the display server a moment later.
  const QRegularExpression readoutText(QStringLiteral("x: (-?[0-9.]+)\\s+y: (-?[0-9.]+)"));
  QTest::mouseMove(scene->GLSceneViewer1, pixel);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return readoutText.match(scene->StatusBar1->currentMessage()).hasMatch(); }, 5000))
      << scene->StatusBar1->currentMessage().toStdString();
  const QString readout = scene->StatusBar1->currentMessage();
  const QRegularExpressionMatch said = readoutText.match(readout);
  const std::size_t sources = world->SoundCommander->Sounds.size();
  QTest::mousePress(scene->GLSceneViewer1, Qt::LeftButton, {}, pixel);
  ActivateAsAClickDoes(*scene);
  QTest::mouseRelease(scene->GLSceneViewer1, Qt::LeftButton, {}, pixel);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  ASSERT_EQ(world->SoundCommander->Sounds.size(), sources + 1);
  const TXYZ placed = world->SoundCommander->Sounds.back()->PointGeometry()->pnt;
  // The read-out is the depth drawn under the pointer, the source stands where the line of sight
  // meets the relief, a metre above it along its normal: at this grazing view the two lie a few
  // metres apart along the line of sight (the panel hiding under the pointer moved it 55 m).
  const TXYZ spot = MakeXYZ(said.captured(1).toDouble(), said.captured(2).toDouble(), 0);
  EXPECT_LT(Distance2D(placed, spot), 3.0)
      << readout.toStdString() << " placed at " << placed.x << ", " << placed.y;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->inherits("TSoundObjPropsForm")) window->close();
}

// The sample opened, drawn in its scene with the relief selected and saved unchanged is the same
// file: what the scene shows (the selected relief seen through) stays out of the project.
TEST_F(SampleOnScreen, TheSampleSavedUnchangedFromItsSceneIsTheSameFile) {
  const std::string before = ReadText(sample);
  ASSERT_NE(world->Relief, nullptr);
  const double alpha = world->Relief->Alfa;
  SelectInTree(world->Relief);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(world->Relief->Alfa, alpha) << "selected";
  SelectInTree(world->WBodyes.back().get());
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(world->Relief->Alfa, alpha) << "drawn again unselected";
  ActivateAsAClickDoes(form);
  QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(projecttest::FirstDifference(ReadText(sample), before), "");
}

// The program started with scene windows for its worlds, as a strip across the screen or as a
// window of its own size, and the sample opened: the sample's scene window, none on a failure.
TSceneViewForm* StartOnTheSample(MainFormFixture& fixture, bool asStrip) {
  TMainForm& form = *fixture.form;
  form.MakeWorldView = [&form](TWorld& world) { form.OpenSceneWindow(world); };
  if (!fixture.Start()) return nullptr;
  if (asStrip) {
    form.ShowAsStrip();
  } else {
    form.resize(1400, form.sizeHint().height());
    form.show();
  }
  if (!form.OpenWorld(fixture.CopySample())) return nullptr;
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  return dynamic_cast<TSceneViewForm*>(form.ActiveWorld->ActiveWnd);
}

// The screen's available area, and the frames of the windows as the person sees them.
QRect Area(const QWidget& window) { return windowplacement::ScreenArea(window); }
QRect Frame(const QWidget& window) { return windowplacement::FrameOf(window); }

TEST(MainFormGl, TheStripTheTreeAndTheSceneWindowOpenWithinReach) {
  SetSoftwareGlMessageShown(true);
  MainFormFixture fixture;
  TMainForm& form = *fixture.form;
  TSceneViewForm* view = StartOnTheSample(fixture, true);
  ASSERT_NE(view, nullptr);
  TGuideForm* tree = form.GuideForm();
  ASSERT_NE(tree, nullptr);
  ASSERT_TRUE(tree->isVisible());
  const QRect area = Area(form);
  // A window manager frames the windows when it gets round to them, and the program keeps each
  // in its place as it is framed: the test looks once they stand.
  const auto standing = [&] {
    const QRect strip = Frame(form);
    const QRect guide = Frame(*tree);
    const QRect scene = Frame(*view);
    return strip.topLeft() == area.topLeft() && strip.width() == area.width() &&
           guide.top() == strip.bottom() + 1 && guide.bottom() == area.bottom() &&
           scene.top() == strip.bottom() + 1 && area.contains(scene);
  };
  EXPECT_TRUE(testsupport::WaitUntil(standing));
  const QRect strip = Frame(form);
  // The strip across the top of the screen.
  EXPECT_EQ(strip.top(), area.top());
  EXPECT_EQ(strip.left(), area.left());
  EXPECT_EQ(strip.width(), area.width());
  // The tree at the left below it, as wide as the settings say, down to the screen's bottom.
  const QRect guide = Frame(*tree);
  EXPECT_EQ(guide.top(), strip.bottom() + 1);
  EXPECT_EQ(guide.left(), area.left());
  EXPECT_EQ(tree->width(), std::max(form.Settings.GuideFormWidth, tree->minimumSizeHint().width()));
  EXPECT_EQ(guide.bottom(), area.bottom());
  // The scene window beside it: its title bar below the strip, all of it on the screen.
  const QRect scene = Frame(*view);
  EXPECT_EQ(scene.top(), strip.bottom() + 1);
  EXPECT_GT(scene.left(), guide.right());
  EXPECT_TRUE(area.contains(scene)) << scene.x() << " " << scene.y() << " " << scene.width() << " " << scene.height();
  // So are the windows a person opens afterwards, the point's window among them.
  TWorld& world = *form.ActiveWorld;
  ASSERT_FALSE(world.SoundCommander->Microfs.empty());
  AddToSelection(world, world.SoundCommander->Microfs.front().get(), false, true);
  form.Action("OpenMicrof")->trigger();
  QWidget* point = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->inherits("TMicrofObjPropsForm")) point = window;
  ASSERT_NE(point, nullptr);
  // Below the strip, in front of the main window: not over its menus.
  const QRect workArea = windowplacement::AreaBelow(form);
  EXPECT_TRUE(workArea.contains(Frame(*point))) << Frame(*point).x() << ", " << Frame(*point).y() << " "
                                                << Frame(*point).width() << " x " << Frame(*point).height();
  point->close();
  Keep(form.grab(), "strip.png");
}

// The part of the viewer the world's bounds take: the box of their corners' pixels.
QRectF ShownBounds(TSceneViewForm& view) {
  const std::array<TXYZ, 2> box = view.FullExtentBox();
  const TSceneProjection projection = view.ViewerServices().CurrentProjection();
  QRectF shown;
  for (int i = 0; i < 8; ++i) {
    const TXYZ corner = MakeXYZ(box[i & 1].x, box[(i >> 1) & 1].y, box[(i >> 2) & 1].z);
    TVec3d screen;
    if (!projection.SceneToScreen(ToVec3d(view.PointToScene(corner)), screen)) return {};
    shown |= QRectF(screen.x, screen.y, 0.01, 0.01);
  }
  return shown;
}

// The world's bounds are all in the viewer and reach from its middle most of the way to its
// edges.
::testing::AssertionResult Fitted(TSceneViewForm& view) {
  const QRectF shown = ShownBounds(view);
  const QRectF viewer(0, 0, view.GLSceneViewer1->width(), view.GLSceneViewer1->height());
  const QPointF middle = viewer.center();
  const double reach = std::max({(middle.x() - shown.left()) / middle.x(), (shown.right() - middle.x()) / middle.x(),
                                 (middle.y() - shown.top()) / middle.y(), (shown.bottom() - middle.y()) / middle.y()});
  if (viewer.contains(shown) && reach > 0.85) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the bounds take " << shown.width() << " x " << shown.height() << " at "
                                       << shown.x() << ", " << shown.y() << " of " << viewer.width() << " x "
                                       << viewer.height() << ", reaching " << reach << " of the way to the edges";
}

TEST(MainFormGl, OpeningAProjectAndFullSizeShowTheWholeWorld) {
  SetSoftwareGlMessageShown(true);
  MainFormFixture fixture;
  TMainForm& form = *fixture.form;
  TSceneViewForm* view = StartOnTheSample(fixture, false);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(Fitted(*view)) << "on opening";
  Keep(view->grab(), "scene-first-sight.png");
  // Turned away and far out with the wheel, then "Полный размер" on the tool bar.
  for (int i = 0; i < 8; ++i) {
    QWheelEvent wheel(QPointF(50, 50), view->GLSceneViewer1->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->GLSceneViewer1, &wheel);
  }
  EXPECT_FALSE(Fitted(*view));
  QToolButton* full = form.ToolButton("ZoomToFullExtent");
  ASSERT_NE(full, nullptr);
  QTest::mouseClick(full, Qt::LeftButton);
  EXPECT_TRUE(Fitted(*view)) << "after Полный размер in 3D";
  QTest::mouseClick(form.ToolButton("Set2DScene"), Qt::LeftButton);
  EXPECT_TRUE(Fitted(*view)) << "the plan camera was fitted with it";
}

TEST(MainFormGl, DrawingWithoutAccelerationIsToldOnceWithoutStoppingTheLoading) {
  MainFormFixture fixture;
  SetSoftwareGlMessageShown(false);
  TMainForm& form = *fixture.form;
  TSceneViewForm* view = StartOnTheSample(fixture, false);
  ASSERT_NE(view, nullptr) << "the opening went on while the box stood";
  if (!view->GLSceneViewer1->SoftwareRenderer()) GTEST_SKIP() << "drawn with hardware acceleration";
  QPointer<QMessageBox> box = view->findChild<QMessageBox*>("SoftwareGlMessage");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return box != nullptr && box->isVisible(); }));
  ASSERT_NE(box, nullptr);
  // Shown once the scene window is active, in front of it, where the person sees it.
  EXPECT_TRUE(testsupport::WaitUntilActive(box)) << "the note is in front of the scene window";
  Keep(form.grab(), "software-gl-note-strip.png");
  Keep(box->grab(), "software-gl-note.png");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(box->text(), QString::fromUtf8(kSoftwareGlMessage));
  QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  form.ActiveWorld->Saved = true;
  fixture.person->QueueAnswer(platform::Answer::Yes);  // "Вы уверены, что хотите выйти из программы?"
  ASSERT_TRUE(form.FormClose());

  // The next start remembers that it was told.
  SetSoftwareGlMessageShown(false);
  MainFormFixture next;
  next.folders = fixture.folders;
  ASSERT_TRUE(next.Start());
  EXPECT_TRUE(SoftwareGlMessageShown());
}

// The viewer's pixel of a world point in the frame last drawn.
QPoint PixelOf(TSceneViewForm& view, const TXYZ& p) {
  view.GLSceneViewer1->update();
  QApplication::processEvents();
  view.GLSceneViewer1->grabFramebuffer();
  TVec3d pixel;
  EXPECT_TRUE(view.ViewerServices().CurrentProjection().SceneToScreen(ToVec3d(view.PointToScene(p)), pixel));
  return QPoint(static_cast<int>(pixel.x + 0.5), static_cast<int>(pixel.y + 0.5));
}

TEST(MainFormGl, ANoiseMapOutlinedInThePerspectiveViewClosesAndSaysWhereTheGroundHidesIt) {
  SetSoftwareGlMessageShown(true);
  MainFormFixture fixture;
  TMainForm& form = *fixture.form;
  TSceneViewForm* view = StartOnTheSample(fixture, true);
  ASSERT_NE(view, nullptr);
  TWorld& world = *form.ActiveWorld;
  for (const auto& field : world.DeloneList) field->Visible = false;
  ClickToolInSightOrByArrow(form, "TabSheet3", "SetAddHorDelone");
  fixture.person->QueueInput("1.5");  // "Введите высоту поля в метрах"
  fixture.person->QueueInput("5");    // "Введите шаг триангуляции в метрах"
  fixture.person->QueueBuildOption(0);
  // The corners of 20...280 m clicked where the person sees them on the ground, which rises
  // from 0.13 m to 3 m; from this side a building's roof hides the first corner, and the click
  // there finds the roof.
  const std::array corners{MakeXYZ(20, 20, 0.13), MakeXYZ(280, 20, 0.13), MakeXYZ(280, 280, 3), MakeXYZ(20, 280, 3)};
  std::vector<QPoint> pixels;
  for (const TXYZ& corner : corners) pixels.push_back(PixelOf(*view, corner));
  for (const QPoint& pixel : pixels) QTest::mouseClick(view->GLSceneViewer1, Qt::LeftButton, {}, pixel);
  ASSERT_EQ(view->WndTempPoints.size(), 4u);
  ASSERT_GT(view->FirstPointSeen.z, 10) << "the first click found a roof";
  const std::size_t fields = world.DeloneList.size();
  QTest::mouseClick(view->GLSceneViewer1, Qt::LeftButton, {}, pixels.front());
  ASSERT_EQ(world.DeloneList.size(), fields + 1) << "the click on the first corner closed the outline";
  const TDelone& map = *world.DeloneList.back();
  // Calculated at every node, yet north of y = 182.5 the ground stands above 1.5 m.
  const std::vector<std::string> messages = fixture.Messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().rfind("Поле " + map.Name + " на высоте 1.5 м местами лежит ниже поверхности рельефа", 0), 0u)
      << messages.back();
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
  Keep(view->grab(), "map-under-ground.png");
}

// «Топооснова» of the object tree window follows the active project, as a person sees it in the
// program on the screen: with the sample showing a drawing of its own, a new project made on
// another drawing lists that drawing, a click on a layer's eye switches that project's layer (the
// sample's stays), switching scene windows switches the page, and the new project saves its
// layers as the person left them.
class UnderlaysOnScreen : public SampleOnScreen {
 protected:
  // The display server activates a scene window some time after it shows, and the activated
  // window makes its world the active one: wait for that.
  static void WaitActive(TWorld& project) {
    if (auto* scene = dynamic_cast<QWidget*>(project.ActiveWnd))
      static_cast<void>(testsupport::WaitUntilActive(scene));
    QApplication::processEvents();
  }
  UnderlayPageWidget& Page() {
    TGuideForm& guide = *form.GuideForm();
    QTabBar* bar = guide.PageControl1()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    return *guide.TopoPage();
  }
  // The captions under the root of the page: its drawings.
  std::vector<std::string> Drawings() {
    UnderlayTreeView& tree = *Page().Tree();
    std::vector<std::string> names;
    if (tree.topLevelItemCount() == 0) return names;
    for (int k = 0; k < tree.topLevelItem(0)->childCount(); ++k)
      names.push_back(tree.topLevelItem(0)->child(k)->text(0).toStdString());
    return names;
  }
  // The layer's item under the drawing's, the drawing's item opened by its arrow.
  QTreeWidgetItem* LayerItem(const std::string& layer) {
    UnderlayTreeView& tree = *Page().Tree();
    QTreeWidgetItem* drawingItem = tree.topLevelItem(0)->child(0);
    if (!drawingItem->isExpanded()) {
      // The arrow left of the drawing's caption opens it.
      const QRect rect = tree.visualItemRect(drawingItem);
      QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                        QPoint(rect.left() - tree.indentation() / 2, rect.center().y()));
    }
    for (int k = 0; k < drawingItem->childCount(); ++k)
      if (drawingItem->child(k)->text(0).toStdString() == layer) return drawingItem->child(k);
    return nullptr;
  }
  // A click on the layer's caption, then on its eye.
  void ClickEye(const std::string& layer) {
    UnderlayTreeView& tree = *Page().Tree();
    QTreeWidgetItem* item = LayerItem(layer);
    ASSERT_NE(item, nullptr) << layer;
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
    item = LayerItem(layer);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.StatePictureRect(item).center());
    QApplication::processEvents();
  }
  // The chooser of windows set to the scene window of the world, from the keyboard.
  void ChooseSceneOf(TWorld& project) {
    QComboBox& chooser = *form.WndComboBox;
    for (int step = 0; step < chooser.count() && form.ActiveWorld != &project; ++step) {
      chooser.setFocus();
      QTest::keyClick(&chooser, chooser.currentIndex() + 1 < chooser.count() ? Qt::Key_Down : Qt::Key_Up);
      WaitActive(project);
    }
  }
  static const TLayer* LayerNamed(const TWorld& project, const std::string& name) {
    for (const TLayer& layer : project.DXFList.at(0)->Layers)
      if (layer.LayerName == name) return &layer;
    return nullptr;
  }
};

TEST_F(UnderlaysOnScreen, ThePageFollowsTheActiveProjectAndSwitchesItsLayers) {
  const fs::path plan = testsupport::SourceDir() / "tests/exchange/fixtures/plan-r2018.dxf";
  fixture.person->QueueFileName(plan.string());
  form.Action("LoadDXF")->trigger();
  ASSERT_EQ(world->DXFList.size(), 1U);
  EXPECT_EQ(Drawings(), std::vector<std::string>{"plan-r2018.dxf"});

  // A new project on another drawing.
  const fs::path curves = fixture.projects / "curves.dxf";
  testsupport::WriteDxfWithEzdxf("curves", "R2018", curves);
  fixture.person->QueueAnswer(platform::Answer::Yes);
  fixture.person->QueueFileName(curves.string());
  form.Action("Action1")->trigger();
  TWorld* made = form.ActiveWorld;
  ASSERT_NE(made, world);
  ASSERT_EQ(made->DXFList.size(), 1U);
  WaitActive(*made);
  EXPECT_EQ(Drawings(), std::vector<std::string>{"curves.dxf"}) << "the page shows the new project's drawing";
  Keep(form.GuideForm()->grab(), "topo-new-project.png");

  ClickEye("Контуры");
  EXPECT_FALSE(LayerNamed(*made, "Контуры")->Visible) << "the eye switches the new project's layer";
  for (const TLayer& layer : world->DXFList.at(0)->Layers) EXPECT_TRUE(layer.Visible) << layer.LayerName;

  ChooseSceneOf(*world);
  ASSERT_EQ(form.ActiveWorld, world);
  EXPECT_EQ(Drawings(), std::vector<std::string>{"plan-r2018.dxf"})
      << "the sample's scene shows the sample's";
  ClickEye("Дороги");
  EXPECT_FALSE(LayerNamed(*world, "Дороги")->Visible);
  Keep(form.GuideForm()->grab(), "topo-sample.png");
  ChooseSceneOf(*made);
  ASSERT_EQ(form.ActiveWorld, made);
  EXPECT_EQ(Drawings(), std::vector<std::string>{"curves.dxf"});

  // Saved as the person left it: only the layer switched off is off.
  const fs::path saved = fixture.projects / "curves.hgw";
  fixture.person->QueueFileName(saved.string());
  form.Action("SaveProject")->trigger();
  ASSERT_TRUE(fs::exists(saved));
  platform::XmlDocument doc;
  ASSERT_TRUE(doc.LoadFile(saved.string()));
  int layers = 0;
  for (platform::XmlElement layer : doc.DocumentElement().FirstChild("DXFs").FirstChild("DXF").Children()) {
    if (layer.Name() != "Layer") continue;
    ++layers;
    const std::string name(layer.FirstChild("LayerName").Text());
    EXPECT_EQ(layer.FirstChild("visible").Text(), name == "Контуры" ? "0" : "-1") << name;
  }
  EXPECT_GE(layers, 3);
}

}  // namespace
