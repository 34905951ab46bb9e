/*
 * Drives the edits a user makes on a relief: inserting clicked points, forcing lines, laying
 * isolines, ground factor rings and flat areas, and building slopes and cuttings. Most tests make
 * an EditWorld, find mesh vertices by their exact coordinates, call one edit and inspect the mesh.
 * Edits that only divide or reshape the surface must keep its plan area at 40 x 40 = 1600,
 * whatever happens to the heights. Problems are expected in the returned or passed TEditOutcome,
 * while the message recorder stays empty.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "core/CommonFunctions.h"
#include "support/PointMatchers.h"
#include "world/Architect.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/BodyGeometry.h"
#include "world/bodies/MeshElements.h"

namespace {

// A relief of 4 x 4 squares of 10 m in a world, heights from the function.
struct EditWorld {
  explicit EditWorld(const std::function<double(double, double)>& height = bodytest::Flat) {
    relief = world.AddBody(bodytest::MakeReliefGrid(4, 4, 10, height), false);
    world.Relief = relief;
    // Four squares of 10 m make 40 m each way. The box follows the plan alone: z stays 0 at both
    // corners even when the height function gives a slope.
    world.BoundBox = {MakeXYZ(0, 0, 0), MakeXYZ(40, 40, 0)};
    world.CalcLimits();
  }
  std::size_t Surface() const {
    return static_cast<std::size_t>(std::count_if(relief->Faces.begin(), relief->Faces.end(),
                                                  [](const auto& f) { return f->tip != kFaceHidden; }));
  }
  TWorld world;
  TBody* relief = nullptr;
  // As a member it exists before the constructor body builds the relief, so it is in place for the
  // whole life of the scene.
  bodytest::RecordedMessages messages;
  // What the insertion of clicked points noted.
  TEditOutcome noted;
};

// Linear in x and quadratic in y, so each row of squares is one plane and the creases lie between
// rows. For example, (20, 20) gets 2 + 2 = 4.
double Slope(double x, double y) {
  return 0.1 * x + 0.05 * y * y / 10;
}

// ---- Inserting a clicked point -----------------------------------------------------------------

TEST(ReliefEdits, AClickNearAVertexPicksIt) {
  EditWorld w;
  TMyVertex* corner = w.relief->FindVertex(MakeXYZ(10, 10, 0));
  const std::size_t faces = w.relief->Faces.size();
  // The click is off by 0.09 on each axis, about 0.16 in a straight line, and still returns the
  // existing vertex. The next test's click, 0.2 straight above a vertex, does not, so the two hold
  // the picking tolerance from both sides.
  EXPECT_EQ(w.relief->AddNewFacePoint(MakeXYZ(10.09, 9.91, 0.09), kVertexOutline, false, w.noted), corner);
  EXPECT_EQ(corner->tip, kVertexOutline) << "its kind is raised";
  EXPECT_EQ(w.relief->Faces.size(), faces);
}

TEST(ReliefEdits, AClickAboveAVertexIsInsertedIntoTheFaceBelowAtItsHeight) {
  EditWorld w;
  const std::size_t vertices = w.relief->Verts.size();
  const std::size_t faces = w.relief->Faces.size();
  TMyVertex* v = w.relief->AddNewFacePoint(MakeXYZ(10, 10, 0.2), kVertexOutline, false, w.noted);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->pnt, MakeXYZ(10, 10, 0.2));
  EXPECT_EQ(w.relief->Verts.size(), vertices + 1);
  // The old vertex stays, so two vertices now share one place in plan. The new faces that contain
  // both of them stand vertically and add nothing to the plan area.
  EXPECT_EQ(w.relief->Faces.size(), faces + 2) << "one face becomes three";
  EXPECT_EQ(v->Faces.size(), 3U);
}

TEST(ReliefEdits, AClickInsideAFaceSplitsItInThree) {
  EditWorld w(Slope);
  // The mesh is at 1.7 + 0.8 = 2.5 here, so the click lies half a metre below the surface. The
  // face is still found, and the new vertex goes into it.
  TMyVertex* v = w.relief->AddNewFacePoint(MakeXYZ(17, 12, 2), kVertexOutline, false, w.noted);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->Faces.size(), 3U);
  EXPECT_NEAR(bodytest::VisiblePlanArea(*w.relief), 1600, 1e-9);
  EXPECT_TRUE(w.relief->CheckGeometry());
}

TEST(ReliefEdits, APointOnASharedEdgeSplitsItsTwoFacesIntoFourOfTheSameWinding) {
  EditWorld w;
  // On the diagonal of the square (10, 10)-(20, 20).
  const TXYZ p = MakeXYZ(15, 15.05, 0);
  TMyVertex* v = w.relief->AddNewFacePoint(p, kVertexOutline, false, w.noted);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(w.relief->GetEdge(w.relief->FindVertex(MakeXYZ(10, 10, 0)), w.relief->FindVertex(MakeXYZ(20, 20, 0))),
            nullptr)
      << "the split edge goes";
  ASSERT_EQ(v->Faces.size(), 4U);
  for (const TFace* f : v->Faces) {
    EXPECT_EQ(f->tip, kFaceRelief);
    EXPECT_GT(f->Normal.z, 0) << "upwards as the faces it replaces";
  }
  EXPECT_NEAR(bodytest::VisiblePlanArea(*w.relief), 1600, 1e-9);
  EXPECT_TRUE(w.noted.messages.empty()) << "four faces made: nothing to note";
  EXPECT_TRUE(w.messages.Messages().empty());
}

TEST(ReliefEdits, APointOnABorderEdgeMakesNothingAndLeavesNoVertex) {
  EditWorld w;
  const std::size_t vertices = w.relief->Verts.size();
  const std::size_t faces = w.relief->Faces.size();
  // The surface's border edge (10, 0)-(20, 0) has one face.
  EXPECT_EQ(w.relief->AddNewFacePoint(MakeXYZ(15, 0.05, 0), kVertexOutline, false, w.noted), nullptr);
  EXPECT_EQ(w.relief->Verts.size(), vertices);
  EXPECT_EQ(w.relief->FindVertex(MakeXYZ(15, 0.05, 0)), nullptr);
  EXPECT_EQ(w.relief->Faces.size(), faces);
}

TEST(ReliefEdits, APointOnNoFaceGivesNothing) {
  EditWorld w;
  EXPECT_EQ(w.relief->AddNewFacePoint(MakeXYZ(100, 100, 0), kVertexOutline, false, w.noted), nullptr);
  auto building = bodytest::MakeBuilding(0, 0, 10, 10, 0, 5);
  // The point is within the building's plan, so null here comes from the kind of body, unlike the
  // miss above.
  EXPECT_EQ(building->AddNewFacePoint(MakeXYZ(5, 5, 5), kVertexOutline, false, w.noted), nullptr);
}

// ---- Forcing a line ----------------------------------------------------------------------------

TEST(ReliefEdits, AForcedLineSplitsTheFacesItCrossesIntoAChain) {
  EditWorld w;
  TMyVertex* a = w.relief->FindVertex(MakeXYZ(0, 10, 0));
  TMyVertex* b = w.relief->FindVertex(MakeXYZ(40, 30, 0));
  std::vector<TEdge*> chain;
  // The line rises 1 in 2. It crosses x = 10 at y = 15 and x = 30 at y = 25, between mesh
  // vertices, and passes through the vertex (20, 20), so the chain has to join new vertices with
  // an existing one.
  w.relief->AddUserEdge2(a, b, kEdgeFeature, chain);
  ASSERT_FALSE(chain.empty());
  // The chain runs head to tail from a to b along the line.
  TMyVertex* current = a;
  for (const TEdge* e : chain) {
    EXPECT_EQ(e->tip, kEdgeFeature);
    // An edge may store its ends in either order, so the walk accepts both and moves to the end it
    // did not come from. A broken link stops the test, because every later step would start from
    // the wrong vertex.
    ASSERT_TRUE(e->v1 == current || e->v2 == current);
    current = e->v1 == current ? e->v2 : e->v1;
    EXPECT_NEAR(DistanceToSegment2D(a->pnt, b->pnt, current->pnt), 0, 1e-9);
  }
  EXPECT_EQ(current, b);
  EXPECT_NEAR(bodytest::VisiblePlanArea(*w.relief), 1600, 1e-9);
  EXPECT_TRUE(w.relief->CheckGeometry());
}

TEST(ReliefEdits, ALineThroughAMeshVertexContinuesFromIt) {
  EditWorld w;
  // From (0, 0) to (20, 20) along the diagonals: through the vertex (10, 10), no vertex made.
  TMyVertex* a = w.relief->FindVertex(MakeXYZ(0, 0, 0));
  TMyVertex* b = w.relief->FindVertex(MakeXYZ(20, 20, 0));
  const std::size_t vertices = w.relief->Verts.size();
  std::vector<TEdge*> chain;
  w.relief->AddUserEdge2(a, b, kEdgeFeature, chain);
  ASSERT_EQ(chain.size(), 2U);
  EXPECT_EQ(w.relief->Verts.size(), vertices);
  const TMyVertex* middle = w.relief->FindVertex(MakeXYZ(10, 10, 0));
  EXPECT_TRUE(chain[0]->Joins(a, middle));
  EXPECT_TRUE(chain[1]->Joins(middle, b));
}

TEST(ReliefEdits, ALineAlongAnEdgeTakesTheHigherEnd) {
  // From (0, 10) to (0, 40) along the border: the edges lie in the line's plane.
  EditWorld w([](double, double y) { return 0.1 * y; });
  TMyVertex* a = w.relief->FindVertex(MakeXYZ(0, 10, 1));
  TMyVertex* b = w.relief->FindVertex(MakeXYZ(0, 40, 4));
  std::vector<TEdge*> chain;
  w.relief->AddUserEdge2(a, b, kEdgeFeature, chain);
  // Heights are 1, 2, 3 and 4 at y = 10, 20, 30 and 40, so the higher end of each border edge is
  // also the one nearer b. Taking the lower end would lead away from the target.
  ASSERT_EQ(chain.size(), 3U);
  EXPECT_TRUE(chain.back()->Joins(w.relief->FindVertex(MakeXYZ(0, 30, 3)), b));
}

TEST(ReliefEdits, NothingIsForcedBetweenOneVertexOrForeignVertices) {
  EditWorld w;
  TMyVertex* a = w.relief->FindVertex(MakeXYZ(0, 0, 0));
  std::vector<TEdge*> chain;
  w.relief->AddUserEdge2(a, a, kEdgeFeature, chain);
  w.relief->AddUserEdge2(a, nullptr, kEdgeFeature, chain);
  // It has the coordinates of a real mesh vertex but belongs to no body, so it must be told apart
  // by identity and not by place.
  TMyVertex foreign(MakeXYZ(20, 20, 0), 0);
  w.relief->AddUserEdge2(a, &foreign, kEdgeFeature, chain);
  EXPECT_TRUE(chain.empty());
}

// ---- Isolines, ground factor, iso-surfaces ------------------------------------------------------

TEST(ReliefEdits, AnIsolineLiesAtItsHeightJoinedByFixedEdges) {
  EditWorld w(Slope);
  const TAXYZ line = {MakeXYZ(3, 4, 0), MakeXYZ(17, 23, 0), MakeXYZ(36, 31, 0)};
  // The points carry z = 0; the height of the line comes from the second argument.
  ASSERT_TRUE(w.relief->AddIsoline(line, 2.5).done);
  EXPECT_EQ(w.relief->BodyGeometryHistory.size(), 1U);
  // Every vertex on the line lies at the height; the line's edges between them are fixed.
  int onLine = 0;
  for (const auto& v : w.relief->Verts) {
    bool near = false;
    // Distance is measured in plan, so a vertex over the line with a wrong height is still
    // collected and then fails the height check.
    for (std::size_t i = 0; i + 1 < line.size(); ++i) near = near || DistanceToSegment2D(line[i], line[i + 1], v->pnt) < 1e-6;
    if (!near) continue;
    ++onLine;
    EXPECT_DOUBLE_EQ(v->pnt.z, 2.5);
  }
  // Besides the three given points there is a vertex where the line crosses a mesh edge, for
  // example at x = 10, y = 13.5.
  EXPECT_GE(onLine, 8);
  // The edges along the line join its vertices; where the line makes a crease they stay fixed.
  int along = 0;
  for (const auto& e : w.relief->Edges) {
    bool onSegment = false;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      // Both ends must lie on the same segment. Testing them separately would also admit an edge
      // that cuts across the bend at (17, 23).
      onSegment = onSegment || (DistanceToSegment2D(line[i], line[i + 1], e->v1->pnt) < 1e-6 &&
                                DistanceToSegment2D(line[i], line[i + 1], e->v2->pnt) < 1e-6);
    }
    if (!onSegment) continue;
    ++along;
    EXPECT_DOUBLE_EQ(e->v1->pnt.z, 2.5);
    EXPECT_DOUBLE_EQ(e->v2->pnt.z, 2.5);
    // The line stays inside the relief, so each of its edges has a face on both sides. This must
    // hold before Faces[1] is read below.
    ASSERT_EQ(e->Faces.size(), 2U);
    if (!SamePoint3D(e->Faces[0]->Normal, e->Faces[1]->Normal, kSameNormalTolerance)) EXPECT_EQ(e->tip, kEdgeFeature);
  }
  // A chain through n vertices has n - 1 edges: fewer would mean a gap, more a doubled edge.
  EXPECT_EQ(along, onLine - 1) << "one chain through every vertex of the line";
  EXPECT_TRUE(w.relief->CheckGeometry());
}

TEST(ReliefEdits, AGroundFactorRingAroundOneVertexMarksExactlyItsFaces) {
  EditWorld w(Slope);
  const TAXYZ ring = {MakeXYZ(16, 15, 0), MakeXYZ(25, 16, 0), MakeXYZ(24, 25, 0), MakeXYZ(15, 24, 0),
                      MakeXYZ(16, 15, 0)};
  ASSERT_TRUE(w.relief->AddGPolygon(ring, 0.3).done);
  const TMyVertex* centre = w.relief->FindVertex(MakeXYZ(20, 20, Slope(20, 20)));
  ASSERT_NE(centre, nullptr);
  // Collected after the edit, since cutting the ring in may replace the faces that stood around
  // the vertex before.
  const std::set<const TFace*> around(centre->Faces.begin(), centre->Faces.end());
  // Running over the whole mesh checks both directions: each face at the centre has the factor,
  // and no other face, hidden ones included, has taken it.
  for (const auto& f : w.relief->Faces) EXPECT_EQ(f->Gval == 0.3, around.contains(f.get()));
  EXPECT_TRUE(w.messages.Messages().empty());
}

TEST(ReliefEdits, AnIsoSurfaceFlattensTheInsideOfItsRing) {
  EditWorld w(Slope);
  const TAXYZ ring = {MakeXYZ(6, 6, 0), MakeXYZ(34, 6, 0), MakeXYZ(34, 34, 0), MakeXYZ(6, 34, 0), MakeXYZ(6, 6, 0)};
  ASSERT_TRUE(w.relief->AddPolygon2(ring, 1.5).done);
  for (const auto& v : w.relief->Verts) {
    // The bounds are inclusive, so vertices on the ring itself must be at the new height too, not
    // just those inside it.
    if (v->pnt.x >= 6 && v->pnt.x <= 34 && v->pnt.y >= 6 && v->pnt.y <= 34) EXPECT_DOUBLE_EQ(v->pnt.z, 1.5);
  }
  EXPECT_EQ(w.relief->FindVertex(MakeXYZ(20, 20, Slope(20, 20))), nullptr) << "inner vertices go";
  EXPECT_NEAR(bodytest::VisiblePlanArea(*w.relief), 1600, 1e-6);
  EXPECT_TRUE(w.relief->CheckGeometry());
}

// ---- Slopes and cuttings ---------------------------------------------------------------------

TEST(ReliefEdits, ASlopeOfNinetyDegreesHasVerticalSidesAndTheBaseRaisedAsTop) {
  EditWorld w;
  const TAXYZ ring = {MakeXYZ(12, 12, 0), MakeXYZ(28, 12, 0), MakeXYZ(28, 28, 0), MakeXYZ(12, 28, 0)};
  // The lower outline is at 1 and the negative depth raises the top to 1 + 4 = 5. At 90 degrees
  // the top keeps the ring's plan, which is why each ring point is looked up at both heights
  // below.
  const TEditOutcome made = w.relief->AddPolyObject(2, 1, -4, 90, ring);
  EXPECT_TRUE(made.done);
  EXPECT_TRUE(made.messages.empty());
  EXPECT_TRUE(w.messages.Messages().empty());
  EXPECT_EQ(w.relief->BodyGeometryHistory.size(), 1U) << "the cut's snapshot serves";
  int tops = 0;
  for (const auto& f : w.relief->Faces) {
    if (f->tip == kFaceTop) {
      ++tops;
      for (const TFaceNode& n : f->Nodes) EXPECT_DOUBLE_EQ(n.v->pnt.z, 5);
    }
    // A wall face is recognised by having corners at both heights. Side faces that don't reach
    // from 1 to 5 are left out of the vertical check.
    int low = 0, high = 0;
    for (const TFaceNode& n : f->Nodes) {
      low += n.v->pnt.z == 1 ? 1 : 0;
      high += n.v->pnt.z == 5 ? 1 : 0;
    }
    if (f->tip == kFaceSide && low > 0 && high > 0) EXPECT_NEAR(f->Normal.z, 0, 1e-12) << "vertical";
  }
  // A four-cornered top needs at least two triangles. Without this count the height check above
  // would pass on a mesh with no top at all.
  EXPECT_GE(tops, 2);
  for (const TXYZ& p : ring) {
    EXPECT_NE(w.relief->FindVertex(MakeXYZ(p.x, p.y, 1)), nullptr);
    EXPECT_NE(w.relief->FindVertex(MakeXYZ(p.x, p.y, 5)), nullptr);
  }
}

TEST(ReliefEdits, ANarrowCuttingWithAShallowAngleIsRefused) {
  EditWorld w;
  const std::string before = w.relief->MakeBodyGeometry().GenFacesString();
  const TAXYZ ring = {MakeXYZ(12, 12, 0), MakeXYZ(14, 12, 0), MakeXYZ(14, 28, 0), MakeXYZ(12, 28, 0)};
  // At 20 degrees a depth of 5 moves each side inwards by 5 / tan 20°, about 13.7 m, while the
  // ring is just 2 m wide, so the lower outline would cross itself.
  const TEditOutcome refused = w.relief->AddPolyObject(3, 0, 5, 20, ring);
  EXPECT_FALSE(refused.done);
  EXPECT_EQ(refused.messages,
            std::vector<std::string>{"Не удалось построить выемку рельефа, т.к. линии нижнего контура выемки "
                                     "пересекаются!\n\rЗадайте другой угол наклона."});
  EXPECT_TRUE(w.messages.Messages().empty()) << "the model tells nothing itself";
  EXPECT_EQ(w.relief->MakeBodyGeometry().GenFacesString(), before);
  // The refusal has to come before the snapshot, unlike a refused AddPolygon, which leaves one.
  EXPECT_TRUE(w.relief->BodyGeometryHistory.empty());
}

TEST(ReliefEdits, ARingOfTwoDistinctPointsDoesNothing) {
  EditWorld w;
  const std::size_t faces = w.relief->Faces.size();
  // The third point is 0.005 from the first and counts as the same, which leaves two distinct
  // points and no area to build on.
  w.relief->AddPolyObject(2, 0, 5, 60, {MakeXYZ(12, 12, 0), MakeXYZ(20, 12, 0), MakeXYZ(12.005, 12, 0)});
  EXPECT_EQ(w.relief->Faces.size(), faces);
  EXPECT_TRUE(w.relief->BodyGeometryHistory.empty());
}

}  // namespace
