/*
 * Holds the two process-wide pointers through which scene windows reach their surroundings, both
 * null until installed and never owned, and picks a world's next active view.
 */
#include "views/kit/SceneShell.h"

#include "views/kit/MirrorWnd.h"
#include "world/Architect.h"

namespace {

// Both belong to the UI thread, like the windows that call them.
ISceneShell* installedShell = nullptr;
ISceneGuide* installedGuide = nullptr;

}  // namespace

ISceneShell* SceneShell() {
  return installedShell;
}

ISceneGuide* SceneGuide() {
  return installedGuide;
}

ISceneShell* InstallSceneShell(ISceneShell* shell) {
  ISceneShell* previous = installedShell;
  installedShell = shell;
  return previous;
}

ISceneGuide* InstallSceneGuide(ISceneGuide* guide) {
  ISceneGuide* previous = installedGuide;
  installedGuide = guide;
  return previous;
}

void ActivateLastSceneWindow(TWorld& world) {
  if (world.ActiveWnd != nullptr) return;
  // Searched from the back, so the last entry wins; with no scene window found, ActiveWnd stays
  // null.
  for (auto it = world.MirrorWindows.rbegin(); it != world.MirrorWindows.rend(); ++it) {
    if (*it != nullptr && (*it)->IsSceneWindow()) {
      world.ActiveWnd = *it;
      return;
    }
  }
}
