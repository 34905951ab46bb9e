#pragma once
// Picking of scene objects under the cursor. It is geometric and needs no rendering context:
// the visible line nodes of the scene are projected with the viewer's camera, and a node is hit
// when one of its drawn segments crosses the pixel rectangle. Hits come nearest first (by the
// depth where the segment enters the rectangle), at most maxHits of them.
//
// Plain C++: no Qt, no OpenGL.

#include <string_view>
#include <vector>

#include "views/scene/SceneCamera.h"
#include "views/scene/SceneGraph.h"

struct TPickHit {
  TSceneNode* Node = nullptr;
  // Depth (0 near, 1 far) where the node enters the rectangle.
  double Depth = 0;
};

// The rectangle runs from pixel (x1, y1) to pixel (x2, y2) of the viewer, both included.
std::vector<TPickHit> PickLineNodes(TSceneNode& root, const TSceneProjection& projection, double x1, double y1,
                                    double x2, double y2, int maxHits);

// The first hit whose class name is className ("TGLLines"), or null.
TSceneNode* FirstHitOfClass(const std::vector<TPickHit>& hits, std::string_view className);

// The limit of hits a pick keeps, and the half side of the pick rectangle around the cursor.
inline constexpr int kMaxPickHits = 64;
inline constexpr int kPickHalfSide = 1;
