/*
 * Registers the geometry editing modes with the command catalogue, first as actions with their
 * captions and then as handlers, the two tied together by the command name alone. A handler takes
 * the command's world, finds its active view and does nothing if there is none. Otherwise it
 * begins an operation on that view and sets the cursor to match; the edit itself is not carried
 * out here. The line drawing and editing modes share one parameterised handler, while face
 * editing, measuring and moving have their own.
 */
#include "world/ui/GeometryCommands.h"

#include "views/kit/CommandCatalogue.h"
#include "views/kit/MirrorWnd.h"
#include "views/kit/ViewCommands.h"
#include "views/kit/ViewModes.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"

namespace {

using W = TWorldOperations;
using C = TViewCursor;
using viewmodes::Begin;
using viewmodes::IsScene;

// Each name here must be spelled exactly as in AddGeometryModes, since the action and its handler
// meet only through that string.
void AddGeometryActions(TCommandCatalogue& catalogue) {
  using K = TActionKind;
  catalogue.AddAction({"SetPolyLine", K::Command, "Сцена", "Полилиния", "Полилиния", -1, "", 11, true, false, true, true});
  catalogue.AddAction({"SetPolygon", K::Command, "Сцена", "Полигон", "Полигон", -1, "", 11, true, false, true, true});
  catalogue.AddAction({"SetVertexEdit", K::Command, "Сцена", "Вершины", "Вершины", -1, "", 11, true, false, true, true});
  catalogue.AddAction({"SetEdgeEdit", K::Command, "Сцена", "Рёбра", "Рёбра", -1, "", 11, true, false, true, true});
  catalogue.AddAction({"SetMoveSelectionExecute", K::Command, "Сцена", "SetMoveSelectionExecute", "", -1, "", 11, true, false, true, true});
  catalogue.AddAction({"SetMeasureDistance", K::Command, "Сцена", "Измерение расстояний", "Измерение расстояний", -1, "", 11, true, false, true, true});
  catalogue.AddAction({"InsertEdge", K::Command, "Сцена", "Добавить ребро", "Добавить ребро", -1, "", 11, true, false, true, true});
  catalogue.AddAction({"SetFaceEdit", K::Command, "Сцена", "Выделение поверхностей", "Выделение поверхностей", -1, "", 0, false, false, true, true});
  catalogue.AddAction({"AddNewNet", K::Command, "Сцена", "Добавить сетку", "Добавить сетку", -1, "", 0, false, false, true, true});
}

// Drawing and editing lines: a cross on the view, the world's drawn points cleared, a raw view
// turned to the plan when asked; a scene window opens the side panel for the drawn polygon.
TCommandHandler DrawingMode(TWorldOperations operation, bool polygonPanel, bool toPlan) {
  // The three settings are captured by value because the handler is kept by the catalogue and runs
  // long after this call has returned.
  return WhenWorldOpen([operation, polygonPanel, toPlan](ICommandContext& context) {
    TWorld* world = context.CommandWorld();
    TMirrorWnd* view = ActiveMirror(*world);
    if (view == nullptr) return;
    IViewCommands& commands = ViewCommandsOf(*view);
    Begin(*view, operation);
    commands.SetViewCursor(C::crCross);
    // The points belong to the world and not to the view, so what an earlier drawing left there
    // would otherwise be carried into the new mode.
    world->TempPoints.clear();
    // Only a raw view is turned; a view of another kind stays as it is, and so does a raw one when
    // toPlan is false.
    if (toPlan && commands.MirrorKind() == TMirrorKind::RawView) commands.SwitchToPlan();
    // The viewer cursor, the side panel and the refresh concern scene views alone; a plan or other
    // view gets just the view cursor and the focus.
    if (IsScene(*view)) {
      commands.SetViewerCursor(C::crCross);
      if (polygonPanel) {
        commands.ShowSidePanel(true);
        commands.FillSidePanel();
      } else {
        commands.RefreshView();
      }
    }
    commands.FocusView();
  });
}

// "Выделение поверхностей": only the relief's faces are edited.
void SetFaceEdit(ICommandContext& context) {
  TWorld* world = context.CommandWorld();
  TMirrorWnd* view = ActiveMirror(*world);
  // All conditions are tested before Begin, so a refused command changes neither the operation nor
  // the cursor. The body pointer is checked before its kind is read.
  if (view == nullptr || world->LastSelectedBody == nullptr || world->LastSelectedBody->BodyTip != kBodyRelief) return;
  Begin(*view, W::wFaceEdit);
  IViewCommands& commands = ViewCommandsOf(*view);
  commands.SetViewCursor(C::crCross);
  if (IsScene(*view)) {
    commands.SetViewerCursor(C::crCross);
    commands.RefreshView();
  }
}

void SetMeasureDistance(ICommandContext& context) {
  if (TMirrorWnd* view = ActiveMirror(*context.CommandWorld()))
    viewmodes::StartDrag(*view, W::wMeasureDistance, C::crMeasure);
}

void SetMoveSelectionExecute(ICommandContext& context) {
  TMirrorWnd* view = ActiveMirror(*context.CommandWorld());
  if (view == nullptr) return;
  IViewCommands& commands = ViewCommandsOf(*view);
  // The move starts at once: the selection follows the mouse from the first move.
  Begin(*view, W::wMoveSelection, TOperationState::osInProcess);
  commands.SetViewCursor(C::crMultiDrag);
  // Switched after Begin, as in the drawing modes, and without a flag: moving a selection turns a
  // raw view to the plan every time.
  if (commands.MirrorKind() == TMirrorKind::RawView) commands.SwitchToPlan();
  if (IsScene(*view)) commands.SetViewerCursor(C::crMultiDrag);
}

void AddGeometryModes(TCommandCatalogue& catalogue) {
  // The flags are the side panel and the turn to the plan. Polyline and polygon ask for both,
  // vertex and edge editing only for the turn, and edge insertion for neither, so it works in the
  // raw view as it stands.
  catalogue.AddHandler("SetPolyLine", DrawingMode(W::wDrawPolyline, true, true));
  catalogue.AddHandler("SetPolygon", DrawingMode(W::wDrawPolygon, true, true));
  catalogue.AddHandler("SetVertexEdit", DrawingMode(W::wVertexEdit, false, true));
  catalogue.AddHandler("SetEdgeEdit", DrawingMode(W::wEdgeEdit, false, true));
  catalogue.AddHandler("InsertEdge", DrawingMode(W::wEdgeInsert, false, false));
  // These handlers use CommandWorld() without a null check, so they are registered through
  // WhenWorldOpen; DrawingMode already wraps its own handler.
  catalogue.AddHandler("SetFaceEdit", WhenWorldOpen(SetFaceEdit));
  catalogue.AddHandler("SetMeasureDistance", WhenWorldOpen(SetMeasureDistance));
  catalogue.AddHandler("SetMoveSelectionExecute", WhenWorldOpen(SetMoveSelectionExecute));
  // "Добавить сетку": a coordinate net where the person clicks.
  catalogue.AddHandler("AddNewNet", viewmodes::SceneModeCommand(W::wAddNet));
}

}  // namespace

void RegisterGeometryCommands(TCommandCatalogue& catalogue) {
  AddGeometryActions(catalogue);
  AddGeometryModes(catalogue);
}
