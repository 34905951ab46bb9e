// The band of side faces between two rings of a body: facade walls of a prism building, the
// walls of a forest and the sides of a relief's slope or cutting.

#include <memory>

#include "core/CommonFunctions.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Wall.h"

// Builds a strip of side quads between two point lists paired by index, splits each quad into two
// triangles and returns the lower vertices in order. AddFacadeWalls passes a step callback that
// wraps each quad in its own TWall. Nothing here joins the last pair to the first, so a band that
// goes all the way round needs the first point repeated at the end of both lists. An empty list
// gives no band.
std::vector<TMyVertex*> TBody::AddRingBand(const TAXYZ& lower, const TAXYZ& upper, std::uint8_t lowerKind,
                                           std::uint8_t upperKind, const TRingBandStep& step) {
  std::vector<TMyVertex*> feet;
  if (lower.empty() || upper.empty()) return feet;
  TMyVertex* previousLower = AddVertex(lower[0], lowerKind, true);
  TMyVertex* previousUpper = AddVertex(upper[0], upperKind, true);
  AddEdge(previousLower, previousUpper, kEdgeFeature);
  feet.push_back(previousLower);
  for (std::size_t i = 1; i < lower.size() && i < upper.size(); ++i) {
    TMyVertex* low = AddVertex(lower[i], lowerKind, true);
    TMyVertex* up = AddVertex(upper[i], upperKind, true);
    feet.push_back(low);
    AddEdge(low, up, kEdgeFeature);
    AddEdge(previousLower, low, kEdgeFeature);
    AddEdge(previousUpper, up, kEdgeFeature);
    TFace* first = AddFace(previousLower, low, previousUpper, kFaceSide);
    // The two triangles run along the diagonal between low and previousUpper in opposite
    // directions, which gives both the same winding.
    TFace* second = AddFace(previousUpper, low, up, kFaceSide);
    if (step) step({previousLower, low, up, previousUpper}, first, second);
    previousLower = low;
    previousUpper = up;
  }
  return feet;
}

std::vector<TMyVertex*> TBody::AddFacadeWalls(const TAXYZ& lower, const TAXYZ& upper) {
  return AddRingBand(lower, upper, kVertexOutline, kVertexOutline,
                     [this](const std::array<TMyVertex*, 4>& corners, TFace* first, TFace* second) {
                       auto wall = std::make_unique<TWall>(this);
                       wall->tip = kWallFacade;
                       for (TFace* f : {first, second}) {
                         // A null face is skipped; with neither face present the wall is still
                         // stored, but its Normal is not set here.
                         if (f != nullptr) wall->WallFaces.push_back(f);
                       }
                       if (!wall->WallFaces.empty()) wall->Normal = wall->WallFaces.front()->Normal;
                       for (std::size_t k = 0; k < corners.size(); ++k) wall->Points[k] = corners[k]->pnt;
                       wall->BuildBound();
                       Walls.push_back(std::move(wall));
                     });
}
