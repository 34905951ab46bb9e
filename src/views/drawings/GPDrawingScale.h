#pragma once
// The scale bar of a sheet: a bar of alternating white and black segments of one step each,
// numbered at every division, the total length with "м" at its end, on an optional framed panel.
// It is sized in metres of the plan, so it grows and shrinks with the sheet's scale. The
// editor adds scale bars and view templates keep them; a scale bar belongs to no group.

#include <string>

#include "core/GeometryTypes.h"
#include "views/drawings/CustomDrawingItem.h"
#include "views/drawings/canvas/Canvas.h"

class TGPDrawingScale : public TCustomDrawingItem {
 public:
  // A bar fLineWidth metres long in steps of fMaxTick, its frame's corner at fLeftTop; its
  // thickness is a twentieth of the length (a fortieth from 100 m on).
  TGPDrawingScale(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem, double fLineWidth, double fMaxTick,
                  const TXYZ& fLeftTop);
  // A bar of no length yet, with the stored millimetre heights.
  TGPDrawingScale(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem, const TXYZ& fLeftTop,
                  double fLineHeightMM, double fTextHeightMM);

  // LeftTop is a plane point, else a world point.
  bool isPlane = false;
  // The frame on the page, of the last drawing.
  TGPRect BoundRect;
  // The frame's upper-left corner.
  TXYZ LeftTop;
  // The bar's upper-left corner in the plane, of the last drawing.
  TXYZ LineLeftTop;
  // The frame's size in metres, of the last drawing.
  double Width = 0;
  double Height = 0;
  // The bar's length and thickness in metres; the numbers are twice the thickness high and the
  // frame ten times.
  double LineWidth = 0;
  double LineHeight = 0;
  // Kept and written; not used in drawing.
  double LineHeightMM = 0;
  double TextHeightMM = 0;
  bool BorderVisible = true;
  TColor PenColor = 0;
  TColor BrushColor = 0xFFFFFF;
  // Kept and written; not used in drawing.
  double MinTick = 0;
  // The step, one segment's length; a step of 0 or less or longer than the bar is replaced by
  // 2 m (20 m for a bar of 100 m or more) when drawn, and stays so.
  double MaxTick = 0;

  std::string ClassName() const override { return "TGPDrawingScale"; }
  void Draw() override;
  std::string ToJSONString(bool AsTemplate) const override;
  void FromJSONString(const std::string& JSContent, bool AsTemplate) override;

  // Whether the scale bar is visible and the world point lies strictly inside the frame of its
  // last drawing (LeftTop taken as a world point).
  bool UnderPoint(const TXYZ& p) const;

 private:
  void CorrectStep();
  void DrawSegments(const TGPPoint& barCorner, const drawing::TCanvasPen& pen, const drawing::TCanvasFont& font) const;
};
