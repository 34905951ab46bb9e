/*
 * Stretches a picture's real width and height by one common factor, so its proportions survive.
 */
#include "world/RasterScaling.h"

#include "world/Rasters.h"

namespace {

void ScaleRealSize(double& width, double& height, double CurDist, double NewDist) {
  if (CurDist == 0 || NewDist == 0) return;
  // Measured 4, true 10: k is 2.5 and 20 by 8 becomes 50 by 20.
  const double k = NewDist / CurDist;
  width *= k;
  height *= k;
}

}  // namespace

void Rescale(TGLSRaster& raster, double CurDist, double NewDist) {
  ScaleRealSize(raster.RealWidth, raster.RealHeight, CurDist, NewDist);
}

void Rescale(TTexture& texture, double CurDist, double NewDist) {
  ScaleRealSize(texture.RealWidth, texture.RealHeight, CurDist, NewDist);
}
