#pragma once
// The drawing layer on a QPainter: on a QImage (screen image, preview, raster files), a QPrinter,
// a QSvgGenerator or a QPdfWriter. It reproduces the sheet's graphics conventions by hand where
// Qt differs:
// - pixel centres on whole coordinates: anti-aliased drawing moves half a pixel right and down;
// - dash patterns of 3-1, 1-1, 3-1-1-1 and 3-1-1-1-1-1 pen widths with flat dash ends;
// - the triangle cap and the anchor caps drawn as filled shapes at the line's ends;
// - hatches as 8-pixel patterns fixed to the device, over a fill in the back colour;
// - arcs and rotations clockwise on the page;
// - a text's top-left corner at its origin, line by line, its size rounded to whole pixels.
// An SVG generator drops the clip, so a canvas made for one (ClipsShapesItself) clips the shapes
// that cross the clip rectangle itself; texts stay texts.

#include <QPainterPath>
#include <QTransform>
#include <memory>

#include "views/drawings/canvas/Canvas.h"

class QPainter;
class QPaintDevice;
class QPen;
class QBrush;
class QFont;

namespace drawing {

class QtCanvas : public Canvas {
 public:
  enum class TClipping : std::uint8_t { ByPainter, ClipsShapesItself };

  // A canvas on an active painter, which must outlive it; the painter's transform and clip are
  // reset.
  explicit QtCanvas(QPainter& painter, TClipping clipping = TClipping::ByPainter);
  // A canvas with a painter of its own on the device, ended with the canvas.
  explicit QtCanvas(QPaintDevice* device, TClipping clipping = TClipping::ByPainter);
  ~QtCanvas() override;
  QtCanvas(const QtCanvas&) = delete;
  QtCanvas& operator=(const QtCanvas&) = delete;

  QPainter& Painter() { return *painter_; }

  void SetAntiAlias(bool on) override;
  void SetTextAntiAlias(bool on) override;
  void TranslateTransform(float dx, float dy) override;
  void RotateTransform(float degrees) override;
  void SetPageScale(float scale) override;
  void SetClip(const TGPRect& rect) override;
  void FillRectangle(const TCanvasBrush& brush, const TGPRect& rect) override;
  void DrawRectangle(const TCanvasPen& pen, const TGPRect& rect) override;
  void DrawLine(const TCanvasPen& pen, TGPPoint from, TGPPoint to) override;
  void DrawLine(const TCanvasPen& pen, TGPPointF from, TGPPointF to) override;
  void DrawLines(const TCanvasPen& pen, const std::vector<TGPPoint>& points) override;
  void FillPolygon(const TCanvasBrush& brush, const std::vector<TGPPoint>& points) override;
  void DrawPolygon(const TCanvasPen& pen, const std::vector<TGPPoint>& points) override;
  void FillPolygons(const TCanvasBrush& brush, const std::vector<std::vector<TGPPoint>>& polygons,
                    const TCanvasPen* outline) override;
  void DrawArc(const TCanvasPen& pen, const TGPRect& rect, float startAngle, float sweepAngle) override;
  void FillEllipse(const TCanvasBrush& brush, const TGPRectF& rect) override;
  void DrawEllipse(const TCanvasPen& pen, const TGPRectF& rect) override;
  void DrawBeziers(const TCanvasPen& pen, const std::vector<TGPPoint>& points) override;
  void DrawString(std::string_view text, const TCanvasFont& font, const TCanvasBrush& brush, TGPPointF origin) override;
  TGPSizeF MeasureString(std::string_view text, const TCanvasFont& font) const override;
  void DrawImage(const std::shared_ptr<const TRasterImage>& image, const std::array<TGPPointF, 3>& corners,
                 float opacity) override;

 private:
  void Reset();
  // The transform from the canvas's coordinates to the painter's device: the world transform,
  // the page scale and the half-pixel offset of anti-aliased drawing.
  QTransform DeviceTransform() const;
  void ApplyTransform();
  // Pixels of the device per unit of the current coordinates.
  double DeviceScale() const;
  QPen BodyPen(const TCanvasPen& pen) const;
  QBrush QtBrush(const TCanvasBrush& brush) const;
  QFont QtFont(const TCanvasFont& font, int pixelSize) const;

  void StrokePath(const QPainterPath& path, const TCanvasPen& pen, bool open);
  void FillPath(const QPainterPath& path, const TCanvasBrush& brush);
  void FillWithBrush(const QPainterPath& path, const QBrush& brush);
  // The shapes of the caps that the pen of the line's body does not draw.
  QPainterPath CapShapes(const QPainterPath& path, const TCanvasPen& pen) const;
  // Fills a path of device coordinates, clipped by hand when the canvas must.
  void FillDevicePath(const QPainterPath& devicePath, const QBrush& brush);
  // How a shape of device coordinates lies to the clip of a self-clipping canvas.
  enum class TClipRelation : std::uint8_t { Inside, Crossing, Outside };
  TClipRelation Relation(const QRectF& deviceBounds) const;

  std::unique_ptr<QPainter> ownPainter_;
  QPainter* painter_;
  TClipping clipping_;
  QTransform world_;
  float pageScale_ = 1;
  bool antiAlias_ = false;
  bool textAntiAlias_ = true;
  bool hasClip_ = false;
  QPainterPath deviceClip_;
};

}  // namespace drawing
