/*
 * Draws a sheet's scale bar and tells whether a point hits it. Draw turns the stored corner,
 * length, thickness and step into page pixels, keeps the frame's size and place in the object,
 * paints the optional panel and leaves segments, numbers and division lines to DrawSegments. The
 * step is corrected before that, because DrawSegments divides by it. UnderPoint relies on the size
 * left by the last Draw, so nothing is hit before the first one. The JSON form holds only inputs;
 * a loaded bar gets its derived sizes when drawn.
 */
#include "views/drawings/GPDrawingScale.h"

#include <array>
#include <cmath>

#include "core/Transforms.h"
#include "platform/NumberFormat.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/SheetJson.h"

using drawing::TCanvasBrush;
using drawing::TCanvasFont;
using drawing::TCanvasPen;

namespace {

using Keys = TSheetJsonKeys<TGPDrawingScale>;
// Width, Height, BoundRect and LineLeftTop have no key, as Draw works them out again. LeftTop has
// one, so a template moves the bar as well as styling it.
constexpr std::array kScaleKeys{
    Keys::Real<&TGPDrawingScale::Alfa>("Alfa"),
    Keys::Boolean<&TGPDrawingScale::isPlane>("isPlane"),
    Keys::Point<&TGPDrawingScale::LeftTop>("LeftTop"),
    Keys::Real<&TGPDrawingScale::LineWidth>("LineWidth"),
    Keys::Real<&TGPDrawingScale::LineHeight>("LineHeight"),
    Keys::Boolean<&TGPDrawingScale::BorderVisible>("BorderVisible"),
    Keys::Real<&TGPDrawingScale::MinTick>("MinTick"),
    Keys::Real<&TGPDrawingScale::MaxTick>("MaxTick"),
    Keys::Real<&TGPDrawingScale::LineHeightMM>("LineHeightMM"),
    Keys::Real<&TGPDrawingScale::TextHeightMM>("TextHeightMM"),
    Keys::Colour<&TGPDrawingScale::PenColor>("PenColor"),
    Keys::Colour<&TGPDrawingScale::BrushColor>("BrushColor"),
};

// Bars from this length on are a fortieth of their length thick (else a twentieth) and get the
// long default step.
constexpr double kLongBar = 100;
constexpr double kLongBarStep = 20;
constexpr double kShortBarStep = 2;
// In bar thicknesses below the frame's top edge: the numbers' top, the bar's top, the frame's
// bottom; the numbers are two thicknesses high.
constexpr double kNumbersTop = 3;
constexpr double kBarTop = 6;
// The bar is one thickness high and ends 7 below the top edge, which leaves 3 of the 10 under it.
constexpr double kFrameHeight = 10;
constexpr double kTextHeight = 2;
// In bar lengths: the bar starts a tenth in, the frame is 1.3 lengths wide.
constexpr double kBarIndent = 0.1;
// Of the 1.3 lengths, 0.1 lies left of the bar and 0.2 right of it, where the last number and its
// unit run on.
constexpr double kFrameWidth = 1.3;
// The division lines reach this part of a thickness above the bar.
constexpr double kDivisionRise = 0.7;
constexpr float kPenWidth = 2;

}  // namespace

TGPDrawingScale::TGPDrawingScale(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem, double fLineWidth,
                                 double fMaxTick, const TXYZ& fLeftTop)
    : TCustomDrawingItem(fParentPlot, fParentDrawingItem), LeftTop(fLeftTop), LineWidth(fLineWidth),
      MaxTick(fMaxTick) {
  // A 50 m bar becomes 2.5 m thick, and so does a 100 m one. Setting LineWidth later leaves
  // LineHeight as it is.
  LineHeight = fLineWidth < kLongBar ? fLineWidth / 20 : fLineWidth / 40;
}

TGPDrawingScale::TGPDrawingScale(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem, const TXYZ& fLeftTop,
                                 double fLineHeightMM, double fTextHeightMM)
    : TCustomDrawingItem(fParentPlot, fParentDrawingItem), LeftTop(fLeftTop), LineHeightMM(fLineHeightMM),
      TextHeightMM(fTextHeightMM) {}

void TGPDrawingScale::CorrectStep() {
  // A step equal to the length is kept and gives one segment. On a 50 m bar a step of 60 becomes
  // 2; on a 100 m bar a step of 0 becomes 20.
  if (MaxTick > LineWidth || MaxTick <= 0) MaxTick = LineWidth >= kLongBar ? kLongBarStep : kShortBarStep;
}

void TGPDrawingScale::Draw() {
  if (!visible) return;
  try {
    if (ParentPlot == nullptr || ParentPlot->graphics == nullptr) return;
    TGDIPPlot& plot = *ParentPlot;
    const TXYZ corner = isPlane ? LeftTop : TransformPoint(LeftTop, plot.PlaneMatrix);
    TCanvasPen pen;
    pen.Color = TGDIPPlot::ColorToColor(PenColor, AlphaByte());
    pen.Width = kPenWidth;
    CorrectStep();
    Width = kFrameWidth * LineWidth;
    Height = kFrameHeight * LineHeight;
    // Going down the sheet lowers y in the plane: with LineHeight 2 the bar's top lies 12 m under
    // the corner.
    LineLeftTop = {corner.x + LineWidth * kBarIndent, corner.y - kBarTop * LineHeight, corner.z};
    TCanvasFont font;
    font.Family = "Arial";
    font.Size = static_cast<float>(CeilToPixels(kTextHeight * LineHeight * plot.SK));
    const TGPPoint frame = plot.PlaneToPage(corner);
    BoundRect = {frame.X, frame.Y, CeilToPixels(Width * plot.SK), CeilToPixels(Height * plot.SK)};
    // Without the border the panel's fill is left out too, but BoundRect is set either way.
    if (BorderVisible) {
      plot.graphics->FillRectangle(TCanvasBrush::SolidBrush(TGDIPPlot::ColorToColor(BrushColor, AlphaByte())),
                                   BoundRect);
      plot.graphics->DrawRectangle(pen, BoundRect);
    }
    DrawSegments(plot.PlaneToPage(LineLeftTop), pen, font);
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
}

void TGPDrawingScale::DrawSegments(const TGPPoint& barCorner, const TCanvasPen& pen, const TCanvasFont& font) const {
  const TGDIPPlot& plot = *ParentPlot;
  drawing::Canvas& canvas = *plot.graphics;
  const double step = MaxTick;
  const double SK = plot.SK;
  // The last whole segment; a bar shorter than one step has none and shows its frame only.
  const int last = TruncToPixels(LineWidth / step) - 1;
  // A 55 m bar in steps of 10 has 5 whole segments, so last is 4 and the odd 5 m are not drawn.
  if (last < 0) return;
  const int segmentWidth = CeilToPixels(step * SK);
  const int segmentHeight = CeilToPixels(LineHeight * SK);
  const int rise = TruncToPixels(LineHeight * SK * kDivisionRise);
  const TCanvasBrush textBrush = TCanvasBrush::SolidBrush(TGDIPPlot::ColorToColor(0, AlphaByte()));
  const float textShift = static_cast<float>(CeilToPixels(LineHeight * SK));
  // Measured upwards from the bar: 3 thicknesses above it is also 3 below the frame's top only
  // because kBarTop is 6.
  const auto textTop = static_cast<float>(barCorner.Y - kNumbersTop * LineHeight * SK);
  const auto division = [&](int x) {
    canvas.DrawLine(pen, TGPPoint{x, barCorner.Y + segmentHeight}, TGPPoint{x, barCorner.Y - rise});
  };
  int x = barCorner.X;
  for (int i = 0; i <= last; ++i) {
    // Each start is counted from the bar's corner rather than from the previous segment, so
    // rounding does not add up along the bar.
    x = barCorner.X + CeilToPixels(i * step * SK);
    const TColor colour = i % 2 == 0 ? 0xFFFFFF : 0;
    const TGPRect segment{x, barCorner.Y, segmentWidth, segmentHeight};
    canvas.FillRectangle(TCanvasBrush::SolidBrush(TGDIPPlot::ColorToColor(colour, AlphaByte())), segment);
    canvas.DrawRectangle(pen, segment);
    canvas.DrawString(FormatFloat("0", i * step), font, textBrush, TGPPointF{static_cast<float>(x) - textShift, textTop});
    division(x);
  }
  // x still holds the last segment's start, so this reaches its right edge. The closing number is
  // the length drawn: 50 for the 55 m bar above.
  x += segmentWidth;
  canvas.DrawString(FormatFloat("0 м", (last + 1) * step), font, textBrush,
                    TGPPointF{static_cast<float>(x) - textShift, textTop});
  division(x);
}

bool TGPDrawingScale::UnderPoint(const TXYZ& p) const {
  if (!visible || ParentPlot == nullptr) return false;
  const TXYZ q = TransformPoint(p, ParentPlot->PlaneMatrix);
  const TXYZ corner = TransformPoint(LeftTop, ParentPlot->PlaneMatrix);
  return corner.x < q.x && q.x < corner.x + Width && corner.y - Height < q.y && q.y < corner.y;
}

std::string TGPDrawingScale::ToJSONString(bool) const {
  return WriteSheetJson<TGPDrawingScale>(*this, kScaleKeys);
}

void TGPDrawingScale::FromJSONString(const std::string& JSContent, bool) {
  ReadSheetJson<TGPDrawingScale>(JSContent, *this, kScaleKeys);
}
