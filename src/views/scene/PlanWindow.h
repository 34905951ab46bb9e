#pragma once
// What the floor-plan editor and the plan view share: a window of a world with an OpenGL surface
// of its own (a compatibility-profile context) and a status line, the view maths of the two
// (projection, zoom, turns, pixel to view coordinates), the world's view interface, whose
// repaint and rebuild requests the world never sends to these windows (they repaint themselves),
// and the cursor and focus commands of the main window.
//
// Drawing goes through the scene painter: the surface's paint runs Render with the OpenGL
// painter, and tests run it with the recording one.

#include <QOpenGLWidget>
#include <QWidget>
#include <functional>

#include "views/kit/MirrorWnd.h"
#include "views/kit/ViewCommands.h"
#include "views/scene/PlanViewMath.h"

class IScenePainter;
class QOpenGLFunctions_2_1;
class QStatusBar;
class TWorld;

// Loads the view's matrices into the current context and runs the drawing with an OpenGL painter
// for a frame of that size in screen pixels (the plan windows do not use its pixel canvas).
void DrawPlanFrame(QOpenGLFunctions_2_1* gl, const TPlanViewMath& math, int width, int height,
                   const std::function<void(IScenePainter&)>& render);

// The OpenGL surface of a plan window: paints through the window and passes its mouse, wheel
// and key events on to it.
class TPlanGlWidget : public QOpenGLWidget {
  Q_OBJECT

 public:
  explicit TPlanGlWidget(QWidget* parent);
  // The window's drawing: clear colour, matrices and painter are set up around it.
  std::function<void(IScenePainter&)> Render;
  // The window's setup of the projection for the surface's size before each paint.
  std::function<void(int width, int height)> Project;
  std::function<const TPlanViewMath&()> Math;
  // Told when no context can be made for the surface.
  std::function<void()> Failed;
  // Blending weighs by the source alpha (the plan view); otherwise the blend function stays
  // OpenGL's own (one, zero), which the floor-plan editor leaves as it is.
  bool AlphaBlend = false;

 protected:
  void initializeGL() override;
  void paintGL() override;
};

class TPlanWindow : public QWidget, public TMirrorWnd, public IViewCommands {
  Q_OBJECT

 public:
  explicit TPlanWindow(QWidget* parent = nullptr);
  ~TPlanWindow() override;

  TWorld* CurWorld = nullptr;
  TPlanViewMath Math;
  TPlanGlWidget* Surface = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  bool isDown = false;

  // ---- The world's view interface: these windows repaint themselves ----
  // The world frees its views: the window leaves the world and is deleted.
  void CloseMirror() override;
  // ---- The main window's commands these windows have ----
  void SetViewCursor(TViewCursor cursor) override;
  void FocusView() override;

  // Projects for the surface's client size and repaints it; nothing while no world is bound.
  void Draw();
  // The projection for the surface's client size, as at the start of every drawing.
  void ProjectForClient();
  TXYZ GetWorldCoord(int X, int Y) const { return Math.GetWorldCoord(X, Y); }
  void GetSelectLine(int X, int Y, TXYZ& pBeg, TXYZ& pEnd) const { Math.GetSelectLine(X, Y, pBeg, pEnd); }
  // Turns the view (axess 1..3 about x, y, z; 4 tilts, only out of plan) and redraws.
  void RotateByAxess(double ang, int axess);
  void FormMouseWheelDown();
  void FormMouseWheelUp();
  // The readout "xyz=x|y|z" of a world point, each "0.##".
  void ShowReadout(const TXYZ& p);

  // The handlers of the surface's events, in client pixels.
  virtual void FormMouseDown(int X, int Y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) = 0;
  virtual void FormMouseMove(int X, int Y, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) = 0;
  virtual void FormMouseUp(int X, int Y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) = 0;
  virtual void FormKeyDown(int key) = 0;
  virtual void FormDblClick() {}
  // The window became the active one.
  virtual void FormActivate() = 0;
  // What the window draws.
  virtual void Render(IScenePainter& painter) = 0;
  // Made current before drawing on a mouse move, as the window's own context.
  void MakeCurrent();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;
  // Closed by the person, the window leaves its world (see LeaveWorld); closed by the world, it
  // only goes.
  void closeEvent(QCloseEvent* event) override;
  // Takes the window out of its world's views and frees it later; the last view of a world asks
  // whether the world may close first (false: it stays).
  bool LeaveWorld();
  // Turns left/right by the step (sign per window), tilts up/down; keys of the two windows.
  void TurnKeys(int key, double leftStep);
  // A point of the plan at the height z.
  static TXYZ Flat(TXYZ p, double z = 0) {
    p.z = z;
    return p;
  }
  // Makes the context current and, with a world bound, the window its active view and the
  // world the program's active one; false while no world is bound.
  bool BecomeActiveView();
  // Binds the common parts of both windows' SetCurWorld: caption and the world box.
  void BindBox(const TXYZ& min, const TXYZ& max, double d, const std::string& caption);

 private:
  bool closingByWorld_ = false;
};
