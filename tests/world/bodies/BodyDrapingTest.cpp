/*
 * Checks the cutting of a body's faces by a polygon given in plan, for relief and for a wall. The
 * results are judged by area and by whether each corner lies on the expected surface, so most
 * tests do not depend on how the pieces are split into triangles.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/CommonFunctions.h"
#include "world/Architect.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/MeshElements.h"

namespace {

double Plane(double x, double y) {
  return 0.1 * x + 0.2 * y;
}

// The polygon reaches 1 beyond the grid on each side, so no face is cut. The comparison is exact
// and also fixes the order, which must follow the relief's face list.
TEST(BodyDraping, APolygonOverTheWholeReliefGivesItsVisibleFacesUnchanged) {
  auto relief = bodytest::MakeReliefGrid(3, 3, 10, Plane);
  const TASimpleTr draped =
      relief->MakeFacedPolygons({MakeXYZ(-1, -1, 0), MakeXYZ(31, -1, 0), MakeXYZ(31, 31, 0), MakeXYZ(-1, 31, 0)});
  std::vector<TSimpleTr> expected;
  for (const auto& f : relief->Faces) {
    if (f->tip != kFaceHidden && f->tip != kFaceBottom)
      expected.push_back({f->Nodes[0].v->pnt, f->Nodes[1].v->pnt, f->Nodes[2].v->pnt});
  }
  EXPECT_EQ(draped, expected);
}

TEST(BodyDraping, APolygonInsideTheReliefLiesOnItsFaces) {
  TWorld world;
  TBody* relief = world.AddBody(bodytest::MakeReliefGrid(3, 3, 10, Plane), false);
  // The height 9 must not reach the result: at the corner (4, 3) the plane gives 0.4 + 0.6 = 1.
  const TAXYZ poly = {MakeXYZ(4, 3, 9), MakeXYZ(23, 6, 9), MakeXYZ(17, 27, 9), MakeXYZ(2, 20, 9)};
  const TASimpleTr draped = relief->MakeFacedPolygons(poly);
  // Shoelace area of the polygon.
  double area = 0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const TXYZ& a = poly[i];
    const TXYZ& b = poly[(i + 1) % poly.size()];
    area += a.x * b.y - b.x * a.y;
  }
  // The loop sums twice the signed area, here 686, so the pieces must cover 343; the absolute
  // value makes the direction of the ring irrelevant.
  EXPECT_NEAR(bodytest::PlanArea(draped), std::abs(area) / 2, 1e-6);
  for (const TSimpleTr& t : draped) {
    for (const TXYZ& p : t) EXPECT_NEAR(p.z, Plane(p.x, p.y), 1e-9);
  }
}

TEST(BodyDraping, TheProjectedVariantCutsEveryFaceAlongItsNormal) {
  TWorld world;
  TBody* relief = world.AddBody(bodytest::MakeReliefGrid(2, 2, 10, bodytest::Flat), false);
  // The square is centred on the inner grid node (10, 10) and so takes a part of all four grid
  // squares. On flat ground the normals are vertical, which keeps the plan area at 10 * 10.
  const TASimpleTr draped =
      relief->MakeFacedPolygons2({MakeXYZ(5, 5, 0), MakeXYZ(15, 5, 0), MakeXYZ(15, 15, 0), MakeXYZ(5, 15, 0)});
  EXPECT_NEAR(bodytest::PlanArea(draped), 100, 1e-6);
  for (const TSimpleTr& t : draped) {
    for (const TXYZ& p : t) EXPECT_NEAR(p.z, 0, 1e-9);
  }
}

TEST(BodyDraping, AWallIsCutByVerticalBandsOfThePolygon) {
  TWorld world;
  world.BoundBox = {MakeXYZ(-100, -100, -100), MakeXYZ(100, 100, 100)};
  world.CalcLimits();
  TBody* house = bodytest::AddBuilding(world, 0, 0, 10, 10, 0, 6);
  // A polygon over the south half of the west facade (x = 0, y from 0 to 5) and beyond.
  const TASimpleTr draped =
      house->MakeFacedPolygons({MakeXYZ(-2, -2, 0), MakeXYZ(2, -2, 0), MakeXYZ(2, 5, 0), MakeXYZ(-2, 5, 0)});
  double westArea = 0;
  for (const TSimpleTr& t : draped) {
    // The polygon also covers parts of the house away from this facade, so only triangles with all
    // three corners at x = 0 count. Their area is measured in space, since a vertical wall has
    // none in plan.
    if (std::abs(t[0].x) < 1e-9 && std::abs(t[1].x) < 1e-9 && std::abs(t[2].x) < 1e-9) {
      westArea += TriangleArea(t[0], t[1], t[2]);
      for (const TXYZ& p : t) EXPECT_LE(p.y, 5 + 1e-9);
    }
  }
  EXPECT_NEAR(westArea, 5 * 6, 1e-6);
}

}  // namespace
