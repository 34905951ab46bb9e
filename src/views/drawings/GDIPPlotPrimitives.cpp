// The drawing primitives of the sheet: the items hand world or plane points with a pen, brush or
// font to these, which map the points to page pixels and draw on the current surface; and the
// conventions by which items turn their stored styles into pens, brushes and fonts.

#include <cmath>

#include "views/drawings/GDIPPlot.h"

using drawing::TCanvasBrush;
using drawing::TCanvasFont;
using drawing::TCanvasPen;

namespace {

// Undoes a translation and rotation of the surface when it ends, also on exceptions.
class TTurnedText {
 public:
  // Moves the origin to the anchor and then turns the axes, so the caller draws its text at (0,
  // 0).
  TTurnedText(drawing::Canvas& canvas, TGPPointF anchor, float degrees)
      : canvas_(canvas), anchor_(anchor), degrees_(degrees) {
    canvas_.TranslateTransform(anchor_.X, anchor_.Y);
    canvas_.RotateTransform(-degrees_);
  }
  TTurnedText(drawing::Canvas& canvas, TGPPoint anchor, float degrees)
      : TTurnedText(canvas, TGPPointF{static_cast<float>(anchor.X), static_cast<float>(anchor.Y)}, degrees) {}
  // The steps are undone in reverse order. Translating before turning back would shift along the
  // turned axes and leave the surface displaced for whatever is drawn next.
  ~TTurnedText() {
    canvas_.RotateTransform(degrees_);
    canvas_.TranslateTransform(-anchor_.X, -anchor_.Y);
  }
  // A copy would undo the same transform a second time.
  TTurnedText(const TTurnedText&) = delete;
  TTurnedText& operator=(const TTurnedText&) = delete;

 private:
  // Held by reference, so the canvas has to outlive this object.
  drawing::Canvas& canvas_;
  TGPPointF anchor_;
  float degrees_;
};

}  // namespace

// Styles 1 to 4 have a pattern; 0 and any unknown value give a solid line.
drawing::TDashStyle DashStyleOfPenStyle(int PenStyle) {
  switch (PenStyle) {
    case 1: return drawing::TDashStyle::Dash;
    case 2: return drawing::TDashStyle::Dot;
    case 3: return drawing::TDashStyle::DashDot;
    case 4: return drawing::TDashStyle::DashDotDot;
    default: return drawing::TDashStyle::Solid;
  }
}

TCanvasBrush BrushOfBrushStyle(int BrushStyle, TColor Color, std::uint8_t Alpha) {
  const drawing::TArgb fore = TGDIPPlot::ColorToColor(Color, Alpha);
  // bsHorizontal 2 ... bsDiagCross 7 are the hatches 0 ... 5.
  if (BrushStyle >= 2 && BrushStyle <= 7)
    return TCanvasBrush::HatchBrush(static_cast<drawing::THatchStyle>(BrushStyle - 2), fore,
                                    TGDIPPlot::ColorToColor(0xFFFFFF, Alpha));
  return TCanvasBrush::SolidBrush(fore);
}

// Yields one style, the first match in this order, and never a combination: a font both bold and
// italic comes out italic only.
std::uint8_t SingleFontStyle(const TFont& Font) {
  if (Font.StrikeOut) return drawing::fsStrikeout;
  if (Font.Underline) return drawing::fsUnderline;
  if (Font.Italic) return drawing::fsItalic;
  if (Font.Bold) return drawing::fsBold;
  return drawing::fsRegular;
}

// TColor keeps red in its lowest byte and blue in the third: 0x0054A8 gives red 168, green 84 and
// blue 0. The top byte is dropped, and the alpha comes from alfa alone.
drawing::TArgb TGDIPPlot::ColorToColor(TColor Color, std::uint8_t alfa) {
  const auto bits = static_cast<std::uint32_t>(Color);
  return drawing::MakeArgb(alfa, static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                           static_cast<int>((bits >> 16) & 0xFF));
}

// Chooses the mapping for the primitives: true means p is already in the sheet's plane, false
// means it is a world point.
TGPPoint TGDIPPlot::ToPage(const TXYZ& p, bool isPlaneXYZ) const {
  return isPlaneXYZ ? PlaneToPage(p) : WorldToPage(p);
}

TGPPointF TGDIPPlot::ToPageF(const TXYZ& p, bool isPlaneXYZ) const {
  return isPlaneXYZ ? PlaneToPageF(p) : WorldToPageF(p);
}

// Without a pen or a current surface this does nothing. Errors are logged and not passed on, so
// one bad line does not stop the caller's painting.
void TGDIPPlot::DrawLine(const TCanvasPen* Pen, const TXYZ& p1, const TXYZ& p2, bool isPlaneXYZ) {
  if (Pen == nullptr || graphics == nullptr) return;
  try {
    graphics->DrawLine(*Pen, ToPageF(p1, isPlaneXYZ), ToPageF(p2, isPlaneXYZ));
  } catch (const std::exception& error) {
    LogDrawingFailure("DrawLine", error);
  }
}

// The caps are written into the caller's pen for this one line and then set to flat, not to their
// earlier values. The overload called here catches standard exceptions itself, so the reset still
// runs after a failed draw.
void TGDIPPlot::DrawLine(TCanvasPen* Pen, const TXYZ& p1, const TXYZ& p2, std::uint8_t StartCap, std::uint8_t EndCap,
                         bool isPlaneXYZ) {
  if (Pen == nullptr) return;
  Pen->StartCap = StartCap;
  Pen->EndCap = EndCap;
  DrawLine(static_cast<const TCanvasPen*>(Pen), p1, p2, isPlaneXYZ);
  Pen->StartCap = drawing::lcFlat;
  Pen->EndCap = drawing::lcFlat;
}

void TGDIPPlot::DrawPolyLine(const TAXYZ& PolyLine, const TCanvasPen* Pen, bool isPlaneXYZ) {
  if (PolyLine.empty() || Pen == nullptr || graphics == nullptr) return;
  try {
    graphics->DrawLines(*Pen, MapPoints(PolyLine, isPlaneXYZ));
  } catch (const std::exception& error) {
    LogDrawingFailure("DrawPolyLine", error);
  }
}

// Pen and brush are each optional. The fill goes first so that it does not cover the outline, and
// both use the points mapped once.
void TGDIPPlot::DrawPolygon(const TAXYZ& Polygon, const TCanvasPen* Pen, const TCanvasBrush* Brush, bool isPlaneXYZ) {
  if (Polygon.empty() || graphics == nullptr) return;
  try {
    const TPointDynArray points = MapPoints(Polygon, isPlaneXYZ);
    if (Brush != nullptr) graphics->FillPolygon(*Brush, points);
    if (Pen != nullptr) graphics->DrawPolygon(*Pen, points);
  } catch (const std::exception& error) {
    LogDrawingFailure("DrawPolygon", error);
  }
}

void TGDIPPlot::DrawText(const TCanvasFont* Font, const TCanvasBrush* Brush, const TXYZ& Pos, const std::string& Text,
                         double RotAngle, bool isPlaneXYZ) {
  if (Font == nullptr || Brush == nullptr || graphics == nullptr) return;
  try {
    const TGPPointF origin = ToPageF(Pos, isPlaneXYZ);
    // Text without a turn skips the transform and keeps the floating-point anchor; turned text is
    // anchored at the whole pixel from ToPage.
    if (RotAngle == 0) {
      graphics->DrawString(Text, *Font, *Brush, origin);
      return;
    }
    // Turned about the anchor: a positive angle turns the text counter-clockwise on the page.
    const TTurnedText turned(*graphics, ToPage(Pos, isPlaneXYZ), static_cast<float>(RotAngle));
    graphics->DrawString(Text, *Font, *Brush, TGPPointF{0, 0});
  } catch (const std::exception& error) {
    LogDrawingFailure("DrawText", error);
  }
}

// TopLeft is already in page pixels, so nothing is mapped, and the turn goes through TTurnedText
// even at angle 0.
void TGDIPPlot::DrawPageText(const TCanvasFont& Font, const TCanvasBrush& Brush, TGPPointF TopLeft,
                             const std::string& Text, double RotAngle) {
  if (graphics == nullptr) return;
  try {
    const TTurnedText turned(*graphics, TopLeft, static_cast<float>(RotAngle));
    graphics->DrawString(Text, Font, Brush, TGPPointF{0, 0});
  } catch (const std::exception& error) {
    LogDrawingFailure("DrawText", error);
  }
}

// Builds a canvas font and brush for this one call and hands them to the overload above, which
// checks for a surface. Only one of the font's styles survives, as SingleFontStyle picks it.
void TGDIPPlot::DrawText(const TFont& WinFont, double Alfa, int FontSize, const TXYZ& Pos, const std::string& Text,
                         double RotAngle, bool isPlaneXYZ) {
  try {
    TCanvasFont font;
    font.Family = WinFont.Name;
    font.Size = static_cast<float>(FontSize);
    font.Style = SingleFontStyle(WinFont);
    const TCanvasBrush brush = TCanvasBrush::SolidBrush(ColorToColor(WinFont.Color, AlphaByteOf(Alfa)));
    DrawText(&font, &brush, Pos, Text, RotAngle, isPlaneXYZ);
  } catch (const std::exception& error) {
    LogDrawingFailure("DrawText", error);
  }
}

void TGDIPPlot::DrawArc(const TCanvasPen* Pen, const TXYZ& Centr, double Radius, double StartAng, double EndAng,
                        bool isPlaneXYZ) {
  if (Pen == nullptr || graphics == nullptr) return;
  try {
    // The diameter in whole pixels: a radius of 1.5 at an SK of 40 gives 120, and the square
    // around the arc starts 60 pixels left of and above the centre. An odd diameter such as 121
    // also starts 60 before it and so reaches 61 past it.
    const int d = TruncToPixels(Radius * 2 * SK);
    const TGPPoint c = ToPage(Centr, isPlaneXYZ);
    // The page's angles run clockwise: the negation makes them counter-clockwise on the plane.
    graphics->DrawArc(*Pen, TGPRect{c.X - d / 2, c.Y - d / 2, d, d}, static_cast<float>(-StartAng),
                      static_cast<float>(-EndAng));
  } catch (const std::exception& error) {
    LogDrawingFailure("DrawArc", error);
  }
}
