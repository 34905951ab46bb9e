#pragma once
// GDAL's C API as the program uses it (vector layers of GIS files, worksheets), loaded from its shared
// library when first asked for: GDAL pulls in about a hundred shared libraries, which every
// program start would otherwise pay for, though few runs open a GIS file.
//
// Only the units that read through GDAL include this header; they are named *Gdal*.cpp, the
// only sources compiled with GDAL's headers (src/CMakeLists.txt). The handles of a dataset and
// of a feature are owned by the RAII wrappers below.

#include <cpl_conv.h>
#include <cpl_vsi.h>
#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace platform {

// GDAL could not be loaded, or a GDAL call failed: the reason in Russian, with GDAL's own
// message when it gave one.
class EGdalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TGdalApi {
  decltype(&GDALOpenEx) OpenEx;
  decltype(&GDALClose) Close;
  decltype(&GDALDatasetGetLayerCount) DatasetGetLayerCount;
  decltype(&GDALDatasetGetLayer) DatasetGetLayer;
  decltype(&GDALGetDatasetDriver) GetDatasetDriver;
  decltype(&GDALGetDriverShortName) GetDriverShortName;
  decltype(&CPLGetLastErrorMsg) GetLastErrorMsg;
  decltype(&CPLErrorReset) ErrorReset;
  decltype(&CPLGetLastErrorType) GetLastErrorType;
  decltype(&VSIFree) Free;
  decltype(&VSIIngestFile) IngestFile;
  decltype(&CPLSetThreadLocalConfigOption) SetThreadLocalConfigOption;
  decltype(&OGR_L_GetGeomType) L_GetGeomType;
  decltype(&OGR_L_GetExtent) L_GetExtent;
  decltype(&OGR_L_GetSpatialRef) L_GetSpatialRef;
  decltype(&OGR_L_GetLayerDefn) L_GetLayerDefn;
  decltype(&OGR_L_ResetReading) L_ResetReading;
  decltype(&OGR_L_GetNextFeature) L_GetNextFeature;
  decltype(&OGR_FD_GetFieldCount) FD_GetFieldCount;
  decltype(&OGR_FD_GetFieldDefn) FD_GetFieldDefn;
  decltype(&OGR_Fld_GetNameRef) Fld_GetNameRef;
  decltype(&OGR_F_Destroy) F_Destroy;
  decltype(&OGR_F_GetFieldAsString) F_GetFieldAsString;
  decltype(&OGR_F_GetFieldCount) F_GetFieldCount;
  decltype(&OGR_F_IsFieldSetAndNotNull) F_IsFieldSetAndNotNull;
  decltype(&OGR_F_GetGeometryRef) F_GetGeometryRef;
  decltype(&OGR_G_GetGeometryType) G_GetGeometryType;
  decltype(&OGR_G_GetGeometryCount) G_GetGeometryCount;
  decltype(&OGR_G_GetGeometryRef) G_GetGeometryRef;
  decltype(&OGR_G_GetPointCount) G_GetPointCount;
  decltype(&OGR_G_GetPoint) G_GetPoint;
  decltype(&OGR_G_IsEmpty) G_IsEmpty;
  decltype(&OGR_G_ExportToIsoWkt) G_ExportToIsoWkt;
  decltype(&OGR_G_GetLinearGeometry) G_GetLinearGeometry;
  decltype(&OGR_G_DestroyGeometry) G_DestroyGeometry;
  decltype(&OGR_GT_Flatten) GT_Flatten;
  decltype(&OGR_GT_HasZ) GT_HasZ;
  decltype(&OGR_GT_HasM) GT_HasM;
  decltype(&OGR_GT_GetLinear) GT_GetLinear;
  decltype(&OSRExportToWkt) SRS_ExportToWkt;
  decltype(&OSRIsGeographic) SRS_IsGeographic;
  decltype(&OSRGetName) SRS_GetName;

  // GDAL's last error message, or the fallback when it gave none.
  std::string LastError(const std::string& fallback) const;
  // The whole of a file of GDAL's virtual file systems ("/vsizip/book.xlsx/xl/workbook.xml");
  // false when it cannot be read.
  bool ReadVirtualFile(const std::string& path, std::string& bytes) const;
};

// The API, loaded and every driver registered on first use; throws EGdalError when the library
// or one of its functions is missing (and again on every later call).
const TGdalApi& Gdal();

// A dataset opened by GDALOpenEx, closed with it.
struct TGdalDatasetCloser {
  void operator()(void* dataset) const;
};
using TGdalDataset = std::unique_ptr<void, TGdalDatasetCloser>;

// A feature of a layer, destroyed with it.
struct TGdalFeatureDestroyer {
  void operator()(OGRFeatureH feature) const;
};
using TGdalFeature = std::unique_ptr<std::remove_pointer_t<OGRFeatureH>, TGdalFeatureDestroyer>;

// A geometry made by GDAL for the caller, destroyed with it.
struct TGdalGeometryDestroyer {
  void operator()(OGRGeometryH geometry) const;
};
using TGdalGeometry = std::unique_ptr<std::remove_pointer_t<OGRGeometryH>, TGdalGeometryDestroyer>;

// A text GDAL allocated (a WKT export), freed with it; empty for none.
std::string TakeGdalText(char* text);

}  // namespace platform
