#pragma once
// Mirror paths aimed at faces: scenes of every kind of reflecting face, and pairs of points whose
// mirror path meets a face's plane near a chosen point of it, on it, just off an edge or a corner,
// at distances from a few centimetres to a few hundred metres. Header-only: the tests of the kept
// faces and of the reflection search through the index of reflecting surfaces share them.

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>

#include "core/VectorMath.h"
#include "world/Architect.h"
#include "world/TracingFixtures.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"

namespace mirrorpaths {

inline double Uniform(std::mt19937_64& random, double lo, double hi) {
  return std::uniform_real_distribution<double>(lo, hi)(random);
}

inline bool SameBits(const TXYZ& p, const TXYZ& q) {
  return std::bit_cast<std::uint64_t>(p.x) == std::bit_cast<std::uint64_t>(q.x) &&
         std::bit_cast<std::uint64_t>(p.y) == std::bit_cast<std::uint64_t>(q.y) &&
         std::bit_cast<std::uint64_t>(p.z) == std::bit_cast<std::uint64_t>(q.z);
}

inline TXYZ Plus(const TXYZ& p, const TXYZ& v, double k) {
  return MakeXYZ(p.x + k * v.x, p.y + k * v.y, p.z + k * v.z);
}

// A pair of points whose mirror path meets the face's plane near a point with the given weights
// of the corners (some just outside an edge or a corner), or two points anywhere around.
inline std::pair<TXYZ, TXYZ> PointsAround(std::mt19937_64& random, const TFace& face) {
  const TXYZ& a = face.Nodes[0].v->pnt;
  const TXYZ& b = face.Nodes[1].v->pnt;
  const TXYZ& c = face.Nodes[2].v->pnt;
  TXYZ n = face.Normal;
  NormalizeVector(n);
  if (Uniform(random, 0, 1) < 0.2) {
    const auto any = [&] {
      return MakeXYZ(Uniform(random, -60, 260), Uniform(random, -60, 260), Uniform(random, -10, 40));
    };
    return {any(), any()};
  }
  const double nearEdge[] = {0.3, 1e-2, 1e-4, 1e-6, 0, -1e-6, -1e-4, -1e-2, -0.3};
  const double w = nearEdge[std::uniform_int_distribution<int>(0, 8)(random)];
  const double u = Uniform(random, -0.1, 1.1);
  const TXYZ x = MakeXYZ((1 - u - w) * a.x + u * b.x + w * c.x, (1 - u - w) * a.y + u * b.y + w * c.y,
                         (1 - u - w) * a.z + u * b.z + w * c.z);
  // The receiver in front of the face, the source along the mirrored ray, each somewhere from
  // a few centimetres to a few hundred metres away.
  TXYZ toReceiver =
      Plus(MakeXYZ(Uniform(random, -1, 1), Uniform(random, -1, 1), Uniform(random, -1, 1)), n, 1.1);
  NormalizeVector(toReceiver);
  const double along = DotVectors3D(toReceiver, n);
  const TXYZ mirrored = Plus(toReceiver, n, -2 * along);
  const TXYZ to = Plus(x, toReceiver, std::pow(10.0, Uniform(random, -1.5, 2.5)));
  const TXYZ from = Plus(x, mirrored, -std::pow(10.0, Uniform(random, -1.5, 2.5)));
  return {from, to};
}

// Scenes of every kind of reflecting face: relief banks, box sides and roofs, a ridge's slopes and
// a screen's slanted faces.
inline void AddFaces(TWorld& world) {
  tracetest::AddReliefBlock(world, -20, -20, 220, 220, 12, 12, -40, [](double x, double y) {
    return 6 * std::sin(x / 15) * std::cos(y / 20) + 0.05 * x;
  });
  tracetest::AddBuilding(world, MakeXYZ(10, 10, 0), MakeXYZ(30, 22, 12));
  tracetest::AddBuilding(world, MakeXYZ(60, 40, -2), MakeXYZ(64.5, 80, 25));
  tracetest::AddRidgeWall(world, 100, 106, 20, 90, 0, 7);
  tracetest::AddPrismAlongX(world, kBodyScreen, 120, 180, {{10, 0}, {12, 0}, {11.5, 4.5}, {10.3, 5}});
  // Small faces, where a point just beside the face is near every corner.
  tracetest::AddBox(world, kBodyScreen, MakeXYZ(200, 200, 0), MakeXYZ(201, 200.6, 0.8));
  tracetest::AddPrismAlongX(world, kBodyScreen, 190, 190.4, {{150, 0}, {150.3, 0}, {150.2, 0.25}});
}

}  // namespace mirrorpaths
