/*
 * Draws a sheet's frame from the sheet's plane box: a grid at whole multiples of the steps, then
 * the rectangle over it, then the children. Within one paint DrawGridBelow may come first; it sets
 * gridDrawnBelow_, which makes the next Draw skip the grid, and Draw or EndPaint clears it again.
 * The style goes to and from JSON through one key table, with a separate order for reading.
 */
#include "views/drawings/DrawingBorder.h"

#include <array>
#include <cmath>

#include "views/drawings/GDIPPlot.h"
#include "views/drawings/SheetJson.h"

namespace {

using Keys = TSheetJsonKeys<TDrawingBorder>;
// The keys in the order they are written.
constexpr std::array kBorderKeys{
    Keys::Colour<&TDrawingBorder::PenColor>("PenColor"),
    Keys::Real<&TDrawingBorder::BorderWidthMM>("BorderWidthMM"),
    Keys::Real<&TDrawingBorder::NetLineHeightMM>("NetLineHeightMM"),
    Keys::Integer<&TDrawingBorder::NetXStep>("NetXStep"),
    Keys::Integer<&TDrawingBorder::NetYStep>("NetYStep"),
    Keys::Boolean<&TDrawingBorder::NetVisible>("NetVisible"),
    Keys::Boolean<&TDrawingBorder::SubNetVisible>("SubNetVisible"),
    Keys::Colour<&TDrawingBorder::NetColor>("NetColor"),
    Keys::Integer<&TDrawingBorder::SubNetXStep>("SubNetXStep"),
    Keys::Integer<&TDrawingBorder::SubNetYStep>("SubNetYStep"),
    Keys::Boolean<&TDrawingBorder::TicksVisible>("TicksVisible"),
    Keys::Real<&TDrawingBorder::TicksHeightMM>("TicksHeightMM"),
    Keys::FontName<&TDrawingBorder::TxtFont>("TxtFontName"),
    Keys::FontStyle<&TDrawingBorder::TxtFont>("TxtFontStyle"),
};
// The order they are read in.
constexpr std::array<const char*, 14> kBorderReadOrder{
    "PenColor",     "BorderWidthMM", "NetLineHeightMM", "NetXStep",     "NetYStep",
    "SubNetXStep",  "SubNetYStep",   "NetVisible",      "SubNetVisible", "NetColor",
    "TicksVisible", "TicksHeightMM", "TxtFontName",     "TxtFontStyle",
};

constexpr int kBorderTag = 1;
// A label's upper-left corner lies this many label heights above its grid line.
constexpr double kLabelLift = 1.2;

// The first multiple of step at or above value, and the last at or below it.
int RaiseToMultiple(int value, int step) {
  // For step 5: 7 has remainder 2 and goes up 3 to 10; -7 has remainder -2, and (5 + 2) % 5 = 2
  // takes it to -5. The outer % leaves an exact multiple where it is. The step must not be 0.
  return value + ((step - value % step) % step);
}
int LowerToMultiple(int value, int step) {
  // C++ gives -7 % 5 = -2, so step is added before the second %: 3 is taken off and -7 goes down
  // to -10, while 7 goes to 5.
  return value - (((value % step) + step) % step);
}

}  // namespace

TDrawingBorder::TDrawingBorder(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem)
    : TCustomDrawingItem(fParentPlot, fParentDrawingItem) {
  tag = kBorderTag;
  TxtFont.Name = "Arial";
  TxtFont.Color = 0x808080;
}

void TDrawingBorder::Draw() {
  if (!visible || ParentPlot == nullptr) return;
  try {
    TGDIPPlot& plot = *ParentPlot;
    if (plot.graphics == nullptr) return;
    drawing::TCanvasPen framePen;
    framePen.Color = TGDIPPlot::ColorToColor(PenColor, AlphaByte());
    framePen.Width = static_cast<float>(CeilToPixels(BorderWidthMM * plot.CurDPmm));
    if (!gridDrawnBelow_) DrawGrid(GridPen());
    // The flag serves one Draw; left set, it would cost a second Draw in the same paint its grid.
    gridDrawnBelow_ = false;
    const TXYZ& low = plot.BBox2D[0];
    const TXYZ& high = plot.BBox2D[1];
    const std::array<TXYZ, 5> corners{low, TXYZ{low.x, high.y, 0}, high, TXYZ{high.x, low.y, 0}, low};
    for (std::size_t k = 0; k + 1 < corners.size(); ++k)
      plot.graphics->DrawLine(framePen, plot.PlaneToPage(corners[k]), plot.PlaneToPage(corners[k + 1]));
    DrawChilds();
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
}

drawing::TCanvasPen TDrawingBorder::GridPen() const {
  drawing::TCanvasPen pen;
  pen.Color = TGDIPPlot::ColorToColor(NetColor, AlphaByte());
  pen.Width = static_cast<float>(CeilToPixels(NetLineHeightMM * ParentPlot->CurDPmm));
  return pen;
}

void TDrawingBorder::DrawGridBelow() {
  if (!visible || ParentPlot == nullptr || ParentPlot->graphics == nullptr) return;
  try {
    DrawGrid(GridPen());
    // Set only after DrawGrid returns: if that throws, the frame's own Draw still tries the grid.
    gridDrawnBelow_ = true;
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
}

// Uses ParentPlot and its graphics unchecked; both callers test them first.
void TDrawingBorder::DrawGrid(const drawing::TCanvasPen& pen) {
  TGDIPPlot& plot = *ParentPlot;
  const double x0 = plot.BBox2D[0].x;
  const double y0 = plot.BBox2D[0].y;
  const double x1 = plot.BBox2D[1].x;
  const double y1 = plot.BBox2D[1].y;
  int xFrom = CeilToPixels(x0);
  // floor goes before the cut to an integer because a cut alone takes -2.5 to -2, outside the box.
  // A box from 2.3 to 17.8 gives 3 and 17.
  int xTo = TruncToPixels(std::floor(x1));
  int yFrom = CeilToPixels(y0);
  int yTo = TruncToPixels(std::floor(y1));
  // Both steps must lie strictly inside their whole-metre ranges, or there is no grid at all.
  const bool hasGrid = NetXStep > 0 && NetXStep < xTo - xFrom && NetYStep > 0 && NetYStep < yTo - yFrom;
  if (!hasGrid || !NetVisible) return;
  // Both steps are above 0 here, so % is defined and the loops advance. With step 5 the range
  // 3..17 shrinks to 5..15: lines at 5, 10 and 15.
  xFrom = RaiseToMultiple(xFrom, NetXStep);
  xTo = LowerToMultiple(xTo, NetXStep);
  yFrom = RaiseToMultiple(yFrom, NetYStep);
  yTo = LowerToMultiple(yTo, NetYStep);
  const int labelSize = CeilToPixels(TicksHeightMM * plot.CurDPmm);
  // The lift is worked out in page pixels and divided by SK to get plane units: 1.2 × 3 mm × 4
  // pixels per mm = 14.4 pixels, or 1.44 units at SK 10.
  const double labelLift = kLabelLift * TicksHeightMM * plot.CurDPmm / plot.SK;
  for (int x = xFrom; x <= xTo; x += NetXStep) {
    plot.graphics->DrawLine(pen, plot.PlaneToPage(TXYZ{static_cast<double>(x), y0, 0}),
                            plot.PlaneToPage(TXYZ{static_cast<double>(x), y1, 0}));
    if (TicksVisible)
      plot.DrawText(TxtFont, Alfa, labelSize, TXYZ{static_cast<double>(x), y0 + labelLift, 0}, std::to_string(x), 0,
                    true);
  }
  for (int y = yFrom; y <= yTo; y += NetYStep) {
    plot.graphics->DrawLine(pen, plot.PlaneToPage(TXYZ{x0, static_cast<double>(y), 0}),
                            plot.PlaneToPage(TXYZ{x1, static_cast<double>(y), 0}));
    if (TicksVisible)
      plot.DrawText(TxtFont, Alfa, labelSize, TXYZ{x0, y + labelLift, 0}, std::to_string(y), 0, true);
  }
}

std::string TDrawingBorder::ToJSONString(bool) const {
  return WriteSheetJson<TDrawingBorder>(*this, kBorderKeys);
}

// kBorderReadOrder, not the writing order, decides which fields already have new values when a bad
// key stops the read.
void TDrawingBorder::FromJSONString(const std::string& JSContent, bool) {
  ReadSheetJson<TDrawingBorder>(JSContent, *this, kBorderKeys, kBorderReadOrder);
}
