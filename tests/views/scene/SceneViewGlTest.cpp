// Scene windows shown on the test display and used as a person uses them: closing, clicking
// from one window into another, and the one message about software drawing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <memory>

#include "platform/ScriptedUserInteraction.h"
#include "views/scene/SceneView.h"
#include "views/scene/SceneViewTestSupport.h"
#include "views/scene/SceneViewer.h"
#include "support/Patience.h"

namespace {

// Runs real, shown windows against a recording shell and scripted answers, so that close events
// and mouse clicks travel through Qt as they do for a user. The shell owns the world, Show opens a
// window on it and waits until it is displayed, and ClickInto sends the click that activates a
// window. Tests then compare the world's ActiveWnd, the shell's call log and the script's list of
// questions. Closed windows are freed by posted events, so a test has to deliver these before it
// looks at a QPointer.
class SceneWindowTest : public ::testing::Test {
 protected:
  SceneWindowTest() : scoped(&shell, &guide) {
    auto ui = std::make_unique<platform::ScriptedUserInteraction>();
    script = ui.get();
    scopedUi = std::make_unique<platform::ScopedUserInteraction>(std::move(ui));
    // Marks the software drawing message as already shown, so that its box does not appear in
    // tests about something else; the last test turns this back.
    SetSoftwareGlMessageShown(true);
    world = shell.NewWorld("Квартал");
    world->BoundBox = {MakeXYZ(0, 0, 0), MakeXYZ(100, 100, 100)};
    world->BoundDelta = 100;
    world->Saved = true;
  }
  ~SceneWindowTest() override {
    // A window that closed during the test has left a null QPointer, and deleting null does
    // nothing. This body runs before the members are destroyed, so the windows go before the shell
    // frees their world.
    for (const QPointer<TSceneViewForm>& form : forms) delete form.data();
    scenetest::DeleteClosedWindows();
  }
  TSceneViewForm* Show() {
    TSceneViewForm* form = scenetest::OpenSceneWindow(*world, SceneBuilders());
    forms.emplace_back(form);
    form->show();
    EXPECT_TRUE(testsupport::WaitUntilShown(form));
    return form;
  }
  void ClickInto(TSceneViewForm* form) {
    QTest::mouseClick(form->GLSceneViewer1, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    QApplication::processEvents();
  }

  scenetest::RecordingShell shell;
  scenetest::RecordingGuide guide;
  // Declared after shell and guide because it takes their addresses and has to be destroyed before
  // them.
  ScopedSceneShell scoped;
  platform::ScriptedUserInteraction* script = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scopedUi;
  TWorld* world = nullptr;
  std::vector<QPointer<TSceneViewForm>> forms;
};

TEST_F(SceneWindowTest, TheCloseBoxOfTheLastWindowOfAnUnsavedWorldAsksAndCancelKeepsIt) {
  QPointer<TSceneViewForm> form = Show();
  world->Saved = false;
  script->QueueAnswer(platform::Answer::Cancel);
  form->close();
  // Delivering posted deletions here gives the next check its force: had Cancel still let the
  // window close, form would now be null.
  scenetest::DeleteClosedWindows();
  ASSERT_FALSE(form.isNull());
  EXPECT_TRUE(form->isVisible());
  ASSERT_EQ(script->Shown().size(), 1u);
  EXPECT_EQ(script->Shown()[0].text, "Сохранить изменения в проекте \"Квартал\"?");
  EXPECT_EQ(world->MirrorWindows.size(), 1u);
  EXPECT_EQ(shell.worlds.size(), 1u);

  script->QueueAnswer(platform::Answer::No);
  form->close();
  scenetest::DeleteClosedWindows();
  EXPECT_TRUE(form.isNull());
  EXPECT_TRUE(shell.worlds.empty()) << "the world closed with its last window";
}

TEST_F(SceneWindowTest, ClickingIntoASecondWindowMakesItActiveAndTheButtonsFollowItsCamera) {
  TSceneViewForm* first = Show();
  TSceneViewForm* second = Show();
  // The first window looks through its plan camera.
  first->GLSceneViewer1->SetCamera(first->Tree.GLCamera2);
  first->is2D = true;
  ClickInto(first);
  EXPECT_EQ(world->ActiveWnd, first);
  EXPECT_TRUE(shell.button2DDown);
  // Drops the calls of opening and of the first click, so that front() below belongs to the click
  // into the second window.
  shell.calls.clear();
  ClickInto(second);
  EXPECT_EQ(world->ActiveWnd, second);
  EXPECT_EQ(shell.activeWorld, world);
  EXPECT_FALSE(shell.button2DDown) << "3D down for the perspective window";
  ASSERT_FALSE(shell.calls.empty());
  EXPECT_EQ(shell.calls.front(), "SetActiveWorld");
  ClickInto(first);
  EXPECT_EQ(world->ActiveWnd, first);
  EXPECT_TRUE(shell.button2DDown);
}

TEST_F(SceneWindowTest, TwoWindowsShowTheSoftwareDrawingMessageOnceInABoxThatStopsNothing) {
  SetSoftwareGlMessageShown(false);
  TSceneViewForm* first = Show();
  TSceneViewForm* second = Show();
  if (!first->GLSceneViewer1->SoftwareRenderer()) GTEST_SKIP() << "drawn with hardware acceleration";
  int shown = 0;
  for (TSceneViewForm* window : {first, second})
    for (const QMessageBox* box : window->findChildren<QMessageBox*>())
      shown += box->isVisible() && box->text() == QString::fromUtf8(kSoftwareGlMessage) ? 1 : 0;
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the work goes on while it stands";
  EXPECT_TRUE(SoftwareGlMessageShown());
}

}  // namespace
