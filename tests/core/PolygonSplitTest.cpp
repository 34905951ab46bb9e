/*
 * Checks splitting a polygon along a polyline, cutting a strip of given thickness out of it, and
 * clipping a polyline or a segment to the parts inside a polygon. The functions fill lists that
 * the caller passes in, and splitting also rewrites the line itself, so the tests pass copies.
 * Several output lists hold leftovers before the call, so a result that is merely appended, or not
 * cleared on failure, fails the test. The last test swaps hand-made shapes for random ones and
 * checks only what must hold for them.
 */
#include "core/PolygonSplit.h"

#include <gtest/gtest.h>

#include <random>

#include "support/PolygonMatchers.h"

namespace {

using testsupport::Plan;

// Counter-clockwise and closed: the first point is repeated at the end.
const TAXYZ kSquare = Plan({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});

// Both directions must give the same pieces in the same order. Walking the square from (0,0) meets
// (5,0) before (5,10), and the line comes back in that order, with the part holding (0,0) as the
// first piece.
TEST(PolygonSplit, SplitAlongALineInEitherDirection) {
  const TAXYZ left = Plan({{0, 0}, {5, 0}, {5, 10}, {0, 10}, {0, 0}});
  const TAXYZ right = Plan({{5, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 0}});
  for (const TAXYZ& line : {Plan({{5, 0}, {5, 10}}), Plan({{5, 10}, {5, 0}})}) {
    TAXYZ cut = line;
    TAXYZ piece1;
    TAXYZ piece2;
    SplitPolygonByPolyline(kSquare, cut, piece1, piece2);
    EXPECT_POLYLINE_NEAR(piece1, left, 0);
    EXPECT_POLYLINE_NEAR(piece2, right, 0);
    EXPECT_POLYLINE_NEAR(cut, Plan({{5, 0}, {5, 10}}), 0);  // a reversed line is turned in place
  }
}

// The bend (6,5) is walked upwards in the first piece and downwards in the second, so both stay
// counter-clockwise. The line starts at z 9 and the square at z 2, which shows whose height wins.
TEST(PolygonSplit, InnerPointsOfTheLineBelongToBothPieces) {
  TAXYZ cut = {{5, 0, 9}, {6, 5, 9}, {5, 10, 9}};
  TAXYZ piece1;
  TAXYZ piece2;
  TAXYZ square = kSquare;
  for (TXYZ& p : square) p.z = 2;
  SplitPolygonByPolyline(square, cut, piece1, piece2);
  const auto AtZ2 = [](TAXYZ points) {
    for (TXYZ& p : points) p.z = 2;
    return points;
  };
  EXPECT_POLYLINE_NEAR(piece1, AtZ2(Plan({{0, 0}, {5, 0}, {6, 5}, {5, 10}, {0, 10}, {0, 0}})), 0);
  EXPECT_POLYLINE_NEAR(piece2, AtZ2(Plan({{5, 0}, {10, 0}, {10, 10}, {5, 10}, {6, 5}, {5, 0}})), 0);
  EXPECT_EQ(cut[1].z, 2);  // the cut line takes the polygon's z
}

TEST(PolygonSplit, SplitAtVerticesAndFailures) {
  TAXYZ piece1 = Plan({{9, 9}});
  TAXYZ piece2 = Plan({{9, 9}});
  // The end lies 0.0005 above the corner (10,10) and is taken as that corner: the pieces hold
  // exactly (10,10), with no extra point beside it.
  TAXYZ diagonal = Plan({{0, 0}, {10, 10.0005}});
  SplitPolygonByPolyline(kSquare, diagonal, piece1, piece2);
  EXPECT_POLYLINE_NEAR(piece1, Plan({{0, 0}, {10, 10}, {0, 10}, {0, 0}}), 0);
  EXPECT_POLYLINE_NEAR(piece2, Plan({{0, 0}, {10, 0}, {10, 10}, {0, 0}}), 0);

  // Both lists still hold the triangles of the diagonal split when the first of these runs, so
  // empty results mean the failure cleared them.
  const TAXYZ failing[] = {
      Plan({{5, 0.5}, {5, 10}}),    // the start is inside, off the outline
      Plan({{5, 0}, {5, 20}}),      // the end is outside
      Plan({{5, 0}, {5, 0.0005}}),  // both ends on one point
  };
  for (const TAXYZ& line : failing) {
    TAXYZ cut = line;
    SplitPolygonByPolyline(kSquare, cut, piece1, piece2);
    EXPECT_TRUE(piece1.empty()) << testsupport::ListText(line);
    EXPECT_TRUE(piece2.empty()) << testsupport::ListText(line);
  }
}

// The strip is taken wholly from the second piece: the first keeps its edge at x = 5, the second
// begins at 5 + 0.2 = 5.2. Unlike the split, these lists are open, with no repeated first point.
TEST(PolygonSplit, CutLeavesAStripOfTheThickness) {
  TAXYZ cut = Plan({{5, 0}, {5, 10}});
  TAXYZ piece1;
  TAXYZ piece2;
  CutPolygonByPolyline(0.2, kSquare, cut, piece1, piece2);
  EXPECT_POLYLINE_NEAR(piece1, Plan({{5, 10}, {0, 10}, {0, 0}, {5, 0}}), 1e-12);
  EXPECT_POLYLINE_NEAR(piece2, Plan({{5.2, 0}, {10, 0}, {10, 10}, {5.2, 10}}), 1e-12);

  // The middle point lies on a straight run yet is kept in both pieces, moved to (5.2, 5) in the
  // second.
  TAXYZ bent = Plan({{5, 0}, {5, 5}, {5, 10}});
  CutPolygonByPolyline(0.2, kSquare, bent, piece1, piece2);
  EXPECT_POLYLINE_NEAR(piece1, Plan({{5, 10}, {0, 10}, {0, 0}, {5, 0}, {5, 5}}), 1e-12);
  EXPECT_POLYLINE_NEAR(piece2, Plan({{5.2, 0}, {10, 0}, {10, 10}, {5.2, 10}, {5.2, 5}}), 1e-12);

  TAXYZ offOutline = Plan({{5, 1}, {5, 10}});
  piece1 = Plan({{9, 9}});
  CutPolygonByPolyline(0.2, kSquare, offOutline, piece1, piece2);
  EXPECT_TRUE(piece1.empty());
  EXPECT_TRUE(piece2.empty());
}

TEST(PolygonSplit, ClipPolylinePieces) {
  // A U-shaped polygon: a line across both arms leaves two pieces.
  const TAXYZ u = Plan({{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 3}, {3, 3}, {3, 10}, {0, 10}, {0, 0}});
  // Leaving and re-entering starts a new piece, while a bend inside stays within its piece. In
  // "inside out" the last leg rises 3 over 7, so it meets x = 10 at 5 + 2 * 3 / 7 = 5.857.
  const struct {
    const char* name;
    TAXYZ line;
    TAXYZ polygon;
    TAAXYZ pieces;
  } cases[] = {
      {"across", Plan({{-5, 5}, {15, 5}}), kSquare, {Plan({{0, 5}, {10, 5}})}},
      {"inside out",
       Plan({{5, 5}, {8, 5}, {15, 8}}),
       kSquare,
       {Plan({{5, 5}, {8, 5}, {10, 5.857142857142857}})}},
      {"both arms", Plan({{-1, 5}, {11, 5}}), u, {Plan({{0, 5}, {3, 5}}), Plan({{7, 5}, {10, 5}})}},
      {"entering at a bend", Plan({{-2, 5}, {2, 5}, {2, 20}}), kSquare, {Plan({{0, 5}, {2, 5}, {2, 10}})}},
      {"entering at a point on the outline", Plan({{12, 6}, {10, 5}, {5, 5}}), kSquare, {Plan({{10, 5}, {5, 5}})}},
      {"leaving at a point on the outline and back",
       Plan({{5, 5}, {10, 5}, {12, 6}, {10, 7}, {5, 7}}),
       kSquare,
       {Plan({{5, 5}, {10, 5}}), Plan({{10, 7}, {5, 7}})}},
      {"through a corner", Plan({{-5, -5}, {5, 5}}), kSquare, {Plan({{0, 0}, {5, 5}})}},
      {"outside", Plan({{20, 0}, {30, 0}}), kSquare, {}},
      {"one point inside", Plan({{1, 1}}), kSquare, {Plan({{1, 1}})}},
      {"one point outside", Plan({{-1, 1}}), kSquare, {}},
      {"no points", {}, kSquare, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Two empty pieces stand in the list beforehand; the cases that expect none fail unless the
    // call drops them.
    TAAXYZ pieces(2);
    ClipPolylineByPolygon(c.line, c.polygon, pieces);
    ASSERT_EQ(pieces.size(), c.pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) EXPECT_POLYLINE_NEAR(pieces[i], c.pieces[i], 1e-12);
  }
}

TEST(PolygonSplit, ClipSegmentPieces) {
  const TAXYZ u = Plan({{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 3}, {3, 3}, {3, 10}, {0, 10}, {0, 0}});
  // A segment that starts on the outline and goes outwards still gives a piece, of two equal
  // points, whereas one wholly outside gives none.
  const struct {
    const char* name;
    TXYZ a;
    TXYZ b;
    TAXYZ polygon;
    TAAXYZ pieces;
  } cases[] = {
      {"inside", {2, 2, 0}, {8, 8, 0}, kSquare, {Plan({{2, 2}, {8, 8}})}},
      {"across", {-5, 5, 0}, {15, 5, 0}, kSquare, {Plan({{0, 5}, {10, 5}})}},
      {"inside out", {5, 5, 0}, {15, 5, 0}, kSquare, {Plan({{5, 5}, {10, 5}})}},
      {"both arms", {-1, 5, 0}, {11, 5, 0}, u, {Plan({{0, 5}, {3, 5}}), Plan({{7, 5}, {10, 5}})}},
      {"leaving from the outline", {0, 5, 0}, {-5, 5, 0}, kSquare, {Plan({{0, 5}, {0, 5}})}},
      {"entering from the outline", {0, 5, 0}, {5, 5, 0}, kSquare, {Plan({{0, 5}, {5, 5}})}},
      {"outside", {20, 0, 0}, {30, 0, 0}, kSquare, {}},
      {"no polygon", {0, 0, 0}, {1, 1, 0}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TAAXYZ pieces(3);
    ClipSegmentByPolygon(c.a, c.b, c.polygon, pieces);
    ASSERT_EQ(pieces.size(), c.pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) EXPECT_POLYLINE_NEAR(pieces[i], c.pieces[i], 1e-12);
  }
}

// Whole coordinates from 0 to 4 make repeated points, overlapping edges and self-crossing outlines
// frequent. The fixed seed lets a failing sample be run again.
TEST(PolygonSplit, ArbitraryInputNeverBreaksTheWalks) {
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> coordinate(0, 4);
  // At least one point, because front() and back() are called on these lists below.
  std::uniform_int_distribution<int> count(1, 8);
  const auto RandomList = [&]() {
    TAXYZ points;
    const int n = count(rng);
    for (int i = 0; i < n; ++i) points.push_back(TXYZ{double(coordinate(rng)), double(coordinate(rng)), 0});
    return points;
  };
  for (int sample = 0; sample < 1500; ++sample) {
    TAXYZ polygon = RandomList();
    polygon.push_back(polygon.front());
    TAXYZ line = RandomList();
    TAAXYZ pieces;
    ClipPolylineByPolygon(line, polygon, pieces);
    for (const TAXYZ& piece : pieces) EXPECT_FALSE(piece.empty());
    ClipSegmentByPolygon(line.front(), line.back(), polygon, pieces);
    TAXYZ piece1;
    TAXYZ piece2;
    TAXYZ cut = line;
    SplitPolygonByPolyline(polygon, cut, piece1, piece2);
    // A split gives both pieces or neither, even on such outlines.
    EXPECT_EQ(piece1.empty(), piece2.empty());
    // The split may have turned the line or changed its z, so the cut starts from a fresh copy.
    // Its result is not compared; the call only has to return.
    cut = line;
    CutPolygonByPolyline(0.3, polygon, cut, piece1, piece2);
  }
}

}  // namespace
