#pragma once
// The title block of a drawing (TGPHorizGostStamp): a table of 185 × 55 mm in the lower right
// corner of the drawing area with 65 text zones, the revision rows with their headings, the large
// fields and the "Стадия", "Лист", "Листов" fields. Every zone holds free text; the set of texts is
// kept in a stamp file. The zone texts belong to the block and stay out of its children, so the
// item tree shows the block as one item.
//
// The free cell table (TGPDrawingCell): a rectangle that is empty, holds one text, or is split
// into a row or a column of sub-cells, each again a cell.

#include <array>
#include <memory>
#include <string>

#include "core/GeometryTypes.h"
#include "views/drawings/CustomDrawingItem.h"
#include "views/drawings/GPDrawingText.h"

// The number of text zones of a title block.
inline constexpr int kStampZonesCount = 65;

struct TStampZone {
  // The zone's top-left and bottom-right corners in plane coordinates, as last drawn.
  TXYZ LeftTop;
  TXYZ RightBottom;
  std::unique_ptr<TGPDrawingText> Text;
};

class TGPHorizGostStamp : public TCustomDrawingItem {
 public:
  TGPHorizGostStamp(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem);
  ~TGPHorizGostStamp() override;

  // The lines' width in millimetres of the page (0 draws one pixel wide).
  double LineWidth = 0;
  // The zone last found under a point, highlighted at every drawing; -1 for none.
  int ZoneIndex = -1;
  std::array<TStampZone, kStampZonesCount> Zones;

  std::string ClassName() const override { return "TGPHorizGostStamp"; }
  // The white block with its lines, the highlighted zone, then the zone texts at their zones.
  void Draw() override;
  // Finds the first zone holding the plane point (edges included) as ZoneIndex; -1 and false when
  // none does. The zones are those of the last drawing.
  bool UnderPoint(const TXYZ& p);
  // The stamp file: {"HorizStamp":[the 65 zone texts' objects in zone order]}.
  std::string ToJSONString(bool AsTemplate = false) const override;
  // Reads a stamp file: element i restyles zone text i, a bad element is skipped (and logged),
  // elements beyond the 65th are ignored, missing ones leave their zones. Throws ESheetJsonError,
  // changing nothing, when the text is no object with the array "HorizStamp".
  void FromJSONString(const std::string& JSContent, bool AsTemplate = false) override;
};

class TGPDrawingCell : public TCustomDrawingItem {
 public:
  using TCustomDrawingItem::TCustomDrawingItem;

  // A row (sub-cells side by side) or a column (one below the other).
  bool isLine = false;
  // LineWidth, CellWidth and CellHeight in metres of the plane, else millimetres of the page.
  bool SizeInMeters = false;
  TXYZ LeftTopPos;
  double LineWidth = 0;
  TColor LineColor = 0;
  double CellWidth = 0;
  double CellHeight = 0;
  TXYZ TextShift;

  std::string ClassName() const override { return "TGPDrawingCell"; }
  // The outline, then the children.
  void Draw() override;
  // A text in an empty cell, a third of the cell high; nothing in a cell with children.
  void AddText();
  // One more sub-cell (two in a cell without sub-cells, a text replaced), then ArrangeCells.
  void AddCell();
  // Sub-cells of equal size side by side or one below the other; a single sub-cell is removed.
  void ArrangeCells();
};
