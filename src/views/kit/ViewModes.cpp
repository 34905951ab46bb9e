/*
 * Puts a view into an editing mode. StartPlanLine, StartDrag and ScenePattern all call Begin
 * first, which stores the operation and its state in the view, and then send cursor, focus or
 * refresh through ViewCommandsOf, so a view without commands still changes mode but shows nothing.
 * The two command makers at the end wrap ScenePattern in handlers that look up the active view
 * when they run.
 */
#include "views/kit/ViewModes.h"

#include "views/kit/MirrorWnd.h"
#include "views/kit/ViewCommands.h"
#include "world/Architect.h"

namespace viewmodes {

bool DrawsWithSidePanel(TWorldOperations operation) {
  return operation == TWorldOperations::wDrawPolyline || operation == TWorldOperations::wDrawPolygon ||
         operation == TWorldOperations::wAddLineSound || operation == TWorldOperations::wAddSurfaceSound;
}

void Begin(TMirrorWnd& view, TWorldOperations operation, TOperationState state) {
  view.ActiveOperation = operation;
  view.OperationState = state;
  // The panel is only ever hidden here: for wDrawPolygon it stays as it was, and showing it is
  // left to the caller.
  if (!DrawsWithSidePanel(operation)) ViewCommandsOf(view).ShowSidePanel(false);
}

bool IsScene(TMirrorWnd& view) {
  return ViewCommandsOf(view).MirrorKind() == TMirrorKind::SceneWindow;
}

bool IsPlanEditor(TMirrorWnd& view) {
  return ViewCommandsOf(view).MirrorKind() == TMirrorKind::FloorPlanEditor;
}

void StartPlanLine(TMirrorWnd& view, TWorldOperations operation) {
  Begin(view, operation);
  IViewCommands& commands = ViewCommandsOf(view);
  commands.SetViewCursor(TViewCursor::crCross);
  commands.FocusView();
}

void StartDrag(TMirrorWnd& view, TWorldOperations operation, TViewCursor viewerCursor) {
  Begin(view, operation);
  IViewCommands& commands = ViewCommandsOf(view);
  commands.SetViewCursor(TViewCursor::crMultiDrag);
  if (IsScene(view)) commands.SetViewerCursor(viewerCursor);
}

void ScenePattern(TMirrorWnd& view, TWorldOperations operation) {
  Begin(view, operation);
  // Other kinds of view have started the operation by now; they only miss the cursor and the
  // refresh.
  if (!IsScene(view)) return;
  IViewCommands& commands = ViewCommandsOf(view);
  commands.SetViewerCursor(TViewCursor::crCross);
  commands.RefreshView();
}

// The flag stays on the view until the next call, as Begin does not reset it.
void HorizontalField(TMirrorWnd& view, bool is3D) {
  view.NeedDelone3D = is3D;
}

// An operation without a case of its own, such as wDrawPolygon, gives Other and not Plain.
TSelectionTool ActiveSelectionTool(const TWorld& world) {
  if (world.ActiveWnd == nullptr) return TSelectionTool::Plain;
  switch (ActiveMirror(world)->ActiveOperation) {
    case TWorldOperations::wDefault:
      return TSelectionTool::Plain;
    case TWorldOperations::wVertexEdit:
      return TSelectionTool::VertexEdit;
    case TWorldOperations::wEdgeEdit:
      return TSelectionTool::EdgeEdit;
    case TWorldOperations::wRoomVertexEdit:
      return TSelectionTool::RoomVertexEdit;
    default:
      return TSelectionTool::Other;
  }
}

TCommandHandler SceneModeCommand(TWorldOperations operation) {
  return WhenWorldOpen([operation](ICommandContext& context) {
    if (TMirrorWnd* view = ActiveMirror(*context.CommandWorld())) ScenePattern(*view, operation);
  });
}

TCommandHandler HorizontalFieldCommand(TWorldOperations operation, bool is3D) {
  return WhenWorldOpen([operation, is3D](ICommandContext& context) {
    if (TMirrorWnd* view = ActiveMirror(*context.CommandWorld())) {
      // Set before ScenePattern, whose refresh on a scene window then already runs with the new
      // flag.
      HorizontalField(*view, is3D);
      ScenePattern(*view, operation);
    }
  });
}

}  // namespace viewmodes
