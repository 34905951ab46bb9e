/*
 * Sizes, measures and draws a text label and remembers where it fell. Draw makes a font and
 * measures the text on the sheet's canvas; DrawTextBody then settles the anchor, stores the
 * rectangle in BoundPoly and paints box and text. UnderPoint tests against that stored rectangle,
 * so a hit answers for the last painting. The helpers that use the parent sheet do not check it,
 * so CanDraw must pass first. The group passes drawing, JSON and style changes on to its children.
 */
#include "views/drawings/GPDrawingText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "core/Predicates.h"
#include "core/Transforms.h"
#include "core/VectorMath.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/LabelJson.h"
#include "views/drawings/SheetJson.h"

using drawing::TCanvasBrush;
using drawing::TCanvasFont;
using drawing::TCanvasPen;

namespace {

constexpr std::size_t kBoundPolyPoints = 5;

}  // namespace

// ---- Text label ----------------------------------------------------------------------------------

TGPDrawingText::TGPDrawingText(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem)
    : TCustomDrawingItem(fParentPlot, fParentDrawingItem), BoundPoly(kBoundPolyPoints) {
  WinFont.Name = "Times New Roman";
}

bool TGPDrawingText::CanDraw() const {
  return visible && !Text.empty() && ParentPlot != nullptr && ParentPlot->graphics != nullptr;
}

double TGPDrawingText::SizeScale() const {
  return SizeInMeters ? ParentPlot->SK : static_cast<double>(ParentPlot->CurDPmm);
}

int TGPDrawingText::ScaledPixels(double size) const {
  return CeilToPixels(size * SizeScale());
}

int TGPDrawingText::LinePixels(double width) const {
  // A width of 0.3 mm at 4 pixels per mm is 1.2, rounded up to 2; a zero or negative width gets
  // the one-pixel floor.
  const int w = ScaledPixels(width);
  return w <= 0 ? 1 : w;
}

TCanvasPen TGPDrawingText::LinePen(TColor colour, int w, int penStyle) const {
  TCanvasPen pen;
  pen.Color = TGDIPPlot::ColorToColor(selected ? ParentPlot->SelectionColor : colour, AlphaByte());
  pen.Width = static_cast<float>(w);
  pen.DashStyle = DashStyleOfPenStyle(penStyle);
  return pen;
}

TXYZ TGPDrawingText::ToPlane(const TXYZ& p) const {
  return isPlane ? p : TransformPoint(p, ParentPlot->PlaneMatrix);
}

TCanvasFont TGPDrawingText::TextFont(int em) const {
  TCanvasFont font;
  font.Family = WinFont.Name;
  font.Size = static_cast<float>(em);
  font.Style = SingleFontStyle(WinFont);
  return font;
}

TCanvasBrush TGPDrawingText::TextBrush() const {
  const TColor colour = selected ? ParentPlot->SelectionColor : WinFont.Color;
  return TCanvasBrush::SolidBrush(TGDIPPlot::ColorToColor(colour, AlphaByte()));
}

TGPDrawingText::TTextSize TGPDrawingText::MeasureText(const TCanvasFont& font) const {
  drawing::Canvas& canvas = *ParentPlot->graphics;
  canvas.SetTextAntiAlias(true);
  // The canvas measures in pixels; dividing by SK gives plane metres, comparable with distances
  // between plane points: 120 pixels at SK 40 are 3 m.
  const TGPSizeF measured = canvas.MeasureString(Text, font);
  return {measured.Width / ParentPlot->SK, measured.Height / ParentPlot->SK};
}

// For W 25, c 10 and em 40, n is Ceil(2.5) = 3 and the new em size Ceil(13.3) = 14. A zero c would
// mean a division by zero, which CentreAlong rules out before calling.
int TGPDrawingText::ShrinkToLength(TCanvasFont& font, int em, TTextSize& size, double c) const {
  if (!(size.W > c)) return 1;
  const int n = CeilToPixels(size.W / c);
  // The em size that makes the text W / n wide, (W / n) × (H / W) × em / H, is em / n.
  font = TextFont(CeilToPixels(static_cast<double>(em) / n));
  size = MeasureText(font);
  return n;
}

TXYZ TGPDrawingText::CentreAlong(TCanvasFont& font, int em, TTextSize& size, const TXYZ& a, const TXYZ& b,
                                 bool runsBack) const {
  const double c = Distance2D(a, b);
  if (c == 0) return a;
  // Kept because ShrinkToLength overwrites size; the placement below uses this width divided by n,
  // not the new measurement.
  const double width = size.W;
  const int n = ShrinkToLength(font, em, size, c);
  const double fitted = width / n;
  // With c 10, width 25 and n 3, fitted is 8.33: the text starts 0.83 from a, or 9.17 from a with
  // runsBack, leaving equal gaps at both ends.
  return PointAlongLine(a, b, runsBack ? (c + fitted) / 2 : (c - fitted) / 2);
}

// With RotAngle 90, h 2 and the anchor at the origin, the raised point (0, 2) turns to (-2, 0), so
// the text's lower-left corner still meets the anchor.
TXYZ TGPDrawingText::StandOnPoint(const TXYZ& anchor, double h) const {
  const TXYZ raised{anchor.x, anchor.y + h, anchor.z};
  return RotAngle == 0 ? raised : RotatePointAround(raised, anchor, 0, 0, RotAngle);
}

TAXYZ TGPDrawingText::TextRectangle(const TXYZ& anchor, const TTextSize& size) const {
  TAXYZ polygon{anchor,
                {anchor.x, anchor.y - size.H, anchor.z},
                {anchor.x + size.W, anchor.y - size.H, anchor.z},
                {anchor.x + size.W, anchor.y, anchor.z},
                anchor};
  // The first and last points are the anchor itself, the centre of the turn, so only the three
  // corners between them move.
  if (RotAngle != 0)
    for (std::size_t k = 1; k <= 3; ++k) polygon[k] = RotatePointAround(polygon[k], anchor, 0, 0, RotAngle);
  return polygon;
}

void TGPDrawingText::DrawBackground() const {
  TCanvasPen pen;
  pen.Color = TGDIPPlot::ColorToColor(PenFonColor, AlphaByte());
  pen.Width = 1;
  const TCanvasBrush brush = TCanvasBrush::SolidBrush(TGDIPPlot::ColorToColor(FonColor, AlphaByte()));
  ParentPlot->DrawPolygon(BoundPoly, &pen, &brush, true);
}

void TGPDrawingText::DrawTextAt(const TCanvasFont& font, const TCanvasBrush& brush, const TXYZ& anchor) const {
  ParentPlot->DrawText(&font, &brush, anchor, Text, RotAngle, true);
}

// The order matters: the rectangle needs the final anchor, the box is drawn from the rectangle,
// and the text goes last so that the box does not cover it. BoundPoly is set without a box too,
// because UnderPoint needs it.
void TGPDrawingText::DrawTextBody(const TCanvasFont& font, const TCanvasBrush& brush, TXYZ anchor,
                                  const TTextSize& size) {
  if (DrawOverPoint) anchor = StandOnPoint(anchor, size.H);
  BoundPoly = TextRectangle(anchor, size);
  if (UseFon) DrawBackground();
  DrawTextAt(font, brush, anchor);
}

void TGPDrawingText::Draw() {
  if (!CanDraw()) return;
  try {
    const TCanvasFont font = TextFont(ScaledPixels(TxtSize));
    DrawTextBody(font, TextBrush(), ToPlane(Position), MeasureText(font));
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
}

bool TGPDrawingText::UnderPoint(const TXYZ& p) const {
  try {
    if (ParentPlot == nullptr) return false;
    // BoundPoly is in plane metres, so the world point goes through the plane matrix first,
    // whatever isPlane says about the label.
    return PointInPolygon2D(BoundPoly, TransformPoint(p, ParentPlot->PlaneMatrix));
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
    return false;
  }
}

std::string TGPDrawingText::ToJSONString(bool) const {
  return WriteSheetJson<TGPDrawingText>(*this, LabelJsonKeys<TGPDrawingText>());
}

void TGPDrawingText::FromJSONString(const std::string& JSContent, bool AsTemplate) {
  ReadSheetJsonSkipping<TGPDrawingText>(JSContent, *this, LabelJsonKeys<TGPDrawingText>(),
                                        AsTemplate ? kLabelPlaceKeys : std::span<const std::string_view>{});
}

// ---- User text group -----------------------------------------------------------------------------

TGPDrawingTextGroup::TGPDrawingTextGroup(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem)
    : TCustomDrawingItem(fParentPlot, fParentDrawingItem) {
  WinFont.Name = "Arial";
}

void TGPDrawingTextGroup::Draw() {
  DrawChilds();
}

std::string TGPDrawingTextGroup::ToJSONString(bool) const {
  std::vector<std::string> texts;
  texts.reserve(Childs.size());
  for (const auto& child : Childs) texts.push_back(child->ToJSONString(false));
  TSheetJsonWriter writer;
  writer.Objects("UserTexts", texts);
  return writer.Result();
}

void TGPDrawingTextGroup::FromJSONString(const std::string& JSContent, bool) {
  // Checked before the loop, which dereferences ParentPlot. This exception reaches the caller,
  // while a failure inside a single label is caught below.
  if (ParentPlot == nullptr) throw std::logic_error("Группа текстов не принадлежит листу");
  const std::vector<std::string> texts = TSheetJsonReader(JSContent).Objects("UserTexts");
  for (const std::string& text : texts) {
    auto& label = MakeDrawingItem<TGPDrawingText>(*ParentPlot, this);
    label.visible = true;
    try {
      // Read as a full label even for a template: with true the text and position would be skipped
      // and the new label would stay blank.
      label.FromJSONString(text, false);
      label.isManual = true;
    } catch (const std::exception& error) {
      LogDrawingFailure(label.Name, error);
    }
  }
}

// Where labels overlap, the one earliest in Childs wins. UnderPoint is virtual, so a callout among
// the children is tested by its leader's band.
TGPDrawingText* TGPDrawingTextGroup::TextUnderPoint(const TXYZ& p) const {
  for (const auto& child : Childs) {
    auto* label = dynamic_cast<TGPDrawingText*>(child.get());
    if (label != nullptr && label->UnderPoint(p)) return label;
  }
  return nullptr;
}

void TGPDrawingTextGroup::UpdateChildsAlfa() {
  for (const auto& child : Childs) child->Alfa = Alfa;
}

void TGPDrawingTextGroup::UpdateChildsFont() {
  for (const auto& child : Childs)
    if (auto* label = dynamic_cast<TGPDrawingText*>(child.get())) label->WinFont = WinFont;
}

void TGPDrawingTextGroup::UpdateChildsSizeInMeters() {
  for (const auto& child : Childs)
    if (auto* label = dynamic_cast<TGPDrawingText*>(child.get())) label->SizeInMeters = SizeInMeters;
}

// The group's TxtSize starts at 0, so it must be set before this call or the labels get a zero
// size.
void TGPDrawingTextGroup::UpdateChildsTxtSize() {
  for (const auto& child : Childs)
    if (auto* label = dynamic_cast<TGPDrawingText*>(child.get())) label->TxtSize = TxtSize;
}
