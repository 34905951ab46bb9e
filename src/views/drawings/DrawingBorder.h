#pragma once
// The sheet frame: the drawing item that closes a sheet's drawing area with a rectangle and draws
// inside it a coordinate grid of the sheet plane, each grid line's coordinate written beside it;
// the grid goes under a loaded drawing, whose lines would otherwise vanish under the grid's.
// The sheets of plans, fields, sections and insolation carry one, named "Рамка"; view templates
// keep its style under its tag 1. The sub-grid steps are kept and written, but no sub-grid is
// drawn.

#include <string>

#include "core/GeometryTypes.h"
#include "views/drawings/CustomDrawingItem.h"
#include "views/drawings/canvas/Canvas.h"

class TDrawingBorder : public TCustomDrawingItem {
 public:
  TDrawingBorder(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem);

  // The rectangle's colour and width in millimetres of the page (0: the thinnest line).
  TColor PenColor = 0;
  double BorderWidthMM = 0;
  // The grid lines' width in millimetres of the page.
  double NetLineHeightMM = 0.1;
  // The grid steps along the plane's x and y, whole metres (0: no grid).
  int NetXStep = 0;
  int NetYStep = 0;
  bool SubNetVisible = false;
  int SubNetXStep = 0;
  int SubNetYStep = 0;
  // Draw the grid and its labels.
  bool NetVisible = true;
  TColor NetColor = 0x808080;
  // The labels' height in millimetres of the page, and whether they are written.
  double TicksHeightMM = 3.0;
  bool TicksVisible = true;
  // The labels' font: its name, style and colour (its size is not used).
  TFont TxtFont;

  std::string ClassName() const override { return "TDrawingBorder"; }
  // The grid (unless painted below already in this paint), then the rectangle.
  void Draw() override;
  // Paints the grid alone before the items under which it lies (a loaded drawing stands over
  // it); the frame's next Draw leaves it out. EndPaint forgets it, whether or not Draw ran.
  void DrawGridBelow();
  void EndPaint() { gridDrawnBelow_ = false; }
  // The whole frame, grid steps included, with or without AsTemplate.
  std::string ToJSONString(bool AsTemplate) const override;
  void FromJSONString(const std::string& JSContent, bool AsTemplate) override;

 private:
  drawing::TCanvasPen GridPen() const;
  void DrawGrid(const drawing::TCanvasPen& pen);

  bool gridDrawnBelow_ = false;
};
