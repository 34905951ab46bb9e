#pragma once
// Raster underlays of a world: the large underlay TTexture (the world's list BigTextures), the
// scene raster TGLSRaster (the list Textures), and the raster elements of a project file whose
// picture could not be found, which the world keeps so that saving writes them back unchanged.
//
// The model keeps the pictures' sizes, placement and corners; the pictures themselves are read
// and turned into textures by the views that draw them, which hear of an underlay's end through
// OnDestroy.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/GeometryTypes.h"
#include "core/WorldBasis.h"

class TWorld;

// A picture laid under the model as a textured quadrilateral.
class TTexture : public TWorldBasis {
 public:
  // A visible underlay of the picture file for the world, not placed yet (size 0), opacity 0.8.
  // The creator enters it into a list of the world.
  TTexture(const std::string& aFileName, TWorld* World);
  // Tells OnDestroy first.
  ~TTexture() override;
  TTexture(const TTexture&) = delete;
  TTexture& operator=(const TTexture&) = delete;
  const char* ClassName() const override { return "TTexture"; }

  // Adds the shift to DownLeft.
  void ShiftRaster(const TXYZ& Shift);
  // UpLeft, DownRight and UpRight from DownLeft and the real size, turned about DownLeft by
  // Ang.z degrees when that is not 0; the drawing recomputes them every time.
  void CalcCorners();
  // The picture's size in pixels as read: Ratio follows when the width is above 0.
  void TakePictureSize(int width, int height);
  // Whether the underlay still waits for its first placement (both real sizes 0).
  bool Unplaced() const { return RealWidth == 0 && RealHeight == 0; }
  // Lays an unplaced underlay over its world once the picture's size is known: as wide as the
  // world's box, as high as Ratio says, its lower left corner at the box's lowest x and y at
  // height z. A placed underlay (or one without a world) stays where it is.
  void LayOverWorld(double z);

  // The views' hook: told when the underlay is freed, so that its textures go with it.
  std::function<void(const TTexture&)> OnDestroy;
  // Kept with the underlay; no operation reads them.
  std::uint32_t id = 0;
  std::uintptr_t Context = 0;
  std::array<int, 4> TexRect{};
  bool UseMinFilter = false;
  bool UseMagFilter = false;
  // A texture of the picture was built in some rendering context.
  bool Inited = false;
  // The three corners the drawing computes from DownLeft.
  TXYZ UpLeft;
  TXYZ UpRight;
  TXYZ DownRight;

  TWorld* ParentWorld = nullptr;
  // The picture's size in pixels and its height to width ratio.
  std::int32_t RasterWidth = 0;
  std::int32_t RasterHeight = 0;
  double Ratio = 0;
  double Alfa = 0;
  std::string FileName;
  // Size in the world, metres; both 0 while the underlay is not placed.
  double RealWidth = 0;
  double RealHeight = 0;
  // Rotation in degrees; only z, the turn about the vertical through DownLeft, is used.
  TXYZ Ang;
  // The placement point, the lower left corner.
  TXYZ DownLeft;
};

// A picture plane of the scene, placed by its centre.
class TGLSRaster : public TWorldBasis {
 public:
  // A visible raster of the picture file for the world, opacity 0.7, centred at the origin.
  TGLSRaster(const std::string& aFileName, TWorld* World);
  const char* ClassName() const override { return "TGLSRaster"; }

  // Adds the shift to the placement point, the Centroid.
  void ShiftRaster(const TXYZ& Shift);
  // After the centre was edited: the scene window places the plane from Centroid at its next
  // rebuild, so nothing is recomputed here.
  void ChangePosition() {}

  std::string FileName;
  // The picture could not be read / has been read.
  bool NoImageFile = true;
  bool Loaded = false;
  TWorld* ParentWorld = nullptr;
  double Alfa = 0;
  TXYZ DownLeft;
  TXYZ Centroid;
  TXYZ Ang;
  std::int32_t RasterWidth = 0;
  std::int32_t RasterHeight = 0;
  double RealWidth = 0;
  double RealHeight = 0;
  double Ratio = 0;
};

// A raster element of a project file whose picture was found nowhere: the section it stood in,
// its own name and the texts of its children in order, written back as they were.
struct TUnresolvedRaster {
  std::string Section;
  std::string Kind;
  std::vector<std::pair<std::string, std::string>> Texts;
};
