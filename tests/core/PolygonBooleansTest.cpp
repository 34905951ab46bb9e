#include "core/PolygonBooleans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "core/Offsets.h"
#include "core/Predicates.h"
#include "core/Triangulation.h"
#include "support/PolygonMatchers.h"

namespace {

using testsupport::Plan;

TAXYZ Square(double x0, double y0, double side) {
  return Plan({{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}, {x0, y0}});
}

TAXYZ Do(TAXYZ a, TAXYZ b, std::uint8_t mode) {
  return DoPolygons(a, b, mode);
}

TEST(PolygonBooleans, IdenticalSquaresGiveTheSquareInEveryMode) {
  for (std::uint8_t mode = 0; mode <= 3; ++mode) {
    EXPECT_POLYLINE_NEAR(Do(Square(0, 0, 10), Square(0, 0, 10), mode), Square(0, 0, 10), 0) << int(mode);
  }
  EXPECT_TRUE(Do(Square(0, 0, 10), Square(0, 0, 10), 4).empty());
}

TEST(PolygonBooleans, OverlappingSquares) {
  const TAXYZ a = Square(0, 0, 10);
  const TAXYZ b = Square(5, 5, 10);
  const TAXYZ merged = Plan({{0, 0}, {10, 0}, {10, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 10}, {0, 10}, {0, 0}});
  EXPECT_POLYLINE_NEAR(Do(a, b, 0), merged, 1e-12);
  EXPECT_POLYLINE_NEAR(Do(a, b, 3), merged, 1e-12);
  // The common part, closed, with its closing point appended once more.
  EXPECT_POLYLINE_NEAR(Do(a, b, 1), Plan({{10, 5}, {10, 10}, {5, 10}, {5, 5}, {10, 5}, {10, 5}}), 1e-12);
  EXPECT_POLYLINE_NEAR(Do(a, b, 2), Plan({{10, 10}, {5, 10}, {5, 5}, {10, 5}, {10, 10}}), 1e-12);
  // Clockwise inputs are reversed in place and give the same outlines.
  TAXYZ clockwiseA = Plan({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
  TAXYZ clockwiseB = b;
  ReversePoints(clockwiseB);
  EXPECT_POLYLINE_NEAR(DoPolygons(clockwiseA, clockwiseB, 0), merged, 1e-12);
  EXPECT_POLYLINE_NEAR(clockwiseA, a, 0);
  EXPECT_POLYLINE_NEAR(clockwiseB, b, 0);
}

TEST(PolygonBooleans, SquaresSharingHalfOfTwoEdges) {
  const TAXYZ a = Square(0, 0, 10);
  const TAXYZ b = Square(5, 0, 10);
  EXPECT_POLYLINE_NEAR(
      Do(a, b, 0), Plan({{0, 0}, {5, 0}, {10, 0}, {15, 0}, {15, 10}, {10, 10}, {5, 10}, {0, 10}, {0, 0}}), 0);
  const TAXYZ common = Do(a, b, 1);
  ASSERT_FALSE(common.empty());
  TAXYZ distinct;
  for (const TXYZ& p : common) {
    if (std::find(distinct.begin(), distinct.end(), p) == distinct.end()) distinct.push_back(p);
  }
  EXPECT_EQ(distinct.size(), 3u) << testsupport::ListText(common);
}

TEST(PolygonBooleans, NestedAndDisjointSquares) {
  const TAXYZ outer = Square(0, 0, 10);
  const TAXYZ inner = Square(3, 3, 2);
  EXPECT_POLYLINE_NEAR(Do(inner, outer, 0), inner, 0);
  EXPECT_POLYLINE_NEAR(Do(inner, outer, 1), inner, 0);
  EXPECT_POLYLINE_NEAR(Do(outer, inner, 0), outer, 0);
  EXPECT_TRUE(Do(outer, inner, 1).empty());
  for (std::uint8_t mode = 0; mode <= 3; ++mode) EXPECT_TRUE(Do(outer, Square(20, 0, 5), mode).empty());
}

TEST(PolygonBooleans, TrianglesNeedTheirClosingPoint) {
  const TAXYZ closedTriangle = Plan({{0, 0}, {10, 0}, {0, 10}, {0, 0}});
  const TAXYZ square = Square(2, 2, 10);
  EXPECT_FALSE(Do(closedTriangle, square, 0).empty());
  EXPECT_TRUE(Do(Plan({{0, 0}, {10, 0}, {0, 10}}), square, 0).empty());
  TAXYZ openTriangle = Plan({{0, 0}, {10, 0}, {0, 10}});
  TAXYZ cutter = square;
  const TPolyCutResult cut = CutPolygon(openTriangle, cutter);
  EXPECT_EQ(cut.InPolygons.size(), 1u);
  EXPECT_EQ(cut.OutPolygons.size(), 1u);
}

TEST(PolygonBooleans, CutBySquareCoveringTheRightHalf) {
  TAXYZ a = Square(0, 0, 10);
  TAXYZ b = Plan({{5, -5}, {15, -5}, {15, 15}, {5, 15}});
  const TPolyCutResult cut = CutPolygon(a, b);
  ASSERT_EQ(cut.InPolygons.size(), 1u);
  ASSERT_EQ(cut.OutPolygons.size(), 1u);
  EXPECT_POLYLINE_NEAR(cut.InPolygons[0], Plan({{5, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 0}}), 1e-12);
  EXPECT_POLYLINE_NEAR(cut.OutPolygons[0], Plan({{5, 10}, {0, 10}, {0, 0}, {5, 0}, {5, 10}}), 1e-12);
}

TEST(PolygonBooleans, CutWithCutterCornersInside) {
  // The cutter's corners (4,4) and (4,6) lie inside the square: the inner piece follows them.
  TAXYZ a = Square(0, 0, 10);
  TAXYZ b = Plan({{4, 4}, {20, 4}, {20, 6}, {4, 6}});
  const TPolyCutResult cut = CutPolygon(a, b);
  ASSERT_EQ(cut.InPolygons.size(), 1u);
  ASSERT_EQ(cut.OutPolygons.size(), 1u);
  EXPECT_POLYLINE_NEAR(cut.InPolygons[0], Plan({{10, 4}, {10, 6}, {4, 6}, {4, 4}, {10, 4}}), 1e-12);
  EXPECT_POLYLINE_NEAR(cut.OutPolygons[0],
                       Plan({{10, 6}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 6}, {10, 6}}),
                       1e-12);
}

TEST(PolygonBooleans, CutWithoutPiecesToTrace) {
  const TAXYZ square = Square(0, 0, 10);
  const struct {
    const char* name;
    TAXYZ cutter;
    std::size_t in;
    std::size_t out;
  } cases[] = {
      {"cutter far away", Square(20, 20, 5), 0, 0},
      {"cutter inside", Square(2, 2, 2), 0, 0},
      {"square inside the cutter", Square(-5, -5, 30), 1, 0},
      {"cutter touching along an edge", Square(10, 0, 10), 0, 1},
      {"too few points", Plan({{0, 0}, {1, 1}}), 0, 0},
  };
  for (const auto& c : cases) {
    TAXYZ a = square;
    TAXYZ b = c.cutter;
    const TPolyCutResult cut = CutPolygon(a, b);
    EXPECT_EQ(cut.InPolygons.size(), c.in) << c.name;
    EXPECT_EQ(cut.OutPolygons.size(), c.out) << c.name;
    if (c.in == 1) {
      EXPECT_POLYLINE_NEAR(cut.InPolygons[0], square, 0) << c.name;
    }
    if (c.out == 1) {
      EXPECT_POLYLINE_NEAR(cut.OutPolygons[0], square, 0) << c.name;
    }
  }
}

// Shoelace area of a ring, positive when counter-clockwise; a closing point adds nothing.
double SignedArea(const TAXYZ& ring) {
  double twice = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const TXYZ& p = ring[i];
    const TXYZ& q = ring[(i + 1) % ring.size()];
    twice += p.x * q.y - q.x * p.y;
  }
  return twice / 2;
}

double TotalArea(const TAAXYZ& pieces) {
  double total = 0;
  for (const TAXYZ& piece : pieces) total += std::fabs(SignedArea(piece));
  return total;
}

TEST(PolygonBooleans, CutOfAConcaveOutlineWhoseCommonPartFallsApart) {
  // A U-shaped outline of 500 m2 cut across both arms: two inside pieces of 50 m2 and one
  // outside piece, the U below the cut, of 400 m2.
  TAXYZ u = Plan({{0, 0}, {30, 0}, {30, 20}, {20, 20}, {20, 10}, {10, 10}, {10, 20}, {0, 20}});
  TAXYZ strip = Plan({{-5, 15}, {35, 15}, {35, 25}, {-5, 25}});
  const TPolyCutResult cut = CutPolygon(u, strip);
  ASSERT_EQ(cut.InPolygons.size(), 2u);
  EXPECT_POLYLINE_NEAR(cut.InPolygons[0], Plan({{30, 15}, {30, 20}, {20, 20}, {20, 15}, {30, 15}}), 1e-12);
  EXPECT_POLYLINE_NEAR(cut.InPolygons[1], Plan({{10, 15}, {10, 20}, {0, 20}, {0, 15}, {10, 15}}), 1e-12);
  ASSERT_EQ(cut.OutPolygons.size(), 1u);
  EXPECT_NEAR(TotalArea(cut.OutPolygons), 400, 1e-9);
  EXPECT_POLYLINE_NEAR(cut.OutPolygons[0],
                       Plan({{0, 15}, {0, 0}, {30, 0}, {30, 15}, {20, 15}, {20, 10}, {10, 10}, {10, 15}, {0, 15}}),
                       1e-12);
}

// ---- Cutting random outlines: an independent reference and the properties of the pieces --------

// The part of `subject` inside the convex counter-clockwise `clip` (Sutherland-Hodgman). For a
// concave subject the result may run along the clip's outline between its pieces, which leaves
// its area right: the area of the common part.
TAXYZ ClipByConvex(const TAXYZ& subject, const TAXYZ& clip) {
  TAXYZ out = subject;
  for (std::size_t e = 0; e < clip.size() && !out.empty(); ++e) {
    const TXYZ& a = clip[e];
    const TXYZ& b = clip[(e + 1) % clip.size()];
    const auto side = [&](const TXYZ& p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    const TAXYZ in = std::move(out);
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
      const TXYZ& p = in[i];
      const TXYZ& q = in[(i + 1) % in.size()];
      const double sp = side(p);
      const double sq = side(q);
      if (sp >= 0) out.push_back(p);
      if ((sp >= 0) != (sq >= 0)) {
        const double t = sp / (sp - sq);
        out.push_back(TXYZ{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), 0});
      }
    }
  }
  return out;
}

double DistanceToOutline(const TAXYZ& ring, const TXYZ& p) {
  double best = INFINITY;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const TXYZ& a = ring[i];
    const TXYZ& b = ring[(i + 1) % ring.size()];
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
    best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
  }
  return best;
}

// Even-odd test of a point that is not on the outline.
bool Inside(const TAXYZ& ring, const TXYZ& p) {
  bool inside = false;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    if ((ring[i].y > p.y) != (ring[j].y > p.y) &&
        p.x < (ring[j].x - ring[i].x) * (p.y - ring[i].y) / (ring[j].y - ring[i].y) + ring[i].x)
      inside = !inside;
  }
  return inside;
}

// The cut outline keeps its shape to rounding; the cutter's points that lie within the program's
// point tolerance (0.001 m per axis) of the outline are taken onto it.
constexpr double kOnOutline = 1e-6;
constexpr double kOnCutter = 0.0015;

bool InsideOrOn(const TAXYZ& ring, const TXYZ& p, double tolerance) {
  return DistanceToOutline(ring, p) < tolerance || Inside(ring, p);
}

bool StrictlyInside(const TAXYZ& ring, const TXYZ& p, double tolerance) {
  return DistanceToOutline(ring, p) >= tolerance && Inside(ring, p);
}

double Perimeter(const TAXYZ& ring) {
  double length = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const TXYZ& p = ring[i];
    const TXYZ& q = ring[(i + 1) % ring.size()];
    length += std::hypot(q.x - p.x, q.y - p.y);
  }
  return length;
}

// The vertices of a closed piece and the middles of its edges: points of the piece's outline
// that any containment must hold for.
TAXYZ OutlineSamples(const TAXYZ& piece) {
  TAXYZ samples;
  for (std::size_t i = 0; i + 1 < piece.size(); ++i) {
    samples.push_back(piece[i]);
    samples.push_back(TXYZ{(piece[i].x + piece[i + 1].x) / 2, (piece[i].y + piece[i + 1].y) / 2, 0});
  }
  return samples;
}

// Whether two edges of a closed piece that do not follow each other cross or touch.
bool SelfIntersects(const TAXYZ& piece) {
  const std::size_t n = piece.size() - 1;  // the closing point repeats the first
  const auto orient = [](const TXYZ& a, const TXYZ& b, const TXYZ& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  };
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;
      const TXYZ &a = piece[i], &b = piece[i + 1], &c = piece[j], &d = piece[j + 1];
      const double d1 = orient(c, d, a), d2 = orient(c, d, b), d3 = orient(a, b, c), d4 = orient(a, b, d);
      if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
      if (DistanceToOutline({c, d}, a) < kOnOutline || DistanceToOutline({a, b}, c) < kOnOutline) return true;
    }
  }
  return false;
}

// A simple outline, star-shaped around the origin (every angle step below half a turn) with
// radii far apart, so that it is concave in many places.
TAXYZ RandomStarOutline(std::mt19937& rng) {
  std::uniform_int_distribution<int> count(5, 24);
  std::uniform_real_distribution<double> unit(0, 1);
  const int n = count(rng);
  TAXYZ outline;
  for (int i = 0; i < n; ++i) {
    const double a = (i + 0.8 * unit(rng)) * 2 * M_PI / n;
    const double r = 2 + 8 * unit(rng);
    outline.push_back(TXYZ{r * std::cos(a), r * std::sin(a), 0});
  }
  return outline;
}

// A convex counter-clockwise cutter: a rectangle, often a strip across the outline, or points on
// an ellipse; placed somewhere over the outline.
TAXYZ RandomConvexCutter(std::mt19937& rng) {
  std::uniform_real_distribution<double> unit(0, 1);
  const double cx = -8 + 16 * unit(rng);
  const double cy = -8 + 16 * unit(rng);
  const double turn = unit(rng) * M_PI;
  const double halfA = 1 + 12 * unit(rng);
  const double halfB = 0.5 + 6 * unit(rng);
  std::vector<double> angles;
  if (rng() % 2 == 0) {
    angles = {M_PI / 4, 3 * M_PI / 4, 5 * M_PI / 4, 7 * M_PI / 4};
  } else {
    const int n = 3 + static_cast<int>(rng() % 8);
    for (int i = 0; i < n; ++i) angles.push_back(unit(rng) * 2 * M_PI);
    std::sort(angles.begin(), angles.end());
  }
  TAXYZ cutter;
  for (double a : angles) {
    const double x = halfA * std::cos(a);
    const double y = halfB * std::sin(a);
    cutter.push_back(TXYZ{cx + x * std::cos(turn) - y * std::sin(turn), cy + x * std::sin(turn) + y * std::cos(turn), 0});
  }
  return cutter;
}

TEST(PolygonBooleans, CutPiecesCoverTheOutlineExactlyForRandomConcaveOutlines) {
  std::mt19937 rng(20240611);
  int casesWithSeveralInsidePieces = 0;
  for (int sample = 0; sample < 1000; ++sample) {
    const TAXYZ outline = RandomStarOutline(rng);
    const TAXYZ cutter = RandomConvexCutter(rng);
    // Outlines that the cut tidies first (nearly straight or spiky corners) are left out, so that
    // the outline is the reference as it stands.
    TAXYZ tidied = outline;
    CleanPolygon(tidied);
    if (tidied.size() != outline.size() + 1) continue;
    tidied = cutter;
    CleanPolygon(tidied);
    if (tidied.size() != cutter.size() + 1) continue;
    const double outlineArea = SignedArea(outline);
    const double commonArea = std::fabs(SignedArea(ClipByConvex(outline, cutter)));
    const double tolerance = 1e-6 * outlineArea;
    TAXYZ a = outline;
    TAXYZ b = cutter;
    const TPolyCutResult cut = CutPolygon(a, b);
    const std::string what = "outline " + testsupport::ListText(outline) + "\ncutter " + testsupport::ListText(cutter);
    // Outlines wholly inside the cutter, wholly around it or apart from it have their own answers.
    if (commonArea < tolerance || std::fabs(commonArea - SignedArea(cutter)) < tolerance) continue;
    if (std::fabs(commonArea - outlineArea) < tolerance) {
      EXPECT_EQ(cut.InPolygons.size(), 1u) << what;
      EXPECT_TRUE(cut.OutPolygons.empty()) << what;
      continue;
    }
    if (cut.InPolygons.size() > 1) ++casesWithSeveralInsidePieces;
    EXPECT_NEAR(TotalArea(cut.InPolygons), commonArea, kOnCutter * Perimeter(cutter)) << what;
    EXPECT_NEAR(TotalArea(cut.InPolygons) + TotalArea(cut.OutPolygons), outlineArea, tolerance) << what;
    for (const TAXYZ& piece : cut.InPolygons) {
      EXPECT_FALSE(SelfIntersects(piece)) << testsupport::ListText(piece) << "\n" << what;
      for (const TXYZ& p : OutlineSamples(piece)) {
        EXPECT_TRUE(InsideOrOn(outline, p, kOnOutline) && InsideOrOn(cutter, p, kOnCutter))
            << p.ToString() << "\n" << what;
      }
    }
    for (const TAXYZ& piece : cut.OutPolygons) {
      EXPECT_FALSE(SelfIntersects(piece)) << testsupport::ListText(piece) << "\n" << what;
      for (const TXYZ& p : OutlineSamples(piece)) {
        EXPECT_TRUE(InsideOrOn(outline, p, kOnOutline) && !StrictlyInside(cutter, p, kOnCutter))
            << p.ToString() << "\n" << what;
      }
    }
  }
  // The sample reaches the cuts this is about: common parts in several pieces.
  EXPECT_GT(casesWithSeveralInsidePieces, 50);
}

TEST(PolygonBooleans, MergeOfLinkedSections) {
  const TAXYZ a = Square(0, 0, 10);
  const TAXYZ b = Square(5, 5, 10);
  const TXYZ outside{20, 20, 0};
  {
    TAXYZ pa = a;
    TAXYZ pb = b;
    EXPECT_POLYLINE_NEAR(
        DoManyPolygons(pa, pb, outside, TXYZ{0, 5, 0}),
        Plan({{0, 10}, {0, 0}, {10, 0}, {10, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 10}, {0, 10}}), 1e-12);
  }
  {
    TAXYZ pa = a;
    TAXYZ pb = b;
    EXPECT_TRUE(DoManyPolygons(pa, pb, outside, TXYZ{-3, 5, 0}).empty());  // Q on no edge of A
  }
  {
    TAXYZ pa = a;
    TAXYZ far = Square(30, 30, 5);
    EXPECT_POLYLINE_NEAR(DoManyPolygons(pa, far, outside, TXYZ{0, 5, 0}), a, 0);  // no contact: A
  }
  {
    TAXYZ inner = Square(3, 3, 2);
    TAXYZ pa = a;
    EXPECT_POLYLINE_NEAR(DoManyPolygons(inner, pa, outside, TXYZ{3, 4, 0}), Square(3, 3, 2),
                         0);  // no contact
  }
  {
    TAXYZ inner = Square(0, 3, 2);  // inside, along the left edge
    TAXYZ pa = a;
    EXPECT_POLYLINE_NEAR(DoManyPolygons(inner, pa, outside, TXYZ{0, 4, 0}), a, 0);  // P in neither: the outer
  }
  {
    TAXYZ empty;
    TAXYZ pa = a;
    EXPECT_TRUE(DoManyPolygons(empty, pa, outside, outside).empty());
  }
}

// A many-cornered outline that overlaps a square at one corner: the joined outline holds nearly
// every node of both rings, as many as the trace's guard on the rings' nodes lets through, and
// every corner of either outline that lies outside the other.
TEST(PolygonBooleans, JoinsKeepEveryOuterCornerOfAManyCorneredOutline) {
  const TAXYZ square = Square(0, 0, 10);
  TAXYZ ring;
  for (int k = 0; k < 40; ++k) {
    const double a = 2 * std::numbers::pi * (k + 0.5) / 40;
    ring.push_back(TXYZ{20 + 15 * std::cos(a), 20 + 15 * std::sin(a), 0});
  }
  ring.push_back(ring.front());
  std::size_t outer = 2;  // the two crossings
  for (std::size_t i = 0; i + 1 < ring.size(); ++i) outer += PointInPolygon2D(square, ring[i]) ? 0 : 1;
  for (std::size_t i = 0; i + 1 < square.size(); ++i) outer += PointInPolygon2D(ring, square[i]) ? 0 : 1;
  ASSERT_GT(outer, 40u);
  const auto expectCorners = [&](const TAXYZ& joined, const char* how) {
    ASSERT_EQ(joined.size(), outer + 1) << how;
    for (const TAXYZ* outline : std::initializer_list<const TAXYZ*>{&square, &ring}) {
      const TAXYZ& other = outline == &square ? ring : square;
      for (const TXYZ& corner : *outline) {
        if (PointInPolygon2D(other, corner)) continue;
        EXPECT_TRUE(std::any_of(joined.begin(), joined.end(),
                                [&](const TXYZ& p) { return SamePoint3D(p, corner, 1e-9); }))
            << how << " " << corner.x << ", " << corner.y;
      }
    }
  };
  expectCorners(Do(square, ring, 0), "DoPolygons");
  TAXYZ a = square;
  TAXYZ b = ring;
  expectCorners(DoManyPolygons(a, b, TXYZ{-5, -5, 0}, TXYZ{5, 0, 0}), "DoManyPolygons");
}

TEST(PolygonBooleans, ClipByTriangle) {
  const TXYZ p1{0, 0, 0};
  const TXYZ p2{10, 0, 0};
  const TXYZ p3{0, 10, 0};
  EXPECT_TRUE(ClipPolygonByTriangle(Square(-20, -20, 50), p1, p2, p3).empty());
  EXPECT_POLYLINE_NEAR(ClipPolygonByTriangle(Square(1, 1, 2), p1, p2, p3), Square(1, 1, 2), 0);
  EXPECT_TRUE(ClipPolygonByTriangle(Square(20, 20, 2), p1, p2, p3).empty());
  EXPECT_TRUE(ClipPolygonByTriangle(Plan({{1, 1}, {2, 1}, {1, 2}, {1, 1}}), p1, p2, p3).empty());  // 4 points
  // A square over the hypotenuse: its inner corner and the two crossings, in the square's order.
  EXPECT_POLYLINE_NEAR(ClipPolygonByTriangle(Square(4, 4, 4), p1, p2, p3), Plan({{4, 4}, {6, 4}, {4, 6}}),
                       1e-12);
}

TEST(PolygonBooleans, Determinant) {
  EXPECT_EQ(Determinant3x3(1, 0, 0, 0, 1, 0, 0, 0, 1), 1);
  EXPECT_EQ(Determinant3x3(2, 0, 1, 1, 3, 2, 1, 1, 0), -6);
  EXPECT_EQ(Determinant3x3(1, 2, 3, 2, 4, 6, 7, 8, 9), 0);
}

// Outlines on a coarse grid: shared vertices, points on edges, collinear runs, repeated points,
// self-touching and crossing outlines. Every operation must come back with its failure value
// or a closed outline, never loop or break.
TEST(PolygonBooleans, ArbitraryOutlinesNeverBreakTheOperations) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> coordinate(0, 4);
  std::uniform_int_distribution<int> count(3, 9);
  const auto RandomOutline = [&]() {
    TAXYZ points;
    const int n = count(rng);
    for (int i = 0; i < n; ++i) points.push_back(TXYZ{double(coordinate(rng)), double(coordinate(rng)), 0});
    if (rng() % 2 == 0) points.push_back(points.front());
    return points;
  };
  for (int sample = 0; sample < 1500; ++sample) {
    const TAXYZ a = RandomOutline();
    const TAXYZ b = RandomOutline();
    for (std::uint8_t mode = 0; mode <= 3; ++mode) {
      const TAXYZ result = Do(a, b, mode);
      if (!result.empty()) {
        EXPECT_TRUE(SamePoint3D(result.front(), result.back(), 0.001))
            << testsupport::ListText(a) << " | " << testsupport::ListText(b);
      }
    }
    TAXYZ pa = a;
    TAXYZ pb = b;
    CutPolygon(pa, pb);
    pa = a;
    pb = b;
    DoManyPolygons(pa, pb, TXYZ{2, 2, 0}, a[1]);
    ClipPolygonByTriangle(a, b[0], b[1], b[2]);
  }
}

}  // namespace
