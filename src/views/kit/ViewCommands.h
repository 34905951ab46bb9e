#pragma once
// The commands a person gives a view through the main window: the cursor of the editing mode, a
// scene window's side panel, cameras, zoom, its picture to a file, the clipboard or the printer,
// video recording, and the plan switch of the raw OpenGL view. A window implements the commands
// it has; the main window reaches the active view's commands with ViewCommandsOf, and a view
// without a command does nothing for it.
//
// Plain C++: no Qt.

#include <cstdint>

class TBody;
class TMirrorWnd;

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

class IViewCommands {
 public:
  virtual ~IViewCommands() = default;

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
};

// The view's commands; for a view without any (a drawing sheet, a print layout), commands that
// do nothing and a kind of Other. The view must not be null.
IViewCommands& ViewCommandsOf(TMirrorWnd& view);
