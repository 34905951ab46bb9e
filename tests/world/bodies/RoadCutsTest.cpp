#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/CommonFunctions.h"
#include "support/PointMatchers.h"
#include "world/Architect.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"

namespace {

// A road 4 m wide along x from 0 to 20 with sections at 0 and 20 (its top at 0.1).
struct Road {
  Road() {
    world.WPolyLineBodyes.push_back(std::make_unique<TPolyLineBody>());
    axis = world.WPolyLineBodyes.back().get();
    axis->ParentWorld = &world;
    axis->AddPoints({MakeXYZ(0, 0, 0), MakeXYZ(20, 0, 0)});
    body = axis->MakeRoadBody(4, 0.1);
  }
  double TopArea() const {
    double area = 0;
    for (const auto& f : body->Faces) {
      if (f->tip == kFaceTop) area += f->FaceSurface();
    }
    return area;
  }
  TWorld world;
  TPolyLineBody* axis = nullptr;
  TBody* body = nullptr;
};

TEST(RoadCuts, ACutAcrossASegmentAddsOneSectionThere) {
  Road r;
  ASSERT_NE(r.body, nullptr);
  r.body->AddRoadPointByCut(MakeXYZ(8, -5, 0), MakeXYZ(8, 5, 0));
  ASSERT_EQ(r.body->UpPLEdges.size(), 3U);
  ASSERT_EQ(r.body->DownPLEdges.size(), 3U);
  const TEdge* up = r.body->UpPLEdges[1];
  const TEdge* down = r.body->DownPLEdges[1];
  EXPECT_EQ(up->PLBtip, 2);
  EXPECT_EQ(down->PLBtip, 1);
  EXPECT_POINT_NEAR(up->v1->pnt, MakeXYZ(8, 2, 0.1), 1e-9);
  EXPECT_POINT_NEAR(up->v2->pnt, MakeXYZ(8, -2, 0.1), 1e-9);
  EXPECT_POINT_NEAR(down->v1->pnt, MakeXYZ(8, 2, 0), 1e-9);
  // The axis gets the vertex at the cut, linked with the new upper cross edge.
  ASSERT_EQ(r.axis->Verts.size(), 3U);
  EXPECT_POINT_NEAR(r.axis->Verts[1]->pnt, MakeXYZ(8, 0, 0.1), 1e-9);
  EXPECT_EQ(r.axis->Verts[1]->PLEdge, up);
  EXPECT_NE(std::find(up->PLVerts.begin(), up->PLVerts.end(), r.axis->Verts[1]), up->PLVerts.end());
  // The faces on both sides replace the old ones: 2 segments of 8 faces and the two caps.
  EXPECT_EQ(r.body->Faces.size(), 20U);
  EXPECT_NEAR(r.TopArea(), 80, 1e-9);
  ASSERT_EQ(r.body->DownVertsBound.size(), 6U);
  EXPECT_POINT_NEAR(r.body->DownVertsBound[1]->pnt, MakeXYZ(8, -2, 0), 1e-9);
  EXPECT_POINT_NEAR(r.body->DownVertsBound[4]->pnt, MakeXYZ(8, 2, 0), 1e-9);
  EXPECT_TRUE(r.body->CheckGeometry());
  for (const auto& e : r.body->Edges) EXPECT_EQ(e->Faces.size(), 2U) << "closed";
}

TEST(RoadCuts, ACutThatStopsShortOfASideChangesNothing) {
  for (const auto& [p1, p2] : {std::pair{MakeXYZ(8, -1, 0), MakeXYZ(8, 5, 0)},
                               std::pair{MakeXYZ(8, -5, 0), MakeXYZ(8, 1.99, 0)},
                               std::pair{MakeXYZ(30, -5, 0), MakeXYZ(30, 5, 0)}}) {
    Road r;
    const std::size_t faces = r.body->Faces.size();
    r.body->AddRoadPointByCut(p1, p2);
    EXPECT_EQ(r.body->UpPLEdges.size(), 2U);
    EXPECT_EQ(r.body->Faces.size(), faces);
    EXPECT_EQ(r.axis->Verts.size(), 2U);
  }
}

TEST(RoadCuts, TheCutOfOtherBodiesDoesNothing) {
  auto building = bodytest::MakeBuilding(0, 0, 10, 10, 0, 5);
  const std::size_t faces = building->Faces.size();
  building->AddRoadPointByCut(MakeXYZ(5, -5, 0), MakeXYZ(5, 15, 0));
  EXPECT_EQ(building->Faces.size(), faces);
}

// A relief rising along the road, from 1 m below its underside at the start to 1 m above it at
// the end: the end's cross-section is lifted onto the ground, the start's stays.
TEST(RoadCuts, CrossSectionsUnderTheReliefAreLiftedOntoIt) {
  Road r;
  TBody* relief = r.world.AddBody(
      bodytest::MakeReliefGrid(4, 2, 10, [](double x, double) { return 0.1 * x - 1.5; }), false);
  relief->ShiftBody(MakeXYZ(-5, -5, 0));
  relief->UpdateGeometry(true);
  r.world.Relief = relief;
  r.world.MaxDist = 1000;
  r.body->DoUp_DownPlEdges();
  const struct {
    std::size_t section;
    double down;
    double up;
  } cases[] = {{0, 0, 0.1}, {1, 1, 1.1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section);
    for (const TMyVertex* v : {r.body->DownPLEdges[c.section]->v1, r.body->DownPLEdges[c.section]->v2})
      EXPECT_NEAR(v->pnt.z, c.down, 1e-9);
    for (const TMyVertex* v : {r.body->UpPLEdges[c.section]->v1, r.body->UpPLEdges[c.section]->v2})
      EXPECT_NEAR(v->pnt.z, c.up, 1e-9);
  }
}

}  // namespace
