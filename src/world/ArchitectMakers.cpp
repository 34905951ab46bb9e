// The world's makers of polyline and polygon objects from plane figures.

#include <exception>
#include <memory>
#include <string>

#include "core/CommonFunctions.h"
#include "core/Offsets.h"
#include "core/Triangulation.h"
#include "world/Architect.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolygonBody.h"

namespace {

// Tolerance of equal unit normals, per component.
constexpr double kSameNormalTolerance = 0.001;

// Fills the object's mesh with the triangles, each face turned to face along N.
void FillFacingMesh(TPolygonBody& object, const TASimpleTr& triangles, const TXYZ& N) {
  object.Faces.clear();
  object.Edges.clear();
  object.Verts.clear();
  for (const TSimpleTr& t : triangles) {
    TMyVertex* a = object.AddVertex(t[0], kVertexFree);
    TMyVertex* b = object.AddVertex(t[1], kVertexFree);
    TMyVertex* c = object.AddVertex(t[2], kVertexFree);
    TXYZ n = TriangleNormal(t[0], t[1], t[2]);
    NormalizeVector(n);
    if (SamePoint3D(n, N, kSameNormalTolerance)) {
      object.AddFace(a, b, c, kFaceSide);
    } else {
      object.AddFace(c, b, a, kFaceSide);
    }
  }
  object.UpdateGeometry();
}

}  // namespace

TPolygonBody* TWorld::AddPolygonBody(const TAXYZ& Poly, std::uint8_t tip, const TXYZ& normal) {
  if (tip != kPolygonSoundSurface) return nullptr;
  try {
    auto object = std::make_unique<TPolygonBody>();
    TAXYZ contour = Poly;
    CleanPolygon(contour);
    object->InitialPerimeter = contour;
    object->PLGBodyTip = kPolygonSoundSurface;
    object->ParentWorld = this;
    TASimpleTr triangles;
    TriangulatePolygon3D(normal, contour, triangles);
    if (!triangles.empty()) FillFacingMesh(*object, triangles, normal);
    if (object->Faces.empty()) return nullptr;
    WPolygonBodyes.push_back(std::move(object));
    TPolygonBody* added = WPolygonBodyes.back().get();
    added->Name = "#" + std::to_string(WPolygonBodyes.size());
    added->Visible = true;
    Saved = false;
    return added;
  } catch (const std::exception&) {
    return nullptr;
  }
}
