#pragma once
// The base of every view of a world. The world tells its views what changed (repaint changed
// objects, rebuild the whole scene, render now, drop a deleted object) and each view maps the
// world's coordinates onto its own drawing cube and back.
//
// The base is headless: the 3D scene window, the plan views and the drawing windows derive from
// it in the window layer. The world holds plain pointers to its views; a view that closes takes
// itself out of its world's MirrorWindows (TWorld::RemoveMirror).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"

class TWorldBasis;
class TBody;
class TSoundObj;
class TMicrofObj;
class TDelone;

// The mouse-editing operations of a view.
enum class TWorldOperations : std::uint8_t {
  wDefault,
  wMoveSelection,
  wCopy,
  wDrawLine,
  wDrawPolyline,
  wDrawPolygon,
  wDrawText,
  wMoveBackground,
  wVertexEdit,
  wEdgeEdit,
  wRasterSetCoord,
  wRoomEdit,
  wRoomAdd,
  wGapEdit,
  wRoomSplit,
  wRWShift,
  wRoomVertexEdit,
  wAddSound,
  wAddMicrof,
  wAddHorDelone,
  wAddVertDelone,
  wAddDelonePoint,
  wAddRoom,
  wMoveCalcPoint,
  wAddLineSound,
  wAddSurfaceSound,
  wSoundSelect,
  wAddRect,
  wMeasureDistance,
  wLink,
  wAddZeroPoint,
  wMove,
  wEdgeInsert,
  wAddONDPointSource,
  wAddONDCalcPoint,
  wAddHorONDDelone,
  wAddVertONDDelone,
  wAddNet,
  wFaceEdit,
  wDXF,
  wAddFloorGap,
  wAddAntenna,
  wAddEmiCalcPoint,
  wAddHorEmiDelone,
  wAddVertEmiDelone,
  wAddSolarDiagramm,
  wAddBalcon,
  wAddWorldRec,
  wAddWallLine,
};

enum class TOperationState : std::uint8_t { osBegin, osInProcess, osEnd };

// The mouse cursors of the editing modes: the system's own (default, cross, drag) and the
// program's three (shifting a room wall, picking sound objects, measuring).
enum class TViewCursor : std::int8_t {
  crDefault = 0,
  crCross = -3,
  crMultiDrag = -16,
  crRWShift = 1,
  crSound = 2,
  crMeasure = 3,
};

// What kind of view a command works on: the 3D scene window, the floor-plan editor, the raw
// OpenGL view, or another (drawing sheets).
enum class TMirrorKind : std::uint8_t { Other, SceneWindow, FloorPlanEditor, RawView };

// A position on the screen in pixels.
struct TScreenPoint {
  int X = 0;
  int Y = 0;
};

class TMirrorWnd {
 public:
  virtual ~TMirrorWnd() = default;

  // Only 3D scene windows receive the world's notifications; other views refresh themselves.
  virtual bool IsSceneWindow() const = 0;
  // Redraws the objects whose NeedRebuild is set.
  virtual void RepaintMirror() = 0;
  // Rebuilds the whole scene from the model.
  virtual void RebuildMirror() = 0;
  // Renders the scene at once.
  virtual void RenderMirror() = 0;
  // Removes the scene objects that carry the model object.
  virtual void DeleteObjectFromScene(const TWorldBasis* obj) = 0;
  // Told by the world of every model object it deletes, whatever the kind of view, so that a view
  // holding the object (a drawing sheet's symbol) lets go of it; nothing by default.
  virtual void ObjectDeleted(const TWorldBasis* /*obj*/) noexcept {}
  virtual void AddBodyToScene(TBody* body) = 0;
  virtual void AddSoundToScene(TSoundObj* sound) = 0;
  virtual void AddMicrofToScene(TMicrofObj* microf) = 0;
  virtual void AddDeloneToScene(TDelone* field) = 0;
  // Forgets the selected source and the selected calculation point.
  virtual void ForgetSelectedObjects() = 0;
  // Closes the view; a closing view takes itself out of its world's list.
  virtual void CloseMirror() = 0;
  // Moves the view's camera target horizontally over the world point p (metres), keeping its
  // height and the camera's offset; a view without a camera does nothing.
  virtual void CameraToPoint(const TXYZ& /*p*/) {}

  // ---- What the main window's commands ask of a view; nothing by default ----
  virtual TMirrorKind MirrorKind() const { return TMirrorKind::Other; }
  // The cursor of the view window itself.
  virtual void SetViewCursor(TViewCursor /*cursor*/) {}
  // The cursor of a scene window's viewer, which shows the editing mode.
  virtual void SetViewerCursor(TViewCursor /*cursor*/) {}
  // A scene window's side panel with the drawn object's kind and properties: shown or hidden,
  // and filled for the current drawing operation.
  virtual void ShowSidePanel(bool /*show*/) {}
  virtual void FillSidePanel() {}
  // Rebuilds and renders a scene window's scene.
  virtual void RefreshView() {}
  virtual void FocusView() {}
  // A raw OpenGL view switches to the plan.
  virtual void SwitchToPlan() {}
  // A scene window's camera: 0 the perspective camera, 1 the orthogonal plan camera.
  virtual void SelectCamera(int /*index*/) {}
  // A scene window draws the body again.
  virtual void RedrawBodyInView(TBody* /*body*/) {}
  // A scene window lets the mouse work the scene again.
  virtual void UnlockScene() {}
  // A scene window zooms in (positive) or out by the percentage.
  virtual void ZoomView(double /*percent*/) {}
  // A scene window's picture written to an image file, copied to the clipboard, or enlarged and
  // written for printing; each asks its own questions and tells its own failures.
  virtual void SaveViewToFile() {}
  virtual void SaveViewToClipboard() {}
  virtual void PrintView() {}
  // A scene window stops its video recording, or starts one; whether it records afterwards (a
  // start that failed was told to the person).
  virtual bool ToggleViewVideoCapture() { return false; }

  // Drawing-cube point to world point and back (per axis, with the cube's minimum corner).
  TXYZ GLToPoint(const TXYZ& p) const;
  TXYZ PointToGL(const TXYZ& p) const;

  TWorldOperations ActiveOperation = TWorldOperations::wDefault;
  TOperationState OperationState = TOperationState::osBegin;
  // Minimum and maximum corner of the world cube shown by the view.
  std::array<TXYZ, 2> GLBoundBox{};
  // Half side of the drawing cube, and the side of the world cube mapped onto it.
  double GLDelta = 0;
  double GLBoundDelta = 0;
  double SK = 0;
  double RZoom = 0;
  double Zoom = 0;
  std::string Caption2;
  double alfa = 0;
  double beta = 0;
  double gamma = 0;
  bool is2D = false;
  bool NeedDelone3D = false;
  TXYZ MinE;
  TXYZ MaxE;
  TScreenPoint MouseDownPoint;
  TScreenPoint MouseMovePoint;
  TScreenPoint MouseUpPoint;
  TXYZ MouseDownCoord;
  TXYZ MouseMoveCoord;
  TXYZ MouseUpCoord;
  TXYZ MouseMoveShift;
  TXYZ LookPoint;
  TXYZ CamPoint;
  TXYZ UpVektor;
  TXYZ WndTempPoint;
  TXYZ HelpP1;
  TXYZ HelpP2;
  int HelpInt = 0;
  TAXYZ WndTempPoints;
  TAAXYZ WndTempMultiPoints;
  TAXYZ TemsShifts;
};
