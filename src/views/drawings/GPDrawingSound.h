#pragma once
// Noise sources on a sheet: the source symbol (TGPDrawingSound), by the source's geometry a
// filled circle, a line as wide as the symbol or a road, tram or railway band, or the outline of
// an area, with the source's name and one chosen sound power level; and the group of source
// symbols (TDrawingSoundsGroup, tag 4) that holds their shared style and is written to view
// templates. A symbol reads its source's levels and point at every paint; the line and area
// geometry is copied by the sheet's fill, already cut to the sheet's border.

#include <string>

#include "core/GeometryTypes.h"
#include "views/drawings/CustomDrawingItem.h"
#include "views/drawings/DrawingUnderlays.h"
#include "views/drawings/GPDrawingMicrof.h"

class TSoundObj;

// The drawing geometry of a line source, world coordinates.
struct TDrawingLineSoundRec {
  // The two edges of a transport band (not drawn).
  TAAXYZ LeftLines;
  TAAXYZ RightLines;
  // The pieces of the axis inside the sheet.
  TAAXYZ CenterLines;
  // The transport band's polygons inside the sheet.
  TAAXYZ Bounds;
  TColor FillColor = 0;
  TColor BorderColor = 0;
  TColor CenterColor = 0;
};

// The label style of a source symbol and of their group: no level shown at first.
struct TSoundSymbolStyle : TSymbolLabelStyle {
  TSoundSymbolStyle() { ShowValue = false; }
};

// The symbol's size is a point's circle and a line's width.
class TGPDrawingSound : public TCustomDrawingItem, public TSoundSymbolStyle {
 public:
  // A new symbol is 4 mm with 4 mm texts.
  TGPDrawingSound(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem);

  // A point source's fill and a line source's axis.
  TColor SymbolColor = 0x0000FF;
  // The outline of a point's circle, of a band and of an area; the fill of a band and an area.
  TColor BorderColor = 0;
  TColor FillColor = 0;
  int SymbolType = 0;
  // The source shown, not owned; none draws nothing.
  TSoundObj* Snd = nullptr;
  TDrawingLineSoundRec LineRec;
  TDrawingPolygonRec SurfRec;

  std::string ClassName() const override { return "TGPDrawingSound"; }
  void Draw() override;
  // A deleted source leaves the symbol, which then draws nothing.
  void ForgetObject(const TWorldBasis* obj) noexcept override;

 private:
  std::string LabelText() const;
  void DrawPointSound();
  void DrawLineSound();
  void DrawSurfaceSound();
};

class TDrawingSoundsGroup : public TSymbolsGroup<TSoundSymbolStyle, TGPDrawingSound> {
 public:
  TDrawingSoundsGroup(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem);

  std::string ClassName() const override { return "TDrawingSoundsGroup"; }
  // The visible children in order; the first that fails ends the loop.
  void Draw() override;
  // Alfa, the font, ShowName, ShowValue and both heights to every symbol; ValueIndex stays.
  void UpdateChilds() override;
  // The style without ValueIndex; the same with or without AsTemplate.
  std::string ToJSONString(bool AsTemplate) const override;
  void FromJSONString(const std::string& JSContent, bool AsTemplate) override;
};
