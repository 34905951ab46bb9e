#pragma once
// The feature loop shared by the tests' GDAL writers (DXF files, GIS layers): one feature of a
// layer being written, its geometry given as WKT.

#include <gdal.h>
#include <ogr_api.h>

#include <functional>
#include <string>

namespace testsupport {

// Adds a feature to the layer with the WKT's geometry (none when the text is empty) and the
// fields fill sets. On a WKT that is no geometry, or a feature GDAL cannot write, closes the
// dataset and throws std::runtime_error.
void WriteGdalFeature(GDALDatasetH dataset, OGRLayerH layer, const std::string& wkt,
                      const std::function<void(OGRFeatureH)>& fill);

}  // namespace testsupport
