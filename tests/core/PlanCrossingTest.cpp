// The ring searches rule out most edges with the division-free test before asking the segment
// intersection: "surely no meeting" must never be said of a pair the intersection finds, however
// the rounding falls (touching and shared ends, collinear and nearly parallel edges, tiny and huge
// coordinates, quotients that round to zero, values that are not numbers), and the searches must
// return the edges and points the plain search of every edge returns.

#include "core/PlanCrossing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "core/PolygonRings.h"
#include "core/Predicates.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

bool SameBits(const TXYZ& a, const TXYZ& b) {
  return std::memcmp(&a, &b, sizeof(TXYZ)) == 0;
}

// Four ends of two segments of one of several kinds, scaled and moved by powers of two and ten.
struct TSegmentPair {
  TXYZ A, B, C, D;
};

TSegmentPair RandomPair(std::mt19937& rng) {
  std::uniform_int_distribution<int> lattice(-3, 3);
  std::uniform_int_distribution<int> kind(0, 6);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> exponent(-330, 300);
  const auto latticePoint = [&] { return TXYZ{double(lattice(rng)), double(lattice(rng)), 0.0}; };
  TSegmentPair p{latticePoint(), latticePoint(), latticePoint(), latticePoint()};
  switch (kind(rng)) {
    case 0:  // lattice: shared ends, touching, collinear and overlapping edges
      break;
    case 1: {  // on one line whose direction is no exact binary fraction, nudged by a few ulps
      const double step = 0.1 * (1 + unit(rng));
      const double k[4] = {double(lattice(rng)), double(lattice(rng)), double(lattice(rng)), double(lattice(rng))};
      TXYZ* ends[4] = {&p.A, &p.B, &p.C, &p.D};
      for (int i = 0; i < 4; ++i) {
        *ends[i] = TXYZ{k[i] * step, 3 * k[i] * step, 0};
        if (rng() % 3 == 0) ends[i]->y = std::nextafter(ends[i]->y, rng() % 2 ? kInf : -kInf);
      }
      break;
    }
    case 2:  // nearly parallel
      p.C = TXYZ{p.A.x + unit(rng), p.A.y + unit(rng) * 1e-12, 0};
      p.D = TXYZ{p.B.x + unit(rng), p.B.y + unit(rng) * 1e-12, 0};
      break;
    case 3:  // random points of any size
      p = TSegmentPair{{unit(rng), unit(rng), 0}, {unit(rng), unit(rng), 0}, {unit(rng), unit(rng), 0},
                       {unit(rng), unit(rng), 0}};
      break;
    case 4:  // ends a hair either side of the other segment
      p.C = TXYZ{p.A.x + unit(rng) * 1e-15, p.A.y - 1, 0};
      p.D = TXYZ{p.A.x + unit(rng) * 1e-15, p.A.y + 1, 0};
      break;
    case 5:  // one end shared exactly, the other anywhere
      p.C = rng() % 2 ? p.A : p.B;
      break;
    default:  // each coordinate of its own size
      for (TXYZ* e : {&p.A, &p.B, &p.C, &p.D}) {
        e->x = unit(rng) * std::pow(10.0, exponent(rng));
        e->y = unit(rng) * std::pow(10.0, exponent(rng));
      }
      break;
  }
  const double scale = std::pow(10.0, exponent(rng) / 2);
  const double shift = rng() % 3 == 0 ? 0.0 : unit(rng) * std::pow(10.0, exponent(rng) / 2);
  for (TXYZ* e : {&p.A, &p.B, &p.C, &p.D}) {
    e->x = e->x * scale + shift;
    e->y = e->y * scale - shift;
  }
  if (rng() % 50 == 0) (rng() % 2 ? p.B.x : p.C.y) = rng() % 2 ? kNaN : kInf;
  return p;
}

// The plain search: the first edge from Start that meets AB in plan away from its own ends.
PPoint EdgeCrossingByScan(PPoint start, const TXYZ& A, const TXYZ& B, TXYZ& X) {
  PPoint node = start;
  do {
    TXYZ meet;
    if (SegmentsIntersection2D(node->pnt, node->Next->pnt, A, B, meet) &&
        !SamePoint3D(meet, node->pnt, kSamePointTolerance) && !SamePoint3D(meet, node->Next->pnt, kSamePointTolerance)) {
      X = meet;
      return node;
    }
    node = node->Next;
  } while (node != start);
  return nullptr;
}

}  // namespace

// Pairs where the rounded quotient lands on the border of [0, 1] or rounds to -0 from below:
// the intersection finds them, so the quick test must let them through.
TEST(PlanCrossing, QuotientsOnTheBorderOrRoundingToZeroAreLeftToTheIntersection) {
  struct TCase {
    const char* what;
    TSegmentPair p;
  };
  const TCase cases[] = {
      {"t exactly 0 at a shared start", {{0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {1, 1, 0}}},
      {"t exactly 1 at a shared end", {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {1, 1, 0}}},
      {"u exactly 1", {{0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 0}}},
      {"t below zero by less than the smallest subnormal, huge lengths",
       {{0, 0, 0}, {1e300, 0, 0}, {-1e-30, -1, 0}, {-1e-30, 1, 0}}},
      {"t below zero by less than the smallest subnormal, tiny offset",
       {{0, 0, 0}, {1e10, 0, 0}, {-1e-320, -1, 0}, {-1e-320, 1, 0}}},
      {"u below zero by less than the smallest subnormal", {{-1, -1e-320, 0}, {1, -1e-320, 0}, {0, 0, 0}, {0, 1e10, 0}}},
  };
  for (const TCase& c : cases) {
    TXYZ X;
    ASSERT_TRUE(SegmentsIntersection2D(c.p.A, c.p.B, c.p.C, c.p.D, X)) << c.what;
    EXPECT_TRUE(SegmentsMayMeet2D(c.p.A, c.p.B, c.p.C, c.p.D)) << c.what;
  }
  // And it does rule out what lies plainly apart, parallel or beyond an end.
  const TSegmentPair apart[] = {
      {{0, 0, 0}, {1, 0, 0}, {2, -1, 0}, {2, 1, 0}},
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
      {{0, 0, 0}, {1, 0, 0}, {0.5, 1e-9, 0}, {0.5, 1, 0}},
      {{0, 0, 0}, {1, 0, 0}, {1 + 1e-12, -1, 0}, {1 + 1e-12, 1, 0}},
  };
  for (const TSegmentPair& p : apart) EXPECT_FALSE(SegmentsMayMeet2D(p.A, p.B, p.C, p.D));
}

TEST(PlanCrossing, NeverRulesOutAMeetingTheIntersectionFinds) {
  std::mt19937 rng(7);
  int met = 0, ruledOut = 0;
  for (int i = 0; i < 3'000'000; ++i) {
    const TSegmentPair p = RandomPair(rng);
    TXYZ X;
    const bool meets = SegmentsIntersection2D(p.A, p.B, p.C, p.D, X);
    const bool may = SegmentsMayMeet2D(p.A, p.B, p.C, p.D);
    if (meets && !may) {
      FAIL() << i << ": (" << p.A.x << ", " << p.A.y << ") (" << p.B.x << ", " << p.B.y << ") (" << p.C.x << ", "
             << p.C.y << ") (" << p.D.x << ", " << p.D.y << ")";
    }
    met += meets ? 1 : 0;
    ruledOut += may ? 0 : 1;
  }
  EXPECT_GT(met, 300'000);
  EXPECT_GT(ruledOut, 1'000'000);
}

// Rings of lattice points (shared vertices, edges along and across the segment asked, repeated
// points), some scaled far up or down; the segment asked runs between ring points, lattice
// points or anywhere: the crossing search returns the node and the point the plain search does.
TEST(PlanCrossing, RingCrossingSearchFindsWhatThePlainSearchFinds) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> lattice(-3, 3);
  std::uniform_int_distribution<int> count(2, 9);
  std::uniform_real_distribution<double> unit(-1, 1);
  const double scales[] = {1, 0.1, 1e-9, 3e7, 1e-300, 1e300};
  int found = 0;
  for (int r = 0; r < 40'000; ++r) {
    const double scale = scales[rng() % 6];
    const auto point = [&] {
      return TXYZ{lattice(rng) * scale + (rng() % 4 == 0 ? unit(rng) * scale : 0.0), lattice(rng) * scale,
                  double(rng() % 2)};
    };
    TAXYZ points;
    const int n = count(rng);
    for (int i = 0; i < n; ++i) points.push_back(rng() % 8 == 0 && !points.empty() ? points.back() : point());
    if (rng() % 40 == 0) points[rng() % points.size()].x = kNaN;
    TPolyRingPool pool;
    PPoint ring = MakePolyRing(pool, points);
    if (ring == nullptr) continue;
    for (int q = 0; q < 10; ++q) {
      TXYZ A = rng() % 2 ? points[rng() % points.size()] : point();
      TXYZ B = rng() % 3 ? point() : points[rng() % points.size()];
      if (rng() % 5 == 0) B = TXYZ{A.x + unit(rng) * 1e-13 * scale, A.y + 2 * scale, 0};
      TXYZ expectedX{kNaN, 0, 0}, X{kNaN, 0, 0};
      const PPoint expected = EdgeCrossingByScan(ring, A, B, expectedX);
      ASSERT_EQ(FindRingEdgeCrossing(ring, A, B, X), expected) << r << " " << q;
      if (expected != nullptr) {
        ASSERT_TRUE(SameBits(X, expectedX)) << r << " " << q;
        ++found;
      }
    }
  }
  EXPECT_GT(found, 20'000);
}
