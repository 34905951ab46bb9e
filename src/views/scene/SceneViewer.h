#pragma once
// The viewer of a scene window (GLSceneViewer1): an OpenGL widget that draws the window's scene
// through its current camera on a white background, double-buffered with a depth buffer and
// without multisampling, so that the depth under the cursor can be read back. It answers the
// picking services from its camera and its last frame, and renders the scene into an image of
// any size (in tiles when larger than the framebuffer allows).

#include <QImage>
#include <QOpenGLWidget>
#include <string>

#include "views/scene/SceneRenderer.h"
#include "views/scene/SceneTree.h"
#include "views/scene/SceneViewerServices.h"

class QOpenGLFunctions_2_1;

class TSceneViewer : public QOpenGLWidget, public ISceneViewerServices {
  Q_OBJECT

 public:
  TSceneViewer(TSceneTree& tree, const TSceneFontSet& fonts, QWidget* parent = nullptr);
  ~TSceneViewer() override;

  // The camera the viewer looks through (a camera node of the tree).
  TSceneNode* Camera() const { return camera_; }
  void SetCamera(TSceneNode* camera);
  TVector4f BackgroundColor{1, 1, 1, 1};

  // ---- ISceneViewerServices ----
  TSceneProjection CurrentProjection() const override;
  TVec3d EyePoint() const override;
  TVec3d PixelRayPoint(int x, int y) override;
  std::vector<TPickHit> PickObjects(int x1, int y1, int x2, int y2, int maxHits) override;

  // The scene through the current camera as an image of that size, rendered at a resolution of
  // width / viewport width times the screen's, so that texts and line widths grow with it.
  // Throws std::runtime_error when the image cannot be made.
  QImage RenderToImage(int width, int height);
  // The largest framebuffer side used for one tile (at most what the driver allows).
  void SetMaxTileSize(int pixels) { maxTileSize_ = pixels; }

  // What the rendering context reports, once it exists.
  std::string RendererName() const { return rendererName_; }
  // The renderer is a software rasterizer (llvmpipe, softpipe or one that says so).
  bool SoftwareRenderer() const;
  TSceneRenderer& Renderer() { return renderer_; }

 signals:
  // The rendering context was made (the first time the viewer is shown).
  void contextCreated();
  void mousePressed();
  // A wheel turn (delta above 0: away from the person), a character typed, the mouse entering
  // and leaving, a double click.
  void mouseWheel(int delta, bool ctrl);
  void characterTyped(char key);
  void mouseEntered();
  void mouseLeft();
  void doubleClicked();

 protected:
  void initializeGL() override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void ReleaseGl();
  int TileLimit();

  TSceneTree& tree_;
  const TSceneFontSet& fonts_;
  TSceneNode* camera_ = nullptr;
  QOpenGLFunctions_2_1* gl_ = nullptr;
  // Releases the renderer's objects when the context goes before the viewer does; cut in the
  // destructor, since the base class destroys the context after this class is gone.
  QMetaObject::Connection contextGoing_;
  TSceneRenderer renderer_;
  std::string rendererName_;
  int maxTileSize_ = 4096;
};

// True for the renderer names of software rasterizers.
bool IsSoftwareRendererName(const std::string& name);
