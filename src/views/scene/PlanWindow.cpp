/*
 * Runs a plan window from input to picture. The surface's events come through eventFilter to the
 * handlers of the derived window; zooms and turns change the window's box or Math and then call
 * Draw, which projects and schedules a repaint. paintGL projects again, loads the matrices through
 * DrawPlanFrame and calls Render. CurWorld ties the window to its world: each way out, whether by
 * the world, by the person or by plain deletion, removes the window from the world's views, and
 * the pointer is cleared early so that this happens once.
 */
#include "views/scene/PlanWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/kit/SceneShell.h"
#include "views/kit/WorldNotifications.h"
#include "views/scene/GlScenePainter.h"
#include "views/scene/GlyphAtlas.h"
#include "views/scene/SceneCamera.h"
#include "views/scene/SceneFonts.h"
#include "world/Architect.h"

namespace {

// Degrees of tilt for one press of the up or down key.
constexpr double kTurnStep = 3;
constexpr double kViewHalf = 10;

Qt::CursorShape CursorShape(TViewCursor cursor) {
  switch (cursor) {
    case TViewCursor::crCross: return Qt::CrossCursor;
    case TViewCursor::crMultiDrag: return Qt::DragMoveCursor;
    default: return Qt::ArrowCursor;
  }
}

}  // namespace

TPlanGlWidget::TPlanGlWidget(QWidget* parent) : QOpenGLWidget(parent) {
  // Moves must arrive without a pressed button too, so that FormMouseMove can follow the bare
  // pointer.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

void TPlanGlWidget::initializeGL() {
  auto* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(context());
  if (gl == nullptr || !gl->initializeOpenGLFunctions()) {
    if (Failed) Failed();
    return;
  }
  gl->glClearColor(1, 1, 1, 1);
  gl->glEnable(GL_COLOR_MATERIAL);
  gl->glEnable(GL_DEPTH_TEST);
}

void TPlanGlWidget::paintGL() {
  auto* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(context());
  if (gl == nullptr || !Render || !Project || !Math) return;
  // Must come before DrawPlanFrame, which loads the projection matrix that this call computes.
  Project(width(), height());
  const double ratio = devicePixelRatioF();
  // The viewport is in device pixels, while the projection and mouse positions use logical ones: a
  // width of 640 at ratio 1.5 gives 960 here.
  gl->glViewport(0, 0, static_cast<int>(width() * ratio), static_cast<int>(height() * ratio));
  gl->glClearColor(1, 1, 1, 1);
  gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (AlphaBlend) {
    gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    gl->glBlendFunc(GL_ONE, GL_ZERO);
  }
  DrawPlanFrame(gl, Math(), width(), height(), Render);
}

void DrawPlanFrame(QOpenGLFunctions_2_1* gl, const TPlanViewMath& math, int width, int height,
                   const std::function<void(IScenePainter&)>& render) {
  gl->glMatrixMode(GL_PROJECTION);
  gl->glLoadMatrixd(math.Projection().m.data());
  gl->glMatrixMode(GL_MODELVIEW);
  gl->glLoadMatrixd(math.ModelView().m.data());
  TSceneNode camera(TSceneNodeKind::Camera);
  const TSceneProjection projection(camera, width, height);
  // The font set is built at the first frame and shared by all plan windows; the atlas below lives
  // for one frame.
  static const TSceneFontSet fonts;
  TGlyphAtlas atlas;
  TGlScenePainter painter(gl, atlas, fonts, projection);
  render(painter);
}

TPlanWindow::TPlanWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Surface = new TPlanGlWidget(this);
  Surface->setObjectName("Surface");
  // The filter sees the surface's events before the surface does, which is how the window's
  // handlers get them.
  Surface->installEventFilter(this);
  Surface->Render = [this](IScenePainter& painter) { Render(painter); };
  Surface->Project = [this](int width, int height) { Math.Project(*this, width, height); };
  Surface->Math = [this]() -> const TPlanViewMath& { return Math; };
  Surface->Failed = [this] {
    platform::ShowMessage("Сбой инициализации OpenGL!");
    close();
  };
  layout->addWidget(Surface, 1);
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  layout->addWidget(StatusBar1);
  resize(640, 480);
  if (ISceneGuide* guide = SceneGuide()) move(guide->Width() + 4, guide->Top());
  RZoom = 1;
  alfa = 0;
  gamma = 0;
  MinE = MakeXYZ(-kViewHalf, -kViewHalf, -kViewHalf);
  MaxE = MakeXYZ(kViewHalf, kViewHalf, kViewHalf);
  // Gives Math a usable projection before the first paint; it needs the box and RZoom set above.
  ProjectForClient();
}

TPlanWindow::~TPlanWindow() {
  // CurWorld is still set only if neither CloseMirror nor LeaveWorld has run, for instance when a
  // parent deletes the window.
  if (CurWorld != nullptr) {
    if (CurWorld->ActiveWnd == this) CurWorld->ActiveWnd = nullptr;
    CurWorld->RemoveMirror(this);
  }
}

void TPlanWindow::CloseMirror() {
  // Marks the close as the world's own, so closeEvent accepts it without LeaveWorld and its
  // question.
  closingByWorld_ = true;
  if (CurWorld != nullptr) {
    if (CurWorld->ActiveWnd == this) CurWorld->ActiveWnd = nullptr;
    CurWorld->RemoveMirror(this);
  }
  // From here on the destructor leaves the world alone; it runs later, through deleteLater, when
  // the world may already be gone.
  CurWorld = nullptr;
  windowkit::CloseWithWorld([this] { close(); });
  deleteLater();
}

void TPlanWindow::closeEvent(QCloseEvent* event) {
  // A refusal from LeaveWorld keeps the window open and still bound to its world.
  if (!closingByWorld_ && !LeaveWorld()) {
    event->ignore();
    return;
  }
  event->accept();
}

bool TPlanWindow::LeaveWorld() {
  TWorld* world = CurWorld;
  if (world == nullptr) return true;
  ISceneShell* shell = SceneShell();
  // True only if this window is the single view left; it is worked out before RemoveMirror changes
  // the list.
  const bool last = world->MirrorWindows.size() == 1 && world->MirrorWindows.front() == this;
  // The last view of the world goes: the world goes with it, so ask first whether it may.
  if (last && shell != nullptr && !shell->QueryCloseWorld(world)) return false;
  // Closed by the person, the window leaves the world's views: the world's last scene window
  // becomes its active view again, and the object tree and the palette show that one.
  world->RemoveMirror(this);
  // Cleared before CloseWorld below, so that the later destructor does not reach into a closed
  // world; the local pointer serves the remaining steps.
  CurWorld = nullptr;
  ActivateLastSceneWindow(*world);
  // The guide must not keep pointing at a window that is about to be deleted.
  if (ISceneGuide* guide = SceneGuide(); guide != nullptr && guide->SenderWnd() == this)
    guide->SetSenderWnd(nullptr);
  if (shell != nullptr) {
    if (world->MirrorWindows.empty()) {
      shell->CloseWorld(world);
    } else {
      shell->SetActiveWorld(world);
      shell->FillWndComboBox();
    }
  }
  deleteLater();
  return true;
}

void TPlanWindow::SetViewCursor(TViewCursor cursor) {
  Surface->setCursor(CursorShape(cursor));
}

void TPlanWindow::FocusView() {
  Surface->setFocus();
}

void TPlanWindow::MakeCurrent() {
  // The surface has no context until it has been initialised, so an early call does nothing.
  if (Surface->context() != nullptr) Surface->makeCurrent();
}

bool TPlanWindow::BecomeActiveView() {
  MakeCurrent();
  if (CurWorld == nullptr) return false;
  CurWorld->ActiveWnd = this;
  if (ISceneShell* shell = SceneShell()) shell->SetActiveWorld(CurWorld);
  return true;
}

void TPlanWindow::ProjectForClient() {
  Math.Project(*this, Surface->width(), Surface->height());
}

void TPlanWindow::Draw() {
  if (CurWorld == nullptr) return;
  // Projecting now, not only at the paint, lets pixel conversions made before the repaint use the
  // new zoom. RZoom is 1 afterwards, so the paint does not zoom a second time.
  ProjectForClient();
  Surface->update();
}

void TPlanWindow::BindBox(const TXYZ& min, const TXYZ& max, double d, const std::string& caption) {
  SK = static_cast<double>(Surface->height()) / std::max(1, Surface->width());
  Caption2 = caption;
  setWindowTitle(QString::fromStdString(caption));
  // Widens the box by d on every side: 0 .. 10 with d 2 becomes -2 .. 12, and GLBoundDelta becomes
  // 6.
  GLBoundBox[0] = MakeXYZ(min.x - d, min.y - d, min.z - d);
  GLBoundBox[1] = MakeXYZ(max.x + d, max.y + d, max.z + d);
  GLBoundDelta = 3 * d;
  GLDelta = kViewHalf;
  // Drops any zoom made so far; the turns and shifts in Math stay.
  MinE = MakeXYZ(-kViewHalf, -kViewHalf, -kViewHalf);
  MaxE = MakeXYZ(kViewHalf, kViewHalf, kViewHalf);
}

void TPlanWindow::RotateByAxess(double ang, int axess) {
  if (Math.RotateByAxess(*this, ang, axess)) Draw();
}

void TPlanWindow::FormMouseWheelDown() {
  // A factor for one projection, not a running total: Project multiplies it into the box and sets
  // it back to 1.
  RZoom = TPlanViewMath::kWheelDownZoom;
  Draw();
}

void TPlanWindow::FormMouseWheelUp() {
  RZoom = TPlanViewMath::kWheelUpZoom;
  Draw();
}

void TPlanWindow::TurnKeys(int key, double leftStep) {
  switch (key) {
    case Qt::Key_Left:
      // gamma follows the turn about z because the tilt, axess 4, takes its axis from it: at gamma
      // 0 the axis is (-1, 0, 0), at 90 it is (0, 1, 0).
      gamma += leftStep;
      RotateByAxess(leftStep, 3);
      break;
    case Qt::Key_Right:
      gamma -= leftStep;
      RotateByAxess(-leftStep, 3);
      break;
    case Qt::Key_Up:
      alfa -= kTurnStep;
      RotateByAxess(kTurnStep, 4);
      break;
    case Qt::Key_Down:
      alfa += kTurnStep;
      RotateByAxess(-kTurnStep, 4);
      break;
    default: break;
  }
}

void TPlanWindow::ShowReadout(const TXYZ& p) {
  const std::string text =
      "xyz=" + FormatFloat("0.##", p.x) + "|" + FormatFloat("0.##", p.y) + "|" + FormatFloat("0.##", p.z);
  StatusBar1->showMessage(QString::fromStdString(text));
}

bool TPlanWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) FormActivate();
  return QWidget::event(event);
}

bool TPlanWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != Surface) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      // A click into the plan activates the window even where no window manager does.
      if (!isActiveWindow()) activateWindow();
      FormMouseDown(e->position().x(), e->position().y(), e->button(), e->modifiers());
      return true;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      FormMouseMove(e->position().x(), e->position().y(), e->buttons(), e->modifiers());
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      FormMouseUp(e->position().x(), e->position().y(), e->button(), e->modifiers());
      return true;
    }
    case QEvent::MouseButtonDblClick:
      FormDblClick();
      return true;
    case QEvent::Wheel: {
      // Only the sign counts, so one event is one zoom step however large its delta; a purely
      // sideways scroll has 0 and does nothing.
      const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
      if (delta < 0) FormMouseWheelDown();
      if (delta > 0) FormMouseWheelUp();
      return true;
    }
    case QEvent::KeyPress:
      FormKeyDown(static_cast<QKeyEvent*>(event)->key());
      // Every key press is consumed here, including keys the handler has no use for.
      return true;
    case QEvent::Resize:
      Draw();
      // Returning false passes the event on, as the surface has to resize its own drawing buffer.
      return false;
    default:
      return QWidget::eventFilter(watched, event);
  }
}
