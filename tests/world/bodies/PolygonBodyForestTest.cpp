/*
 * Tests polygon areas on a relief and the forest bodies raised from them. An area gets its mesh
 * either from LinkToBody, which cuts the relief's faces by the initial outline, or directly from
 * ReplaceMesh; its perimeter is then found from the border edges, and MakeForestBody builds
 * bottom, top and walls on that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/CommonFunctions.h"
#include "support/PointMatchers.h"
#include "world/Architect.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolygonBody.h"

namespace {

// The world owns the area through a unique_ptr, so the returned reference stays good even if the
// list grows. The outline is only stored here; no mesh exists until the area is linked or given
// one.
TPolygonBody& AddArea(TWorld& world, const TAXYZ& outline) {
  world.WPolygonBodyes.push_back(std::make_unique<TPolygonBody>());
  TPolygonBody& area = *world.WPolygonBodyes.back();
  area.ParentWorld = &world;
  area.InitialPerimeter = outline;
  return area;
}

TEST(PolygonBody, DrapedOverTheReliefItTakesTheFacesInsideItsOutline) {
  TWorld world;
  TBody* relief =
      world.AddBody(bodytest::MakeReliefGrid(4, 4, 10, [](double x, double y) { return 0.1 * x + 0.2 * y; }), false);
  // The outline lies at z = 0 and halfway between grid lines, so heights have to come from the
  // relief and its faces have to be cut, not just picked.
  TPolygonBody& area = AddArea(world, {MakeXYZ(5, 5, 0), MakeXYZ(25, 5, 0), MakeXYZ(25, 25, 0), MakeXYZ(5, 25, 0)});
  area.LinkToBody(relief);
  EXPECT_EQ(area.ParentBody, relief);
  EXPECT_NE(std::find(relief->LinkedPLGBodyes.begin(), relief->LinkedPLGBodyes.end(), &area),
            relief->LinkedPLGBodyes.end());
  ASSERT_FALSE(area.Faces.empty());
  double plan = 0;
  for (const auto& f : area.Faces) {
    plan += bodytest::PlanArea(f->Nodes[0].v->pnt, f->Nodes[1].v->pnt, f->Nodes[2].v->pnt);
    for (const TFaceNode& n : f->Nodes) EXPECT_NEAR(n.v->pnt.z, 0.1 * n.v->pnt.x + 0.2 * n.v->pnt.y, 1e-9);
  }
  // The faces must add up to the 20 x 20 square in plan: a gap would give less than 400 and an
  // overlap more.
  EXPECT_NEAR(plan, 400, 1e-6);
  // The outline runs along the square, through its corners and its crossings with the grid.
  ASSERT_GE(area.Perimeter.size(), 5U);
  EXPECT_EQ(area.Perimeter.front(), area.Perimeter.back());
  for (const TXYZ& p : area.Perimeter) {
    const bool onSquare = std::abs(p.x - 5) < 1e-9 || std::abs(p.x - 25) < 1e-9 || std::abs(p.y - 5) < 1e-9 ||
                          std::abs(p.y - 25) < 1e-9;
    EXPECT_TRUE(onSquare) << p.x << " " << p.y;
  }
}

TEST(PolygonBody, TwoPatchesGiveTheRingOfTheFirstBorderEdge) {
  TPolygonBody area;
  area.ReplaceMesh({{MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(0, 1, 0)},
                    {MakeXYZ(5, 5, 0), MakeXYZ(6, 5, 0), MakeXYZ(5, 6, 0)}});
  // Only the first triangle's three points and the repeated start are listed, while the surface
  // still counts both triangles, 0.5 each.
  ASSERT_EQ(area.Perimeter.size(), 4U);
  EXPECT_EQ(area.Perimeter.front(), MakeXYZ(0, 0, 0));
  EXPECT_EQ(area.Perimeter.back(), MakeXYZ(0, 0, 0));
  EXPECT_DOUBLE_EQ(area.Surface, 1);
}

TEST(PolygonBody, AForestIsAPrismOverTheDrapedArea) {
  TWorld world;
  TBody* relief = world.AddBody(bodytest::MakeReliefGrid(2, 2, 10, bodytest::Flat), false);
  TPolygonBody& area = AddArea(world, {MakeXYZ(0, 0, 0), MakeXYZ(20, 0, 0), MakeXYZ(20, 20, 0), MakeXYZ(0, 20, 0)});
  area.LinkToBody(relief);
  ASSERT_EQ(area.Perimeter.size(), 9U) << "eight border points of the draped grid and the first again";
  TBody* forest = area.MakeForestBody(10, kBodyForest);
  ASSERT_NE(forest, nullptr);
  EXPECT_EQ(forest->BodyTip, kBodyForest);
  // Raising the forest moves the area from the relief to the new body.
  EXPECT_EQ(area.ParentBody, forest);
  EXPECT_DOUBLE_EQ(forest->BodyHeight, 10);
  int bottoms = 0, tops = 0, walls = 0;
  for (const auto& f : forest->Faces) {
    if (f->tip == kFaceBottom) {
      ++bottoms;
      EXPECT_LT(f->Normal.z, 0) << "the bottom faces down";
    } else if (f->tip == kFaceTop) {
      ++tops;
      EXPECT_GT(f->Normal.z, 0);
      for (const TFaceNode& n : f->Nodes) EXPECT_DOUBLE_EQ(n.v->pnt.z, 10);
    } else if (f->tip == kFaceSide) {
      ++walls;
    }
  }
  // Bottom and top each repeat the area's mesh face for face, the bottom turned to look down.
  EXPECT_EQ(bottoms, static_cast<int>(area.Faces.size()));
  EXPECT_EQ(tops, bottoms);
  // The nine perimeter points make eight segments, and each wall rectangle is split into two
  // triangles.
  EXPECT_EQ(walls, 16) << "two faces per outline segment";
  ASSERT_EQ(forest->DownVertsBound.size(), 9U);
  // The bottom outline is closed by listing the same vertex again, so code that changes each entry
  // would reach that one twice.
  EXPECT_EQ(forest->DownVertsBound.back(), forest->DownVertsBound.front());
  EXPECT_EQ(forest->DownVertsBound.front()->tip, kVertexFixed);
  EXPECT_TRUE(forest->CheckGeometry());
}

TEST(PolygonBody, ASquareForestHasEightWallFaces) {
  TWorld world;
  TPolygonBody& area = AddArea(world, {});
  area.ParentWorld = &world;
  // No relief is needed here: ReplaceMesh supplies the two triangles and the perimeter follows at
  // once.
  area.ReplaceMesh({{MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 0)},
                    {MakeXYZ(10, 10, 0), MakeXYZ(0, 10, 0), MakeXYZ(0, 0, 0)}});
  ASSERT_EQ(area.Perimeter.size(), 5U);
  TBody* forest = area.MakeForestBody(10, kBodyForest);
  ASSERT_NE(forest, nullptr);
  EXPECT_EQ(std::count_if(forest->Faces.begin(), forest->Faces.end(), [](const auto& f) { return f->tip == kFaceSide; }),
            8);
  EXPECT_EQ(forest->DownVertsBound.size(), 5U);
  // Four corners below and four above. Walls, bottom and top share them, so a corner is not stored
  // once per face.
  EXPECT_EQ(forest->Verts.size(), 8U);
}

TEST(PolygonBody, AnEmptyOutlineMakesNoForest) {
  TWorld world;
  TPolygonBody& area = AddArea(world, {});
  // Without a mesh there is no perimeter to raise walls on, so the call gives null and leaves no
  // half-made body in the world.
  EXPECT_EQ(area.MakeForestBody(10, kBodyForest), nullptr);
  EXPECT_TRUE(world.WBodyes.empty());
}

TEST(PolygonBody, MakeXYZStrListsEveryVertex) {
  TPolygonBody area;
  area.ReplaceMesh({{MakeXYZ(1, 2, 3), MakeXYZ(4.5, 5.25, 6), MakeXYZ(0, 0, 0)}});
  // Two decimals per coordinate, colons between them, and a semicolon after each vertex, the last
  // included.
  EXPECT_EQ(area.MakeXYZStr(), "1.00:2.00:3.00;4.50:5.25:6.00;0.00:0.00:0.00;");
}

}  // namespace
