// The flat layout of a mesh for the plane section walks: a section walked over it is the section
// walked over the mesh objects point for point, on the planes where the walk turns from one rule
// to the other (along grid lines and diagonals, where it goes along edges and round vertices; on
// terraces, where whole faces lie in a level plane; and just inside and outside the crossing
// tolerance of a vertex), and a mesh that leads outside its face list is not laid out.

#include "world/bodies/SectionMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "world/Architect.h"
#include "world/TracingFixtures.h"
#include "world/bodies/Body.h"
#include "world/bodies/FaceIndex.h"
#include "world/bodies/MeshElements.h"

namespace {

constexpr int kSquares = 10;
constexpr double kSide = 100;
constexpr double kStep = kSide / kSquares;

// Rolling ground with terraces: over part of the plan the heights are whole metres, so that whole
// faces and their edges lie in level planes.
double TerracedGround(double x, double y) {
  const double h = 4 * std::sin(x / 17) * std::cos(y / 23) + 0.05 * x;
  return x < 50 ? std::round(h) : h;
}

std::vector<std::array<TXYZ, 3>> WalkTurningPlanes(std::mt19937& random, const TBody& relief) {
  std::vector<std::array<TXYZ, 3>> planes;
  for (int k = 0; k <= kSquares; ++k) {
    const double c = k * kStep;
    // Vertical along the grid lines and along the squares' diagonals (the faces' shared edges).
    planes.push_back({MakeXYZ(c, 0, 0), MakeXYZ(c, 1, 0), MakeXYZ(c, 0, 1)});
    planes.push_back({MakeXYZ(0, c, 0), MakeXYZ(1, c, 0), MakeXYZ(0, c, 1)});
    planes.push_back({MakeXYZ(c, 0, 0), MakeXYZ(c + 1, 1, 0), MakeXYZ(c, 0, 1)});
    planes.push_back({MakeXYZ(0, c, 0), MakeXYZ(1, c + 1, 0), MakeXYZ(0, c, 1)});
  }
  for (int h = -4; h <= 5; ++h) {
    // Level at the terraces' heights.
    planes.push_back({MakeXYZ(0, 0, h), MakeXYZ(1, 0, h), MakeXYZ(0, 1, h)});
  }
  std::uniform_real_distribution<double> plan(-10, 110);
  std::uniform_real_distribution<double> height(-8, 8);
  for (int i = 0; i < 40; ++i) {
    const TXYZ a = MakeXYZ(plan(random), plan(random), height(random));
    const TXYZ b = MakeXYZ(plan(random), plan(random), height(random));
    planes.push_back({a, b, MakeXYZ(a.x, a.y, a.z + 100)});
    planes.push_back({a, b, MakeXYZ(a.x + 3, a.y - 7, a.z + 10)});
  }
  for (std::size_t k = 0; k < relief.Verts.size(); k += 7) {
    const TXYZ v = relief.Verts[k]->pnt;
    planes.push_back({v, MakeXYZ(v.x + 11, v.y + 4, v.z), MakeXYZ(v.x, v.y, v.z + 50)});
    // The plane value at v is 0.0009 and 0.0011 (the plane's normal has length 1 here).
    for (const double off : {0.0009, 0.0011}) {
      const TXYZ p = MakeXYZ(v.x, v.y, v.z - off);
      planes.push_back({p, MakeXYZ(p.x + 1, p.y, p.z), MakeXYZ(p.x, p.y + 1, p.z)});
    }
  }
  return planes;
}

bool SameBits(const TAAXYZ& a, const TAAXYZ& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (a[k].size() != b[k].size()) return false;
    if (!a[k].empty() && std::memcmp(a[k].data(), b[k].data(), a[k].size() * sizeof(TXYZ)) != 0) return false;
  }
  return true;
}

// The terraced relief as a closed block or as a framed surface.
TBody* TerracedRelief(TWorld& world, bool framed) {
  return framed ? tracetest::AddFramedRelief(world, 0, 0, kSide, kSide, kSquares, kSquares, TerracedGround)
                : tracetest::AddReliefBlock(world, 0, 0, kSide, kSide, kSquares, kSquares, -20, TerracedGround);
}

std::vector<const TFace*> FacesOf(const TBody& body) {
  std::vector<const TFace*> faces;
  for (const auto& f : body.Faces) faces.push_back(f.get());
  return faces;
}

}  // namespace

TEST(SectionMesh, SectionsWalkedOverTheLayoutEqualTheWalksOverTheObjects) {
  std::size_t polylines = 0, points = 0;
  for (const bool framed : {false, true}) {
    SCOPED_TRACE(framed);
    std::mt19937 random(framed ? 5 : 6);
    TWorld world;
    TBody* relief = TerracedRelief(world, framed);
    ASSERT_NE(TFaceIndex(FacesOf(*relief)).SectionMesh(), nullptr);
    const auto planes = WalkTurningPlanes(random, *relief);
    std::vector<TAAXYZ> overObjects;
    for (const auto& p : planes) overObjects.push_back(relief->CutByPlane(p[0], p[1], p[2]));
    relief->BuildFaceIndex();
    ASSERT_TRUE(relief->HasFaceIndex());
    for (std::size_t i = 0; i < planes.size(); ++i) {
      const TAAXYZ overLayout = relief->CutByPlane(planes[i][0], planes[i][1], planes[i][2]);
      ASSERT_TRUE(SameBits(overLayout, overObjects[i])) << "plane " << i;
      polylines += overLayout.size();
      for (const TAXYZ& p : overLayout) points += p.size();
    }
  }
  EXPECT_GT(polylines, 300u);
  EXPECT_GT(points, 10000u);
}

TEST(SectionMesh, AMeshLeadingOutsideItsFaceListIsNotLaidOut) {
  TWorld world;
  TBody* relief = tracetest::AddReliefBlock(world, 0, 0, kSide, kSide, kSquares, kSquares, -20, TerracedGround);
  std::vector<const TFace*> faces = FacesOf(*relief);
  EXPECT_NE(TSectionMesh::Make(faces), nullptr);
  // Without its last face, that face's edges and vertices lead to a face outside the list.
  faces.pop_back();
  EXPECT_EQ(TSectionMesh::Make(faces), nullptr);
  EXPECT_EQ(TFaceIndex(faces).SectionMesh(), nullptr);
}

namespace {

// The planes of the walks, and level planes just inside and just outside the crossing tolerance
// of the terraces, where whole faces lie within it.
std::vector<std::array<TXYZ, 3>> NearPlaneCases(std::mt19937& random, const TBody& relief) {
  auto planes = WalkTurningPlanes(random, relief);
  for (int h = -4; h <= 5; ++h) {
    for (const double off : {-0.0021, -0.0019, -0.0011, -0.0009, 0.0009, 0.0011, 0.0019, 0.0021}) {
      const double z = h + off;
      planes.push_back({MakeXYZ(0, 0, z), MakeXYZ(1, 0, z), MakeXYZ(0, 1, z)});
    }
  }
  return planes;
}

bool Holds(const std::vector<int>& sorted, int position) {
  return std::binary_search(sorted.begin(), sorted.end(), position);
}

}  // namespace

// The faces near a plane found from the plane values of the vertices: every face whose vertex
// values come within the tolerance and none whose values all lie beyond it on one side, each
// among the box tree's candidates, ascending; the section walked from them is the walk from the
// tree's candidates and from the whole list, point for point.
TEST(SectionMesh, FacesNearAPlaneByVertexValuesStartTheSameWalksAsTheBoxTreeAndTheWholeList) {
  constexpr double kTolerance = 0.002;
  std::size_t polylines = 0, fewer = 0, withinOnly = 0;
  for (const bool framed : {false, true}) {
    SCOPED_TRACE(framed);
    std::mt19937 random(framed ? 7 : 8);
    TWorld world;
    TBody* relief = TerracedRelief(world, framed);
    const std::vector<const TFace*> faces = FacesOf(*relief);
    const TFaceIndex index(faces);
    const TSectionMesh* mesh = index.SectionMesh();
    ASSERT_NE(mesh, nullptr);
    std::vector<int> everyFace(faces.size());
    for (std::size_t i = 0; i < faces.size(); ++i) everyFace[i] = static_cast<int>(i);
    const auto planes = NearPlaneCases(random, *relief);
    for (std::size_t i = 0; i < planes.size(); ++i) {
      SCOPED_TRACE(i);
      const TWalkPlane plane = WalkPlaneByPoints(planes[i][0], planes[i][1], planes[i][2]);
      std::vector<int> byVertices{-1};
      std::vector<int> byBoxes;
      ASSERT_TRUE(mesh->NearPlane(plane.a, plane.b, plane.c, plane.d, kTolerance, byVertices));
      index.NearPlane(plane.a, plane.b, plane.c, plane.d, kTolerance, byBoxes);
      ASSERT_TRUE(std::is_sorted(byVertices.begin(), byVertices.end()));
      ASSERT_EQ(std::adjacent_find(byVertices.begin(), byVertices.end()), byVertices.end());
      ASSERT_TRUE(std::includes(byBoxes.begin(), byBoxes.end(), byVertices.begin(), byVertices.end()));
      fewer += byVertices.size() < byBoxes.size() ? 1 : 0;
      const double scale = std::sqrt(plane.a * plane.a + plane.b * plane.b + plane.c * plane.c);
      for (std::size_t f = 0; f < faces.size(); ++f) {
        double lo = INFINITY, hi = -INFINITY;
        for (const TFaceNode& node : faces[f]->Nodes) {
          const TXYZ& p = node.v->pnt;
          const double value = plane.a * p.x + plane.b * p.y + plane.c * p.z + plane.d;
          lo = std::min(lo, value);
          hi = std::max(hi, value);
        }
        // Clear of the rounding at the tolerance's border.
        const double margin = 1e-9 * scale;
        if (lo < kTolerance - margin && hi > -kTolerance + margin) {
          EXPECT_TRUE(Holds(byVertices, static_cast<int>(f))) << "face " << f;
          withinOnly += (lo > 0 || hi < 0) ? 1 : 0;
        }
        if (lo > kTolerance + margin || hi < -kTolerance - margin) {
          EXPECT_FALSE(Holds(byVertices, static_cast<int>(f))) << "face " << f;
        }
      }
      const TAAXYZ walked = mesh->Cut(plane, byVertices);
      ASSERT_TRUE(SameBits(walked, mesh->Cut(plane, byBoxes)));
      ASSERT_TRUE(SameBits(walked, mesh->Cut(plane, everyFace)));
      polylines += walked.size();
    }
  }
  EXPECT_GT(polylines, 300u);
  EXPECT_GT(fewer, 100u) << "the vertex values must take fewer faces than the boxes on many planes";
  EXPECT_GT(withinOnly, 50u) << "faces that only come within the tolerance must be met";
}

// A vertex that is not a finite point, and a mesh of more faces than the scan is for, leave the
// question to the box tree.
TEST(SectionMesh, NearPlaneIsLeftUnansweredOffTheFiniteNumbersAndForLargeMeshes) {
  struct TCase {
    int squares;
    bool notFinite;
    bool answered;
  };
  // A block of n x n squares has 4 n^2 + 8 n faces: 480 for 10, 1 440 for 18, 1 596 for 19.
  const TCase cases[] = {{10, false, true}, {10, true, false}, {18, false, true}, {19, false, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.squares);
    TWorld world;
    TBody* relief = tracetest::AddReliefBlock(world, 0, 0, kSide, kSide, c.squares, c.squares, -20, TerracedGround);
    if (c.notFinite) relief->Verts[5]->pnt.z = NAN;
    const std::unique_ptr<TSectionMesh> mesh = TSectionMesh::Make(FacesOf(*relief));
    ASSERT_NE(mesh, nullptr);
    std::vector<int> out{42};
    EXPECT_EQ(mesh->NearPlane(1, 0, 0, -50.5, 0.002, out), c.answered);
    if (!c.answered) EXPECT_EQ(out, std::vector<int>{42});
    if (c.answered) EXPECT_GT(out.size(), 10u);
  }
}
