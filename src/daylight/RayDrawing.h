#pragma once
// The drawings of one window's daylight rays, without the window: the plan (the horizontal cut at
// the room's calculation point) and the section (the vertical cut along the window's main ray),
// one above the other at one scale. TRayPlot keeps its own copy of the window record turned into
// plane coordinates (the calculation point at the origin, the main ray along +x), the drawn
// extent, the pixel sizes and conversions, and the text labels (TPlotText), which are made at the
// first drawing and then kept with whatever the user changed. DrawAll draws both drawings on two
// canvases; the picture's width for a printed page and the saved files' names are here too.
//
// The unit spans RayDrawing.cpp (coordinates, sizes, labels, print widths and file names) and
// RayDrawingCompose.cpp (what is drawn).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "daylight/GapRays.h"
#include "platform/ValueTypes.h"

class TRayPlot;

// A pixel of one drawing, x to the right and y down.
struct TPlotPixel {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TPlotPixel&, const TPlotPixel&) = default;
};

enum class TPlotPenStyle { Solid, Dash, Dot, DashDot };

// The font of a label; its size in points.
struct TLabelFont {
  std::string Name;
  int Size = 8;
  TColor Color = 0;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  friend bool operator==(const TLabelFont&, const TLabelFont&) = default;
};

// What one drawing is drawn on, in pixels of that drawing.
class IRayPlotCanvas {
 public:
  virtual ~IRayPlotCanvas() = default;
  virtual void Line(TPlotPixel from, TPlotPixel to, int width, TColor color, TPlotPenStyle style) = 0;
  virtual void PolyLine(const std::vector<TPlotPixel>& points, int width, TColor color, TPlotPenStyle style) = 0;
  // A closed polygon with a solid black outline, filled with a grey diagonal-cross hatch.
  virtual void HatchedPolygon(const std::vector<TPlotPixel>& points) = 0;
  // A filled disc inside the rectangle.
  virtual void Disc(TPlotPixel topLeft, TPlotPixel bottomRight, TColor color) = 0;
  // The arc of the circle around the centre from the start angle over the span, degrees
  // counter-clockwise from the right as seen on the drawing.
  virtual void Arc(TPlotPixel centre, int radius, double startDeg, double spanDeg, TColor color,
                   TPlotPenStyle style) = 0;
  // The height of the text "test" in the font at that size, pixels.
  virtual int TextHeight(const TLabelFont& font, int size) = 0;
  // Text without background, its origin at the pixel, turned counter-clockwise by the angle.
  virtual void Text(TPlotPixel at, double angleDeg, const TLabelFont& font, int size, const std::string& text) = 0;
};

// A text label of the drawings.
class TPlotText {
 public:
  // src 0: the plan (x and y of the position count), 1: the section (x and z).
  TPlotText(std::uint8_t src, const TXYZ& position, double angle, double height, std::string text);

  // Draws on the label's drawing; a label lower than a 3-point font is not drawn.
  void Draw(const TRayPlot& plot, IRayPlotCanvas& canvas);
  // Whether the pixel of the joined picture lies within the label's height of its position.
  bool UnderPoint(const TRayPlot& plot, int x, int y) const;

  bool selected = false;
  std::uint8_t src = 0;
  std::string Text;
  TLabelFont TxtFont;
  TXYZ Position;
  double TxtAngle = 0;
  double TxtHeight = 0;
  // Where and how high the label was drawn last, pixels.
  int IntX = 0;
  int IntY = 0;
  int IntH = 0;
  // The size of its last drawing, points (73 when no size up to 72 is high enough).
  int DrawnSize = 0;
};

// The margins of a drawing, pixels.
struct TPlotBorders {
  int Left = 20;
  int Top = 20;
  int Right = 20;
  int Bottom = 20;
};

class TRayPlot {
 public:
  TRayPlot();

  // Its own copy of the record, the plane coordinates, the initial extent and the size for the
  // width (the caller draws).
  void Prepare(const TGapRays& fGR, int MaxWidth);
  TXYZ ToPlane(const TXYZ& p) const;
  void SectorToPlaneCoord(TSector& Sector) const;

  // The sizes for a drawing width without margins.
  void SetImagesSize(int MaxWidth);
  int PlanWidth() const { return GlobalMaxWidth + Borders.Left + Borders.Right; }
  int PictureHeight() const { return HzHeight + VertHeight; }

  int IX(double x) const;
  int IY(double y) const;
  int IZ(double z) const;
  double RX(int px) const;
  double RY(int py) const;
  // A pixel row of the joined picture (the section below the plan) to a height.
  double RZ(int py) const;

  // Both drawings: the window's own sector, the loggia outline, the facades, the sky sectors;
  // the labels are made during the first drawing.
  void DrawAll(IRayPlotCanvas& plan, IRayPlotCanvas& section);

  // The first label under the pixel of the joined picture.
  TPlotText* LabelUnder(int x, int y) const;
  // A new label "new" at the pixel of the joined picture: in the section below the plan.
  TPlotText* AddLabelAt(int x, int y);
  // Moves a label with the pointer by pixels of the joined picture.
  void MoveLabel(TPlotText& label, int dx, int dy) const;

  // The drawing width after "Увеличить" or "Уменьшить", from the shown picture's width.
  static int ZoomInWidth(int pictureWidth) { return pictureWidth + pictureWidth / 2; }
  static int ZoomOutWidth(int pictureWidth) { return pictureWidth - pictureWidth / 2; }
  // The widest drawing whose picture fits on the page's width and height.
  int FitWidth(int pageWidth, int pageHeight) const;
  // The drawing width at a metric scale 1:scale on a printer of that many pixels per millimetre.
  int MetricWidth(double pixelsPerMM, double scale) const;

  // The three files of a vector picture: the joined picture, the plan and the section.
  struct TSaveNames {
    std::string All;
    std::string Plan;
    std::string Section;
  };
  // The name with the filter's extension (".svg") unless it ends in it already (any case).
  static std::string WithExtension(const std::string& name, const std::string& ext);
  static TSaveNames VectorSaveNames(const std::string& name, const std::string& ext);

  TGapRays GapRay;
  TXYZ ZeroPoint;
  double RotAng = 0;
  double MaxDist = 0;
  // Least x, y, z, greatest x, y, z.
  std::array<double, 6> PlotBBox{};
  double SK = 1;
  TPlotBorders Borders;
  int HzHeight = 0;
  int VertHeight = 0;
  double LargeFontHeight = 0.6;
  double SmallFontHeight = 0.5;
  std::vector<std::unique_ptr<TPlotText>> LabelsList;
  bool ListIsEmpty = true;
  int GlobalMaxWidth = 0;
  // The font every new label starts with.
  TLabelFont DefaultFont;

 private:
  friend class TRayPlotComposer;
  void GrowExtent(const TXYZ& p);
};
