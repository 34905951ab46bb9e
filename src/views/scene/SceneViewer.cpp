/*
 * Draws the scene graph through the current camera, reads depth back for picking and renders large
 * images in tiles. initializeGL must succeed before anything is drawn: it fills gl_, which the
 * painting, depth reading and image code test before touching OpenGL. ReleaseGl clears gl_ again
 * when the context goes or the viewer is destroyed. Painting, picking and depth reading share
 * CurrentProjection, so a pixel means the same ray in each of them. Input handlers change no state
 * here; they emit signals and leave the reaction to the listeners.
 */
#include "views/scene/SceneViewer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>
#include <QPainter>
#include <algorithm>
#include <cctype>
#include <stdexcept>

bool IsSoftwareRendererName(const std::string& name) {
  std::string lower = name;
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char may hold.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("llvmpipe") != std::string::npos || lower.find("softpipe") != std::string::npos ||
         lower.find("software rasterizer") != std::string::npos;
}

TSceneViewer::TSceneViewer(TSceneTree& tree, const TSceneFontSet& fonts, QWidget* parent)
    : QOpenGLWidget(parent), tree_(tree), fonts_(fonts), camera_(tree.GLCamera1) {
  setObjectName("GLSceneViewer1");
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // A graph change only schedules a repaint; Qt merges several update() calls into one paintGL.
  tree_.Graph.OnChanged = [this] { update(); };
}

TSceneViewer::~TSceneViewer() {
  // The callback captures this, so it is cut first. The tree is held by reference and must outlive
  // the viewer.
  tree_.Graph.OnChanged = nullptr;
  disconnect(contextGoing_);
  ReleaseGl();
}

void TSceneViewer::ReleaseGl() {
  // A null gl_ makes a second call harmless, as when the context went before the destructor ran.
  if (gl_ == nullptr || context() == nullptr) return;
  makeCurrent();
  renderer_.Release();
  doneCurrent();
  gl_ = nullptr;
}

void TSceneViewer::SetCamera(TSceneNode* camera) {
  // Null and nodes of other kinds are ignored and the previous camera stays.
  if (camera != nullptr && camera->Kind() == TSceneNodeKind::Camera) camera_ = camera;
}

bool TSceneViewer::SoftwareRenderer() const {
  return IsSoftwareRendererName(rendererName_);
}

void TSceneViewer::initializeGL() {
  gl_ = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(context());
  // Without the 2.1 functions gl_ stays null, paintGL draws nothing and contextCreated is not
  // emitted.
  if (gl_ == nullptr) return;
  gl_->initializeOpenGLFunctions();
  renderer_.Initialize(gl_);
  const auto* name = reinterpret_cast<const char*>(gl_->glGetString(GL_RENDERER));
  rendererName_ = name != nullptr ? name : "";
  // Qt may call initializeGL again for a new context, so the link to the earlier one is dropped
  // first.
  disconnect(contextGoing_);
  contextGoing_ = connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { ReleaseGl(); });
  emit contextCreated();
}

void TSceneViewer::paintGL() {
  if (gl_ == nullptr || camera_ == nullptr) return;
  renderer_.Render(tree_.Graph, CurrentProjection(), fonts_, BackgroundColor);
}

void TSceneViewer::mousePressEvent(QMouseEvent* event) {
  emit mousePressed();
  QOpenGLWidget::mousePressEvent(event);
}

void TSceneViewer::mouseDoubleClickEvent(QMouseEvent* event) {
  emit doubleClicked();
  QOpenGLWidget::mouseDoubleClickEvent(event);
}

void TSceneViewer::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  // A purely horizontal turn has a y delta of 0 and emits nothing.
  if (delta != 0) emit mouseWheel(delta, (event->modifiers() & Qt::ControlModifier) != 0);
  // Left unhandled, as the window's other wheel handlers expect.
  event->ignore();
}

void TSceneViewer::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  // Only single ASCII characters are reported, so the cast to char loses nothing; arrows and other
  // keys without text are skipped.
  if (text.size() == 1 && text.at(0).unicode() < 128) emit characterTyped(static_cast<char>(text.at(0).unicode()));
  QOpenGLWidget::keyPressEvent(event);
}

void TSceneViewer::enterEvent(QEnterEvent* event) {
  emit mouseEntered();
  QOpenGLWidget::enterEvent(event);
}

void TSceneViewer::leaveEvent(QEvent* event) {
  emit mouseLeft();
  QOpenGLWidget::leaveEvent(event);
}

TSceneProjection TSceneViewer::CurrentProjection() const {
  // Dereferences camera_, so callers need a camera to be set.
  return TSceneProjection(*camera_, width(), height());
}

TVec3d TSceneViewer::EyePoint() const {
  return camera_->AbsolutePosition();
}

TVec3d TSceneViewer::PixelRayPoint(int x, int y) {
  const TSceneProjection projection = CurrentProjection();
  // Depth 1 is the far plane; it stays when the pixel lies outside the widget or there is no
  // context.
  float depth = 1;
  if (gl_ != nullptr && x >= 0 && y >= 0 && x < width() && y < height()) {
    makeCurrent();
    const double ratio = devicePixelRatioF();
    const int px = static_cast<int>(x * ratio);
    // OpenGL counts rows from the bottom in device pixels: with height 600 and ratio 2, y = 0
    // reads row 1198 and y = 599 reads row 0.
    const int py = static_cast<int>((height() - 1 - y) * ratio);
    gl_->glReadPixels(px, py, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    doneCurrent();
  }
  return projection.ScreenToScene(x + 0.5, y + 0.5, depth);
}

std::vector<TPickHit> TSceneViewer::PickObjects(int x1, int y1, int x2, int y2, int maxHits) {
  return PickLineNodes(tree_.Graph.Root(), CurrentProjection(), x1, y1, x2, y2, maxHits);
}

int TSceneViewer::TileLimit() {
  GLint viewport[2] = {0, 0};
  GLint renderbuffer = 0;
  gl_->glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  gl_->glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
  int limit = maxTileSize_;
  for (GLint v : {viewport[0], viewport[1], renderbuffer})
    if (v > 0) limit = std::min(limit, static_cast<int>(v));
  // At least 1, since the tile loops advance by this value and would never end on 0.
  return std::max(limit, 1);
}

QImage TSceneViewer::RenderToImage(int width, int height) {
  if (width <= 0 || height <= 0) throw std::runtime_error("empty image");
  if (camera_ == nullptr) throw std::runtime_error("no camera");
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) throw std::runtime_error("the image cannot be allocated");
  makeCurrent();
  if (gl_ == nullptr) {
    doneCurrent();
    throw std::runtime_error("no rendering context");
  }
  // The scale is image width over widget width: 3200 over 800 gives 4. A widget of width 0 counts
  // as 1 to avoid dividing by zero.
  const TSceneProjection full(*camera_, width, height, static_cast<double>(width) / std::max(this->width(), 1));
  const int tile = TileLimit();
  bool ok = true;
  {
    QPainter out(&image);
    for (int y0 = 0; y0 < height && ok; y0 += tile) {
      for (int x0 = 0; x0 < width && ok; x0 += tile) {
        // The last column and row are cut to what remains: width 10000 with tile 4096 gives 4096,
        // 4096 and 1808.
        const int tw = std::min(tile, width - x0);
        const int th = std::min(tile, height - y0);
        QOpenGLFramebufferObject fbo(tw, th, QOpenGLFramebufferObject::CombinedDepthStencil);
        if (!fbo.isValid() || !fbo.bind()) {
          // The flag ends both loops, and the throw waits until the painter is closed and the
          // context released.
          ok = false;
          break;
        }
        renderer_.Render(tree_.Graph, full.Tile(x0, y0, tw, th), fonts_, BackgroundColor);
        fbo.release();
        out.drawImage(x0, y0, fbo.toImage());
      }
    }
  }
  doneCurrent();
  if (!ok) throw std::runtime_error("the framebuffer cannot be made");
  return image;
}
