#pragma once
// The first steps of an editing mode on a view, shared by the main window's commands and the
// tools palette: the operation started, the kind of view asked, and the line a floor-plan editor
// draws itself for a door, a window or a room's cut.
//
// Plain C++: no Qt.

#include "views/kit/CommandCatalogue.h"
#include "views/kit/MirrorWnd.h"
#include "views/kit/ViewCommands.h"
#include "world/selection/WorldSelection.h"

class TWorld;

namespace viewmodes {

// The tools that draw an outline into the drawing side panel of a scene window; the panel is
// hidden for every other tool.
bool DrawsWithSidePanel(TWorldOperations operation);
// The view starts the operation in that state. Another tool than a drawing one hides the side
// panel now, when the tool is chosen: hidden only when the scene window is next activated, by the
// click that places an object, the panel would widen the scene under the pointer, and the object
// would land away from where the read-out said.
void Begin(TMirrorWnd& view, TWorldOperations operation, TOperationState state = TOperationState::osBegin);
// The view is a 3D scene window, or a floor-plan editor.
bool IsScene(TMirrorWnd& view);
bool IsPlanEditor(TMirrorWnd& view);
// The floor-plan editor draws the line of a door or a window, or the cut of a room, itself: the
// operation started with a cross on the view, which takes the keyboard.
void StartPlanLine(TMirrorWnd& view, TWorldOperations operation);
// The scene-mode pattern of the placements and the field modes: the operation from its start, and
// on a scene window a cross on its viewer and the scene refreshed.
void ScenePattern(TMirrorWnd& view, TWorldOperations operation);
// The modes that drag on the plan: the operation started with the drag cursor on the view; a
// scene window shows the mode's own cursor.
void StartDrag(TMirrorWnd& view, TWorldOperations operation, TViewCursor viewerCursor);
// A horizontal field mode says whether the field it lays out is a 3D one.
void HorizontalField(TMirrorWnd& view, bool is3D);
// What the selection is told of the editing mode of the world's active view when it picks in a
// room or moves and turns by the keyboard's steps: the plain tool without an active view.
TSelectionTool ActiveSelectionTool(const TWorld& world);

// A registered placement or section command: the scene-mode pattern on the active world's active
// view, only while that world is idle.
TCommandHandler SceneModeCommand(TWorldOperations operation);
// A registered horizontal field command: the field kind set (flat or 3D), then the scene-mode
// pattern, only while the active world is idle.
TCommandHandler HorizontalFieldCommand(TWorldOperations operation, bool is3D);

}  // namespace viewmodes
