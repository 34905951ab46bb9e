#pragma once
// Moving a set of edges by one vector: each edge's children (the polyline vertices made from it)
// move with it, and each distinct end vertex moves once, however many of the edges share it.

#include <vector>

#include "core/GeometryTypes.h"

class TEdge;

void ShiftEdgesOnce(const std::vector<TEdge*>& edges, const TXYZ& shift);
