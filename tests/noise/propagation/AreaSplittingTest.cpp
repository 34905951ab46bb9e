// Splitting an area source into equivalent point sources for a receiver.

#include "noise/propagation/AreaSplitting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>

#include "core/Predicates.h"
#include "core/VectorMath.h"
#include "support/PointMatchers.h"

namespace {

// A 10 m square in the plane z = 1, its vertices counter-clockwise seen from above.
TAXYZ SquareCCW() {
  return {MakeXYZ(0, 0, 1), MakeXYZ(10, 0, 1), MakeXYZ(10, 10, 1), MakeXYZ(0, 10, 1)};
}

TAXYZ Reversed(TAXYZ points) {
  std::reverse(points.begin(), points.end());
  return points;
}

double TotalArea(const TSurfacePointsArray& points) {
  double total = 0;
  for (const TSurfacePoint& p : points) total += p.S;
  return total;
}

// The points grouped into rows by their coordinate along the unit direction `along` (every point
// of a row lies on the row's cut line), rows ordered by that coordinate.
std::map<double, std::vector<TSurfacePoint>> RowsAlong(const TSurfacePointsArray& points, const TXYZ& along) {
  std::map<double, std::vector<TSurfacePoint>> rows;
  for (const TSurfacePoint& p : points) {
    const double key = std::round(DotVectors3D(p.p, along) * 1e6) / 1e6;
    rows[key].push_back(p);
  }
  return rows;
}

// Both splittings give the same positions and areas, in the same order.
void ExpectSamePieces(const TSurfacePointsArray& actual, const TSurfacePointsArray& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t k = 0; k < actual.size(); ++k) {
    EXPECT_POINT_NEAR(actual[k].p, expected[k].p, 1e-9) << "point " << k;
    EXPECT_NEAR(actual[k].S, expected[k].S, 1e-9) << "point " << k;
  }
}

TEST(SplitAreaToPoints, SmallOrFarAreaIsOnePointAtTheVertexMean) {
  // 200 m from the centre: h0 = 63.7 m, more than the square's 10 m either way.
  const TSurfacePointsArray points = SplitAreaToPoints(SquareCCW(), MakeXYZ(5, 205, 1), 100);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_POINT_NEAR(points[0].p, MakeXYZ(5, 5, 1), 1e-12);
  EXPECT_POINT_NEAR(points[0].direction, MakeXYZ(0, 0, 1), 1e-12);
  EXPECT_DOUBLE_EQ(points[0].S, 100);
}

TEST(SplitAreaToPoints, OnePointSitsAtTheVertexMeanNotTheCentroid) {
  // A trapezium: vertex mean (3.75, 2.5), area centroid elsewhere.
  const TAXYZ trapezium = {MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(4, 5, 0), MakeXYZ(1, 5, 0)};
  const TSurfacePointsArray points = SplitAreaToPoints(trapezium, MakeXYZ(0, 500, 0), 0);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_POINT_NEAR(points[0].p, MakeXYZ(3.75, 2.5, 0), 1e-12);
  EXPECT_NEAR(points[0].S, 32.5, 1e-9) << "the polygon's own area when 0 is passed";
}

TEST(SplitAreaToPoints, NearReceiverGetsRowsThatDeepenAwayFromIt) {
  // The receiver 5 m south of the near edge, at the square's height.
  const TXYZ receiver = MakeXYZ(5, -5, 1);
  const TSurfacePointsArray points = SplitAreaToPoints(SquareCCW(), receiver, 100);
  ASSERT_GT(points.size(), 4u);
  EXPECT_NEAR(TotalArea(points), 100, 1e-9);
  for (const TSurfacePoint& p : points) {
    EXPECT_TRUE(PointInPolygon2D(SquareCCW(), p.p)) << p.p.x << ", " << p.p.y;
    EXPECT_NEAR(p.p.z, 1, 1e-9);
    EXPECT_POINT_NEAR(p.direction, MakeXYZ(0, 0, 1), 1e-12);
  }
  // Rows across the direction from the receiver (y = const), in the order returned: the first
  // row nearest the receiver, and each row deeper than the one before.
  const auto rows = RowsAlong(points, MakeXYZ(0, 1, 0));
  ASSERT_GE(rows.size(), 3u);
  EXPECT_NEAR(points.front().p.y, rows.begin()->first, 1e-6) << "the points start with the nearest row";
  std::vector<double> centres;
  for (const auto& [y, row] : rows) centres.push_back(y);
  for (std::size_t k = 2; k < centres.size(); ++k)
    EXPECT_GT(centres[k] - centres[k - 1], centres[k - 1] - centres[k - 2]) << "row " << k;
  // Every piece no larger than its distance over pi, give or take the spread area difference:
  // near the receiver the pieces are small.
  EXPECT_LT(points.front().S, 10);
}

TEST(SplitAreaToPoints, WindingOfTheOutlineDoesNotChangeThePieces) {
  // Clockwise and counter-clockwise copies of one outline give the same pieces: the rows start at
  // the receiver either way (with the winding deciding, a clockwise outline started at the far
  // edge and put its coarsest pieces next to the receiver).
  for (const TXYZ receiver : {MakeXYZ(5, -5, 1), MakeXYZ(-3, 4, 1), MakeXYZ(12, 15, 3)}) {
    SCOPED_TRACE(testing::Message() << "receiver " << receiver.x << ", " << receiver.y);
    const TSurfacePointsArray ccw = SplitAreaToPoints(SquareCCW(), receiver, 100);
    const TSurfacePointsArray cw = SplitAreaToPoints(Reversed(SquareCCW()), receiver, 100);
    ASSERT_GT(ccw.size(), 1u);
    ExpectSamePieces(cw, ccw);
    EXPECT_POINT_NEAR(cw[0].direction, MakeXYZ(0, 0, -1), 1e-12) << "the normal by the winding";
  }
}

TEST(SplitAreaToPoints, VerticalAreaStartsItsRowsAtTheReceiver) {
  // A facade 10 m wide and 20 m high in the plane y = 0; the receiver 3 m in front at its foot.
  const TAXYZ facade = {MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(10, 0, 20), MakeXYZ(0, 0, 20)};
  const TXYZ receiver = MakeXYZ(5, -3, 0);
  const TSurfacePointsArray one = SplitAreaToPoints(facade, receiver, 0);
  const TSurfacePointsArray other = SplitAreaToPoints(Reversed(facade), receiver, 0);
  ASSERT_GT(one.size(), 4u);
  ExpectSamePieces(other, one);
  EXPECT_NEAR(TotalArea(one), 200, 1e-9);
  const auto rows = RowsAlong(one, MakeXYZ(0, 0, 1));
  EXPECT_NEAR(one.front().p.z, rows.begin()->first, 1e-6) << "the lowest row first";
  EXPECT_LT(rows.begin()->first, 1.5);
  for (const TSurfacePoint& p : one) EXPECT_NEAR(p.p.y, 0, 1e-9);
}

TEST(SplitAreaToPoints, ClosingVertexRepeatedOrNotGivesTheSamePoints) {
  TAXYZ closed = SquareCCW();
  closed.push_back(closed.front());
  const TXYZ receiver = MakeXYZ(5, -5, 1);
  ExpectSamePieces(SplitAreaToPoints(closed, receiver, 100), SplitAreaToPoints(SquareCCW(), receiver, 100));
}

TEST(SplitAreaToPoints, SurfaceZeroIsTakenFromThePolygon) {
  const TXYZ receiver = MakeXYZ(5, -5, 1);
  const TSurfacePointsArray own = SplitAreaToPoints(SquareCCW(), receiver, 0);
  EXPECT_NEAR(TotalArea(own), 100, 1e-9);
  // A given area is shared out instead of the polygon's.
  const TSurfacePointsArray given = SplitAreaToPoints(SquareCCW(), receiver, 150);
  ASSERT_EQ(given.size(), own.size());
  EXPECT_NEAR(TotalArea(given), 150, 1e-9);
  const double delta = 50.0 / static_cast<double>(own.size());
  for (std::size_t k = 0; k < own.size(); ++k) EXPECT_NEAR(given[k].S - own[k].S, delta, 1e-9);
}

TEST(SplitAreaToPoints, ConcaveOutlineGivesTwoStretchesWhereTheCutReentersIt) {
  // An L of area 500: arms along x and along y meeting at the origin; the receiver off the corner
  // cuts the rows along x + y = const, which cross both arms between 20 and 40.
  const TAXYZ ell = {MakeXYZ(0, 0, 0),   MakeXYZ(30, 0, 0), MakeXYZ(30, 10, 0),
                     MakeXYZ(10, 10, 0), MakeXYZ(10, 30, 0), MakeXYZ(0, 30, 0)};
  const TSurfacePointsArray points = SplitAreaToPoints(ell, MakeXYZ(-5, -5, 0), 0);
  ASSERT_FALSE(points.empty());
  EXPECT_NEAR(TotalArea(points), 500, 1e-9);
  for (const TSurfacePoint& p : points)
    EXPECT_TRUE(PointInPolygon2D(ell, p.p)) << "outside the L: " << p.p.x << ", " << p.p.y;
  const TXYZ diagonal = MakeXYZ(std::sqrt(0.5), std::sqrt(0.5), 0);
  int rowsInBothArms = 0;
  for (const auto& [along, row] : RowsAlong(points, diagonal)) {
    const bool inX = std::any_of(row.begin(), row.end(), [](const TSurfacePoint& p) { return p.p.x > 10; });
    const bool inY = std::any_of(row.begin(), row.end(), [](const TSurfacePoint& p) { return p.p.y > 10; });
    if (inX && inY) ++rowsInBothArms;
  }
  EXPECT_GT(rowsInBothArms, 0);
}

TEST(SplitAreaToPoints, NoAreaGivesNoPointsAndAnAreaThatCannotBeSplitRaises) {
  const struct {
    const char* what;
    TAXYZ polygon;
    TXYZ receiver;
    bool raises;
  } cases[] = {
      {"empty", {}, MakeXYZ(0, 0, 0), false},
      {"two points", {MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0)}, MakeXYZ(0, 50, 0), false},
      {"collinear", {MakeXYZ(0, 0, 0), MakeXYZ(5, 0, 0), MakeXYZ(10, 0, 0)}, MakeXYZ(0, 50, 0), false},
      {"one point repeated", {MakeXYZ(1, 1, 0), MakeXYZ(1, 1, 0), MakeXYZ(1, 1, 0), MakeXYZ(1, 1, 0)},
       MakeXYZ(0, 50, 0), false},
      {"a vertex not a number", {MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(std::nan(""), 10, 0)},
       MakeXYZ(5, -5, 0), true},
      // The receiver on the near edge, in line with the centre: the first row would have no depth.
      {"receiver on the outline", SquareCCW(), MakeXYZ(5, 0, 1), true},
  };
  for (const auto& c : cases) {
    if (c.raises) {
      EXPECT_THROW(SplitAreaToPoints(c.polygon, c.receiver, 0), std::runtime_error) << c.what;
    } else {
      EXPECT_TRUE(SplitAreaToPoints(c.polygon, c.receiver, 0).empty()) << c.what;
    }
  }
}

TEST(CutLineCrossings2D, VerticesCountOnceWhereTheOutlinePassesAndNeverWhereItTouches) {
  // A diamond with corners on the axes.
  const TAXYZ diamond = {MakeXYZ(0, -5, 0), MakeXYZ(5, 0, 0), MakeXYZ(0, 5, 0), MakeXYZ(-5, 0, 0),
                         MakeXYZ(0, -5, 0)};
  const struct {
    const char* what;
    TXYZ a, b;
    std::size_t count;
  } cases[] = {
      {"through the left and right corners", MakeXYZ(-20, 0, 0), MakeXYZ(20, 0, 0), 2},
      {"touching the top corner", MakeXYZ(-20, 5, 0), MakeXYZ(20, 5, 0), 0},
      {"touching the first vertex", MakeXYZ(-20, -5, 0), MakeXYZ(20, -5, 0), 0},
      {"through the first vertex and its opposite", MakeXYZ(0, -20, 0), MakeXYZ(0, 20, 0), 2},
      {"across two edges", MakeXYZ(-20, 1, 0), MakeXYZ(20, 1, 0), 2},
      {"beside the outline", MakeXYZ(-20, 6, 0), MakeXYZ(20, 6, 0), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CutLineCrossings2D(diamond, c.a, c.b).size(), c.count) << c.what;
  // An edge along the line: only the vertex where the outline leaves the line counts.
  const TAXYZ square = {MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 0), MakeXYZ(0, 10, 0), MakeXYZ(0, 0, 0)};
  EXPECT_EQ(CutLineCrossings2D(square, MakeXYZ(-5, 10, 0), MakeXYZ(15, 10, 0)).size(), 1u);
}

}  // namespace
