#include "core/TriangleByArea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/SpaceRoutines.h"
#include "core/VectorMath.h"

namespace {

TXYZ Along(const TXYZ& from, const TXYZ& to, double t) {
  return MakeXYZ(from.x + t * (to.x - from.x), from.y + t * (to.y - from.y), from.z + t * (to.z - from.z));
}

TXYZ Plus(const TXYZ& p, const TXYZ& v, double k) {
  return MakeXYZ(p.x + k * v.x, p.y + k * v.y, p.z + k * v.z);
}

TXYZ UnitCross(const TXYZ& u, const TXYZ& v) {
  TXYZ n = MakeXYZ(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
  NormalizeVector(n);
  return n;
}

struct TDraws {
  std::mt19937_64 random{20261214};

  double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); }
  // 10^u for u uniform in [a, b].
  double LogUniform(double a, double b) { return std::pow(10.0, Uniform(a, b)); }
  TXYZ Direction() {
    TXYZ v;
    do {
      v = MakeXYZ(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
    } while (VectorLength(v) < 0.1);
    NormalizeVector(v);
    return v;
  }
};

// A triangle of about `size` metres somewhere within 10 km, turned anyhow; some lie level or
// upright as faces of the model do, some are slivers.
std::array<TXYZ, 3> RandomTriangle(TDraws& draws, double size) {
  const TXYZ origin = MakeXYZ(draws.Uniform(-1e4, 1e4), draws.Uniform(-1e4, 1e4), draws.Uniform(-50, 300));
  TXYZ u = draws.Direction();
  TXYZ v = draws.Direction();
  const int shape = static_cast<int>(draws.Uniform(0, 4));
  if (shape == 1) {  // level
    u.z = 0;
    v.z = 0;
  } else if (shape == 2) {  // upright
    v = MakeXYZ(0, 0, 1);
  }
  const TXYZ b = Plus(origin, u, size * draws.Uniform(0.3, 1));
  TXYZ c = Plus(origin, v, size * draws.Uniform(0.3, 1));
  if (shape == 3) c = Plus(Along(origin, b, draws.Uniform(-0.5, 1.5)), v, size * draws.LogUniform(-9, -3));
  return {origin, b, c};
}

// Points near the edges and corners, inside and outside by amounts around the test's tolerance
// and its rounding, along the sides' lines far beyond the triangle, off its plane, and anywhere
// within 100 km.
TXYZ RandomPoint(TDraws& draws, const std::array<TXYZ, 3>& t) {
  const int edge = static_cast<int>(draws.Uniform(0, 3));
  const TXYZ& p = t[edge];
  const TXYZ& q = t[(edge + 1) % 3];
  const TXYZ& r = t[(edge + 2) % 3];
  const TXYZ normal = UnitCross(SubtractXYZ(q, p), SubtractXYZ(r, p));
  // Across the edge p-q, in the plane, away from r.
  TXYZ across = UnitCross(SubtractXYZ(q, p), normal);
  if (DotVectors3D(across, SubtractXYZ(r, p)) > 0) across = MakeXYZ(-across.x, -across.y, -across.z);
  const double length = Distance3D(p, q);
  const double sign = draws.Uniform(0, 1) < 0.75 ? 1 : -1;
  switch (static_cast<int>(draws.Uniform(0, 5))) {
    case 0: {  // near the edge: twice the area beyond it around the tolerance
      const double excess = draws.LogUniform(-7, 0);
      return Plus(Along(p, q, draws.Uniform(-0.2, 1.2)), across, sign * excess / std::max(length, 1e-9));
    }
    case 1: {  // along the edge's line far beyond the triangle
      const double t = draws.Uniform(0, 1) < 0.5 ? -draws.LogUniform(0, 4) : 1 + draws.LogUniform(0, 4);
      return Plus(Along(p, q, t), across, sign * draws.LogUniform(-8, 1));
    }
    case 2:  // near a corner
      return Plus(Plus(p, draws.Direction(), draws.LogUniform(-6, 0)), normal, draws.Uniform(-1e-3, 1e-3));
    case 3: {  // inside or near, a little off the plane
      const double a = draws.Uniform(-0.1, 1.1);
      const double b = draws.Uniform(-0.1, 1.1 - a);
      return Plus(Along(Along(p, q, a), r, b), normal, draws.LogUniform(-9, 0) * sign);
    }
    default:
      return Plus(p, draws.Direction(), draws.LogUniform(-2, 5));
  }
}

TEST(TriangleByArea, TheBoundRejectsOnlyWhatTheFullTestRejects) {
  TDraws draws;
  int rejected = 0, accepted = 0, acceptedOutside = 0, cases = 0;
  for (int k = 0; k < 4000; ++k) {
    const std::array<TXYZ, 3> t = RandomTriangle(draws, draws.LogUniform(-2, 3));
    for (int j = 0; j < 100; ++j, ++cases) {
      const TXYZ p = RandomPoint(draws, t);
      const bool full = PointInTriangleByAreaFull(t[0], t[1], t[2], p);
      const bool far = FarOutsideTriangleByArea(t[0], t[1], t[2], p);
      ASSERT_FALSE(far && full) << "triangle " << k << " point " << j;
      ASSERT_EQ(PointInTriangleByArea(t[0], t[1], t[2], p), full) << "triangle " << k << " point " << j;
      rejected += far;
      accepted += full;
      // Accepted though outside the triangle's corners' plane region by the signed areas.
      const TXYZ n = UnitCross(SubtractXYZ(t[1], t[0]), SubtractXYZ(t[2], t[0]));
      const auto signedArea = [&](const TXYZ& a, const TXYZ& b) {
        return DotVectors3D(UnitCross(SubtractXYZ(a, p), SubtractXYZ(b, p)), n) *
               VectorLength(MakeXYZ((a.y - p.y) * (b.z - p.z) - (a.z - p.z) * (b.y - p.y),
                                    (a.z - p.z) * (b.x - p.x) - (a.x - p.x) * (b.z - p.z),
                                    (a.x - p.x) * (b.y - p.y) - (a.y - p.y) * (b.x - p.x))) / 2;
      };
      const double outside = std::max(0.0, -signedArea(t[1], t[2])) + std::max(0.0, -signedArea(t[2], t[0])) +
                             std::max(0.0, -signedArea(t[0], t[1]));
      if (full && outside > 1e-6) ++acceptedOutside;
    }
  }
  // The draws reach every side of the bound: most points rejected by it, points outside the
  // triangle that the test's tolerance and rounding still accept.
  EXPECT_GT(rejected, cases / 3);
  EXPECT_GT(accepted, cases / 20);
  EXPECT_GT(acceptedOutside, 100);
}

TEST(TriangleByArea, TheBoundLeavesSliversAndNonNumbersToTheFullTest) {
  const TXYZ a = MakeXYZ(0, 0, 0), b = MakeXYZ(10, 0, 0), c = MakeXYZ(0, 10, 0);
  const double nan = std::nan("");
  const double inf = HUGE_VAL;
  const struct {
    const char* what;
    TXYZ a, b, c, p;
    bool far;
  } cases[] = {
      {"far outside an ordinary triangle", a, b, c, MakeXYZ(30, 30, 0), true},
      {"inside", a, b, c, MakeXYZ(2, 2, 0), false},
      {"just outside an edge", a, b, c, MakeXYZ(5, -0.001, 0), false},
      {"outside an edge by 0.5 square metres", a, b, c, MakeXYZ(5, -0.1, 0), true},
      // Beyond the side BC by 0.0095 m2 and as far inside CA: both sub-triangles count as no
      // area, so the test accepts a point outside by nearly a hundredth of a square metre.
      {"accepted though outside, near a corner", a, b, c, MakeXYZ(0.0019, 10, 0), false},
      {"a sliver", a, b, MakeXYZ(20, 1e-12, 0), MakeXYZ(30, 30, 0), false},
      {"all corners in one point", a, a, a, MakeXYZ(30, 30, 0), false},
      {"a point not a number", a, b, c, MakeXYZ(nan, 30, 0), false},
      {"a point at infinity", a, b, c, MakeXYZ(inf, 30, 0), false},
      {"a corner not a number", a, b, MakeXYZ(0, nan, 0), MakeXYZ(30, 30, 0), false},
  };
  EXPECT_TRUE(PointInTriangleByAreaFull(a, b, c, MakeXYZ(0.0019, 10, 0)));
  for (const auto& k : cases) {
    EXPECT_EQ(FarOutsideTriangleByArea(k.a, k.b, k.c, k.p), k.far) << k.what;
    EXPECT_EQ(PointInTriangleByArea(k.a, k.b, k.c, k.p), PointInTriangleByAreaFull(k.a, k.b, k.c, k.p)) << k.what;
  }
}

}  // namespace
