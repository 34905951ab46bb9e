#pragma once
// DXF files read and written by GDAL's DXF driver: an implementation independent of the
// program's, against which the tests check the files the program writes and reads. GDAL is
// loaded when first used (as for the spreadsheet reader), so that the tests that never touch it
// do not load its libraries.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// One feature as GDAL reads it from a DXF file.
struct GdalDxfFeature {
  // The fields "Layer" and "Text" of the driver.
  std::string layer;
  std::string text;
  // The geometry's name ("LINESTRING", "POINT", "POLYGON"...) and its points (of a polygon, its
  // outer ring).
  std::string geometry;
  std::vector<std::array<double, 3>> points;
};

std::vector<GdalDxfFeature> ReadDxfWithGdal(const std::filesystem::path& file);

// One feature for GDAL to write: a geometry in WKT on a layer, with an OGR style string when
// given ("LABEL(t:\"text\")" draws a point as a text).
struct GdalDxfShape {
  std::string wkt;
  std::string layer;
  std::string style;
};

// Writes the shapes as a DXF file, a polygon's rings as closed polylines; throws
// std::runtime_error when GDAL cannot.
void WriteDxfWithGdal(const std::filesystem::path& file, const std::vector<GdalDxfShape>& shapes);

}  // namespace testsupport
