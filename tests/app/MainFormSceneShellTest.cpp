// What a scene window asks of the main window: the dialogs of the source and of the calculation
// point selected with a double click.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <vector>

#include "app/MainFormTestSupport.h"
#include "app/main.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/NoiseLib.h"
#include "views/dialogs/MicrofObjProps.h"
#include "views/dialogs/SoundObjProps.h"
#include "views/scene/SceneEditTestSupport.h"
#include "views/kit/SceneShell.h"
#include "views/scene/SceneView.h"
#include "world/Architect.h"

namespace {

using namespace mainformtest;

class MainFormSceneShell : public ::testing::Test, public MainFormFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(Start()); }
  void TearDown() override { form->CloseAllProjects(false); }

  static TSoundObjPropsForm* ShownSoundDialog(const TSoundObj* sound) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = dynamic_cast<TSoundObjPropsForm*>(widget);
      if (dialog != nullptr && dialog->Sound() == sound && dialog->isVisible()) return dialog;
    }
    return nullptr;
  }
  static TMicrofObjPropsForm* ShownPointDialog(const TMicrofObj* point) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = dynamic_cast<TMicrofObjPropsForm*>(widget);
      if (dialog != nullptr && dialog->Microf() == point && dialog->isVisible()) return dialog;
    }
    return nullptr;
  }
};

TEST_F(MainFormSceneShell, ADoubleClickedSourceOrPointOpensItsOwnDialog) {
  ASSERT_TRUE(form->OpenWorld(WriteSmallProject("small")));
  TWorld& world = *form->ActiveWorld;
  TSoundObj* sound = world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world));
  ISceneShell& shell = *form;

  // Nothing selected: no dialog, no message.
  shell.OpenSoundProps();
  EXPECT_EQ(ShownSoundDialog(sound), nullptr);

  world.LastSelected = sound;
  shell.OpenSoundProps();
  TSoundObjPropsForm* dialog = ShownSoundDialog(sound);
  ASSERT_NE(dialog, nullptr);
  // A second double click brings the same dialog back.
  shell.OpenSoundProps();
  EXPECT_EQ(ShownSoundDialog(sound), dialog);
  delete dialog;

  // With a source selected, the point dialog's command opens nothing and tells nothing.
  shell.OpenMicrofProps();
  EXPECT_TRUE(Messages().empty());

  world.SoundCommander->Microfs.push_back(std::make_unique<TMicrofObj>(&world));
  TMicrofObj* point = world.SoundCommander->Microfs.back().get();
  EXPECT_EQ(ShownPointDialog(point), nullptr);
  world.LastSelected = point;
  shell.OpenMicrofProps();
  TMicrofObjPropsForm* pointDialog = ShownPointDialog(point);
  ASSERT_NE(pointDialog, nullptr);
  delete pointDialog;
  // The source's dialog opens only for a selected source.
  shell.OpenSoundProps();
  EXPECT_EQ(ShownSoundDialog(sound), nullptr);
}

// Two projects open, each with its scene window: a copy started in the window of the active world
// is taken over by the other world's window when the mouse moves over it; Escape in the copying
// window withdraws it there too, and a paste there brings the building into that world and ends
// the copy where it began.
class MainFormCrossWorldCopy : public MainFormSceneShell {
 protected:
  void SetUp() override {
    MainFormSceneShell::SetUp();
    form->MakeWorldView = [this](TWorld& world) {
      TSceneViewForm* window = scenetest::OpenSceneWindow(world, scenetest::RecordingBuilders(log));
      auto viewer = std::make_unique<scenetest::FakeViewerServices>(*window);
      window->SetViewerServices(viewer.get());
      viewers.push_back(std::move(viewer));
      windows.push_back(window);
    };
    ASSERT_TRUE(form->OpenWorld(WriteSmallProject("a")));
    ASSERT_TRUE(form->OpenWorld(WriteSmallProject("b")));
    ASSERT_EQ(windows.size(), 2u);
    a = windows[0];
    b = windows[1];
    for (TSceneViewForm* window : windows) window->CurWorld->BoundBox = {MakeXYZ(-50, -50, -50), MakeXYZ(150, 150, 150)};
    const TAXYZ plan{MakeXYZ(10, 10, 0), MakeXYZ(20, 10, 0), MakeXYZ(20, 20, 0), MakeXYZ(10, 20, 0)};
    house = a->CurWorld->AddSimpleHouse(0, 9, 90, plan, "дом");
    ASSERT_NE(house, nullptr);
  }
  void TearDown() override {
    // The windows go with their worlds; their viewer answers after them.
    MainFormSceneShell::TearDown();
    viewers.clear();
  }
  // Copies the house in world A's window, A being the main window's active world.
  void CopyTheHouseInA() {
    form->SetActiveWorld(a->CurWorld);
    a->CurWorld->ActiveWnd = a;
    a->CurWorld->LastSelectedBody = house;
    a->CurWorld->Selection = {house};
    a->EditCopy1->trigger();
    ASSERT_EQ(a->ActiveOperation, TWorldOperations::wCopy);
  }
  static void MoveOver(TSceneViewForm& window, QPoint at) {
    QWidget* viewer = window.GLSceneViewer1;
    QMouseEvent move(QEvent::MouseMove, QPointF(at), viewer->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewer, &move);
  }

  scenetest::TBuilderLog log;
  std::vector<std::unique_ptr<scenetest::FakeViewerServices>> viewers;
  std::vector<TSceneViewForm*> windows;
  TSceneViewForm* a = nullptr;
  TSceneViewForm* b = nullptr;
  TBody* house = nullptr;
};

TEST_F(MainFormCrossWorldCopy, TheMainWindowAnswersTheActiveWorldAndTheOpenWorlds) {
  const ISceneShell& shell = *form;
  EXPECT_EQ(shell.OpenWorlds(), (std::vector<TWorld*>{a->CurWorld, b->CurWorld}));
  EXPECT_EQ(shell.GetActiveWorld(), b->CurWorld);
  form->SetActiveWorld(a->CurWorld);
  EXPECT_EQ(shell.GetActiveWorld(), a->CurWorld);
}

TEST_F(MainFormCrossWorldCopy, ACopyIsOfferedToTheOtherWorldsWindowAndEscapeWithdrawsIt) {
  // Without a copy, moving over B's window offers nothing.
  form->SetActiveWorld(a->CurWorld);
  MoveOver(*b, QPoint(100, 100));
  EXPECT_EQ(b->ActiveOperation, TWorldOperations::wDefault);
  CopyTheHouseInA();
  MoveOver(*b, QPoint(100, 100));
  EXPECT_EQ(b->ActiveOperation, TWorldOperations::wCopy);
  EXPECT_EQ(b->ExportedObjects, (std::vector<TBody*>{house}));
  EXPECT_EQ(b->WndTempMultiPoints.size(), 1u);
  EXPECT_EQ(b->TemsShifts.size(), 1u);
  EXPECT_TRUE(b->ObjectsForCopy.empty());
  // Moving over A's own window (its world is the active one) takes nothing over.
  MoveOver(*a, QPoint(120, 100));
  EXPECT_TRUE(a->ExportedObjects.empty());
  // Escape in A's viewer ends the copy there and withdraws the offer from B.
  QTest::keyClick(a->GLSceneViewer1, Qt::Key_Escape);
  EXPECT_EQ(a->ActiveOperation, TWorldOperations::wDefault);
  EXPECT_TRUE(a->ObjectsForCopy.empty());
  EXPECT_EQ(b->ActiveOperation, TWorldOperations::wDefault);
  EXPECT_TRUE(b->ExportedObjects.empty());
  EXPECT_TRUE(b->WndTempMultiPoints.empty());
  EXPECT_TRUE(b->TemsShifts.empty());
}

TEST_F(MainFormCrossWorldCopy, EscapeLeavesAWindowOfferedAnotherCountOfBodies) {
  CopyTheHouseInA();
  MoveOver(*b, QPoint(100, 100));
  // B was offered two bodies by some other copy: not this window's offer.
  b->ExportedObjects.push_back(house);
  QTest::keyClick(a->GLSceneViewer1, Qt::Key_Escape);
  EXPECT_EQ(a->ActiveOperation, TWorldOperations::wDefault);
  EXPECT_EQ(b->ActiveOperation, TWorldOperations::wCopy);
  EXPECT_EQ(b->ExportedObjects.size(), 2u);
}

TEST_F(MainFormCrossWorldCopy, APasteInTheOtherWorldsWindowBringsTheBuildingThereAndEndsTheCopy) {
  CopyTheHouseInA();
  MoveOver(*b, QPoint(100, 100));
  const std::size_t bodiesInB = b->CurWorld->WBodyes.size();
  b->EditPaste1->trigger();
  ASSERT_EQ(b->CurWorld->WBodyes.size(), bodiesInB + 1);
  EXPECT_EQ(b->ActiveOperation, TWorldOperations::wDefault);
  EXPECT_TRUE(b->ExportedObjects.empty());
  EXPECT_EQ(a->ActiveOperation, TWorldOperations::wDefault);
  EXPECT_TRUE(a->ObjectsForCopy.empty());
  EXPECT_TRUE(a->CurWorld->Selection.empty());
  // The original stays in its world.
  EXPECT_EQ(house->ParentWorld, a->CurWorld);
}

}  // namespace
