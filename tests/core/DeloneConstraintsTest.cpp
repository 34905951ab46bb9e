// Constraint edges, included objects, user points and deletions.

#include <gtest/gtest.h>

#include <numbers>
#include <queue>
#include <random>

#include "core/DeloneTestSupport.h"
#include "core/Triangulation.h"

using deltest::FieldInvariants;

namespace {

TNode* At(const TDelone& f, double x, double y) {
  return f.NodeOfPoint(MakeXYZ(x, y, 0));
}

// The ribs between a and b, either way.
std::vector<const TRib*> RibsBetween(const TDelone& f, const TNode* a, const TNode* b) {
  std::vector<const TRib*> out;
  for (const TRib* r : f.RibsList)
    if ((r->Node1 == a && r->Node2 == b) || (r->Node1 == b && r->Node2 == a)) out.push_back(r);
  return out;
}

// a and b are joined by a chain of ribs of the class (either way), every node of it near the
// segment a-b.
bool ConstraintChain(const TDelone& f, const TNode* a, const TNode* b, std::uint8_t tip) {
  std::set<const TNode*> seen{a};
  std::queue<const TNode*> todo;
  todo.push(a);
  while (!todo.empty()) {
    const TNode* n = todo.front();
    todo.pop();
    if (n == b) return true;
    for (const TRib* r : f.RibsList) {
      if (r->tip != tip || (r->Node1 != n && r->Node2 != n)) continue;
      const TNode* m = r->Node1 == n ? r->Node2 : r->Node1;
      if (DistanceToSegment2D(a->Coord, b->Coord, m->Coord) > 0.02) continue;
      if (seen.insert(m).second) todo.push(m);
    }
  }
  return false;
}

// How far along the side A-B the foot of p lies.
double AlongSide(const TXYZ& A, const TXYZ& B, const TXYZ& p) {
  return ((p.x - A.x) * (B.x - A.x) + (p.y - A.y) * (B.y - A.y)) / Distance2D(A, B);
}

// Every side of the closed outline is covered, end to end, by ribs of the class lying along
// it, and each of those ribs has a twin of the same class. The nodes of a constraint edge stand
// on its side within the tolerances of the insertion (a node reused within a hundredth in x and
// in y), however long the side.
::testing::AssertionResult OutlineCovered(const TDelone& f, const TAXYZ& outline, std::uint8_t tip) {
  constexpr double kOnSide = 0.02;
  for (size_t k = 0; k < outline.size(); ++k) {
    const TXYZ& A = outline[k];
    const TXYZ& B = outline[(k + 1) % outline.size()];
    const double length = Distance2D(A, B);
    const double off = kOnSide;
    std::vector<std::pair<double, double>> pieces;
    for (const TRib* r : f.RibsList) {
      if (r->tip != tip || DistanceToSegment2D(A, B, r->Node1->Coord) > off ||
          DistanceToSegment2D(A, B, r->Node2->Coord) > off)
        continue;
      if (r->MirrorRib == nullptr || r->MirrorRib->tip != tip)
        return ::testing::AssertionFailure() << "a constraint rib on side " << k << " at "
                                             << r->Node1->Coord.ToString() << " with an untipped twin";
      const double s1 = AlongSide(A, B, r->Node1->Coord), s2 = AlongSide(A, B, r->Node2->Coord);
      pieces.emplace_back(std::min(s1, s2), std::max(s1, s2));
    }
    std::sort(pieces.begin(), pieces.end());
    double reached = 0;
    for (const auto& [from, to] : pieces)
      if (from <= reached + kOnSide) reached = std::max(reached, to);
    if (reached < length - kOnSide)
      return ::testing::AssertionFailure() << "side " << k << " from " << A.ToString() << " covered only to "
                                           << reached << " of " << length;
  }
  return ::testing::AssertionSuccess();
}

// A rectangle turned by angle (degrees) about its centre.
TAXYZ TurnedRectangle(double cx, double cy, double w, double h, double angle) {
  const double c = std::cos(angle * std::numbers::pi / 180), s = std::sin(angle * std::numbers::pi / 180);
  TAXYZ out;
  for (auto [u, v] : {std::pair{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}})
    out.push_back(MakeXYZ(cx + u * c - v * s, cy + u * s + v * c, 0));
  return out;
}

}  // namespace

TEST(DeloneAddRib, OutlinesStayCoveredThroughRandomInsertionsAndFlipPasses) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> size(6, 17), jitter(-3, 3), angle(0, 90), inside(0.5, 199.5);
    auto f = deltest::SquareField(200, 10);
    f->InitValuesArray({"L"}, {0}, 0);
    // Buildings on a street grid of 40 m blocks, turned at random so that their sides cut the
    // grid at every angle.
    std::vector<TAXYZ> outlines;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        outlines.push_back(TurnedRectangle(40 + 40 * i + jitter(rng), 40 + 40 * j + jitter(rng), size(rng),
                                           size(rng), angle(rng)));
        f->IncludedObjects.push_back({nullptr, {}, {outlines.back()}});
      }
    f->AddObjects();
    for (const TAXYZ& o : outlines) EXPECT_TRUE(OutlineCovered(*f, o, 2)) << "right after the outlines were laid in";
    for (int round = 0; round < 3; ++round) {
      TAXYZ points;
      for (int k = 0; k < 1500; ++k) points.push_back(MakeXYZ(inside(rng), inside(rng), 0));
      f->AddUserPointsArray(points, true);
      f->OptimizeByFlips();
    }
    for (const TAXYZ& o : outlines) EXPECT_TRUE(OutlineCovered(*f, o, 2));
    for (const TRib* r : f->RibsList) {
      if (r->MirrorRib != nullptr) {
        ASSERT_EQ(r->tip, r->MirrorRib->tip) << r->Node1->Coord.ToString();
      }
    }
    EXPECT_TRUE(FieldInvariants(*f));
  }
}

TEST(DeloneAddRib, ExistingEdgeOnlyRaisesItsTwoRibs) {
  auto f = deltest::SquareField(10, 5);
  const int ribs = f->RibsList.Count();
  TNode* a = At(*f, 0, 0);
  TNode* b = At(*f, 5, 5);
  f->AddRib(a, b, 2);
  EXPECT_EQ(f->RibsList.Count(), ribs);
  const auto between = RibsBetween(*f, a, b);
  ASSERT_EQ(between.size(), 2u);
  for (const TRib* r : between) EXPECT_EQ(r->tip, 2);
  EXPECT_TRUE(FieldInvariants(*f));
}

TEST(DeloneAddRib, ContinuesThroughANodeOnTheSegment) {
  auto f = deltest::SquareField(10, 5);
  TNode* a = At(*f, 0, 5);
  TNode* mid = At(*f, 5, 5);
  TNode* c = At(*f, 10, 5);
  f->AddRib(a, c, 2);
  EXPECT_EQ(mid->tip, 2);
  EXPECT_TRUE(ConstraintChain(*f, a, c, 2));
  // The rib followed from a takes the class together with its twin: a neighbour that looked
  // only at its own half could flip the constraint away.
  const auto first = RibsBetween(*f, a, mid);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0]->tip, 2);
  EXPECT_EQ(first[1]->tip, 2);
  EXPECT_TRUE(FieldInvariants(*f));
}

TEST(DeloneAddRib, FollowsOnlyARibWhoseFarNodeStandsOnTheEdge) {
  // From a to b along y = 0; the rib from a to x runs along the edge within a hundredth of a
  // radian. When x stands 5 cm off the edge, following that rib would bend the edge through x.
  struct Case {
    double xOff;
    bool throughX;
  };
  for (const Case& c : {Case{0.05, false}, Case{0.0, true}}) {
    SCOPED_TRACE("x stands " + std::to_string(c.xOff) + " off the edge");
    auto f = deltest::HandField({MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(8, c.xOff, 0), MakeXYZ(5, 5, 0),
                                 MakeXYZ(5, -5, 0)},
                                {{0, 2, 3}, {0, 4, 2}, {2, 4, 1}, {2, 1, 3}});
    TNode* a = At(*f, 0, 0);
    TNode* b = At(*f, 10, 0);
    TNode* x = At(*f, 8, c.xOff);
    f->AddRib(a, b, 2);
    double covered = 0;
    for (const TRib* r : f->RibsList) {
      if (r->tip != 2) continue;
      EXPECT_LT(DistanceToSegment2D(a->Coord, b->Coord, r->Node1->Coord), 0.01) << r->Node1->Coord.ToString();
      EXPECT_LT(DistanceToSegment2D(a->Coord, b->Coord, r->Node2->Coord), 0.01) << r->Node2->Coord.ToString();
      covered += Distance2D(r->Node1->Coord, r->Node2->Coord) / 2;  // each piece has two halves
    }
    EXPECT_NEAR(covered, 10, 1e-9);
    EXPECT_EQ(x->tip, c.throughX ? 2 : 0);
    EXPECT_EQ(RibsBetween(*f, a, b).size(), c.throughX ? 0u : 2u);
    EXPECT_TRUE(FieldInvariants(*f));
  }
}

TEST(DeloneAddRib, AcrossOneEdgeFlipsIt) {
  auto f = deltest::SquareField(10, 5);
  TNode* a = At(*f, 5, 0);
  TNode* b = At(*f, 0, 5);
  ASSERT_TRUE(RibsBetween(*f, a, b).empty());
  const int triangs = f->TrianglesList.Count();
  f->AddRib(a, b, 2);
  const auto between = RibsBetween(*f, a, b);
  ASSERT_EQ(between.size(), 2u);
  for (const TRib* r : between) EXPECT_EQ(r->tip, 2);
  EXPECT_GE(a->tip, 2);
  EXPECT_GE(b->tip, 2);
  EXPECT_EQ(f->TrianglesList.Count(), triangs);
  EXPECT_TRUE(RibsBetween(*f, At(*f, 0, 0), At(*f, 5, 5)).empty());
  EXPECT_TRUE(FieldInvariants(*f));
}

TEST(DeloneAddRib, AcrossSeveralTrianglesInsertsNodesOnTheSegment) {
  auto f = deltest::SquareField(20, 5);
  TNode* a = At(*f, 0, 10);
  TNode* b = At(*f, 20, 15);
  const int nodes = f->NodesList.Count();
  f->AddRib(a, b, 2);
  EXPECT_GT(f->NodesList.Count(), nodes);
  for (const TNode* n : f->NodesList)
    if (n != a && n != b && DistanceToSegment2D(a->Coord, b->Coord, n->Coord) < 0.01 && n->tip != 0) {
      EXPECT_EQ(n->tip, 2) << n->Coord.ToString();
    }
  EXPECT_TRUE(ConstraintChain(*f, a, b, 2));
  EXPECT_TRUE(FieldInvariants(*f));
}

TEST(DeloneAddRib, RefusesWhatItCannotJoin) {
  auto f = deltest::SquareField(10, 5);
  const int ribs = f->RibsList.Count();
  TNode* a = At(*f, 5, 5);
  TNode lonely(MakeXYZ(3, 3, 0), 0);  // in no triangle
  f->AddRib(a, a, 2);
  f->AddRib(a, nullptr, 2);
  f->AddRib(a, &lonely, 2);
  EXPECT_EQ(f->RibsList.Count(), ribs);
  EXPECT_EQ(a->tip, 0);
}

TEST(DeloneObjects, OutlineHalfOutsideIsLaidInOnceTheFieldCoversIt) {
  auto f = deltest::SquareField(20, 5);
  f->InitValuesArray({"L"}, {0}, 0);
  TIncudedObj o;
  o.OutPolygons = {deltest::Rectangle(12, 6, 26, 12)};
  f->IncludedObjects.push_back(o);
  f->AddObjects();
  const TIncudedObj& obj = f->IncludedObjects[0];
  ASSERT_EQ(obj.InPolygons.size(), 1u);
  ASSERT_EQ(obj.OutPolygons.size(), 1u);
  int outline = 0;
  for (const TNode* n : f->NodesList) outline += n->tip == 2;
  EXPECT_GT(outline, 0);
  EXPECT_TRUE(FieldInvariants(*f));

  // Points beyond the right edge make the field grow over the rest of the outline.
  TAXYZ beyond;
  for (double y = 0; y <= 20; y += 4)
    for (double x = 24; x <= 30; x += 3) beyond.push_back(MakeXYZ(x, y, 0));
  f->AddUserPointsArray(beyond, true);
  EXPECT_TRUE(f->NeedResave);
  EXPECT_GE(obj.InPolygons.size(), 2u);
  EXPECT_TRUE(FieldInvariants(*f));
}

TEST(DeloneObjects, RestoreOnlyBringsTheBookkeepingInLine) {
  auto f = deltest::SquareField(20, 5);
  TIncudedObj o;
  o.OutPolygons = {deltest::Rectangle(12, 6, 26, 12)};
  f->IncludedObjects.push_back(o);
  const int nodes = f->NodesList.Count();
  f->RestoreObjects();
  EXPECT_EQ(f->NodesList.Count(), nodes);
  EXPECT_EQ(f->IncludedObjects[0].InPolygons.size(), 1u);
  EXPECT_EQ(f->IncludedObjects[0].OutPolygons.size(), 1u);
}

TEST(DeloneObjects, ReliefEdgesOfADrapedFieldAreUsedOnce) {
  auto f = deltest::SquareField(20, 5);
  f->is3D = true;
  int raised = 0;
  f->Restore3DProc = [&](TDelone&) { ++raised; };
  f->ReliefRibs = {{MakeXYZ(2, 3, 0), MakeXYZ(17, 12, 0)}};
  f->AddObjects();
  EXPECT_TRUE(f->ReliefRibs.empty());
  EXPECT_EQ(raised, 1);
  TNode* a = f->NodeOfPoint(MakeXYZ(2, 3, 0));
  TNode* b = f->NodeOfPoint(MakeXYZ(17, 12, 0));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(ConstraintChain(*f, a, b, 2));
  EXPECT_TRUE(FieldInvariants(*f));
}

TEST(DeloneUserPoints, InsidePointsAreFreeAndRunNothingElse) {
  auto f = deltest::SquareField(20, 5);
  f->InitValuesArray({"a", "b"}, {0, 0}, 1);
  TIncudedObj o;
  o.OutPolygons = {deltest::Rectangle(2, 2, 8, 8)};
  f->IncludedObjects.push_back(o);
  f->AddUserPointsArray({MakeXYZ(3.3, 4.4, 0), MakeXYZ(12.1, 7.7, 0)}, true);
  EXPECT_FALSE(f->NeedResave);
  EXPECT_EQ(f->IncludedObjects[0].OutPolygons.size(), 1u);  // objects were not laid in
  TNode* n = f->NodeOfPoint(MakeXYZ(3.3, 4.4, 0));
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->tip, 0);
  EXPECT_EQ(n->Values.size(), 2u);
  EXPECT_EQ(n->ValueIndex, 1);
}

TEST(DeloneUserPoints, OneUserPointOutsideGrowsTheField) {
  auto f = deltest::SquareField(20, 5);
  f->InitValuesArray({"a"}, {0}, 0);
  f->AddUserPoint(MakeXYZ(23, 10, 0));
  TNode* n = f->NodeOfPoint(MakeXYZ(23, 10, 0));
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->tip, 1);
  EXPECT_TRUE(f->NeedResave);
  EXPECT_TRUE(PointInPolygon2D(f->Border2D, MakeXYZ(21.5, 10, 0)));
  EXPECT_TRUE(FieldInvariants(*f));
}

TEST(DeloneUserPoints, SubNetProposesTheGridOfThePolygonsBox) {
  auto f = deltest::SquareField(40, 10);
  f->InitValuesArray({"a"}, {0}, 0);
  const int nodes = f->NodesList.Count();
  // A 10 x 10 square with step 3 proposes 5 x 5 points (10 / 3 gives 3 cells, widened to 4);
  // the polygon keeps those it holds.
  const TAXYZ square = deltest::Rectangle(12, 12, 22, 22);
  int held = 0;
  for (int i = 0; i <= 4; ++i)
    for (int j = 0; j <= 4; ++j) held += PointInPolygon3D(square, MakeXYZ(12 + 3 * i, 12 + 3 * j, 0));
  ASSERT_GE(held, 4);
  f->AddSubNet(square, 3);
  EXPECT_EQ(f->NodesList.Count(), nodes + held);
  EXPECT_NE(f->NodeOfPoint(MakeXYZ(15, 18, 0)), nullptr);
  EXPECT_EQ(f->NodeOfPoint(MakeXYZ(24, 18, 0)), nullptr);
  const int after = f->NodesList.Count();
  f->AddSubNet(deltest::Rectangle(12, 12, 22, 22), 0);
  f->AddSubNet({}, 5);
  EXPECT_EQ(f->NodesList.Count(), after);
  EXPECT_TRUE(FieldInvariants(*f));
}

TEST(DeloneDeletions, DeletingATriangleWithItsRibsOpensTheBoundary) {
  auto f = deltest::SquareField(10, 5);
  const int live = f->LiveRibs.Count();
  TTriang* inner = nullptr;
  for (TTriang* t : f->TrianglesList)
    if (t->RibAt(0)->MirrorRib && t->RibAt(1)->MirrorRib && t->RibAt(2)->MirrorRib) inner = t;
  ASSERT_NE(inner, nullptr);
  f->DeleteTriangleAndRibs(inner);
  EXPECT_EQ(f->LiveRibs.Count(), live + 3);
  for (const TRib* r : f->RibsList) EXPECT_EQ(r->MirrorRib == nullptr, f->LiveRibs.Contains(r));
}

TEST(DeloneUserPoints, OutsidePointsJoinOneCycleAtATimeNearestFirst) {
  auto f = deltest::SquareField(20, 5);
  f->InitValuesArray({"a"}, {0}, 0);
  // Given far first: the near one is joined first, and the far one once the field has grown.
  f->AddUserPointsArray({MakeXYZ(27, 10, 0), MakeXYZ(22.5, 10, 0), MakeXYZ(10, 10.5, 0)}, true);
  TNode* near = f->NodeOfPoint(MakeXYZ(22.5, 10, 0));
  TNode* far = f->NodeOfPoint(MakeXYZ(27, 10, 0));
  TNode* inside = f->NodeOfPoint(MakeXYZ(10, 10.5, 0));
  ASSERT_NE(near, nullptr);
  ASSERT_NE(far, nullptr);
  ASSERT_NE(inside, nullptr);
  EXPECT_LT(f->NodesList.IndexOf(inside), f->NodesList.IndexOf(near));
  EXPECT_LT(f->NodesList.IndexOf(near), f->NodesList.IndexOf(far));
  EXPECT_TRUE(PointInPolygon2D(f->Border2D, MakeXYZ(24, 10, 0)));
  EXPECT_TRUE(FieldInvariants(*f));
}
