/*
 * Derives one real side of a picture from the other through Ratio, with shared templates serving
 * both raster classes.
 */
#include "world/RasterSizes.h"

#include "world/Rasters.h"

namespace {

template <class Raster>
void WidthFromHeight(Raster& raster) {
  // With Ratio 0.5, a height of 10 gives a width of 20.
  if (raster.Ratio != 0) raster.RealWidth = raster.RealHeight / raster.Ratio;
}

template <class Raster>
void HeightFromWidth(Raster& raster) {
  raster.RealHeight = raster.RealWidth * raster.Ratio;
}

}  // namespace

void ChangeHeight(TTexture& texture) { WidthFromHeight(texture); }
void ChangeWidth(TTexture& texture) { HeightFromWidth(texture); }
void ChangeHeight(TGLSRaster& raster) { WidthFromHeight(raster); }
void ChangeWidth(TGLSRaster& raster) { HeightFromWidth(raster); }
