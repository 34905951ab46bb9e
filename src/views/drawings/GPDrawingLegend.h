#pragma once
// The legend of a sheet: one coloured box per colour of a colour scheme, each with its value
// beside it, inside a framed panel, in a column or in a row. Its colours come from the shell's
// list of schemes, chosen by position; the user picks the scheme in the colour-scheme window.
// Its size is fixed on the page in millimetres or follows the plan in metres. The legend is a
// movable item of the sheet that belongs to no group.

#include <optional>
#include <string>

#include "core/GeometryTypes.h"
#include "core/SpaceRoutines.h"
#include "views/drawings/CustomDrawingItem.h"
#include "views/drawings/canvas/Canvas.h"

class TGPDrawingLegend : public TCustomDrawingItem {
 public:
  TGPDrawingLegend(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem, int ShIDX, const TXYZ& fLeftTop,
                   double fTickHeight, bool fisVert);

  // A column of boxes, else a row.
  bool isVert = false;
  // A title line over the boxes, TitleText (the unit of the values), when it is not empty.
  bool HasTitle = false;
  // TickHeightMM is metres of the plan, else millimetres of the page.
  bool SizeInMeters = false;
  // The position of the scheme among the shell's colour schemes.
  int ShemeIDX = 0;
  // The unit height u: one box's height and the labels' size.
  double TickHeightMM = 0;
  std::string TitleText;
  // Neither drawn nor written.
  TFont TxtFont;
  // The upper-left corner, a world point.
  TXYZ LeftTop;
  // The frame's size of the last drawing: millimetres, or page pixels with SizeInMeters.
  double WidthMM = 0;
  double HeightMM = 0;
  // The frame line's width in millimetres of the page, whatever SizeInMeters.
  double PenWidthMM = 0.2;
  TColor PenColor = 0;
  TColor BrushColor = 0xFFFFFF;
  // The frame of the last drawing: in the plane (lower-left, upper-right) and on the page.
  TBox BoundBox{};
  TGPRect BoundRect;

  std::string ClassName() const override { return "TGPDrawingLegend"; }
  // Nothing when the scheme position names no scheme.
  void Draw() override;
  std::string ToJSONString(bool AsTemplate) const override;
  void FromJSONString(const std::string& JSContent, bool AsTemplate) override;

  // The frame's page rectangle as the legend would be drawn now, at its corner; none when its
  // scheme position names no scheme.
  std::optional<TGPRect> PageRect() const;

  // Whether the legend is visible and the world point lies in the frame of its last drawing,
  // edges included.
  bool UnderPoint(const TXYZ& p) const;
  // Lets the user choose the scheme in the colour-scheme window; the legend takes the choice
  // made with "Выбрать" and keeps its scheme when the window is cancelled.
  void QuerySheme();

 private:
  struct TLayout;
  TLayout FrameLayout(int colours) const;
  bool ShowsTitle() const { return HasTitle && !TitleText.empty(); }
  drawing::TCanvasFont LabelFont() const;
  drawing::TCanvasBrush LabelBrush() const;
  void DrawTitle(const TLayout& layout) const;
  void DrawBoxes(const TLayout& layout, const std::vector<TColor>& colours, double minimum, double step) const;
};
