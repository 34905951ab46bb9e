// A body's whole section and its section through a face, cut together, must be exactly the two
// cuts made apart: the whole cut's walk stands in for the walk through the face only where both
// take the same steps.

#include "world/bodies/SectionWalks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <random>
#include <string>

#include "world/WorldTestSupport.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/SurfaceWalk.h"

namespace {

bool SameBits(const TAXYZ& a, const TAXYZ& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(TXYZ)) == 0);
}

// A building on a plan outline of 3 to 7 corners round a centre (convex or not), a box, or a
// small relief, closed by its skirt or open.
std::unique_ptr<TBody> SomeBody(std::mt19937& rng) {
  std::uniform_real_distribution<double> unit(0, 1);
  switch (rng() % 5) {
    case 0:
    case 1: {
      auto body = std::make_unique<TBody>(kBodyBuilding);
      const int n = 3 + static_cast<int>(rng() % 5);
      const double cx = 20 * unit(rng);
      const double cy = 20 * unit(rng);
      for (int k = 0; k < n; ++k) {
        const double a = 6.283185307179586 * (k + 0.4 * unit(rng)) / n;
        const double r = 3 + 8 * unit(rng);
        body->DownBound.push_back(MakeXYZ(cx + r * std::cos(a), cy + r * std::sin(a), 0));
      }
      body->Body0Height = 2 * unit(rng);
      body->BodyHeight = 3 + 20 * unit(rng);
      body->ReAddBodyFaces();
      return body;
    }
    case 2:
      return worldtest::MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(5 + 10 * unit(rng), 5 + 10 * unit(rng), 12));
    case 3:
      return bodytest::MakeReliefGrid(3, 2, 5, [](double x, double y) { return 0.02 * x * x + 0.1 * y; });
    default:
      return bodytest::MakeOpenReliefGrid(3, 2, 5, [](double x, double y) { return 0.02 * x * x + 0.1 * y; });
  }
}

// A point of the body: a corner of one of its faces, or a point on one of its edges.
TXYZ PointOf(std::mt19937& rng, const TBody& body) {
  const TFace& face = *body.Faces[rng() % body.Faces.size()];
  const TXYZ a = face.Ribs[0].e->v1->pnt;
  const TXYZ b = face.Ribs[0].e->v2->pnt;
  if (rng() % 2 == 0) return a;
  const double t = static_cast<double>(rng() % 5) / 4;
  return MakeXYZ(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z));
}

}  // namespace

TEST(SectionWalks, CutTogetherEqualsTheTwoCutsMadeApart) {
  std::mt19937 rng(139);
  std::uniform_real_distribution<double> unit(0, 1);
  int taken = 0;
  int takenElsewhere = 0;  // taken from the whole walk started at another face
  int cuts = 0;
  for (int trial = 0; trial < 1500; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const auto body = SomeBody(rng);
    // A plane: vertical, level or tilted through a point near the body, now and then through
    // a corner or along an edge of it.
    TXYZ p1 = MakeXYZ(-5 + 30 * unit(rng), -5 + 30 * unit(rng), 15 * unit(rng));
    if (unit(rng) < 0.3) p1 = PointOf(rng, *body);
    TXYZ p2 = MakeXYZ(p1.x + unit(rng) - 0.5, p1.y + unit(rng) - 0.5, p1.z);
    if (unit(rng) < 0.2) p2 = PointOf(rng, *body);
    TXYZ p3 = MakeXYZ(p1.x, p1.y, p1.z + 1);
    switch (rng() % 3) {
      case 0:
        p3 = MakeXYZ(p1.x + unit(rng), p1.y - unit(rng), p1.z);
        p2.z = p1.z;
        break;
      case 1:
        p3 = MakeXYZ(p1.x + unit(rng) - 0.5, p1.y + unit(rng) - 0.5, p1.z + unit(rng));
        break;
      default:
        break;
    }
    const TAAXYZ whole = body->CutByPlane(p1, p2, p3);
    for (const auto& face : body->Faces) {
      const TAXYZ through = body->OneCutByPlane(p1, p2, p3, face.get());
      TAAXYZ gotWhole;
      TAXYZ gotThrough;
      bool fromWhole = false;
      CutWholeAndThroughFace(*body, p1, p2, p3, face.get(), gotWhole, gotThrough, &fromWhole);
      ASSERT_EQ(gotWhole.size(), whole.size());
      for (std::size_t k = 0; k < whole.size(); ++k) ASSERT_TRUE(SameBits(gotWhole[k], whole[k]));
      ASSERT_TRUE(SameBits(gotThrough, through));
      ++cuts;
      if (!fromWhole) continue;
      ++taken;
      if (!whole.empty() && !through.empty() && !SameBits(TAXYZ{through.front()}, TAXYZ{whole.front().front()}))
        ++takenElsewhere;
    }
  }
  EXPECT_GT(taken, cuts / 10);
  EXPECT_GT(takenElsewhere, cuts / 20);
}

namespace {

// A plane whose value at `p` is `offset` (its normal has length 1): level, upright along x or
// along y, or tilted, chosen by `kind`.
std::array<TXYZ, 3> PlaneOffFrom(const TXYZ& p, double offset, int kind) {
  switch (kind) {
    case 0: {
      const TXYZ q = MakeXYZ(p.x, p.y, p.z - offset);
      return {q, MakeXYZ(q.x + 1, q.y, q.z), MakeXYZ(q.x, q.y + 1, q.z)};
    }
    case 1: {
      const TXYZ q = MakeXYZ(p.x - offset, p.y, p.z);
      return {q, MakeXYZ(q.x, q.y + 1, q.z), MakeXYZ(q.x, q.y, q.z + 1)};
    }
    case 2: {
      const TXYZ q = MakeXYZ(p.x, p.y - offset, p.z);
      return {q, MakeXYZ(q.x, q.y, q.z + 1), MakeXYZ(q.x + 1, q.y, q.z)};
    }
    default:
      return {p, MakeXYZ(p.x + 3, p.y - 1, p.z + 0.5), MakeXYZ(p.x + 0.5, p.y + 2, p.z + 4)};
  }
}

}  // namespace

// The whole cut of a body without a face index passes by the faces whose corners all lie beyond
// the plane: it must be the plain walk that asks every face, to the last bit, also where whole
// faces lie just within or just beyond the crossing tolerance (0.001) and the margin (0.002).
TEST(SectionWalks, PassingByFacesBeyondThePlaneLeavesTheWholeCutAsTheWalkAskingEveryFace) {
  std::mt19937 rng(90);
  std::uniform_real_distribution<double> unit(0, 1);
  const double offsets[] = {-0.0031, -0.0021, -0.0019, -0.0011, -0.0009, 0, 0.0009, 0.0011, 0.0019, 0.0021, 0.0031};
  int cuts = 0;
  int passedBy = 0;   // faces the plane passes by, beyond the margin
  int nearFaces = 0;  // faces with every corner within the tolerance, yet on one side
  for (int trial = 0; trial < 300; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const auto body = SomeBody(rng);
    ASSERT_FALSE(body->HasFaceIndex());
    for (int k = 0; k < 12; ++k) {
      const TXYZ p = PointOf(rng, *body);
      const double offset = offsets[rng() % std::size(offsets)];
      const auto plane = PlaneOffFrom(p, offset, static_cast<int>(rng() % 4));
      const TAAXYZ plain = CutAskingEveryFace(*body, plane[0], plane[1], plane[2]);
      const TAAXYZ quick = body->CutByPlane(plane[0], plane[1], plane[2]);
      ASSERT_EQ(quick.size(), plain.size()) << "cut " << k;
      for (std::size_t i = 0; i < plain.size(); ++i) ASSERT_TRUE(SameBits(quick[i], plain[i])) << "cut " << k;
      TAAXYZ together;
      TAXYZ through;
      CutWholeAndThroughFace(*body, plane[0], plane[1], plane[2], body->Faces.front().get(), together, through);
      ASSERT_EQ(together.size(), plain.size()) << "cut " << k;
      for (std::size_t i = 0; i < plain.size(); ++i) ASSERT_TRUE(SameBits(together[i], plain[i])) << "cut " << k;
      ++cuts;
      const TWalkPlane walkPlane = WalkPlaneByPoints(plane[0], plane[1], plane[2]);
      for (const auto& face : body->Faces) {
        double lo = INFINITY, hi = -INFINITY;
        for (const TFaceNode& node : face->Nodes) {
          const TXYZ& q = node.v->pnt;
          const double value = walkPlane.a * q.x + walkPlane.b * q.y + walkPlane.c * q.z + walkPlane.d;
          lo = std::min(lo, value);
          hi = std::max(hi, value);
        }
        passedBy += lo > 0.002 || hi < -0.002 ? 1 : 0;
        nearFaces += (lo > 0 && hi < 0.001) || (hi < 0 && lo > -0.001) ? 1 : 0;
      }
    }
  }
  EXPECT_GT(passedBy, cuts);
  EXPECT_GT(nearFaces, cuts / 20);
}
