/*
 * Supplies the hatch, dash and text-splitting rules of the drawing layer, and turns calls on a
 * current pen, brush, font and position into calls on a Canvas that take these as arguments. The
 * setters only store values; the drawing methods build a pen, brush or font from them at the
 * moment of drawing, so a change affects just the shapes that follow. Shapes switch anti-aliasing
 * off on the shared canvas and do not restore it, so code drawing there directly afterwards has to
 * set what it needs. Where a shape has both, the fill goes down before the outline.
 */
#include "views/drawings/canvas/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace drawing {

std::vector<float> DashPatternOf(TDashStyle style) {
  switch (style) {
    // The numbers scale with the pen: a pen 2 wide draws 6 pixels and leaves out 2.
    case TDashStyle::Dash:
      return {3, 1};
    case TDashStyle::Dot:
      return {1, 1};
    case TDashStyle::DashDot:
      return {3, 1, 1, 1};
    case TDashStyle::DashDotDot:
      return {3, 1, 1, 1, 1, 1};
    case TDashStyle::Solid:
    case TDashStyle::Custom:
      break;
  }
  return {};
}

bool HatchPixelIsFore(THatchStyle style, int x, int y) {
  // The second remainder brings negative coordinates into 0 to 7 as well: -3 % 8 is -3, which
  // becomes 5, so the pattern runs on unbroken across zero.
  x = ((x % 8) + 8) % 8;
  y = ((y % 8) + 8) % 8;
  const bool forward = x == y;
  const bool backward = x + y == 7;
  switch (style) {
    case THatchStyle::Horizontal:
      return y == 0;
    case THatchStyle::Vertical:
      return x == 0;
    case THatchStyle::ForwardDiagonal:
      return forward;
    case THatchStyle::BackwardDiagonal:
      return backward;
    case THatchStyle::Cross:
      return x == 0 || y == 0;
    case THatchStyle::DiagonalCross:
      return forward || backward;
  }
  return false;
}

std::vector<std::string> SplitTextLines(std::string_view text) {
  // Starting with one line keeps back() valid and makes an empty text one empty line; likewise
  // "a\n" gives "a" and "".
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      lines.back().push_back(c);
      continue;
    }
    // A CR LF or LF CR pair is one break.
    if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c) ++i;
    // Equal characters never pair, so "a\n\nb" gives "a", "" and "b", while "a\r\nb" gives only
    // "a" and "b".
    lines.emplace_back();
  }
  return lines;
}

// ---- The older print layout window's canvas ------------------------------------------------

namespace {

// A TColor has red in its lowest byte and TArgb has blue there, so the channels change places:
// 0x0000FF becomes 0xFFFF0000.
TArgb OpaqueColor(TColor color) {
  return MakeArgb(255, color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// The dash patterns of one-pixel pens, in pixels.
std::vector<float> GdiDashPattern(TGdiCanvas::TPenStyle style) {
  using S = TGdiCanvas::TPenStyle;
  switch (style) {
    case S::Dash:
      return {18, 6};
    case S::Dot:
      return {3, 3};
    case S::DashDot:
      return {9, 6, 3, 6};
    case S::DashDotDot:
      return {9, 3, 3, 3, 3, 3};
    case S::Solid:
    case S::Clear:
      break;
  }
  return {};
}

// The clockwise page angle of the ray from the centre through the point, degrees.
double PageAngle(double cx, double cy, int x, int y) {
  // With y running down, atan2 grows clockwise: a point straight below the centre gives 90, one
  // straight above gives -90.
  return std::atan2(y - cy, x - cx) * 180.0 / std::numbers::pi;
}

}  // namespace

TGdiCanvas::TGdiCanvas(Canvas& canvas, int dpi) : canvas_(canvas), dpi_(dpi) {
  font_.Name = "Arial";
  font_.Size = 10;
}

void TGdiCanvas::SetBrushColor(TColor color) {
  brushColor_ = color;
  // The order of the setters matters: to leave shapes unfilled, Clear must be set after the
  // colour. DiagCross survives a change of colour.
  if (brushStyle_ == TBrushStyle::Clear) brushStyle_ = TBrushStyle::Solid;
}

void TGdiCanvas::SetFont(const TFont& font, int escapement) {
  font_ = font;
  escapement_ = escapement;
}

TCanvasPen TGdiCanvas::Pen() const {
  TCanvasPen pen;
  pen.Color = OpaqueColor(penColor_);
  pen.Width = static_cast<float>(penWidth_ <= 1 ? 0 : penWidth_);
  // Only the thinnest pen takes a dash pattern, as its pattern counts in pixels and the table can
  // be used unscaled. Clear would come out as a solid pen here, so callers check HasPen() first.
  if (penWidth_ <= 1) {
    pen.DashPattern = GdiDashPattern(penStyle_);
    if (!pen.DashPattern.empty()) pen.DashStyle = TDashStyle::Custom;
  }
  return pen;
}

TCanvasBrush TGdiCanvas::Brush() const {
  // The zero alpha between the hatch lines lets what lies beneath show through. A Clear brush
  // would come out solid, so callers check HasBrush() first.
  if (brushStyle_ == TBrushStyle::DiagCross)
    return TCanvasBrush::HatchBrush(THatchStyle::DiagonalCross, OpaqueColor(brushColor_), MakeArgb(0, 255, 255, 255));
  return TCanvasBrush::SolidBrush(OpaqueColor(brushColor_));
}

TCanvasFont TGdiCanvas::CanvasFont() const {
  TCanvasFont font;
  font.Family = font_.Name;
  // Points become whole pixels: 10 points at 96 dpi are 13.33, so 13.
  font.Size = static_cast<float>(std::lround(font_.Size * dpi_ / 72.0));
  font.Style = static_cast<std::uint8_t>((font_.Bold ? fsBold : 0) | (font_.Italic ? fsItalic : 0) |
                                         (font_.Underline ? fsUnderline : 0) | (font_.StrikeOut ? fsStrikeout : 0));
  return font;
}

void TGdiCanvas::MoveTo(int x, int y) {
  position_ = {x, y};
}

void TGdiCanvas::LineTo(int x, int y) {
  const TGPPoint from = position_;
  // The position moves even when nothing is drawn, so that the next line starts at the right place
  // after a clear pen.
  position_ = {x, y};
  if (!HasPen()) return;
  const int dx = x - from.X;
  const int dy = y - from.Y;
  // The longer axis gives the number of pixel steps: from (0, 0) to (10, 5) there are 10, so f is
  // 0.9 and the line ends at (9, 4.5). A line of no length returns before the division by steps.
  const int steps = std::max(std::abs(dx), std::abs(dy));
  if (steps == 0) return;
  // The last pixel of the line is not drawn: the line ends one step short of the point.
  const float f = static_cast<float>(steps - 1) / static_cast<float>(steps);
  canvas_.SetAntiAlias(false);
  canvas_.DrawLine(Pen(), TGPPointF{static_cast<float>(from.X), static_cast<float>(from.Y)},
                   TGPPointF{static_cast<float>(from.X + dx * f), static_cast<float>(from.Y + dy * f)});
}

void TGdiCanvas::Polyline(const std::vector<TGPPoint>& points) {
  if (!HasPen() || points.empty()) return;
  canvas_.SetAntiAlias(false);
  canvas_.DrawLines(Pen(), points);
}

void TGdiCanvas::Polygon(const std::vector<TGPPoint>& points) {
  if (points.empty()) return;
  canvas_.SetAntiAlias(false);
  if (HasBrush()) canvas_.FillPolygon(Brush(), points);
  if (HasPen()) canvas_.DrawPolygon(Pen(), points);
}

void TGdiCanvas::PolyBezier(const std::vector<TGPPoint>& points) {
  if (!HasPen() || points.size() < 4) return;
  canvas_.SetAntiAlias(false);
  canvas_.DrawBeziers(Pen(), points);
}

void TGdiCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  // Pixel centres lie on whole coordinates, so a box from 0 to 10 without its right edge spans 0
  // to 9, a width of 9.
  const TGPRectF box{static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2 - x1 - 1),
                     static_cast<float>(y2 - y1 - 1)};
  canvas_.SetAntiAlias(false);
  if (HasBrush()) canvas_.FillEllipse(Brush(), box);
  if (HasPen()) canvas_.DrawEllipse(Pen(), box);
}

void TGdiCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  canvas_.SetAntiAlias(false);
  // The fill takes the full size, the outline one pixel less: from 0 to 10 the fill is 10 wide and
  // the right-hand line lies on column 9.
  if (HasBrush()) canvas_.FillRectangle(Brush(), TGPRect{x1, y1, x2 - x1, y2 - y1});
  if (HasPen()) canvas_.DrawRectangle(Pen(), TGPRect{x1, y1, x2 - x1 - 1, y2 - y1 - 1});
}

void TGdiCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  if (!HasPen()) return;
  const double cx = (x1 + x2) / 2.0;
  const double cy = (y1 + y2) / 2.0;
  const double start = PageAngle(cx, cy, x3, y3);
  const double end = PageAngle(cx, cy, x4, y4);
  // Counter-clockwise on the page is a negative sweep; equal rays draw the whole ellipse.
  double sweep = std::fmod(start - end, 360.0);
  // fmod keeps the sign of its first operand, so one added turn brings the sweep into the range
  // above 0 up to 360. From the top (-90) to the right (0) the difference is -90, which becomes
  // 270 counter-clockwise.
  if (sweep <= 0) sweep += 360.0;
  canvas_.SetAntiAlias(false);
  canvas_.DrawArc(Pen(), TGPRect{x1, y1, x2 - x1 - 1, y2 - y1 - 1}, static_cast<float>(start),
                  static_cast<float>(-sweep));
}

void TGdiCanvas::FillRect(const TGPRect& rect) {
  canvas_.SetAntiAlias(false);
  // The brush style is not consulted: even a clear or hatched brush fills solid here.
  canvas_.FillRectangle(TCanvasBrush::SolidBrush(OpaqueColor(brushColor_)), rect);
}

void TGdiCanvas::FrameRect(const TGPRect& rect) {
  // The default pen is solid and of the thinnest width, so the current pen has no influence on the
  // frame.
  TCanvasPen pen;
  pen.Color = OpaqueColor(brushColor_);
  canvas_.SetAntiAlias(false);
  canvas_.DrawRectangle(pen, TGPRect{rect.X, rect.Y, rect.Width - 1, rect.Height - 1});
}

void TGdiCanvas::TextOut(int x, int y, std::string_view text) {
  const TCanvasBrush brush = TCanvasBrush::SolidBrush(OpaqueColor(font_.Color));
  if (escapement_ == 0) {
    canvas_.DrawString(text, CanvasFont(), brush, TGPPointF{static_cast<float>(x), static_cast<float>(y)});
    return;
  }
  const float degrees = static_cast<float>(escapement_) / 10.0f;
  canvas_.TranslateTransform(static_cast<float>(x), static_cast<float>(y));
  // The escapement counts counter-clockwise and the canvas turns clockwise, hence the minus: 900
  // becomes a rotation by -90 and the text reads upwards.
  canvas_.RotateTransform(-degrees);
  canvas_.DrawString(text, CanvasFont(), brush, TGPPointF{0, 0});
  // Undone in reverse order, since the translation back must act in unrotated coordinates;
  // otherwise later shapes would be displaced.
  canvas_.RotateTransform(degrees);
  canvas_.TranslateTransform(static_cast<float>(-x), static_cast<float>(-y));
}

int TGdiCanvas::TextHeight(std::string_view) const {
  // The text is ignored: "Wg" gives the height of one line, the same for empty, short and
  // multi-line texts.
  return static_cast<int>(std::lround(canvas_.MeasureString("Wg", CanvasFont()).Height));
}

int TGdiCanvas::TextWidth(std::string_view text) const {
  return static_cast<int>(std::lround(canvas_.MeasureString(text, CanvasFont()).Width));
}

}  // namespace drawing
