/*
 * Checks the geometry and links of single mesh elements: faces, their edges and vertices, and the
 * joining of edges into an outline. Most tests build a small triangle in a fresh TBody, change or
 * query it, and compare its slots with values worked out by hand. Nodes and Ribs are indexed from
 * 0, while the IndexOf methods count slots from 1. Edge slot i joins corner i to the next corner,
 * and the tests check that this still holds after a face is changed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/CommonFunctions.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"

namespace {

TEST(MeshElements, InvertNormalKeepsEachEdgeOnItsSlotVertices) {
  TBody body(kBodyBuilding);
  TMyVertex* a = body.AddVertex(MakeXYZ(0, 0, 0), 0, true);
  TMyVertex* b = body.AddVertex(MakeXYZ(4, 0, 0), 0, true);
  TMyVertex* c = body.AddVertex(MakeXYZ(0, 3, 0), 0, true);
  TFace* f = body.AddFace(a, b, c, kFaceTop);
  // The sides are 4, 5 and 3 long, so the longest is b-c, in the second slot.
  TEdge* longest = f->GetMaxRib();
  EXPECT_TRUE(longest->Joins(b, c));
  const TXYZ normal = f->Normal;

  f->InvertNormal();
  // The first corner stays and the other two change places, which reverses the winding.
  EXPECT_EQ(f->Nodes[0].v, a);
  EXPECT_EQ(f->Nodes[1].v, c);
  EXPECT_EQ(f->Nodes[2].v, b);
  EXPECT_NEAR(f->Normal.z, -normal.z, 1e-12);
  // The plane goes through the origin, so D is 0 whichever way the normal points.
  EXPECT_NEAR(f->D, 0, 1e-12);
  for (int i = 0; i < 3; ++i) {
    // After the swap the first slot must hold the edge a-c and the third b-a. Edges left in their
    // old slots would no longer match their corners.
    EXPECT_TRUE(f->Ribs[i].e->Joins(f->Nodes[i].v, f->Nodes[(i + 1) % 3].v)) << "slot " << i + 1;
    EXPECT_EQ(f->Ribs[i].next, f->Ribs[(i + 1) % 3].e);
    EXPECT_EQ(f->Ribs[i].prev, f->Ribs[(i + 2) % 3].e);
    EXPECT_EQ(f->Nodes[i].prev, f->Nodes[(i + 2) % 3].v);
  }
  EXPECT_EQ(f->GetMaxRib(), longest);
  EXPECT_DOUBLE_EQ(f->GetMaxRibLength(), 5);
  EXPECT_DOUBLE_EQ(f->GetMinRibLength(), 3);
  EXPECT_DOUBLE_EQ(f->FaceSurface(), 6);
}

TEST(MeshElements, TiesOfEdgeLengthGoToTheLowerSlot) {
  TBody body(kBodyBuilding);
  // Every side (1, -1, 0), (0, 1, -1), (-1, 0, 1): exactly equal lengths.
  TFace* f = body.AddFace(MakeXYZ(1, 0, 0), MakeXYZ(0, 1, 0), MakeXYZ(0, 0, 1), kFaceTop);
  EXPECT_EQ(f->GetMaxRib(), f->Ribs[0].e);
  EXPECT_EQ(f->GetMinRib(), f->Ribs[0].e);
  TFace* flat = body.AddFace(MakeXYZ(0, 0, 0), MakeXYZ(2, 0, 0), MakeXYZ(1, 1, 0), kFaceTop);
  EXPECT_EQ(flat->GetMinRib(), flat->Ribs[1].e) << "the two equal short sides: slot 2 before slot 3";
  // In plan a steep edge is short.
  TFace* steep = body.AddFace(MakeXYZ(10, 0, 0), MakeXYZ(11, 0, 0), MakeXYZ(10, 0.5, 5), kFaceSide);
  // In space the squared sides are 1, 26.25 and 25.25; in plan they are 1, 1.25 and 0.25. The
  // third side drops from second longest to shortest, while the second stays longest in both.
  EXPECT_TRUE(steep->GetMaxRib()->Joins(steep->Nodes[1].v, steep->Nodes[2].v));
  EXPECT_TRUE(steep->GetMaxRib2D()->Joins(steep->Nodes[1].v, steep->Nodes[2].v));
}

TEST(MeshElements, SlotLookUps) {
  TBody body(kBodyBuilding);
  TMyVertex* a = body.AddVertex(MakeXYZ(0, 0, 0), 0, true);
  TMyVertex* b = body.AddVertex(MakeXYZ(1, 0, 0), 0, true);
  TMyVertex* c = body.AddVertex(MakeXYZ(0, 1, 0), 0, true);
  TMyVertex* d = body.AddVertex(MakeXYZ(5, 5, 5), 0, true);
  TFace* f = body.AddFace(a, b, c, kFaceTop);
  EXPECT_EQ(f->IndexOfVertex(c), 3);
  EXPECT_EQ(f->IndexOfVertex(d), -1);
  // GetEdge takes the ends in either order, whereas GetOrientedEdge below finds the edge only from
  // a to b.
  EXPECT_EQ(f->IndexOfEdge(f->GetEdge(c, b)), 2);
  EXPECT_EQ(f->GetOrientedEdge(b, a), nullptr);
  EXPECT_EQ(f->GetOrientedEdge(a, b), f->Ribs[0].e);
  EXPECT_EQ(f->GetEdge(a, d), nullptr);
  EXPECT_NEAR(f->Centroid.x, 1.0 / 3, 1e-12);
  EXPECT_NEAR(f->C, 1, 1e-12) << "(P2 - P1) x (P3 - P1), not normalised";
}

TEST(MeshElements, ChangeVertexByVertexRewiresTheFaceAndItsEdges) {
  TBody body(kBodyBuilding);
  TMyVertex* a = body.AddVertex(MakeXYZ(0, 0, 0), 0, true);
  TMyVertex* b = body.AddVertex(MakeXYZ(1, 0, 0), 0, true);
  TMyVertex* c = body.AddVertex(MakeXYZ(0, 1, 0), 0, true);
  TMyVertex* k = body.AddVertex(MakeXYZ(0.01, 0, 0), 0, true);
  TFace* f = body.AddFace(a, b, c, kFaceTop);
  f->ChangeVertexByVertex(a, k);
  // Corner a was also the previous of the second node and the next of the third, and an end of two
  // edges. Each of these links has to move to k.
  EXPECT_EQ(f->Nodes[0].v, k);
  EXPECT_EQ(f->Nodes[1].prev, k);
  EXPECT_EQ(f->Nodes[2].next, k);
  EXPECT_EQ(f->Ribs[0].e->v1, k);
  EXPECT_EQ(f->Ribs[2].e->v2, k);
  EXPECT_EQ(k->Faces.size(), 1U);
  // Nothing happens for a vertex that is not the face's.
  f->ChangeVertexByVertex(a, b);
  // After the first call a is no longer a corner, so this second call must leave b and k where
  // they are.
  EXPECT_EQ(f->Nodes[1].v, b);
  EXPECT_EQ(f->Nodes[0].v, k);
}

TEST(MeshElements, BuildBoundaryPolyJoinsEdgesInAnyOrder) {
  TBody body(kBodyBuilding);
  TMyVertex* p[4] = {body.AddVertex(MakeXYZ(0, 0, 0), 0, true), body.AddVertex(MakeXYZ(1, 0, 0), 0, true),
                     body.AddVertex(MakeXYZ(1, 1, 0), 0, true), body.AddVertex(MakeXYZ(0, 1, 0), 0, true)};
  TEdge* e01 = body.AddEdge(p[0], p[1], 1);
  // This edge and e30 are stored against the direction of the ring, so the join has to turn them.
  TEdge* e12 = body.AddEdge(p[2], p[1], 1);
  TEdge* e23 = body.AddEdge(p[2], p[3], 1);
  TEdge* e30 = body.AddEdge(p[0], p[3], 1);
  const TAXYZ ring = BuildBoundaryPoly({e23, e01, e30, e12});
  ASSERT_EQ(ring.size(), 5U);
  EXPECT_EQ(ring.front(), ring.back());
  // The ring starts at the first end of the first edge given: p2, p3, p0, p1 and p2 again.
  EXPECT_EQ(ring[0], p[2]->pnt);

  // Two open chains a-b-c and d-e-f that never meet.
  TMyVertex* q[6];
  for (int i = 0; i < 6; ++i) q[i] = body.AddVertex(MakeXYZ(10 + i, 5, 0), 0, true);
  TEdge* ab = body.AddEdge(q[0], q[1], 1);
  TEdge* bc = body.AddEdge(q[1], q[2], 1);
  TEdge* de = body.AddEdge(q[3], q[4], 1);
  TEdge* ef = body.AddEdge(q[4], q[5], 1);
  // After a-b-c no remaining edge fits on, and the result is empty, not the part joined so far.
  EXPECT_TRUE(BuildBoundaryPoly({ab, de, bc, ef}).empty()) << "two disjoint pieces";
  EXPECT_TRUE(BuildBoundaryPoly({}).empty());
  EXPECT_EQ(BuildBoundaryPoly({e01, e12}).size(), 3U) << "an open chain ends with its edges";
}

TEST(MeshElements, VertexTextsAndMoves) {
  TMyVertex v(MakeXYZ(1.006, -2, 3.14159), 0);
  EXPECT_EQ(v.MakeXYZStr(), "1.01:-2.00:3.14");
  EXPECT_EQ(v.Describe(), "Vertex at 1.01:-2.00:3.14. Edges cnt: 0, faces cnt: 0");
  TMyVertex skirt(MakeXYZ(1, -2, -10), kVertexFixed);
  v.PairVertex = &skirt;
  v.Shift(MakeXYZ(1, 1, 1));
  // The paired vertex moves by the same vector: (1, -2, -10) plus (1, 1, 1).
  EXPECT_EQ(skirt.pnt, MakeXYZ(2, -1, -9));
  skirt.tip = kVertexFree;
  v.Shift(MakeXYZ(1, 0, 0));
  EXPECT_EQ(skirt.pnt, MakeXYZ(2, -1, -9)) << "only a fixed skirt corner goes along";
}

}  // namespace
