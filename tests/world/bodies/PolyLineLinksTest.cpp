/*
 * Tests polylines in a world: inserting a vertex after a given one, choosing kind and link from a
 * tip code, and finding the nearest face along a line. The link tests start from a ridged grid
 * that is both added as a body and set as the world's Relief, then add a line and inspect its
 * vertices, normals and parent. Each test or case builds its own world, so no links carry over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "support/PointMatchers.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/queries/WorldQueries.h"

namespace {

// A relief of 4 x 4 squares of 10 m whose node rows at x = 10 and 30 lie 3 m higher than the
// others.
double Ridges(double x, double) {
  // Adding 0.5 before the cast rounds to the nearest row, so a coordinate a hair below 10 still
  // counts as row 1. For x = 10 the cast sees 1.5 and gives 1, which is odd, hence 3 m; for x = 20
  // it sees 2.5 and gives 2, hence 0. This holds for x from 0 up, since the cast cuts towards
  // zero.
  return static_cast<int>(x / 10 + 0.5) % 2 == 1 ? 3 : 0;
}

TBody* AddSlope(TWorld& world) {
  TBody* relief = world.AddBody(bodytest::MakeReliefGrid(4, 4, 10, Ridges), true);
  // Must be set before a line is added, so that the line meets a world whose relief is already in
  // place.
  world.Relief = relief;
  return relief;
}

TEST(PolyLineBody, InsertVertexAfterAGivenOne) {
  TPolyLineBody line;
  line.AddPoints({MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0)});
  TMyVertex* a = line.Verts[0];
  TMyVertex* b = line.Verts[1];
  // Half a millimetre from a counts as a itself: no vertex is added, but the new tip 2 overwrites
  // the old one.
  EXPECT_EQ(line.InsertVertex(MakeXYZ(0.0005, 0, 0), 2, a), a) << "the given vertex itself";
  EXPECT_EQ(a->tip, 2);
  // The successor is matched in the same way, which keeps two vertices from landing on nearly the
  // same spot.
  EXPECT_EQ(line.InsertVertex(MakeXYZ(10, 0.0005, 0), 1, a), b) << "its successor";
  TMyVertex* mid = line.InsertVertex(MakeXYZ(5, 0, 0), 0, a);
  ASSERT_NE(mid, nullptr);
  ASSERT_EQ(line.Verts.size(), 3U);
  EXPECT_EQ(line.Verts[1], mid);
  TMyVertex foreign(MakeXYZ(1, 1, 1), 0);
  // A vertex that is not in this line gives no place to insert at, so the result is null and the
  // line stays as it was.
  EXPECT_EQ(line.InsertVertex(MakeXYZ(2, 2, 2), 0, &foreign), nullptr);
  EXPECT_EQ(line.Verts.size(), 3U);
  TPolyLineBody empty;
  // With no vertices yet, a null predecessor is accepted and the point becomes the first vertex.
  EXPECT_NE(empty.InsertVertex(MakeXYZ(1, 2, 3), 1, nullptr), nullptr);
  EXPECT_EQ(empty.Verts.size(), 1U);
}

TEST(AddPolyLineBody, KindsAndTheirLinks) {
  struct Case {
    int tip;
    std::uint8_t stored;
    bool draped;
  };
  // Tips 0 and 5 are both stored as a road, yet only 0 is draped, so PLBodyTip alone cannot tell
  // afterwards whether a line follows the relief. Tip 4 is stored unchanged and keeps its own
  // heights.
  const Case cases[] = {
      {0, kPolyLineRoad, true}, {5, kPolyLineRoad, false}, {1, kPolyLineScreen, true}, {4, 4, false}};
  for (const Case& c : cases) {
    TWorld world;
    AddSlope(world);
    // Both ends lie midway between a low row and a ridge: x = 5 is between 0 and 3 m, x = 35
    // between 3 and 0 m, so the relief is at 1.5 m there.
    TPolyLineBody* line = world.AddPolyLineBody({MakeXYZ(5, 3, 1.5), MakeXYZ(35, 3, 1.5)}, c.tip,
                                                nullptr);  // ends on the relief
    ASSERT_NE(line, nullptr) << c.tip;
    EXPECT_EQ(line->PLBodyTip, c.stored) << c.tip;
    EXPECT_EQ(world.WPolyLineBodyes.back().get(), line);
    EXPECT_EQ(line->ParentBody, nullptr) << "only a line on a body belongs to it";
    if (c.draped) {
      // The segment takes up the relief's profile: more vertices, all on the slope.
      EXPECT_GT(line->Verts.size(), 2U) << c.tip;
      // The line from x = 5 to 35 crosses the ridges at x = 10 and x = 30 once each, so exactly
      // two vertices must sit there. A doubled vertex at a crossing would raise the count.
      int onRidges = 0;
      for (const TMyVertex* v : line->Verts) {
        if (std::fabs(v->pnt.x - 10) < 1e-6 || std::fabs(v->pnt.x - 30) < 1e-6) {
          EXPECT_NEAR(v->pnt.z, 3, 1e-6) << c.tip;
          ++onRidges;
        }
        if (std::fabs(v->pnt.x - 20) < 1e-6) EXPECT_NEAR(v->pnt.z, 0, 1e-6) << c.tip;
      }
      EXPECT_EQ(onRidges, 2) << c.tip;
      // Normals are kept in step with the vertices, one for each.
      EXPECT_EQ(line->ParentNormals.size(), line->Verts.size());
    } else {
      EXPECT_EQ(line->Verts.size(), 2U) << c.tip;
      EXPECT_DOUBLE_EQ(line->Verts[1]->pnt.z, 1.5) << "its own heights";
    }
  }
}

TEST(AddPolyLineBody, ALineOnABuildingStandsOffItsRoof) {
  TWorld world;
  AddSlope(world);
  TBody* building = bodytest::AddBuilding(world, 10, 10, 20, 20, 0, 9);
  TPolyLineBody* line =
      world.AddPolyLineBody({MakeXYZ(12, 15, 9), MakeXYZ(18, 15, 9)}, kPolyLineOnBody, nullptr);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->ParentBody, building);
  // The link runs both ways: the line points to the building and the building lists the line.
  EXPECT_NE(std::find(building->LinkedPLBodyes.begin(), building->LinkedPLBodyes.end(), line),
            building->LinkedPLBodyes.end());
  EXPECT_DOUBLE_EQ(line->Gabarit, 0.5);
  // The roof is at 9 and the line is lifted by its Gabarit of 0.5 along the roof normal (0, 0, 1),
  // giving 9.5.
  for (const TMyVertex* v : line->Verts) EXPECT_NEAR(v->pnt.z, 9.5, 1e-9);
  for (const TXYZ& n : line->ParentNormals) EXPECT_POINT_NEAR(n, MakeXYZ(0, 0, 1), 1e-9);
}

TEST(AddPolyLineBody, ASinglePointMakesNothing) {
  TWorld world;
  EXPECT_EQ(world.AddPolyLineBody({MakeXYZ(1, 1, 1)}, 0, nullptr), nullptr);
  EXPECT_TRUE(world.WPolyLineBodyes.empty());
}

TEST(CheckBodyOnLine, TheNearestFrontCrossing) {
  TWorld world;
  TBody* low = bodytest::AddBuilding(world, 0, 0, 10, 10, 0, 5);
  TBody* high = bodytest::AddBuilding(world, 20, 0, 30, 10, 0, 9);
  TXYZ hit = MakeXYZ(-1, -1, -1);
  TBody* body = nullptr;
  TFace* face = nullptr;
  ASSERT_TRUE(TWorldQueries(world).CheckBodyOnLine(MakeXYZ(23, 6, 50), MakeXYZ(23, 6, -50), hit, body, face));
  EXPECT_EQ(body, high);
  EXPECT_NE(face, nullptr);
  // The line drops from z = 50 inside the footprint of the second building, so its roof at 9 is
  // met before its bottom at 0.
  EXPECT_POINT_NEAR(hit, MakeXYZ(23, 6, 9), 1e-9);
  // Along x through both: the wall of the nearer one is met first.
  ASSERT_TRUE(TWorldQueries(world).CheckBodyOnLine(MakeXYZ(-5, 6, 2), MakeXYZ(40, 6, 2), hit, body, face));
  EXPECT_EQ(body, low);
  EXPECT_NEAR(hit.x, 0, 1e-9);
  // At x = 15 the line passes through the gap between the buildings, which end at 10 and start at
  // 20. Body and face still hold the previous result here, so the nulls below show that a miss
  // clears them, while the hit point is left alone.
  const TXYZ before = hit;
  EXPECT_FALSE(
      TWorldQueries(world).CheckBodyOnLine(MakeXYZ(15, 5, 50), MakeXYZ(15, 5, -50), hit, body, face));
  EXPECT_EQ(body, nullptr);
  EXPECT_EQ(face, nullptr);
  EXPECT_EQ(hit, before);
}

}  // namespace
