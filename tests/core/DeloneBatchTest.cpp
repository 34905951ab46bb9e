// Many free points given to a field at once: they go in in a spatial order and the field stays
// Delaunay while it grows, every point that is not a duplicate stands as a node, the new nodes
// are numbered in the order of the points, and constraint edges are never flipped away.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/DeloneTestSupport.h"

namespace {

using deltest::Rectangle;

// > 0 when d stands inside the circle through the counter-clockwise a, b, c; worked out in long
// double from coordinates relative to d, independently of the field's own circumcircles.
long double InCircle(const TXYZ& a, const TXYZ& b, const TXYZ& c, const TXYZ& d) {
  const long double adx = a.x - d.x, ady = a.y - d.y, bdx = b.x - d.x, bdy = b.y - d.y;
  const long double cdx = c.x - d.x, cdy = c.y - d.y;
  const long double ad = adx * adx + ady * ady, bd = bdx * bdx + bdy * bdy, cd = cdx * cdx + cdy * cdy;
  return adx * (bdy * cd - bd * cdy) - ady * (bdx * cd - bd * cdx) + ad * (bdx * cdy - bdy * cdx);
}

// Every free inner side passes the empty-circle test (the far corner of the neighbour lies on or
// outside the circle of the triangle, beyond a relative tie of 1e-9 for cocircular corners),
// except where the flip would make a triangle below the orientation bound, which the field may
// not make. Constraint and border sides are exempt.
::testing::AssertionResult Delaunay(const TDelone& f) {
  int checked = 0;
  for (const TRib* r : f.RibsList) {
    if (r->tip != 0 || r->MirrorRib == nullptr || r->MirrorRib->tip != 0) continue;
    const TXYZ& P = r->Node1->Coord;
    const TXYZ& Q = r->Node2->Coord;
    const TXYZ& X = r->Next->Node2->Coord;
    const TXYZ& Y = r->MirrorRib->Next->Node2->Coord;
    const long double scale = std::pow(static_cast<long double>(Distance2D(P, Q) + Distance2D(X, Y)), 4);
    ++checked;
    if (InCircle(P, Q, X, Y) <= 1e-9L * scale) continue;
    if (CrossProduct2D(X, P, Y) <= 0.001 || CrossProduct2D(Y, Q, X) <= 0.001) continue;
    return ::testing::AssertionFailure() << "the side " << P.ToString() << " - " << Q.ToString()
                                         << " has " << Y.ToString() << " inside the circle of its triangle";
  }
  if (checked == 0) return ::testing::AssertionFailure() << "no free inner side to check";
  return ::testing::AssertionSuccess();
}

TAXYZ Uniform(std::mt19937& rng, int count, double side) {
  std::uniform_real_distribution<double> u(0.5, side - 0.5);
  TAXYZ points;
  for (int k = 0; k < count; ++k) {
    const double x = u(rng);
    points.push_back(MakeXYZ(x, u(rng), 0));
  }
  return points;
}

TAXYZ Clustered(std::mt19937& rng, int count, double side) {
  std::uniform_real_distribution<double> u(30, side - 30);
  std::normal_distribution<double> spread(0, 6);
  TAXYZ centres;
  for (int c = 0; c < 12; ++c) {
    const double x = u(rng);
    centres.push_back(MakeXYZ(x, u(rng), 0));
  }
  TAXYZ points;
  for (int k = 0; k < count; ++k) {
    const TXYZ& c = centres[static_cast<size_t>(k % 12)];
    const double x = std::clamp(c.x + spread(rng), 0.5, side - 0.5);
    points.push_back(MakeXYZ(x, std::clamp(c.y + spread(rng), 0.5, side - 0.5), 0));
  }
  return points;
}

// A lattice on the grid's own step (many cocircular quadruples), the points in rows from the top.
TAXYZ Lattice(std::mt19937&, int, double side) {
  TAXYZ points;
  for (double y = side - 2.5; y > 0; y -= 2.5)
    for (double x = 1.25; x < side; x += 2.5) points.push_back(MakeXYZ(x, y, 0));
  return points;
}

// Points right beside the grid's nodes and sides (within 2 cm), where the insertion reuses a
// node, moves the point onto a side, or cannot hold it.
TAXYZ Crowded(std::mt19937& rng, int count, double side) {
  std::uniform_int_distribution<int> cell(1, static_cast<int>(side / 5) - 1);
  std::uniform_real_distribution<double> near(-0.02, 0.02), along(0.5, 4.5);
  TAXYZ points;
  for (int k = 0; k < count; ++k) {
    const double x = 5.0 * cell(rng), y = 5.0 * cell(rng);
    const double dx = near(rng), dy = near(rng);
    points.push_back(k % 2 ? MakeXYZ(x + dx, y + dy, 0) : MakeXYZ(x + along(rng), y + dy, 0));
  }
  const TAXYZ more = Uniform(rng, count, side);
  points.insert(points.end(), more.begin(), more.end());
  return points;
}

struct Layout {
  const char* name;
  TAXYZ (*make)(std::mt19937&, int, double);
};

const Layout kLayouts[] = {
    {"uniform", Uniform}, {"clustered", Clustered}, {"lattice", Lattice}, {"crowded", Crowded}};

constexpr double kSide = 200;
constexpr double kSamePlace = 0.01;

}  // namespace

TEST(DeloneBatch, TheFieldStaysDelaunayAndHoldsEveryPointThatIsNoDuplicate) {
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(layout.name);
    std::mt19937 rng(5);
    const TAXYZ points = layout.make(rng, 4000, kSide);
    auto f = deltest::SquareField(kSide, 5);
    ASSERT_EQ(f->FlipAll(), 0) << "the grid the points go into is Delaunay";
    f->AddUserPointsArray(points, true);
    EXPECT_TRUE(deltest::FieldInvariants(*f));
    EXPECT_TRUE(Delaunay(*f));
    // Delaunay as the field itself judges it: a flip pass finds nothing.
    EXPECT_EQ(f->FlipAll(), 0);

    // A point is held by a node within the insertion's reach: moved onto a side within 1 cm,
    // and from there to a node within 1 cm in x and in y. A point no node holds must be one the
    // finished field cannot hold either.
    const double reach = kSamePlace + kSamePlace * std::sqrt(2.0);
    for (const TXYZ& p : points) {
      bool held = false;
      for (const TNode* m : f->NodesList) held = held || Distance2D(m->Coord, p) <= reach;
      if (held) continue;
      const int nodes = f->NodesList.Count();
      f->AddPoint(p, 0, nullptr, nullptr);
      EXPECT_EQ(f->NodesList.Count(), nodes) << "the point " << p.ToString() << " was given up";
    }
  }
}

TEST(DeloneBatch, NewNodesAreNumberedInTheOrderOfThePointsAndOldOnesKeepTheirs) {
  std::mt19937 rng(9);
  auto f = deltest::SquareField(kSide, 5);
  f->AddUserPointsArray(Uniform(rng, 500, kSide), true);
  const std::vector<TNode*> before = f->NodesList.ToVector();
  // No two of these stand within 5 cm, so that each makes a node of its own.
  TAXYZ points;
  for (const TXYZ& p : Uniform(rng, 3000, kSide)) {
    bool apart = true;
    for (const TNode* n : f->NodesList) apart = apart && Distance2D(n->Coord, p) > 0.05;
    for (const TXYZ& q : points) apart = apart && Distance2D(q, p) > 0.05;
    if (apart) points.push_back(p);
  }
  f->AddUserPointsArray(points, true);
  ASSERT_EQ(f->NodesList.Count(), static_cast<int>(before.size() + points.size()));
  for (size_t k = 0; k < before.size(); ++k) ASSERT_EQ(f->NodesList[static_cast<int>(k)], before[k]);
  for (size_t k = 0; k < points.size(); ++k) {
    const TNode* n = f->NodesList[static_cast<int>(before.size() + k)];
    ASSERT_EQ(n->MicPnt.x, points[k].x) << k;
    ASSERT_EQ(n->MicPnt.y, points[k].y) << k;
  }
  // The saved form lists them in that order too.
  const auto back = deltest::ReadBackSavedText(*f);
  for (size_t k = 0; k < points.size(); ++k)
    ASSERT_LT(Distance2D(back->NodesList[static_cast<int>(before.size() + k)]->Coord, points[k]), 0.011) << k;
}

TEST(DeloneBatch, ConstraintEdgesAreNeverFlipped) {
  std::mt19937 rng(3);
  auto f = deltest::SquareField(kSide, 5);
  std::vector<TAXYZ> outlines;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const double x = 20 + 60 * i + 7.3 * j, y = 25 + 55 * j + 3.1 * i;
      outlines.push_back(Rectangle(x, y, x + 17.7, y + 11.3));
      f->IncludedObjects.push_back({nullptr, {}, {outlines.back()}});
    }
  f->AddObjects();
  std::vector<std::pair<TXYZ, TXYZ>> constraints;
  for (const TRib* r : f->RibsList)
    if (r->tip == 2) constraints.emplace_back(r->Node1->Coord, r->Node2->Coord);
  ASSERT_GT(constraints.size(), 50u);
  // Many points right beside the outlines, where an unconstrained Delaunay triangulation would
  // cut across them.
  TAXYZ points = Uniform(rng, 3000, kSide);
  std::uniform_real_distribution<double> t(0, 1), off(-0.5, 0.5);
  for (const TAXYZ& o : outlines)
    for (int k = 0; k < 200; ++k) {
      const TXYZ& a = o[static_cast<size_t>(k % 4)];
      const TXYZ& b = o[static_cast<size_t>((k + 1) % 4)];
      const double s = t(rng);
      const double x = a.x + s * (b.x - a.x) + off(rng);
      points.push_back(MakeXYZ(x, a.y + s * (b.y - a.y) + off(rng), 0));
    }
  f->AddUserPointsArray(points, true);
  EXPECT_TRUE(deltest::FieldInvariants(*f));
  EXPECT_TRUE(Delaunay(*f));
  // Each constraint edge is still there, whole or split by nodes standing on it, with its class
  // (the ribs that run its way cover it once).
  for (const auto& [A, B] : constraints) {
    double covered = 0;
    for (const TRib* r : f->RibsList)
      if (r->tip == 2 && DistanceToSegment2D(A, B, r->Node1->Coord) < 1e-9 &&
          DistanceToSegment2D(A, B, r->Node2->Coord) < 1e-9 &&
          (r->Node2->Coord.x - r->Node1->Coord.x) * (B.x - A.x) + (r->Node2->Coord.y - r->Node1->Coord.y) * (B.y - A.y) > 0)
        covered += Distance2D(r->Node1->Coord, r->Node2->Coord);
    EXPECT_NEAR(covered, Distance2D(A, B), 1e-9) << A.ToString() << " - " << B.ToString();
  }
}
