// A face kept by a prepared reflection search reflects exactly as the face itself does: the same
// answer and the same reflection point, bit for bit, from the values kept with it.

#include "world/bodies/FaceMirror.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "core/VectorMath.h"
#include "world/Architect.h"
#include "world/TracingFixtures.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"

namespace {

double Uniform(std::mt19937_64& random, double lo, double hi) {
  return std::uniform_real_distribution<double>(lo, hi)(random);
}

bool SameBits(const TXYZ& p, const TXYZ& q) {
  return std::bit_cast<std::uint64_t>(p.x) == std::bit_cast<std::uint64_t>(q.x) &&
         std::bit_cast<std::uint64_t>(p.y) == std::bit_cast<std::uint64_t>(q.y) &&
         std::bit_cast<std::uint64_t>(p.z) == std::bit_cast<std::uint64_t>(q.z);
}

TXYZ Plus(const TXYZ& p, const TXYZ& v, double k) {
  return MakeXYZ(p.x + k * v.x, p.y + k * v.y, p.z + k * v.z);
}

// A pair of points whose mirror path meets the face's plane near a point with the given weights
// of the corners (some just outside an edge or a corner), or two points anywhere around.
std::pair<TXYZ, TXYZ> PointsAround(std::mt19937_64& random, const TFace& face) {
  const TXYZ& a = face.Nodes[0].v->pnt;
  const TXYZ& b = face.Nodes[1].v->pnt;
  const TXYZ& c = face.Nodes[2].v->pnt;
  TXYZ n = face.Normal;
  NormalizeVector(n);
  if (Uniform(random, 0, 1) < 0.2) {
    const auto any = [&] { return MakeXYZ(Uniform(random, -60, 260), Uniform(random, -60, 260), Uniform(random, -10, 40)); };
    return {any(), any()};
  }
  const double nearEdge[] = {0.3, 1e-2, 1e-4, 1e-6, 0, -1e-6, -1e-4, -1e-2, -0.3};
  const double w = nearEdge[std::uniform_int_distribution<int>(0, 8)(random)];
  const double u = Uniform(random, -0.1, 1.1);
  const TXYZ x = MakeXYZ((1 - u - w) * a.x + u * b.x + w * c.x, (1 - u - w) * a.y + u * b.y + w * c.y,
                         (1 - u - w) * a.z + u * b.z + w * c.z);
  // The receiver in front of the face, the source along the mirrored ray, each somewhere from
  // a few centimetres to a few hundred metres away.
  TXYZ toReceiver = Plus(MakeXYZ(Uniform(random, -1, 1), Uniform(random, -1, 1), Uniform(random, -1, 1)), n, 1.1);
  NormalizeVector(toReceiver);
  const double along = DotVectors3D(toReceiver, n);
  const TXYZ mirrored = Plus(toReceiver, n, -2 * along);
  const TXYZ to = Plus(x, toReceiver, std::pow(10.0, Uniform(random, -1.5, 2.5)));
  const TXYZ from = Plus(x, mirrored, -std::pow(10.0, Uniform(random, -1.5, 2.5)));
  return {from, to};
}

// Scenes of every kind of reflecting face: relief banks, box sides and roofs, a ridge's slopes and
// a screen's slanted faces.
void AddFaces(TWorld& world) {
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

TEST(FaceMirror, AKeptFaceReflectsAsTheFaceItself) {
  TWorld world;
  AddFaces(world);
  // A hidden face is kept by no search, but its test still says no.
  world.WBodyes[1]->Faces[3]->tip = kFaceHidden;

  std::mt19937_64 random(1214);
  const double radii[] = {0, 0, 30, 150, 1000};
  int cases = 0, reflections = 0, offFace = 0, beyondRadius = 0;
  for (const auto& body : world.WBodyes) {
    for (const auto& face : body->Faces) {
      const TFaceMirror mirror = MirrorOf(face.get());
      ASSERT_EQ(mirror.Face, face.get());
      for (int k = 0; k < 60; ++k, ++cases) {
        const auto [from, to] = PointsAround(random, *face);
        double radius = radii[std::uniform_int_distribution<int>(0, 4)(random)];
        // Now and then a radius just at the reflected path's length.
        if (k % 7 == 0) {
          TXYZ ref;
          bool on = false;
          if (face->CanReflect(from, to, ref, on, 0)) radius = Distance3D(ref, from) + Distance3D(ref, to) * (1 + Uniform(random, -1e-12, 1e-12));
        }
        TXYZ expected{}, found{};
        bool onFace = false;
        const bool plain = face->CanReflect(from, to, expected, onFace, radius);
        const bool kept = ReflectsOnFace(mirror, from, to, radius, found);
        ASSERT_EQ(kept, plain && onFace) << "body " << body->Name << " case " << k;
        if (kept) {
          ++reflections;
          ASSERT_TRUE(SameBits(found, expected)) << "case " << k;
        }
        offFace += plain && !onFace;
        TXYZ unbounded;
        bool onUnbounded = false;
        beyondRadius += !plain && face->CanReflect(from, to, unbounded, onUnbounded, 0) && onUnbounded;
      }
    }
  }
  // Reflections on the faces, crossings beside them and paths beyond the radius all occur.
  EXPECT_GT(reflections, cases / 10);
  EXPECT_GT(offFace, cases / 20);
  EXPECT_GT(beyondRadius, 50);
}

TEST(FaceMirror, TheBoundTowardsAFixedPointTurnsAwayOnlyFacesTheTestWouldRefuse) {
  TWorld world;
  AddFaces(world);
  std::mt19937_64 random(20261214);
  int cases = 0, turnedAway = 0, reflections = 0, refusedBeside = 0;
  for (const auto& body : world.WBodyes) {
    for (const auto& face : body->Faces) {
      if (face->tip == kFaceHidden) continue;
      const TFaceMirror mirror = MirrorOf(face.get());
      for (int k = 0; k < 150; ++k, ++cases) {
        auto [from, to] = PointsAround(random, *face);
        if (k % 10 == 0) {
          // A path grazing the plane: both ends a fraction of a millimetre to a metre off it.
          TXYZ n = face->Normal;
          NormalizeVector(n);
          const double off = std::pow(10.0, Uniform(random, -4, 0));
          from = Plus(from, n, off - face->PlaneValue(from) / VectorLength(MakeXYZ(face->A, face->B, face->C)));
          to = Plus(to, n, off * Uniform(random, 0.5, 2) - face->PlaneValue(to) / VectorLength(MakeXYZ(face->A, face->B, face->C)));
        }
        // The bound kept for the receiver's end (road pieces) and for the source's (point sources).
        const TMirrorTowards towardsTo = MirrorTowards(mirror, to);
        const TMirrorTowards towardsFrom = MirrorTowards(mirror, from);
        ASSERT_TRUE(towardsTo.Usable && towardsFrom.Usable) << body->Name;
        const double radius = k % 3 == 0 ? 0 : 400;
        TXYZ plainPoint{}, toPoint{}, fromPoint{};
        const bool plain = ReflectsOnFace(mirror, from, to, radius, plainPoint);
        ASSERT_EQ(ReflectsOnFace(mirror, towardsTo, TBoundEnd::To, from, to, radius, toPoint), plain)
            << body->Name << " case " << k;
        ASSERT_EQ(ReflectsOnFace(mirror, towardsFrom, TBoundEnd::From, from, to, radius, fromPoint), plain)
            << body->Name << " case " << k;
        if (plain) {
          ASSERT_TRUE(SameBits(plainPoint, toPoint) && SameBits(plainPoint, fromPoint));
        }
        const double fromValue = face->PlaneValue(from);
        const double toValue = face->PlaneValue(to);
        const bool inFront = fromValue > 0 && toValue > 0;
        const bool away = inFront && MirrorPointOffFace(towardsTo, from, fromValue);
        const bool awayFrom = inFront && MirrorPointOffFace(towardsFrom, to, toValue);
        ASSERT_FALSE((away || awayFrom) && plain) << body->Name << " case " << k;
        turnedAway += away && awayFrom;
        reflections += plain;
        // Refused though its crossing lies on the plane near the face: where the margin matters.
        TXYZ crossing;
        bool onFace = false;
        refusedBeside += !plain && !away && face->CanReflect(from, to, crossing, onFace, radius) && !onFace;
      }
    }
  }
  EXPECT_GT(turnedAway, cases / 4);
  EXPECT_GT(reflections, cases / 10);
  EXPECT_GT(refusedBeside, 100);
}

TEST(FaceMirror, TheBoundKeepsAPointTheAreaTestAcceptsNearACornerOutside) {
  // Beyond the side BC by 0.0095 m2 and as far inside CA: both sub-triangles count as no area, so
  // the area test accepts the point, a hundredth of a square metre outside.
  TBody screen(kBodyScreen);
  screen.AddFace(MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(0, 10, 0), kFaceSide);
  const TFaceMirror mirror = MirrorOf(screen.Faces.front().get());
  const TXYZ x = MakeXYZ(0.0019, 10, 0);
  const double sign = mirror.UnitNormal.z > 0 ? 1 : -1;
  const TXYZ to = MakeXYZ(x.x + 0.3, x.y + 0.2, sign * 1.5);
  const TXYZ from = MakeXYZ(x.x - 0.6, x.y - 0.4, sign * 3);
  TXYZ point;
  ASSERT_TRUE(ReflectsOnFace(mirror, from, to, 0, point));
  EXPECT_NEAR(point.x, x.x, 1e-9);
  EXPECT_NEAR(point.y, x.y, 1e-9);
  EXPECT_TRUE(ReflectsOnFace(mirror, MirrorTowards(mirror, to), TBoundEnd::To, from, to, 0, point));
  EXPECT_TRUE(ReflectsOnFace(mirror, MirrorTowards(mirror, from), TBoundEnd::From, from, to, 0, point));
}

TEST(FaceMirror, NoBoundForASliverOrAFaceWhoseNormalIsNotItsPlanes) {
  TWorld world;
  AddFaces(world);
  TFace& face = *world.WBodyes[1]->Faces[0];
  const TXYZ fixed = Plus(face.Centroid, face.Normal, 5);
  EXPECT_TRUE(MirrorTowards(MirrorOf(&face), fixed).Usable);
  TFaceMirror turned = MirrorOf(&face);
  turned.UnitNormal.x += 1e-9;
  EXPECT_FALSE(MirrorTowards(turned, fixed).Usable) << "a normal off its plane";
  TFaceMirror flat = MirrorOf(&face);
  flat.NormalLength = 0;
  EXPECT_FALSE(MirrorTowards(flat, fixed).Usable) << "a plane without a normal";
  TBody sliver(kBodyScreen);
  sliver.AddFace(MakeXYZ(0, 0, 0), MakeXYZ(50, 0, 0), MakeXYZ(100, 1e-12, 0), kFaceSide);
  const TFaceMirror thin = MirrorOf(sliver.Faces.front().get());
  const TMirrorTowards none = MirrorTowards(thin, MakeXYZ(10, 10, 10));
  EXPECT_FALSE(none.Usable) << "a sliver";
  EXPECT_FALSE(MirrorPointOffFace(none, MakeXYZ(500, 500, 10), 1)) << "no bound turns nothing away";
}

}  // namespace

// The faces a search passes over once the moving end is known (FacesNotTurnedAway) reflect
// nothing: a list of every face's bound towards one end, asked from points around each face,
// on its plane, just behind it, grazing it and far away, with that end as the receiver (road
// pieces) and as the source (named point sources).
TEST(FaceMirror, TheFacesNotTurnedAwayHoldEveryFaceThatCanReflect) {
  TWorld world;
  AddFaces(world);
  std::vector<TFaceMirror> mirrors;
  for (const auto& body : world.WBodyes)
    for (const auto& face : body->Faces) mirrors.push_back(MirrorOf(face.get()));
  std::mt19937_64 random(1412);
  std::vector<std::uint32_t> near;
  std::size_t asked = 0, passedOver = 0, reflections = 0, onPlane = 0;
  for (int round = 0; round < 120; ++round) {
    // A path near a chosen face, so that that face and its neighbours come close to reflecting;
    // every third round the list ends with it, every third begins with it.
    const std::size_t pick = std::uniform_int_distribution<std::size_t>(0, mirrors.size() - 1)(random);
    const TFace& chosen = *mirrors[pick].Face;
    const auto at = mirrors.begin() + static_cast<std::ptrdiff_t>(pick);
    if (round % 3 == 0) std::rotate(mirrors.begin(), at + 1, mirrors.end());
    if (round % 3 == 1) std::rotate(mirrors.begin(), at, mirrors.end());
    auto [from, to] = PointsAround(random, chosen);
    const TXYZ fixed = round % 2 == 0 ? to : from;
    std::vector<TMirrorTowards> towards;
    for (const TFaceMirror& mirror : mirrors) towards.push_back(MirrorTowards(mirror, fixed));
    const TBoundEnd end = round % 2 == 0 ? TBoundEnd::To : TBoundEnd::From;
    std::vector<TXYZ> moving{round % 2 == 0 ? from : to};
    TXYZ n = chosen.Normal;
    NormalizeVector(n);
    const double normalLength = VectorLength(MakeXYZ(chosen.A, chosen.B, chosen.C));
    for (int k = 0; k < 40; ++k) {
      const TXYZ& base = moving.front();
      const double off = chosen.PlaneValue(base) / normalLength;
      switch (k % 5) {
        case 0:  // on the chosen face's plane, up to rounding
          moving.push_back(Plus(base, n, -off));
          break;
        case 1:  // just in front of it or just behind it
          moving.push_back(Plus(base, n, -off + std::pow(10.0, Uniform(random, -9, -1)) * (k % 2 == 0 ? 1 : -1)));
          break;
        case 2:  // on a corner of the chosen face
          moving.push_back(chosen.Nodes[k % 3].v->pnt);
          break;
        case 3:  // far away
          moving.push_back(MakeXYZ(Uniform(random, -8000, 8000), Uniform(random, -8000, 8000), Uniform(random, -5, 300)));
          break;
        default:  // somewhere near
          moving.push_back(Plus(base, MakeXYZ(Uniform(random, -1, 1), Uniform(random, -1, 1), Uniform(random, -1, 1)),
                                std::pow(10.0, Uniform(random, -3, 1.5))));
      }
    }
    for (const TXYZ& m : moving) {
      FacesNotTurnedAway(towards, m, near);
      ASSERT_TRUE(std::is_sorted(near.begin(), near.end()));
      ASSERT_EQ(std::adjacent_find(near.begin(), near.end()), near.end());
      const TXYZ& source = end == TBoundEnd::To ? m : fixed;
      const TXYZ& receiver = end == TBoundEnd::To ? fixed : m;
      std::size_t next = 0;
      for (std::uint32_t k = 0; k < mirrors.size(); ++k, ++asked) {
        const bool kept = next < near.size() && near[next] == k;
        next += kept;
        onPlane += mirrors[k].Face->PlaneValue(m) == 0;
        for (const double radius : {0.0, 300.0}) {
          TXYZ plainPoint{}, boundPoint{};
          const bool plain = ReflectsOnFace(mirrors[k], source, receiver, radius, plainPoint);
          const bool bound = ReflectsOnFace(mirrors[k], towards[k], end, source, receiver, radius, boundPoint);
          ASSERT_EQ(bound, plain);
          ASSERT_TRUE(kept || !plain) << "round " << round << " face " << k << " passed over, yet it reflects";
          reflections += plain && radius == 0;
        }
        passedOver += !kept;
      }
      ASSERT_EQ(next, near.size()) << "a position beyond the list";
    }
  }
  // Most faces are passed over, some still reflect, and the moving end lies on planes now and then.
  EXPECT_GT(passedOver, asked * 3 / 4);
  EXPECT_GT(reflections, 200u);
  EXPECT_GT(onPlane, 50u);
}
