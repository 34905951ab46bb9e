#pragma once
// The map of the GIS import window: the loaded layers drawn in the list's order (position 0
// first) with their selected shapes marked, the view zoomed and moved by the cursor modes, the
// wheel and the full extent, and a box drawn with the mouse in the box-select mode.
//
// Map coordinates are the layers' own (taken as metres); y grows upwards on the screen.

#include <QPoint>
#include <QWidget>
#include <functional>

#include "core/GeometryTypes.h"

class TGISLayerList;
class TGISLayer;

class TGISMapCanvas : public QWidget {
 public:
  // The cursor modes: 0 zoom in, 1 zoom out, 2 pan, 3 box select.
  enum : int { kZoomIn = 0, kZoomOut = 1, kPan = 2, kSelect = 3 };

  explicit TGISMapCanvas(QWidget* parent = nullptr);

  // The layers drawn (not owned); none draws nothing.
  void SetLayers(const TGISLayerList* layers) { layers_ = layers; }
  int CursorMode = kZoomIn;

  // The view over the extents of every layer.
  void ZoomToMaxExtents();
  // The map shown ratio larger (out) or smaller (in) around the view's centre.
  void ZoomOut(double ratio);
  void ZoomIn(double ratio);
  void Redraw() { update(); }

  // Pixel and map coordinates of the current view.
  TXYZ PixelToProj(const QPointF& pixel) const;
  QPointF ProjToPixel(const TXYZ& point) const;
  const TXYZ& Centre() const { return centre_; }
  double Scale() const { return scale_; }

  // The pointer moved over the map (its pixel position).
  std::function<void(const QPoint&)> OnMouseMove;
  // A box drawn in the box-select mode: left, right, bottom, top in pixels.
  std::function<void(int, int, int, int)> OnSelectBoxFinal;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  // Turning the wheel up shows more of the map, down less.
  void wheelEvent(QWheelEvent* event) override;

 private:
  void DrawLayer(class QPainter& painter, const TGISLayer& layer) const;
  void ZoomAt(const QPointF& pixel, double factor);

  const TGISLayerList* layers_ = nullptr;
  // The map point at the middle of the widget, and pixels per map unit.
  TXYZ centre_{};
  double scale_ = 1;
  bool dragging_ = false;
  QPoint pressAt_;
  QPoint dragAt_;
};
