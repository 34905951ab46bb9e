/*
 * Writes a GIS layer described by a GdalLayerSpec through whichever GDAL driver it names. The
 * order is fixed by GDAL: dataset, then layer with its spatial reference and geometry type, then
 * fields, then features, then closing. Fields have to exist before the first feature, because a
 * feature takes its columns from the layer's definition.
 */
#include "support/GdalLayers.h"

#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <map>
#include <stdexcept>

#include "support/GdalFeatures.h"
#include "support/GdalLibrary.h"

namespace testsupport {
namespace {

// Holds the functions needed for datasets, layers, fields and spatial references; those that
// create features are bound in GdalFeatures.cpp.
class GdalWriter {
 public:
  static const GdalWriter& Get() {
    static const GdalWriter gdal;
    return gdal;
  }

  decltype(&GDALGetDriverByName) GetDriverByName;
  decltype(&GDALCreate) Create;
  decltype(&GDALClose) Close;
  decltype(&GDALDatasetCreateLayer) DatasetCreateLayer;
  decltype(&OGR_Fld_Create) Fld_Create;
  decltype(&OGR_Fld_Destroy) Fld_Destroy;
  decltype(&OGR_L_CreateField) L_CreateField;
  decltype(&OGR_F_SetFieldString) F_SetFieldString;
  decltype(&OSRNewSpatialReference) SRS_New;
  decltype(&OSRImportFromEPSG) SRS_ImportFromEPSG;
  decltype(&OSRRelease) SRS_Release;

 private:
  GdalWriter() {
    BindGdal(GetDriverByName, "GDALGetDriverByName");
    BindGdal(Create, "GDALCreate");
    BindGdal(Close, "GDALClose");
    BindGdal(DatasetCreateLayer, "GDALDatasetCreateLayer");
    BindGdal(Fld_Create, "OGR_Fld_Create");
    BindGdal(Fld_Destroy, "OGR_Fld_Destroy");
    BindGdal(L_CreateField, "OGR_L_CreateField");
    BindGdal(F_SetFieldString, "OGR_F_SetFieldString");
    BindGdal(SRS_New, "OSRNewSpatialReference");
    BindGdal(SRS_ImportFromEPSG, "OSRImportFromEPSG");
    BindGdal(SRS_Release, "OSRRelease");
  }
};

// Names must match exactly, including the " Z" or " M" suffix: "POLYGON Z" is found, "POLYGONZ"
// throws. "GEOMETRY" allows mixed types, and "NONE" makes a table without geometry.
OGRwkbGeometryType GeometryType(const std::string& name) {
  static const std::map<std::string, OGRwkbGeometryType> types{
      {"POINT", wkbPoint},
      {"LINESTRING", wkbLineString},
      {"LINESTRING Z", wkbLineString25D},
      {"LINESTRING M", wkbLineStringM},
      {"MULTILINESTRING", wkbMultiLineString},
      {"POLYGON", wkbPolygon},
      {"POLYGON Z", wkbPolygon25D},
      {"MULTIPOLYGON", wkbMultiPolygon},
      {"MULTIPOLYGON Z", wkbMultiPolygon25D},
      {"TIN Z", wkbTINZ},
      {"GEOMETRY", wkbUnknown},
      {"NONE", wkbNone},
  };
  const auto it = types.find(name);
  if (it == types.end()) throw std::runtime_error("no geometry type " + name);
  return it->second;
}

}  // namespace

void WriteGdalLayer(const std::filesystem::path& file, const GdalLayerSpec& spec) {
  const GdalWriter& gdal = GdalWriter::Get();
  GDALDriverH driver = gdal.GetDriverByName(spec.driver.c_str());
  if (!driver) throw std::runtime_error("GDAL has no driver " + spec.driver);
  GDALDatasetH dataset = gdal.Create(driver, file.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
  if (!dataset) throw std::runtime_error("GDAL cannot create " + file.string());
  // With an EPSG code of 0 this stays null and the layer is created without a spatial reference.
  OGRSpatialReferenceH srs = nullptr;
  if (spec.epsg != 0) {
    srs = gdal.SRS_New(nullptr);
    gdal.SRS_ImportFromEPSG(srs, spec.epsg);
  }
  // Shapefile cells in UTF-8, as the Russian names need.
  char encoding[] = "ENCODING=UTF-8";
  // GDAL expects a null-terminated list of mutable strings, which is why the option is a char
  // array and not a literal.
  char* shapefileOptions[] = {encoding, nullptr};
  char** options = spec.driver == "ESRI Shapefile" ? shapefileOptions : nullptr;
  OGRLayerH layer =
      gdal.DatasetCreateLayer(dataset, spec.layerName.c_str(), srs, GeometryType(spec.geometryType), options);
  // The layer keeps its own hold on the reference, so ours is released here, before the check that
  // may throw.
  if (srs != nullptr) gdal.SRS_Release(srs);
  if (!layer) {
    gdal.Close(dataset);
    throw std::runtime_error("GDAL cannot add a layer to " + file.string());
  }
  for (const std::string& name : spec.fields) {
    OGRFieldDefnH field = gdal.Fld_Create(name.c_str(), OFTString);
    // TRUE lets the driver adjust a definition it cannot store as given; a Shapefile, for
    // instance, shortens field names to 10 characters. The layer copies the definition, so it is
    // destroyed afterwards.
    gdal.L_CreateField(layer, field, TRUE);
    gdal.Fld_Destroy(field);
  }
  for (const GdalLayerFeature& shape : spec.features) {
    WriteGdalFeature(dataset, layer, shape.wkt, [&](OGRFeatureH feature) {
      // Cells match fields by position. With three fields and two cells the third field stays
      // unset, and cells beyond the last field are ignored.
      for (std::size_t f = 0; f < shape.cells.size() && f < spec.fields.size(); ++f) {
        // A cell without a value leaves its field unset, which differs from writing an empty text.
        if (shape.cells[f]) gdal.F_SetFieldString(feature, static_cast<int>(f), shape.cells[f]->c_str());
      }
    });
  }
  // Closing writes out what is still buffered, so the file should be read only after this function
  // returns.
  gdal.Close(dataset);
}

}  // namespace testsupport
