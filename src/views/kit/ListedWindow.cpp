#include "views/kit/ListedWindow.h"

#include "views/kit/SceneShell.h"
#include "world/Architect.h"

void TListedWindow::JoinWorld(TWorld& world) {
  if (joined_ != &world) LeaveWorld();
  joined_ = &world;
  world.AddMirror(this);
  if (ISceneShell* shell = SceneShell()) shell->FillWndComboBox();
}

void TListedWindow::LeaveWorld() {
  if (joined_ == nullptr) return;
  joined_->RemoveMirror(this);
  joined_ = nullptr;
  if (ISceneShell* shell = SceneShell()) shell->FillWndComboBox();
}
