/*
 * Draws noise sources on a sheet as a point symbol, a line or an area, and keeps the style their
 * group shares. Draw picks the form by the source's geometry kind at every paint; points take
 * their place from the source itself, while lines and areas are drawn from LineRec and SurfRec,
 * which must be filled beforehand. The label is put together the same way for all three. The group
 * hands its style to its symbols through UpdateChilds and stores that style as JSON.
 */
#include "views/drawings/GPDrawingSound.h"

#include <array>
#include <cmath>

#include "core/Angles.h"
#include "core/Transforms.h"
#include "core/VectorMath.h"
#include "noise/model/SoundObj.h"
#include "noise/model/TransportRecords.h"
#include "views/drawings/DrawingGroupMembers.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/GPDrawingMicrof.h"
#include "views/drawings/SheetJson.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolygonBody.h"

namespace {

constexpr int kSoundsGroupTag = 4;
// The cross bars of tram tracks and of a railway, in widths of the symbol.
const std::vector<float> kTramBars{0.1F, 4};
// Dashes and gaps alternate, in multiples of the pen's width. At a width of 40 pixels the tram
// pattern gives a 4 pixel bar, then a gap of 160; the railway gives two 4 pixel bars 8 apart, then
// 160.
const std::vector<float> kRailwayBars{0.1F, 0.2F, 0.1F, 4};

using GroupKeys = TSheetJsonKeys<TDrawingSoundsGroup>;
// ValueIndex has no key, so loading a style does not change which level is shown.
constexpr std::array kGroupKeys{
    GroupKeys::Real<&TDrawingSoundsGroup::Alfa>("Alfa"),
    GroupKeys::Boolean<&TDrawingSoundsGroup::ShowName>("ShowName"),
    GroupKeys::Boolean<&TDrawingSoundsGroup::ShowValue>("ShowValue"),
    GroupKeys::Real<&TDrawingSoundsGroup::SymbolHeightMM>("SymbolHeightMM"),
    GroupKeys::Real<&TDrawingSoundsGroup::TextHeightMM>("TextHeightMM"),
    GroupKeys::FontColour<&TDrawingSoundsGroup::TxtFont>("FontColor"),
    GroupKeys::FontName<&TDrawingSoundsGroup::TxtFont>("FontName"),
    GroupKeys::FontStyle<&TDrawingSoundsGroup::TxtFont>("FontStyle"),
};

}  // namespace

// ---- TGPDrawingSound ---------------------------------------------------------------------------

TGPDrawingSound::TGPDrawingSound(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem)
    : TCustomDrawingItem(fParentPlot, fParentDrawingItem) {
  SymbolHeightMM = 4;
  TextHeightMM = 4;
}

// Reads Snd without a test, so callers must have made sure that it is set, as Draw does. The
// pattern gives at most two decimals, and an index without a level leaves the name alone.
std::string TGPDrawingSound::LabelText() const {
  return SymbolText(ShowName ? Name : std::string(),
                    ShowValue ? LevelTextByIndex(Snd->Lw, ValueIndex, "0.##") : std::string());
}

void TGPDrawingSound::Draw() {
  // Snd becomes null when its source is deleted, and the symbol then stays on the sheet without
  // drawing.
  if (!visible || ParentPlot == nullptr || Snd == nullptr) return;
  try {
    switch (Snd->GeomTip) {
      case kSoundPoint:
        DrawPointSound();
        break;
      case kSoundLine:
        DrawLineSound();
        break;
      case kSoundArea:
        DrawSurfaceSound();
        break;
      default:
        break;
    }
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
}

void TGPDrawingSound::DrawPointSound() {
  const TMyVertex* vertex = Snd->PointGeometry();
  if (vertex == nullptr) return;
  // The values go in by position, and Fill and Outline share a type, so a changed field order
  // would swap the colours without an error. Selection recolours the fill only.
  const TPointSymbolStyle style{SymbolHeightMM, TextHeightMM, selected ? ParentPlot->SelectionColor : SymbolColor,
                                BorderColor, Alfa};
  DrawPointSymbol(*ParentPlot, vertex->pnt, style, TxtFont, LabelText());
}

void TGPDrawingSound::DrawLineSound() {
  TGDIPPlot& plot = *ParentPlot;
  const std::uint8_t alpha = AlphaByte();
  const TColor axisColour = selected ? plot.SelectionColor : SymbolColor;
  const int P = CeilToPixels(SymbolHeightMM * plot.CurDPmm);
  const bool transport = Snd->InitialData.SoundTip == kSoundTipTransport;
  const double roadWidth = Snd->InitialData.Road.RoadWidth;
  int w = 1;
  if (transport) {
    // The outline grows with the road but takes at most half the symbol's size: 14 m at 10 pixels
    // per metre gives 10, cut to 4 when P is 8.
    w = CeilToPixels(roadWidth * plot.SK / 14);
    if (w > P / 2.0) w = P / 2;
  }
  drawing::TCanvasPen pen;
  pen.Color = TGDIPPlot::ColorToColor(selected ? plot.SelectionColor : BorderColor, alpha);
  pen.Width = static_cast<float>(w);
  const drawing::TCanvasBrush brush = drawing::TCanvasBrush::SolidBrush(TGDIPPlot::ColorToColor(FillColor, alpha));
  const auto drawAxis = [&] {
    for (const TAXYZ& line : LineRec.CenterLines) plot.DrawPolyLine(line, &pen, false);
  };
  if (transport) {
    // The bands appear only while the road is wider on the page than the symbol: 7 m at 2 pixels
    // per metre is 14 pixels, drawn with P at 10 and left out with P at 20.
    if (roadWidth * plot.SK > P)
      for (const TAXYZ& band : LineRec.Bounds) plot.DrawPolygon(band, &pen, &brush, false);
    const int kind = Snd->InitialData.Road.RoadTip;
    if (kind == kRoadTipMotorway || kind == kRoadTipTram || kind == kRoadTipRailway) {
      pen.Color = TGDIPPlot::ColorToColor(axisColour, alpha);
      // The pen is reused from here on, so the bands must already be drawn. With P at 40 the axis
      // is 4 pixels wide.
      pen.Width = static_cast<float>(CeilToPixels(P / 10.0));
      drawAxis();
      if (kind != kRoadTipMotorway) {
        // A second pass over the same axis makes the cross bars: the pen is as wide as the symbol
        // and its dashes are very short, so each dash lies across the track.
        pen.Width = static_cast<float>(P);
        pen.DashStyle = drawing::TDashStyle::Custom;
        pen.DashPattern = kind == kRoadTipTram ? kTramBars : kRailwayBars;
        drawAxis();
      }
    }
  } else {
    pen.Color = TGDIPPlot::ColorToColor(axisColour, alpha);
    pen.Width = static_cast<float>(P);
    drawAxis();
  }
  // The label needs the first segment of the first centre line; with fewer than two points there
  // is nowhere to put it. Further lines and segments get no text.
  if (LineRec.CenterLines.empty() || LineRec.CenterLines.front().size() < 2) return;
  const std::string text = LabelText();
  if (text.empty()) return;
  const TXYZ P1 = TransformPoint(LineRec.CenterLines.front()[0], plot.PlaneMatrix);
  const TXYZ P2 = TransformPoint(LineRec.CenterLines.front()[1], plot.PlaneMatrix);
  const TXYZ anchor = PointAlongLine(P1, P2, Distance2D(P1, P2) / 2);
  // The anchor is already in the plane, hence true; the area's label below passes a world point
  // and false.
  plot.DrawText(TxtFont, Alfa, CeilToPixels(TextHeightMM * plot.CurDPmm), anchor, text, DirectionAngle2D(P2, P1),
                true);
}

void TGPDrawingSound::DrawSurfaceSound() {
  TGDIPPlot& plot = *ParentPlot;
  drawing::TCanvasPen pen;
  pen.Color = TGDIPPlot::ColorToColor(BorderColor, AlphaByte());
  pen.Width = 1;
  const drawing::TCanvasBrush brush = drawing::TCanvasBrush::SolidBrush(TGDIPPlot::ColorToColor(FillColor, AlphaByte()));
  plot.DrawPolygon(SurfRec.Poly, &pen, &brush, false);
  const TPolygonBody* area = Snd->AreaGeometry();
  const std::string text = LabelText();
  // The polygon comes from SurfRec and is drawn even without area geometry; only the label needs
  // that, for its centre.
  if (area == nullptr || text.empty()) return;
  plot.DrawText(TxtFont, Alfa, CeilToPixels(TextHeightMM * plot.CurDPmm), area->BoundCentr, text, 0, false);
}

void TGPDrawingSound::ForgetObject(const TWorldBasis* obj) noexcept {
  // Pointers are only compared, and obj is not read. Each holder is checked on its own, as one
  // object may be held in several of them.
  if (Snd != nullptr && static_cast<const TWorldBasis*>(Snd) == obj) Snd = nullptr;
  if (SurfRec.TagObject == obj) SurfRec.TagObject = nullptr;
  if (SurfRec.Obj == obj) SurfRec.Obj = nullptr;
  TCustomDrawingItem::ForgetObject(obj);
}

// ---- TDrawingSoundsGroup -----------------------------------------------------------------------

TDrawingSoundsGroup::TDrawingSoundsGroup(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem)
    : TSymbolsGroup(fParentPlot, fParentDrawingItem) {
  tag = kSoundsGroupTag;
}

void TDrawingSoundsGroup::Draw() {
  DrawChilds();
}

void TDrawingSoundsGroup::UpdateChilds() {
  ForEachMemberOf<TGPDrawingSound>(*this, [this](TGPDrawingSound& child) {
    // Alfa belongs to the drawing item and not to the label style, so TakeGroupStyle does not
    // cover it. The symbols' ValueIndex stays; UpdateChildsValueIndex hands that down.
    child.Alfa = Alfa;
    child.TakeGroupStyle(*this);
  });
}

std::string TDrawingSoundsGroup::ToJSONString(bool) const {
  return WriteSheetJson<TDrawingSoundsGroup>(*this, kGroupKeys);
}

void TDrawingSoundsGroup::FromJSONString(const std::string& JSContent, bool) {
  // Only the group's own fields change here; the symbols take the loaded style once UpdateChilds
  // runs.
  ReadSheetJson<TDrawingSoundsGroup>(JSContent, *this, kGroupKeys);
}
