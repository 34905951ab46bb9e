#pragma once
// Small GIS layers written by GDAL for the tests of the GIS import: a shapefile, a GeoPackage or
// any other vector format GDAL writes, with text fields, geometries given as WKT and an optional
// spatial reference. GDAL is loaded when first used, as for the other GDAL helpers.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct GdalLayerFeature {
  std::string wkt;
  // One value per field of the layer; none leaves the cell empty.
  std::vector<std::optional<std::string>> cells;
};

struct GdalLayerSpec {
  // The driver: "ESRI Shapefile", "GPKG", "GeoJSON"...
  std::string driver = "ESRI Shapefile";
  std::string layerName = "layer";
  // The layer's geometry type as its WKT name: "LINESTRING", "POLYGON Z", "MULTIPOLYGON Z"...;
  // "NONE" for a table without geometries (a spreadsheet's sheet).
  std::string geometryType;
  // 0: no spatial reference; else an EPSG code.
  int epsg = 0;
  std::vector<std::string> fields{"NAME", "H", "BASE"};
  std::vector<GdalLayerFeature> features;
};

// Writes the layer; throws std::runtime_error when GDAL cannot.
void WriteGdalLayer(const std::filesystem::path& file, const GdalLayerSpec& spec);

}  // namespace testsupport
