// The main window's camera bookmark drop-downs, the zoom steps and the video command's caption,
// worked as a person does, over a fake scene window with cameras.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <deque>

#include "app/MainFormTestSupport.h"
#include "support/WindowGrab.h"
#include "support/Patience.h"

namespace {

using namespace mainformtest;

// Both positions derive from x: for x = 5 the camera is at (5, 5, 40) and its target at (5, 0, 0),
// so bookmarks made with different x differ in place as well as in focal length.
TGLSCameraPosition Camera(bool is2D, float focal, double x) {
  TGLSCameraPosition position;
  position.is2D = is2D;
  position.FocalLength = focal;
  position.CamPos = MakeXYZ(x, x, 40);
  position.TargetPos = MakeXYZ(x, 0, 0);
  return position;
}

class MainFormSceneCommands : public ::testing::Test, public MainFormFixture {
 protected:
  // The hook is installed before a test opens a world, because the world's scene window is made
  // through it.
  MainFormSceneCommands() {
    // Every world gets a scene window of its own.
    form->MakeWorldView = [this](TWorld& world) {
      // The world keeps this address as mirror and active window, so the element must not move
      // when a later world adds another view.
      commandtest::CameraView& view = views.emplace_back();
      world.AddMirror(&view);
      view.world = &world;
      world.ActiveWnd = &view;
    };
  }
  // Members of this class are destroyed before the base fixture's, so views would go while the
  // form's worlds still point into it; dropping the form first keeps those pointers valid.
  ~MainFormSceneCommands() override { form.reset(); }

  // Opens the drop-down of the button and clicks the item at that position of its menu.
  void ChooseFromDropDown(QToolButton* button, int item, const char* grab = nullptr) {
    QMenu* menu = button->menu();
    // Queued before the click below: if the click stays inside the open menu's event loop, the
    // timer still fires there and picks the item.
    QTimer::singleShot(0, menu, [menu, item, grab] {
      testsupport::WaitUntilShown(menu);
      if (grab != nullptr) testsupport::KeepGrab(*menu, grab);
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(item)).center());
    });
    QTest::mouseClick(button, Qt::LeftButton);
    // The item's command runs once its menu has closed.
    QCoreApplication::processEvents();
  }

  // Joins object name and text, as in "Bk0:Двор", so one comparison covers numbering, caption and
  // order.
  static QStringList Captions(const QMenu* menu) {
    QStringList captions;
    for (const QAction* action : menu->actions()) captions << action->objectName() + ":" + action->text();
    return captions;
  }

  // The view of the world opened last; at least one world must have been opened, since back() on
  // an empty deque is undefined.
  commandtest::CameraView& view() { return views.back(); }

  // A deque, because emplace_back leaves references to its existing elements valid, which a
  // growing vector would not.
  std::deque<commandtest::CameraView> views;
};

}  // namespace

TEST_F(MainFormSceneCommands, TheBookmarkDropDownsListTheBookmarksAndApplyOrDeleteTheChosenOne) {
  ASSERT_TRUE(Start());
  form->show();
  EXPECT_FALSE(form->SelectBookmarkBtn->isEnabled());
  EXPECT_FALSE(form->DeleteBookmarkBtn->isEnabled());
  ASSERT_TRUE(form->OpenWorld(WriteSmallProject("закладки")));
  EXPECT_FALSE(form->SelectBookmarkBtn->isEnabled());
  TWorld* world = form->ActiveWorld;
  world->CameraBookmarks.AddBookmark("Двор", Camera(false, 80, 5));
  world->CameraBookmarks.AddBookmark("План", Camera(true, 3, 9));
  // The bookmarks went straight into the world's list, so the menus and buttons are refreshed by
  // hand.
  form->FillBookmarks();
  EXPECT_TRUE(form->SelectBookmarkBtn->isEnabled());
  EXPECT_TRUE(form->DeleteBookmarkBtn->isEnabled());
  EXPECT_EQ(Captions(form->BookmarksPopupMenu), (QStringList{"Bk0:Двор", "Bk1:План"}));
  EXPECT_EQ(Captions(form->DeleteBookmarksPopupMenu), (QStringList{"DelBk0:Двор", "DelBk1:План"}));

  testsupport::KeepGrab(*form, "main-window-bookmarks");
  // Item 1 is "План", stored as 2D with focal length 3, which the view and the Set2DScene check
  // mark must then show.
  ChooseFromDropDown(form->SelectBookmarkBtn, 1, "bookmark-menu");
  EXPECT_EQ(view().current.FocalLength, 3.0F);
  EXPECT_TRUE(view().is2D);
  EXPECT_TRUE(form->Action("Set2DScene")->isChecked());

  // Deleting asks; the menus follow the answer.
  person->QueueAnswer(platform::Answer::Yes);
  ChooseFromDropDown(form->DeleteBookmarkBtn, 0);
  // The remaining bookmark is renumbered from Bk1 to Bk0, which is why the second deletion picks
  // item 0 again.
  EXPECT_EQ(Captions(form->BookmarksPopupMenu), QStringList{"Bk0:План"});
  EXPECT_FALSE(world->Saved);
  person->QueueAnswer(platform::Answer::Yes);
  ChooseFromDropDown(form->DeleteBookmarkBtn, 0);
  EXPECT_FALSE(form->SelectBookmarkBtn->isEnabled());
  EXPECT_FALSE(form->DeleteBookmarkBtn->isEnabled());
  EXPECT_TRUE(form->BookmarksPopupMenu->actions().isEmpty());
}

TEST_F(MainFormSceneCommands, AProjectOpensWithTheViewItWasSavedWith) {
  ASSERT_TRUE(Start());
  // Of the stored fields, the leading -1 comes back as 2D, the fourth, 300, as the camera's z, and
  // the last, 50, as the focal length.
  ASSERT_TRUE(form->OpenWorld(WriteSmallProject(
      "вид", "<Name>Вид</Name><LastExtent>-1:10.000:20.000:300.000:10.000:20.000:0.000:50.000</LastExtent>")));
  EXPECT_TRUE(view().is2D);
  EXPECT_FLOAT_EQ(view().current.FocalLength, 50.0F);
  EXPECT_DOUBLE_EQ(view().current.CamPos.z, 300.0);
  // Without a stored view the scene window keeps its own camera.
  ASSERT_TRUE(form->OpenWorld(WriteSmallProject("без-вида")));
  // The second world added its own view, so view() now means that one, and an empty appliedIn2D
  // shows no camera was applied to it.
  ASSERT_EQ(views.size(), 2u);
  EXPECT_FALSE(view().appliedIn2D.has_value());
}

TEST_F(MainFormSceneCommands, TheZoomStepMenuAndTheVideoCaption) {
  ASSERT_TRUE(Start());
  form->show();
  ASSERT_TRUE(form->OpenWorld(WriteSmallProject("масштаб")));
  const QList<QAction*> steps = form->MainPopupMenu->actions();
  ASSERT_EQ(steps.size(), 4);
  EXPECT_EQ(steps[0]->text(), "25%");
  EXPECT_TRUE(steps[0]->isChecked());
  EXPECT_EQ(steps[3]->text(), "95%");
  steps[3]->trigger();
  EXPECT_TRUE(steps[3]->isChecked());
  EXPECT_FALSE(steps[0]->isChecked());
  QTest::mouseClick(form->ToolButton("ZoomInScene"), Qt::LeftButton, {}, QPoint(4, 4));
  form->Action("ZoomOutScene")->trigger();
  // Both commands use the checked step, with the sign giving the direction: 95 for in, -95 for
  // out.
  EXPECT_EQ(view().zooms, (std::vector<double>{95, -95}));

  QAction* video = form->Action("StartVideoCapture");
  video->trigger();
  EXPECT_EQ(video->text(), QString::fromUtf8("Выключить запись видео"));
  EXPECT_EQ(video->property("image").toInt(), 40);
  // The recording ended on its own.
  form->VideoCaptureEnded();
  EXPECT_EQ(video->text(), QString::fromUtf8("Включить запись видео"));
  EXPECT_EQ(video->property("image").toInt(), 39);
  // With the start made to fail, the command must keep the caption that offers to switch recording
  // on.
  view().startSucceeds = false;
  video->trigger();
  EXPECT_EQ(video->text(), QString::fromUtf8("Включить запись видео"));
}
