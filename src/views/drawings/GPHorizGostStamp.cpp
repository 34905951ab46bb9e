/*
 * Lays out and draws two kinds of page item: a fixed table of 65 text zones and a rectangle that
 * can be split again and again into rows and columns. TGPHorizGostStamp::Draw turns the millimetre
 * layout into plane coordinates and stores the corners in Zones. UnderPoint tests against those
 * stored corners, so it needs an earlier Draw, and the ZoneIndex it leaves is highlighted by the
 * next one. In TGPDrawingCell, AddText and AddCell change the children, ArrangeCells sizes and
 * places the sub-cells, and Draw paints the result. Failures while drawing or editing are logged
 * and do not reach the caller.
 */
#include "views/drawings/GPHorizGostStamp.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "views/drawings/GDIPPlot.h"
#include "views/drawings/SheetJson.h"

namespace {

// The block's size, millimetres of the page.
constexpr double kStampWidthMM = 185;
constexpr double kStampHeightMM = 55;
constexpr double kZoneTextSize = 3.5;
constexpr double kHeadingTextSize = 3.0;
constexpr int kFirstHeadingZone = 24;
constexpr int kLastHeadingZone = 29;
constexpr TColor kWhite = 0xFFFFFF;
// TColor keeps red in the low byte, so this value is blue.
constexpr TColor kHighlightColour = 0xFF0000;
constexpr std::uint8_t kHighlightAlpha = 100;

// A zone as millimetres from the block's top-left corner, Y down.
struct TZoneRect {
  double X0, Y0, X1, Y1;
};

// A zone's index is its identity: the default texts, the stamp file and ZoneIndex all count in
// this order, so changing it would move saved texts to other zones. Zones 0 to 29 are five rows of
// six, and 30 to 53 are six rows of four below them. For example, zone 35 is 30 + 4 * 1 + 1, so
// row 1, column 1, which gives {20, 30, 40, 35}.
std::array<TZoneRect, kStampZonesCount> ZoneLayout() {
  std::array<TZoneRect, kStampZonesCount> zones{};
  const double revisionColumns[] = {0, 10, 20, 30, 40, 55, 65};
  for (int row = 0; row < 5; ++row)
    for (int column = 0; column < 6; ++column)
      zones[static_cast<std::size_t>(6 * row + column)] = {revisionColumns[column], 5.0 * row,
                                                           revisionColumns[column + 1], 5.0 * row + 5};
  const double wideColumns[] = {0, 20, 40, 55, 65};
  for (int row = 0; row < 6; ++row)
    for (int column = 0; column < 4; ++column)
      zones[static_cast<std::size_t>(30 + 4 * row + column)] = {wideColumns[column], 25 + 5.0 * row,
                                                                wideColumns[column + 1], 30 + 5.0 * row};
  zones[54] = {65, 0, 185, 10};
  zones[55] = {65, 10, 185, 25};
  zones[56] = {65, 25, 135, 40};
  zones[57] = {65, 40, 135, 55};
  const double smallColumns[] = {135, 150, 165, 185};
  // Each pass fills a 5 mm heading zone and the 10 mm zone right under it; column 2 gives zone 60
  // as {165, 25, 185, 30} and zone 63 as {165, 30, 185, 40}.
  for (int column = 0; column < 3; ++column) {
    zones[static_cast<std::size_t>(58 + column)] = {smallColumns[column], 25, smallColumns[column + 1], 30};
    zones[static_cast<std::size_t>(61 + column)] = {smallColumns[column], 30, smallColumns[column + 1], 40};
  }
  zones[64] = {135, 40, 185, 55};
  return zones;
}

// The inner lines of the block in drawing order, millimetres (X0, Y0, X1, Y1).
std::vector<TZoneRect> InnerLines() {
  // These coordinates are written out separately from ZoneLayout, so a moved zone edge has to be
  // changed in both places or the highlight and texts will no longer match the lines.
  std::vector<TZoneRect> lines;
  for (double y : {0.0, 10.0, 25.0, 40.0}) lines.push_back({0, y, kStampWidthMM, y});
  for (double x : {0.0, 20.0, 40.0, 55.0, 65.0}) lines.push_back({x, 0, x, kStampHeightMM});
  for (double x : {10.0, 30.0}) lines.push_back({x, 0, x, 25});
  // The heights 10, 25 and 40 are absent here because the full-width lines above already cover
  // them.
  for (double y : {5.0, 15.0, 20.0, 30.0, 35.0, 45.0, 50.0}) lines.push_back({0, y, 65, y});
  lines.push_back({135, 25, 135, kStampHeightMM});
  for (double x : {150.0, 165.0}) lines.push_back({x, 25, x, 40});
  lines.push_back({135, 30, kStampWidthMM, 30});
  return lines;
}

// The leading spaces belong to the text itself and shift the heading within its zone. The empty
// default covers the zones that start without a heading.
const char* DefaultZoneText(int zone) {
  switch (zone) {
    case 24:
      return "  Изм.";
    case 25:
      return "Кол.уч.";
    case 26:
      return " Лист";
    case 27:
      return "№док.";
    case 28:
      return "    Подп.";
    case 29:
      return "  Дата";
    case 58:
      return " Стадия";
    case 59:
      return "  Лист";
    case 60:
      return "   Листов";
    default:
      return "";
  }
}

// Takes two opposite corners in either order. The edges are rounded rather than the size, so
// neighbouring zones meet without a gap: 10.4 to 20.6 becomes left 10 and width 11, ending at 21.
TGPRect PageRect(const TGPPointF& a, const TGPPointF& b) {
  const auto left = static_cast<int>(std::lround(std::min(a.X, b.X)));
  const auto top = static_cast<int>(std::lround(std::min(a.Y, b.Y)));
  const auto right = static_cast<int>(std::lround(std::max(a.X, b.X)));
  const auto bottom = static_cast<int>(std::lround(std::max(a.Y, b.Y)));
  return {left, top, right - left, bottom - top};
}

// A rectangle of the page with its top-left corner at the pixel nearest to corner.
TGPRect RectAt(const TGPPointF& corner, int width, int height) {
  return {static_cast<int>(std::lround(corner.X)), static_cast<int>(std::lround(corner.Y)), width, height};
}

// An item's outline pen: widthPixels rounded up but at least one pixel, in the sheet's selection
// colour while the item is selected.
drawing::TCanvasPen OutlinePen(const TGDIPPlot& plot, const TCustomDrawingItem& item, double widthPixels,
                               TColor colour) {
  drawing::TCanvasPen pen;
  const int width = CeilToPixels(widthPixels);
  pen.Width = static_cast<float>(width == 0 ? 1 : width);
  pen.Color = TGDIPPlot::ColorToColor(item.selected ? plot.SelectionColor : colour, item.AlphaByte());
  return pen;
}

}  // namespace

// ---- TGPHorizGostStamp -------------------------------------------------------------------------

TGPHorizGostStamp::TGPHorizGostStamp(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem)
    : TCustomDrawingItem(fParentPlot, fParentDrawingItem) {
  // The texts get no position here; Draw assigns it, because the place depends on the sheet's
  // current scale.
  for (int zone = 0; zone < kStampZonesCount; ++zone) {
    auto text = std::make_unique<TGPDrawingText>(fParentPlot, this);
    text->isPlane = true;
    text->SizeInMeters = false;
    // The headings of zones 58 to 60 lie outside this range and take the larger size.
    text->TxtSize = zone >= kFirstHeadingZone && zone <= kLastHeadingZone ? kHeadingTextSize : kZoneTextSize;
    text->Text = DefaultZoneText(zone);
    Zones[static_cast<std::size_t>(zone)].Text = std::move(text);
  }
}

TGPHorizGostStamp::~TGPHorizGostStamp() = default;

void TGPHorizGostStamp::Draw() {
  if (!visible || ParentPlot == nullptr) return;
  try {
    TGDIPPlot& plot = *ParentPlot;
    // A zero SK has to be turned away here, as it is the divisor of k below.
    if (plot.graphics == nullptr || plot.SK == 0) return;
    const drawing::TCanvasPen pen = OutlinePen(plot, *this, LineWidth * plot.CurDPmm, 0);
    // Plane units per millimetre of the page: pixels per millimetre over pixels per plane unit.
    // With 4 and 40 it is 0.1, so the block is 18.5 units wide in the plane and keeps its size on
    // the page at any scale.
    const double k = plot.CurDPmm / plot.SK;
    // Plane Y grows upward, so the top-left corner is the height above the area's lower edge, and
    // the lambda below subtracts the layout's downward Y.
    const TXYZ corner{plot.BBox2D[1].x - kStampWidthMM * k, plot.BBox2D[0].y + kStampHeightMM * k, 0};
    const auto at = [&corner, k](double X, double Y) { return TXYZ{corner.x + X * k, corner.y - Y * k, 0}; };
    const TGPPointF origin = plot.PlaneToPageF(corner);
    const TGPRect outer = RectAt(origin, static_cast<int>(kStampWidthMM) * plot.CurDPmm,
                                 static_cast<int>(kStampHeightMM) * plot.CurDPmm);
    plot.graphics->FillRectangle(drawing::TCanvasBrush::SolidBrush(TGDIPPlot::ColorToColor(kWhite, 255)), outer);
    plot.graphics->DrawRectangle(pen, outer);
    for (const TZoneRect& line : InnerLines())
      plot.graphics->DrawLine(pen, plot.PlaneToPage(at(line.X0, line.Y0)), plot.PlaneToPage(at(line.X1, line.Y1)));
    const auto layout = ZoneLayout();
    // The corners are refreshed at each drawing because k and the drawing area may have changed
    // since the last one; UnderPoint relies on them.
    for (std::size_t zone = 0; zone < Zones.size(); ++zone) {
      Zones[zone].LeftTop = at(layout[zone].X0, layout[zone].Y0);
      Zones[zone].RightBottom = at(layout[zone].X1, layout[zone].Y1);
      Zones[zone].Text->Position = Zones[zone].LeftTop;
    }
    // The index is public, so its range is checked before it is used. The translucent fill goes
    // over the white block and its lines but before the texts, which therefore stay unpainted by
    // it.
    if (ZoneIndex >= 0 && ZoneIndex < kStampZonesCount) {
      const TStampZone& lit = Zones[static_cast<std::size_t>(ZoneIndex)];
      plot.graphics->FillRectangle(
          drawing::TCanvasBrush::SolidBrush(TGDIPPlot::ColorToColor(kHighlightColour, kHighlightAlpha)),
          PageRect(plot.PlaneToPageF(lit.LeftTop), plot.PlaneToPageF(lit.RightBottom)));
    }
    for (const TStampZone& zone : Zones) zone.Text->Draw();
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
}

bool TGPHorizGostStamp::UnderPoint(const TXYZ& p) {
  // Cleared first, so a miss also removes the previous highlight at the next drawing.
  ZoneIndex = -1;
  for (int zone = 0; zone < kStampZonesCount; ++zone) {
    const TStampZone& z = Zones[static_cast<std::size_t>(zone)];
    // With Y upward, RightBottom.y is the lower bound. A point on the edge shared by zones 0 and 1
    // goes to zone 0, as the search runs upward from it.
    if (z.LeftTop.x <= p.x && p.x <= z.RightBottom.x && z.RightBottom.y <= p.y && p.y <= z.LeftTop.y) {
      ZoneIndex = zone;
      return true;
    }
  }
  return false;
}

std::string TGPHorizGostStamp::ToJSONString(bool) const {
  std::vector<std::string> texts;
  texts.reserve(Zones.size());
  for (const TStampZone& zone : Zones) texts.push_back(zone.Text->ToJSONString(false));
  TSheetJsonWriter writer;
  writer.Objects("HorizStamp", texts);
  return writer.Result();
}

void TGPHorizGostStamp::FromJSONString(const std::string& JSContent, bool) {
  // Parsing stays outside the try block so that an unusable file reaches the caller before a
  // single zone has been touched.
  const std::vector<std::string> elements = TSheetJsonReader(JSContent).Objects("HorizStamp");
  const std::size_t count = std::min(elements.size(), Zones.size());
  for (std::size_t zone = 0; zone < count; ++zone) {
    // The try block sits inside the loop so that one bad element costs its own zone and the rest
    // are still read.
    try {
      Zones[zone].Text->FromJSONString(elements[zone], false);
    } catch (const std::exception& error) {
      LogDrawingFailure(Name + ": зона " + std::to_string(zone), error);
    }
  }
}

// ---- TGPDrawingCell ----------------------------------------------------------------------------

void TGPDrawingCell::Draw() {
  if (!visible || ParentPlot == nullptr) return;
  try {
    TGDIPPlot& plot = *ParentPlot;
    if (plot.graphics == nullptr) return;
    // Pixels per unit of the cell's sizes. The same factor serves the line width and both sides,
    // so the three share one unit.
    const double f = SizeInMeters ? plot.SK : plot.CurDPmm;
    const drawing::TCanvasPen pen = OutlinePen(plot, *this, LineWidth * f, LineColor);
    const TGPPointF corner = plot.PlaneToPageF(LeftTopPos);
    plot.graphics->DrawRectangle(pen, RectAt(corner, CeilToPixels(CellWidth * f), CeilToPixels(CellHeight * f)));
    DrawChilds();
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
}

void TGPDrawingCell::AddText() {
  if (!Childs.empty() || ParentPlot == nullptr) return;
  try {
    auto& text = MakeDrawingItem<TGPDrawingText>(*ParentPlot, this);
    text.Position = LeftTopPos;
    text.SizeInMeters = SizeInMeters;
    // The text takes over the cell's unit along with its size: a cell 9 mm high gets a text of 3
    // mm.
    text.TxtSize = CellHeight / 3;
    text.DrawOverPoint = false;
    text.isPlane = true;
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
}

void TGPDrawingCell::AddCell() {
  if (ParentPlot == nullptr) return;
  try {
    // A lone text gives way to sub-cells, since ArrangeCells looks at the first child to tell
    // whether the cell is split.
    if (Childs.size() == 1 && dynamic_cast<TGPDrawingText*>(Childs.front().get()) != nullptr) Childs.clear();
    const auto addOne = [this] {
      auto& cell = MakeDrawingItem<TGPDrawingCell>(*ParentPlot, this);
      // The direction alternates with depth: the sub-cells of a row split into columns, and those
      // of a column into rows.
      cell.isLine = !isLine;
      cell.SizeInMeters = SizeInMeters;
      cell.LineWidth = LineWidth;
      cell.LineColor = LineColor;
      if (isLine)
        cell.CellHeight = CellHeight;
      else
        cell.CellWidth = CellWidth;
    };
    addOne();
    // The first split has to make two sub-cells, because ArrangeCells removes a single one. A cell
    // that had two already gets just the third.
    if (Childs.size() == 1) addOne();
    ArrangeCells();
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
}

void TGPDrawingCell::ArrangeCells() {
  try {
    if (Childs.empty() || dynamic_cast<TGPDrawingCell*>(Childs.front().get()) == nullptr) return;
    if (Childs.size() == 1) {
      Childs.clear();
      return;
    }
    const double n = static_cast<double>(Childs.size());
    const double width = isLine ? CellWidth / n : CellWidth;
    const double height = isLine ? CellHeight : CellHeight / n;
    double step = isLine ? width : height;
    // Sizes stay in the cell's own unit, but positions are plane coordinates, so a step in
    // millimetres is converted. With 4 pixels per millimetre and an SK of 40, a row 90 mm wide
    // with three sub-cells has a width of 30 mm and a step of 3 plane units. A missing scale
    // throws before a sub-cell is changed.
    if (!SizeInMeters) {
      if (ParentPlot == nullptr || ParentPlot->SK == 0) throw std::runtime_error("лист без масштаба");
      step *= ParentPlot->CurDPmm / ParentPlot->SK;
    }
    for (std::size_t i = 0; i < Childs.size(); ++i) {
      auto* cell = dynamic_cast<TGPDrawingCell*>(Childs[i].get());
      if (cell == nullptr) continue;
      cell->CellWidth = width;
      cell->CellHeight = height;
      cell->LeftTopPos = LeftTopPos;
      if (isLine)
        cell->LeftTopPos.x += static_cast<double>(i) * step;
      else
        cell->LeftTopPos.y -= static_cast<double>(i) * step;
    }
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
}
