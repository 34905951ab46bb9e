// Tightening a detour path skips the searches whose answer is known: a neighbouring segment's
// crossing and a repeated search of an unchanged path. It must leave exactly the path that
// searching every pair in every round leaves.

#include "core/PathTightening.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/PolygonRings.h"
#include "core/Predicates.h"
#include "core/VectorMath.h"

namespace {

// Every pair of segments searched in every round, until a round changes nothing; the number of
// loops cut off, and of those found by a search after one that found none (a loop that a bend
// pass between the two made).
int TightenSearchingEveryPair(TPolyRingPool& pool, PPoint first, PPoint last, bool counterClockwise,
                              int* loopsAfterCleanSearch = nullptr) {
  int loops = 0;
  bool searchedClean = false;
  const int maxRounds = RingNodeCount(first) + 1;
  bool removed = true;
  for (int round = 0; round < maxRounds && removed && RingNodeCount(first) > 3; ++round) {
    removed = false;
    PPoint G = first;
    for (int step = 0; step < kRingWalkLimit; ++step) {
      PPoint H = G->Next;
      if (H == last) break;
      PPoint I = H->Next;
      const double turn = CrossProduct2D(G->pnt, H->pnt, I->pnt);
      if (counterClockwise ? turn <= 0 : turn > 0) {
        DeleteRingNode(pool, H, H);
        removed = true;
      } else {
        G = H;
      }
      if (I == last) break;
    }
    if (RingNodeCount(first) <= 3) break;
    const int loopsBefore = loops;
    for (PPoint g = first; g != last; g = g->Next) {
      for (PPoint J = g->Next; J != last && J->Next != g;) {
        TXYZ X;
        if (!SegmentsCrossInner2D(g->pnt, g->Next->pnt, J->pnt, J->Next->pnt, X)) {
          J = J->Next;
          continue;
        }
        PPoint after = J->Next;
        for (PPoint n = g->Next; n != after;) {
          PPoint next = n->Next;
          DeleteRingNode(pool, n, n);
          n = next;
        }
        removed = true;
        ++loops;
        if (searchedClean && loopsAfterCleanSearch != nullptr) ++*loopsAfterCleanSearch;
        J = g->Next;
      }
    }
    searchedClean = loops == loopsBefore;
  }
  return loops;
}

// The path as a ring of every point, first to last.
PPoint PathRing(TPolyRingPool& pool, const TAXYZ& points) {
  PPoint first = pool.NewNode(points[0], 0);
  PPoint last = first;
  for (std::size_t i = 1; i < points.size(); ++i) {
    PPoint node = pool.NewNode(points[i], static_cast<int>(i));
    InsertRingPointAfter(last, node);
    last = node;
  }
  return first;
}

TAXYZ ReadPath(PPoint first) {
  TAXYZ points;
  for (PPoint node = first;; node = node->Next) {
    points.push_back(node->pnt);
    if (node->Next == first) break;
  }
  return points;
}

// What the reference tightening did: the loops it cut off and the points it left.
struct TReference {
  int loops = 0;
  std::size_t points = 0;
};

// Tightens the path both ways and checks that they leave the same points (loopsAfterCleanSearch
// counts the reference's loops found after a clean search).
TReference ExpectSameAsSearchingEveryPair(const TAXYZ& points, bool counterClockwise, int c,
                                          int* loopsAfterCleanSearch = nullptr) {
  TPolyRingPool fastPool, plainPool;
  PPoint fast = PathRing(fastPool, points);
  PPoint plain = PathRing(plainPool, points);
  TightenPath(fastPool, fast, fast->Prev, counterClockwise);
  const int loops =
      TightenSearchingEveryPair(plainPool, plain, plain->Prev, counterClockwise, loopsAfterCleanSearch);
  const TAXYZ got = ReadPath(fast);
  const TAXYZ expected = ReadPath(plain);
  EXPECT_EQ(got.size(), expected.size()) << c;
  for (std::size_t i = 0; i < got.size() && i < expected.size(); ++i) {
    EXPECT_EQ(got[i].x, expected[i].x) << c << " " << i;
    EXPECT_EQ(got[i].y, expected[i].y) << c << " " << i;
  }
  return {loops, expected.size()};
}

// Paths from (0, 0) to (100, 0) over random points: zigzags above and below the line, loops that
// cross themselves, repeated and collinear points, short and long.
TEST(TightenPath, LeavesThePathThatSearchingEveryPairLeaves) {
  std::mt19937 random(77);
  std::uniform_int_distribution<int> count(1, 18);
  std::uniform_real_distribution<double> along(0, 100);
  std::uniform_real_distribution<double> height(-20, 40);
  std::uniform_int_distribution<int> kind(0, 9);
  int changed = 0, loopsCut = 0;
  for (int c = 0; c < 20000; ++c) {
    TAXYZ points{TXYZ{0, 0, 0}};
    const int n = count(random);
    for (int i = 0; i < n; ++i) {
      const int k = kind(random);
      if (k == 0 && points.size() > 1) {
        points.push_back(points.back());  // a repeated point
      } else if (k == 1) {
        points.push_back(TXYZ{along(random), 0, 0});  // on the line
      } else if (k == 2) {
        points.push_back(TXYZ{std::round(along(random) / 10) * 10, std::round(height(random) / 10) * 10, 0});
      } else {
        points.push_back(TXYZ{along(random), height(random), 0});
      }
    }
    points.push_back(TXYZ{100, 0, 0});
    const TReference reference = ExpectSameAsSearchingEveryPair(points, c % 2 == 0, c);
    ASSERT_FALSE(HasFailure()) << c;
    loopsCut += reference.loops;
    changed += reference.points < points.size() ? 1 : 0;
  }
  EXPECT_GT(changed, 15000);
  EXPECT_GT(loopsCut, 100);
}

// Short paths over a coarse grid, zigzagging across the line: their many straight and reversed
// bends, once removed, leave segments that cross, loops that only a later search finds, after one
// that found none.
TEST(TightenPath, CutsTheLoopsThatRemovingBendsMakes) {
  std::mt19937 random(78);
  std::uniform_int_distribution<int> count(4, 12);
  std::uniform_int_distribution<int> gx(0, 10);
  std::uniform_int_distribution<int> gy(-2, 2);
  int laterLoops = 0;
  for (int c = 0; c < 100000; ++c) {
    TAXYZ points{TXYZ{0, 0, 0}};
    const int n = count(random);
    for (int i = 0; i < n; ++i) points.push_back(TXYZ{10.0 * gx(random), 10.0 * gy(random), 0});
    points.push_back(TXYZ{100, 0, 0});
    ExpectSameAsSearchingEveryPair(points, c % 2 == 0, c, &laterLoops);
    ASSERT_FALSE(HasFailure()) << c;
  }
  EXPECT_GT(laterLoops, 200);
}

}  // namespace
