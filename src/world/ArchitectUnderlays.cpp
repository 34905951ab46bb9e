// The world's coordinate grids and rasters: adding, deleting and copying them into another
// world.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "platform/BmpImage.h"
#include "platform/JpegImage.h"
#include "world/Architect.h"

namespace {

constexpr const char* kMainNetName = "Основная сетка";
constexpr const char* kNetNamePrefix = "Сетка #";
// A grid at height 0 is lifted a little so that it is drawn above a flat relief.
constexpr double kNetLiftOverZero = 0.1;

void LiftOffZero(TNetOptions& options) {
  if (options.NetMin.z == 0) options.NetMin.z = kNetLiftOverZero;
}

// A scene raster lies a little above the zero height, so that it is drawn over a flat relief.
constexpr double kSceneRasterLift = 0.1;

std::string UpperCaseAscii(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// The picture's size in pixels from its file header, by the extension in upper case. False for
// a picture whose size cannot be read; an extension of no supported kind is refused.
bool ReadPictureSize(const std::string& fileName, int& width, int& height, TEditOutcome& outcome) {
  const std::string ext = std::filesystem::path(fileName).extension().string();
  const std::string upper = UpperCaseAscii(ext);
  if (upper == ".JPG" || upper == ".JPEG") {
    platform::JpegSize size;
    if (!platform::ReadJpegSize(fileName, size)) return false;
    width = size.Width;
    height = size.Height;
    return true;
  }
  if (upper == ".BMP") {
    platform::BmpSize size;
    if (!platform::ReadBmpSize(fileName, size)) return false;
    width = size.Width;
    height = size.Height;
    return true;
  }
  // The message has always shown a dot of its own before the extension's.
  outcome.Refuse("Файлы с расширением \"." + ext + "\" не поддерживаются!");
  return false;
}

// Takes the object out of the owning list and frees it, after the purge path let go of it.
template <typename T>
bool DeleteOwned(TWorld& world, std::vector<std::unique_ptr<T>>& list, const T* object) {
  const auto it = std::find_if(list.begin(), list.end(), [object](const auto& p) { return p.get() == object; });
  if (object == nullptr || it == list.end()) return false;
  world.ForgetObjects({object});
  list.erase(it);
  world.Saved = false;
  return true;
}

}  // namespace

TCoordNet* TWorld::AddCoordNet(const TNetOptions& Options) {
  auto net = std::make_unique<TCoordNet>(Options.NetMin, 0);
  net->Name = Nets.empty() ? kMainNetName : kNetNamePrefix + std::to_string(Nets.size() + 1);
  net->ParentWorld = this;
  net->NetOptions = Options;
  LiftOffZero(net->NetOptions);
  net->NetOptions.NetLen.x -= Options.NetMin.x;
  net->NetOptions.NetLen.y -= Options.NetMin.y;
  Nets.push_back(std::move(net));
  Saved = false;
  return Nets.back().get();
}

TCoordNet* TWorld::AddCoordNet(const TXYZ& fZeroPoint, double fAngle) {
  auto net = std::make_unique<TCoordNet>(fZeroPoint, fAngle);
  LiftOffZero(net->NetOptions);
  if (Nets.empty()) {
    net->Name = kMainNetName;
    net->NetAngle = 0;
  } else {
    net->Name = kNetNamePrefix + std::to_string(Nets.size() + 1);
  }
  net->ParentWorld = this;
  Nets.push_back(std::move(net));
  return Nets.back().get();
}

TEditOutcome TWorld::DeleteCoordNet(TCoordNet* Net) {
  if (!Nets.empty() && Nets.front().get() == Net)
    return TEditOutcome::Refused("Нельзя удалить основную сетку! Можно выключить её видимость.");
  return {DeleteOwned(*this, Nets, Net), {}};
}

// ---- Rasters ---------------------------------------------------------------------------------

TGLSRaster* TWorld::AddGLSRaster(const std::string& aFileName, TEditOutcome& outcome) {
  std::error_code error;
  if (!std::filesystem::exists(aFileName, error)) {
    // The message has always lacked its closing quotation mark.
    outcome.Refuse("Файл подложки: \"" + aFileName + " не найден!");
    return nullptr;
  }
  int width = 0;
  int height = 0;
  if (!ReadPictureSize(aFileName, width, height, outcome) || width <= 0 || height <= 0) {
    outcome.done = false;
    return nullptr;
  }
  auto raster = std::make_unique<TGLSRaster>(aFileName, this);
  raster->ParentWorld = this;
  raster->FileName = aFileName;
  raster->RasterWidth = width;
  raster->RasterHeight = height;
  raster->Ratio = static_cast<double>(height) / width;
  raster->RealWidth = BoundDelta;
  raster->RealHeight = raster->RealWidth * raster->Ratio;
  raster->NoImageFile = false;
  raster->Loaded = true;
  raster->Centroid = MakeXYZ(BoundBox[0].x + BoundDelta / 2, BoundBox[0].y + BoundDelta / 2,
                             WorldZeroHeight + kSceneRasterLift);
  raster->DownLeft = MakeXYZ(raster->Centroid.x - raster->RealWidth / 2,
                             raster->Centroid.y - raster->RealHeight / 2, kSceneRasterLift);
  raster->Ang = MakeXYZ(0, 0, 0);
  raster->Visible = true;
  Textures.push_back(std::move(raster));
  Saved = false;
  return Textures.back().get();
}

bool TWorld::DeleteGLSRaster(TGLSRaster* raster) {
  return DeleteOwned(*this, Textures, raster);
}

bool TWorld::DeleteTexture(TTexture* raster) {
  if (!DeleteOwned(*this, BigTextures, raster)) return false;
  ReBuildMirrors();
  return true;
}

TGLSRaster* TWorld::ExportGLSRaster(const TGLSRaster* raster, TWorld* OtherWorld, TEditOutcome& outcome) {
  if (raster == nullptr || OtherWorld == nullptr) return nullptr;
  TGLSRaster* copy = OtherWorld->AddGLSRaster(raster->FileName, outcome);
  if (copy == nullptr) return nullptr;
  copy->RasterWidth = raster->RasterWidth;
  copy->RasterHeight = raster->RasterHeight;
  if (copy->RasterWidth != 0) copy->Ratio = static_cast<double>(copy->RasterHeight) / copy->RasterWidth;
  copy->RealWidth = raster->RealWidth;
  copy->RealHeight = copy->RealWidth * copy->Ratio;
  copy->NoImageFile = false;
  copy->Loaded = true;
  copy->Centroid = raster->Centroid;
  copy->DownLeft = raster->DownLeft;
  copy->Ang = raster->Ang;
  copy->Alfa = raster->Alfa;
  copy->Visible = raster->Visible;
  return copy;
}

TTexture* TWorld::ExportTexture(const TTexture* raster, TWorld* OtherWorld) {
  if (raster == nullptr || OtherWorld == nullptr) return nullptr;
  auto copy = std::make_unique<TTexture>(raster->FileName, OtherWorld);
  copy->RasterWidth = raster->RasterWidth;
  copy->RasterHeight = raster->RasterHeight;
  if (copy->RasterWidth != 0) copy->Ratio = static_cast<double>(copy->RasterHeight) / copy->RasterWidth;
  copy->RealWidth = raster->RealWidth;
  copy->RealHeight = raster->RealHeight;
  copy->DownLeft = raster->DownLeft;
  copy->Ang = raster->Ang;
  copy->Alfa = raster->Alfa;
  copy->Visible = raster->Visible;
  OtherWorld->BigTextures.push_back(std::move(copy));
  return OtherWorld->BigTextures.back().get();
}

TTexture* TWorld::GetTextureFromFile(const std::string& FileName) {
  // A large underlay belongs with the other large underlays, not among the scene rasters.
  BigTextures.push_back(std::make_unique<TTexture>(FileName, this));
  return BigTextures.back().get();
}
