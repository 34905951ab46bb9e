// Point insertion, the empty-circle test and flips.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "core/DeloneTestSupport.h"

using deltest::FieldInvariants;

namespace {

// The square (0,0)-(10,10) cut by its diagonal from (0,0) to (10,10).
std::unique_ptr<TDelone> Square() {
  auto f = deltest::HandField({MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 0), MakeXYZ(0, 10, 0)},
                              {{0, 1, 2}, {0, 2, 3}});
  f->SuperStep = 10;
  return f;
}

TNode* NodeAt(TDelone& f, double x, double y) {
  return f.NodeOfPoint(MakeXYZ(x, y, 0));
}

[[maybe_unused]] bool IsLive(const TDelone& f, const TNode* a, const TNode* b) {
  for (const TRib* r : f.LiveRibs)
    if (r->Node1 == a && r->Node2 == b) return true;
  return false;
}

}  // namespace

TEST(DeloneAddPoint, OntoExistingOrNearbyCornerMakesNothingNew) {
  struct Case {
    TXYZ p;
    std::uint8_t tip;
    TXYZ node;   // the node returned
    bool moved;  // it now stands exactly at p
    std::uint8_t tipAfter;
  };
  const std::vector<Case> cases = {
      {MakeXYZ(10.0005, 0.0005, 0), 0, MakeXYZ(10, 0, 0), false, 0},  // within 0.001, free point
      {MakeXYZ(10.0005, 0.0005, 0), 1, MakeXYZ(10, 0, 0), true, 1},   // a border point moves a free node
      {MakeXYZ(9.995, 9.992, 0), 0, MakeXYZ(10, 10, 0), false, 0},    // within 0.01 of a corner
      {MakeXYZ(9.995, 9.992, 0), 2, MakeXYZ(10, 10, 0), true, 2},     // the same with a constraint tip
  };
  for (const Case& c : cases) {
    auto f = Square();
    TNode* expected = NodeAt(*f, c.node.x, c.node.y);
    const int nodes = f->NodesList.Count(), triangs = f->TrianglesList.Count(), ribs = f->RibsList.Count();
    const TNodeTriangs r = f->AddPoint(c.p, c.tip, nullptr, nullptr);
    EXPECT_EQ(r.Node, expected) << c.p.ToString();
    EXPECT_FALSE(r.NodeTriangs.empty());
    EXPECT_EQ(f->NodesList.Count(), nodes);
    EXPECT_EQ(f->TrianglesList.Count(), triangs);
    EXPECT_EQ(f->RibsList.Count(), ribs);
    EXPECT_EQ(expected->Coord == c.p, c.moved) << c.p.ToString();
    EXPECT_EQ(expected->tip, c.tipAfter);
    EXPECT_TRUE(FieldInvariants(*f));
  }
}

TEST(DeloneAddPoint, NearInnerSideSplitsBothTrianglesIntoFour) {
  auto f = Square();
  const TXYZ p = MakeXYZ(5.0035, 4.9965, 0);  // 0.005 from the diagonal
  const TNodeTriangs r = f->AddPoint(p, 0, nullptr, nullptr);
  ASSERT_NE(r.Node, nullptr);
  EXPECT_NEAR(r.Node->Coord.x, 5, 1e-12);
  EXPECT_NEAR(r.Node->Coord.y, 5, 1e-12);
  EXPECT_EQ(r.Node->MicPnt, p);
  EXPECT_EQ(r.NodeTriangs.size(), 4u);
  EXPECT_EQ(f->TrianglesList.Count(), 4);
  EXPECT_EQ(f->NodesList.Count(), 5);
  EXPECT_EQ(f->LiveRibs.Count(), 4);
  EXPECT_TRUE(FieldInvariants(*f));
}

TEST(DeloneAddPoint, OnBoundarySideSplitsOneTriangleAndKeepsHalvesLive) {
  auto f = Square();
  const TNodeTriangs r = f->AddPoint(MakeXYZ(5, 0.004, 0), 1, nullptr, nullptr);
  ASSERT_NE(r.Node, nullptr);
  EXPECT_NEAR(r.Node->Coord.y, 0, 1e-12);
  EXPECT_EQ(f->TrianglesList.Count(), 3);
  EXPECT_EQ(f->LiveRibs.Count(), 5);
  EXPECT_TRUE(IsLive(*f, NodeAt(*f, 0, 0), r.Node));
  EXPECT_TRUE(IsLive(*f, r.Node, NodeAt(*f, 10, 0)));
  EXPECT_EQ(f->BorderRibs.size(), 5u);
  EXPECT_TRUE(FieldInvariants(*f));
}

TEST(DeloneAddPoint, InsideATriangleSplitsItIntoThree) {
  auto f = Square();
  const TNodeTriangs r = f->AddPoint(MakeXYZ(7, 2, 0), 0, nullptr, nullptr);
  ASSERT_NE(r.Node, nullptr);
  EXPECT_EQ(r.Node->Coord, MakeXYZ(7, 2, 0));
  EXPECT_EQ(f->TrianglesList.Count(), 4);
  EXPECT_EQ(f->NodesList.Count(), 5);
  EXPECT_GE(r.NodeTriangs.size(), 3u);
  for (const TTriang* t : r.NodeTriangs) EXPECT_TRUE(t->HasNode(r.Node));
  EXPECT_TRUE(FieldInvariants(*f));
}

TEST(DeloneAddPoint, APointNoSplitCanHoldIsTheOnlyOneGivenUp) {
  // Two triangles (A, B, C) and (B, A, D) on the side A-B, and a point near that side. Where the
  // split the point would take makes a triangle below the orientation bound, it takes another.
  struct Case {
    const char* what;
    TAXYZ nodes;  // A, B, C, D
    TXYZ p;
    bool held;         // a node is made, standing exactly at p
    int trianglesAfter;
  };
  const std::vector<Case> cases = {
      // 0.0102 from a side of 9 cm: the inside split's triangle on that side is too thin; the
      // four-way split across the side holds it.
      {"beside a short side",
       {MakeXYZ(0, 0, 0), MakeXYZ(0.09, 0, 0), MakeXYZ(0.3, 0.6, 0), MakeXYZ(0.045, -0.6, 0)},
       MakeXYZ(0.045, 0.0102, 0), true, 4},
      // 0.009 from a long side, 3 cm from its end, beside a corner C 3 cm off the side's line: on
      // the side the triangle (B, C, node) is too thin; inside its triangle the point fits.
      {"on a side beside a nearly flat corner",
       {MakeXYZ(0, 0, 0), MakeXYZ(3, 0, 0), MakeXYZ(3.5, 0.03, 0), MakeXYZ(1.5, -1, 0)},
       MakeXYZ(2.97, 0.009, 0), true, 4},
      // A tiny pair of triangles: every split leaves a triangle under the bound.
      {"in a triangle too small for it",
       {MakeXYZ(0, 0, 0), MakeXYZ(0.05, 0, 0), MakeXYZ(0.025, 0.05, 0), MakeXYZ(0.025, -0.05, 0)},
       MakeXYZ(0.025, 0.012, 0), false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto f = deltest::HandField(c.nodes, {{0, 1, 2}, {1, 0, 3}});
    f->SuperStep = 1;
    const TNodeTriangs r = f->AddPoint(c.p, 0, nullptr, nullptr);
    if (c.held) {
      ASSERT_NE(r.Node, nullptr);
      EXPECT_EQ(r.Node->Coord, c.p);
      EXPECT_EQ(r.Node->MicPnt, c.p);
      EXPECT_EQ(f->NodesList.Count(), 5);
      for (const TTriang* t : r.NodeTriangs) EXPECT_TRUE(t->HasNode(r.Node));
    } else {
      EXPECT_EQ(r.Node, nullptr);
      EXPECT_EQ(f->NodesList.Count(), 4);
    }
    EXPECT_EQ(f->TrianglesList.Count(), c.trianglesAfter);
    EXPECT_TRUE(FieldInvariants(*f));
  }
}

TEST(DeloneAddPoint, OutsideTheAreaOnlyWithABorderTip) {
  auto f = Square();
  // The border as the initial grid leaves it: its ribs and their start nodes have class 1.
  for (TRib* r : f->BorderRibs) r->tip = r->Node1->tip = 1;
  EXPECT_EQ(f->AddPoint(MakeXYZ(15, 5, 0), 0, nullptr, nullptr).Node, nullptr);
  EXPECT_EQ(f->NodesList.Count(), 4);
  EXPECT_EQ(f->TrianglesList.Count(), 2);

  const TNodeTriangs r = f->AddPoint(MakeXYZ(15, 5, 0), 1, nullptr, nullptr);
  ASSERT_NE(r.Node, nullptr);
  EXPECT_EQ(f->TrianglesList.Count(), 3);
  EXPECT_EQ(r.Node->tip, 1);
  // The side it was joined over is inner now and lost its border class; the new sides have it.
  for (const TRib* rib : f->RibsList) {
    const bool outer = rib->MirrorRib == nullptr;
    const bool atNew = rib->Node1 == r.Node || rib->Node2 == r.Node;
    if (atNew && outer) {
      EXPECT_EQ(rib->tip, 1);
    }
    if (!outer && (rib->Node1->Coord.x == 10 && rib->Node2->Coord.x == 10)) {
      EXPECT_EQ(rib->tip, 0);
    }
  }
  EXPECT_TRUE(FieldInvariants(*f));
}

TEST(DeloneAddPoint, OutsideOverABoundaryWithoutClassLeavesTheInnerSideFree) {
  auto f = Square();  // as rebuilt from a saved form whose border carries no class
  const TNodeTriangs r = f->AddPoint(MakeXYZ(15, 5, 0), 1, nullptr, nullptr);
  ASSERT_NE(r.Node, nullptr);
  for (const TRib* rib : f->RibsList) {
    if (rib->MirrorRib != nullptr) {
      EXPECT_EQ(rib->tip, 0) << rib->Node1->Coord.ToString() << " - " << rib->Node2->Coord.ToString();
    } else if (rib->Node1 == r.Node || rib->Node2 == r.Node) {
      EXPECT_EQ(rib->tip, 1);
    }
  }
  EXPECT_TRUE(FieldInvariants(*f));
}

TEST(DeloneAddPoint, OutsideJoinsTheBoundaryRibsItSeesWithinTwoSteps) {
  // A flat strip of nodes along y = 0 seen from (15, -3): the fan reaches along the boundary
  // while the far ends stay within twice the grid step.
  TAXYZ nodes;
  std::vector<std::array<int, 3>> tris;
  for (int i = 0; i <= 6; ++i) {
    nodes.push_back(MakeXYZ(i * 5.0, 0, 0));
    nodes.push_back(MakeXYZ(i * 5.0, 5, 0));
  }
  for (int i = 0; i < 6; ++i) {
    tris.push_back({2 * i, 2 * i + 2, 2 * i + 3});
    tris.push_back({2 * i, 2 * i + 3, 2 * i + 1});
  }
  auto f = deltest::HandField(nodes, tris);
  f->SuperStep = 5;
  const int before = f->TrianglesList.Count();
  const TNodeTriangs r = f->AddPoint(MakeXYZ(15, -3, 0), 1, nullptr, nullptr);
  ASSERT_NE(r.Node, nullptr);
  // Joined to the sides 10-15 and 15-20 at least, and never to a side whose far end lies
  // further than 10 from the new node.
  EXPECT_GE(f->TrianglesList.Count() - before, 2);
  for (const TTriang* t : r.NodeTriangs)
    for (int i = 0; i < 3; ++i) EXPECT_LE(Distance2D(t->NodeAt(i)->Coord, r.Node->Coord), 2 * 5.0 + 6) << i;
  EXPECT_TRUE(FieldInvariants(*f));
}

TEST(DeloneAddPoint, NodeMoveThatWouldInvertATriangleIsNotMade) {
  // A sliver whose apex stands 0.0008 above its base: moving the apex onto a border point
  // 0.0009 lower would turn the sliver clockwise.
  auto f = deltest::HandField({MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(5, 0.0008, 0), MakeXYZ(5, 5, 0)},
                              {{0, 1, 2}, {0, 2, 3}, {2, 1, 3}});
  TNode* apex = f->NodesList[2];
  const TNodeTriangs r = f->AddPoint(MakeXYZ(5.0005, -0.0001, 0), 1, nullptr, nullptr);
  EXPECT_EQ(r.Node, apex);
  EXPECT_EQ(apex->Coord, MakeXYZ(5, 0.0008, 0));
  EXPECT_EQ(apex->tip, 1);
  EXPECT_TRUE(FieldInvariants(*f));
}

TEST(DeloneFlip, CocircularSquareIsAlreadyDelaunay) {
  auto f = Square();
  TTriang* a = f->TrianglesList[0];
  TTriang* b = f->TrianglesList[1];
  EXPECT_TRUE(f->IsDelonePair(a, b));
  EXPECT_EQ(f->FlipAll(), 0);
}

TEST(DeloneFlip, ConstraintSideRefusesFromItsOwnTriangleOnly) {
  auto f = Square();
  TTriang* a = f->TrianglesList[0];
  TTriang* b = f->TrianglesList[1];
  TRib* diagonal = a->RibAt(2);  // (10,10) -> (0,0)
  ASSERT_NE(diagonal->MirrorRib, nullptr);
  diagonal->tip = 1;
  EXPECT_FALSE(f->Flip(a, b, 0, false));
  EXPECT_EQ(f->NodeOfPoint(MakeXYZ(0, 0, 0))->tip, 0);
  EXPECT_TRUE(f->Flip(b, a, 0, false));
  // The diagonal now joins (10,0) and (0,10).
  bool found = false;
  for (const TRib* r : f->RibsList)
    if (r->MirrorRib != nullptr && r->Node1->Coord == MakeXYZ(0, 10, 0) &&
        r->Node2->Coord == MakeXYZ(10, 0, 0))
      found = true;
  EXPECT_TRUE(found);
  EXPECT_TRUE(FieldInvariants(*f));
}

TEST(DeloneFlip, NonDelaunayPairFlipsAndOptimisationSettles) {
  // A kite whose long diagonal is the common side: the empty-circle test fails and one flip
  // fixes it.
  auto f = deltest::HandField({MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(5, 1, 0), MakeXYZ(5, -1, 0)},
                              {{0, 1, 2}, {0, 3, 1}});
  ASSERT_EQ(f->TrianglesList.Count(), 2);
  TTriang* a = f->TrianglesList[0];
  TTriang* b = f->TrianglesList[1];
  EXPECT_FALSE(f->IsDelonePair(a, b));
  f->OptimizeByFlips();
  EXPECT_TRUE(f->IsDelonePair(f->TrianglesList[0], f->TrianglesList[1]));
  EXPECT_TRUE(FieldInvariants(*f));
  EXPECT_EQ(f->FlipAll(), 0);
}

// The smart flip refuses exactly when a new triangle's smallest angle, in degrees as
// MinTriangleAngle gives it, is smaller than the smaller of the two old ones: over random
// quadrilaterals, mirror-symmetric ones, rectangles whose old and new smallest angles tie (to
// the last bits) and slivers whose smallest angles are nearly nothing.
TEST(DeloneFlip, SmartFlipRefusesExactlyWhenANewSmallestAngleIsSmaller) {
  std::mt19937 rng(41);
  std::uniform_real_distribution<double> u(-1, 1);
  int flipped = 0, refused = 0;
  for (int k = 0; k < 3000; ++k) {
    // The common side runs from P to Q; X lies left of it, Y right.
    TXYZ P = MakeXYZ(0, 0, 0), Q = MakeXYZ(10, 0, 0), X, Y;
    switch (k % 4) {
      case 0:  // any
        X = MakeXYZ(5 + 8 * u(rng), 0.5 + 6 * std::fabs(u(rng)), 0);
        Y = MakeXYZ(5 + 8 * u(rng), -0.5 - 6 * std::fabs(u(rng)), 0);
        break;
      case 1: {  // mirror images across the common side or its perpendicular bisector
        const double x = 5 + 4 * u(rng), h = 0.5 + 5 * std::fabs(u(rng));
        X = MakeXYZ(x, h, 0);
        Y = k % 8 == 1 ? MakeXYZ(x, -h, 0) : MakeXYZ(10 - x, -h, 0);
        break;
      }
      case 2: {  // a turned rectangle cut by a diagonal: the flip gives congruent triangles
        const double a = M_PI * u(rng), w = 1 + 9 * std::fabs(u(rng)), h = 1 + 9 * std::fabs(u(rng));
        const TXYZ along = MakeXYZ(w * std::cos(a), w * std::sin(a), 0);
        const TXYZ across = MakeXYZ(-h * std::sin(a), h * std::cos(a), 0);
        P = MakeXYZ(3, 4, 0);
        Y = MakeXYZ(P.x + along.x, P.y + along.y, 0);
        Q = MakeXYZ(Y.x + across.x, Y.y + across.y, 0);
        X = MakeXYZ(P.x + across.x, P.y + across.y, 0);
        break;
      }
      default:  // slivers
        X = MakeXYZ(5 + 4.9 * u(rng), 1e-3 + 1e-3 * std::fabs(u(rng)), 0);
        Y = MakeXYZ(5 + 4.9 * u(rng), -0.5 - 3 * std::fabs(u(rng)), 0);
    }
    auto f = deltest::HandField({P, Q, X, Y}, {{0, 1, 2}, {1, 0, 3}});
    if (f->TrianglesList.Count() != 2) continue;  // an old triangle below the orientation bound
    TTriang* t1 = f->TrianglesList[0];
    TTriang* t2 = f->TrianglesList[1];
    const bool convex = CrossProduct2D(X, P, Y) > 0.001 && CrossProduct2D(Y, Q, X) > 0.001;
    const double m = std::min<double>(t1->MinAngle, t2->MinAngle);
    const bool worse = m > MinTriangleAngle(X, P, Y) || m > MinTriangleAngle(Y, Q, X);
    const bool made = f->Flip(t1, t2, 0, true);
    ASSERT_EQ(made, convex && !worse) << k << " X " << X.ToString() << " Y " << Y.ToString();
    (made ? flipped : refused)++;
  }
  // Both outcomes are well represented.
  EXPECT_GT(flipped, 300);
  EXPECT_GT(refused, 300);
}
