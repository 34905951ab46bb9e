/*
 * Does the placement arithmetic of the two picture classes. For a texture, TakePictureSize has to
 * run before LayOverWorld, which needs Ratio for the height; CalcCorners then derives the
 * remaining corners from DownLeft and the real size.
 */
#include "world/Rasters.h"

#include "core/Transforms.h"
#include "core/VectorMath.h"
#include "world/Architect.h"

namespace {

constexpr double kTextureAlfa = 0.8;
constexpr double kSceneRasterAlfa = 0.7;

}  // namespace

TTexture::TTexture(const std::string& aFileName, TWorld* World)
    : ParentWorld(World), Alfa(kTextureAlfa), FileName(aFileName) {
  Visible = true;
  Selected = false;
}

TTexture::~TTexture() {
  // The fields are still alive here, so the hook can read the texture it is given.
  if (OnDestroy) OnDestroy(*this);
}

void TTexture::ShiftRaster(const TXYZ& Shift) {
  // The other three corners keep their old values until CalcCorners runs again.
  DownLeft = AddXYZ(DownLeft, Shift);
}

void TTexture::CalcCorners() {
  UpLeft = AddXYZ(DownLeft, MakeXYZ(0, RealHeight, 0));
  DownRight = AddXYZ(DownLeft, MakeXYZ(RealWidth, 0, 0));
  UpRight = AddXYZ(DownLeft, MakeXYZ(RealWidth, RealHeight, 0));
  if (Ang.z == 0) return;
  UpLeft = RotatePointAround(UpLeft, DownLeft, 0, 0, Ang.z);
  UpRight = RotatePointAround(UpRight, DownLeft, 0, 0, Ang.z);
  DownRight = RotatePointAround(DownRight, DownLeft, 0, 0, Ang.z);
}

void TTexture::TakePictureSize(int width, int height) {
  RasterWidth = width;
  RasterHeight = height;
  if (width > 0) Ratio = static_cast<double>(height) / width;
}

void TTexture::LayOverWorld(double z) {
  // A non-zero width set below ends the unplaced state, so later calls change nothing.
  if (!Unplaced() || ParentWorld == nullptr) return;
  const auto& box = ParentWorld->BoundBox;
  RealWidth = box[1].x - box[0].x;
  RealHeight = RealWidth * Ratio;
  DownLeft = MakeXYZ(box[0].x, box[0].y, z);
}

TGLSRaster::TGLSRaster(const std::string& aFileName, TWorld* World)
    : FileName(aFileName), ParentWorld(World), Alfa(kSceneRasterAlfa) {
  Visible = true;
}

void TGLSRaster::ShiftRaster(const TXYZ& Shift) {
  Centroid = AddXYZ(Centroid, Shift);
}
