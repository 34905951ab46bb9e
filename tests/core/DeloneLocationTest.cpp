// Location, adjacency, picking and rebuilding from the saved form.

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "core/DeloneTestSupport.h"

using deltest::FieldInvariants;

namespace {

// Two triangles share the diagonal from (0, 0) to (10, 10). The first in the list lies below it
// and the second above, and the tests rely on this order.
std::unique_ptr<TDelone> Square() {
  return deltest::HandField({MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 0), MakeXYZ(0, 10, 0)},
                            {{0, 1, 2}, {0, 2, 3}});
}

// Two triangles follow each other around a node when they share a rib at it.
bool Adjacent(const TTriang* a, const TTriang* b, const TNode* n) {
  // Looks at the sides of the first triangle that touch the node and follows each to its twin. A
  // border side has no twin, so the null check must come before the parent is read.
  for (int i = 0; i < 3; ++i) {
    const TRib* r = a->RibAt(i);
    if ((r->Node1 == n || r->Node2 == n) && r->MirrorRib != nullptr && r->MirrorRib->ParentTriang == b)
      return true;
  }
  return false;
}

}  // namespace

TEST(DeloneLocate, PointOnACommonSideGoesToTheLaterTriangle) {
  auto f = Square();
  TTriang* found = nullptr;
  // (5, 5) is the middle of the diagonal and belongs to both triangles. Both lookups must settle
  // the tie the same way, while (7, 1) lies only in the first triangle.
  ASSERT_TRUE(f->TriangleInPoint(MakeXYZ(5, 5, 0), found));
  EXPECT_EQ(found, f->TrianglesList[1]);
  EXPECT_EQ(f->StrictTriangleInPoint(MakeXYZ(5, 5, 0)), f->TrianglesList[1]);
  EXPECT_EQ(f->StrictTriangleInPoint(MakeXYZ(7, 1, 0)), f->TrianglesList[0]);
  // Leaving the later one out finds the earlier.
  ASSERT_TRUE(f->TriangleInPoint(MakeXYZ(5, 5, 0), found, f->TrianglesList[1]));
  EXPECT_EQ(found, f->TrianglesList[0]);
}

TEST(DeloneLocate, OutsideOrInAnEmptyFieldFindsNothing) {
  auto f = Square();
  TTriang* found = nullptr;
  EXPECT_FALSE(f->TriangleInPoint(MakeXYZ(11, 5, 0), found));
  EXPECT_EQ(found, nullptr);
  TDelone empty;
  EXPECT_FALSE(empty.TriangleInPoint(MakeXYZ(0, 0, 0), found));
  EXPECT_EQ(empty.NodeOfPoint(MakeXYZ(0, 0, 0)), nullptr);
}

TEST(DeloneLocate, NodeOfPointWithinAThousandth) {
  auto f = Square();
  TNode* corner = f->NodesList[2];
  struct Case {
    double dx, dy;
    bool found;
  };
  // The tolerance applies to each axis separately. An offset of (0.0009, 0.0009) is about 0.00127
  // away, yet it is found, whereas 0.0011 along one axis is not.
  for (const Case& c : std::vector<Case>{{0.0009, 0.0009, true},
                                         {-0.0009, 0.0009, true},
                                         {0.0011, 0, false},
                                         {0, -0.0011, false},
                                         {0.0011, 0.0011, false}})
    EXPECT_EQ(f->NodeOfPoint(MakeXYZ(10 + c.dx, 10 + c.dy, 0)) == corner, c.found) << c.dx << " " << c.dy;
}

// Compares the field's lookups with the plain scans of the test support on three shapes of field.
// Results are compared as pointers, so ties on shared sides and corners must also come out alike.
TEST(DeloneLocate, LookupsAnswerAsScansOnEdgesCornersBaysAndClusters) {
  struct Case {
    const char* what;
    TAXYZ outline;
    double step;
    std::function<TXYZ(std::mt19937&, int)> point;
  };
  std::uniform_real_distribution<double> u(0, 1);
  std::normal_distribution<double> spread(0, 1.5);
  const std::vector<Case> cases = {
      // Points on the grid lines and at the grid nodes: many points lie on sides and corners.
      {"lattice", deltest::Rectangle(0, 0, 100, 100), 10,
       [](std::mt19937&, int k) { return MakeXYZ(2.5 * (k % 41), 5.0 * (k / 41 % 21), 0); }},
      // A field with a deep bay: walks towards a point across the bay meet the boundary.
      {"bay",
       {MakeXYZ(0, 0, 0), MakeXYZ(90, 0, 0), MakeXYZ(90, 90, 0), MakeXYZ(60, 90, 0), MakeXYZ(60, 20, 0),
        MakeXYZ(30, 20, 0), MakeXYZ(30, 90, 0), MakeXYZ(0, 90, 0)},
       6,
       [&](std::mt19937& rng, int) { return MakeXYZ(90 * u(rng), 90 * u(rng), 0); }},
      // Tight clusters far apart: large triangles between them, many small ones inside.
      {"clusters", deltest::Rectangle(0, 0, 400, 400), 100,
       [&](std::mt19937& rng, int k) {
         // The point number picks the cluster in turn: remainder 0 goes around (40, 60), 1 around
         // (350, 60) and 2 around (200, 330).
         const double cx = k % 3 == 0 ? 40 : (k % 3 == 1 ? 350 : 200), cy = k % 3 == 2 ? 330 : 60;
         return MakeXYZ(cx + spread(rng), cy + spread(rng), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fixed seed for each case keeps the points and probes repeatable, so a failure can be
    // reproduced.
    std::mt19937 rng(29);
    auto f = deltest::FieldOver(c.outline, c.step);
    for (int k = 0; k < 800; ++k) f->AddPoint(c.point(rng, k), 0, nullptr, nullptr);
    ASSERT_TRUE(FieldInvariants(*f));
    // Nodes and rib midpoints come first as probes because they lie on corners and sides, where
    // several triangles can claim the same point.
    std::vector<TXYZ> probes;
    for (const TNode* n : f->NodesList) probes.push_back(n->Coord);
    for (const TRib* r : f->RibsList)
      probes.push_back(MakeXYZ((r->Node1->Coord.x + r->Node2->Coord.x) / 2,
                               (r->Node1->Coord.y + r->Node2->Coord.y) / 2, 0));
    const TXYZ lo = f->BoundBox2D[0], hi = f->BoundBox2D[1];
    // The box is widened by 10 on every side, so some of the random probes fall outside the field
    // and must find nothing in both ways of looking.
    for (int k = 0; k < 2000; ++k)
      probes.push_back(
          MakeXYZ(lo.x - 10 + (hi.x - lo.x + 20) * u(rng), lo.y - 10 + (hi.y - lo.y + 20) * u(rng), 0));
    for (const TXYZ& p : probes) {
      ASSERT_EQ(f->StrictTriangleInPoint(p), deltest::ScanTriangleInPoint(*f, p)) << p.ToString();
      // The shift is at most 0.00045 along each axis. A probe taken from a node therefore stays
      // within the thousandth and must still find a node.
      const TXYZ q = MakeXYZ(p.x + 0.0009 * (u(rng) - 0.5), p.y + 0.0009 * (u(rng) - 0.5), 0);
      ASSERT_EQ(f->NodeOfPoint(q), deltest::ScanNodeOfPoint(*f, q)) << q.ToString();
    }
  }
}

TEST(DeloneAdjacency, InnerNodeGivesOneTurnBoundaryNodeBothSides) {
  auto f = deltest::SquareField(10, 5);
  TNode* inner = f->NodeOfPoint(MakeXYZ(5, 5, 0));
  const TNodeTriangs around = f->GetNodeTriangs(inner, nullptr);
  ASSERT_EQ(around.NodeTriangs.size(), 6u);
  // The remainder wraps the last triangle back to the first, so this checks a full turn around the
  // node and not just a chain of neighbours.
  for (size_t k = 0; k < 6; ++k)
    EXPECT_TRUE(Adjacent(around.NodeTriangs[k], around.NodeTriangs[(k + 1) % 6], inner));
  EXPECT_EQ(around.NodeTriangs[0], f->GetNodeTriangsStrict(inner).NodeTriangs[0]);

  // A node on the boundary has no closed turn: going one way ends at the border, so triangles on
  // the other side of the start must be gathered too. Equal size with the strict list, and no
  // repeats in the set, show that none is missed or taken twice.
  TNode* edge = f->NodeOfPoint(MakeXYZ(5, 0, 0));
  const TNodeTriangs side = f->GetNodeTriangs(edge, nullptr);
  const TNodeTriangs strict = f->GetNodeTriangsStrict(edge);
  ASSERT_EQ(side.NodeTriangs.size(), strict.NodeTriangs.size());
  EXPECT_EQ(side.NodeTriangs[0], strict.NodeTriangs[0]);  // the start is the first in list order
  EXPECT_GE(side.NodeTriangs.size(), 2u);
  std::set<const TTriang*> once(side.NodeTriangs.begin(), side.NodeTriangs.end());
  EXPECT_EQ(once.size(), side.NodeTriangs.size());

  // A node that is in no triangle gives an empty list, but the result still names the node that
  // was asked for.
  TNode lonely(MakeXYZ(3, 3, 0), 0);
  EXPECT_TRUE(f->GetNodeTriangs(&lonely, nullptr).NodeTriangs.empty());
  EXPECT_EQ(f->GetNodeTriangs(&lonely, nullptr).Node, &lonely);
}

TEST(DeloneAdjacency, StrictListsEveryTriangleInListOrder) {
  auto f = deltest::SquareField(10, 5);
  TNode* inner = f->NodeOfPoint(MakeXYZ(5, 5, 0));
  const TNodeTriangs strict = f->GetNodeTriangsStrict(inner);
  // The expected list is gathered in the order of TrianglesList, so the comparison checks the
  // order as well as the contents. GetNodeTriangs instead orders them by adjacency.
  std::vector<TTriang*> scan;
  for (TTriang* t : f->TrianglesList)
    if (t->HasNode(inner)) scan.push_back(t);
  EXPECT_EQ(strict.NodeTriangs, scan);
  EXPECT_EQ(f->GetNodeTriangsStrict(nullptr).Node, nullptr);
}

TEST(DelonePick, RayPicksTheFirstNodeOfAVisibleField) {
  auto f = Square();
  // The picking calls follow this preparation of the nodes' world positions.
  f->PrepareNodesToWorld();
  // The vertical ray passes 0.1 from the corner (10, 10) and picks it, while at 0.3 it picks
  // nothing. Hiding the field makes the first ray miss as well.
  EXPECT_EQ(f->CheckNodeByLine(MakeXYZ(10.1, 10, 50), MakeXYZ(10.1, 10, -50)), f->NodesList[2]);
  EXPECT_EQ(f->CheckNodeByLine(MakeXYZ(10.3, 10, 50), MakeXYZ(10.3, 10, -50)), nullptr);
  f->Visible = false;
  EXPECT_EQ(f->CheckNodeByLine(MakeXYZ(10.1, 10, 50), MakeXYZ(10.1, 10, -50)), nullptr);
}

TEST(DeloneRebuild, SavedFormWithoutTwinsGivesLoneTriangles) {
  TDeloneGeometry g;
  for (const TXYZ& p : {MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 0), MakeXYZ(0, 10, 0)})
    g.Nodes.push_back({p, 0, 0, true});
  const int ring[2][3] = {{0, 1, 2}, {0, 2, 3}};
  for (const auto& t : ring) {
    TDeloneGeometryTriang tr;
    for (int i = 0; i < 3; ++i) {
      // Each side runs from one corner to the next, and the remainder closes the ring. The
      // diagonal is saved twice, as 2 to 0 and as 0 to 2, without a twin position on either, which
      // gives six ribs instead of five.
      TDeloneGeometryRib r;
      r.nodes = {t[i], t[(i + 1) % 3]};
      // The position must be taken before the rib is appended, when the size of the list is still
      // the index it will get.
      tr.Ribs[static_cast<size_t>(i)] = static_cast<int>(g.Ribs.size());
      g.Ribs.push_back(r);
    }
    g.Triangs.push_back(tr);
  }
  TDelone f;
  f.RestoreDeloneGeometry(g);
  EXPECT_EQ(f.TrianglesList.Count(), 2);
  EXPECT_EQ(f.LiveRibs.Count(), 6);
  for (const TRib* r : f.RibsList) EXPECT_TRUE(f.LiveRibs.Contains(r));
  EXPECT_TRUE(f.NodesList[0]->Calculated);
}

TEST(DeloneRebuild, ConstraintEdgeSavedWithOneHalfTippedHeals) {
  TDeloneGeometry g = deltest::SquareField(10, 5)->MakeDeloneGeometry();
  int half = -1;
  // Finds the first rib that has a twin, since a border rib has no other half to bring into line.
  for (int k = 0; k < static_cast<int>(g.Ribs.size()) && half < 0; ++k)
    if (g.Ribs[static_cast<size_t>(k)].MirrorIndex >= 0) half = k;
  ASSERT_GE(half, 0);
  // Only one half is marked in the saved form. Restoring must carry the mark over to the twin, and
  // the check by index below relies on the ribs keeping their saved order.
  g.Ribs[static_cast<size_t>(half)].tip = 2;
  TDelone f;
  f.RestoreDeloneGeometry(g);
  EXPECT_EQ(f.RibsList[half]->tip, 2);
  EXPECT_EQ(f.RibsList[half]->MirrorRib->tip, 2);  // else the neighbour could flip it away
}

TEST(DeloneRebuild, DamagedSavedFormIsRefusedAndTheFieldKept) {
  const TDeloneGeometry good = deltest::SquareField(10, 5)->MakeDeloneGeometry();
  struct Case {
    const char* what;
    std::function<void(TDeloneGeometry&)> damage;
  };
  // Each case breaks one rule of the saved form: positions within range, twins that name each
  // other, sides that follow one another in a ring, and a rib used by one triangle only.
  const std::vector<Case> cases = {
      {"node position past the end",
       [](TDeloneGeometry& g) { g.Ribs[3].nodes[1] = static_cast<int>(g.Nodes.size()); }},
      {"negative node position", [](TDeloneGeometry& g) { g.Ribs[0].nodes[0] = -1; }},
      {"twin position past the end", [](TDeloneGeometry& g) { g.Ribs[1].MirrorIndex = 99999; }},
      {"twin that does not name the rib back",
       [](TDeloneGeometry& g) {
         for (auto& r : g.Ribs)
           if (r.MirrorIndex >= 0) {
             // The remainder keeps the changed position within range, so it is the check that
             // twins name each other that must refuse it, not the range check.
             r.MirrorIndex = (r.MirrorIndex + 1) % static_cast<int>(g.Ribs.size());
             break;
           }
       }},
      {"triangle rib past the end", [](TDeloneGeometry& g) { g.Triangs[2].Ribs[1] = -5; }},
      {"triangle ribs not a ring",
       [](TDeloneGeometry& g) { std::swap(g.Triangs[0].Ribs[0], g.Triangs[0].Ribs[1]); }},
      {"rib in two triangles", [](TDeloneGeometry& g) { g.Triangs[1] = g.Triangs[0]; }},
  };
  for (const Case& c : cases) {
    // Damaging a fresh copy keeps the cases apart, so each refusal comes from one fault alone.
    TDeloneGeometry g = good;
    c.damage(g);
    // The target already holds a field. After the throw its node count and its invariants must be
    // unchanged, so the form has to be checked before anything is replaced.
    auto f = deltest::SquareField(10, 5);
    const int nodes = f->NodesList.Count();
    EXPECT_THROW(f->RestoreDeloneGeometry(g), EDeloneGeometryError) << c.what;
    EXPECT_EQ(f->NodesList.Count(), nodes) << c.what;
    EXPECT_TRUE(FieldInvariants(*f)) << c.what;
  }
}

TEST(DeloneRebuild, TriangleFlattenedByRoundingLeavesABoundaryNotLooseRibs) {
  // The second triangle is a sliver hanging below the bottom side, with its tip only 0.0004 down.
  // It counts as a triangle until the tip is raised to 0.00001 below.
  auto f = deltest::HandField({MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(5, 5, 0), MakeXYZ(5, -0.0004, 0)},
                              {{0, 1, 2}, {0, 3, 1}});
  TDeloneGeometry g = f->MakeDeloneGeometry();
  g.Nodes[3].p.y = -0.00001;  // now below the orientation bound
  TDelone back;
  back.RestoreDeloneGeometry(g);
  // The flag and the boundary are set here by hand after restoring, before the invariants are
  // checked.
  back.StructureBuilt = true;
  back.ResetBoundPoly();
  // The flat triangle is dropped together with its own three ribs. The bottom side of the
  // remaining triangle then has no twin and becomes boundary.
  EXPECT_EQ(back.TrianglesList.Count(), 1);
  EXPECT_EQ(back.RibsList.Count(), 3);
  EXPECT_TRUE(FieldInvariants(back));
}

TEST(DeloneRibsToTriangles, ConvexQuadrilateralGivesTwoTrianglesAndATwinPair) {
  TNode a(MakeXYZ(0, 0, 0), 0), b(MakeXYZ(10, 0, 0), 0), c(MakeXYZ(12, 8, 0), 0), d(MakeXYZ(-1, 9, 0), 0);
  TDelone f;  // made after the nodes, so released before them
  std::vector<TRib*> chain;
  // The four ribs run head to tail and return to the first node, forming the closed chain that is
  // to be cut into triangles.
  for (auto [p, q] : {std::pair{&a, &b}, std::pair{&b, &c}, std::pair{&c, &d}, std::pair{&d, &a}})
    chain.push_back(f.MakeRib(p, q, nullptr));
  // The count before the call is also the index of the first rib added by it. The cut appends two
  // halves one after the other, so they are found at this index and the next.
  const int ribs = f.RibsList.Count();
  const TTriangArr made = f.RibsToTriangles(chain);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_NE(made[0], nullptr);
  EXPECT_NE(made[1], nullptr);
  EXPECT_EQ(f.RibsList.Count(), ribs + 2);
  const TRib* cut = f.RibsList[ribs];
  EXPECT_EQ(cut->MirrorRib, f.RibsList[ribs + 1]);
  EXPECT_EQ(f.TrianglesList.Count(), 2);
  // Two ribs do not close a ring, so the result is empty.
  EXPECT_TRUE(f.RibsToTriangles({chain[0], chain[1]}).empty());
}
