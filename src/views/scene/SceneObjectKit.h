#pragma once
// The pieces the scene objects of the model are made of: colour meshes (a colour and alpha per
// vertex), meshes in a library material, polylines and segment sets, and flat texts, each made
// as a new last child of a node. The builders of bodies, sources, fields and diagrams only put
// these together.
//
// Plain C++: no Qt, no OpenGL.

#include <cstdint>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"
#include "views/scene/SceneGraph.h"

// Colours of the scene objects: Windows values, red in the low byte.
namespace scenecolor {
inline constexpr std::int32_t kBlack = 0x000000;
inline constexpr std::int32_t kRed = 0x0000FF;
inline constexpr std::int32_t kYellow = 0x00FFFF;
inline constexpr std::int32_t kAqua = 0xFFFF00;
inline constexpr std::int32_t kBlue = 0xFF0000;
inline constexpr std::int32_t kGreen = 0x008000;
inline constexpr std::int32_t kPurple = 0x800080;
inline constexpr std::int32_t kGrey = 0x808080;
inline constexpr std::int32_t kSilver = 0xC0C0C0;
inline constexpr std::int32_t kMagenta = 0xFF00FF;
inline constexpr std::int32_t kPaleGreen = 0xC0DCC0;
inline constexpr std::int32_t kWhite = 0xFFFFFF;
inline constexpr std::int32_t kLime = 0x00FF00;
inline constexpr std::int32_t kTeal = 0x808000;
inline constexpr std::int32_t kNavy = 0x800000;
// The system's colour of greyed-out text, as the desktop paints it.
inline constexpr std::int32_t kGrayText = 0x6D6D6D;
}  // namespace scenecolor

// An opaque colour of a Windows value.
TVector4f SceneColor(std::int32_t color);
// A direction or normal in single precision.
TVector3f ToSceneVector(const TXYZ& v);

// A mesh of triangles with a colour and alpha per vertex, blended by transparency.
TSceneNode* AddColorMesh(TSceneNode* parent, TTagObject tag, int nodeTag);
// A mesh of triangles in a library material (its colour and blending are the material's).
TSceneNode* AddMaterialMesh(TSceneNode* parent, const std::string& material, TTagObject tag, int nodeTag);
// One triangle, the three corners in the order given, all with the normal and colour.
void AddSceneTriangle(TMeshData& mesh, const TVector3f& a, const TVector3f& b, const TVector3f& c,
                      const TVector3f& normal, const TVector4f& color = {1, 1, 1, 1});

// A polyline (each node joined to the next) or a segment set (nodes taken in pairs) without node
// marks.
TSceneNode* AddSceneLines(TSceneNode* parent, TLineSplineMode mode, float width, const TVector4f& color,
                          bool antialiased, std::vector<TVector3f> nodes);

// A visible flat text at the position, scaled alike on all three axes.
TSceneNode* AddFlatText(TSceneNode* parent, const std::string& text, TSceneFontId font, const TVector4f& color,
                        TTextLayout layout, const TVector3f& position, float scale);
