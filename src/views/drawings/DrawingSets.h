#pragma once
// Two simple drawing items that draw a list of lines or polygons in one style: open polylines
// with one pen (TDrawingPolyLinesSet) and polygons with one pen and one brush
// (TDrawingSimplePolygonsSet). Daylight sectors and window sketches build their rays, contours,
// walls and hatched openings from them. Their JSON form carries the style only: the owner
// rebuilds the geometry whenever it is filled, so a template restyles the figures without moving
// them.

#include <cstdint>
#include <string>

#include "core/GeometryTypes.h"
#include "views/drawings/CustomDrawingItem.h"

class TDrawingPolyLinesSet : public TCustomDrawingItem {
 public:
  using TCustomDrawingItem::TCustomDrawingItem;

  TColor PenColor = 0;
  // The pen style code (psSolid 0 ... psDashDotDot 4).
  std::uint8_t PenStyle = 0;
  // PenWidth is metres of the drawing instead of millimetres of the page.
  bool PenInMeters = false;
  double PenWidth = 0;
  // Each polyline of two or more points.
  TAAXYZ PolyLines;
  // The points are plane coordinates of the sheet, else world coordinates.
  bool isPlane = false;

  std::string ClassName() const override { return "TDrawingPolyLinesSet"; }
  void Draw() override;
  std::string ToJSONString(bool AsTemplate) const override;
  void FromJSONString(const std::string& JSContent, bool AsTemplate) override;

  // Appends an empty polyline, or one holding a copy of the points.
  void AddLine();
  void AddLine(const TAXYZ& arr);
  // Appends the point to the last polyline, to a new one when there is none.
  void AddPoint(const TXYZ& p);
};

class TDrawingSimplePolygonsSet : public TCustomDrawingItem {
 public:
  using TCustomDrawingItem::TCustomDrawingItem;

  TColor PenColor = 0;
  std::uint8_t PenStyle = 0;
  // The fill colour (the hatch lines' colour) and the brush style code (bsSolid 0 ... bsDiagCross 7).
  TColor BrushColor = 0;
  std::uint8_t BrushStyle = 0;
  bool PenInMeters = false;
  double PenWidth = 0;
  // The polygons; a polygon need not repeat its first point.
  TAAXYZ Polygons;
  bool isPlane = false;

  std::string ClassName() const override { return "TDrawingSimplePolygonsSet"; }
  // Fills, then outlines every polygon; in draft painting outlines only.
  void Draw() override;
  std::string ToJSONString(bool AsTemplate) const override;
  void FromJSONString(const std::string& JSContent, bool AsTemplate) override;
};

// Makes a line set of plane coordinates, a child of parent, with one pen widthMM millimetres of
// the page wide.
TDrawingPolyLinesSet& MakePlaneLineSet(TGDIPPlot& plot, TCustomDrawingItem* parent, const char* name, TColor colour,
                                       std::uint8_t penStyle, double widthMM);
