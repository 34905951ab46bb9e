/*
 * Reads DXF files into plain feature records and writes shapes to DXF, both through GDAL's C
 * functions. The functions are reached through one table of pointers, filled on first use, so
 * neither direction costs anything until a test calls it. Reading copies everything out of each
 * GDAL feature before destroying it, so the results do not depend on the dataset. Writing hands
 * each shape to WriteGdalFeature, and the dataset must be closed for the file to be complete.
 */
#include "support/GdalDxf.h"

#include <cpl_conv.h>
#include <gdal.h>
#include <ogr_api.h>

#include <stdexcept>

#include "support/GdalFeatures.h"
#include "support/GdalLibrary.h"

namespace testsupport {
namespace {

// The decltype expressions take the signatures from GDAL's headers without calling the functions
// or needing them at link time. A function added here needs both a member and a BindGdal line in
// the constructor.
class GdalVectors {
 public:
  // The local static is built by the first call. Should the constructor throw, the next call tries
  // again.
  static const GdalVectors& Get() {
    static const GdalVectors gdal;
    return gdal;
  }

  decltype(&CPLSetConfigOption) SetConfigOption;
  decltype(&GDALOpenEx) OpenEx;
  decltype(&GDALClose) Close;
  decltype(&GDALGetDriverByName) GetDriverByName;
  decltype(&GDALCreate) Create;
  decltype(&GDALDatasetGetLayer) DatasetGetLayer;
  decltype(&GDALDatasetCreateLayer) DatasetCreateLayer;
  decltype(&OGR_L_ResetReading) L_ResetReading;
  decltype(&OGR_L_GetNextFeature) L_GetNextFeature;
  decltype(&OGR_F_Destroy) F_Destroy;
  decltype(&OGR_F_GetFieldIndex) F_GetFieldIndex;
  decltype(&OGR_F_GetFieldAsString) F_GetFieldAsString;
  decltype(&OGR_F_SetFieldString) F_SetFieldString;
  decltype(&OGR_F_SetStyleString) F_SetStyleString;
  decltype(&OGR_F_GetGeometryRef) F_GetGeometryRef;
  decltype(&OGR_G_GetGeometryName) G_GetGeometryName;
  decltype(&OGR_G_GetGeometryCount) G_GetGeometryCount;
  decltype(&OGR_G_GetGeometryRef) G_GetGeometryRef;
  decltype(&OGR_G_GetPointCount) G_GetPointCount;
  decltype(&OGR_G_GetPoint) G_GetPoint;

 private:
  // The names are strings that the compiler cannot match to the members, so each must name the
  // function its member is declared from. SetConfigOption has to be bound before the call at the
  // end, which sets the option before any file is written through this table.
  GdalVectors() {
    BindGdal(SetConfigOption, "CPLSetConfigOption");
    BindGdal(OpenEx, "GDALOpenEx");
    BindGdal(Close, "GDALClose");
    BindGdal(GetDriverByName, "GDALGetDriverByName");
    BindGdal(Create, "GDALCreate");
    BindGdal(DatasetGetLayer, "GDALDatasetGetLayer");
    BindGdal(DatasetCreateLayer, "GDALDatasetCreateLayer");
    BindGdal(L_ResetReading, "OGR_L_ResetReading");
    BindGdal(L_GetNextFeature, "OGR_L_GetNextFeature");
    BindGdal(F_Destroy, "OGR_F_Destroy");
    BindGdal(F_GetFieldIndex, "OGR_F_GetFieldIndex");
    BindGdal(F_GetFieldAsString, "OGR_F_GetFieldAsString");
    BindGdal(F_SetFieldString, "OGR_F_SetFieldString");
    BindGdal(F_SetStyleString, "OGR_F_SetStyleString");
    BindGdal(F_GetGeometryRef, "OGR_F_GetGeometryRef");
    BindGdal(G_GetGeometryName, "OGR_G_GetGeometryName");
    BindGdal(G_GetGeometryCount, "OGR_G_GetGeometryCount");
    BindGdal(G_GetGeometryRef, "OGR_G_GetGeometryRef");
    BindGdal(G_GetPointCount, "OGR_G_GetPointCount");
    BindGdal(G_GetPoint, "OGR_G_GetPoint");
    // Polygons are written as closed polylines, not as hatches.
    SetConfigOption("DXF_WRITE_HATCH", "NO");
  }
};

// A field the layer does not have gives "", the same as an empty one. The text belongs to GDAL, so
// it is copied into a string before the feature goes away.
std::string Field(const GdalVectors& gdal, OGRFeatureH feature, const char* name) {
  const int index = gdal.F_GetFieldIndex(feature, name);
  return index < 0 ? std::string() : std::string(gdal.F_GetFieldAsString(feature, index));
}

}  // namespace

std::vector<GdalDxfFeature> ReadDxfWithGdal(const std::filesystem::path& file) {
  const GdalVectors& gdal = GdalVectors::Get();
  // The null-terminated list restricts opening to the DXF driver, so a file of another format is
  // refused instead of being read by another driver.
  const char* drivers[] = {"DXF", nullptr};
  GDALDatasetH dataset = gdal.OpenEx(file.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, nullptr, nullptr);
  if (!dataset) throw std::runtime_error("GDAL cannot open " + file.string());
  std::vector<GdalDxfFeature> features;
  OGRLayerH layer = gdal.DatasetGetLayer(dataset, 0);
  gdal.L_ResetReading(layer);
  while (OGRFeatureH feature = gdal.L_GetNextFeature(layer)) {
    GdalDxfFeature f;
    f.layer = Field(gdal, feature, "Layer");
    f.text = Field(gdal, feature, "Text");
    // The geometry still belongs to the feature and must not be destroyed here. A feature without
    // one keeps an empty geometry name and no points.
    if (OGRGeometryH geometry = gdal.F_GetGeometryRef(feature)) {
      f.geometry = gdal.G_GetGeometryName(geometry);
      // A polygon's points sit in its rings, and ring 0 is the outer one. A LINESTRING or POINT
      // has no parts and is read directly.
      OGRGeometryH line = gdal.G_GetGeometryCount(geometry) > 0 ? gdal.G_GetGeometryRef(geometry, 0) : geometry;
      for (int k = 0; k < gdal.G_GetPointCount(line); ++k) {
        std::array<double, 3> p{};
        gdal.G_GetPoint(line, k, &p[0], &p[1], &p[2]);
        f.points.push_back(p);
      }
    }
    features.push_back(std::move(f));
    // GetNextFeature hands ownership to the caller, so each feature is destroyed once its values
    // are copied.
    gdal.F_Destroy(feature);
  }
  gdal.Close(dataset);
  return features;
}

void WriteDxfWithGdal(const std::filesystem::path& file, const std::vector<GdalDxfShape>& shapes) {
  const GdalVectors& gdal = GdalVectors::Get();
  GDALDriverH driver = gdal.GetDriverByName("DXF");
  if (!driver) throw std::runtime_error("GDAL has no DXF driver");
  // The zeros are raster width, height and band count, which a vector dataset does not have.
  GDALDatasetH dataset = gdal.Create(driver, file.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
  if (!dataset) throw std::runtime_error("GDAL cannot create " + file.string());
  // wkbUnknown lets points, lines and polygons share the one layer.
  OGRLayerH layer = gdal.DatasetCreateLayer(dataset, "entities", nullptr, wkbUnknown, nullptr);
  if (!layer) throw std::runtime_error("GDAL cannot add a layer to " + file.string());
  for (const GdalDxfShape& shape : shapes) {
    // On failure WriteGdalFeature closes the dataset itself before throwing, so closing it again
    // here would be a double close.
    WriteGdalFeature(dataset, layer, shape.wkt, [&](OGRFeatureH feature) {
      gdal.F_SetFieldString(feature, gdal.F_GetFieldIndex(feature, "Layer"), shape.layer.c_str());
      if (!shape.style.empty()) gdal.F_SetStyleString(feature, shape.style.c_str());
    });
  }
  // Closing flushes what GDAL still holds; before this the file may be incomplete.
  gdal.Close(dataset);
}

}  // namespace testsupport
