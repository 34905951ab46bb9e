// The flat layout of a mesh for the plane section walks: a section walked over it is the section
// walked over the mesh objects point for point, on the planes where the walk turns from one rule
// to the other (along grid lines and diagonals, where it goes along edges and round vertices; on
// terraces, where whole faces lie in a level plane; and just inside and outside the crossing
// tolerance of a vertex), and a mesh that leads outside its face list is not laid out.

#include "world/bodies/SectionMesh.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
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
    TBody* relief = framed ? tracetest::AddFramedRelief(world, 0, 0, kSide, kSide, kSquares, kSquares, TerracedGround)
                           : tracetest::AddReliefBlock(world, 0, 0, kSide, kSide, kSquares, kSquares, -20,
                                                       TerracedGround);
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
