// What a scene window asks of the main window: the dialogs of the source and of the calculation
// point selected with a double click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "app/MainFormTestSupport.h"
#include "app/main.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/NoiseLib.h"
#include "views/dialogs/MicrofObjProps.h"
#include "views/dialogs/SoundObjProps.h"
#include "views/scene/SceneShell.h"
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

}  // namespace
