/*
 * Runs the mesh repairs of TBody on small hand-built bodies and checks what is left. A typical
 * test adds faces by coordinates, calls one operation, then looks vertices and edges up by
 * position to see the new topology. Several tests end in MeshIsConsistent, which finds references
 * to freed elements, while element counts show whether the right number went. KillBadFaces is used
 * in two ways here: with 0 it collapses short edges, with 1 it flips the long edge of a collinear
 * face. Operations with something to report return it in a messages list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_set>

#include "core/CommonFunctions.h"
#include "support/PointMatchers.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/BodyFixtures.h"

namespace {

// Every reference inside the mesh points at an element the body still owns.
::testing::AssertionResult MeshIsConsistent(const TBody& body) {
  // The owned addresses are collected first and the references are only compared with them, not
  // followed, so a dangling pointer fails the check without being read. It works one way: a link
  // that is missing from a list goes unnoticed, so tests that care also compare list sizes.
  std::unordered_set<const void*> verts, edges, faces;
  for (const auto& v : body.Verts) verts.insert(v.get());
  for (const auto& e : body.Edges) edges.insert(e.get());
  for (const auto& f : body.Faces) faces.insert(f.get());
  for (const auto& e : body.Edges) {
    if (!verts.contains(e->v1) || !verts.contains(e->v2))
      return ::testing::AssertionFailure() << "an edge on a freed vertex";
    for (const TFace* f : e->Faces) {
      if (!faces.contains(f)) return ::testing::AssertionFailure() << "an edge lists a freed face";
    }
  }
  for (const auto& f : body.Faces) {
    for (int i = 0; i < 3; ++i) {
      if (!verts.contains(f->Nodes[i].v) || !edges.contains(f->Ribs[i].e)) {
        return ::testing::AssertionFailure() << "a face on a freed element";
      }
    }
  }
  for (const auto& v : body.Verts) {
    for (const TEdge* e : v->Edges) {
      if (!edges.contains(e)) return ::testing::AssertionFailure() << "a vertex lists a freed edge";
    }
    for (const TFace* f : v->Faces) {
      if (!faces.contains(f)) return ::testing::AssertionFailure() << "a vertex lists a freed face";
    }
  }
  return ::testing::AssertionSuccess();
}

// A flat relief patch around the edge K-G of the given length: the faces (K, G, A) and (G, K, A2)
// on either side, each of their other edges shared with a fan face beyond.
struct ShortEdgePatch {
  explicit ShortEdgePatch(double length, std::uint8_t kind = kFaceRelief) {
    // Only K-G is short; the other edges are about 5 m or longer. The patch has 10 vertices, 10
    // faces and 19 edges: 11 that touch K or G and 8 in the outer ring.
    const TXYZ K{0, 0, 0}, G{length, 0, 0}, A{length / 2, 5, 0}, A2{length / 2, -5, 0};
    const TXYZ UR{5, 5, 0}, R{5, 0, 0}, DR{5, -5, 0}, UL{-5, 5, 0}, L{-5, 0, 0}, DL{-5, -5, 0};
    const TXYZ faces[][3] = {{K, G, A},   {G, K, A2}, {G, UR, A}, {G, R, UR}, {G, DR, R},
                             {G, A2, DR}, {K, A, UL}, {K, UL, L}, {K, L, DL}, {K, DL, A2}};
    for (const auto& f : faces) relief.AddFace(f[0], f[1], f[2], kind);
    k = relief.FindVertex(K);
  }
  TBody relief{kBodyRelief};
  TMyVertex* k = nullptr;
};

TEST(BodyRepair, ShortEdgesCollapseIntoTheirFirstVertex) {
  struct Case {
    const char* name;
    double length;
    std::uint8_t kind;
    int kills;
  };
  const Case cases[] = {
      {"0.05 m inside the mesh", 0.05, kFaceRelief, 1},
      {"0.15 m is long enough", 0.15, kFaceRelief, 0},
      {"hidden faces are left alone", 0.01, kFaceHidden, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShortEdgePatch patch(c.length, c.kind);
    const std::size_t verts = patch.relief.Verts.size(), edges = patch.relief.Edges.size();
    const std::size_t faces = patch.relief.Faces.size();
    patch.relief.MarkBadFaces();
    EXPECT_EQ(patch.k->tag, c.kills == 1 ? 10 : 0);
    int kills = 0;
    patch.relief.KillBadFaces(kills, 0);
    EXPECT_EQ(kills, c.kills);
    // Collapsing an inner edge costs one vertex, the two faces beside it and three edges: K-G
    // itself, and G-A and G-A2, which would fall onto K-A and K-A2. Here 10 vertices, 19 edges and
    // 10 faces become 9, 16 and 8.
    EXPECT_EQ(patch.relief.Verts.size(), verts - c.kills);
    EXPECT_EQ(patch.relief.Edges.size(), edges - 3 * c.kills);
    EXPECT_EQ(patch.relief.Faces.size(), faces - 2 * c.kills);
    EXPECT_TRUE(MeshIsConsistent(patch.relief));
    // K has to be the end that survives, or this pointer would dangle. K and G had six faces each,
    // two of them shared and now gone, which leaves 4 + 4.
    if (c.kills == 1) {
      EXPECT_EQ(patch.k->Faces.size(), 8U) << "the faces of both ends";
      EXPECT_EQ(patch.k->Edges.size(), 8U) << "the edges of both ends";
    }
  }
}

TEST(BodyRepair, DeletingTheKeptVertexAfterACollapseLeavesNoEdgeBehind) {
  ShortEdgePatch patch(0.05);
  int kills = 0;
  patch.relief.KillBadFaces(kills, 0);
  ASSERT_EQ(kills, 1);
  // K must now list what it took over from G: an edge missing from its lists would outlive the
  // vertex and still point at it. The eight faces and eight spokes go; the ring edges stay even
  // without a face.
  patch.relief.DeleteVertex(patch.k, false);
  EXPECT_TRUE(MeshIsConsistent(patch.relief));
  EXPECT_EQ(patch.relief.Faces.size(), 0U);
  EXPECT_EQ(patch.relief.Edges.size(), 8U) << "the outer ring of the fan";
}

TEST(BodyRepair, CollinearFacesAreMarkedAndTheirLongEdgeFlipped) {
  // Sides 5, 3 and 2.05 m: 3 + 2.05 is within 0.1 of 5.
  const TXYZ P{0, 0, 0}, Q{5, 0, 0}, M{2.97975, std::sqrt(9 - 2.97975 * 2.97975), 0}, A2{2.5, -4, 0};
  TBody relief(kBodyRelief);
  // M is 3 from P and 2.05 from Q, so the way over M is only 0.05 longer than P-Q, although no
  // side of the face is short.
  TFace* flat = relief.AddFace(P, Q, M, kFaceRelief);
  relief.MarkBadFaces();
  for (const TFaceNode& node : flat->Nodes) EXPECT_EQ(node.v->tag, 11);

  int kills = 0;
  // P-Q has a single face so far, so there is no opposite corner for a new diagonal and the count
  // stays at zero.
  relief.KillBadFaces(kills, 1);
  EXPECT_EQ(kills, 0) << "no face across the long edge";

  // The shared edge runs as Q-P here, against P-Q in the first face. The other two sides are about
  // 4.72 each, far from collinear, so A2 stays untagged.
  relief.AddFace(Q, P, A2, kFaceRelief);
  relief.MarkBadFaces();
  EXPECT_EQ(relief.FindVertex(A2)->tag, 0);
  relief.KillBadFaces(kills, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(relief.GetEdge(relief.FindVertex(P), relief.FindVertex(Q)), nullptr);
  EXPECT_NE(relief.GetEdge(relief.FindVertex(M), relief.FindVertex(A2)), nullptr);
  EXPECT_EQ(relief.Faces.size(), 2U);
  // A direct FlipRib call leaves side faces, as the next test expects, so this repair has to end
  // with the relief kind on both new faces.
  for (const auto& f : relief.Faces) EXPECT_EQ(f->tip, kFaceRelief);
  EXPECT_TRUE(MeshIsConsistent(relief));
}

TEST(BodyRepair, FlipRibTurnsTheDiagonalOfAConvexPair) {
  struct Case {
    const char* name;
    TXYZ a, b, x, y;  // the edge a-b between (a, b, x) and (b, a, y)
    std::uint8_t edgeKind;
    bool smart;
    bool flips;
  };
  // Even in plain mode the new diagonal must cross a-b between its ends: from (1, 1) to (3, -0.5)
  // it meets y = 0 at x = 2.33, beyond b at 2. Smart mode also refuses feature edges, folds (the
  // two planes here differ by about 55 degrees) and a smaller least angle, which in the "worse
  // angles" case would drop from about 28 to 14 degrees. The square has 45 degrees either way, so
  // an equal angle is enough.
  const Case cases[] = {
      {"unit square, smart", {0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}, 0, true, true},
      {"unit square, plain", {0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}, 0, false, true},
      {"not convex across the new diagonal", {0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {3, -0.5, 0}, 0, false, false},
      {"a feature edge, smart", {0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}, kEdgeFeature, true, false},
      {"a feature edge, plain", {0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}, kEdgeFeature, false, true},
      {"a skirt edge", {0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}, kEdgeReliefSkirt, false, false},
      {"a fold, smart", {0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 1}, 0, true, false},
      {"worse angles, smart", {0, 0, 0}, {1, 0, 0}, {0.5, 2, 0}, {0.5, -2, 0}, 0, true, false},
      {"worse angles, plain", {0, 0, 0}, {1, 0, 0}, {0.5, 2, 0}, {0.5, -2, 0}, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBody relief(kBodyRelief);
    relief.AddFace(c.a, c.b, c.x, kFaceRelief);
    relief.AddFace(c.b, c.a, c.y, kFaceRelief);
    TEdge* rib = relief.GetEdge(relief.FindVertex(c.a), relief.FindVertex(c.b));
    rib->tip = c.edgeKind;
    EXPECT_EQ(relief.FlipRib(rib, c.smart), c.flips);
    const bool flipped = relief.GetEdge(relief.FindVertex(c.x), relief.FindVertex(c.y)) != nullptr;
    EXPECT_EQ(flipped, c.flips);
    EXPECT_EQ(relief.Faces.size(), 2U);
    if (c.flips) {
      for (const auto& f : relief.Faces)
        EXPECT_EQ(f->tip, kFaceSide) << "flipped faces are made as side faces";
      EXPECT_EQ(relief.GetEdge(relief.FindVertex(c.a), relief.FindVertex(c.b)), nullptr);
    }
    EXPECT_TRUE(MeshIsConsistent(relief));
  }
}

TEST(BodyRepair, FlipRibRefusesBorderAndHiddenEdges) {
  TBody relief(kBodyRelief);
  TFace* f = relief.AddFace(MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(0, 1, 0), kFaceRelief);
  EXPECT_FALSE(relief.FlipRib(f->Ribs[0].e, false)) << "one face only";
  TFace* g = relief.AddFace(MakeXYZ(1, 0, 0), MakeXYZ(0, 0, 0), MakeXYZ(0.5, -1, 0), kFaceHidden);
  EXPECT_FALSE(relief.FlipRib(g->Ribs[0].e, false));
  EXPECT_FALSE(relief.FlipRib(nullptr, false));
}

TEST(BodyRepair, FlipRibsImprovesAThinPairAndRebuildsTheViews) {
  TWorld world;
  worldtest::RecordingMirror view(world, true);
  TBody* relief = world.AddBody(std::make_unique<TBody>(kBodyRelief), false);
  // The shared edge is 4 long and the free corners are 1 apart. Flipping to the short diagonal
  // raises the smallest angle from about 14 to 28 degrees.
  relief->AddFace(MakeXYZ(0.5, -2, 0), MakeXYZ(0.5, 2, 0), MakeXYZ(0, 0, 0), kFaceRelief);
  relief->AddFace(MakeXYZ(0.5, 2, 0), MakeXYZ(0.5, -2, 0), MakeXYZ(1, 0, 0), kFaceRelief);
  relief->FlipRibs();
  EXPECT_NE(relief->GetEdge(relief->FindVertex(MakeXYZ(0, 0, 0)), relief->FindVertex(MakeXYZ(1, 0, 0))),
            nullptr);
  EXPECT_EQ(view.rebuilds, 1);
}

TEST(BodyRepair, BadAndGarbageEdgesAreCounted) {
  bodytest::RecordedMessages messages;
  auto relief = bodytest::MakeOpenReliefGrid(2, 1, 10, bodytest::Flat);
  EXPECT_EQ(relief->MarkBadRibs().messages, std::vector<std::string>{"Bad Ribs: 6"});
  int tagged = 0;
  for (const auto& e : relief->Edges) tagged += e->tag == 0x31;
  EXPECT_EQ(tagged, 6) << "the border of two squares";
  EXPECT_TRUE(relief->CalcGarbageEdges().messages.empty());
  // A third face on an inner edge.
  relief->AddFace(MakeXYZ(0, 0, 0), MakeXYZ(10, 10, 0), MakeXYZ(5, 5, 5), kFaceRelief);
  // The two other edges of the new face have one face each and are not counted, so this count is
  // about edges with too many faces, whereas MarkBadRibs counted those with one.
  EXPECT_EQ(relief->CalcGarbageEdges().messages, std::vector<std::string>{"BadRibs: 1"});
  EXPECT_TRUE(messages.Messages().empty()) << "the model tells nothing itself";

  TEdge* e = relief->Edges.front().get();
  e->Faces.insert(e->Faces.begin(), nullptr);
  e->Faces.push_back(nullptr);
  relief->KillEdgeGarbageFaces(e);
  EXPECT_EQ(std::count(e->Faces.begin(), e->Faces.end(), nullptr), 0);
}

TEST(BodyRepair, DuplicateVerticesAreMergedWithAMessage) {
  bodytest::RecordedMessages messages;
  auto relief = bodytest::MakeOpenReliefGrid(9, 9, 10, [](double x, double y) { return 0.01 * x * y; });
  ASSERT_EQ(relief->Verts.size(), 100U);
  // The height at (40, 40) is 0.01 * 40 * 40 = 16. The twin stands 0.0005 beside it and has no
  // faces, so the vertex that carries the mesh must be the one kept.
  TMyVertex* original = relief->FindVertex(MakeXYZ(40, 40, 16));
  TMyVertex* twin = relief->AddVertex(MakeXYZ(40.0005, 40, 16), kVertexFree, false);
  EXPECT_EQ(relief->KillDuplicatedVerts().messages, (std::vector<std::string>{"duplet verts: 1", "deleted"}));
  EXPECT_TRUE(messages.Messages().empty()) << "the model tells nothing itself";
  EXPECT_EQ(relief->Verts.size(), 100U);
  EXPECT_EQ(relief->FindVertex(MakeXYZ(40, 40, 16)), original);
  // The twin should be freed by now, so its pointer is compared as an address and not followed.
  EXPECT_TRUE(std::none_of(relief->Verts.begin(), relief->Verts.end(),
                           [&](const auto& v) { return v.get() == twin; }));
}

TEST(BodyRepair, CheckGeometryRefillsEdgeFacesAndFindsForeignVertices) {
  auto relief = bodytest::MakeReliefGrid(2, 1, 10, bodytest::Flat);
  EXPECT_TRUE(relief->CheckGeometry());
  TEdge* inner =
      relief->GetEdge(relief->FindVertex(MakeXYZ(10, 0, 0)), relief->FindVertex(MakeXYZ(10, 10, 0)));
  inner->Faces.pop_back();
  EXPECT_TRUE(relief->CheckGeometry());
  // Looked up again by the edge's direction: the one edge object runs one way, so only the first
  // face using it that way is found.
  EXPECT_EQ(inner->Faces, std::vector<TFace*>{relief->FindFace(inner->v1, inner->v2)});

  // This vertex is destroyed before relief, so v1 has to be put back before the test ends. A
  // foreign end fails the check, while the lost face link above was refilled.
  TMyVertex stranger(MakeXYZ(50, 50, 0), kVertexFree);
  TMyVertex* own = inner->v1;
  inner->v1 = &stranger;
  EXPECT_FALSE(relief->CheckGeometry());
  inner->v1 = own;
  EXPECT_TRUE(relief->CheckGeometry());
}

TEST(BodyRepair, InsideOutBuildingsAreTurnedBack) {
  bodytest::RecordedMessages messages;
  auto house = bodytest::MakeBuilding(0, 0, 10, 6, 0, 3);
  EXPECT_TRUE(house->CheckCCW());
  EXPECT_TRUE(house->CheckCCWProc().messages.empty());

  // Turn it inside out: clockwise outline, side faces facing in.
  std::reverse(house->DownVertsBound.begin(), house->DownVertsBound.end());
  // Outline and side faces are turned together, so that the two agree with each other and are both
  // the wrong way round.
  for (const auto& f : house->Faces) {
    if (f->tip == kFaceSide) f->InvertNormal();
  }
  EXPECT_FALSE(house->CheckCCW());
  EXPECT_EQ(house->CheckCCWProc().messages, std::vector<std::string>{"bad body"});
  EXPECT_TRUE(messages.Messages().empty()) << "the model tells nothing itself";
  house->InvertWalls();
  EXPECT_TRUE(house->CheckCCW());
  EXPECT_POINT_NEAR(house->Walls.front()->Normal, MakeXYZ(0, -1, 0), 1e-12);

  TBody road(kBodyRoad);
  EXPECT_TRUE(road.CheckCCW());
}

TEST(BodyRepair, AVertexCanGoWhenItsNeighboursAreAsHigh) {
  auto relief = bodytest::MakeReliefGrid(
      2, 2, 10, [](double x, double y) { return x == 20 && y == 20 ? 1.0 : 0.3 * (x == 10 && y == 10); });
  TMyVertex* centre = relief->FindVertex(MakeXYZ(10, 10, 0.3));
  ASSERT_NE(centre, nullptr);
  // Its neighbours lie 0.3 m lower, one corner 0.7 m higher.
  EXPECT_FALSE(centre->CanSimplify(0.5));
  EXPECT_TRUE(centre->CanSimplify(0.75));
  EXPECT_TRUE(centre->CanSimplify(-0.75)) << "the tolerance counts by its size";
  // Without neighbours there is no height to compare, so even a zero tolerance passes.
  TMyVertex lonely(MakeXYZ(0, 0, 0), kVertexFree);
  EXPECT_TRUE(lonely.CanSimplify(0));
}

}  // namespace
