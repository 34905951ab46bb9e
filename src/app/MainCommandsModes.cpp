// Editing modes of the active view: the pointer, the cameras, the grid, the zero point and the
// world's bounds.

#include "app/MainCommands.h"
#include "platform/UserInteraction.h"
#include "views/kit/ViewModes.h"
#include "world/Architect.h"

using W = TWorldOperations;
using C = TViewCursor;
using viewmodes::Begin;
using viewmodes::IsScene;

// Switches the active view between editing modes and between its two cameras. A mode command sets
// the operation through Begin or ScenePattern, and the cursors and the focus prepare the window
// for the clicks that follow. Scene windows need extra steps, which is why IsScene is asked before
// their viewer or cameras are touched.
void TMainCommands::ScenePattern(TWorldOperations operation) {
  if (TMirrorWnd* view = View()) viewmodes::ScenePattern(*view, operation);
}

void TMainCommands::SetZeroPoint(const TCommandSender&) {
  platform::ShowMessage(kZeroPointHint);
  ScenePattern(W::wAddZeroPoint);
}

void TMainCommands::ChangeWorldBoundsByRect(const TCommandSender&) {
  TMirrorWnd* view = View();
  if (view == nullptr) return;
  IViewCommands& commands = ViewCommandsOf(*view);
  platform::ShowMessage(kWorldRectHint);
  Begin(*view, W::wAddWorldRec);
  commands.SetViewCursor(C::crCross);
  if (IsScene(*view)) {
    commands.SetViewerCursor(C::crCross);
    // The camera is switched by the action's name, so the camera buttons follow as they do in
    // Set2DScene.
    host_.ExecuteAction("Set2DScene");
  }
  commands.FocusView();
}

void TMainCommands::SetPointer(const TCommandSender&) {
  // The button goes down before the view is looked up, so it changes even when no view is active.
  host_.SetPointerButtonDown();
  TMirrorWnd* view = View();
  if (view == nullptr) return;
  IViewCommands& commands = ViewCommandsOf(*view);
  Begin(*view, W::wDefault, TOperationState::osInProcess);
  commands.SetViewCursor(C::crDefault);
  // The world's unfinished points are dropped for any kind of window; the window's own points only
  // for a scene.
  World()->TempPoints.clear();
  if (IsScene(*view)) {
    commands.SetViewerCursor(C::crDefault);
    view->WndTempPoints.clear();
    commands.ShowSidePanel(false);
    commands.UnlockScene();
  }
  commands.FocusView();
}

namespace {

void SelectCamera(TMirrorWnd* view, ICommandHost& host, bool is2D) {
  if (view == nullptr || !IsScene(*view)) return;
  // Index 1 is the 2D camera and index 0 the 3D one. The buttons change only after a scene window
  // has taken the camera.
  ViewCommandsOf(*view).SelectCamera(is2D ? 1 : 0);
  host.SetCameraButtons(is2D);
}

}  // namespace

void TMainCommands::Set2DScene(const TCommandSender&) { SelectCamera(View(), host_, true); }
void TMainCommands::Set3DScene(const TCommandSender&) { SelectCamera(View(), host_, false); }
