// Reading a layer of a GIS file through GDAL: the first layer of the source, its features in
// iteration order (shape i is the i-th feature), each read once.

#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "exchange/GISLayer.h"
#include "platform/Gdal.h"

namespace {

using platform::Gdal;

// The shape-type code of a flat (2D, linear) OGR type with the code's z and m variants.
struct TTypeCodes {
  int plain;
  int z;
  int m;
};

bool CodesOfFlatType(OGRwkbGeometryType flat, TTypeCodes& codes) {
  switch (flat) {
    case wkbPoint:
      codes = {kShpPoint, kShpPointZ, kShpPointM};
      return true;
    case wkbMultiPoint:
      codes = {kShpMultiPoint, kShpMultiPointZ, kShpMultiPointM};
      return true;
    case wkbLineString:
    case wkbMultiLineString:
      codes = {kShpPolyLine, kShpPolyLineZ, kShpPolyLineM};
      return true;
    case wkbPolygon:
    case wkbMultiPolygon:
      codes = {kShpPolygon, kShpPolygonZ, kShpPolygonM};
      return true;
    case wkbPolyhedralSurface:
    case wkbTIN:
    case wkbTriangle:
      codes = {kShpMultiPatch, kShpMultiPatch, kShpMultiPatch};
      return true;
    default:
      return false;
  }
}

TXYZ PointOf(OGRGeometryH g, int i, bool withZ) {
  double x = 0;
  double y = 0;
  double z = 0;
  Gdal().G_GetPoint(g, i, &x, &y, &z);
  return MakeXYZ(x, y, withZ ? z : 0);
}

TAXYZ PointsOf(OGRGeometryH g, bool withZ) {
  TAXYZ points;
  const int n = Gdal().G_GetPointCount(g);
  points.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) points.push_back(PointOf(g, i, withZ));
  return points;
}

// The parts of a linear geometry (curves already made linear), in the geometry's order.
void AddParts(OGRGeometryH g, bool withZ, std::vector<TGISPart>& parts) {
  const auto& gdal = Gdal();
  switch (gdal.GT_Flatten(gdal.G_GetGeometryType(g))) {
    case wkbPoint:
    case wkbLineString:
    case wkbLinearRing:
      if (gdal.G_IsEmpty(g) == 0) parts.push_back({PointsOf(g, withZ), false, false});
      return;
    case wkbPolygon:
    case wkbTriangle:
      for (int r = 0; r < gdal.G_GetGeometryCount(g); ++r) {
        OGRGeometryH ring = gdal.G_GetGeometryRef(g, r);
        if (ring != nullptr && gdal.G_IsEmpty(ring) == 0) parts.push_back({PointsOf(ring, withZ), true, r > 0});
      }
      return;
    default:
      // Multi-geometries, collections, surfaces: their members in order.
      for (int k = 0; k < gdal.G_GetGeometryCount(g); ++k) {
        if (OGRGeometryH member = gdal.G_GetGeometryRef(g, k)) AddParts(member, withZ, parts);
      }
      return;
  }
}

bool TypeWithZ(int shapeType) {
  return shapeType == kShpPolyLineZ || shapeType == kShpPolygonZ || shapeType == kShpPointZ ||
         shapeType == kShpMultiPointZ || shapeType == kShpMultiPatch;
}

// A shape of the layer: z kept when the layer's type has z, or, in a layer of mixed types, when
// the shape's own type has.
TGISShape ShapeOf(OGRGeometryH geometry, int layerType) {
  TGISShape shape;
  if (geometry == nullptr) return shape;
  const auto& gdal = Gdal();
  shape.Type = ShapeTypeOfGeometryType(gdal.G_GetGeometryType(geometry));
  const bool withZ = TypeWithZ(layerType != kShpNull ? layerType : shape.Type);
  shape.Text = platform::TakeGdalText([&] {
    char* wkt = nullptr;
    gdal.G_ExportToIsoWkt(geometry, &wkt);
    return wkt;
  }());
  // Arcs and curves as the line strings that approximate them.
  platform::TGdalGeometry linear(gdal.G_GetLinearGeometry(geometry, 0, nullptr));
  AddParts(linear != nullptr ? linear.get() : geometry, withZ, shape.Parts);
  return shape;
}

// A GeoPackage layer written without a spatial reference carries GDAL's "Undefined geographic SRS"
// (or "Undefined Cartesian SRS"): no projection at all, not degrees.
bool IsUndefinedReference(OGRSpatialReferenceH srs) {
  const char* name = Gdal().SRS_GetName(srs);
  return name != nullptr && std::string_view(name).rfind("Undefined ", 0) == 0;
}

// Whether a GeoJSON file names its coordinate system: a "crs" member of the top object that is
// not null. Without one GDAL gives the layer WGS 84, as the format's rule says, whatever the
// numbers are. A file GDAL read but this reading cannot is taken as naming none.
bool GeoJsonNamesReference(const std::string& fileName) {
  std::string text;
  if (!Gdal().ReadVirtualFile(fileName, text)) return false;
  bool named = false;
  bool atCrs = false;
  // Only the top object's members matter: everything read is dropped as soon as it is read.
  const nlohmann::json::parser_callback_t look = [&](int depth, nlohmann::json::parse_event_t event,
                                                     nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    if (depth != 1) return false;
    if (event == Event::key) {
      atCrs = parsed == "crs";
    } else if (atCrs && (event == Event::object_start || event == Event::array_start)) {
      named = true;
    } else if (atCrs && event == Event::value) {
      named = !parsed.is_null();
    }
    return false;
  };
  try {
    static_cast<void>(nlohmann::json::parse(text, look));
  } catch (const nlohmann::json::exception&) {
    return false;
  }
  return named;
}

}  // namespace

int ShapeTypeOfGeometryType(unsigned geometryType) {
  const auto& gdal = Gdal();
  const auto given = static_cast<OGRwkbGeometryType>(geometryType);
  // Surfaces first: the linear form of a network of triangles would be a multipolygon.
  TTypeCodes codes{};
  if (!CodesOfFlatType(gdal.GT_Flatten(given), codes) &&
      !CodesOfFlatType(gdal.GT_Flatten(gdal.GT_GetLinear(given)), codes)) {
    return kShpNull;
  }
  if (gdal.GT_HasM(given) != 0) return codes.m;
  return gdal.GT_HasZ(given) != 0 ? codes.z : codes.plain;
}

// Fills a layer from the first layer of a GDAL source.
class TGISLayerReader {
 public:
  static std::unique_ptr<TGISLayer> Read(const std::string& fileName) {
    const auto& gdal = Gdal();
    gdal.ErrorReset();
    platform::TGdalDataset dataset(
        gdal.OpenEx(fileName.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
    if (dataset == nullptr) {
      throw EGISLayerError(gdal.LastError("Не удалось открыть файл \"" + fileName + "\" как слой ГИС"));
    }
    if (gdal.DatasetGetLayerCount(dataset.get()) < 1) {
      throw EGISLayerError("В файле \"" + fileName + "\" нет слоёв");
    }
    OGRLayerH source = gdal.DatasetGetLayer(dataset.get(), 0);
    if (source == nullptr) throw EGISLayerError(gdal.LastError("Не удалось прочитать слой файла \"" + fileName + "\""));

    const int shapeType = ShapeTypeOfGeometryType(gdal.L_GetGeomType(source));
    OGRFeatureDefnH definition = gdal.L_GetLayerDefn(source);
    std::vector<std::string> fields;
    for (int f = 0; f < gdal.FD_GetFieldCount(definition); ++f) {
      const char* name = gdal.Fld_GetNameRef(gdal.FD_GetFieldDefn(definition, f));
      fields.emplace_back(name != nullptr ? name : "");
    }

    std::vector<TGISShape> shapes;
    std::vector<std::vector<std::string>> cells;
    gdal.L_ResetReading(source);
    while (platform::TGdalFeature feature{gdal.L_GetNextFeature(source)}) {
      shapes.push_back(ShapeOf(gdal.F_GetGeometryRef(feature.get()), shapeType));
      std::vector<std::string> row;
      row.reserve(fields.size());
      for (int f = 0; f < static_cast<int>(fields.size()); ++f) row.emplace_back(gdal.F_GetFieldAsString(feature.get(), f));
      cells.push_back(std::move(row));
    }

    auto layer = std::make_unique<TGISLayer>(fileName, shapeType, std::move(fields), std::move(shapes), std::move(cells));
    // A layer without features has no place to show and nothing to import: the window adds
    // nothing for it.
    if (layer->NumShapes() == 0) throw EGISLayerError(EmptyLayerMessage(layer->LayerFileName()));
    OGREnvelope envelope{};
    if (gdal.L_GetExtent(source, &envelope, TRUE) == OGRERR_NONE && layer->NumShapes() > 0) {
      layer->SetExtents({MakeXYZ(envelope.MinX, envelope.MinY, 0), MakeXYZ(envelope.MaxX, envelope.MaxY, 0)});
    }
    OGRSpatialReferenceH srs = gdal.L_GetSpatialRef(source);
    if (srs != nullptr && !IsUndefinedReference(srs)) {
      char* wkt = nullptr;
      gdal.SRS_ExportToWkt(srs, &wkt);
      const char* name = gdal.SRS_GetName(srs);
      const char* driver = gdal.GetDriverShortName(gdal.GetDatasetDriver(dataset.get()));
      const bool assumed = driver != nullptr && std::string_view(driver) == "GeoJSON" && !GeoJsonNamesReference(fileName);
      layer->SetProjection(platform::TakeGdalText(wkt), gdal.SRS_IsGeographic(srs) != 0, name != nullptr ? name : "",
                           assumed);
    }
    return layer;
  }
};

std::unique_ptr<TGISLayer> TGISLayer::Open(const std::string& fileName) {
  try {
    return TGISLayerReader::Read(fileName);
  } catch (const platform::EGdalError& error) {
    throw EGISLayerError(error.what());
  }
}
