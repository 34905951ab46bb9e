#include "views/drawings/DrawingDelone.h"

#include <algorithm>
#include <array>
#include <map>

#include "core/Angles.h"
#include "core/LineLabels.h"
#include "core/SpaceRoutines.h"
#include "platform/NumberFormat.h"
#include "views/drawings/DrawingGroupMembers.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/SheetJson.h"

namespace {

constexpr int kFieldDrawingTag = 2;
constexpr int kFieldGroupTag = 7;
// Labels keep this far from their lines and within the sheet's frame by this much, mm of the page.
constexpr double kLabelGapMM = 0.3;
constexpr double kFrameClearanceMM = 1;
// The outline by which an opaque map's band reaches under its neighbours, mm of the page: a
// viewer at 100 % (72 dots an inch) smooths an edge over a dot of 0.35 mm.
constexpr double kBandOverlapMM = 0.4;

// The JSON keys of both classes, through their shared style.
template <class Item>
constexpr auto StyleKeys() {
  using Keys = TSheetJsonKeys<Item>;
  return std::array{
      Keys::template Real<&Item::Alfa>("Alfa"),
      Keys::template Boolean<&Item::ShowColorField>("ShowColorField"),
      Keys::template Boolean<&Item::ShowIsolines>("ShowIsolines"),
      Keys::template Boolean<&Item::ShowLabels>("ShowLabels"),
      Keys::template Real<&Item::IsolinesExtent>("IsolinesExtent"),
      Keys::template Real<&Item::IsolinesWidth>("IsolinesWidth"),
      Keys::template Real<&Item::LabelHeight>("LabelHeight"),
  };
}

constexpr auto kDrawingKeys = StyleKeys<TDrawingDelone>();
constexpr auto kGroupKeys = StyleKeys<TDrawingDeloneGroup>();

// Turns shape anti-aliasing off for the colour map and back on afterwards, also on a failure.
class TAliasedScope {
 public:
  explicit TAliasedScope(drawing::Canvas& canvas) : canvas_(canvas) { canvas_.SetAntiAlias(false); }
  ~TAliasedScope() { canvas_.SetAntiAlias(true); }
  TAliasedScope(const TAliasedScope&) = delete;
  TAliasedScope& operator=(const TAliasedScope&) = delete;

 private:
  drawing::Canvas& canvas_;
};

}  // namespace

// ---- TDrawingDelone ----------------------------------------------------------------------------

TDrawingDelone::TDrawingDelone(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem)
    : TCustomDrawingItem(fParentPlot, fParentDrawingItem) {
  tag = kFieldDrawingTag;
}

void TDrawingDelone::CreateLabels() {
  std::vector<TIsolineLabel> labels;
  for (const TIsoline& isoline : DeloneRec.Isolines) {
    if (!isoline.visible) continue;
    for (const TSingleIsoline& piece : isoline.Lines) {
      const std::size_t n = piece.XY.size();
      if (n < 2 || !(PolylineLength2D(piece.XY) > IsolinesExtent)) continue;
      const std::size_t c = n - 1 > 2 ? (n - 1) / 2 : 0;
      labels.push_back({FormatFloat("0.##", isoline.val), isoline.color, piece.XY[c],
                        UprightAngle(DirectionAngle2D(piece.XY[c + 1], piece.XY[c])), piece.XY, c});
    }
  }
  DeloneRec.IsolLabels = std::move(labels);
}

void TDrawingDelone::Draw() {
  if (!visible || ParentPlot == nullptr) return;
  try {
    const bool draft = ParentPlot->isDraftDraw;
    if (ShowColorField && !draft) DrawColorTriangs();
    if (ShowIsolines) DrawIsolines();
    if (ShowLabels && !draft) DrawLabels();
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
}

void TDrawingDelone::DrawColorTriangs() {
  TGDIPPlot& plot = *ParentPlot;
  if (DeloneRec.ColorTriangs.empty() || plot.graphics == nullptr) return;
  const TAliasedScope aliased(*plot.graphics);
  // Each colour's triangles are filled as one shape, in the order the colours first come: cells
  // filled one by one show the paper through every edge they share wherever the output smooths
  // edges (a PDF in its viewer). An opaque map's bands are also outlined in their own colour, so
  // that each reaches under its neighbour and no seam shows between two bands either; a map seen
  // through would show the outlines darker, and is filled only.
  std::vector<TColor> colours;
  std::map<TColor, std::vector<std::vector<TGPPoint>>> bands;
  for (const TSimpleTriang& triangle : DeloneRec.ColorTriangs) {
    auto [band, added] = bands.try_emplace(triangle.Color);
    if (added) colours.push_back(triangle.Color);
    band->second.push_back({plot.WorldToPage(triangle.Nodes[0].pnt), plot.WorldToPage(triangle.Nodes[1].pnt),
                            plot.WorldToPage(triangle.Nodes[2].pnt)});
  }
  const std::uint8_t alpha = AlphaByte();
  drawing::TCanvasPen edge;
  edge.Width = static_cast<float>(std::max(1.0, kBandOverlapMM * plot.CurDPmm));
  for (const TColor colour : colours) {
    const drawing::TCanvasBrush brush =
        drawing::TCanvasBrush::SolidBrush(TGDIPPlot::ColorToColor(colour, alpha));
    edge.Color = TGDIPPlot::ColorToColor(colour, alpha);
    plot.graphics->FillPolygons(brush, bands[colour], alpha == 255 ? &edge : nullptr);
  }
}

void TDrawingDelone::DrawIsolines() {
  TGDIPPlot& plot = *ParentPlot;
  if (DeloneRec.Isolines.empty() || plot.graphics == nullptr) return;
  drawing::TCanvasPen pen;
  TColor current = DeloneRec.Isolines.front().color;
  pen.Color = TGDIPPlot::ColorToColor(current, AlphaByte());
  pen.Width = static_cast<float>(CeilToPixels(IsolinesWidth * plot.CurDPmm));
  for (const TIsoline& isoline : DeloneRec.Isolines) {
    if (!isoline.visible) continue;
    if (isoline.color != current) {
      current = isoline.color;
      pen.Color = TGDIPPlot::ColorToColor(current, AlphaByte());
    }
    for (const TSingleIsoline& piece : isoline.Lines) plot.graphics->DrawLines(pen, plot.WorldToPage(piece.XY));
  }
}

void TDrawingDelone::DrawLabels() {
  TGDIPPlot& plot = *ParentPlot;
  if (DeloneRec.IsolLabels.empty() || plot.graphics == nullptr) return;
  drawing::TCanvasFont font;
  font.Family = "Arial";
  font.Size = static_cast<float>(LabelHeight * plot.CurDPmm);
  plot.graphics->SetTextAntiAlias(true);
  // The placing works in page pixels with y up, within the frame less its clearance.
  const auto up = [](TGPPointF p) { return MakeXYZ(p.X, -p.Y, 0); };
  const TXYZ low = up(plot.PlaneToPageF(plot.BBox2D[0]));
  const TXYZ high = up(plot.PlaneToPageF(plot.BBox2D[1]));
  const double clearance = kFrameClearanceMM * plot.CurDPmm;
  TLineLabelPlacer placer(std::array<TXYZ, 2>{MakeXYZ(low.x + clearance, low.y + clearance, 0),
                                              MakeXYZ(high.x - clearance, high.y - clearance, 0)});
  for (const TIsolineLabel& label : DeloneRec.IsolLabels) {
    const drawing::TCanvasBrush brush =
        drawing::TCanvasBrush::SolidBrush(TGDIPPlot::ColorToColor(label.color, AlphaByte()));
    TAXYZ line;
    line.reserve(label.line.size());
    for (const TXYZ& p : label.line) line.push_back(up(plot.WorldToPageF(p)));
    const TGPSizeF size = plot.graphics->MeasureString(label.txt, font);
    const auto set =
        placer.Place(line, label.point, TLabelExtent{size.Width, size.Height, 0}, kLabelGapMM * plot.CurDPmm);
    if (!set) continue;
    // The text's top-left corner, back on the page.
    const TXYZ topLeft = set->box[3];
    plot.DrawPageText(font, brush, TGPPointF{static_cast<float>(topLeft.x), static_cast<float>(-topLeft.y)},
                      label.txt, set->angle);
  }
}

void TDrawingDelone::ForgetObject(const TWorldBasis* obj) noexcept {
  if (DeloneRec.TagObject == obj) DeloneRec.TagObject = nullptr;
  TCustomDrawingItem::ForgetObject(obj);
}

std::string TDrawingDelone::ToJSONString(bool) const {
  return WriteSheetJson<TDrawingDelone>(*this, kDrawingKeys);
}

void TDrawingDelone::FromJSONString(const std::string& JSContent, bool) {
  ReadSheetJson<TDrawingDelone>(JSContent, *this, kDrawingKeys);
}

// ---- TDrawingDeloneGroup -----------------------------------------------------------------------

TDrawingDeloneGroup::TDrawingDeloneGroup(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem)
    : TCustomDrawingItem(fParentPlot, fParentDrawingItem) {
  tag = kFieldGroupTag;
}

void TDrawingDeloneGroup::Draw() {
  DrawChilds();
}

void TDrawingDeloneGroup::UpdateChilds() {
  ForEachMemberOf<TDrawingDelone>(*this, [this](TDrawingDelone& field) {
    field.Alfa = Alfa;
    static_cast<TDeloneDrawingStyle&>(field) = *this;
    field.CreateLabels();
  });
}

std::string TDrawingDeloneGroup::ToJSONString(bool) const {
  return WriteSheetJson<TDrawingDeloneGroup>(*this, kGroupKeys);
}

void TDrawingDeloneGroup::FromJSONString(const std::string& JSContent, bool) {
  ReadSheetJson<TDrawingDeloneGroup>(JSContent, *this, kGroupKeys);
}
