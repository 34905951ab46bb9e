#pragma once
// Text labels on a drawing sheet and the group that holds the user's own texts.
//
// A text label (TGPDrawingText) puts a text of one or more lines at a point of the world or of
// the sheet plane, sized in millimetres of the page or in metres of the drawing, turned by an
// angle, with an optional filled box behind it. It hangs from its anchor (upper-left corner at
// the point) or stands on it (lower-left corner at the point). Every drawing measures the text
// on the surface and keeps the turned rectangle it covers, by which the editor hits it. Labels
// are the base of the callouts and dimension callouts, and the children of sectors, title
// blocks and sketches.
//
// The user text group (TGPDrawingTextGroup) owns the labels the user placed by hand; the editor
// adds new texts to the first group of a sheet, and view templates keep and restore its texts.

#include <string>

#include "core/GeometryTypes.h"
#include "views/drawings/CustomDrawingItem.h"
#include "views/drawings/canvas/Canvas.h"

class TGPDrawingText : public TCustomDrawingItem {
 public:
  TGPDrawingText(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem);

  // The anchor in metres: a world point, or a plane point with isPlane.
  TXYZ Position;
  // Line breaks make several lines.
  std::string Text;
  // TxtSize (and a callout's line width) in metres of the drawing, else millimetres of the page.
  bool SizeInMeters = false;
  // The lower-left corner stands on the anchor instead of the upper-left corner hanging from it.
  bool DrawOverPoint = false;
  // The em size of the text.
  double TxtSize = 5.0;
  // Kept for the creators that set it; the text takes its colour from WinFont.
  TColor WinColor = 0;
  // The background box: fill, outline, and whether it is drawn.
  TColor FonColor = 0xFFFFFF;
  TColor PenFonColor = 0;
  bool UseFon = false;
  bool isPlane = false;
  // Degrees counter-clockwise on the sheet, about the anchor.
  double RotAngle = 0;
  // Name, style and the text's colour; its size plays no part.
  TFont WinFont;
  // The turned text rectangle of the last drawing in plane metres, closed (five points).
  TAXYZ BoundPoly;

  std::string ClassName() const override { return "TGPDrawingText"; }
  void Draw() override;
  // Every key whatever AsTemplate; reading with AsTemplate keeps the text and the position.
  std::string ToJSONString(bool AsTemplate) const override;
  void FromJSONString(const std::string& JSContent, bool AsTemplate) override;

  // Whether the world point lies in the rectangle of the last drawing (visible or not); false on
  // any failure. Callouts are hit by their leaders instead.
  virtual bool UnderPoint(const TXYZ& p) const;

 protected:
  // A text measured on the surface, in plane metres.
  struct TTextSize {
    double W = 0;
    double H = 0;
  };

  // Visible, with a text, on a sheet that is being painted.
  bool CanDraw() const;
  // Pixels per unit of the item's sizes: SK in metres, CurDPmm in millimetres.
  double SizeScale() const;
  // Ceil(size × SizeScale) whole pixels.
  int ScaledPixels(double size) const;
  // A line width in whole pixels, Ceil(width × SizeScale), at least 1.
  int LinePixels(double width) const;
  // A line's pen, w pixels wide: the selection colour when selected, else colour, at the item's
  // alpha, dashed by the pen style code.
  drawing::TCanvasPen LinePen(TColor colour, int w, int penStyle) const;
  // A plane point of a stored point: itself with isPlane, else taken through the plane matrix.
  TXYZ ToPlane(const TXYZ& p) const;
  // The item's font at em pixels: the font's family and its one style.
  drawing::TCanvasFont TextFont(int em) const;
  // Solid in the selection colour when selected, else in the font's colour, at the item's alpha.
  drawing::TCanvasBrush TextBrush() const;
  // Sets anti-aliased text and measures the text with the font.
  TTextSize MeasureText(const drawing::TCanvasFont& font) const;
  // Fits a text following a line of length c: when it is wider, the em size is divided by
  // n = Ceil(W / c) (rounded up), the font remade and the text measured again. Returns n (1 when
  // the text fits).
  int ShrinkToLength(drawing::TCanvasFont& font, int em, TTextSize& size, double c) const;
  // The anchor of a text centred along the segment from a to b, shrunk when it is wider than the
  // segment. The text runs from a towards b, or from b towards a with runsBack. With no length
  // the text keeps its size and stands at a.
  TXYZ CentreAlong(drawing::TCanvasFont& font, int em, TTextSize& size, const TXYZ& a, const TXYZ& b,
                   bool runsBack) const;
  // The anchor moved up by h along the text's turned upward direction (DrawOverPoint).
  TXYZ StandOnPoint(const TXYZ& anchor, double h) const;
  // The text rectangle hanging from the anchor, turned by RotAngle about it, closed.
  TAXYZ TextRectangle(const TXYZ& anchor, const TTextSize& size) const;
  // The background box over BoundPoly, at the item's alpha.
  void DrawBackground() const;
  // The text placed at the plane anchor: stood on it with DrawOverPoint, its rectangle kept in
  // BoundPoly, its box drawn with UseFon, then the text.
  void DrawTextBody(const drawing::TCanvasFont& font, const drawing::TCanvasBrush& brush, TXYZ anchor,
                    const TTextSize& size);
  // The text with its upper-left corner at the plane anchor, turned by RotAngle about it.
  void DrawTextAt(const drawing::TCanvasFont& font, const drawing::TCanvasBrush& brush, const TXYZ& anchor) const;
};

class TGPDrawingTextGroup : public TCustomDrawingItem {
 public:
  TGPDrawingTextGroup(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem);

  // Values handed to the labels by the UpdateChilds… operations.
  bool SizeInMeters = false;
  double TxtSize = 0;
  TFont WinFont;

  std::string ClassName() const override { return "TGPDrawingTextGroup"; }
  // Draws the visible labels in order; the first that fails ends the group's drawing.
  void Draw() override;
  // {"UserTexts": [each label's own object]}.
  std::string ToJSONString(bool AsTemplate) const override;
  // Appends a visible label per element of "UserTexts"; each element is read on its own, and a
  // label whose reading fails stays with what was read and is not marked manual.
  void FromJSONString(const std::string& JSContent, bool AsTemplate) override;

  // The first label whose text lies under the world point; none when there is none.
  TGPDrawingText* TextUnderPoint(const TXYZ& p) const;
  void UpdateChildsAlfa();
  // Every label takes the group's font: name, size, style and colour.
  void UpdateChildsFont();
  void UpdateChildsSizeInMeters();
  void UpdateChildsTxtSize();
};

// The name of the user text group the editor and the view templates create.
inline constexpr const char* kUserTextGroupName = "Пользовательские тексты";
