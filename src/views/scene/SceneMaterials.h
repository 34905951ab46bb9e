#pragma once
// The material library of a scene window: the fifteen named materials every scene window holds,
// as one constant table, with the small textures three of them carry, and the colour a material
// is drawn in. Scene lighting is off in this program, so a material shows unlit: in its front
// diffuse colour and alpha, or in its emission colour when it sets only emission ("Floor",
// "FloorSelected").
//
// Plain C++: no Qt, no OpenGL. The renderer uploads the textures.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "views/scene/SceneMath.h"

// How a material blends with what is behind it.
enum class TSceneBlending : std::uint8_t {
  Opaque,
  // Source alpha and one minus source alpha.
  Transparency,
};

// The picture a material carries.
enum class TSceneTexture : std::uint8_t {
  None,
  // A blank 64 x 64 RGBA picture (nothing painted: every byte 0), nearest filtering.
  Blank64,
  // The small tiled foliage pattern of forest areas.
  Forest,
  // A diagonal hatch.
  Hatch,
  // A picture file named by the object (a raster underlay).
  File,
};

struct TSceneMaterial {
  std::string Name;
  TVector4f FrontAmbient{0.2f, 0.2f, 0.2f, 1};
  TVector4f FrontDiffuse{0.8f, 0.8f, 0.8f, 1};
  TVector4f FrontEmission{0, 0, 0, 1};
  TVector4f FrontSpecular{0, 0, 0, 1};
  float FrontShininess = 0;
  TVector4f BackAmbient{0.2f, 0.2f, 0.2f, 1};
  TVector4f BackDiffuse{0.8f, 0.8f, 0.8f, 1};
  TVector4f BackEmission{0, 0, 0, 1};
  TVector4f BackSpecular{0, 0, 0, 1};
  TSceneBlending Blending = TSceneBlending::Opaque;
  // Back faces are not drawn unless this is cleared.
  bool FaceCulling = true;
  // Only the emission colour is set: the material shows in it.
  bool EmissionOnly = false;
  TSceneTexture Texture = TSceneTexture::None;
  // The picture multiplies the colour (else it replaces it).
  bool TextureModulate = true;
  bool TextureEnabled = false;
  // Nearest filtering (else linear).
  bool TextureNearest = false;
};

// The library of every scene window, in the form's order: "Body", "Room", "BodySelected",
// "RoomSelected", "Transparent", "Floor", "FloorSelected", "Relief", "Road", "LibMaterial",
// "forest", "SurfaceSound", "SurfaceSoundSelected", "LibMaterial1", "Hatch1".
const std::vector<TSceneMaterial>& SceneMaterialLibrary();
// The library material of that name, or null.
const TSceneMaterial* FindSceneMaterial(std::string_view name);

// The colour a material is drawn in with scene lighting off.
TVector4f UnlitColor(const TSceneMaterial& material);

// A picture as RGBA bytes, row by row from the top.
struct TSceneImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Rgba;
};
// The picture of a built-in texture kind (empty for None and File).
TSceneImage BuiltInTextureImage(TSceneTexture texture);

// A Windows colour value (red in the low byte) with a separate alpha, as the scene draws it.
TVector4f ColorWithAlpha(std::int32_t color, double alpha);
