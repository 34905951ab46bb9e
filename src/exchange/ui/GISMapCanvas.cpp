/*
 * Draws GIS layers on a widget and turns mouse and wheel input into changes of the view or a
 * selection box. The view is just centre_ and scale_, and both drawing and reading the pointer go
 * through the ProjToPixel and PixelToProj pair, which must stay exact inverses. A press starts a
 * drag, moves update it, and the release decides by CursorMode whether to zoom or report a box.
 * The layer list isn't owned, so it must outlive its use here.
 */
#include "exchange/ui/GISMapCanvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>

#include "exchange/GISLayer.h"

namespace {

// The share of the widget the full extent fills, leaving a margin round the layers.
constexpr double kFullExtentFill = 0.95;
// A click of the zoom modes doubles or halves the scale.
constexpr double kClickZoom = 2;
// Drags shorter than this (pixels) are clicks.
constexpr int kDragThreshold = 3;
// The wheel changes the scale by this share a step.
constexpr double kWheelZoom = 0.1;
// Points are drawn as squares of this half-size, pixels.
constexpr double kPointHalfSize = 3;

const QColor kLineColour(40, 70, 160);
const QColor kFillColour(120, 150, 210, 90);
const QColor kSelectedColour(230, 190, 0);
const QColor kSelectedFill(250, 220, 60, 140);

}  // namespace

TGISMapCanvas::TGISMapCanvas(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Map1"));
  // Without tracking Qt reports moves only while a button is held, and OnMouseMove would miss a
  // free pointer.
  setMouseTracking(true);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  setMinimumSize(300, 200);
}

// Pixels count down from the top and map y grows upwards, hence the minus for y. In a 400 by 200
// widget with scale 2 and centre (100, 50), pixel (300, 40) gives x = 100 + 100 / 2 = 150 and y =
// 50 + 60 / 2 = 80.
TXYZ TGISMapCanvas::PixelToProj(const QPointF& pixel) const {
  return MakeXYZ(centre_.x + (pixel.x() - width() / 2.0) / scale_, centre_.y - (pixel.y() - height() / 2.0) / scale_,
                 0);
}

QPointF TGISMapCanvas::ProjToPixel(const TXYZ& point) const {
  return {width() / 2.0 + (point.x - centre_.x) * scale_, height() / 2.0 - (point.y - centre_.y) * scale_};
}

void TGISMapCanvas::ZoomToMaxExtents() {
  if (layers_ == nullptr || layers_->NumLayers() == 0) return;
  std::array<TXYZ, 2> box = layers_->LayerAt(0)->Extents();
  for (int p = 1; p < layers_->NumLayers(); ++p) {
    const auto& e = layers_->LayerAt(p)->Extents();
    box[0].x = std::min(box[0].x, e[0].x);
    box[0].y = std::min(box[0].y, e[0].y);
    box[1].x = std::max(box[1].x, e[1].x);
    box[1].y = std::max(box[1].y, e[1].y);
  }
  centre_ = MakeXYZ((box[0].x + box[1].x) / 2, (box[0].y + box[1].y) / 2, 0);
  const double dx = box[1].x - box[0].x;
  const double dy = box[1].y - box[0].y;
  double scale = 0;
  if (dx > 0) scale = width() / dx;
  // The smaller scale wins so that both sides fit: a 1000 by 200 extent in a 500 by 400 widget
  // gives 0.5 and 2, so 0.5, then 0.475 with the margin. A side of zero length is left out, and a
  // single point gets scale 1.
  if (dy > 0) scale = scale > 0 ? std::min(scale, height() / dy) : height() / dy;
  scale_ = scale > 0 ? scale * kFullExtentFill : 1;
  update();
}

void TGISMapCanvas::ZoomOut(double ratio) {
  // Dividing by 1 + ratio, not multiplying by 1 - ratio, lets ZoomIn with the same ratio restore
  // the scale.
  scale_ /= 1 + ratio;
  update();
}

void TGISMapCanvas::ZoomIn(double ratio) {
  scale_ *= 1 + ratio;
  update();
}

void TGISMapCanvas::ZoomAt(const QPointF& pixel, double factor) {
  // The clicked point becomes the centre, and it has to be worked out with the old scale, before
  // the factor is applied.
  centre_ = PixelToProj(pixel);
  scale_ *= factor;
  update();
}

void TGISMapCanvas::DrawLayer(QPainter& painter, const TGISLayer& layer) const {
  for (int i = 0; i < layer.NumShapes(); ++i) {
    const bool selected = layer.ShapeSelected(i);
    painter.setPen(QPen(selected ? kSelectedColour : kLineColour, selected ? 2 : 1));
    QPainterPath area;
    // All rings of a shape share one path, and the odd-even rule leaves a ring inside another
    // unfilled, as a hole.
    area.setFillRule(Qt::OddEvenFill);
    for (const TGISPart& part : layer.Shape(i).Parts) {
      QPolygonF line;
      for (const TXYZ& p : part.Points) line << ProjToPixel(p);
      if (part.Ring) {
        area.addPolygon(line);
        area.closeSubpath();
      } else if (line.size() == 1) {
        painter.drawRect(QRectF(line[0].x() - kPointHalfSize, line[0].y() - kPointHalfSize, 2 * kPointHalfSize,
                                2 * kPointHalfSize));
      } else {
        painter.drawPolyline(line);
      }
    }
    // Rings are painted after the loop, once the path holds them all; filling them one by one
    // would cover the holes.
    if (!area.isEmpty()) {
      painter.fillPath(area, selected ? kSelectedFill : kFillColour);
      painter.drawPath(area);
    }
  }
}

void TGISMapCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (layers_ != nullptr) {
    for (int p = 0; p < layers_->NumLayers(); ++p) DrawLayer(painter, *layers_->LayerAt(p));
  }
  if (dragging_ && CursorMode == kSelect) {
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(pressAt_, dragAt_).normalized());
  }
}

void TGISMapCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = true;
  pressAt_ = event->position().toPoint();
  dragAt_ = pressAt_;
}

void TGISMapCanvas::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (dragging_) {
    if (CursorMode == kPan) {
      // The centre moves against the drag: at scale 2, ten pixels to the right take 5 off
      // centre_.x. Each move counts from the previous position, so dragAt_ is updated after this
      // step.
      centre_.x -= (at.x() - dragAt_.x()) / scale_;
      centre_.y += (at.y() - dragAt_.y()) / scale_;
    }
    dragAt_ = at;
    update();
  }
  if (OnMouseMove) OnMouseMove(at);
}

void TGISMapCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  const QPoint at = event->position().toPoint();
  // The sum of both offsets is compared, so (1, 1) is a click and (2, 1) is a drag, which the zoom
  // modes ignore.
  const bool click = (at - pressAt_).manhattanLength() < kDragThreshold;
  switch (CursorMode) {
    case kZoomIn:
      if (click) ZoomAt(at, kClickZoom);
      break;
    case kZoomOut:
      if (click) ZoomAt(at, 1 / kClickZoom);
      break;
    case kSelect: {
      const QRect box = QRect(pressAt_, at).normalized();
      // With dragging_ already false this repaint removes the dashed box. No drag threshold
      // applies here, so a plain click reports a tiny box too.
      update();
      if (OnSelectBoxFinal) OnSelectBoxFinal(box.left(), box.right(), box.bottom(), box.top());
      break;
    }
    default:
      break;
  }
}

void TGISMapCanvas::wheelEvent(QWheelEvent* event) {
  if (event->angleDelta().y() > 0) {
    ZoomOut(kWheelZoom);
  } else if (event->angleDelta().y() < 0) {
    ZoomIn(kWheelZoom);
  }
  event->accept();
}
