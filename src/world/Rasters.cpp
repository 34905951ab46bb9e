#include "world/Rasters.h"

namespace {

constexpr double kTextureAlfa = 0.8;
constexpr double kSceneRasterAlfa = 0.7;

}  // namespace

TTexture::TTexture(const std::string& aFileName, TWorld* World)
    : ParentWorld(World), Alfa(kTextureAlfa), FileName(aFileName) {
  Visible = true;
  Selected = false;
}

TGLSRaster::TGLSRaster(const std::string& aFileName, TWorld* World)
    : FileName(aFileName), ParentWorld(World), Alfa(kSceneRasterAlfa) {
  Visible = true;
}
