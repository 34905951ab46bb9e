#pragma once
// Raster underlays of a world: the large underlay TTexture (the world's list BigTextures), the
// scene raster TGLSRaster (the list Textures), and the raster elements of a project file whose
// picture could not be found, which the world keeps so that saving writes them back unchanged.
//
// Only what the project file needs of them is here; the pictures themselves are read by the
// views that draw them.

#include <cstdint>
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
  const char* ClassName() const override { return "TTexture"; }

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
  // The shift and rotate dialog of this raster for the world's active view; a failure is told,
  // never thrown on.
  void ManageShift();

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
