/*
 * Tests how bodies and the world find or create vertices, edges and faces, and what deletes leave
 * behind. Small meshes built by hand pin down single rules: merge tolerance, cyclic face order,
 * kinds that only rise. Random edits then drive the same calls, with and without the vertex index,
 * and ExpectConsistentMesh compares the references that vertices, edges and faces hold to each
 * other. The delete tests work on a relief fan, a single face or a box.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>

#include "core/CommonFunctions.h"
#include "world/Architect.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"

namespace {

// ---- Find or create ------------------------------------------------------------------------------

struct VertexCase {
  const char* name;
  std::uint8_t firstKind;
  // Added to (5, 5, 5), where the first vertex stands.
  TXYZ offset;
  std::uint8_t secondKind;
  // Applies to the second add only; false skips the search, so even an equal point becomes a new
  // vertex.
  bool noDuplets;
  bool same;
  std::uint8_t expectedKind;  // of the vertex the second add returns
};

// Each axis is compared on its own, so the merge region is a box and not a ball: 0.0009 on all
// three axes is about 0.00156 away and still merges.
TEST(BodyMesh, AddVertexMergesPointsCloserThanAMillimetreOnEveryAxis) {
  const VertexCase cases[] = {
      {"0.0009 on every axis merges", 0, {0.0009, 0.0009, 0.0009}, 0, true, true, 0},
      {"0.0009 below on every axis merges", 0, {-0.0009, -0.0009, -0.0009}, 0, true, true, 0},
      {"0.0011 on x alone does not", 0, {0.0011, 0, 0}, 0, true, false, 0},
      {"0.0011 on y alone does not", 0, {0, 0.0011, 0}, 0, true, false, 0},
      {"0.0011 on z alone does not", 0, {0, 0, 0.0011}, 0, true, false, 0},
      {"kind raised to the larger", 0, {0, 0, 0}, 2, true, true, 2},
      {"kind never lowered", 2, {0, 0, 0}, 1, true, true, 2},
      {"duplicates allowed make a new vertex", 0, {0, 0, 0}, 1, false, false, 1},
  };
  for (const VertexCase& c : cases) {
    SCOPED_TRACE(c.name);
    TBody body(kBodyBuilding);
    TMyVertex* first = body.AddVertex(MakeXYZ(5, 5, 5), c.firstKind, true);
    TMyVertex* second = body.AddVertex(AddXYZ(MakeXYZ(5, 5, 5), c.offset), c.secondKind, c.noDuplets);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first == second, c.same);
    EXPECT_EQ(second->tip, c.expectedKind);
    EXPECT_EQ(body.Verts.size(), c.same ? 1U : 2U);
    // Reper stays at the first vertex whatever is added after it; a delete test below expects null
    // once that vertex is gone.
    EXPECT_EQ(body.Reper, first);
  }
}

TEST(BodyMesh, FacesFindTheirCyclicOrderAndShareEdges) {
  TBody body(kBodyBuilding);
  TMyVertex* a = body.AddVertex(MakeXYZ(0, 0, 0), 0, true);
  TMyVertex* b = body.AddVertex(MakeXYZ(1, 0, 0), 0, true);
  TMyVertex* c = body.AddVertex(MakeXYZ(0, 1, 0), 0, true);

  TFace* abc = body.AddFace(a, b, c, kFaceTop);
  ASSERT_NE(abc, nullptr);
  // The same nodes started from b or from c are the same face, so the search has to allow for
  // rotation. The kind passed in counts only when a face is created.
  EXPECT_EQ(body.AddFace(b, c, a, kFaceSide), abc);
  EXPECT_EQ(body.AddFace(c, a, b, kFaceSide), abc);
  EXPECT_EQ(abc->tip, kFaceTop) << "the found face keeps its kind";

  // The reverse order turns the normal from +z to -z, which makes it another face over the same
  // nodes.
  TFace* acb = body.AddFace(a, c, b, kFaceBottom);
  ASSERT_NE(acb, nullptr);
  EXPECT_NE(acb, abc);
  EXPECT_EQ(body.Faces.size(), 2U);
  EXPECT_EQ(body.Edges.size(), 3U) << "the reverse face runs over the same three edges";
  for (const auto& e : body.Edges) EXPECT_EQ(e->Faces.size(), 2U);
  EXPECT_NEAR(abc->Normal.z, 1, 1e-12);
  EXPECT_NEAR(acb->Normal.z, -1, 1e-12);

  const std::size_t faces = body.Faces.size();
  // A repeated node gives a face without area. The call must refuse it before it adds an edge,
  // which the unchanged counts below confirm.
  EXPECT_EQ(body.AddFace(a, a, b, kFaceTop), nullptr);
  EXPECT_EQ(body.AddFace(a, b, b, kFaceTop), nullptr);
  EXPECT_EQ(body.Faces.size(), faces);
  EXPECT_EQ(body.Edges.size(), 3U);
}

TEST(BodyMesh, AddEdgeOnlyRaisesTheKindOfAnExistingEdge) {
  TBody body(kBodyBuilding);
  TMyVertex* a = body.AddVertex(MakeXYZ(0, 0, 0), 0, true);
  TMyVertex* b = body.AddVertex(MakeXYZ(3, 0, 0), 0, true);
  TEdge* e = body.AddEdge(a, b, kEdgeFeature);
  // Kinds are compared as numbers, so the rule rests on the order of the constants: kEdgeInterior
  // must not exceed kEdgeFeature, and kEdgeReliefSkirt must lie above it. The ends may be given
  // either way round.
  EXPECT_EQ(body.AddEdge(b, a, kEdgeInterior), e);
  EXPECT_EQ(e->tip, kEdgeFeature);
  EXPECT_EQ(body.AddEdge(a, b, kEdgeReliefSkirt), e);
  EXPECT_EQ(e->tip, kEdgeReliefSkirt);
  EXPECT_EQ(e->v1, a) << "the ends keep the order of creation";
  EXPECT_EQ(body.Edges.size(), 1U);
  EXPECT_EQ(body.GetEdge(b, a), e);
  EXPECT_EQ(body.AddEdge(a, nullptr, 0), nullptr);
}

TEST(BodyMesh, FindFaceNeedsTheEdgeDirection) {
  TBody body(kBodyBuilding);
  TFace* f = body.AddFace(MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(0, 1, 0), kFaceTop);
  EXPECT_EQ(body.FindFace(MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0)), f);
  // The face runs along this edge from (0, 0, 0) to (1, 0, 0). The opposite direction would belong
  // to a neighbour across the edge, and there is none.
  EXPECT_EQ(body.FindFace(MakeXYZ(1, 0, 0), MakeXYZ(0, 0, 0)), nullptr);
  EXPECT_EQ(body.FindFace(MakeXYZ(0, 0, 0), MakeXYZ(7, 7, 7)), nullptr);
}

TEST(BodyMesh, WorldMeshMergesWithinAMillimetre) {
  TWorld world;
  TMyVertex* v = world.AddVertex(MakeXYZ(1, 2, 3), 0);
  // An offset of 0.0005 on each axis merges and raises the kind from 0 to 1, while the 0.002 on x
  // below makes a new vertex.
  EXPECT_EQ(world.AddVertex(MakeXYZ(1.0005, 2.0005, 3.0005), 1), v);
  EXPECT_EQ(v->tip, 1);
  EXPECT_NE(world.AddVertex(MakeXYZ(1.002, 2, 3), 0), v);
  EXPECT_EQ(world.WVerts.size(), 2U);

  // These two are 2 mm apart on x, just enough to remain separate nodes, so the face over them is
  // thin but valid.
  TMyVertex* a = world.WVerts[0].get();
  TMyVertex* b = world.WVerts[1].get();
  TMyVertex* c = world.AddVertex(MakeXYZ(0, 5, 0), 0);
  TFace* abc = world.AddFace(a, b, c, 3);
  EXPECT_EQ(world.AddFace(b, c, a, 0), abc);
  EXPECT_NE(world.AddFace(a, c, b, 0), abc);
  EXPECT_EQ(world.WEdges.size(), 3U);
}

// ---- Invariants under random editing -------------------------------------------------------------

// Checks the cross references of a mesh: every face is listed by its vertices and edges, the edge
// of each slot joins that slot's vertex and the next, every edge is listed by its two vertices,
// and no vertex pair has two edges.
void ExpectConsistentMesh(const TBody& body) {
  std::set<std::pair<const TMyVertex*, const TMyVertex*>> pairs;
  for (const auto& e : body.Edges) {
    EXPECT_NE(std::find(e->v1->Edges.begin(), e->v1->Edges.end(), e.get()), e->v1->Edges.end());
    EXPECT_NE(std::find(e->v2->Edges.begin(), e->v2->Edges.end(), e.get()), e->v2->Edges.end());
    // Ordering the two addresses gives an edge a-b and an edge b-a the same key, so a duplicate is
    // caught whichever way it runs.
    const auto pair = std::minmax(e->v1, e->v2);
    EXPECT_TRUE(pairs.insert({pair.first, pair.second}).second) << "two edges join one vertex pair";
  }
  for (const auto& f : body.Faces) {
    for (int i = 0; i < 3; ++i) {
      const TMyVertex* v = f->Nodes[i].v;
      const TEdge* e = f->Ribs[i].e;
      EXPECT_NE(std::find(v->Faces.begin(), v->Faces.end(), f.get()), v->Faces.end());
      EXPECT_NE(std::find(e->Faces.begin(), e->Faces.end(), f.get()), e->Faces.end());
      EXPECT_TRUE(e->Joins(v, f->Nodes[(i + 1) % 3].v));
      // Each slot's next repeats the pointer of the following slot, wrapping from 2 to 0. Code
      // that replaces a node or an edge has to update both places, or these checks fail.
      EXPECT_EQ(f->Ribs[i].next, f->Ribs[(i + 1) % 3].e);
      EXPECT_EQ(f->Nodes[i].next, f->Nodes[(i + 1) % 3].v);
    }
  }
}

// Builds faces over random triples of a small grid and deletes random vertices and faces.
void EditRandomly(TBody& body, unsigned seed) {
  // Equal seeds must lead to equal edits, because the index test runs this on two bodies and
  // compares them. Later picks depend on the sizes of Verts and Faces, so once the meshes differ
  // in size the edits drift apart too.
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> coordinate(0, 4);
  std::uniform_int_distribution<int> action(0, 9);
  const auto point = [&] {
    // Five values on each axis allow only 125 points, so faces often share vertices, and triples
    // with a repeated point, which AddFace refuses, turn up as well.
    return MakeXYZ(coordinate(random), coordinate(random), 0.5 * coordinate(random));
  };
  for (int step = 0; step < 300; ++step) {
    const int a = action(random);
    // Seven actions in ten add a face, two delete a vertex and one deletes a face. A body without
    // vertices gets a face instead, since a pick from an empty list would have no valid range.
    if (a < 7 || body.Verts.empty()) {
      body.AddFace(point(), point(), point(), kFaceRelief);
    } else if (a < 9) {
      std::uniform_int_distribution<std::size_t> pick(0, body.Verts.size() - 1);
      body.DeleteVertex(body.Verts[pick(random)].get(), false);
    } else if (!body.Faces.empty()) {
      std::uniform_int_distribution<std::size_t> pick(0, body.Faces.size() - 1);
      body.DeleteFace(body.Faces[pick(random)].get());
    }
  }
}

TEST(BodyMesh, RandomEditingKeepsTheCrossReferences) {
  for (unsigned seed : {1U, 7U, 42U, 2024U}) {
    SCOPED_TRACE(seed);
    TBody body(kBodyRelief);
    EditRandomly(body, seed);
    ASSERT_FALSE(body.Faces.empty());
    ExpectConsistentMesh(body);
  }
}

// The vertex index must answer what the scan answers, so a mesh built with it is the same mesh.
TEST(BodyMesh, VertexIndexBuildsTheSameMeshAsTheScan) {
  for (unsigned seed : {3U, 11U, 99U}) {
    SCOPED_TRACE(seed);
    TBody scanned(kBodyRelief);
    TBody indexed(kBodyRelief);
    EditRandomly(scanned, seed);
    {
      // The index serves only while this scope lives. It ends before the comparison, so the checks
      // below look at the mesh it leaves behind.
      TBody::VertexIndexScope scope(indexed);
      EditRandomly(indexed, seed);
    }
    ASSERT_EQ(scanned.Verts.size(), indexed.Verts.size());
    ASSERT_EQ(scanned.Faces.size(), indexed.Faces.size());
    // Vertices are matched by their place in the list, so the index must preserve the order of
    // creation and deletion, not just the set of points.
    for (std::size_t i = 0; i < scanned.Verts.size(); ++i) {
      EXPECT_EQ(scanned.Verts[i]->pnt, indexed.Verts[i]->pnt);
      EXPECT_EQ(scanned.Verts[i]->tip, indexed.Verts[i]->tip);
    }
    ExpectConsistentMesh(indexed);
  }
}

TEST(BodyMesh, VertexIndexFindsTheEarliestOfNeighbouringVertices) {
  TBody body(kBodyRelief);
  TBody::VertexIndexScope scope(body);
  // Three vertices around a cell border, added with duplicates allowed; the query is within
  // tolerance of the last two only.
  body.AddVertex(MakeXYZ(0.0035, 0, 0), 0, false);
  TMyVertex* second = body.AddVertex(MakeXYZ(0.00199, 0, 0), 0, false);
  body.AddVertex(MakeXYZ(0.00201, 0, 0), 0, false);
  // The query is 0.0024 from the first vertex, 0.00089 from the second and 0.00091 from the third.
  // Two are near enough and the earlier one wins, though the third could sit in another cell.
  EXPECT_EQ(body.FindVertex(MakeXYZ(0.0011, 0, 0)), second);
  // An offset of exactly 0.001 on z is already too far: the comparison is strict.
  EXPECT_EQ(body.FindVertex(MakeXYZ(0.0011, 0, 0.001)), nullptr);
}

// ---- Deletes ------------------------------------------------------------------------------------

// A relief fan of six triangles around the centre vertex.
TMyVertex* MakeReliefFan(TBody& relief) {
  // Made first, the centre becomes the body's Reper. It stands 1 above the ring, so the fan is a
  // low pyramid and not a flat hexagon.
  TMyVertex* centre = relief.AddVertex(MakeXYZ(0, 0, 1), 0, true);
  std::vector<TMyVertex*> ring;
  for (int i = 0; i < 6; ++i) {
    const double angle = i * 60.0;
    ring.push_back(relief.AddVertex(PointByPolarAngles(MakeXYZ(0, 0, 0), 10, angle, 0), 0, true));
  }
  for (int i = 0; i < 6; ++i) relief.AddFace(centre, ring[i], ring[(i + 1) % 6], kFaceRelief);
  return centre;
}

TEST(BodyMesh, DeletingTheCentreOfAFanRetriangulatesTheHole) {
  TBody relief(kBodyRelief);
  TMyVertex* centre = MakeReliefFan(relief);
  ASSERT_EQ(relief.Faces.size(), 6U);
  relief.DeleteVertex(centre, true);
  EXPECT_EQ(relief.Verts.size(), 6U);
  // A ring of six vertices is filled by 6 - 2 = 4 triangles.
  ASSERT_EQ(relief.Faces.size(), 4U);
  for (const auto& f : relief.Faces) {
    EXPECT_EQ(f->tip, kFaceRelief);
    EXPECT_GT(f->Normal.z, 0) << "the hole is filled counter-clockwise, facing up";
  }
  // The filled hole is a flat hexagon of radius 10, with an area of 6 * 50 * sin(60), about
  // 259.81. The fan with its raised centre had a slightly larger one.
  EXPECT_NEAR(relief.GetSurface(), 6 * 0.5 * 10 * 10 * std::sin(60 * 3.14159265358979 / 180), 1e-6);
  EXPECT_EQ(relief.Reper, nullptr) << "the first vertex was deleted";
  ExpectConsistentMesh(relief);
}

TEST(BodyMesh, DeletingAVertexWithoutRetriangulationLeavesTheHole) {
  TBody relief(kBodyRelief);
  TMyVertex* centre = MakeReliefFan(relief);
  relief.DeleteVertex(centre, false);
  // Each face had the centre as a node, so all six go, and the six spokes go with them.
  EXPECT_TRUE(relief.Faces.empty());
  EXPECT_EQ(relief.Edges.size(), 6U) << "the ring edges stay";
  ExpectConsistentMesh(relief);
}

TEST(BodyMesh, FixedVerticesAreNeverDeleted) {
  TBody relief(kBodyRelief);
  TMyVertex* centre = MakeReliefFan(relief);
  centre->tip = kVertexFixed;
  relief.DeleteVertex(centre, true);
  EXPECT_EQ(relief.Verts.size(), 7U);
  EXPECT_EQ(relief.Faces.size(), 6U);

  // A relief corner whose skirt partner is fixed stays as well.
  centre->tip = kVertexFree;
  // The centre was set back to free just before, so the fixed partner is the only thing left that
  // can stop the delete.
  TMyVertex* skirt = relief.AddVertex(MakeXYZ(0, 0, -5), kVertexFixed, true);
  centre->PairVertex = skirt;
  relief.DeleteVertex(centre, true);
  EXPECT_EQ(relief.Faces.size(), 6U);
}

TEST(BodyMesh, HiddenFacesAreKeptOnAReliefOnly) {
  const struct {
    std::uint8_t bodyTip;
    bool deleted;
  } cases[] = {{kBodyRelief, false}, {kBodyRoad, true}, {kBodyBuilding, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.bodyTip));
    TBody body(c.bodyTip);
    TFace* f = body.AddFace(MakeXYZ(0, 0, 0), MakeXYZ(0, 1, 0), MakeXYZ(1, 0, 0), kFaceHidden);
    // The return value tells whether the face was really removed, so a caller must not take the
    // call as done on a relief.
    EXPECT_EQ(body.DeleteFace(f), c.deleted);
    EXPECT_EQ(body.Faces.size(), c.deleted ? 0U : 1U);
    EXPECT_EQ(body.Edges.size(), 3U) << "edges without faces stay";
  }
}

TEST(BodyMesh, DeletedElementsLeaveTheBodysOwnLists) {
  TBody body(kBodyBuilding);
  worldtest::AddBoxFaces(body, MakeXYZ(0, 0, 0), MakeXYZ(2, 2, 2));
  TMyVertex* corner = body.FindVertex(MakeXYZ(0, 0, 0));
  // Both lists hold plain pointers to elements the body owns, so an entry left behind after a
  // delete would dangle.
  body.DownVertsBound = {corner, body.FindVertex(MakeXYZ(2, 0, 0))};
  for (const auto& f : body.Faces) body.ActiveFaces.push_back(f.get());
  body.DeleteVertex(corner, false);
  EXPECT_EQ(body.DownVertsBound.size(), 1U);
  // The list started out equal to Faces, so equal sizes mean that the faces around the corner have
  // left both.
  EXPECT_EQ(body.ActiveFaces.size(), body.Faces.size());
  ExpectConsistentMesh(body);
}

}  // namespace
