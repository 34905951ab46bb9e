#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "support/PointMatchers.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"

namespace {

TPolyLineBody& AddAxis(TWorld& world, const TAXYZ& points) {
  world.WPolyLineBodyes.push_back(std::make_unique<TPolyLineBody>());
  TPolyLineBody& axis = *world.WPolyLineBodyes.back();
  axis.ParentWorld = &world;
  axis.AddPoints(points);
  return axis;
}

TEST(RoadBody, SlabAlongTheAxisWithACrossSectionAtEveryVertex) {
  TWorld world;
  TPolyLineBody& axis = AddAxis(world, {MakeXYZ(0, 0, 1), MakeXYZ(10, 0, 1), MakeXYZ(10, 10, 2)});
  TBody* road = axis.MakeRoadBody(4, 0.1);
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(road->BodyTip, kBodyRoad);
  EXPECT_EQ(axis.ParentBody, road);
  EXPECT_EQ(road->LinkedPLBodyes, std::vector<TPolyLineBody*>{&axis});
  EXPECT_DOUBLE_EQ(axis.Gabarit, 4);
  ASSERT_EQ(world.WBodyes.size(), 1U);
  EXPECT_EQ(world.WBodyes.front().get(), road);

  // The axis rose by dz; the bottom stays at the old heights.
  EXPECT_NEAR(axis.Verts[0]->pnt.z, 1.1, 1e-12);
  EXPECT_NEAR(axis.Verts[2]->pnt.z, 2.1, 1e-12);
  // Two segments of eight faces and two end caps of two.
  EXPECT_EQ(road->Faces.size(), 20U);
  const auto tops =
      std::count_if(road->Faces.begin(), road->Faces.end(), [](const auto& f) { return f->tip == kFaceTop; });
  EXPECT_EQ(tops, 4);

  ASSERT_EQ(road->UpPLEdges.size(), 3U);
  ASSERT_EQ(road->DownPLEdges.size(), 3U);
  for (std::size_t i = 0; i < 3; ++i) {
    TEdge* up = road->UpPLEdges[i];
    TEdge* down = road->DownPLEdges[i];
    EXPECT_EQ(up->PLBtip, 2) << i;
    EXPECT_EQ(down->PLBtip, 1) << i;
    EXPECT_EQ(axis.Verts[i]->PLEdge, up) << i;
    EXPECT_EQ(up->PLVerts, std::vector<TMyVertex*>{axis.Verts[i]}) << i;
    // The upper cross edge crosses the axis at its vertex, half the width to each side.
    const TXYZ mid = MakeXYZ((up->v1->pnt.x + up->v2->pnt.x) / 2, (up->v1->pnt.y + up->v2->pnt.y) / 2,
                             (up->v1->pnt.z + up->v2->pnt.z) / 2);
    EXPECT_POINT_NEAR(mid, axis.Verts[i]->pnt, 1e-9);
    EXPECT_NEAR(down->v1->pnt.z, up->v1->pnt.z - 0.1, 1e-12);
  }
  // First cross edge: from the left (+y) to the right (-y) of the axis.
  EXPECT_POINT_NEAR(road->UpPLEdges[0]->v1->pnt, MakeXYZ(0, 2, 1.1), 1e-9);
  EXPECT_POINT_NEAR(road->UpPLEdges[0]->v2->pnt, MakeXYZ(0, -2, 1.1), 1e-9);

  // Right lower corners first in axis order, then the left lower corners backwards.
  ASSERT_EQ(road->DownVertsBound.size(), 6U);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(road->DownVertsBound[k], road->DownPLEdges[k]->v2) << k;
    EXPECT_EQ(road->DownVertsBound[5 - k], road->DownPLEdges[k]->v1) << k;
  }
  for (const auto& f : road->Faces) {
    if (f->tip == kFaceTop) EXPECT_GT(f->Normal.z, 0.99);
    if (f->tip == kFaceBottom) EXPECT_LT(f->Normal.z, -0.99);
  }
}

TEST(RoadBody, AVertexOnAnExistingRoadTopIsNotRaised) {
  TWorld world;
  TPolyLineBody& first = AddAxis(world, {MakeXYZ(0, 0, 0), MakeXYZ(20, 0, 0)});
  ASSERT_NE(first.MakeRoadBody(6, 0.1), nullptr);
  // A crossing road starting on the first road's top (z 0.1) and leaving it.
  TPolyLineBody& second = AddAxis(world, {MakeXYZ(10, 0, 0.1), MakeXYZ(10, 30, 0)});
  ASSERT_NE(second.MakeRoadBody(4, 0.1), nullptr);
  EXPECT_NEAR(second.Verts[0]->pnt.z, 0.1, 1e-12);
  EXPECT_NEAR(second.Verts[1]->pnt.z, 0.1, 1e-12);
  EXPECT_EQ(world.WBodyes.size(), 2U);
}

TEST(RoadBody, AnAxisOfOnePointMakesNoBody) {
  TWorld world;
  TPolyLineBody& axis = AddAxis(world, {MakeXYZ(0, 0, 0)});
  EXPECT_EQ(axis.MakeRoadBody(4, 0.1), nullptr);
  EXPECT_TRUE(world.WBodyes.empty());
  EXPECT_EQ(axis.ParentBody, nullptr);
}

TEST(PolyLineBody, AddPointsAndTheirText) {
  TPolyLineBody line;
  line.AddPoints({MakeXYZ(1, 2, 3), MakeXYZ(1, 2, 3), MakeXYZ(4.5, 5.25, 6)});
  EXPECT_EQ(line.Verts.size(), 2U) << "a repeated point is no second vertex";
  EXPECT_EQ(line.MakeXYZStr(), "1.00:2.00:3.00;4.50:5.25:6.00;");
  EXPECT_EQ(line.Perimeter.size(), 2U);

  TPolyLineBody ring;
  ring.PLBodyTip = kPolyLineClosedScreen;
  ring.AddPoints({MakeXYZ(0, 0, 0), MakeXYZ(4, 0, 0), MakeXYZ(4, 4, 0)});
  ASSERT_EQ(ring.Verts.size(), 4U);
  EXPECT_EQ(ring.Verts.back(), ring.Verts.front());
  EXPECT_EQ(TPolyLineBody().MakeXYZStr(), "");
}

}  // namespace
