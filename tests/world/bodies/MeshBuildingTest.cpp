/*
 * Checks the find-or-create functions for mesh vertices, edges and faces against the rules a mesh
 * can be given. A test takes a TMeshLists from its TestMesh, adds elements through it and then
 * looks at the mesh's own vectors. The tests on edge choice and repeated vertices run once for
 * each row of kRules. The two comparison tests build a pair of meshes from the same input, one by
 * the plain search and one through an index or join table, and require equal results.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "core/CommonFunctions.h"
#include "world/bodies/MeshBuilding.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/MeshIndex.h"

namespace {

// A mesh's own lists with the rules under test.
struct TestMesh {
  std::vector<std::unique_ptr<TMyVertex>> verts;
  std::vector<std::unique_ptr<TEdge>> edges;
  std::vector<std::unique_ptr<TFace>> faces;
  TMyVertex owner;

  // The result holds pointers into this mesh, so the mesh must outlive it. A test that needs an
  // index or joins sets them afterwards on its own copy.
  TMeshLists Lists(bool newestEdgeWins, bool refuseRepeated, bool withOwner) {
    return {&verts, &edges, &faces, withOwner ? &owner : nullptr, nullptr, newestEdgeWins, refuseRepeated};
  }
};

struct RulesCase {
  const char* name;
  bool newestEdgeWins;
  bool refuseRepeated;
  bool withOwner;
};

constexpr RulesCase kRules[] = {
    {"body", true, true, true},
    {"polygon object", false, false, true},
    {"loose mesh", false, false, false},
};

TEST(MeshBuilding, SeveralEdgesOfOnePairAreChosenByTheMeshsRule) {
  for (const RulesCase& c : kRules) {
    SCOPED_TRACE(c.name);
    TestMesh mesh;
    const TMeshLists lists = mesh.Lists(c.newestEdgeWins, c.refuseRepeated, c.withOwner);
    TMyVertex* a = AddMeshVertex(lists, MakeXYZ(0, 0, 0), kVertexFree, true);
    TMyVertex* b = AddMeshVertex(lists, MakeXYZ(1, 0, 0), kVertexFree, true);
    TEdge* first = AddMeshEdge(lists, a, b, kEdgeInterior);
    // A second edge of the same pair, as a broken mesh may hold one.
    mesh.edges.push_back(std::make_unique<TEdge>(b, a, kEdgeInterior));
    // This edge runs from b to a while the first runs from a to b, so a match must not depend on
    // direction.
    TEdge* second = mesh.edges.back().get();
    // The push above bypasses AddMeshEdge, so both ends have to be told of the edge by hand; a
    // search through the vertices' lists would not meet it otherwise.
    a->Edges.push_back(second);
    b->Edges.push_back(second);
    if (c.withOwner) second->Bodyes.push_back(&mesh.owner);

    // Asking with another kind shows two things at once: which of the two edges is chosen, and
    // that the chosen one takes the new kind instead of a third edge being made.
    TEdge* found = AddMeshEdge(lists, a, b, kEdgeFeature);
    EXPECT_EQ(found, c.newestEdgeWins ? second : first);
    EXPECT_EQ(found->tip, kEdgeFeature);
    EXPECT_EQ(mesh.edges.size(), 2U);
    // The owner is listed once even where the first edge is the one found again.
    EXPECT_EQ(first->Bodyes.size(), c.withOwner ? 1U : 0U);
  }
}

TEST(MeshBuilding, AFaceOverARepeatedVertexIsRefusedByABodyOnly) {
  for (const RulesCase& c : kRules) {
    SCOPED_TRACE(c.name);
    TestMesh mesh;
    const TMeshLists lists = mesh.Lists(c.newestEdgeWins, c.refuseRepeated, c.withOwner);
    TMyVertex* a = AddMeshVertex(lists, MakeXYZ(0, 0, 0), kVertexFree, true);
    TMyVertex* b = AddMeshVertex(lists, MakeXYZ(1, 0, 0), kVertexFree, true);
    // The corners a, a, b enclose no area. With refuseRepeated the call returns null and stores
    // nothing; without it the face is made all the same.
    TFace* f = AddMeshFace(lists, a, a, b, kFaceTop);
    EXPECT_EQ(f == nullptr, c.refuseRepeated);
    EXPECT_EQ(mesh.faces.size(), c.refuseRepeated ? 0U : 1U);
  }
}

TEST(MeshBuilding, AFaceOfAnotherMeshOverTheSameVerticesIsNotFound) {
  TestMesh mesh;
  TestMesh other;
  const TMeshLists lists = mesh.Lists(false, false, true);
  // These lists share the vertices and edges of the first mesh but store faces in the other one,
  // so the foreign face hangs on the very vertices the next call searches.
  const TMeshLists otherLists{&mesh.verts, &mesh.edges, &other.faces, &mesh.owner, nullptr, false, false};
  TMyVertex* a = AddMeshVertex(lists, MakeXYZ(0, 0, 0), kVertexFree, true);
  TMyVertex* b = AddMeshVertex(lists, MakeXYZ(1, 0, 0), kVertexFree, true);
  TMyVertex* c = AddMeshVertex(lists, MakeXYZ(0, 1, 0), kVertexFree, true);
  TFace* foreign = AddMeshFace(otherLists, a, b, c, kFaceTop);
  // b, c, a is the cycle a, b, c from another start, so only membership in the mesh's own face
  // list tells the two faces apart.
  TFace* own = AddMeshFace(lists, b, c, a, kFaceSide);
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, foreign);
  EXPECT_EQ(own->tip, kFaceSide);
  // A third start of the same cycle finds the mesh's own face again, though another kind is asked
  // for.
  EXPECT_EQ(AddMeshFace(lists, c, a, b, kFaceTop), own);
}

TEST(MeshBuilding, TheIndexAnswersWhatTheScanAnswers) {
  TestMesh scanned;
  TestMesh indexed;
  TMeshVertexIndex index({});
  TMeshLists scanLists = scanned.Lists(true, true, true);
  TMeshLists indexLists = indexed.Lists(true, true, true);
  indexLists.Index = &index;
  // Neighbouring points lie a millimetre or so apart, so whether a point joins an earlier vertex
  // can depend on which vertices were kept before it. Their order is part of the test.
  const TXYZ points[] = {{0, 0, 0}, {0.0009, 0, 0}, {0.0015, 0, 0}, {0.002, 0.0005, 0}, {5, 5, 5}, {5, 5.0011, 5}};
  for (const TXYZ& p : points) {
    const TMyVertex* s = AddMeshVertex(scanLists, p, kVertexFree, true);
    const TMyVertex* i = AddMeshVertex(indexLists, p, kVertexFree, true);
    // Coordinates are compared, not pointers, because the two vertices belong to different meshes.
    EXPECT_EQ(s->pnt.x, i->pnt.x);
    EXPECT_EQ(s->pnt.y, i->pnt.y);
  }
  EXPECT_EQ(scanned.verts.size(), indexed.verts.size());
  // Both searches run over the same mesh here, so they must return the very same vertex.
  EXPECT_EQ(FindMeshVertex(indexed.verts, &index, MakeXYZ(0.0012, 0, 0)),
            FindMeshVertex(indexed.verts, nullptr, MakeXYZ(0.0012, 0, 0)));
}

// The positions in the mesh's lists of everything a find-or-create decides: the edges' ends and
// kinds, the faces' corners, edges and kinds, and each vertex's and edge's own lists of links.
std::vector<int> MeshShape(const TestMesh& mesh) {
  // Turns a pointer into its position in the list, or -1 when the list does not hold it, which
  // makes two separate meshes comparable.
  const auto at = [](const auto& list, const void* element) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].get() == element) return static_cast<int>(i);
    }
    return -1;
  };
  std::vector<int> shape{static_cast<int>(mesh.verts.size()), static_cast<int>(mesh.edges.size()),
                         static_cast<int>(mesh.faces.size())};
  for (const auto& e : mesh.edges) {
    // The ends go in as v1, then v2, so an edge stored in the opposite direction gives a different
    // shape.
    shape.insert(shape.end(), {at(mesh.verts, e->v1), at(mesh.verts, e->v2), e->tip});
    for (const TFace* f : e->Faces) shape.push_back(at(mesh.faces, f));
  }
  for (const auto& f : mesh.faces) {
    for (int i = 0; i < 3; ++i) shape.insert(shape.end(), {at(mesh.verts, f->Nodes[i].v), at(mesh.edges, f->Ribs[i].e)});
    shape.push_back(f->tip);
  }
  for (const auto& v : mesh.verts) {
    for (const TEdge* e : v->Edges) shape.push_back(at(mesh.edges, e));
    // -2 and -3 close the two lists of a vertex. Neither can be a position or the -1 of a failed
    // search, so a link moved to a neighbouring list changes the result.
    shape.push_back(-2);
    for (const TFace* f : v->Faces) shape.push_back(at(mesh.faces, f));
    shape.push_back(-3);
  }
  return shape;
}

// Random edges and faces over a few vertices, so that pairs and cycles come again in either
// direction and from every start, with repeated vertices: built once by walking the vertices'
// lists and once through the joins, the two meshes are the same element for element.
TEST(MeshBuilding, TheJoinsAnswerWhatTheWalkAnswers) {
  for (const RulesCase& c : kRules) {
    SCOPED_TRACE(c.name);
    // The seed fixes the sequence, and the trace below names it when a comparison fails.
    for (unsigned seed = 1; seed <= 40; ++seed) {
      SCOPED_TRACE(seed);
      TestMesh walked;
      TestMesh joined;
      TMeshJoins joins(4, 4);  // grows as the mesh does
      const TMeshLists walkLists = walked.Lists(c.newestEdgeWins, c.refuseRepeated, c.withOwner);
      TMeshLists joinLists = joined.Lists(c.newestEdgeWins, c.refuseRepeated, c.withOwner);
      joinLists.Joins = &joins;
      constexpr int kVertices = 7;
      for (int i = 0; i < kVertices; ++i) {
        // The x of each vertex is its number, so all seven differ and vertex i sits at position i
        // in both meshes.
        AddMeshVertex(walkLists, MakeXYZ(i, i % 3, 0), kVertexFree, false);
        AddMeshVertex(joinLists, MakeXYZ(i, i % 3, 0), kVertexFree, false);
      }
      std::mt19937 random(seed);
      std::uniform_int_distribution<int> vertex(0, kVertices - 1);
      std::uniform_int_distribution<int> kind(0, 4);
      // Steps 0, 3, 6 and so on add edges: 20 edges and 40 faces. Seven vertices have only 21
      // pairs, so repeats are certain.
      for (int step = 0; step < 60; ++step) {
        const int a = vertex(random);
        const int b = vertex(random);
        const int d = vertex(random);
        const auto tip = static_cast<std::uint8_t>(kind(random));
        // The same number gives each mesh its own vertex; passing one mesh's vertex to the other
        // would link the two together.
        const auto w = [&](int i) { return walked.verts[static_cast<std::size_t>(i)].get(); };
        const auto j = [&](int i) { return joined.verts[static_cast<std::size_t>(i)].get(); };
        if (step % 3 == 0) {
          AddMeshEdge(walkLists, w(a), w(b), tip);
          AddMeshEdge(joinLists, j(a), j(b), tip);
        } else {
          AddMeshFace(walkLists, w(a), w(b), w(d), tip);
          AddMeshFace(joinLists, j(a), j(b), j(d), tip);
        }
      }
      EXPECT_EQ(MeshShape(joined), MeshShape(walked));
    }
  }
}

}  // namespace
