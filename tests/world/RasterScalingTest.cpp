// Scaling rasters and textures to a measured length: both sizes by the ratio, nothing for a zero
// length on either side.
#include <gtest/gtest.h>

#include "world/RasterScaling.h"
#include "world/Rasters.h"

namespace {

struct TScaleCase {
  double cur;
  double next;
  double width;
  double height;
};

const TScaleCase kCases[] = {{50, 100, 80, 60}, {100, 25, 10, 7.5}, {0, 100, 40, 30}, {50, 0, 40, 30}};

TEST(RasterScaling, ARasterAndATextureScaleBothSizesByTheRatioAndAZeroLengthChangesNothing) {
  for (const TScaleCase& c : kCases) {
    SCOPED_TRACE(c.cur);
    TGLSRaster raster("plan.png", nullptr);
    raster.RealWidth = 40;
    raster.RealHeight = 30;
    Rescale(raster, c.cur, c.next);
    EXPECT_DOUBLE_EQ(raster.RealWidth, c.width);
    EXPECT_DOUBLE_EQ(raster.RealHeight, c.height);
    TTexture texture("plan.png", nullptr);
    texture.RealWidth = 40;
    texture.RealHeight = 30;
    Rescale(texture, c.cur, c.next);
    EXPECT_DOUBLE_EQ(texture.RealWidth, c.width);
    EXPECT_DOUBLE_EQ(texture.RealHeight, c.height);
  }
}

}  // namespace
