/*
 * Cuts closed rings and a regular height grid into small relief meshes and checks what the mesh
 * looks like afterwards. A test builds a fixture body, makes one edit and reads the result back
 * through vertex lookups, face counts, the plan area of the visible faces and CheckGeometry. Plan
 * area is the main measure: the extent is known, so a gap lowers the sum and an overlap raises it.
 * Refused cuts are told by a false result with the face count unchanged, while the snapshot in
 * BodyGeometryHistory is still expected.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/CommonFunctions.h"
#include "support/PointMatchers.h"
#include "world/Architect.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/BodyGeometry.h"
#include "world/bodies/MeshElements.h"

namespace {

// Runs counterclockwise seen from above and doesn't repeat the first point, the open form that
// ExpectRingInMesh needs.
TAXYZ Square(double x0, double y0, double x1, double y1, double z = 0) {
  return {MakeXYZ(x0, y0, z), MakeXYZ(x1, y0, z), MakeXYZ(x1, y1, z), MakeXYZ(x0, y1, z)};
}

// Every ring segment is a chain of fixed edges: each ring point is a vertex of kind 1 and the
// mesh holds an edge of kind 1 between consecutive ring points.
void ExpectRingInMesh(const TBody& body, const TAXYZ& ring) {
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const TMyVertex* a = body.FindVertex(ring[i]);
    // The modulo joins the last point back to the first. A ring that repeats its first point must
    // lose its last one before it comes here, or the closing step would ask for an edge from a
    // vertex to itself.
    const TMyVertex* b = body.FindVertex(ring[(i + 1) % ring.size()]);
    ASSERT_NE(a, nullptr) << i;
    ASSERT_NE(b, nullptr) << i;
    EXPECT_EQ(a->tip, kVertexOutline);
    const TEdge* e = body.GetEdge(a, b);
    ASSERT_NE(e, nullptr) << i;
    EXPECT_EQ(e->tip, kEdgeFeature);
  }
}

TEST(ReliefCut, ARingInsideOneTriangleReplacesIt) {
  for (const bool needHole : {true, false}) {
    SCOPED_TRACE(needHole);
    auto relief = bodytest::MakeReliefGrid(1, 1, 100, bodytest::Flat);
    // Inside the lower triangle (0, 0), (100, 0), (100, 100).
    const TAXYZ ring = Square(60, 10, 70, 20);
    ASSERT_TRUE(relief->AddPolygon(ring, needHole));
    ExpectRingInMesh(*relief, ring);
    // With the ring passed, the area is measured inside it alone: 10 x 10 = 100 when the cut is
    // filled, 0 when it is a hole.
    EXPECT_NEAR(bodytest::VisiblePlanArea(*relief, &ring), needHole ? 0 : 100, 1e-9);
    EXPECT_NEAR(bodytest::VisiblePlanArea(*relief), needHole ? 10000 - 100 : 10000, 1e-9);
    EXPECT_EQ(relief->BodyGeometryHistory.size(), 1U);
    EXPECT_TRUE(relief->CheckGeometry());
    EXPECT_NE(relief->FindVertex(MakeXYZ(0, 100, 0)), nullptr) << "the other triangle stays";
  }
}

TEST(ReliefCut, ARingAcrossTheMeshReplacesTheFacesItReaches) {
  auto relief = bodytest::MakeReliefGrid(4, 4, 10, bodytest::Flat);
  // This ring is closed by repeating (5, 5), so AddPolygon is tried with both forms of ring across
  // these tests.
  const TAXYZ ring = {MakeXYZ(5, 5, 0), MakeXYZ(27, 8, 0), MakeXYZ(33, 31, 0), MakeXYZ(12, 26, 0), MakeXYZ(5, 5, 0)};
  ASSERT_TRUE(relief->AddPolygon(ring, false));
  ExpectRingInMesh(*relief, TAXYZ(ring.begin(), ring.end() - 1));
  EXPECT_NEAR(bodytest::VisiblePlanArea(*relief), 1600, 1e-6) << "no gap, no overlap";
  EXPECT_EQ(relief->FindVertex(MakeXYZ(20, 20, 0)), nullptr) << "the vertices inside go";
  EXPECT_NE(relief->FindVertex(MakeXYZ(40, 40, 0)), nullptr);
  EXPECT_TRUE(relief->CheckGeometry());
}

TEST(ReliefCut, ARingOutsideEveryFaceChangesNothingButLeavesItsSnapshot) {
  auto relief = bodytest::MakeReliefGrid(2, 2, 10, bodytest::Flat);
  const std::size_t faces = relief->Faces.size();
  EXPECT_FALSE(relief->AddPolygon(Square(50, 50, 60, 60), true));
  EXPECT_EQ(relief->Faces.size(), faces);
  EXPECT_EQ(relief->BodyGeometryHistory.size(), 1U);
}

// The skirt shares the surface's border edges; a ring reaching over the border would take its
// hidden faces into the cut.
TEST(ReliefCut, ARingOverTheBorderLeavesTheSkirtAndTheSurfaceAlone) {
  auto relief = bodytest::MakeReliefGrid(2, 2, 10, bodytest::Flat);
  const std::size_t faces = relief->Faces.size();
  const auto hidden = [&] {
    return std::count_if(relief->Faces.begin(), relief->Faces.end(),
                         [](const auto& f) { return f->tip == kFaceHidden; });
  };
  const auto skirt = hidden();
  // Half of this ring lies outside: the border runs along y = 0 and the ring goes from y = -5 to
  // 5.
  EXPECT_FALSE(relief->AddPolygon(Square(5, -5, 15, 5), false));
  EXPECT_EQ(relief->Faces.size(), faces);
  EXPECT_EQ(hidden(), skirt);
  EXPECT_EQ(relief->BodyGeometryHistory.size(), 1U);
}

TEST(ReliefCut, ABodyThatIsNoReliefIsNotCutButGetsASnapshot) {
  auto building = bodytest::MakeBuilding(0, 0, 10, 10, 0, 5);
  const std::size_t faces = building->Faces.size();
  // The ring lies within the building's plan, so the refusal comes from the kind of body and not
  // from a ring that misses it.
  EXPECT_FALSE(building->AddPolygon(Square(2, 2, 4, 4), false));
  EXPECT_EQ(building->Faces.size(), faces);
  EXPECT_EQ(building->BodyGeometryHistory.size(), 1U);
}

TEST(ReliefCut, ARegularGridReplacesTheSurfaceInsideTheBound) {
  TWorld world;
  TBody* relief = world.AddBody(bodytest::MakeReliefGrid(1, 1, 100, bodytest::Flat), false);
  const TAXYZ bound = Square(20, 20, 60, 60);
  EXPECT_TRUE(relief->AddRegularHeightField(bound, 10).done);
  EXPECT_EQ(relief->BodyGeometryHistory.size(), 1U);
  EXPECT_TRUE(relief->CheckGeometry());
  // The grid's nodes are vertices inside the bound, on its faces of kind 0.
  EXPECT_NE(relief->FindVertex(MakeXYZ(30, 30, 0)), nullptr);
  EXPECT_NE(relief->FindVertex(MakeXYZ(50, 40, 0)), nullptr);
  int gridFaces = 0;
  for (const auto& f : relief->Faces) gridFaces += f->tip == kFaceSide ? 1 : 0;
  EXPECT_GT(gridFaces, 0);
  for (const auto& v : relief->Verts) EXPECT_FALSE(v->Faces.empty()) << "no vertex left without a face";
  // The 40 x 40 patch takes the place of an equal area of the old surface, so the total stays 100
  // x 100.
  EXPECT_NEAR(bodytest::VisiblePlanArea(*relief), 10000, 1e-6);
  EXPECT_NE(std::find(world.Selection.begin(), world.Selection.end(), relief), world.Selection.end());
}

}  // namespace
