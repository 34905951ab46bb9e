/*
 * Builds the mesh, line and text nodes of scene objects. The node functions ask the parent for a
 * new child of the wanted kind, fill in its data and return it, so the parent must not be null.
 * The mesh functions add no triangles themselves; AddSceneTriangle puts them into the mesh data
 * afterwards.
 */
#include "views/scene/SceneObjectKit.h"

#include <utility>

TVector4f SceneColor(std::int32_t color) {
  return ColorWithAlpha(color, 1);
}

TVector3f ToSceneVector(const TXYZ& v) {
  return MakeVector3f(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}

TSceneNode* AddColorMesh(TSceneNode* parent, TTagObject tag, int nodeTag) {
  TSceneNode* mesh = parent->AddNewChild(TSceneNodeKind::Mesh);
  mesh->TagObject = tag;
  mesh->Tag = nodeTag;
  TMeshData& data = mesh->Mesh();
  data.VertexMode = TMeshVertexMode::VNC;
  data.Blending = TSceneBlending::Transparency;
  return mesh;
}

TSceneNode* AddMaterialMesh(TSceneNode* parent, const std::string& material, TTagObject tag, int nodeTag) {
  TSceneNode* mesh = parent->AddNewChild(TSceneNodeKind::Mesh);
  mesh->TagObject = tag;
  mesh->Tag = nodeTag;
  TMeshData& data = mesh->Mesh();
  data.VertexMode = TMeshVertexMode::VN;
  data.MaterialName = material;
  // The blending is copied once, so a later change of MaterialName does not update it. An unknown
  // name is still stored, and the blending keeps its default.
  if (const TSceneMaterial* m = FindSceneMaterial(material)) data.Blending = m->Blending;
  return mesh;
}

// The normal is not worked out from the corners; the caller must pass one that suits their order.
void AddSceneTriangle(TMeshData& mesh, const TVector3f& a, const TVector3f& b, const TVector3f& c,
                      const TVector3f& normal, const TVector4f& color) {
  mesh.AddTriangle({a, normal, color}, {b, normal, color}, {c, normal, color});
}

TSceneNode* AddSceneLines(TSceneNode* parent, TLineSplineMode mode, float width, const TVector4f& color,
                          bool antialiased, std::vector<TVector3f> nodes) {
  TSceneNode* lines = parent->AddNewChild(TSceneNodeKind::Lines);
  TLinesData& data = lines->Lines();
  data.SplineMode = mode;
  data.NodesAspect = TLineNodesAspect::Invisible;
  data.LineWidth = width;
  data.LineColor = color;
  data.Antialiased = antialiased;
  // The list was taken by value, so moving it here avoids a second copy.
  data.Nodes = std::move(nodes);
  return lines;
}

TSceneNode* AddFlatText(TSceneNode* parent, const std::string& text, TSceneFontId font, const TVector4f& color,
                        TTextLayout layout, const TVector3f& position, float scale) {
  TSceneNode* label = parent->AddNewChild(TSceneNodeKind::FlatText);
  TTextData& data = label->Text();
  data.Text = text;
  data.Font = font;
  data.Color = color;
  data.Layout = layout;
  label->Position = position;
  label->Scale = MakeVector3f(scale, scale, scale);
  label->Visible = true;
  return label;
}
