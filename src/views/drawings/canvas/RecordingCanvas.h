#pragma once
// A canvas that records every call in order instead of drawing: the canvas of the tests, which
// read exact coordinates, pens and texts from it, and the page picture of the older print layout
// window, which is drawn once and replayed onto the screen, a file or the printer.
//
// Texts are measured with fixed metrics, the same on every machine: each character is half the
// font size wide and a line is 1.25 font sizes high. A page picture measures with the canvas it
// is made for instead (SetMetricsSource).

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "views/drawings/canvas/Canvas.h"

namespace drawing {

enum class TCanvasCall : std::uint8_t {
  SetAntiAlias,
  SetTextAntiAlias,
  TranslateTransform,
  RotateTransform,
  SetPageScale,
  SetClip,
  FillRectangle,
  DrawRectangle,
  DrawLine,
  DrawLineF,
  DrawLines,
  FillPolygon,
  DrawPolygon,
  FillPolygons,
  DrawArc,
  FillEllipse,
  DrawEllipse,
  DrawBeziers,
  DrawString,
  DrawImage,
};

// An affine transform of page points: x' = M11·x + M21·y + Dx, y' = M12·x + M22·y + Dy.
struct TCanvasTransform {
  double M11 = 1, M12 = 0, M21 = 0, M22 = 1, Dx = 0, Dy = 0;
  TGPPointF Map(TGPPointF p) const;
};

struct TRecordedCall {
  TCanvasCall Kind = TCanvasCall::SetAntiAlias;
  TCanvasPen Pen;
  TCanvasBrush Brush;
  TCanvasFont Font;
  // The points of the call: line ends, polyline and polygon points, a string's origin, an
  // image's three corners (whole-pixel points exactly).
  std::vector<TGPPointF> Points;
  // The rectangle of rectangles, clips and arcs; the float one of ellipses.
  TGPRect Rect;
  TGPRectF RectF;
  // FillPolygons: the number of points of each polygon, their points one after another in
  // Points; On when the shape is outlined in Pen.
  std::vector<std::size_t> Parts;
  // Translation dx and dy, rotation angle, page scale, arc start and sweep, image opacity;
  // the switch of the anti-alias calls.
  float A = 0;
  float B = 0;
  bool On = false;
  std::string Text;
  std::shared_ptr<const TRasterImage> Image;
  // The transform in force when the call was made (page scale included).
  TCanvasTransform Transform;

  // A short text of the call for test messages: "DrawLines (60,500) (940,60)".
  std::string Describe() const;
};

class RecordingCanvas : public Canvas {
 public:
  // The fixed metrics, in font sizes.
  static constexpr float kCharAdvance = 0.5f;
  static constexpr float kLineSpacing = 1.25f;

  const std::vector<TRecordedCall>& Calls() const { return calls_; }
  // The calls of one kind, in order.
  std::vector<TRecordedCall> CallsOf(TCanvasCall kind) const;
  // The calls that draw something (everything but the state calls).
  std::vector<TRecordedCall> DrawingCalls() const;
  void Clear();
  // The transform in force now (page scale included).
  const TCanvasTransform& CurrentTransform() const { return transform_; }

  // Measures texts with that canvas from now on (none: the fixed metrics).
  void SetMetricsSource(const Canvas* source) { metricsSource_ = source; }
  // Makes every call on the target that was recorded here, in order.
  void Replay(Canvas& target) const;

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
  TRecordedCall& Record(TCanvasCall kind);
  void UpdateTransform();

  std::vector<TRecordedCall> calls_;
  // The world transform and the page scale; transform_ is both together.
  TCanvasTransform world_;
  float pageScale_ = 1;
  TCanvasTransform transform_;
  const Canvas* metricsSource_ = nullptr;
};

}  // namespace drawing
