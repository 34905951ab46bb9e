/*
 * Builds the scene's named materials, paints the small built-in texture images and converts packed
 * colours. The library is made once, on first use, and is then read-only; FindSceneMaterial
 * searches it by name. A material refers to its texture by an enum value, which
 * BuiltInTextureImage turns into pixels when asked. The image painters start from a zeroed square
 * and set each pixel through PutPixel.
 */
#include "views/scene/SceneMaterials.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr TVector4f kZero{0, 0, 0, 0};

TVector4f Rgba(float r, float g, float b, float a) {
  return TVector4f{r, g, b, a};
}

// Fields that a builder does not set afterwards keep the defaults of TSceneMaterial; the library
// entry LibMaterial1 is nothing but those defaults and a name.
TSceneMaterial Named(std::string name) {
  TSceneMaterial m;
  m.Name = std::move(name);
  return m;
}

TSceneMaterial BodyMaterial() {
  TSceneMaterial m = Named("Body");
  m.FrontAmbient = m.FrontDiffuse = Rgba(0.851f, 0.529f, 0.102f, 0.6f);
  m.FrontEmission = Rgba(0.851f, 0.529f, 0.141f, 0.6f);
  m.BackDiffuse = Rgba(0.753f, 0.753f, 0.753f, 1);
  m.Blending = TSceneBlending::Transparency;
  return m;
}

TSceneMaterial RoomMaterial() {
  TSceneMaterial m = Named("Room");
  m.FrontAmbient = m.FrontDiffuse = Rgba(0.961f, 0.8f, 0.690f, 0.6f);
  m.FrontSpecular = Rgba(0, 0, 0, 0.143f);
  m.BackAmbient = m.BackDiffuse = m.BackEmission = m.BackSpecular = kZero;
  m.Blending = TSceneBlending::Transparency;
  m.FaceCulling = false;
  return m;
}

TSceneMaterial BodySelectedMaterial() {
  TSceneMaterial m = Named("BodySelected");
  m.FrontAmbient = m.FrontDiffuse = Rgba(0, 1, 1, 0.5f);
  m.FrontSpecular = Rgba(0, 1, 1, 0.1f);
  m.Blending = TSceneBlending::Transparency;
  return m;
}

// Shares Room's zero back colours, blending and disabled culling, so the two differ in their front
// colours.
TSceneMaterial RoomSelectedMaterial() {
  TSceneMaterial m = Named("RoomSelected");
  m.FrontAmbient = m.FrontDiffuse = m.FrontEmission = Rgba(0, 1, 0.498f, 0.5f);
  m.BackAmbient = m.BackDiffuse = m.BackEmission = m.BackSpecular = kZero;
  m.Blending = TSceneBlending::Transparency;
  m.FaceCulling = false;
  return m;
}

TSceneMaterial TransparentMaterial() {
  TSceneMaterial m = Named("Transparent");
  m.FrontAmbient = m.FrontDiffuse = m.FrontEmission = m.FrontSpecular = kZero;
  m.BackAmbient = m.BackDiffuse = m.BackEmission = m.BackSpecular = kZero;
  m.Blending = TSceneBlending::Transparency;
  return m;
}

// The flag and the colour belong together: with EmissionOnly set, UnlitColor returns this
// emission, for Floor (1, 0.498, 0, 1), instead of the diffuse colour.
TSceneMaterial EmissionMaterial(std::string name, TVector4f emission) {
  TSceneMaterial m = Named(std::move(name));
  m.FrontEmission = emission;
  m.EmissionOnly = true;
  return m;
}

TSceneMaterial ReliefMaterial() {
  TSceneMaterial m = Named("Relief");
  m.FrontAmbient = Rgba(0.325f, 0.341f, 0.310f, 0.8f);
  m.FrontDiffuse = Rgba(0.745f, 0.443f, 0.612f, 0.8f);
  m.FrontEmission = Rgba(0.922f, 0.753f, 0.341f, 0.8f);
  m.FrontShininess = 89;
  m.FrontSpecular = Rgba(0.2f, 0.184f, 0, 1);
  m.Blending = TSceneBlending::Transparency;
  return m;
}

TSceneMaterial RoadMaterial() {
  TSceneMaterial m = Named("Road");
  m.FrontAmbient = m.FrontDiffuse = Rgba(0.271f, 0.247f, 0.2f, 0.7f);
  m.FrontEmission = Rgba(0.388f, 0.380f, 0.310f, 0.794f);
  m.FrontSpecular = Rgba(0.255f, 0.224f, 0.2f, 0.7f);
  m.Blending = TSceneBlending::Transparency;
  return m;
}

TSceneMaterial LibMaterial() {
  TSceneMaterial m = Named("LibMaterial");
  m.Texture = TSceneTexture::Blank64;
  m.TextureEnabled = true;
  m.TextureNearest = true;
  return m;
}

TSceneMaterial ForestMaterial() {
  TSceneMaterial m = Named("forest");
  m.FrontAmbient = Rgba(0.576f, 0.859f, 0.439f, 0.413f);
  m.FrontDiffuse = Rgba(0.576f, 0.859f, 0.439f, 0.421f);
  m.FrontEmission = Rgba(0.576f, 0.859f, 0.439f, 0.413f);
  m.FrontSpecular = Rgba(0.576f, 0.859f, 0.439f, 0.6f);
  m.Blending = TSceneBlending::Transparency;
  m.Texture = TSceneTexture::Forest;
  m.TextureEnabled = true;
  return m;
}

// The plain and the selected entry differ only in name and alphas: diffuse 0.921 against 0.714,
// specular 0.849 against 0.865.
TSceneMaterial SurfaceSoundMaterial(std::string name, float diffuseAlpha, float specularAlpha) {
  TSceneMaterial m = Named(std::move(name));
  m.FrontDiffuse = Rgba(0.8f, 0.467f, 0.8f, diffuseAlpha);
  m.FrontSpecular = Rgba(0, 0, 0, specularAlpha);
  m.Blending = TSceneBlending::Transparency;
  return m;
}

TSceneMaterial HatchMaterial() {
  TSceneMaterial m = Named("Hatch1");
  m.FrontDiffuse = Rgba(0.831f, 0.8f, 0.8f, 1);
  m.Blending = TSceneBlending::Transparency;
  m.Texture = TSceneTexture::Hatch;
  m.TextureEnabled = true;
  return m;
}

// Names must stay distinct, since FindSceneMaterial stops at the first match and a later duplicate
// could not be reached by name.
std::vector<TSceneMaterial> MakeLibrary() {
  return {BodyMaterial(),
          RoomMaterial(),
          BodySelectedMaterial(),
          RoomSelectedMaterial(),
          TransparentMaterial(),
          EmissionMaterial("Floor", Rgba(1, 0.498f, 0, 1)),
          EmissionMaterial("FloorSelected", Rgba(0.3f, 0.3f, 1, 1)),
          ReliefMaterial(),
          RoadMaterial(),
          LibMaterial(),
          ForestMaterial(),
          SurfaceSoundMaterial("SurfaceSound", 0.921f, 0.849f),
          SurfaceSoundMaterial("SurfaceSoundSelected", 0.714f, 0.865f),
          Named("LibMaterial1"),
          HatchMaterial()};
}

void PutPixel(TSceneImage& image, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  // Rows are stored one after another at four bytes a pixel: x = 3, y = 2 in a 16-wide image gives
  // (2 * 16 + 3) * 4 = 140. There is no range check, so x and y must lie inside the image.
  const std::size_t i = (static_cast<std::size_t>(y) * image.Width + x) * 4;
  image.Rgba[i] = r;
  image.Rgba[i + 1] = g;
  image.Rgba[i + 2] = b;
  image.Rgba[i + 3] = a;
}

TSceneImage SizedImage(int side) {
  TSceneImage image;
  image.Width = image.Height = side;
  // Zero bytes make every pixel transparent black; a side of 64 takes 16384 bytes. Blank64 is
  // returned in just this state.
  image.Rgba.assign(static_cast<std::size_t>(side) * side * 4, 0);
  return image;
}

// Tree crowns seen from above: white ground (the material's colour shows as it is) with
// darker round spots on a staggered 8-pixel raster.
TSceneImage ForestPattern() {
  constexpr int kSide = 16;
  TSceneImage image = SizedImage(kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // Rows 0 to 7 have their spot at column 4 and rows 8 to 15 at column 12, which gives the
      // stagger.
      const int cx = (y / 8) % 2 == 0 ? 4 : 12;
      // Distance is measured around the tile's edge, so x = 15 is 5 from column 4, not 11. This
      // lets a spot carry on across the seam if its radius is made larger.
      const int dx = std::min(std::abs(x - cx), kSide - std::abs(x - cx));
      const int dy = (y % 8) - 4;
      // An offset of (2, 1) gives 5 and is inside, while (2, 2) gives 8 and (3, 0) gives 9, both
      // outside. Each spot is thus a 5 by 5 square without its corners.
      const bool crown = dx * dx + dy * dy <= 7;
      if (crown)
        PutPixel(image, x, y, 140, 190, 120, 255);
      else
        PutPixel(image, x, y, 255, 255, 255, 255);
    }
  }
  return image;
}

// Dark diagonal lines every 8 pixels on white.
TSceneImage HatchPattern() {
  // The side must be a multiple of the 8-pixel spacing for the diagonals to meet when the tile
  // repeats.
  constexpr int kSide = 16;
  TSceneImage image = SizedImage(kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // In row 3 the dark pixels are at columns 5 and 13, where the sums are 8 and 16.
      if ((x + y) % 8 == 0)
        PutPixel(image, x, y, 64, 64, 64, 255);
      else
        PutPixel(image, x, y, 255, 255, 255, 255);
    }
  }
  return image;
}

}  // namespace

const std::vector<TSceneMaterial>& SceneMaterialLibrary() {
  // The list never changes after this, so references to it and pointers from FindSceneMaterial
  // stay valid until static objects are destroyed at program exit.
  static const std::vector<TSceneMaterial> library = MakeLibrary();
  return library;
}

// The match is exact and case-sensitive: "forest" is found, "Forest" gives null.
const TSceneMaterial* FindSceneMaterial(std::string_view name) {
  for (const TSceneMaterial& m : SceneMaterialLibrary())
    if (m.Name == name) return &m;
  return nullptr;
}

TVector4f UnlitColor(const TSceneMaterial& material) {
  return material.EmissionOnly ? material.FrontEmission : material.FrontDiffuse;
}

TSceneImage BuiltInTextureImage(TSceneTexture texture) {
  switch (texture) {
    case TSceneTexture::Blank64:
      return SizedImage(64);
    case TSceneTexture::Forest:
      return ForestPattern();
    case TSceneTexture::Hatch:
      return HatchPattern();
    case TSceneTexture::None:
    case TSceneTexture::File:
      break;
  }
  // None and File have no built-in pixels and get a default-constructed image, so callers must
  // expect one without a picture.
  return {};
}

// Red is the lowest byte, then green, then blue; the top byte is ignored. For example 0xFF8000
// gives red 0, green 128 / 255 = 0.502 and blue 1. Alpha is passed on without clamping.
TVector4f ColorWithAlpha(std::int32_t color, double alpha) {
  return TVector4f{static_cast<float>(color & 255) / 255.0f, static_cast<float>((color >> 8) & 255) / 255.0f,
                   static_cast<float>((color >> 16) & 255) / 255.0f, static_cast<float>(alpha)};
}
