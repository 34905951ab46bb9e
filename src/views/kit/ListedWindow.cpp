/*
 * Keeps a window registered with at most one world, tracked by joined_, and refreshes the shell's
 * window list after each change.
 */
#include "views/kit/ListedWindow.h"

#include <QCloseEvent>
#include <QWidget>
#include <exception>

#include "platform/UserInteraction.h"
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
  // Cleared only after RemoveMirror returns: if that throws, the window still counts as joined and
  // LeaveWorldAsItCloses can refuse the close.
  joined_ = nullptr;
  if (ISceneShell* shell = SceneShell()) shell->FillWndComboBox();
}

bool TListedWindow::LeaveWorldAsItCloses(QWidget& window, QCloseEvent& event) {
  try {
    LeaveWorld();
  } catch (const std::exception& error) {
    platform::ShowMessage(error.what());
    event.ignore();
    window.hide();
    return false;
  }
  return true;
}
