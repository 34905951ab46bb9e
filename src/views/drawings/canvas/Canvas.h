#pragma once
// The drawing layer of the drawing sheets: the surface every sheet item draws on, with its pen,
// brush, font and colour values. It offers the operations of the sheet's graphics library and
// keeps its conventions, whatever draws behind it (QtCanvas on images, printers, SVG and PDF
// files; RecordingCanvas in tests and for page pictures):
// - page coordinates in pixels, x to the right and y down; pixel centres lie on whole
//   coordinates (a one-pixel line at a whole y fills that pixel row);
// - angles in degrees, clockwise on the page (arcs, rotations);
// - transforms are prepended: a translation or rotation acts in the current coordinates, and
//   callers undo them with the opposite call;
// - a string's top-left corner lies at its origin, each further line one line spacing lower.
// TGdiCanvas adds the stateful canvas operations of the older print layout window on top.
//
// Nothing here knows Qt.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GeometryTypes.h"

namespace drawing {

// A colour of the drawing layer: alpha in the highest byte, then red, green and blue.
using TArgb = std::uint32_t;

constexpr TArgb MakeArgb(int a, int r, int g, int b) {
  return (static_cast<TArgb>(a & 0xFF) << 24) | (static_cast<TArgb>(r & 0xFF) << 16) |
         (static_cast<TArgb>(g & 0xFF) << 8) | static_cast<TArgb>(b & 0xFF);
}
constexpr int AlphaOf(TArgb c) { return static_cast<int>(c >> 24); }
constexpr int RedOf(TArgb c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr int GreenOf(TArgb c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(TArgb c) { return static_cast<int>(c & 0xFF); }

}  // namespace drawing

// Whole-pixel and float points, rectangles and sizes of the page.
struct TGPPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TGPPoint&, const TGPPoint&) = default;
};
struct TGPPointF {
  float X = 0;
  float Y = 0;
  friend bool operator==(const TGPPointF&, const TGPPointF&) = default;
};
struct TGPRect {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  friend bool operator==(const TGPRect&, const TGPRect&) = default;
};
struct TGPRectF {
  float X = 0;
  float Y = 0;
  float Width = 0;
  float Height = 0;
  friend bool operator==(const TGPRectF&, const TGPRectF&) = default;
};
struct TGPSizeF {
  float Width = 0;
  float Height = 0;
};
using TPointDynArray = std::vector<TGPPoint>;

namespace drawing {

// Dash styles of a pen. The four patterns are, in pen widths, 3-1, 1-1, 3-1-1-1 and
// 3-1-1-1-1-1, with flat dash ends; Custom takes the pen's own pattern (dash, gap, dash, ...).
enum class TDashStyle : std::uint8_t { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Custom = 5 };

// The pattern of a dash style in pen widths; empty for Solid and Custom.
std::vector<float> DashPatternOf(TDashStyle style);

// Line caps by their codes: flat, square, round and triangle grow the line's end; the anchor
// caps are shapes centred on the end, twice the pen width across.
enum TLineCap : std::uint8_t {
  lcFlat = 0,
  lcSquare = 1,
  lcRound = 2,
  lcTriangle = 3,
  lcNoAnchor = 16,
  lcSquareAnchor = 17,
  lcRoundAnchor = 18,
  lcDiamondAnchor = 19,
  lcArrowAnchor = 20,
};

struct TCanvasPen {
  TArgb Color = MakeArgb(255, 0, 0, 0);
  // Width in pixels of the current coordinates; 0 draws the thinnest line, one pixel wide.
  float Width = 0;
  TDashStyle DashStyle = TDashStyle::Solid;
  // The dashes and gaps of a Custom style in pen widths (a one-pixel line: in pixels). Dashes are
  // centred on the line.
  std::vector<float> DashPattern;
  std::uint8_t StartCap = lcFlat;
  std::uint8_t EndCap = lcFlat;

  friend bool operator==(const TCanvasPen&, const TCanvasPen&) = default;
};

// The six hatch patterns, each 8 pixels square on the device. The forward diagonal runs from
// the upper left to the lower right, the backward diagonal from the lower left to the upper
// right.
enum class THatchStyle : std::uint8_t {
  Horizontal = 0,
  Vertical = 1,
  ForwardDiagonal = 2,
  BackwardDiagonal = 3,
  Cross = 4,
  DiagonalCross = 5,
};

// Whether the pixel (x, y) of the 8-pixel pattern of a hatch is in the fore colour.
bool HatchPixelIsFore(THatchStyle style, int x, int y);

struct TCanvasBrush {
  enum class TKind : std::uint8_t { None, Solid, Hatch };
  TKind Kind = TKind::Solid;
  // The solid colour, or the hatch lines' colour.
  TArgb Fore = MakeArgb(255, 0, 0, 0);
  // The colour between the hatch lines.
  TArgb Back = MakeArgb(255, 255, 255, 255);
  THatchStyle Hatch = THatchStyle::Horizontal;

  static TCanvasBrush SolidBrush(TArgb color) { return {TKind::Solid, color, color, THatchStyle::Horizontal}; }
  static TCanvasBrush HatchBrush(THatchStyle hatch, TArgb fore, TArgb back) { return {TKind::Hatch, fore, back, hatch}; }
  friend bool operator==(const TCanvasBrush&, const TCanvasBrush&) = default;
};

// Font style bits; the sheets pass one of them at a time.
enum TFontStyleBits : std::uint8_t { fsRegular = 0, fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeout = 8 };

struct TCanvasFont {
  std::string Family = "Arial";
  // The em size in pixels of the current coordinates, rounded to whole pixels when drawn; a
  // size below one pixel draws nothing.
  float Size = 0;
  std::uint8_t Style = fsRegular;
  friend bool operator==(const TCanvasFont&, const TCanvasFont&) = default;
};

// A raster image in memory: Width × Height pixels, row by row from the top, each a
// premultiplied ARGB value (alpha in the highest byte).
struct TRasterImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;
  bool IsNull() const { return Width <= 0 || Height <= 0; }
};

// The lines of a text: "\r\n", "\n\r", "\n" and "\r" each end one line.
std::vector<std::string> SplitTextLines(std::string_view text);

class Canvas {
 public:
  virtual ~Canvas() = default;

  // Anti-aliasing of shapes and of texts.
  virtual void SetAntiAlias(bool on) = 0;
  virtual void SetTextAntiAlias(bool on) = 0;
  // Prepends a translation, or a rotation by degrees clockwise on the page.
  virtual void TranslateTransform(float dx, float dy) = 0;
  virtual void RotateTransform(float degrees) = 0;
  // The scale from the transformed coordinates to device pixels (1 by default).
  virtual void SetPageScale(float scale) = 0;
  // Replaces the clip by the rectangle, in the current coordinates.
  virtual void SetClip(const TGPRect& rect) = 0;

  virtual void FillRectangle(const TCanvasBrush& brush, const TGPRect& rect) = 0;
  virtual void DrawRectangle(const TCanvasPen& pen, const TGPRect& rect) = 0;
  virtual void DrawLine(const TCanvasPen& pen, TGPPoint from, TGPPoint to) = 0;
  virtual void DrawLine(const TCanvasPen& pen, TGPPointF from, TGPPointF to) = 0;
  // An open polyline through the points.
  virtual void DrawLines(const TCanvasPen& pen, const std::vector<TGPPoint>& points) = 0;
  // The polygon's inside by the odd-even rule; the outline is closed.
  virtual void FillPolygon(const TCanvasBrush& brush, const std::vector<TGPPoint>& points) = 0;
  virtual void DrawPolygon(const TCanvasPen& pen, const std::vector<TGPPoint>& points) = 0;
  // The polygons filled as one shape, their union by the non-zero rule, so that an edge two of
  // them share shows no seam (the cells of a map's band); with a pen the shape's outlines are
  // drawn over it too, so that it reaches half the pen into the shapes drawn beside it.
  virtual void FillPolygons(const TCanvasBrush& brush, const std::vector<std::vector<TGPPoint>>& polygons,
                            const TCanvasPen* outline) = 0;
  // The arc of the ellipse in the rectangle from startAngle over sweepAngle, both clockwise.
  virtual void DrawArc(const TCanvasPen& pen, const TGPRect& rect, float startAngle, float sweepAngle) = 0;
  virtual void FillEllipse(const TCanvasBrush& brush, const TGPRectF& rect) = 0;
  virtual void DrawEllipse(const TCanvasPen& pen, const TGPRectF& rect) = 0;
  // Cubic Bézier pieces: a start point and three more points per piece.
  virtual void DrawBeziers(const TCanvasPen& pen, const std::vector<TGPPoint>& points) = 0;
  // The text with its top-left corner at the origin, in the brush's fore colour.
  virtual void DrawString(std::string_view text, const TCanvasFont& font, const TCanvasBrush& brush, TGPPointF origin) = 0;
  // The width of the widest line and the height of all lines.
  virtual TGPSizeF MeasureString(std::string_view text, const TCanvasFont& font) const = 0;
  // The image mapped onto the parallelogram whose upper-left, upper-right and lower-left corners
  // are given, at the opacity from 0 to 1.
  virtual void DrawImage(const std::shared_ptr<const TRasterImage>& image, const std::array<TGPPointF, 3>& corners,
                         float opacity) = 0;
};

// The stateful canvas operations of the older print layout window over a canvas: a current pen,
// brush and font, a current position, and shapes whose right and bottom edges are left out.
// Shapes are drawn without anti-aliasing. Pen styles other than solid dash only pens of one
// pixel, with the patterns 18-6, 3-3, 9-6-3-6 and 9-3-3-3-3-3 pixels.
class TGdiCanvas {
 public:
  enum class TPenStyle : std::uint8_t { Solid, Dash, Dot, DashDot, DashDotDot, Clear };
  enum class TBrushStyle : std::uint8_t { Solid, Clear, DiagCross };

  // dpi turns the font's size in points into pixels.
  TGdiCanvas(Canvas& canvas, int dpi);

  void SetPenColor(TColor color) { penColor_ = color; }
  void SetPenStyle(TPenStyle style) { penStyle_ = style; }
  void SetPenWidth(int width) { penWidth_ = width; }
  // Setting a colour while the brush is clear makes it solid.
  void SetBrushColor(TColor color);
  void SetBrushStyle(TBrushStyle style) { brushStyle_ = style; }
  // The font with its colour; escapement in tenths of a degree, counter-clockwise.
  void SetFont(const TFont& font, int escapement = 0);
  const TFont& Font() const { return font_; }

  void MoveTo(int x, int y);
  // A line from the current position up to, not including, the point, which becomes current.
  void LineTo(int x, int y);
  void Polyline(const std::vector<TGPPoint>& points);
  void Polygon(const std::vector<TGPPoint>& points);
  void PolyBezier(const std::vector<TGPPoint>& points);
  void Ellipse(int x1, int y1, int x2, int y2);
  void Rectangle(int x1, int y1, int x2, int y2);
  // The arc of the ellipse in the box, counter-clockwise on the page from the ray through
  // (x3, y3) to the ray through (x4, y4).
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  // The rectangle filled with the brush only; FrameRect outlines it one pixel wide in the brush's
  // colour.
  void FillRect(const TGPRect& rect);
  void FrameRect(const TGPRect& rect);
  // The text with its top-left corner at the point, in the font's colour, turned by the
  // escapement about that corner; the background stays.
  void TextOut(int x, int y, std::string_view text);
  int TextHeight(std::string_view text) const;
  int TextWidth(std::string_view text) const;

 private:
  bool HasPen() const { return penStyle_ != TPenStyle::Clear; }
  bool HasBrush() const { return brushStyle_ != TBrushStyle::Clear; }
  TCanvasPen Pen() const;
  TCanvasBrush Brush() const;
  TCanvasFont CanvasFont() const;

  Canvas& canvas_;
  int dpi_;
  TColor penColor_ = 0;
  TPenStyle penStyle_ = TPenStyle::Solid;
  int penWidth_ = 1;
  TColor brushColor_ = 0xFFFFFF;
  TBrushStyle brushStyle_ = TBrushStyle::Solid;
  TFont font_;
  int escapement_ = 0;
  TGPPoint position_;
};

}  // namespace drawing
