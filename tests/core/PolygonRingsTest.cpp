#include "core/PolygonRings.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "core/VectorMath.h"
#include "support/PolygonMatchers.h"

namespace {

using testsupport::Plan;

TAXYZ ReadBack(PPoint start) {
  TAXYZ points;
  PolyRingToArray(points, start);
  return points;
}

TEST(PolygonRings, RingDropsTheClosingPointAndReadsBackClosed) {
  for (const TAXYZ& list : {Plan({{0, 0}, {1, 0}, {1, 1}, {0, 0}}), Plan({{0, 0}, {1, 0}, {1, 1}})}) {
    TPolyRingPool pool;
    PPoint ring = MakePolyRing(pool, list);
    ASSERT_EQ(RingNodeCount(ring), 3);
    EXPECT_EQ(ring->ArrayIndex, 0);
    EXPECT_EQ(ring->Next->ArrayIndex, 1);
    EXPECT_EQ(ring->Next->Next->ArrayIndex, 2);
    EXPECT_EQ(ring->Prev->Next, ring);
    EXPECT_EQ(ring->flag, 0);
    EXPECT_EQ(ring->Mirror, nullptr);
    EXPECT_POLYLINE_NEAR(ReadBack(ring), Plan({{0, 0}, {1, 0}, {1, 1}, {0, 0}}), 0);
    EXPECT_POLYLINE_NEAR(ReadBack(ring->Next), Plan({{1, 0}, {1, 1}, {0, 0}, {1, 0}}), 0);
  }
}

TEST(PolygonRings, TinyListsGiveNoRingOrASingleNode) {
  TPolyRingPool pool;
  EXPECT_EQ(MakePolyRing(pool, {}), nullptr);
  EXPECT_EQ(MakePolyRing(pool, Plan({{1, 1}})), nullptr);
  PPoint single = MakePolyRing(pool, Plan({{1, 1}, {1, 1.0005}}));
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(single->Next, single);
  EXPECT_EQ(single->Prev, single);
  EXPECT_EQ(RingNodeCount(single), 1);
  EXPECT_EQ(RingNodeCount(nullptr), 0);
  EXPECT_POLYLINE_NEAR(ReadBack(single), Plan({{1, 1}, {1, 1}}), 0);
  EXPECT_TRUE(ReadBack(nullptr).empty());
}

TEST(PolygonRings, ReversingTwiceRestoresTheRing) {
  TPolyRingPool pool;
  PPoint ring = MakePolyRing(pool, Plan({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
  ReversePolyRing(ring);
  EXPECT_POLYLINE_NEAR(ReadBack(ring), Plan({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}), 0);
  ReversePolyRing(ring);
  EXPECT_POLYLINE_NEAR(ReadBack(ring), Plan({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}), 0);
}

const TAXYZ kSquare = Plan({{0, 0}, {10, 0}, {10, 10}, {0, 10}});

TEST(PolygonRings, InsertOnEdgeMatchesVerticesFirstThenEdgesWithinOneCentimetre) {
  const struct {
    TXYZ point;
    int nodesAfter;  // ring size after the call
    bool found;
    TXYZ edgeStart;  // the node before the returned one, when inserted
  } cases[] = {
      {{5, 0.005, 0}, 5, true, {0, 0, 0}},    // near the first edge: inserted after (0,0)
      {{5, 0.02, 0}, 4, false, {}},           // too far from every edge
      {{10.0005, 9.9995, 0}, 4, true, {}},    // a vertex: its node, nothing inserted
      {{10.005, 5, 0}, 5, true, {10, 0, 0}},  // outside the square but near the right edge
      {{5, 0, 0.02}, 4, false, {}},           // near in plan but not in space
  };
  for (const auto& c : cases) {
    TPolyRingPool pool;
    PPoint ring = MakePolyRing(pool, kSquare);
    PPoint node = InsertRingPointOnEdge(pool, ring, c.point);
    EXPECT_EQ(node != nullptr, c.found);
    EXPECT_EQ(RingNodeCount(ring), c.nodesAfter);
    if (node != nullptr && c.nodesAfter == 5) {
      EXPECT_POINT_NEAR(node->pnt, c.point, 0);
      EXPECT_POINT_NEAR(node->Prev->pnt, c.edgeStart, 0);
      EXPECT_EQ(node->ArrayIndex, 0);
      EXPECT_EQ(node->flag, 0);
    }
  }
}

TEST(PolygonRings, PlanInsertionsIgnoreZ) {
  TPolyRingPool pool;
  PPoint ring = MakePolyRing(pool, kSquare);
  EXPECT_EQ(InsertRingPointNear2D(pool, ring, TXYZ{10.0005, 10, 7}), ring->Next->Next);
  PPoint near = InsertRingPointNear2D(pool, ring, TXYZ{5, 0.005, 7});
  ASSERT_NE(near, nullptr);
  EXPECT_EQ(near->Prev, ring);
  EXPECT_EQ(InsertRingPointNear2D(pool, ring, TXYZ{5, 0.5, 0}), nullptr);
  PPoint far = InsertRingPointOnNearestEdge2D(pool, ring, TXYZ{5, 30, 0});
  ASSERT_NE(far, nullptr);
  EXPECT_POINT_NEAR(far->Prev->pnt, (TXYZ{10, 10, 0}), 0);
  EXPECT_EQ(RingNodeCount(ring), 6);
}

TEST(PolygonRings, EqualDistancesGoToTheLaterEdge) {
  TPolyRingPool pool;
  PPoint ring = MakePolyRing(pool, kSquare);
  PPoint centre = InsertRingPointOnNearestEdge2D(pool, ring, TXYZ{5, 5, 0});
  ASSERT_NE(centre, nullptr);
  EXPECT_POINT_NEAR(centre->Prev->pnt, (TXYZ{0, 10, 0}), 0);
  EXPECT_EQ(centre->Next, ring);
}

TEST(PolygonRings, InsertAfterUniqueReusesEitherEndOfTheEdge) {
  TPolyRingPool pool;
  PPoint ring = MakePolyRing(pool, kSquare);
  EXPECT_EQ(InsertRingPointAfterUnique(pool, ring, TXYZ{0.0009, 0, 0}), ring);
  EXPECT_EQ(InsertRingPointAfterUnique(pool, ring, TXYZ{10, 0.0009, 0}), ring->Next);
  PPoint added = InsertRingPointAfterUnique(pool, ring, TXYZ{3, 0, 0});
  EXPECT_EQ(ring->Next, added);
  EXPECT_EQ(RingNodeCount(ring), 5);
  EXPECT_EQ(InsertRingPointAfterUnique(pool, nullptr, TXYZ{}), nullptr);
}

TEST(PolygonRings, FindsNodesEdgesAndProperCrossings) {
  TPolyRingPool pool;
  PPoint ring = MakePolyRing(pool, kSquare);
  EXPECT_EQ(FindRingNodeAtPoint(ring, TXYZ{0, 10.0009, 0}), ring->Prev);
  EXPECT_EQ(FindRingNodeAtPoint(ring, TXYZ{0, 10.002, 0}), nullptr);
  EXPECT_EQ(FindRingEdgeAtPoint(ring, TXYZ{10.0009, 4, 0}), ring->Next);
  EXPECT_EQ(FindRingEdgeAtPoint(ring, TXYZ{10.002, 4, 0}), nullptr);

  TXYZ X{-7, -7, -7};
  EXPECT_EQ(FindRingEdgeCrossing(ring, TXYZ{5, -1, 3}, TXYZ{5, 1, 3}, X), ring);
  EXPECT_POINT_NEAR(X, (TXYZ{5, 0, 0}), 1e-12);
  // A segment through a vertex crosses neither edge that meets there.
  X = TXYZ{-7, -7, -7};
  EXPECT_EQ(FindRingEdgeCrossing(ring, TXYZ{-1, -1, 0}, TXYZ{1, 1, 0}, X), nullptr);
  EXPECT_EQ(FindRingEdgeCrossing(ring, TXYZ{-1, 11, 0}, TXYZ{1, 9, 0}, X), nullptr);
  EXPECT_POINT_NEAR(X, (TXYZ{-7, -7, -7}), 0);
  // Two crossings: the first edge in ring order is reported.
  EXPECT_EQ(FindRingEdgeCrossing(ring, TXYZ{5, 11, 0}, TXYZ{5, -1, 0}, X), ring);
}

TEST(PolygonRings, DeleteOnlyRemovesNodesOfThatRing) {
  TPolyRingPool pool;
  PPoint ring = MakePolyRing(pool, kSquare);
  PPoint other = MakePolyRing(pool, kSquare);
  DeleteRingNode(pool, ring, other->Next);
  EXPECT_EQ(RingNodeCount(ring), 4);
  EXPECT_EQ(RingNodeCount(other), 4);
  PPoint second = ring->Next;
  DeleteRingNode(pool, ring, ring);
  EXPECT_EQ(RingNodeCount(second), 3);
  EXPECT_POLYLINE_NEAR(ReadBack(second), Plan({{10, 0}, {10, 10}, {0, 10}, {10, 0}}), 0);
  FreePolyRing(pool, second);
  FreePolyRing(pool, nullptr);
  // Freed nodes are reused by the next ring.
  PPoint again = MakePolyRing(pool, kSquare);
  EXPECT_EQ(RingNodeCount(again), 4);
}

TEST(PolygonRings, InsertBeforeAndAfterLinkBothWays) {
  TPolyRingPool pool;
  PPoint ring = MakePolyRing(pool, Plan({{0, 0}, {2, 0}, {2, 2}}));
  EXPECT_TRUE(InsertRingPointAfter(ring, pool.NewNode(TXYZ{1, 0, 0})));
  InsertRingPointBefore(ring, pool.NewNode(TXYZ{1, 1, 0}));
  EXPECT_POLYLINE_NEAR(ReadBack(ring), Plan({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 0}}), 0);
  for (PPoint n = ring->Next; n != ring; n = n->Next) EXPECT_EQ(n->Next->Prev, n);
}

}  // namespace

namespace {

// The edge search as a scan of every edge: the first edge from Start within the tolerance.
PPoint EdgeAtPointByScan(PPoint Start, const TXYZ& P) {
  PPoint node = Start;
  for (int step = 0; step < kRingWalkLimit; ++step) {
    const double d = DistanceToSegment3D(node->pnt, node->Next->pnt, P);
    if (d >= 0 && d < 0.001) return node;
    node = node->Next;
    if (node == Start) break;
  }
  return nullptr;
}

}  // namespace

// The edge search passes over edges whose box stands far from the point; it must find what the
// scan of every edge finds, for points on, near and just beyond the tolerance of edges, at their
// ends, beside their boxes' corners, and with coordinates that are not numbers.
TEST(PolygonRings, TheEdgeAtAPointIsTheOneTheScanOfEveryEdgeFinds) {
  std::mt19937 random(21);
  std::uniform_real_distribution<double> plan(-50, 50);
  std::uniform_real_distribution<double> unit(0, 1);
  std::uniform_real_distribution<double> off(-0.0025, 0.0025);
  std::uniform_int_distribution<int> count(3, 40);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  int found = 0, nearMisses = 0;
  for (int r = 0; r < 400; ++r) {
    TAXYZ points;
    const int n = count(random);
    for (int i = 0; i < n; ++i) {
      // Some rings are level, some lie on a slope, some have repeated points.
      const double x = plan(random), y = plan(random);
      points.push_back(TXYZ{x, y, r % 3 == 0 ? 0.0 : 0.1 * x - 0.2 * y});
      if (i % 7 == 3) points.push_back(points.back());
    }
    TPolyRingPool pool;
    PPoint ring = MakePolyRing(pool, points);
    for (int q = 0; q < 200; ++q) {
      const TXYZ& a = points[static_cast<std::size_t>(q) % points.size()];
      const TXYZ& b = points[(static_cast<std::size_t>(q) + 1) % points.size()];
      const double t = q % 5 == 0 ? 0.0 : (q % 5 == 1 ? 1.0 : unit(random));
      TXYZ P{a.x + t * (b.x - a.x) + off(random), a.y + t * (b.y - a.y) + off(random),
             a.z + t * (b.z - a.z) + off(random)};
      if (q % 50 == 7) P.y = nan;
      if (q % 50 == 9) P = TXYZ{plan(random), plan(random), 0};
      PPoint start = ring;
      for (int s = q % 4; s > 0; --s) start = start->Next;
      const PPoint expected = EdgeAtPointByScan(start, P);
      ASSERT_EQ(FindRingEdgeAtPoint(start, P), expected) << r << " " << q;
      found += expected != nullptr ? 1 : 0;
      const double d = DistanceToSegment3D(a, b, P);
      nearMisses += (d >= 0.001 && d < 0.002) ? 1 : 0;
    }
  }
  EXPECT_GT(found, 5000);
  EXPECT_GT(nearMisses, 5000);
}

// Pools hand their chunks to the next pools of the thread when they end. Pools live nested and
// one after another, rings grow past a chunk and give nodes back: every ring of every live pool
// must keep its points, and every node a pool gives starts clean, whatever the chunk held before.
TEST(PolygonRings, PoolsThatTakeEndedPoolsChunksNeverShareALiveNode) {
  struct TLivePool {
    std::unique_ptr<TPolyRingPool> pool;
    std::vector<std::pair<PPoint, TAXYZ>> rings;
  };
  std::mt19937 random(5);
  std::uniform_real_distribution<double> coordinate(-100, 100);
  std::uniform_int_distribution<int> ringSize(3, 300);
  std::uniform_int_distribution<int> expected(0, 200);
  std::uniform_int_distribution<int> action(0, 9);
  std::vector<TLivePool> live;
  int checkedNodes = 0;
  for (int step = 0; step < 3000; ++step) {
    const int a = action(random);
    if (live.empty() || (a < 2 && live.size() < 6)) {
      live.push_back({std::make_unique<TPolyRingPool>(static_cast<std::size_t>(expected(random))), {}});
    } else if (a < 4) {
      live.pop_back();
      continue;
    }
    if (live.empty()) continue;
    TLivePool& top = live[static_cast<std::size_t>(random() % live.size())];
    TAXYZ points;
    for (int i = ringSize(random); i > 0; --i) points.push_back(TXYZ{coordinate(random), coordinate(random), 0});
    PPoint ring = MakePolyRing(*top.pool, points);
    for (PPoint node = ring;; node = node->Next) {
      ASSERT_EQ(node->flag, 0);
      ASSERT_EQ(node->Mirror, nullptr);
      ++checkedNodes;
      // Leave marks that a node given out again must not show.
      node->flag = 3;
      node->Mirror = node;
      if (node->Next == ring) break;
    }
    if (a == 9) {
      // Give the second node back and take a node in its place.
      DeleteRingNode(*top.pool, ring, ring->Next);
      points.erase(points.begin() + 1);
      PPoint added = top.pool->NewNode(TXYZ{1e6, 1e6, 0}, 7);
      ASSERT_EQ(added->flag, 0);
      ASSERT_EQ(added->Mirror, nullptr);
      ASSERT_EQ(added->ArrayIndex, 7);
    }
    top.rings.emplace_back(ring, points);
    for (const TLivePool& pool : live) {
      for (const auto& [start, list] : pool.rings) {
        TAXYZ closed = list;
        closed.push_back(list.front());
        const TAXYZ read = ReadBack(start);
        ASSERT_EQ(read.size(), closed.size()) << step;
        for (std::size_t i = 0; i < read.size(); ++i) {
          ASSERT_EQ(read[i].x, closed[i].x) << step;
          ASSERT_EQ(read[i].y, closed[i].y) << step;
        }
      }
    }
  }
  EXPECT_GT(checkedNodes, 100000);
}
