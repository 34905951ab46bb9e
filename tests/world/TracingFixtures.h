#pragma once
// Small scenes for the line-of-sight, tracing, near-path and sector tests: a relief block (a grid
// surface over a closed skirt and underside, as the relief maker builds it), boxes standing on it
// and thin screens.

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/GeometryTypes.h"
#include "core/VectorMath.h"
#include "world/Architect.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/Body.h"

namespace tracetest {

// The relief block over the plan rectangle (x0, y0)-(x1, y1) in nx by ny squares: the surface
// (faces of kind 3) with heights from the function, the skirt and the underside at zBottom
// (hidden faces), every face turned outwards. It becomes the world's relief.
inline TBody* AddReliefBlock(TWorld& world, double x0, double y0, double x1, double y1, int nx, int ny,
                             double zBottom, const std::function<double(double, double)>& height) {
  auto relief = std::make_unique<TBody>(kBodyRelief);
  const auto x = [&](int i) { return x0 + (x1 - x0) * i / nx; };
  const auto y = [&](int j) { return y0 + (y1 - y0) * j / ny; };
  const auto top = [&](int i, int j) { return MakeXYZ(x(i), y(j), height(x(i), y(j))); };
  const auto bottom = [&](int i, int j) { return MakeXYZ(x(i), y(j), zBottom); };
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      relief->AddFace(top(i, j), top(i + 1, j), top(i + 1, j + 1), kFaceRelief);
      relief->AddFace(top(i, j), top(i + 1, j + 1), top(i, j + 1), kFaceRelief);
      relief->AddFace(bottom(i, j), bottom(i + 1, j + 1), bottom(i + 1, j), kFaceHidden);
      relief->AddFace(bottom(i, j), bottom(i, j + 1), bottom(i + 1, j + 1), kFaceHidden);
    }
  }
  // The skirt, one quad per border square, walked counter-clockwise so that it faces outwards.
  const auto skirt = [&](const TXYZ& a, const TXYZ& b, const TXYZ& aLow, const TXYZ& bLow) {
    relief->AddFace(a, aLow, bLow, kFaceHidden);
    relief->AddFace(a, bLow, b, kFaceHidden);
  };
  for (int i = 0; i < nx; ++i) {
    skirt(top(i, 0), top(i + 1, 0), bottom(i, 0), bottom(i + 1, 0));
    skirt(top(i + 1, ny), top(i, ny), bottom(i + 1, ny), bottom(i, ny));
  }
  for (int j = 0; j < ny; ++j) {
    skirt(top(nx, j), top(nx, j + 1), bottom(nx, j), bottom(nx, j + 1));
    skirt(top(0, j + 1), top(0, j), bottom(0, j + 1), bottom(0, j));
  }
  // The skirt's lower vertices are fixed, as the relief's own skirt is, so the bounds keep it.
  for (const auto& v : relief->Verts) {
    if (v->pnt.z == zBottom) v->tip = kVertexFixed;
  }
  relief->SetBoundBox(false);
  for (const auto& f : relief->Faces) {
    if (f->tip == kFaceRelief) relief->ActiveFaces.push_back(f.get());
  }
  TBody* added = world.AddBody(std::move(relief), false);
  world.Relief = added;
  return added;
}

// A relief closed by its own frame: the surface of nx by ny squares (faces of kind 3) with heights
// from the function, its skirt and underside made by the relief's frame routine when its bounds
// are first taken, as the world's relief makers have it. It becomes the world's relief.
inline TBody* AddFramedRelief(TWorld& world, double x0, double y0, double x1, double y1, int nx, int ny,
                              const std::function<double(double, double)>& height) {
  auto relief = std::make_unique<TBody>(kBodyRelief);
  const auto top = [&](int i, int j) {
    const double x = x0 + (x1 - x0) * i / nx, y = y0 + (y1 - y0) * j / ny;
    return MakeXYZ(x, y, height(x, y));
  };
  {
    // Shared vertices are found through the vertex index, as the relief import finds them: a
    // large surface is built in a moment instead of searching the whole list for each point.
    TBody::VertexIndexScope index(*relief);
    for (int j = 0; j < ny; ++j) {
      for (int i = 0; i < nx; ++i) {
        relief->AddFace(top(i, j), top(i + 1, j), top(i + 1, j + 1), kFaceRelief);
        relief->AddFace(top(i, j), top(i + 1, j + 1), top(i, j + 1), kFaceRelief);
      }
    }
  }
  relief->SetBoundBox(true);
  TBody* added = world.AddBody(std::move(relief), true);
  world.Relief = added;
  added->UpdateGeometry(true);
  return added;
}

inline double Flat(double, double) {
  return 0;
}

// A closed box of that kind from min to max, added to the world.
inline TBody* AddBox(TWorld& world, std::uint8_t tip, const TXYZ& min, const TXYZ& max) {
  return world.AddBody(worldtest::MakeBox(tip, min, max), false);
}

inline TBody* AddBuilding(TWorld& world, const TXYZ& min, const TXYZ& max) {
  return AddBox(world, kBodyBuilding, min, max);
}

// A wall of triangular cross-section across x: its foot from x0 to x1 at z0, its ridge along y
// over the middle of the foot at height zTop, from y0 to y1.
inline TBody* AddRidgeWall(TWorld& world, double x0, double x1, double y0, double y1, double z0,
                           double zTop) {
  auto body = std::make_unique<TBody>(kBodyScreen);
  const double xm = (x0 + x1) / 2;
  const TXYZ a0 = MakeXYZ(x0, y0, z0), b0 = MakeXYZ(x1, y0, z0), r0 = MakeXYZ(xm, y0, zTop);
  const TXYZ a1 = MakeXYZ(x0, y1, z0), b1 = MakeXYZ(x1, y1, z0), r1 = MakeXYZ(xm, y1, zTop);
  body->AddFace(a0, b0, r0, kFaceSide);  // end at y0, facing -y
  body->AddFace(a1, r1, b1, kFaceSide);  // end at y1, facing +y
  body->AddFace(a0, r0, r1, kFaceSide);  // slope facing -x
  body->AddFace(a0, r1, a1, kFaceSide);
  body->AddFace(b0, b1, r1, kFaceSide);  // slope facing +x
  body->AddFace(b0, r1, r0, kFaceSide);
  body->AddFace(a0, a1, b1, kFaceBottom);
  body->AddFace(a0, b1, b0, kFaceBottom);
  body->SetBoundBox(false);
  return world.AddBody(std::move(body), false);
}

// A straight prism along x from x0 to x1 over a convex cross-section given as (y, z) corners in
// ring order; every face is turned away from the prism's centre.
inline TBody* AddPrismAlongX(TWorld& world, std::uint8_t tip, double x0, double x1,
                             const std::vector<std::pair<double, double>>& corners) {
  auto body = std::make_unique<TBody>(tip);
  TXYZ centre = MakeXYZ((x0 + x1) / 2, 0, 0);
  for (const auto& [y, z] : corners) {
    centre.y += y / corners.size();
    centre.z += z / corners.size();
  }
  const auto face = [&](TXYZ a, TXYZ b, TXYZ c, std::uint8_t kind) {
    const TXYZ n = TriangleNormal(a, b, c);
    const TXYZ mid = MakeXYZ((a.x + b.x + c.x) / 3 - centre.x, (a.y + b.y + c.y) / 3 - centre.y,
                             (a.z + b.z + c.z) / 3 - centre.z);
    if (n.x * mid.x + n.y * mid.y + n.z * mid.z < 0) std::swap(b, c);
    body->AddFace(a, b, c, kind);
  };
  const std::size_t n = corners.size();
  const auto at = [&](double x, std::size_t i) {
    return MakeXYZ(x, corners[i % n].first, corners[i % n].second);
  };
  for (std::size_t i = 0; i < n; ++i) {
    face(at(x0, i), at(x1, i), at(x1, i + 1), kFaceSide);
    face(at(x0, i), at(x1, i + 1), at(x0, i + 1), kFaceSide);
  }
  for (std::size_t i = 1; i + 1 < n; ++i) {
    face(at(x0, 0), at(x0, i), at(x0, i + 1), kFaceSide);
    face(at(x1, 0), at(x1, i), at(x1, i + 1), kFaceSide);
  }
  body->SetBoundBox(false);
  return world.AddBody(std::move(body), false);
}

// The rolling ground of the city blocks.
inline double RollingGround(double x, double y) {
  return 3 * std::sin(x / 90) + 2 * std::cos(y / 70);
}

// A square city block on the rolling ground: the relief over [-half, half] in 10 m squares,
// buildings x buildings boxes of 8 to 35 m at `pitch` from (first, first), each sunk 3 m into
// the ground, and `screens` thin screens 6 m high, 120 m apart from y = firstScreen, each from
// -screenReach to screenReach in x.
struct TCityBlockLayout {
  double half = 0;
  int buildings = 0;
  double first = 0;
  double pitch = 0;
  int screens = 0;
  double firstScreen = 0;
  double screenReach = 0;
};

inline void AddCityBlock(TWorld& world, const TCityBlockLayout& layout) {
  const int squares = static_cast<int>(2 * layout.half / 10);
  AddReliefBlock(world, -layout.half, -layout.half, layout.half, layout.half, squares, squares, -30, RollingGround);
  for (int i = 0; i < layout.buildings; ++i) {
    for (int j = 0; j < layout.buildings; ++j) {
      const double x = layout.first + layout.pitch * i;
      const double y = layout.first + layout.pitch * j;
      const double w = 12 + (i * 7 + j * 3) % 14;
      const double d = 10 + (i * 5 + j * 11) % 12;
      AddBox(world, kBodyBuilding, MakeXYZ(x, y, RollingGround(x, y) - 3),
             MakeXYZ(x + w, y + d, 8 + (i * 13 + j * 17) % 28));
    }
  }
  for (int k = 0; k < layout.screens; ++k) {
    const double y = layout.firstScreen + 120 * k;
    AddBox(world, kBodyScreen, MakeXYZ(-layout.screenReach, y, -5), MakeXYZ(layout.screenReach, y + 0.3, 6));
  }
}

}  // namespace tracetest
