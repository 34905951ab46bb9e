// The page picture of the print layout window: DrawAll and the drawing routines, each turning
// metres of the plan into page pixels and drawing with the canvas's pen, brush and font.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "core/Angles.h"
#include "core/SpaceRoutines.h"
#include "core/VectorMath.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "platform/NumberFormat.h"
#include "platform/ShellServices.h"
#include "views/drawings/print2d/Print2DPlot.h"

namespace print2d {

namespace {

// A text's anchor stands this many heights off its point, at right angles to the text.
constexpr double kAnchorOffset = 1.1;
// A DXF line is at least one and at most this many pixels wide.
constexpr int kWidestDXFLine = 40;
// The isoline value is written at this pixel point of a piece, in this font size.
constexpr std::size_t kValuePointIndex = 5;
// Smaller than the item font, since the number stands on the line itself, over a white box.
constexpr int kValueFontSize = 7;
// For the running numbers beside the points of a selected piece.
constexpr int kPointIndexFontSize = 5;

// Cuts toward zero: 2.9 gives 2 and -2.9 gives -2. The value must fit an int, as the cast does not
// check it.
int Trunc(double v) {
  return static_cast<int>(std::trunc(v));
}

// A style of 0, or one outside 1 to 4, falls back to a solid line, so an unexpected number in a
// field still gives a visible isoline.
TPenStyle IsolineStyle(int style) {
  switch (style) {
    case 1:
      return TPenStyle::Dash;
    case 2:
      return TPenStyle::Dot;
    case 3:
      return TPenStyle::DashDot;
    case 4:
      return TPenStyle::DashDotDot;
    default:
      return TPenStyle::Solid;
  }
}

// Undoes a canvas setting when a routine ends, also after a failure.
class TRestorePenStyle {
 public:
  // The reference is kept for the destructor, so the canvas has to outlive this object.
  explicit TRestorePenStyle(drawing::TGdiCanvas& canvas) : canvas_(canvas) {}
  // The pen goes to solid whatever it was before, because the earlier style is not remembered.
  ~TRestorePenStyle() { canvas_.SetPenStyle(TPenStyle::Solid); }
  TRestorePenStyle(const TRestorePenStyle&) = delete;
  TRestorePenStyle& operator=(const TRestorePenStyle&) = delete;

 private:
  drawing::TGdiCanvas& canvas_;
};

}  // namespace

// Runs one drawing step and turns a standard exception into a recorded failure under the given
// name, so the caller goes on with its next item. Exceptions not derived from std::exception still
// pass through.
void TPrint2DPlot::Guarded(const char* where, const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception& error) {
    RecordFailure(where, error);
  }
}

// ---- The page ------------------------------------------------------------------------------------

void TPrint2DPlot::DrawAll() {
  // Without the frame or the scale bar there is no page to draw, and OnPageDrawn is not called
  // either.
  if (Border == nullptr || ScaleLine == nullptr) return;
  Border->ChangeTicksHeight();
  // The canvas lives only for this call. The drawing routines reach it through MfCanvas, so they
  // may run only between this point and the reset below.
  drawing::TGdiCanvas canvas(page_, kPageDpi);
  MfCanvas = &canvas;
  try {
    DrawPage();
  } catch (const std::exception& error) {
    // The page keeps what was drawn before the failing step.
    RecordFailure("DrawAll", error);
  }
  // Reached after a caught failure too, so that MfCanvas does not keep pointing at the local
  // canvas once this method has returned.
  MfCanvas = nullptr;
  // Listeners hear of a partly drawn page as well, because the failure was recorded and not passed
  // on.
  if (OnPageDrawn) OnPageDrawn();
}

// The order is the stacking order, as later items paint over earlier ones: fields lie at the
// bottom, then bodies, sources, points and DXF drawings, then legends and the user's texts, with
// the scale bar and the frame on top. An exception that a step lets out skips everything after it.
void TPrint2DPlot::DrawPage() {
  for (TDrawingDelone& field : WorldDelones) {
    if (ShowColorFields) DrawColorTriangs(field);
    if (ShowIsolines) DrawIsolines(field, false);
  }
  DrawWorldPolygons();
  DrawSounds();
  DrawMicrofs();
  for (const TDrawingPolyLine& line : DXFSplines) DrawRealPolyline(line);
  for (const auto& text : DXFTexts) text->Draw();
  for (const auto& legend : Legends) legend->Draw();
  for (const auto& text : UserLabelsList) text->Draw();
  ScaleLine->Draw();
  Border->Draw();
}

// ---- Fields --------------------------------------------------------------------------------------

void TPrint2DPlot::DrawColorTriangs(const TDrawingDelone& DLD) {
  drawing::TGdiCanvas& canvas = *MfCanvas;
  canvas.SetPenStyle(TPenStyle::Solid);
  canvas.SetPenWidth(1);
  canvas.SetBrushStyle(TBrushStyle::Solid);
  for (const TSimpleTriang& triangle : DLD.ColorTriangs) {
    // Pen and brush share the triangle's colour, so neighbouring triangles of one colour merge
    // into an even area with no contrasting edges.
    canvas.SetPenColor(triangle.Color);
    canvas.SetBrushColor(triangle.Color);
    std::vector<TGPPoint> points;
    for (const TSimpleNode& node : triangle.Nodes) points.push_back({IX(node.pnt.x), IY(node.pnt.y)});
    canvas.Polygon(points);
  }
}

// Draws the labels first and the lines after them. It catches its own failures, so trouble in one
// field's isolines does not stop the rest of the page.
void TPrint2DPlot::DrawIsolines(TDrawingDelone& DLD, bool SmoothIsolines) {
  if (DLD.Isolines.empty()) return;
  drawing::TGdiCanvas& canvas = *MfCanvas;
  // Each piece sets the pen style of its level. The guard puts the pen back to solid at the end,
  // also when an exception ends the loops early.
  TRestorePenStyle restore(canvas);
  try {
    TFont labelFont = DefaultItemFont();
    // The labels were placed when the page was filled; only the font colour changes from one to
    // the next, and DrawTextUnderPoint finds the size for the current scale.
    for (const TIsolineLabel& label : DLD.IsolLabels) {
      labelFont.Color = label.color;
      DrawTextUnderPoint(label.p, label.ang, TextExtent, labelFont, label.txt);
    }
    for (TIsoline& level : DLD.Isolines) {
      if (!level.visible) continue;
      for (TSingleIsoline& piece : level.Lines) {
        if (!piece.visible || piece.XY.size() <= 2) continue;
        if (SmoothIsolines) {
          // A Bézier chain needs 3k + 1 points: the last point repeats up to that count.
          const std::size_t count = 3 * (piece.XY.size() / 3) + 4;
          while (piece.XY.size() < count) piece.XY.push_back(piece.XY.back());
        }
        std::vector<TGPPoint> points;
        for (const TXYZ& p : piece.XY) points.push_back({IX(p.x), IY(p.y)});
        canvas.SetPenColor(level.color);
        canvas.SetPenWidth(1);
        canvas.SetPenStyle(IsolineStyle(level.style));
        if (SmoothIsolines) {
          canvas.PolyBezier(points);
        } else if (piece.closed) {
          // Polygon joins the last point to the first by itself, so a repeated first point is
          // dropped. The comparison is in pixels, so ends that round to the same pixel count as
          // equal.
          if (points.front() == points.back()) points.pop_back();
          // A clear brush leaves the colour field visible inside the closed line. Solid is set
          // again afterwards for the drawing that follows.
          canvas.SetBrushStyle(TBrushStyle::Clear);
          canvas.Polygon(points);
          canvas.SetBrushStyle(TBrushStyle::Solid);
        } else {
          canvas.Polyline(points);
        }
        // Index 5 needs at least six points, counted after a closing point was dropped; shorter
        // pieces get no number on the line.
        if (points.size() > kValuePointIndex) {
          TFont font = DefaultItemFont();
          font.Size = kValueFontSize;
          font.Color = level.color;
          canvas.SetFont(font);
          canvas.SetBrushStyle(TBrushStyle::Solid);
          canvas.SetBrushColor(kWhite);
          const std::string value = FormatFloat("##", level.val);
          const TGPPoint at = points[kValuePointIndex];
          // The box is measured with the font set just above, so SetFont has to come first. An
          // empty value gets no box.
          if (!value.empty()) canvas.FillRect(TGPRect{at.X, at.Y, canvas.TextWidth(value), canvas.TextHeight(value)});
          canvas.TextOut(at.X, at.Y, value);
          font.Color = kBlack;
          canvas.SetFont(font);
        }
        // A selected piece shows each of its points as a small box with its index, counted from 0.
        if (piece.selected) {
          TFont font = DefaultItemFont();
          font.Size = kPointIndexFontSize;
          canvas.SetFont(font);
          for (std::size_t k = 0; k < points.size(); ++k) {
            canvas.Rectangle(points[k].X - 1, points[k].Y - 1, points[k].X + 1, points[k].Y + 1);
            canvas.TextOut(points[k].X, points[k].Y, std::to_string(k));
          }
        }
      }
    }
  } catch (const std::exception& error) {
    RecordFailure("DrawIsolines", error);
  }
}

// ---- Outlines and lines --------------------------------------------------------------------------

void TPrint2DPlot::DrawWorldPolygons() {
  for (const TDrawingPolygon& polygon : WorldPolygons)
    DrawPoly(polygon.Poly, polygon.PenColor, polygon.BrushColor, polygon.PenWidth, polygon.BrushStyle);
}

// Fills and outlines one ring in page pixels, with the pen width in pixels and not in metres. It
// has no guard of its own, so an exception goes on to the caller and, within DrawPage, ends the
// page there.
void TPrint2DPlot::DrawPoly(const TAXYZ& Poly, TColor fPenColor, TColor fBrushColor, int fPenWidth,
                            TBrushStyle fBrushStyle) {
  drawing::TGdiCanvas& canvas = *MfCanvas;
  std::vector<TGPPoint> points;
  for (const TXYZ& p : Poly) points.push_back({IX(p.x), IY(p.y)});
  canvas.SetPenColor(fPenColor);
  canvas.SetPenStyle(TPenStyle::Solid);
  canvas.SetPenWidth(fPenWidth);
  canvas.SetBrushColor(fBrushColor);
  canvas.SetBrushStyle(fBrushStyle);
  canvas.Polygon(points);
}

// Unlike DrawPoly, this runs under Guarded: a line that fails is recorded and the lines after it
// are still drawn.
void TPrint2DPlot::DrawPolyLine(const TAXYZ& PolyLine, TColor fPenColor, TPenStyle fPenStyle, int fPenWidth) {
  Guarded("DrawPolyLine", [&] {
    drawing::TGdiCanvas& canvas = *MfCanvas;
    std::vector<TGPPoint> points;
    for (const TXYZ& p : PolyLine) points.push_back({IX(p.x), IY(p.y)});
    canvas.SetPenColor(fPenColor);
    canvas.SetPenStyle(fPenStyle);
    canvas.SetPenWidth(fPenWidth);
    canvas.Polyline(points);
  });
}

void TPrint2DPlot::DrawRealPolyline(const TDrawingPolyLine& sp) {
  // The thickness in metres becomes pixels through SK and is held within 1 to 40. At 10 pixels per
  // metre, 0.5 m gives 5 pixels, zero thickness gives 1 and 8 m gives 40 instead of 80.
  const int width = std::clamp(Trunc(sp.RealWidth * SK), 1, kWidestDXFLine);
  DrawPolyLine(sp.Poly, sp.PenColor, TPenStyle::Solid, width);
}

// The pen is set in full before the move, so the line does not depend on what was drawn earlier.
void TPrint2DPlot::DrawLine(const TXYZ& p1, const TXYZ& p2, TColor fPenColor, TPenStyle fPenStyle, int fPenWidth) {
  Guarded("DrawLine", [&] {
    drawing::TGdiCanvas& canvas = *MfCanvas;
    canvas.SetPenColor(fPenColor);
    canvas.SetPenStyle(fPenStyle);
    canvas.SetPenWidth(fPenWidth);
    canvas.MoveTo(IX(p1.x), IY(p1.y));
    canvas.LineTo(IX(p2.x), IY(p2.y));
  });
}

// ---- Sources and points --------------------------------------------------------------------------

void TPrint2DPlot::DrawSounds() {
  for (const TDrawingPolygon& area : WorldPolySounds)
    DrawPoly(area.Poly, area.PenColor, area.BrushColor, area.PenWidth, area.BrushStyle);
  for (const TDrawingLineSound& line : WorldLineSounds) DrawLineSound(line);
  for (const TDrawingPointSound& point : WorldPointSounds) DrawPointSound(point);
}

// The band goes down first with a thin black outline, then the edges, then the centre line over
// both. A source without a band has empty lists here, and just its centre line appears.
void TPrint2DPlot::DrawLineSound(const TDrawingLineSound& LS) {
  constexpr int kLineWidth = 2;
  for (const TAXYZ& band : LS.Bounds) DrawPoly(band, kBlack, LS.BrushColor, 1, TBrushStyle::Solid);
  for (const TAXYZ& part : LS.LeftLines) DrawPolyLine(part, LS.LeftColor, TPenStyle::Solid, kLineWidth);
  for (const TAXYZ& part : LS.RightLines) DrawPolyLine(part, LS.RightColor, TPenStyle::Solid, kLineWidth);
  for (const TAXYZ& part : LS.CenterLines) DrawPolyLine(part, LS.CenterColor, TPenStyle::Solid, kLineWidth);
}

void TPrint2DPlot::DrawPointSound(const TDrawingPointSound& PS) {
  drawing::TGdiCanvas& canvas = *MfCanvas;
  const int cx = IX(PS.Coord.x);
  const int cy = IY(PS.Coord.y);
  // The mark is sized in pixels, so it stays the same at every zoom: a ring of radius 3 with two
  // pairs of arcs around it.
  const int x1 = cx - 3;
  const int y1 = cy - 3;
  const int x2 = cx + 3;
  const int y2 = cy + 3;
  canvas.SetPenColor(PS.Color);
  canvas.SetPenStyle(TPenStyle::Solid);
  canvas.SetPenWidth(3);
  canvas.SetBrushStyle(TBrushStyle::Clear);
  canvas.Ellipse(x1, y1, x2, y2);
  canvas.SetPenWidth(1);
  for (const int d : {4, 6}) {
    // GDI runs an arc counter-clockwise from the first radial point to the second. Here that is
    // from upper left to lower left, which gives the left-hand arc.
    canvas.Arc(x1 - d, y1 - d, x2 + d, y2 + d, x1 - d, y1 - d, x1 - d, y2 + d);
    // For the right-hand arc the radial points lie d - 3 pixels from the centre: d = 4 gives (1,
    // 1) and (1, -1), lower right to upper right. The step must therefore stay above 3, or the
    // points change sides.
    canvas.Arc(x1 - d, y1 - d, x2 + d, y2 + d, x1 + d, y1 + d, x1 + d, y2 - d);
  }
  // The name is read from the source itself at each redraw, so a renamed source shows its new name
  // without a refill. A record without a source is drawn without a caption.
  if (PS.Snd != nullptr) DrawTextUnderPoint(PS.Coord, 0, SoundTextExtent, SoundFont, PS.Snd->Name);
}

void TPrint2DPlot::DrawMicrofs() {
  drawing::TGdiCanvas& canvas = *MfCanvas;
  for (const TDrawingMicrof& point : WorldMicrofs) {
    const int cx = IX(point.Coord.x);
    const int cy = IY(point.Coord.y);
    canvas.SetPenColor(point.Color);
    canvas.SetPenStyle(TPenStyle::Solid);
    canvas.SetPenWidth(2);
    canvas.SetBrushColor(point.Color);
    canvas.SetBrushStyle(TBrushStyle::Solid);
    // GDI leaves out the right and bottom edge of the box, so 5 on that side against 4 on the
    // other keeps the circle centred on the point.
    canvas.Ellipse(cx - 4, cy - 4, cx + 5, cy + 5);
    // A small flag above the circle: a mast 13 pixels long, then the two slanted sides that meet 8
    // pixels to its right.
    canvas.MoveTo(cx, cy - 3);
    canvas.LineTo(cx, cy - 16);
    canvas.LineTo(cx + 8, cy - 12);
    canvas.LineTo(cx, cy - 8);
    if (point.Mic == nullptr) continue;
    std::string text = point.Mic->Name;
    // The value is looked up at each redraw. When the point has none for the chosen index, the
    // caption stays the bare name.
    if (ShowMicValue)
      if (const std::optional<TMicValue> value = MicValueOf(*point.Mic, MicValueIndex))
        text += " (" + FormatFloat("0.##", value->Value) + value->Unit;
    // DrawTextUnderPoint expects metres, so the pixel offset is turned back through RX and RY.
    // This keeps the caption 9 pixels to the right of the mark at any scale.
    DrawTextUnderPoint(TXYZ{RX(cx + 9), RY(cy + 5), 0}, 0, MicTextExtent, MicFont, text);
  }
}

// ---- Texts ---------------------------------------------------------------------------------------

int TPrint2DPlot::FontSizeForHeight(TFont& font, int target) {
  drawing::TGdiCanvas& canvas = *MfCanvas;
  for (int size = kSmallestFontSize; size <= kLargestFontSize; ++size) {
    font.Size = size;
    canvas.SetFont(font);
    if (canvas.TextHeight("test") > target) return size;
  }
  return kLargestFontSize + 1;
}

// Writes a text whose height is given in metres, so it grows and shrinks with the plan. The
// caller's font is copied, and its own size is replaced by the one that fits the scale.
void TPrint2DPlot::DrawTextUnderPoint(const TXYZ& p, double ang, double fRealHeight, const TFont& TXTFont,
                                      const std::string& text) {
  Guarded("DrawTextUnderPoint", [&] {
    drawing::TGdiCanvas& canvas = *MfCanvas;
    TFont font = TXTFont;
    const int size = FontSizeForHeight(font, static_cast<int>(std::lround(fRealHeight * SK)));
    // Even the smallest font would be taller than the text should be at this scale, so the text is
    // left out instead of crowding the page.
    if (size == kSmallestFontSize) return;
    font.Size = size;
    // The text hangs down from its anchor, so the anchor is moved away from the point by more than
    // one text height. At angle 0 and a height of 2 m it lies 2.2 m up the plan, which leaves a
    // small gap above the point.
    const TXYZ anchor = PointByPolarAngles(p, kAnchorOffset * fRealHeight, ang + 90, 0);
    canvas.SetBrushStyle(TBrushStyle::Clear);
    // The canvas takes the angle in tenths of a degree: 12.34 degrees become 123.
    canvas.SetFont(font, Trunc(ang * 10));
    canvas.TextOut(IX(anchor.x), IY(anchor.y), text);
  });
}

// In contrast to DrawTextUnderPoint, the font keeps its own size at every scale and the text
// starts exactly at the point.
void TPrint2DPlot::DrawText(const TXYZ& p, double ang, const TFont& TXTFont, const std::string& text) {
  Guarded("DrawText", [&] {
    drawing::TGdiCanvas& canvas = *MfCanvas;
    canvas.SetBrushStyle(TBrushStyle::Clear);
    canvas.SetFont(TXTFont, Trunc(ang * 10));
    canvas.TextOut(IX(p.x), IY(p.y), text);
  });
}

// ---- Marks ---------------------------------------------------------------------------------------

void TPrint2DPlot::DrawPoint(const TXYZ& p, int size, TColor Color) {
  drawing::TGdiCanvas& canvas = *MfCanvas;
  canvas.SetPenColor(Color);
  canvas.SetPenStyle(TPenStyle::Solid);
  canvas.SetBrushColor(Color);
  canvas.SetBrushStyle(TBrushStyle::Solid);
  // Integer halving makes sizes 6 and 7 the same circle: h is 3, and the box runs from x - 3 to x
  // + 4, one more on the far side because GDI leaves that edge out.
  const int h = size / 2;
  const int x = IX(p.x);
  const int y = IY(p.y);
  canvas.Ellipse(x - h, y - h, x + h + 1, y + h + 1);
}

void TPrint2DPlot::DrawArc(const TXYZ& centr, double radius, double ang1, double ang2, TColor Color,
                           TPenStyle Style) {
  Guarded("DrawArc", [&] {
    drawing::TGdiCanvas& canvas = *MfCanvas;
    // The angles come in degrees, counted counter-clockwise from the plan's x axis.
    const double a1 = ang1 * std::numbers::pi / 180;
    const double a2 = ang2 * std::numbers::pi / 180;
    canvas.SetPenColor(Color);
    canvas.SetPenStyle(Style);
    // Page y runs downwards while plan y runs upwards, so the top of the box is centr.y + radius.
    // The last four arguments are the start and end points on the circle; swapping them would draw
    // the complementary arc.
    canvas.Arc(IX(centr.x - radius), IY(centr.y + radius), IX(centr.x + radius), IY(centr.y - radius),
               IX(centr.x + radius * std::cos(a1)), IY(centr.y + radius * std::sin(a1)),
               IX(centr.x + radius * std::cos(a2)), IY(centr.y + radius * std::sin(a2)));
  });
}

// A tip value of 0 puts heads at both ends, 1 at p1 and 2 at p2; any other value leaves a plain
// line.
void TPrint2DPlot::DrawLRArrow(std::uint8_t LRtip, const TXYZ& p1, const TXYZ& p2, int lwidth, TColor Color,
                               TPenStyle Style) {
  Guarded("DrawLRArrow", [&] {
    drawing::TGdiCanvas& canvas = *MfCanvas;
    const double L = Distance2D(p1, p2);
    // A head is half a metre long on lines over 2 m and a third of the line on shorter ones, so
    // two heads cannot meet: a line of 0.9 m gets heads of 0.3 m.
    const double h = L > 2 ? 0.5 : L / 3;
    const TXYZ n = LeftNormal2D(p1, p2);
    // Points a and b lie one head length in from p2 and p1. The barbs start h / 2 to each side of
    // them along the normal.
    const TXYZ a = PointAlongLine(p2, p1, h);
    const TXYZ b = PointAlongLine(p1, p2, h);
    const auto to = [&](const TXYZ& p) { canvas.LineTo(IX(p.x), IY(p.y)); };
    const auto from = [&](const TXYZ& p) { canvas.MoveTo(IX(p.x), IY(p.y)); };
    canvas.SetPenColor(Color);
    canvas.SetPenStyle(Style);
    canvas.SetPenWidth(lwidth);
    from(p1);
    to(p2);
    // The heads stay solid even when the shaft is dashed, as short barbs would break up in a
    // pattern.
    canvas.SetPenStyle(TPenStyle::Solid);
    if (LRtip == 0 || LRtip == 2) {
      from(PointAlongDirection(a, n, -h / 2));
      to(p2);
      to(PointAlongDirection(a, n, h / 2));
    }
    if (LRtip == 0 || LRtip == 1) {
      from(PointAlongDirection(b, n, h / 2));
      to(p1);
      to(PointAlongDirection(b, n, -h / 2));
    }
  });
}

void TPrint2DPlot::DrawBorder(std::uint8_t BorderType) {
  if (!FrameBorderVisible || BorderType != 0) return;
  const TXYZ& lo = PlotBBox[0];
  const TXYZ& hi = PlotBBox[1];
  // The ring repeats its first corner, because a polyline does not close itself.
  DrawPolyLine({lo, {hi.x, lo.y, lo.z}, hi, {lo.x, hi.y, hi.z}, lo}, kGrey, TPenStyle::Solid, 2);
}

// ---- Scale bar and pixel legends -----------------------------------------------------------------

void TPrint2DPlot::DrawScale(TDrawingScale& sc) {
  DrawScaleBar(sc, DefaultItemFont());
}

// Works out the layout again from the position, bar length and bar height, then draws the box, the
// pieces, the ticks with their numbers and the title. It writes into sc, so the stored rectangles
// follow the current scale.
void TPrint2DPlot::DrawScaleBar(TDrawingScale& sc, const TFont& font) {
  drawing::TGdiCanvas& canvas = *MfCanvas;
  // A tenth of the bar length is left free on each side: a bar of 100 m gives a box of 120 m that
  // starts 10 m to the left of the bar.
  sc.Width = sc.LineWidth + 2 * sc.LineWidth / 10;
  sc.Height = 10 * sc.LineHeight;
  sc.LineLeftTop.x = sc.LeftTop.x + sc.LineWidth / 10;
  // The bar lies six of its own heights below the top of the box, which leaves room above it for
  // the numbers and the title.
  sc.LineLeftTop.y = sc.LeftTop.y - 6 * sc.LineHeight;
  sc.MainBoundRect = {IX(sc.LeftTop.x), IY(sc.LeftTop.y), IX(sc.LeftTop.x + sc.Width), IY(sc.LeftTop.y - sc.Height)};
  canvas.SetPenColor(kBlack);
  canvas.SetPenStyle(TPenStyle::Solid);
  canvas.SetPenWidth(1);
  if (sc.BorderVisible) {
    canvas.SetBrushColor(sc.BrushColor);
    canvas.SetBrushStyle(TBrushStyle::Solid);
    const TPixelRect& r = sc.MainBoundRect;
    canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
  }
  // The step divides the bar length below, so zero must not get through. Written as a negation,
  // the test also stops a value that is not a number.
  if (!(sc.MaxTick > 0)) throw std::invalid_argument("шаг масштабной линейки не положителен");
  // Whole steps only: a bar of 100 m with a step of 30 m gets 3 pieces and ends at 90 m.
  const int k = Trunc(sc.LineWidth / sc.MaxTick);
  const int q = Trunc(sc.LineHeight * SK * 1.5);
  TXYZ label{sc.LineLeftTop.x, sc.LineLeftTop.y + sc.LineHeight / 2, 0};
  const int top = IY(sc.LineLeftTop.y);
  const int bottom = IY(sc.LineLeftTop.y - sc.LineHeight);
  // A tick rises from the bottom of the bar to half a bar height above its top. The pen returns to
  // one pixel so that the next piece keeps a thin outline.
  const auto tick = [&](int x) {
    canvas.SetPenWidth(2);
    canvas.MoveTo(x, bottom - 1);
    canvas.LineTo(x, bottom - q);
    canvas.SetPenWidth(1);
  };
  for (int i = 0; i < k; ++i) {
    const int left = IX(sc.LineLeftTop.x + i * sc.MaxTick);
    const int right = IX(sc.LineLeftTop.x + (i + 1) * sc.MaxTick);
    canvas.SetPenColor(kBlack);
    // Has to be set on every pass, because writing the number leaves the brush clear.
    canvas.SetBrushStyle(TBrushStyle::Solid);
    canvas.SetBrushColor(i % 2 == 0 ? kWhite : kBlack);
    canvas.Rectangle(left, top, right, bottom);
    DrawTextUnderPoint(label, 0, 2 * sc.LineHeight, font, FormatFloat("0", i * sc.MaxTick));
    label.x += sc.MaxTick;
    canvas.SetPenColor(kBlack);
    tick(left);
  }
  canvas.SetPenColor(kBlack);
  // There is one more tick than there are pieces, so the right end is closed here. By now label
  // has moved on by k steps and stands at the same place.
  tick(IX(sc.LineLeftTop.x + k * sc.MaxTick));
  DrawTextUnderPoint(label, 0, 2 * sc.LineHeight, font, FormatFloat("0", k * sc.MaxTick));
  DrawTextUnderPoint(TXYZ{sc.LineLeftTop.x, sc.LineLeftTop.y + 3 * sc.LineHeight, 0}, 0, 2 * sc.LineHeight, font,
                     kScaleTitle);
}

// Draws a colour scheme as a row or a column of boxes at a fixed place, all in page pixels, so its
// size does not follow the plan's scale. A wrong scheme index is thrown to the caller, while an
// unknown placement draws nothing.
void TPrint2DPlot::DrawLegend(int ShemeIDX, std::uint8_t placement) {
  const auto& schemes = platform::Shell().ColorShemas();
  if (ShemeIDX < 0 || ShemeIDX >= static_cast<int>(schemes.size()))
    throw std::out_of_range("нет цветовой схемы № " + std::to_string(ShemeIDX));
  const platform::TColorSheme& sheme = schemes[static_cast<std::size_t>(ShemeIDX)];
  // The index of the last colour, not the number of colours. Five colours give n = 4, W = 124 and
  // H = 56.
  const int n = static_cast<int>(sheme.ColorSheme.size()) - 1;
  const int W = 22 * n + 36;
  const int H = 14 * n;
  const int Wf = FormWidth;
  const int Hf = FormHeight;
  TGPPoint corner;
  switch (placement) {
    case 0: corner = {BordersInt.Left + 6, BordersInt.Top + 6}; break;
    case 1: corner = {Wf / 2 - W / 2, 6}; break;
    case 2: corner = {Wf - W - 10, 6}; break;
    case 3: corner = {6, Hf - 40}; break;
    case 4: corner = {Wf / 2 - W / 2, Hf - 40}; break;
    case 5: corner = {Wf - W - 10, Hf - 40}; break;
    case 6: corner = {6, 6}; break;
    case 7: corner = {6, Hf - H - 36}; break;
    case 8: corner = {Wf - 80, 6}; break;
    case 9: corner = {Wf - 80, Hf - H - 36}; break;
    default: return;
  }
  drawing::TGdiCanvas& canvas = *MfCanvas;
  const int x0 = corner.X;
  const int y0 = corner.Y;
  // Placements from 6 on are columns with values to the right of the boxes; lower ones are rows
  // with values below them.
  const bool vertical = placement >= 6;
  canvas.SetPenColor(kBlack);
  canvas.SetPenStyle(TPenStyle::Solid);
  canvas.SetPenWidth(1);
  canvas.SetBrushStyle(TBrushStyle::Solid);
  canvas.SetBrushColor(kWhite);
  if (vertical)
    canvas.Rectangle(x0, y0, x0 + 70, y0 + 14 * n + 20);
  else
    canvas.Rectangle(x0, y0, x0 + 22 * n + 30, y0 + 30);
  for (int i = 0; i <= n; ++i) {
    canvas.SetBrushStyle(TBrushStyle::Solid);
    canvas.SetBrushColor(sheme.ColorSheme[static_cast<std::size_t>(i)]);
    // Each box is labelled with the value at its index times the step: with a step of 5, the box
    // at index 3 reads 15.
    const std::string value = FloatToStr(i * sheme.ColorShemeStep);
    if (vertical) {
      canvas.Rectangle(x0 + 4, y0 + 14 * i + 4, x0 + 24, y0 + 14 * i + 16);
      canvas.SetBrushStyle(TBrushStyle::Clear);
      canvas.TextOut(x0 + 26, y0 + 14 * i + 4, " - " + value);
    } else {
      canvas.Rectangle(x0 + 22 * i + 4, y0 + 4, x0 + 22 * i + 24, y0 + 16);
      canvas.SetBrushStyle(TBrushStyle::Clear);
      canvas.TextOut(x0 + 22 * i + 6, y0 + 16, value);
    }
  }
}

}  // namespace print2d
