/*
 * Creates one feature in an open GDAL layer from a WKT geometry and a callback that sets its
 * fields. The feature is destroyed on both failure paths and on success, while the dataset is
 * closed only on failure. A caller therefore closes the dataset itself after normal returns and
 * must not touch it after an exception.
 */
#include "support/GdalFeatures.h"

#include <stdexcept>

#include "support/GdalLibrary.h"

namespace testsupport {
namespace {

class GdalFeatureApi {
 public:
  static const GdalFeatureApi& Get() {
    static const GdalFeatureApi gdal;
    return gdal;
  }

  decltype(&GDALClose) Close;
  decltype(&OGR_L_GetLayerDefn) L_GetLayerDefn;
  decltype(&OGR_L_CreateFeature) L_CreateFeature;
  decltype(&OGR_F_Create) F_Create;
  decltype(&OGR_F_Destroy) F_Destroy;
  decltype(&OGR_F_SetGeometryDirectly) F_SetGeometryDirectly;
  decltype(&OGR_G_CreateFromWkt) G_CreateFromWkt;

 private:
  GdalFeatureApi() {
    BindGdal(Close, "GDALClose");
    BindGdal(L_GetLayerDefn, "OGR_L_GetLayerDefn");
    BindGdal(L_CreateFeature, "OGR_L_CreateFeature");
    BindGdal(F_Create, "OGR_F_Create");
    BindGdal(F_Destroy, "OGR_F_Destroy");
    BindGdal(F_SetGeometryDirectly, "OGR_F_SetGeometryDirectly");
    BindGdal(G_CreateFromWkt, "OGR_G_CreateFromWkt");
  }
};

}  // namespace

void WriteGdalFeature(GDALDatasetH dataset, OGRLayerH layer, const std::string& wkt,
                      const std::function<void(OGRFeatureH)>& fill) {
  const GdalFeatureApi& gdal = GdalFeatureApi::Get();
  OGRFeatureH feature = gdal.F_Create(gdal.L_GetLayerDefn(layer));
  if (!wkt.empty()) {
    OGRGeometryH geometry = nullptr;
    // GDAL moves this pointer forward as it parses but does not change the characters, hence the
    // const_cast on a separate pointer.
    char* text = const_cast<char*>(wkt.c_str());
    if (gdal.G_CreateFromWkt(&text, nullptr, &geometry) != OGRERR_NONE) {
      gdal.F_Destroy(feature);
      gdal.Close(dataset);
      throw std::runtime_error("no geometry: " + wkt);
    }
    // The feature takes ownership of the geometry, so it is not destroyed separately.
    gdal.F_SetGeometryDirectly(feature, geometry);
  }
  fill(feature);
  const OGRErr written = gdal.L_CreateFeature(layer, feature);
  // CreateFeature does not take the feature over, so it is released before the result is examined.
  gdal.F_Destroy(feature);
  if (written != OGRERR_NONE) {
    gdal.Close(dataset);
    throw std::runtime_error("GDAL cannot write " + wkt);
  }
}

}  // namespace testsupport
