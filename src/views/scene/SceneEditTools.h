#pragma once
// The editing tools of the scene window, as the mouse handlers call them: one family per file
// (SceneViewOutlineTools.cpp, SceneViewGeometryTools.cpp, SceneViewPlacing.cpp,
// SceneViewRoomTools.cpp, SceneViewLinkTools.cpp), the shared steps in SceneViewMouse.cpp.
// Each tool is a small state machine over the window's OperationState.

#include <string>

#include "views/scene/SceneView.h"

struct TSceneEditTools {
  // ---- Shared steps (SceneViewMouse.cpp) ----
  // The viewer's mouse and key events go to the window's handlers.
  static void InstallViewerEvents(TSceneViewForm& f);
  // The eye point E in world metres.
  static TXYZ Eye(TSceneViewForm& f);
  // The cursor point C of a pixel in world metres: the plane of the scene's middle in 2D, the
  // point drawn under the pixel in 3D.
  static TXYZ Cursor(TSceneViewForm& f, int X, int Y);
  // The same; overScene tells whether anything is drawn at the pixel (else the point lies on
  // the far plane, behind empty space).
  static TXYZ Cursor(TSceneViewForm& f, int X, int Y, bool& overScene);
  // E taken vertically over C in 2D.
  static TXYZ EyeFor(TSceneViewForm& f, const TXYZ& C);
  // The far point of the line of sight through C, k times the distance E-C from E.
  static TXYZ Far(const TXYZ& E, const TXYZ& C, double k);
  static bool InWorldBox(const TSceneViewForm& f, const TXYZ& p);
  // The completions' common ends.
  static void RefillTree(TSceneViewForm& f);
  static void ShowInTree(TSceneViewForm& f);
  static void Modified(TSceneViewForm& f);
  static void BackToPointer();
  static void RefreshGuide();
  // Pans the view by a mouse move (dX, dY pixels; the cursor went from prevC to C in 2D).
  static void Pan(TSceneViewForm& f, int dX, int dY, const TXYZ& prevC, const TXYZ& C);
  // The wall and opening of the selected room under the cursor.
  static void RoomWallHover(TSceneViewForm& f);
  // The coordinate readout beside the cursor and in the status bar.
  // The cursor's coordinates (none over empty space) and the tool's hint beside the cursor and
  // in the status line.
  static void Readout(TSceneViewForm& f, int X, int Y, const TXYZ& C, bool overScene, const std::string& hint);
  // A copy going on in the active scene window of the main window's active world, another world
  // than this window's, is offered to this window: its bodies, outlines and offsets.
  static void TakeOverCopy(TSceneViewForm& f);
  // The body and face the line of sight E-F meets; MouseUpCoord moves onto the surface.
  static void SurfaceHit(TSceneViewForm& f, const TXYZ& E, const TXYZ& F);
  // The tool's mouse-up step; false when the step ended the mouse-up early.
  static bool ToolUp(TSceneViewForm& f, bool rightClick, TViewerShift Shift, const TXYZ& E, const TXYZ& F);
  // The middle click: pointer mode, no outline, no copies, no selection.
  static void CancelAll(TSceneViewForm& f);
  // The right-button gesture: the pop-up menu on a short click, the rotation on a drag.
  static void RightGesture(TSceneViewForm& f, int X, int Y);
  // The pointer-mode click along the line of sight.
  static void PointerClick(TSceneViewForm& f, TViewerShift Shift, const TXYZ& E, const TXYZ& F);

  // ---- DXF primitives in pointer mode (SceneViewDXFPick.cpp) ----
  // Lights the polyline of the tree's current layer under the cursor.
  static void DXFHover(TSceneViewForm& f, int X, int Y);
  // A click on the lit polyline: its points go to the outline tool of the family chosen; true
  // when they did (the mouse-up ends there).
  static bool DXFPickUp(TSceneViewForm& f);

  // ---- Outlines (SceneViewOutlineTools.cpp) ----
  static bool IsOutlineTool(TWorldOperations op);
  // The tools whose outline closes into an area (polygons, area sources, horizontal fields).
  static bool IsAreaTool(TWorldOperations op);
  static void OutlineMouseUp(TSceneViewForm& f, bool rightClick);
  // Finishes the outline being drawn as it stands, as a right click on its last point does (an
  // area closes on its first point), and completes it; false, with the reason in the status
  // line, when it has too few points or its closing side would cross another.
  static bool FinishOutline(TSceneViewForm& f);
  // Asks whether to refine the active field and for the step; false on "No".
  static bool AskRefineStep(TSceneViewForm& f, TDelone* field, double& step);
  // Refines the active field inside the outline with the step.
  static void RefineField(TSceneViewForm& f, TDelone* field, int kind, double step);
  // A new area field of the kind from the outline; asked: the detail question was asked.
  static void NewAreaField(TSceneViewForm& f, int kind, bool asked);

  // The area source made at once from a rectangle of three points (Space; SceneViewKeys.cpp).
  static void AreaSourceByKey(TSceneViewForm& f);

  // ---- Body geometry and picking (SceneViewGeometryTools.cpp) ----
  static void VertexHover(TSceneViewForm& f, const TXYZ& E, const TXYZ& C);
  static void VertexDown(TSceneViewForm& f, TViewerShift Shift, const TXYZ& E, const TXYZ& C);
  static void VertexUp(TSceneViewForm& f, TViewerShift Shift);
  static void EdgeHover(TSceneViewForm& f, const TXYZ& E, const TXYZ& C);
  static void EdgeDown(TSceneViewForm& f, TViewerShift Shift);
  static void EdgeUp(TSceneViewForm& f);
  static void FaceUp(TSceneViewForm& f, TViewerShift Shift);
  static void EdgeInsertHover(TSceneViewForm& f, const TXYZ& C);
  static void EdgeInsertUp(TSceneViewForm& f);
  // The nearest source and point on E-F; at most one of the two stays set.
  static void FindSoundObjects(TSceneViewForm& f, const TXYZ& E, const TXYZ& F, std::string* hint);
  static void SoundSelectDown(TSceneViewForm& f, TViewerShift Shift, const TXYZ& E, const TXYZ& C);
  static void SoundSelectHover(TSceneViewForm& f, const TXYZ& E, const TXYZ& C, std::string& hint);

  // ---- Placing point objects (SceneViewPlacing.cpp) ----
  static void PlaceSound(TSceneViewForm& f);
  static void PlaceMicrof(TSceneViewForm& f);
  static void PlaceFieldNode(TSceneViewForm& f);
  static void PlaceONDSource(TSceneViewForm& f);
  static void PlaceONDCalcPoint(TSceneViewForm& f);
  static void PlaceAntenna(TSceneViewForm& f);
  static void PlaceEmiCalcPoint(TSceneViewForm& f);
  // A site insolation point a metre over the clicked surface, cast at once.
  static void PlaceSolarDiagramm(TSceneViewForm& f);
  static void PlaceNet(TSceneViewForm& f);
  static void PlaceZeroPoint(TSceneViewForm& f);
  // Room tracking of the placing tools (2D only).
  static void RoomTracking(TSceneViewForm& f, std::string& hint);

  // ---- Rooms, openings and balconies (SceneViewRoomTools.cpp) ----
  static void FloorHover(TSceneViewForm& f);
  static void RoomCutHover(TSceneViewForm& f);
  static void RoomCutUp(TSceneViewForm& f);
  static void AddRoomUp(TSceneViewForm& f, bool rightClick);
  static void RoomSplitUp(TSceneViewForm& f);
  static void GapEditUp(TSceneViewForm& f);
  static void FloorGapUp(TSceneViewForm& f);
  static void RoomVertexHover(TSceneViewForm& f, std::string& hint);
  static void RoomVertexDown(TSceneViewForm& f);
  static void RoomVertexDrag(TSceneViewForm& f);
  static void RoomWallShiftHover(TSceneViewForm& f);
  static void MoveCalcPointUp(TSceneViewForm& f);
  // False when the readout must stay as it was (no selected storey).
  static bool BalconyHover(TSceneViewForm& f, std::string& hint);
  static void BalconyUp(TSceneViewForm& f);

  // ---- Links, rectangles, rasters, facade lines (SceneViewLinkTools.cpp) ----
  static void LinkUp(TSceneViewForm& f);
  static void AddRectUp(TSceneViewForm& f);
  static void WorldRectUp(TSceneViewForm& f);
  static void RasterUp(TSceneViewForm& f);
  static void WallLineHover(TSceneViewForm& f, const TXYZ& E, const TXYZ& C, std::string& hint);
  static void WallLineUp(TSceneViewForm& f, const TXYZ& E, const TXYZ& F);
};
