// Constraint edges, included objects, user points and deletions.

#include <gtest/gtest.h>

#include <queue>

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

}  // namespace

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
  // From a to the middle node only the rib found at a takes the class; its twin keeps its own.
  const auto first = RibsBetween(*f, a, mid);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_NE(first[0]->tip, first[1]->tip);
  EXPECT_TRUE(FieldInvariants(*f));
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
