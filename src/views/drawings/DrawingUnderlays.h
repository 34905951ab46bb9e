#pragma once
// What lies under the results of a plan: the outlines of buildings, road surfaces, screens and
// forest strips as filled polygons (TDrawingPolygonsSet), the raster images placed in the scene
// (TDrawingImage) and the loaded DXF drawings (TGPDrawingDXF). All three are snapshots taken when
// the sheet is filled: the geometry is copied, the polygons keep only a reference to the object
// they came from, which the sheet clears when the world deletes it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"
#include "views/drawings/CustomDrawingItem.h"

namespace drawing {
struct TRasterImage;
}

// One polygon of a set; also the outline of an area source's symbol.
struct TDrawingPolygonRec {
  const TWorldBasis* Obj = nullptr;
  // The kind of object (a body's BodyTip for body outlines).
  std::uint8_t PLGtip = 0;
  TColor PenColor = 0;
  TColor BrushColor = 0;
  int PenWidth = 0;
  std::uint8_t BrushStyle = 0;
  TAXYZ Poly;
  // The world object the polygon came from; held, not owned.
  const TWorldBasis* TagObject = nullptr;
};

// One polyline of a DXF underlay, in world coordinates.
struct TDrawingPolyLineRec {
  std::uint8_t PLTip = 0;
  TColor PenColor = 0;
  // The line's width in metres of the world.
  double RealWidth = 0;
  bool Closed = false;
  TAXYZ Poly;
  const TWorldBasis* TagObject = nullptr;
};

// One text of a DXF underlay: the insertion point in the world, the turn in degrees, the height in
// metres.
struct TDrawingTextRec {
  TXYZ Position;
  double Angle = 0;
  double Height = 0;
  TColor Color = 0;
  std::string Text;
};

class TDrawingPolygonsSet : public TCustomDrawingItem {
 public:
  using TCustomDrawingItem::TCustomDrawingItem;

  TColor PenColor = 0;
  TColor BrushColor = 0;
  // PenWidth in metres of the world instead of millimetres of the page.
  bool PenInMeters = false;
  // Each polygon drawn in its own colours instead of the set's (the selection colour included).
  bool UseOwnProps = false;
  double PenWidth = 0;
  std::vector<TDrawingPolygonRec> Polygons;
  // The polygons' points are plane coordinates of the sheet, else world coordinates.
  bool isPlane = false;

  std::string ClassName() const override { return "TDrawingPolygonsSet"; }
  // Fills and outlines every polygon with one pen and one brush; in draft painting outlines only.
  void Draw() override;
  // The polygons drop the deleted object as their source.
  void ForgetObject(const TWorldBasis* obj) noexcept override;
  // The style only: the polygons are made anew at every fill.
  std::string ToJSONString(bool AsTemplate) const override;
  void FromJSONString(const std::string& JSContent, bool AsTemplate) override;
};

// A raster image laid on the plan, turned about its centre. An image whose file is missing or
// cannot be read has no image and draws nothing.
class TDrawingImage : public TCustomDrawingItem {
 public:
  TDrawingImage(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem, const std::string& fFileName);
  ~TDrawingImage() override;

  std::string FileName;
  TXYZ Centroid;
  // The turn about the vertical through Centroid, degrees.
  double Angle = 0;
  double RealWidth = 0;
  double RealHeight = 0;
  std::shared_ptr<const drawing::TRasterImage> Image;

  std::string ClassName() const override { return "TDrawingImage"; }
  // Not in draft painting; opaque when Alfa is 1, else at that opacity.
  void Draw() override;
};

// A DXF drawing laid on the plan: its polylines and lines cut to the sheet's border and its texts
// inside the sheet's box.
class TGPDrawingDXF : public TCustomDrawingItem {
 public:
  TGPDrawingDXF(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem);

  TFont TxtFont;
  std::vector<TDrawingPolyLineRec> DXFSplines;
  std::vector<TDrawingTextRec> DXFTexts;

  std::string ClassName() const override { return "TGPDrawingDXF"; }
  // Every record as an open line, then the texts; selection and draft painting change nothing.
  void Draw() override;
  // Each text one text height above its insertion point, turned about that anchor.
  void DrawDXFTexts();
};
