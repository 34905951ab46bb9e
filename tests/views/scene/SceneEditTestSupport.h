#pragma once
// A scene window driven as a person drives it: mouse presses, moves, releases and keys sent to
// its real viewer widget, with the eye point and the point under each pixel put in by the test
// (world metres), so that no OpenGL context is needed. The main window's pointer command is
// answered by putting the window into pointer mode, as the program's command does.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <utility>

#include "platform/MainWindowServices.h"
#include "views/scene/SceneViewer.h"
#include "views/scene/SceneWindowFixtures.h"

namespace scenetest {

class FakeViewerServices : public ISceneViewerServices {
 public:
  explicit FakeViewerServices(TSceneViewForm& form) : form_(form) {}
  TSceneProjection CurrentProjection() const override {
    return TSceneProjection(form_.CurrentCamera().Node(), 800, 600);
  }
  TVec3d EyePoint() const override { return Scene(eye); }
  TVec3d PixelRayPoint(int x, int y) override {
    if (background.count({x, y}) != 0) return CurrentProjection().ScreenToScene(x + 0.5, y + 0.5, 1);
    const auto it = points.find({x, y});
    return Scene(it != points.end() ? it->second : MakeXYZ(x * 0.1, y * 0.1, 0));
  }
  std::vector<TPickHit> PickObjects(int, int, int, int, int) override { return picks; }

  // The eye in world metres and the world point seen at each pixel (others: a tenth of the
  // pixel's coordinates in metres, at z 0).
  TXYZ eye = MakeXYZ(50, 50, 500);
  std::map<std::pair<int, int>, TXYZ> points;
  // The pixels where nothing is drawn: their point lies on the far plane.
  std::set<std::pair<int, int>> background;
  // The scene objects under the cursor, nearest first, wherever it is.
  std::vector<TPickHit> picks;

 private:
  TVec3d Scene(const TXYZ& p) const {
    const TXYZ s = form_.PointToGL(p);
    return {s.x, s.y, s.z};
  }
  TSceneViewForm& form_;
};

class PointerMainWindow : public platform::RecordingMainWindow {
 public:
  void ExecuteAction(const std::string& name, const std::function<void()>& refill) override {
    RecordingMainWindow::ExecuteAction(name, refill);
    if (name == "SetPointer" && form != nullptr) form->SetPointerMode();
  }
  TSceneViewForm* form = nullptr;
};

class SceneEditTest : public RecordedSceneWindowTest {
 protected:
  SceneEditTest() {
    world.MakeDefaultsCurrent();
    ScriptPerson();
    auto main = std::make_unique<PointerMainWindow>();
    mainWindow = main.get();
    mainScope = std::make_unique<platform::ScopedMainWindowServices>(std::move(main));
  }
  ~SceneEditTest() override { CloseWindow(); }

  // The window over the world of -50..150 m on every axis, with the test's viewer answers.
  void Open() {
    world.BoundBox = {MakeXYZ(-50, -50, -50), MakeXYZ(150, 150, 150)};
    world.BoundDelta = 200;
    OpenWindow();
    viewer = std::make_unique<FakeViewerServices>(*form);
    form->SetViewerServices(viewer.get());
    mainWindow->form = form.data();
  }
  void Tool(TWorldOperations op) {
    form->ActiveOperation = op;
    form->OperationState = TOperationState::osBegin;
  }
  // A fresh pixel that shows the world point.
  QPoint At(const TXYZ& p) {
    const QPoint pixel(7000 + nextPixel_++, 7000);
    viewer->points[{pixel.x(), pixel.y()}] = p;
    return pixel;
  }
  QWidget* Viewer() { return form->GLSceneViewer1; }
  void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    QTest::mousePress(Viewer(), b, m, p);
  }
  void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    QTest::mouseRelease(Viewer(), b, m, p);
  }
  void Move(QPoint p, Qt::MouseButtons held = {}, Qt::KeyboardModifiers m = {}) {
    QMouseEvent e(QEvent::MouseMove, QPointF(p), Viewer()->mapToGlobal(QPointF(p)), Qt::NoButton, held, m);
    QApplication::sendEvent(Viewer(), &e);
  }
  void Click(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    Press(p, b, m);
    Release(p, b, m);
  }
  void ClickAt(const TXYZ& w, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) { Click(At(w), b, m); }
  void Key(Qt::Key key, Qt::KeyboardModifiers m = {}) {
    QTest::keyPress(Viewer(), key, m);
    QTest::keyRelease(Viewer(), key, m);
  }

  PointerMainWindow* mainWindow = nullptr;
  std::unique_ptr<platform::ScopedMainWindowServices> mainScope;
  std::unique_ptr<FakeViewerServices> viewer;

 private:
  int nextPixel_ = 0;
};

inline ::testing::AssertionResult Near(const TXYZ& a, const TXYZ& b, double tol = 1e-6) {
  if (std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol && std::abs(a.z - b.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

}  // namespace scenetest
