#pragma once
// Find-or-create of vertices, edges and faces over the lists of one mesh: a body, a polygon
// object, the vertices of a polyline object or the world's loose mesh. Every mesh keeps one
// vertex per point (within 0.001 m on every axis), one edge per vertex pair whatever its
// direction and one face per cyclic vertex order; the few rules in which the meshes differ are
// the fields of TMeshLists.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/GeometryTypes.h"

class TWorldBasis;
class TMyVertex;
class TEdge;
class TFace;
class TMeshVertexIndex;
class TMeshJoins;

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
  // The edges and faces by their vertices, for a mesh built from empty in bulk (see TMeshJoins).
  TMeshJoins* Joins = nullptr;
};

// The edges of a mesh by their vertex pair and its faces by their vertex cycle, for a mesh built
// from empty in bulk (a body read from a file or restored from a snapshot): the find of
// AddMeshEdge and AddMeshFace becomes one look-up in a flat table instead of a walk over the first
// vertex's edges or faces, each its own object elsewhere in memory. Every edge and face of the
// mesh must come through AddMeshEdge and AddMeshFace while the joins are given; then a pair or a
// cycle has at most one element (one is made only when none is found), so the look-up answers
// what the walk answers.
class TMeshJoins {
 public:
  TMeshJoins(std::size_t edges, std::size_t faces);
  TMeshJoins(const TMeshJoins&) = delete;
  TMeshJoins& operator=(const TMeshJoins&) = delete;

  // The edge joining a and b in either direction, or null.
  TEdge* Edge(const TMyVertex* a, const TMyVertex* b) const;
  void NoteEdge(TEdge* e);
  // The face running through a, b, c in this cyclic order, or null.
  TFace* Face(const TMyVertex* a, const TMyVertex* b, const TMyVertex* c) const;
  void NoteFace(TFace* f);

 private:
  // An open-addressing table from a tuple of addresses to an element.
  template <std::size_t N, typename T>
  class Table {
   public:
    using Key = std::array<const void*, N>;
    explicit Table(std::size_t expected);
    T* Find(const Key& key) const;
    void Insert(const Key& key, T* value);

   private:
    struct Slot {
      Key key{};
      T* value = nullptr;
    };
    std::size_t Home(const Key& key) const;
    void Grow();
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
  };

  static Table<2, TEdge>::Key PairKey(const TMyVertex* a, const TMyVertex* b);
  static Table<3, TFace>::Key CycleKey(const TMyVertex* a, const TMyVertex* b, const TMyVertex* c);

  Table<2, TEdge> edges_;
  Table<3, TFace> faces_;
};

// Before a mesh is freed whole: each of its vertices and edges with a long list of links drops
// from it the faces and edges of the mesh, in one pass over the list, so that the elements freed
// one by one find nothing of theirs left to take out there (the centre of a fan lists every face
// and edge of the fan, and a walk over that list for each of them costs the square of their
// number). Short lists, and links to elements of other meshes, stay for the elements to take out
// themselves.
void UnlinkMeshForFreeing(const TMeshLists& mesh);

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
