#pragma once
// GIS vector layers for the import: one layer of a GIS file (a shapefile or any other source GDAL
// reads) held in memory with its shape-type code, extents, projection, attribute fields and
// cells, its shapes with their parts and rings and their text form, and the selection of shapes;
// and the list of loaded layers in the map's drawing order.
//
// Shape types are the codes of the shapefile standard, given to any source by its geometry type:
// 1 point, 3 polyline, 5 polygon, 8 multipoint, 11/13/15/18 the same with z, 21/23/25/28 measured,
// 31 multipatch (polyhedral surfaces and triangulated networks), 0 for mixed or unknown types.
//
// GISLayer.cpp holds the selection and the layer list, GISLayerGdal.cpp the reading.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/GeometryTypes.h"

inline constexpr int kShpNull = 0;
inline constexpr int kShpPoint = 1;
inline constexpr int kShpPolyLine = 3;
inline constexpr int kShpPolygon = 5;
inline constexpr int kShpMultiPoint = 8;
inline constexpr int kShpPointZ = 11;
inline constexpr int kShpPolyLineZ = 13;
inline constexpr int kShpPolygonZ = 15;
inline constexpr int kShpMultiPointZ = 18;
inline constexpr int kShpPointM = 21;
inline constexpr int kShpPolyLineM = 23;
inline constexpr int kShpPolygonM = 25;
inline constexpr int kShpMultiPointM = 28;
inline constexpr int kShpMultiPatch = 31;

// A layer that could not be read: the reason in Russian.
class EGISLayerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One part of a shape: a line of a (multi)line, a ring of a polygon, a point of a (multi)point.
struct TGISPart {
  TAXYZ Points;
  // A ring of a polygon (its last point may repeat its first).
  bool Ring = false;
  // An inner ring (a hole) of the polygon whose outer ring came last before it.
  bool Hole = false;
};

struct TGISShape {
  // In the order of the geometry: every polygon's outer ring is followed by its holes.
  std::vector<TGISPart> Parts;
  // The shape's text form (WKT).
  std::string Text;
  // The shape-type code of the shape's own geometry (kShpNull without one, or when not known:
  // then the layer's).
  int Type = kShpNull;
};

// How a box takes shapes: those it touches, or those wholly inside it.
inline constexpr unsigned kSelectIntersection = 0;
inline constexpr unsigned kSelectInclusion = 1;

// What is told of a layer without features (by the file name without its folder): there is
// nothing to show or import.
std::string EmptyLayerMessage(const std::string& layerFileName);

class TGISLayer {
 public:
  // Reads the first layer of the file; throws EGISLayerError when the file cannot be opened as a
  // vector source or has no layer, when its layer holds no feature (EmptyLayerMessage), or when
  // GDAL cannot be loaded.
  static std::unique_ptr<TGISLayer> Open(const std::string& fileName);

  // A layer made in memory: the shapes with their cells (one per field, in field order).
  TGISLayer(std::string fileName, int shapeType, std::vector<std::string> fieldNames, std::vector<TGISShape> shapes,
            std::vector<std::vector<std::string>> cells);

  const std::string& FileName() const { return fileName_; }
  // The file name without its folder, with its extension.
  std::string LayerFileName() const;
  int ShapeType() const { return shapeType_; }
  // The shape-type code of one shape: its own geometry's, the layer's when it has none recorded.
  int ShapeTypeOf(int index) const;
  // The shape-type codes of the layer's shapes with the number of shapes of each, in the order
  // they first come.
  std::vector<std::pair<int, int>> ShapeTypeCounts() const;
  // Lower-left and upper-right corner in plan (z 0); all 0 for a layer without shapes.
  const std::array<TXYZ, 2>& Extents() const { return extents_; }
  // The projection as WKT; empty when the source names none.
  const std::string& Projection() const { return projection_; }
  // The coordinates are degrees of longitude and latitude.
  bool Geographic() const { return geographic_; }
  // The name of the layer's spatial reference as GDAL knows it ("WGS 84"); empty without one.
  const std::string& SpatialReferenceName() const { return referenceName_; }
  // The file names the coordinate system of its numbers. A GeoJSON file without a "crs" member
  // names none: GDAL gives it WGS 84 by the format's rule, whatever its numbers are.
  bool ReferenceNamed() const { return !projection_.empty() && !referenceAssumed_; }
  // The person's answer whether the numbers of a layer that names no coordinate system are
  // degrees (true) or metres (false); none until asked.
  const std::optional<bool>& DegreesAnswer() const { return degreesAnswer_; }
  void AnswerDegrees(bool degrees) { degreesAnswer_ = degrees; }

  const std::vector<std::string>& FieldNames() const { return fieldNames_; }
  int NumFields() const { return static_cast<int>(fieldNames_.size()); }
  int NumShapes() const { return static_cast<int>(shapes_.size()); }
  const TGISShape& Shape(int index) const { return shapes_.at(static_cast<std::size_t>(index)); }
  // The cell of a field for a shape as text; "" for an empty cell.
  const std::string& CellValue(int field, int shape) const;

  // ---- Selection ----
  bool ShapeSelected(int index) const { return selected_.at(static_cast<std::size_t>(index)); }
  void SetShapeSelected(int index, bool selected) { selected_.at(static_cast<std::size_t>(index)) = selected; }
  void SelectAll();
  void ClearSelection();
  int NumSelected() const;
  // The shapes (by index, ascending) that the plan box Min-Max touches (kSelectIntersection) or
  // holds wholly (kSelectInclusion); bounds count as inside.
  std::vector<int> ShapesInBox(const TXYZ& Min, const TXYZ& Max, unsigned mode) const;
  // The selection becomes the shapes of ShapesInBox.
  void SelectInBox(const TXYZ& Min, const TXYZ& Max, unsigned mode);

 private:
  void SetProjection(std::string projection, bool geographic, std::string referenceName = {},
                     bool referenceAssumed = false);
  void SetExtents(const std::array<TXYZ, 2>& extents) { extents_ = extents; }
  // The extents from the shapes' points.
  void ComputeExtents();
  friend class TGISLayerReader;

  std::string fileName_;
  int shapeType_ = kShpNull;
  std::array<TXYZ, 2> extents_{};
  std::string projection_;
  bool geographic_ = false;
  std::string referenceName_;
  bool referenceAssumed_ = false;
  std::optional<bool> degreesAnswer_;
  std::vector<std::string> fieldNames_;
  std::vector<TGISShape> shapes_;
  std::vector<std::vector<std::string>> cells_;
  std::vector<bool> selected_;
};

// The shape-type code of an OGR geometry type (a value of OGRwkbGeometryType).
int ShapeTypeOfGeometryType(unsigned geometryType);

// The loaded layers in the map's drawing order (position 0 drawn first), each with a handle that
// stays its own while positions change.
class TGISLayerList {
 public:
  // Appends the layer; its handle.
  int Add(std::unique_ptr<TGISLayer> layer);
  int NumLayers() const { return static_cast<int>(layers_.size()); }
  // -1 for a position out of range.
  int LayerHandle(int position) const;
  // None for an unknown handle.
  TGISLayer* Layer(int handle) const;
  TGISLayer* LayerAt(int position) const { return Layer(LayerHandle(position)); }
  // The layer one place later or earlier in the drawing order; false at the end or out of range.
  bool MoveLayerUp(int position);
  bool MoveLayerDown(int position);
  bool RemoveLayer(int handle);

 private:
  struct Entry {
    int handle;
    std::unique_ptr<TGISLayer> layer;
  };
  std::vector<Entry> layers_;
  int nextHandle_ = 0;
};
