#pragma once
// The bounds of a polyline or polygon object of a world from its vertices: the box, its centre
// and its half sizes, with the world's extent grown to the box.

#include <array>

#include "core/GeometryTypes.h"
#include "core/VectorMath.h"

class TWorld;

// The box of the vertices (a list of vertex pointers, owning or not; at least one vertex).
template <typename Vertices>
std::array<TXYZ, 2> BoxOfVertices(const Vertices& verts) {
  TXYZ min = verts.front()->pnt;
  TXYZ max = min;
  for (const auto& v : verts) GrowBox(min, max, v->pnt);
  return {min, max};
}

// An object's bounds from its box: the box itself, its centre and its half sizes; the world,
// when there is one, grows its extent to both corners.
void SetObjectBounds(const std::array<TXYZ, 2>& box, std::array<TXYZ, 2>& BoundBox, TXYZ& BoundCentr,
                     TXYZ& BoundRadius, TWorld* world);
