#pragma once
// The page items of the print layout window: free texts (TPlotText), the scale bar
// (TDrawingScale), colour legends (TDrawingLegend) and the frame with its coordinate grid
// (TDrawingBorder). Each keeps its place in metres of the page's plan and draws itself on the
// page through the window's conversions and canvas.
//
// They belong to the print layout window alone: the drawing sheets' frame, legend, scale bar
// and texts share nothing with them.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"
#include "views/drawings/print2d/Print2DRecords.h"

namespace editor {
class ITextLabel;
}

namespace print2d {

class TPrint2DPlot;

// The common base of the page items, so that the selection and the tree can hold any of them.
class TPlotObject {
 public:
  virtual ~TPlotObject() = default;
};

// The font every item starts with.
TFont DefaultItemFont();

// A block of one or more lines of text, turned by an angle, anchored at the lower-left corner
// of its first line.
class TPlotText : public TPlotObject {
 public:
  TPlotText(TPrint2DPlot* Owner, const TXYZ& p, double ang, double height, std::string fText);

  bool selected = false;
  bool visible = true;
  TPrint2DPlot* ParentPlot = nullptr;
  std::uint8_t src = 0;
  // The text as given; after SetStrings only its last line.
  std::string Text;
  std::vector<std::string> StrLines;
  TFont TxtFont;
  TXYZ Position;
  double TxtAngle = 0;
  double TxtHeight = 0;
  // The pixel point 1.1 heights above Position and the text's pixel height, by the last Draw.
  int IntX = 0;
  int IntY = 0;
  int IntH = 0;
  // The block's outline (closed, five points) by the last Draw: the area the pointer hits.
  TAXYZ PolyRect;
  bool NoShowTextInProps = false;
  // An opaque white background behind the text.
  bool ShowFon = false;

  // Splits Text into StrLines: at every backslash, then at CR LF, else at LF alone; each
  // separator ends the line before it, so a text mixing them gives each piece once, in order.
  void SetStrings();
  // Nothing to show: the lines are drawn by Draw.
  void ShowStrings() {}
  void Draw();
  bool UnderPoint(const TXYZ& p) const;
  // The text dialog on this text; the page is redrawn afterwards.
  void SetProps();
};

// The text dialog's view of a free text: the memo shows StrLines (nothing for one empty line);
// OK writes the lines (one empty line for an empty memo), the memo's text, the angle and the
// height.
std::unique_ptr<editor::ITextLabel> PlotTextLabel(TPlotText& text);

// The scale bar: black and white segments of MaxTick metres with their distances.
class TDrawingScale : public TPlotObject {
 public:
  explicit TDrawingScale(TPrint2DPlot* Owner);

  bool visible = false;
  TPrint2DPlot* ParentPlot = nullptr;
  // The background box in page pixels, by the last Draw.
  TPixelRect MainBoundRect;
  TFont TxtFont;
  TXYZ LeftTop;
  TXYZ LineLeftTop;
  double Width = 0;
  double Height = 0;
  double LineWidth = 0;
  double LineHeight = 0;
  bool BorderVisible = false;
  TColor BrushColor = 0;
  double MinTick = 0;
  // The length of one segment in metres.
  double MaxTick = 0;

  void Draw();
  // Nothing to prepare: Draw lays the bar out.
  void Prepare() {}
  bool UnderPoint(const TXYZ& p) const;
  // A step above the length or not positive becomes 10 m for bars of 100 m and more, else 1 m.
  void CorrectStep();
};

// A colour legend of one of the program's colour schemes.
class TDrawingLegend : public TPlotObject {
 public:
  TDrawingLegend(TPrint2DPlot* Owner, int ShIDX, const TXYZ& fLeftTop, double fTickHeight, bool fisVert);

  bool selected = false;
  bool visible = false;
  bool isVert = false;
  TPrint2DPlot* ParentPlot = nullptr;
  int ShemeIDX = 0;
  // The unit height in metres: swatches and texts are sized by it.
  double TickHeight = 0;
  TFont TxtFont;
  TXYZ LeftTop;
  double Width = 0;
  double Height = 0;
  // The legend's plan box by the last Draw: the area the pointer hits.
  std::array<TXYZ, 2> BoundBox{};

  void Draw();
  bool UnderPoint(const TXYZ& p) const;
  // The colour-scheme window on this legend: only "Выбрать" changes its scheme.
  void QuerySheme();
};

// The frame around the shown rectangle with its coordinate grid and grid labels.
class TDrawingBorder : public TPlotObject {
 public:
  explicit TDrawingBorder(TPrint2DPlot* Owner);

  bool visible = false;
  TPrint2DPlot* ParentPlot = nullptr;
  TAXYZ PolyRect;
  int style = 0;
  // The frame's line width in pixels.
  int LineHeight = 0;
  // The grid steps in whole metres.
  int NetXStep = 0;
  int NetYStep = 0;
  bool NetVisible = true;
  // The label height in metres; the page's left and bottom margins are twice this.
  double TicksHeight = 0;
  bool TicksVisible = true;
  TColor Color = kGrey;
  TFont TxtFont;

  void Prepare();
  void Draw();
  // The page's left and bottom margins for the grid labels, and the page laid out again.
  void ChangeTicksHeight();

 private:
  void DrawGrid();
};

// The grid positions of a frame: the multiples of step inside [Ceil(lower), Floor(upper)];
// none when the step is not positive or not below that whole-metre width.
std::vector<int> GridPositions(double lower, double upper, int step);

}  // namespace print2d
