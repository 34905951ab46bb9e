#pragma once
// Fixtures of the tests that use a scene window through its widgets: one over a world of the test
// with builders that record what the window asks of them, and one shown on the screen with the
// program's own builders over a world of the recording shell. Each frees its window with the test.

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <memory>

#include "platform/ScriptedUserInteraction.h"
#include "views/kit/SceneShell.h"
#include "views/scene/SceneBuilders.h"
#include "views/scene/SceneView.h"
#include "views/scene/SceneViewTestSupport.h"
#include "world/Architect.h"
#include "support/Patience.h"

namespace scenetest {

// The world's box 0..100 m on every axis.
inline void SetHundredMetreBox(TWorld& world) {
  world.BoundBox = {MakeXYZ(0, 0, 0), MakeXYZ(100, 100, 100)};
  world.BoundDelta = 100;
}

class RecordedSceneWindowTest : public ::testing::Test {
 protected:
  RecordedSceneWindowTest() : builders(RecordingBuilders(log)) {}
  ~RecordedSceneWindowTest() override { CloseWindow(); }
  // A person who answers the window's questions as the test scripts them.
  void ScriptPerson() {
    auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
    person = scripted.get();
    ui = std::make_unique<platform::ScopedUserInteraction>(std::move(scripted));
  }
  void OpenWindow() { form = OpenSceneWindow(world, builders); }
  // A fixture with services of its own frees the window before letting them go.
  void CloseWindow() {
    if (!form) return;
    world.RemoveMirror(form.data());
    delete form.data();
  }

  TWorld world;
  TBuilderLog log;
  TSceneBuilders builders;
  platform::ScriptedUserInteraction* person = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> ui;
  QPointer<TSceneViewForm> form;
};

class ShownSceneWindowTest : public ::testing::Test {
 protected:
  ShownSceneWindowTest() : scoped(&shell) { SetSoftwareGlMessageShown(true); }
  ~ShownSceneWindowTest() override { CloseWindow(); }
  // The shell's world "A", 0..100 m, saved.
  void NewWorld() {
    world = shell.NewWorld("A");
    SetHundredMetreBox(*world);
    world->Saved = true;
  }
  // The window over the world without its grid, at that size, exposed on the screen.
  void Show(int width, int height) {
    form = OpenSceneWindow(*world, SceneBuilders());
    form->Tree.GLXYZGrid1->Visible = false;
    form->resize(width, height);
    form->show();
    ASSERT_TRUE(testsupport::WaitUntilShown(form));
  }
  // A fixture with services of its own frees the window before letting them go.
  void CloseWindow() {
    delete form;
    form = nullptr;
    DeleteClosedWindows();
  }

  RecordingShell shell;
  ScopedSceneShell scoped;
  TWorld* world = nullptr;
  TSceneViewForm* form = nullptr;
};

}  // namespace scenetest
