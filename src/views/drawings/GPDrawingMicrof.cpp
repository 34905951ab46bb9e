/*
 * Draws calculation points as circles with level labels, and facade openings as filled rectangles
 * with the actual and required levels. LevelTextByIndex turns one index into a day or night level
 * for both kinds. The group's Draw runs in two passes: it first gives every visible point symbol
 * its LabelDrop, so that labels at one place stack downwards, and then lets the children paint.
 * That works because LabelHeight measures the same text in the same size as DrawPointSymbol
 * writes.
 */
#include "views/drawings/GPDrawingMicrof.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/Transforms.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundValues.h"
#include "platform/NumberFormat.h"
#include "views/drawings/DrawingGroupMembers.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/SheetJson.h"

namespace {

constexpr int kMicrofsGroupTag = 3;
constexpr int kBandsCount = 9;
// The facade opening: its outline when selected (pure blue), its fills by the exceedance flag,
// their alpha, and its texts' height, inset and line step in plane metres.
constexpr TColor kOpeningSelectedColour = 0xFF0000;
// Colours hold blue in the high byte and red in the low one, so this is red and the next is green.
constexpr TColor kOpeningTroubleColour = 0x0000FF;
constexpr TColor kOpeningFineColour = 0x008000;
// 102 of 255, so the fill is 40 percent opaque and the plan shows through.
constexpr std::uint8_t kOpeningAlpha = 102;
constexpr double kOpeningTextHeight = 0.2;
constexpr double kOpeningTextInset = 0.1;
// Larger than the text height of 0.2, which leaves about 0.1 between lines.
constexpr double kOpeningLineStep = 0.3;
// Symbols this close on the page (pixels) stand at one place: their labels are stacked.
constexpr double kSamePlacePixels = 2;

using GroupKeys = TSheetJsonKeys<TDrawingMicrofsGroup>;
// The three font keys all go to parts of the one field TxtFont. ValueIndex has no key, so this
// table does not store which level is shown.
constexpr std::array kGroupKeys{
    GroupKeys::Real<&TDrawingMicrofsGroup::Alfa>("Alfa"),
    GroupKeys::Boolean<&TDrawingMicrofsGroup::ShowName>("ShowName"),
    GroupKeys::Boolean<&TDrawingMicrofsGroup::ShowValue>("ShowValue"),
    GroupKeys::Real<&TDrawingMicrofsGroup::SymbolHeightMM>("SymbolHeightMM"),
    GroupKeys::Real<&TDrawingMicrofsGroup::TextHeightMM>("TextHeightMM"),
    GroupKeys::Integer<&TDrawingMicrofsGroup::SymbolType>("SymbolType"),
    GroupKeys::Colour<&TDrawingMicrofsGroup::SymbolColor>("SymbolColor"),
    GroupKeys::FontColour<&TDrawingMicrofsGroup::TxtFont>("FontColor"),
    GroupKeys::FontName<&TDrawingMicrofsGroup::TxtFont>("FontName"),
    GroupKeys::FontStyle<&TDrawingMicrofsGroup::TxtFont>("FontStyle"),
};

std::string WithUnit(const char* pattern, double value, const char* unit) {
  return FormatFloat(pattern, value) + unit;
}

// A copy of the font whose style is bold alone, or regular.
TFont WithStyleOnly(const TFont& font, bool bold) {
  TFont copy = font;
  copy.Bold = bold;
  copy.Italic = false;
  copy.Underline = false;
  copy.StrikeOut = false;
  return copy;
}

}  // namespace

// Day and night have 11 entries each: the level in dBA, its maximum, then nine bands in dB. So 0
// is the day level, 10 the last day band, 11 the night level, 13 the first night band and 21 the
// last. Other values give an empty text.
std::string LevelTextByIndex(const TDayNightVals& levels, int ValueIndex, const char* pattern) {
  if (ValueIndex < 0 || ValueIndex > 2 * (kBandsCount + 2) - 1) return {};
  const bool night = ValueIndex > kBandsCount + 1;
  const TSoundVals& vals = night ? levels.Night : levels.Day;
  // Night indices are shifted down by 11 so that both halves share the code below: 13 becomes 2,
  // the first band.
  const int index = night ? ValueIndex - (kBandsCount + 2) : ValueIndex;
  if (index == 0) return WithUnit(pattern, vals.La, " дБА");
  if (index == 1) return WithUnit(pattern, vals.MaxLa, " дБА");
  return WithUnit(pattern, vals.Okt[static_cast<std::size_t>(index - 2)], " дБ");
}

// The break is added when both parts exist, so a lone name or level starts on the first line.
std::string SymbolText(const std::string& name, const std::string& level) {
  if (name.empty()) return level;
  if (level.empty()) return name;
  return name + "\n\r" + level;
}

void TSymbolLabelStyle::TakeGroupStyle(const TSymbolLabelStyle& group) {
  // The assignment below overwrites every field, so the symbol's own choice of level is saved
  // first and put back afterwards. A field added to the style is then copied without a change
  // here.
  const int ownIndex = ValueIndex;
  *this = group;
  ValueIndex = ownIndex;
}

TGPDrawingMicrof::TGPDrawingMicrof(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem)
    : TCustomDrawingItem(fParentPlot, fParentDrawingItem) {}

// The symbol is sized in page millimetres, so it keeps its size when the plan is zoomed. labelDrop
// is in pixels and counts downwards.
void DrawPointSymbol(TGDIPPlot& plot, const TXYZ& at, const TPointSymbolStyle& style, const TFont& font,
                     const std::string& text, double labelDrop) {
  if (plot.graphics == nullptr) return;
  const std::uint8_t alpha = AlphaByteOf(style.Alfa);
  drawing::TCanvasPen pen;
  pen.Color = TGDIPPlot::ColorToColor(style.Outline, alpha);
  pen.Width = 1;
  const drawing::TCanvasBrush brush = drawing::TCanvasBrush::SolidBrush(TGDIPPlot::ColorToColor(style.Fill, alpha));
  const TGPPointF centre = plot.WorldToPageF(at);
  const int d = CeilToPixels(style.SymbolHeightMM * plot.CurDPmm);
  const TGPRectF square{centre.X - static_cast<float>(d / 2), centre.Y - static_cast<float>(d / 2),
                        static_cast<float>(d), static_cast<float>(d)};
  plot.graphics->FillEllipse(brush, square);
  plot.graphics->DrawEllipse(pen, square);
  // The circle is already drawn at this point; a zero scale leaves out the label, whose anchor
  // needs the division.
  if (text.empty() || plot.SK == 0) return;
  TXYZ anchor = TransformPoint(at, plot.PlaneMatrix);
  // Pixels become plane units, and y is reduced because it grows upwards. With 50 pixels per
  // metre, d = 8 and a drop of 20, the anchor moves 0.08 right and 0.4 down.
  anchor.x += d / 2.0 / plot.SK;
  anchor.y -= labelDrop / plot.SK;
  plot.DrawText(font, style.Alfa, CeilToPixels(style.TextHeightMM * plot.CurDPmm), anchor, text, 0, true);
}

// Draw and LabelHeight both take the text from here, so the measured label is the drawn one.
std::string TGPDrawingMicrof::LabelText() const {
  if (Mic == nullptr) return {};
  std::string level = ShowValue ? LevelTextByIndex(Mic->Lp, ValueIndex, "0.##") : std::string();
  // A point not calculated since it was read or changed has no level to show.
  if (!level.empty() && !Mic->Calculated) level = kNoLevelText;
  return SymbolText(ShowName ? Name : std::string(), level);
}

double TGPDrawingMicrof::LabelHeight() const {
  if (ParentPlot == nullptr || ParentPlot->graphics == nullptr) return 0;
  const std::string text = LabelText();
  if (text.empty()) return 0;
  drawing::TCanvasFont font;
  font.Family = TxtFont.Name;
  // Must stay the same expression as the text size in DrawPointSymbol, or stacked labels would
  // overlap or drift apart.
  font.Size = static_cast<float>(CeilToPixels(TextHeightMM * ParentPlot->CurDPmm));
  font.Style = SingleFontStyle(TxtFont);
  return ParentPlot->graphics->MeasureString(text, font).Height;
}

void TGPDrawingMicrof::Draw() {
  if (!visible || ParentPlot == nullptr || Mic == nullptr) return;
  try {
    const TPointSymbolStyle style{SymbolHeightMM, TextHeightMM,
                                  selected ? ParentPlot->SelectionColor : SymbolColor, 0, Alfa};
    // LabelDrop is the value left by the group's last pass over its symbols.
    DrawPointSymbol(*ParentPlot, Mic->Coord, style, TxtFont, LabelText(), LabelDrop);
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
}

void TGPDrawingMicrof::ForgetObject(const TWorldBasis* obj) noexcept {
  // With Mic cleared the symbol has no text, is not drawn and takes no place in the group's
  // stacking. The base class is told in either case.
  if (Mic != nullptr && static_cast<const TWorldBasis*>(Mic) == obj) Mic = nullptr;
  TCustomDrawingItem::ForgetObject(obj);
}

// The opening is sized in plane metres and so scales with the plan. A 1.2 by 1.5 opening centred
// at (10, 5) spans 9.4 to 10.6 and 4.25 to 5.75; its name is anchored at (9.5, 5.65) and the level
// lines at y 5.35 and 5.05.
void TDrawingMicrofGap::Draw() {
  if (!visible || ParentPlot == nullptr || Mic == nullptr) return;
  try {
    TGDIPPlot& plot = *ParentPlot;
    if (plot.graphics == nullptr) return;
    const TXYZ c = TransformPoint(Mic->Coord, plot.PlaneMatrix);
    const double w = Mic->GapWidth / 2;
    const double h = Mic->GapHeight / 2;
    const TAXYZ ring{{c.x - w, c.y - h, 0}, {c.x + w, c.y - h, 0}, {c.x + w, c.y + h, 0}, {c.x - w, c.y + h, 0},
                     {c.x - w, c.y - h, 0}};
    drawing::TCanvasPen pen;
    // The outline is opaque and the fill has its fixed alpha; Alfa affects just the texts here.
    pen.Color = TGDIPPlot::ColorToColor(selected ? kOpeningSelectedColour : 0, 255);
    pen.Width = selected ? 2.0F : 1.0F;
    const drawing::TCanvasBrush brush = drawing::TCanvasBrush::SolidBrush(
        TGDIPPlot::ColorToColor(Mic->HasTroubles ? kOpeningTroubleColour : kOpeningFineColour, kOpeningAlpha));
    plot.DrawPolygon(ring, &pen, &brush, true);

    const int fontSize = CeilToPixels(plot.SK * kOpeningTextHeight);
    TXYZ anchor{c.x - w + kOpeningTextInset, c.y + h - kOpeningTextInset, 0};
    if (ShowName) plot.DrawText(WithStyleOnly(TxtFont, true), Alfa, fontSize, anchor, Name, 0, true);
    if (!ShowValue) return;
    const TFont regular = WithStyleOnly(TxtFont, false);
    // The requirement is the same by day and night. Filling both halves lets a night index find it
    // too: 0 and 11 give the same value.
    const TDayNightVals required{Mic->NeedableFlatIsolation, Mic->NeedableFlatIsolation};
    const std::string lines[] = {"L = " + LevelTextByIndex(Mic->LpFlat, ValueIndex, "0.#"),
                                 "Lтреб. = " + LevelTextByIndex(required, ValueIndex, "0.#")};
    for (const std::string& line : lines) {
      // Stepping before drawing keeps the first line below the name's place, whether or not the
      // name is shown.
      anchor.y -= kOpeningLineStep;
      plot.DrawText(regular, Alfa, fontSize, anchor, line, 0, true);
    }
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
}

TDrawingMicrofsGroup::TDrawingMicrofsGroup(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem)
    : TSymbolsGroup(fParentPlot, fParentDrawingItem) {
  tag = kMicrofsGroupTag;
}

void TDrawingMicrofsGroup::Draw() {
  // The places of the page where labels stand already, and how far down the next one goes.
  struct TPlace {
    TGPPointF centre;
    double nextDrop;
  };
  std::vector<TPlace> places;
  for (const auto& child : Childs) {
    auto* symbol = dynamic_cast<TGPDrawingMicrof*>(child.get());
    // Openings, hidden symbols and symbols without a point are passed over so that they reserve no
    // room in a stack.
    if (symbol == nullptr || dynamic_cast<TDrawingMicrofGap*>(symbol) != nullptr || symbol->Mic == nullptr ||
        !symbol->visible || ParentPlot == nullptr)
      continue;
    const TGPPointF centre = ParentPlot->WorldToPageF(symbol->Mic->Coord);
    const auto same = std::find_if(places.begin(), places.end(), [&](const TPlace& place) {
      // The distance is taken to the first symbol of a place, not to the latest. At x = 100, 102
      // and 104 with equal y the second joins the first, while the third is 4 away and opens its
      // own place.
      return std::fabs(place.centre.X - centre.X) <= kSamePlacePixels && std::fabs(place.centre.Y - centre.Y) <= kSamePlacePixels;
    });
    const double height = symbol->LabelHeight();
    if (same == places.end()) {
      // The drop outlives a drawing, so it is reset for symbols that shared a place before and,
      // after zooming, no longer do.
      symbol->LabelDrop = 0;
      places.push_back({centre, height});
    } else {
      // The current total is taken before this label's height is added: heights 12, 12 and 24 give
      // drops 0, 12 and 24. Symbols earlier in Childs stand higher.
      symbol->LabelDrop = same->nextDrop;
      same->nextDrop += height;
    }
  }
  DrawChilds();
}

void TDrawingMicrofsGroup::UpdateChilds() {
  ForEachMemberOf<TGPDrawingMicrof, TDrawingMicrofsGroup>(*this, [this](auto& child) {
    child.Alfa = Alfa;
    // Each symbol keeps its own ValueIndex, so the members can go on showing different levels.
    child.TakeGroupStyle(*this);
    child.SymbolColor = SymbolColor;
  });
}

void TDrawingMicrofsGroup::UpdateChildsSymbolColor() {
  CopyToChilds(&TDrawingMicrofsGroup::SymbolColor);
}

std::string TDrawingMicrofsGroup::ToJSONString(bool) const {
  return WriteSheetJson<TDrawingMicrofsGroup>(*this, kGroupKeys);
}

// Fills the group's own fields; nothing here hands them on to the symbols, which is what
// UpdateChilds does.
void TDrawingMicrofsGroup::FromJSONString(const std::string& JSContent, bool) {
  ReadSheetJson<TDrawingMicrofsGroup>(JSContent, *this, kGroupKeys);
}
