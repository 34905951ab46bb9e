#pragma once
// A world's selection: picking objects into it (from the object tree, along a ray in the scene,
// at a plan position in the floor-plan editor), taking them out of it, the selection as text,
// and moving and turning what is selected by the keyboard steps.
//
// The selection itself (the list, its history, the last and previous references) is held by the
// world, whose purge path drops every entry of an object that goes; these functions keep it.
// Units: WorldSelection.cpp (picking, the text), WorldSelectionMoves.cpp (picking along a ray,
// moving and turning), WorldSelectionRemovals.cpp (taking objects out).

#include <cstdint>
#include <string>

#include "core/GeometryTypes.h"

namespace platform {
struct TSelectionSteps;
}
class TWorld;
class TWorldBasis;
class TBody;
class TFloor;
class TRoom;

// The editing tool of the view that picks or moves, as far as the selection cares: the keyboard
// steps move a body, a room or a window of a storey only under the plain tool (no view, or a view
// in no editing mode), a body's vertices only while vertices are edited and its edges only while
// edges are; a pick in a room takes a corner of the room only while room corners are edited.
enum class TSelectionTool : std::uint8_t { Plain, VertexEdit, EdgeEdit, RoomVertexEdit, Other };

// Empties the selection and every last/previous reference, the active fields, the shown paths
// and equivalent points; the scene windows drop their selection marks.
void ClearSelectionBuffer(TWorld& world);
void DeleteFromSelection(TWorld& world, const TWorldBasis* Obj);
// Removes every selected object of exactly that class.
void DeleteClassFromSelection(TWorld& world, const std::string& fClassName);
// Picks an object: without MultiSelect it replaces the selected objects of its class (and the
// sub-objects of a replaced container); a second pick with both flags deselects it.
void AddToSelection(TWorld& world, TWorldBasis* Obj, bool MultiSelect, bool UnselectDuplets);
// The last selected object when it is exactly a body.
TBody* FindBodyInSelection(const TWorld& world);
// Picking along a ray in the scene: a body, or on the selected body its storey, room, wall and
// window. Without a hit the selection is cleared and the result is false.
bool SelectBodyesByLine(TWorld& world, const TXYZ& pBeg, const TXYZ& pEnd, bool Multiselect, TXYZ& secpoint);
// Picking at a plan position in the floor-plan editor.
bool SelectFloorStaffByLine(TWorld& world, TBody* TargetBody, TFloor* TargetFloor, const TXYZ& Pos,
                            bool Multiselect, TXYZ& secpoint);
bool SelectRoomStaffByLine(TWorld& world, TBody* TargetBody, TFloor* TargetFloor, TRoom* TargetRoom,
                           const TXYZ& Pos, bool MultiSelect, TXYZ& secpoint, TSelectionTool tool);
bool SelectOnlySelectedRoomStaffByLine(TWorld& world, TBody* TargetBody, TFloor* TargetFloor,
                                       TRoom* TargetRoom, const TXYZ& Pos, bool MultiSelect, TXYZ& secpoint,
                                       TSelectionTool tool);
// A text dump of the selection.
std::string GetSelectionStr(const TWorld& world);
// Moves the selection by the shift step along one of six directions (0 down, 1 up, 2 south,
// 4 west, 6 east, 8 north), or turns it by the angle step, as the tool of the view lets it; the
// steps and the running totals the move adds to are the main window's, which the command hands.
void ShiftSelection(TWorld& world, std::uint8_t dir, TSelectionTool tool, platform::TSelectionSteps& steps);
void RotateSelection(TWorld& world, bool isUp, TSelectionTool tool, platform::TSelectionSteps& steps);
// ShiftSelection for a selected insolation diagram: a window's diagram slides its point, a site
// point's moves (defined with the diagrams, ArchitectInsolation.cpp); false when the last
// selected object is no insolation diagram.
bool ShiftSelectedDiagramm(TWorld& world, std::uint8_t dir, double s, const TXYZ& shift);
