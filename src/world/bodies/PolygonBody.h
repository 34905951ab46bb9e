#pragma once
// A polygon object of a world: a flat or draped area held as its own small triangle mesh, the
// outline of a forest, an area on the relief or the surface of an area noise source.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/EditOutcome.h"
#include "core/GeometryTypes.h"
#include "core/WorldBasis.h"

class TWorld;
class TBody;
class TMyVertex;
class TEdge;
class TFace;
struct TPolygonBodyGeometry;
struct TMeshLists;

// Polygon kinds (PLGBodyTip).
inline constexpr std::uint8_t kPolygonForest = 0;
inline constexpr std::uint8_t kPolygonSoundSurface = 1;
inline constexpr std::uint8_t kPolygonOnRelief = 2;

class TPolygonBody : public TWorldBasis {
 public:
  TPolygonBody();
  // Frees the faces, edges and vertices and leaves the parent body's LinkedPLGBodyes.
  ~TPolygonBody() override;
  TPolygonBody(const TPolygonBody&) = delete;
  TPolygonBody& operator=(const TPolygonBody&) = delete;
  const char* ClassName() const override { return "TPolygonBody"; }
  void WalkReferences(TReferenceWalk& walk) override;

  TWorld* ParentWorld = nullptr;
  TBody* ParentBody = nullptr;
  std::uint8_t PLGBodyTip = kPolygonForest;
  std::string Name;
  std::vector<std::unique_ptr<TMyVertex>> Verts;
  std::vector<std::unique_ptr<TEdge>> Edges;
  std::vector<std::unique_ptr<TFace>> Faces;
  TXYZ BoundCentr;
  TXYZ BoundRadius;
  std::array<TXYZ, 2> BoundBox{};
  // The outline of the mesh as a closed ring, from its border edges.
  TAXYZ Perimeter;
  TAXYZ InitialPerimeter;
  double Surface = 0;
  double Height = 0;
  TASimpleTr TriagnsForDraw;

  TMyVertex* AddVertex(const TXYZ& pnt, std::uint8_t tip);
  TEdge* AddEdge(TMyVertex* v1, TMyVertex* v2, std::uint8_t tip);
  // The face of this cyclic order, or a new one built like a body face (equal vertices are not
  // refused here).
  TFace* AddFace(TMyVertex* v1, TMyVertex* v2, TMyVertex* v3, std::uint8_t tip);
  // The mesh replaced by the triangles: each becomes a face of kind 0 over vertices of kind 0, in
  // its corner order, or, with facing, turned to face along that unit normal. Then
  // UpdateGeometry.
  void ReplaceMesh(const TASimpleTr& triangles, const TXYZ* facing = nullptr);
  // Frees the faces, edges and vertices.
  void FreeMesh();
  void GetPerimeter();
  void GetSurface();
  void SetBoundBox();
  void UpdateGeometry();
  void ShiftBody(const TXYZ& shift);
  // The snapshot of the mesh by positions in the lists; and the mesh rebuilt from one, refused
  // ("Не удалось собрать объект из файла!", the object as it was) on a bad index
  // (PolyObjectSnapshots.cpp).
  TPolygonBodyGeometry MakeBodyGeometry() const;
  TEditOutcome RestoreBodyGeometry(const TPolygonBodyGeometry& pbg);
  // Turns every vertex by ang degrees about the vertical axis through RotPoint, then
  // UpdateGeometry.
  void RotateBody(double ang, const TXYZ& RotPoint);
  // Drapes InitialPerimeter over the body (its faces inside the outline become the mesh); the
  // object joins the body's LinkedPLGBodyes (PolygonBodyForest.cpp).
  void LinkToBody(TBody* Body);
  // The forest (or other, by tip) body over the mesh, fHeight high, added to the world; null
  // with an empty Perimeter. A failure leaves the object as it was and goes on to the command.
  TBody* MakeForestBody(double fHeight, int tip);
  // "x:y:z;" of every vertex with two decimals.
  std::string MakeXYZStr() const;

 private:
  TMeshLists MeshLists();
};
