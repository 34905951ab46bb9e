/*
 * Ties an item to a solar diagram, builds its ray callouts as child arrows and paints them with a
 * circle and a label. SetDiagramm copies the diagram's style into the item, FillRays turns the
 * diagram's runs and that style into children, and Draw paints the children it finds without
 * rebuilding them. So SetDiagramm comes before FillRays, and FillRays must run again when the runs
 * or the rays' style change. The group keeps a common style, which its UpdateChilds methods push
 * into the members.
 */
#include "views/drawings/GPDrawingInsDiagramm.h"

#include "core/Transforms.h"
#include "core/VectorMath.h"
#include "factors/InsolationLib.h"
#include "platform/NumberFormat.h"
#include "views/drawings/DrawingGroupMembers.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/GPDrawingTextArrow.h"
#include "world/Architect.h"

// ---- TGPDrawingInsDiagramm ---------------------------------------------------------------------

TGPDrawingInsDiagramm::TGPDrawingInsDiagramm(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem)
    : TCustomDrawingItem(fParentPlot, fParentDrawingItem) {
  TxtFont.Name = "Arial";
  TxtFont.Color = 0;
}

void TGPDrawingInsDiagramm::SetDiagramm(TMeanSolarDiagramm* fDiagramm) {
  if (fDiagramm == nullptr) return;
  diagramm = fDiagramm;
  SizeInMeters = true;
  TextHeight = fDiagramm->TextHeight;
  LineWidth = fDiagramm->LineWidth;
  LineColor = fDiagramm->LineColor;
  SymbolColor = fDiagramm->TextColor;
  // The circle is half as high as the text: a text height of 0.3 gives a diameter of 0.15.
  SymbolHeight = fDiagramm->TextHeight / 2;
  TxtFont.Color = fDiagramm->TextColor;
}

void TGPDrawingInsDiagramm::FillRays() {
  // The old rays go before the checks, so an item that has lost its diagram or plot ends up with
  // no rays rather than stale ones.
  ClearChilds();
  if (diagramm == nullptr || ParentPlot == nullptr) return;
  try {
    const TMeanSolarDiagramm& d = *diagramm;
    const TXYZ& from = d.SolarPoint;
    // Each arrow gets its own copy of the sizes and colours, so a later change of the item's
    // fields does not reach arrows that already exist.
    const auto addRay = [&](const TXYZ& to, const std::string& text) {
      auto& ray = MakeDrawingItem<TGPDrawingTextArrow>(*ParentPlot, this, from, to, 0, text);
      ray.StartCap = 0;
      ray.EndCap = 0;
      ray.TxtSize = TextHeight;
      ray.SizeInMeters = SizeInMeters;
      ray.LineWidth = LineWidth;
      ray.LineColor = LineColor;
      ray.WinColor = TxtFont.Color;
    };
    const auto hitText = [&d](int minute, double height) {
      return d.SolarMinuteToString(minute, true) + " - Hр = " + FormatFloat("0.##", height);
    };
    // With no runs this wraps round to the largest value, which does no harm because the loop body
    // is then not entered.
    const std::size_t last = d.HiddenSectors.size() - 1;
    for (std::size_t i = 0; i < d.HiddenSectors.size(); ++i) {
      const THiddenSector& run = d.HiddenSectors[i];
      if (run.isHidden) {
        // A run without stopped rays has no points to show its ends at.
        if (run.track.empty()) continue;
        // The track holds the points where rays were stopped. When it has a single point, both
        // callouts go to that point and differ in their minute and height.
        addRay(run.track.front(), hitText(run.begIdx, run.begHr));
        addRay(run.track.back(), hitText(run.endIdx, run.endHr));
        continue;
      }
      // A sunlit run has no stopping point, so its ray gets a fixed length towards the sun. The
      // tests for first and last are separate: a single sunlit run gets both callouts, while sun,
      // shade, sun gives one, two and one.
      if (i == 0)
        addRay(PointAlongLine(from, d.SunPoint(run.begIdx), d.SceneRayLength()), d.SolarMinuteToString(run.begIdx, true));
      if (i == last)
        addRay(PointAlongLine(from, d.SunPoint(run.endIdx), d.SceneRayLength()), d.SolarMinuteToString(run.endIdx, true));
    }
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
}

void TGPDrawingInsDiagramm::Draw() {
  if (!visible || ParentPlot == nullptr || diagramm == nullptr) return;
  try {
    TGDIPPlot& plot = *ParentPlot;
    if (plot.graphics == nullptr) return;
    const std::uint8_t alpha = AlphaByte();
    const drawing::TCanvasBrush brush = drawing::TCanvasBrush::SolidBrush(
        TGDIPPlot::ColorToColor(selected ? plot.SelectionColor : SymbolColor, alpha));
    drawing::TCanvasPen pen;
    pen.Color = TGDIPPlot::ColorToColor(BorderColor, alpha);
    pen.Width = 1;
    // Pixels per unit of the sizes: the plan's scale for metres, the page's dots per millimetre
    // otherwise.
    const double f = SizeInMeters ? plot.SK : plot.CurDPmm;
    const int s = CeilToPixels(SymbolHeight * f);
    const int t = CeilToPixels(TextHeight * f);
    const TGPPointF centre = plot.WorldToPageF(diagramm->SolarPoint);
    const TGPRectF square{centre.X - static_cast<float>(s / 2), centre.Y - static_cast<float>(s / 2),
                          static_cast<float>(s), static_cast<float>(s)};
    plot.graphics->FillEllipse(brush, square);
    plot.graphics->DrawEllipse(pen, square);
    std::string label;
    if (ShowName) label = diagramm->Name;
    if (ShowValue) label += "\n\rТинс.= " + diagramm->InsolationHourMin();
    // The anchor below divides by the scale, so a zero scale skips the label but still lets the
    // rays be drawn.
    if (!label.empty() && plot.SK != 0) {
      TXYZ anchor = TransformPoint(diagramm->SolarPoint, plot.PlaneMatrix);
      // Half the text height, turned from pixels back into plane units, puts the label clear of
      // the circle. With t = 12 and s = 6 it starts 6 pixels from the centre, 3 beyond the
      // circle's edge.
      anchor.x += t / 2.0 / plot.SK;
      plot.DrawText(TxtFont, Alfa, t, anchor, label, 0, true);
    }
    DrawChilds();
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
}

void TGPDrawingInsDiagramm::ForgetObject(const TWorldBasis* obj) noexcept {
  // The diagram is compared as its base class, since that is the type of the pointer passed in.
  if (diagramm != nullptr && static_cast<const TWorldBasis*>(diagramm) == obj) {
    diagramm = nullptr;
    ClearChilds();
    return;
  }
  TCustomDrawingItem::ForgetObject(obj);
}

// ---- TDrawingInsolationGroup -------------------------------------------------------------------

TDrawingInsolationGroup::TDrawingInsolationGroup(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem)
    : TCustomDrawingItem(fParentPlot, fParentDrawingItem) {
  TxtFont.Name = "Arial";
  const TWorld* world = fParentPlot != nullptr ? fParentPlot->ParentWorld : nullptr;
  const TInsolationManager* manager = world != nullptr ? world->SolarManager.get() : nullptr;
  // Without a plot, world or manager the sizes stay at the zeros of their declarations.
  if (manager == nullptr) return;
  TextHeight = manager->TextHeight();
  LineWidth = manager->LineWidth();
  SymbolHeight = manager->TextHeight() / 2;
}

void TDrawingInsolationGroup::Draw() {
  DrawChilds();
}

template <class Copy>
void TDrawingInsolationGroup::ForEachMember(Copy copy) {
  ForEachMemberOf<TGPDrawingInsDiagramm>(*this, copy);
}

void TDrawingInsolationGroup::UpdateChildsAlfa() {
  ForEachMember([this](TGPDrawingInsDiagramm& m) { m.Alfa = Alfa; });
}
void TDrawingInsolationGroup::UpdateChildsFont() {
  ForEachMember([this](TGPDrawingInsDiagramm& m) { m.TxtFont = TxtFont; });
}
// The rays carry their own line width, so each member is refilled after the copy; setting the
// field alone would leave the drawn rays as they were.
void TDrawingInsolationGroup::UpdateChildsLineWidth() {
  ForEachMember([this](TGPDrawingInsDiagramm& m) {
    m.LineWidth = LineWidth;
    m.FillRays();
  });
}
void TDrawingInsolationGroup::UpdateChildsShowName() {
  ForEachMember([this](TGPDrawingInsDiagramm& m) { m.ShowName = ShowName; });
}
void TDrawingInsolationGroup::UpdateChildsShowValue() {
  ForEachMember([this](TGPDrawingInsDiagramm& m) { m.ShowValue = ShowValue; });
}
void TDrawingInsolationGroup::UpdateChildsSizeInMeters() {
  ForEachMember([this](TGPDrawingInsDiagramm& m) { m.SizeInMeters = SizeInMeters; });
}
void TDrawingInsolationGroup::UpdateChildsSymbolHeight() {
  ForEachMember([this](TGPDrawingInsDiagramm& m) { m.SymbolHeight = SymbolHeight; });
}
void TDrawingInsolationGroup::UpdateChildsTextHeight() {
  ForEachMember([this](TGPDrawingInsDiagramm& m) { m.TextHeight = TextHeight; });
}
