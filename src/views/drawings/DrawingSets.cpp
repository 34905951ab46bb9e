/*
 * Draws lists of polylines and polygons in one style per set and moves that style to and from
 * JSON. Both Draw methods get their pen from SetPen, which turns the stored width into pixels at
 * the plot's current scale, then hand each figure to the plot together with isPlane, which tells
 * it how to read the points. One key table per class drives both writing and reading. Figures are
 * added through AddLine and AddPoint or straight into the public lists.
 */
#include "views/drawings/DrawingSets.h"

#include <array>

#include "views/drawings/GDIPPlot.h"
#include "views/drawings/SheetJson.h"

namespace {

using LineKeys = TSheetJsonKeys<TDrawingPolyLinesSet>;
// Writer and reader share this table, so an entry added here takes effect in both directions.
// PolyLines has no entry, which is why reading a style leaves the points alone.
constexpr std::array kPolyLinesSetKeys{
    LineKeys::Integer<&TDrawingPolyLinesSet::PenStyle>("PenStyle"),
    LineKeys::Colour<&TDrawingPolyLinesSet::PenColor>("PenColor"),
    LineKeys::Boolean<&TDrawingPolyLinesSet::isPlane>("isPlane"),
    LineKeys::Boolean<&TDrawingPolyLinesSet::PenInMeters>("PenInMeters"),
    LineKeys::Real<&TDrawingPolyLinesSet::PenWidth>("PenWidth"),
};

using PolygonKeys = TSheetJsonKeys<TDrawingSimplePolygonsSet>;
constexpr std::array kSimplePolygonsSetKeys{
    PolygonKeys::Integer<&TDrawingSimplePolygonsSet::PenStyle>("PenStyle"),
    PolygonKeys::Colour<&TDrawingSimplePolygonsSet::PenColor>("PenColor"),
    PolygonKeys::Integer<&TDrawingSimplePolygonsSet::BrushStyle>("BrushStyle"),
    PolygonKeys::Colour<&TDrawingSimplePolygonsSet::BrushColor>("BrushColor"),
    PolygonKeys::Boolean<&TDrawingSimplePolygonsSet::isPlane>("isPlane"),
    PolygonKeys::Boolean<&TDrawingSimplePolygonsSet::PenInMeters>("PenInMeters"),
    PolygonKeys::Real<&TDrawingSimplePolygonsSet::PenWidth>("PenWidth"),
};

// The pen of a set: its width truncated to pixels, its colour the sheet's selection colour while
// the set is selected.
drawing::TCanvasPen SetPen(const TCustomDrawingItem& set, const TGDIPPlot& plot, TColor penColor,
                           std::uint8_t penStyle, bool penInMeters, double penWidth) {
  // The pen is built anew on each Draw, so a change of scale, selection or opacity shows at the
  // next painting without any cached state to refresh.
  drawing::TCanvasPen pen;
  // SK scales metres and CurDPmm scales millimetres. With CurDPmm at 4, a 0.6 mm pen gives 2.4 and
  // becomes 2 pixels, while 0.2 mm gives 0.8 and becomes 0.
  pen.Width = static_cast<float>(TruncToPixels(penInMeters ? penWidth * plot.SK : penWidth * plot.CurDPmm));
  pen.Color = TGDIPPlot::ColorToColor(set.selected ? plot.SelectionColor : penColor, set.AlphaByte());
  pen.DashStyle = DashStyleOfPenStyle(penStyle);
  return pen;
}

}  // namespace

// ---- TDrawingPolyLinesSet ----------------------------------------------------------------------

void TDrawingPolyLinesSet::Draw() {
  // The plot test has to come before SetPen, which dereferences ParentPlot.
  if (!visible || ParentPlot == nullptr) return;
  try {
    const drawing::TCanvasPen pen = SetPen(*this, *ParentPlot, PenColor, PenStyle, PenInMeters, PenWidth);
    for (const TAXYZ& line : PolyLines) ParentPlot->DrawPolyLine(line, &pen, isPlane);
  } catch (const std::exception& error) {
    // A failure on one line ends the loop: lines already drawn stay, later ones are skipped, and
    // the exception does not reach the caller.
    LogDrawingFailure(Name, error);
  }
}

std::string TDrawingPolyLinesSet::ToJSONString(bool) const {
  return WriteSheetJson<TDrawingPolyLinesSet>(*this, kPolyLinesSetKeys);
}

void TDrawingPolyLinesSet::FromJSONString(const std::string& JSContent, bool) {
  ReadSheetJson<TDrawingPolyLinesSet>(JSContent, *this, kPolyLinesSetKeys);
}

void TDrawingPolyLinesSet::AddLine() {
  PolyLines.emplace_back();
}

void TDrawingPolyLinesSet::AddLine(const TAXYZ& arr) {
  PolyLines.push_back(arr);
}

void TDrawingPolyLinesSet::AddPoint(const TXYZ& p) {
  // Without this, back() on an empty list would be undefined behaviour.
  if (PolyLines.empty()) AddLine();
  PolyLines.back().push_back(p);
}

// ---- TDrawingSimplePolygonsSet -----------------------------------------------------------------

void TDrawingSimplePolygonsSet::Draw() {
  if (!visible || ParentPlot == nullptr) return;
  try {
    const drawing::TCanvasPen pen = SetPen(*this, *ParentPlot, PenColor, PenStyle, PenInMeters, PenWidth);
    // The fill keeps its colour while the set is selected.
    const drawing::TCanvasBrush brush = BrushOfBrushStyle(BrushStyle, BrushColor, AlphaByte());
    // A null brush means no fill, so draft painting still draws the outlines.
    const drawing::TCanvasBrush* fill = ParentPlot->isDraftDraw ? nullptr : &brush;
    for (const TAXYZ& polygon : Polygons) ParentPlot->DrawPolygon(polygon, &pen, fill, isPlane);
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
}

std::string TDrawingSimplePolygonsSet::ToJSONString(bool) const {
  return WriteSheetJson<TDrawingSimplePolygonsSet>(*this, kSimplePolygonsSetKeys);
}

void TDrawingSimplePolygonsSet::FromJSONString(const std::string& JSContent, bool) {
  ReadSheetJson<TDrawingSimplePolygonsSet>(JSContent, *this, kSimplePolygonsSetKeys);
}

TDrawingPolyLinesSet& MakePlaneLineSet(TGDIPPlot& plot, TCustomDrawingItem* parent, const char* name, TColor colour,
                                       std::uint8_t penStyle, double widthMM) {
  auto& set = MakeDrawingItem<TDrawingPolyLinesSet>(plot, parent);
  set.Name = name;
  set.PenColor = colour;
  set.PenStyle = penStyle;
  set.PenWidth = widthMM;
  // widthMM is millimetres of the page, so this flag must stay false for SetPen to multiply by
  // CurDPmm.
  set.PenInMeters = false;
  set.isPlane = true;
  return set;
}
