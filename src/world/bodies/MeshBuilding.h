#pragma once
// Find-or-create of vertices, edges and faces over the lists of one mesh: a body, a polygon
// object, the vertices of a polyline object or the world's loose mesh. Every mesh keeps one
// vertex per point (within 0.001 m on every axis), one edge per vertex pair whatever its
// direction and one face per cyclic vertex order; the few rules in which the meshes differ are
// the fields of TMeshLists.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/GeometryTypes.h"

class TWorldBasis;
class TMyVertex;
class TEdge;
class TFace;
class TMeshVertexIndex;

struct TMeshLists {
  std::vector<std::unique_ptr<TMyVertex>>* Verts = nullptr;
  std::vector<std::unique_ptr<TEdge>>* Edges = nullptr;
  std::vector<std::unique_ptr<TFace>>* Faces = nullptr;
  // The mesh new vertices and edges are marked with (their Bodyes); none for the world's loose
  // mesh, whose elements carry no owner.
  TWorldBasis* Owner = nullptr;
  // A grid index of Verts kept in step by the look-ups (a body while it is built in bulk).
  TMeshVertexIndex* Index = nullptr;
  // Of several edges joining one pair (a mesh whose invariants do not hold) a body takes the
  // newest listed, the other meshes the first listed.
  bool NewestEdgeWins = false;
  // A body refuses a face over a repeated vertex; a polygon object and the world make it.
  bool RefuseRepeatedVertex = false;
};

// The earliest listed vertex within 0.001 m of the point on every axis, or null; through the
// index when one is given.
TMyVertex* FindMeshVertex(const std::vector<std::unique_ptr<TMyVertex>>& verts, const TMeshVertexIndex* index,
                          const TXYZ& pnt);
// With noDuplets the vertex FindMeshVertex gives, its kind raised to tip; otherwise, or when
// there is none, a new vertex appended (marked with the owner, entered into the index).
TMyVertex* AddMeshVertex(const TMeshLists& mesh, const TXYZ& pnt, std::uint8_t tip, bool noDuplets);
// The edge of the mesh joining v1 and v2 in either direction, its kind raised to tip, or a new
// edge v1-v2 listed by both vertices. Null for a missing vertex.
TEdge* AddMeshEdge(const TMeshLists& mesh, TMyVertex* v1, TMyVertex* v2, std::uint8_t tip);
// The earliest listed face of the mesh running through v1, v2, v3 in this cyclic order (its kind
// left as it is), or a new face with its three edges (kind 0, made in slot order). Null for a
// missing vertex, and for a repeated one when the rules refuse it.
TFace* AddMeshFace(const TMeshLists& mesh, TMyVertex* v1, TMyVertex* v2, TMyVertex* v3, std::uint8_t tip);
