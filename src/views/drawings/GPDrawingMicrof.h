#pragma once
// Calculation points on a sheet: the point symbol (TGPDrawingMicrof), a filled circle at the point
// with the point's name and one chosen level beside it, and the group of point symbols
// (TDrawingMicrofsGroup) that holds their shared style, passes it down when the user edits it
// and is the one of them written to view templates (tag 3). A symbol reads its point's position
// and levels at every paint, so a recalculation shows on the next one.

#include <string>

#include "core/GeometryTypes.h"
#include "views/drawings/CustomDrawingItem.h"
#include "views/drawings/DrawingGroupMembers.h"

class TMicrofObj;
struct TDayNightVals;

// The level text of a set of day and night levels by the value index: 0 the day's A-level, 1 its
// maximum, 2 to 10 its bands 31.5 to 8000 Hz, 11 to 21 the same for the night; A-levels with
// aUnit, bands with bandUnit, in the number pattern given. Any other index has no level text.
std::string LevelTextByIndex(const TDayNightVals& levels, int ValueIndex, const char* pattern);
// Name, the break the sheet draws as one line break ("\n\r") and the level; either alone when the
// other is empty.
std::string SymbolText(const std::string& name, const std::string& level);

// The symbol of a point on the sheet: a circle SymbolHeightMM across at the world point, filled
// and outlined, with the text starting at its right edge, its top level with the centre.
struct TPointSymbolStyle {
  double SymbolHeightMM = 0;
  double TextHeightMM = 0;
  TColor Fill = 0;
  TColor Outline = 0;
  double Alfa = 1;
};
// labelDrop moves the text down by that many page pixels, below the labels of points drawn at the
// same place before it.
void DrawPointSymbol(TGDIPPlot& plot, const TXYZ& at, const TPointSymbolStyle& style, const TFont& font,
                     const std::string& text, double labelDrop = 0);

// The label style a symbol and the group of its kind share: the group hands it down.
struct TSymbolLabelStyle {
  TFont TxtFont{.Name = "Arial"};
  // The symbol's size and the text height in millimetres of the page.
  double SymbolHeightMM = 0;
  double TextHeightMM = 0;
  bool ShowName = true;
  bool ShowValue = true;
  // The level shown, by LevelTextByIndex; each symbol keeps its own.
  int ValueIndex = 0;

  // Takes the style of a group, keeping ValueIndex.
  void TakeGroupStyle(const TSymbolLabelStyle& group);
};

// A group of symbols of one kind (points, sources): it holds their label style (Style) and hands
// each field down to its direct children of the classes Members as the sheet edits it; a failure
// ends the walk, logged under the group's name.
template <class Style, class... Members>
class TSymbolsGroup : public TCustomDrawingItem, public Style {
 public:
  using TCustomDrawingItem::TCustomDrawingItem;

  // Each passes one field to every member, stopping at the first failure.
  void UpdateChildsAlfa() { CopyToChilds(&TCustomDrawingItem::Alfa); }
  void UpdateChildsFont() { CopyToChilds(&TSymbolLabelStyle::TxtFont); }
  void UpdateChildsShowName() { CopyToChilds(&TSymbolLabelStyle::ShowName); }
  void UpdateChildsShowValue() { CopyToChilds(&TSymbolLabelStyle::ShowValue); }
  void UpdateChildsSymbolHeightMM() { CopyToChilds(&TSymbolLabelStyle::SymbolHeightMM); }
  void UpdateChildsTextHeightMM() { CopyToChilds(&TSymbolLabelStyle::TextHeightMM); }
  void UpdateChildsValueIndex() { CopyToChilds(&TSymbolLabelStyle::ValueIndex); }

 protected:
  template <class Owner, class Value>
  void CopyToChilds(Value Owner::*field) {
    CopyFieldToMembers<Members...>(*this, field);
  }
};

// The style of a point symbol and of the group of point symbols.
struct TMicrofSymbolStyle : TSymbolLabelStyle {
  TColor SymbolColor = 0x008000;
  // Kept for the group's JSON; every point draws the same circle.
  int SymbolType = 0;
};

class TGPDrawingMicrof : public TCustomDrawingItem, public TMicrofSymbolStyle {
 public:
  TGPDrawingMicrof(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem);

  // The point shown, not owned; none draws nothing.
  TMicrofObj* Mic = nullptr;
  // Page pixels the label goes down by, set by the group as it draws (points one over the other on
  // a facade stand at one place of a plan); 0 drawn alone.
  double LabelDrop = 0;

  std::string ClassName() const override { return "TGPDrawingMicrof"; }
  void Draw() override;
  // The text beside the symbol, and its height on the page in pixels as the sheet draws it now.
  std::string LabelText() const;
  double LabelHeight() const;
  // A deleted point leaves the symbol, which then draws nothing.
  void ForgetObject(const TWorldBasis* obj) noexcept override;
};

// A calculation point of a facade sheet as the window opening it stands for: the opening's
// rectangle, red where the point exceeds a permissible level and green elsewhere, with the
// level in the protected room behind it and the required insulation of the window. Its texts
// are 0.2 m high on the plane whatever TextHeightMM.
class TDrawingMicrofGap : public TGPDrawingMicrof {
 public:
  using TGPDrawingMicrof::TGPDrawingMicrof;
  std::string ClassName() const override { return "TDrawingMicrofGap"; }
  // The name is written in bold; painting leaves the item's own font as the user set it.
  void Draw() override;
};

// A group's children are point symbols and nested groups.
class TDrawingMicrofsGroup : public TSymbolsGroup<TMicrofSymbolStyle, TGPDrawingMicrof, TDrawingMicrofsGroup> {
 public:
  TDrawingMicrofsGroup(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem);

  std::string ClassName() const override { return "TDrawingMicrofsGroup"; }
  // The visible children in order; the first that fails ends the loop. The labels of symbols
  // drawn at the same place of the page stand one under the other instead of over each other.
  void Draw() override;
  // Alfa, the font, both heights, the symbol colour, ShowName and ShowValue to every direct child
  // (a symbol or a nested group); ValueIndex and SymbolType stay.
  void UpdateChilds() override;
  // The symbol colour to every direct child, stopping at the first failure.
  void UpdateChildsSymbolColor();
  // The style without ValueIndex; the same with or without AsTemplate.
  std::string ToJSONString(bool AsTemplate) const override;
  void FromJSONString(const std::string& JSContent, bool AsTemplate) override;
};
