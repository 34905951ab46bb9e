#pragma once
// A DXF drawing held in memory: named layers with their polylines and 3D faces, and the
// displacement at which the drawing is placed in the scene. The relief and building makers of
// the world read it (DXFRelief.cpp, DXFLayerBuildings.cpp).

#include <array>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"

// One triangular 3D face of a layer, corners in drawing order.
struct TFace3D {
  int LayerID = 0;
  std::array<TXYZ, 3> Verts{};
};

// A polyline of a layer (LWPOLYLINE, POLYLINE, the control polygon of a SPLINE...).
struct TSpline {
  int LayerID = 0;
  std::string Handle;
  double Thickness = 0;
  bool Closed = false;
  // DXF colour index.
  int Color = 0;
  TAXYZ XY;
};

struct TLayer {
  int LayerID = 0;
  int LayerType = 0;
  std::string LayerName;
  std::vector<TSpline> Splines;
  std::vector<TFace3D> Faces3D;
};

class TDXFObject {
 public:
  std::vector<TLayer> Layers;
  // Where the drawing is placed in the scene: kept in the project file and applied by the scene.
  TXYZ CubeShift{};

  // The layer at that position, or null.
  TLayer* Layer(int LayerIDX);
  const TLayer* Layer(int LayerIDX) const;
};
