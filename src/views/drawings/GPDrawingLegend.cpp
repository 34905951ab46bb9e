/*
 * Lays out and paints a colour legend, and reads and writes its settings as JSON. FrameLayout
 * derives every size from the unit height and the number of colours; both Draw and PageRect use
 * it, so the announced rectangle matches the drawn one. Draw stores the frame in BoundRect, from
 * which the title and boxes take their positions, and in BoundBox, which UnderPoint tests later.
 * Hit testing therefore follows the last drawing, not the current fields.
 */
#include "views/drawings/GPDrawingLegend.h"

#include <array>
#include <optional>

#include "platform/NumberFormat.h"
#include "core/Transforms.h"
#include "platform/MainWindowServices.h"
#include "platform/ShellServices.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/SheetJson.h"

using drawing::TCanvasBrush;
using drawing::TCanvasFont;
using drawing::TCanvasPen;

namespace {

using Keys = TSheetJsonKeys<TGPDrawingLegend>;
// One table serves both writing and reading, so the two cannot drift apart. The strings are the
// stored names: renaming one cuts the link to sheets already saved. BoundBox and BoundRect are
// left out because Draw computes them anew.
constexpr std::array kLegendKeys{
    Keys::Real<&TGPDrawingLegend::Alfa>("Alfa"),
    Keys::Boolean<&TGPDrawingLegend::isVert>("isVert"),
    Keys::Boolean<&TGPDrawingLegend::HasTitle>("HasTitle"),
    Keys::Boolean<&TGPDrawingLegend::SizeInMeters>("SizeInMeters"),
    Keys::Integer<&TGPDrawingLegend::ShemeIDX>("ShemeIDX"),
    Keys::Real<&TGPDrawingLegend::TickHeightMM>("TickHeightMM"),
    Keys::Text<&TGPDrawingLegend::TitleText>("TitleText"),
    Keys::Point<&TGPDrawingLegend::LeftTop>("LeftTop"),
    Keys::Real<&TGPDrawingLegend::WidthMM>("WidthMM"),
    Keys::Real<&TGPDrawingLegend::HeightMM>("HeightMM"),
    Keys::Real<&TGPDrawingLegend::PenWidthMM>("PenWidthMM"),
    Keys::Colour<&TGPDrawingLegend::PenColor>("PenColor"),
    Keys::Colour<&TGPDrawingLegend::BrushColor>("BrushColor"),
};

// The frame in units (one unit a box's height): a column is 6 units wide and 1.4 units high per
// colour with one unit to spare; a row is 2 units wide per colour with two units to spare and
// 3.2 units high.
constexpr double kColumnWidthUnits = 6;
// With a = 10 and four colours the boxes start 10, 24, 38 and 52 pixels down and the frame is 70
// high, which leaves 8 below the last box.
constexpr double kColumnPitchUnits = 1.4;
constexpr double kRowPitchUnits = 2;
// In a row the margin, the box and its label take one unit each, and the remaining 0.2 is space
// under the labels.
constexpr double kRowHeightUnits = 3.2;
// A title takes one more pitch of a column above the boxes.
constexpr double kTitleUnits = kColumnPitchUnits;
// A box is 1.8 units wide; a column's labels stand a third of a unit right of their boxes.
constexpr double kBoxWidthUnits = 1.8;
constexpr int kLabelGapDivisor = 3;
constexpr const char* kLabelFamily = "Arial";

}  // namespace

// The frame of one drawing: the unit a in pixels, the size written back, the page rectangle's
// size and the frame's size in pixels for the plane box.
struct TGPDrawingLegend::TLayout {
  // Whole pixels, because the boxes are placed on the pixel grid.
  int a = 0;
  // How far the boxes stand below the frame's top for the title, pixels.
  int titleDrop = 0;
  double widthMM = 0;
  double heightMM = 0;
  int pageWidth = 0;
  int pageHeight = 0;
  double widthPx = 0;
  double heightPx = 0;
};

TGPDrawingLegend::TGPDrawingLegend(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem, int ShIDX,
                                   const TXYZ& fLeftTop, double fTickHeight, bool fisVert)
    : TCustomDrawingItem(fParentPlot, fParentDrawingItem), isVert(fisVert), ShemeIDX(ShIDX),
      TickHeightMM(fTickHeight), LeftTop(fLeftTop) {
  CanMove = true;
  TxtFont.Name = "Arial";
}

// Needs a plot, which both callers check first. Example for a column with u = 5 mm and four
// colours: 6 * 5 = 30 mm wide and 1.4 * 5 * 5 = 35 mm high, with 7 mm more for a title. The same
// legend as a row is 2 * 5 * 5 = 50 mm wide and 16 mm high.
TGPDrawingLegend::TLayout TGPDrawingLegend::FrameLayout(int colours) const {
  const TGDIPPlot& plot = *ParentPlot;
  const double scale = SizeInMeters ? plot.SK : static_cast<double>(plot.CurDPmm);
  const double u = TickHeightMM;
  TLayout layout;
  // A column rounds the unit up and a row cuts it off: 2.4 mm at 4 dots per millimetre is 9.6
  // pixels, giving 10 for a column and 9 for a row.
  layout.a = isVert ? CeilToPixels(u * scale) : TruncToPixels(u * scale);
  // A unit is a pixels when the legend follows the plan, else u millimetres.
  const double unit = SizeInMeters ? layout.a : u;
  const double widthUnits = isVert ? kColumnWidthUnits : kRowPitchUnits * (colours + 1);
  const double titleUnits = ShowsTitle() ? kTitleUnits : 0;
  const double heightUnits = (isVert ? kColumnPitchUnits * (colours + 1) : kRowHeightUnits) + titleUnits;
  layout.titleDrop = TruncToPixels(titleUnits * layout.a);
  layout.widthMM = widthUnits * unit;
  layout.heightMM = heightUnits * unit;
  // Here the frame was built from the rounded unit a, so it is in pixels already and must not be
  // scaled again.
  if (SizeInMeters) {
    layout.pageWidth = TruncToPixels(layout.widthMM);
    layout.pageHeight = TruncToPixels(layout.heightMM);
    layout.widthPx = layout.widthMM;
    layout.heightPx = layout.heightMM;
  } else {
    layout.pageWidth = TruncToPixels(layout.widthMM * plot.CurDPmm);
    layout.pageHeight = TruncToPixels(layout.heightMM * plot.CurDPmm);
    // The plane box is rounded up while the page rectangle is cut off: a width of 14.4 mm at 4
    // dots per millimetre gives 58 and 57 pixels.
    layout.widthPx = CeilToPixels(layout.widthMM * plot.CurDPmm);
    layout.heightPx = CeilToPixels(layout.heightMM * plot.CurDPmm);
  }
  return layout;
}

// Computes from the current fields and stores nothing, so it can be asked before the first
// drawing.
std::optional<TGPRect> TGPDrawingLegend::PageRect() const {
  if (ParentPlot == nullptr) return std::nullopt;
  const std::vector<platform::TColorSheme>& schemes = platform::Shell().ColorShemas();
  if (ShemeIDX < 0 || static_cast<std::size_t>(ShemeIDX) >= schemes.size()) return std::nullopt;
  const TLayout layout =
      FrameLayout(static_cast<int>(schemes[static_cast<std::size_t>(ShemeIDX)].ColorSheme.size()));
  const TGPPoint page = ParentPlot->WorldToPage(LeftTop);
  return TGPRect{page.X, page.Y, layout.pageWidth, layout.pageHeight};
}

void TGPDrawingLegend::Draw() {
  if (!visible) return;
  try {
    if (ParentPlot == nullptr || ParentPlot->graphics == nullptr) return;
    TGDIPPlot& plot = *ParentPlot;
    const std::vector<platform::TColorSheme>& schemes = platform::Shell().ColorShemas();
    if (ShemeIDX < 0 || static_cast<std::size_t>(ShemeIDX) >= schemes.size()) return;
    const platform::TColorSheme& scheme = schemes[static_cast<std::size_t>(ShemeIDX)];
    const TXYZ corner = TransformPoint(LeftTop, plot.PlaneMatrix);
    const TLayout layout = FrameLayout(static_cast<int>(scheme.ColorSheme.size()));
    // These two are among the JSON keys, so a saved sheet carries the size of the last drawing,
    // and a size read from JSON lasts until the next one.
    WidthMM = layout.widthMM;
    HeightMM = layout.heightMM;
    // The plane's y grows upwards, so the lower edge is the corner's y less the height. Dividing
    // by the scale turns pixels into plane units: 58 pixels at 20 per metre are 2.9.
    BoundBox = {TXYZ{corner.x, corner.y - layout.heightPx / plot.SK, corner.z},
                TXYZ{corner.x + layout.widthPx / plot.SK, corner.y, corner.z}};
    const TGPPoint page = plot.WorldToPage(LeftTop);
    // Must be set before DrawTitle and DrawBoxes, which place everything relative to it.
    BoundRect = {page.X, page.Y, layout.pageWidth, layout.pageHeight};
    TCanvasPen pen;
    pen.Color = TGDIPPlot::ColorToColor(PenColor, AlphaByte());
    pen.Width = static_cast<float>(CeilToPixels(PenWidthMM * plot.CurDPmm));
    plot.graphics->FillRectangle(TCanvasBrush::SolidBrush(TGDIPPlot::ColorToColor(BrushColor, AlphaByte())),
                                 BoundRect);
    plot.graphics->DrawRectangle(pen, BoundRect);
    if (ShowsTitle()) DrawTitle(layout);
    DrawBoxes(layout, scheme.ColorSheme, scheme.ColorShemeMinValue, scheme.ColorShemeStep);
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
}

TCanvasFont TGPDrawingLegend::LabelFont() const {
  const TGDIPPlot& plot = *ParentPlot;
  TCanvasFont font;
  font.Family = kLabelFamily;
  // The size is not rounded, so it can differ from the box height a by a fraction of a pixel.
  font.Size = static_cast<float>(TickHeightMM * (SizeInMeters ? plot.SK : static_cast<double>(plot.CurDPmm)));
  return font;
}

TCanvasBrush TGPDrawingLegend::LabelBrush() const {
  return TCanvasBrush::SolidBrush(TGDIPPlot::ColorToColor(0, AlphaByte()));
}

void TGPDrawingLegend::DrawTitle(const TLayout& layout) const {
  // One unit in, level with the left edge of the boxes. The title takes about a/2 to 1.5a from the
  // top, and the boxes start at about 2.4a.
  const TGPPointF at{static_cast<float>(BoundRect.X + layout.a),
                     static_cast<float>(BoundRect.Y + layout.a / 2)};
  ParentPlot->graphics->DrawString(TitleText, LabelFont(), LabelBrush(), at);
}

void TGPDrawingLegend::DrawBoxes(const TLayout& layout, const std::vector<TColor>& colours, double minimum,
                                 double step) const {
  drawing::Canvas& canvas = *ParentPlot->graphics;
  TCanvasPen pen;
  pen.Color = TGDIPPlot::ColorToColor(PenColor, AlphaByte());
  pen.Width = 1;
  const TCanvasFont font = LabelFont();
  const TCanvasBrush labelBrush = LabelBrush();
  const int a = layout.a;
  const int top = BoundRect.Y + layout.titleDrop;
  const int boxWidth = TruncToPixels(kBoxWidthUnits * a);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const double index = static_cast<double>(i);
    TGPRect box{BoundRect.X + a, top + a, boxWidth, a};
    TGPPointF label;
    if (isVert) {
      // The offset is cut off after multiplying by the index, so rounding does not add up. With a
      // = 9 the boxes lie 0, 12, 25 and 37 pixels down, where a pitch cut to 12 would drift to 36.
      box.Y += TruncToPixels(kColumnPitchUnits * a * index);
      label = {static_cast<float>(box.X + boxWidth + a / kLabelGapDivisor), static_cast<float>(box.Y)};
    } else {
      box.X += TruncToPixels(kRowPitchUnits * a * index);
      label = {static_cast<float>(box.X), static_cast<float>(top + 2 * a)};
    }
    canvas.FillRectangle(TCanvasBrush::SolidBrush(TGDIPPlot::ColorToColor(colours[i], AlphaByte())), box);
    canvas.DrawRectangle(pen, box);
    // The value is the lower end plus whole steps: a minimum of 35 and a step of 5 label the boxes
    // 35, 40, 45 and so on.
    canvas.DrawString(FloatToStr(minimum + index * step), font, labelBrush, label);
  }
}

bool TGPDrawingLegend::UnderPoint(const TXYZ& p) const {
  if (!visible || ParentPlot == nullptr) return false;
  // BoundBox is in plane coordinates, so the world point goes through the same matrix as the
  // corner did in Draw.
  return PointInBox2D(TransformPoint(p, ParentPlot->PlaneMatrix), BoundBox);
}

void TGPDrawingLegend::QuerySheme() {
  try {
    const std::optional<int> chosen = platform::MainWindow().QueryColorSheme(this, ShemeIDX);
    // The position is stored as it comes; Draw and PageRect check its range. An optional is needed
    // because 0 is a valid scheme. No redraw is requested here.
    if (chosen.has_value()) ShemeIDX = *chosen;
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
}

std::string TGPDrawingLegend::ToJSONString(bool) const {
  return WriteSheetJson<TGPDrawingLegend>(*this, kLegendKeys);
}

// Nothing is caught here, unlike in Draw, so an exception from the reader reaches the caller.
void TGPDrawingLegend::FromJSONString(const std::string& JSContent, bool) {
  ReadSheetJson<TGPDrawingLegend>(JSContent, *this, kLegendKeys);
}
