// The face index of the segment questions: on seeded random meshes and segments the indexed
// questions give exactly the scan's answers (the same nearest face, the earliest among equal
// distances, and the same crossing lists in the same order), and every change of the mesh drops
// the index. Plane sections started from the index are those of the whole face list.

#include "world/bodies/FaceIndex.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "world/Architect.h"
#include "world/TracingFixtures.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/queries/OnLineResult.h"
#include "world/queries/WorldQueries.h"

namespace {

// Everything the questions answer for one segment, read from the body and from the world.
struct Answers {
  bool front = false, back = false, object = false, world = false, relief = false;
  TXYZ frontPoint, backPoint, objectPoint, worldPoint, reliefPoint;
  const TFace* frontFace = nullptr;
  const TFace* backFace = nullptr;
  const TWorldBasis* objectHit = nullptr;
  const TFace* worldFace = nullptr;
  std::vector<const TFace*> crossings;
  std::vector<double> distances;
  std::vector<const TFace*> forestCrossings;
  double g = 0;
  bool operator==(const Answers&) const = default;
};

Answers Ask(const TWorld& world, const TBody& body, const TXYZ& a, const TXYZ& b) {
  Answers x;
  TFace* face = nullptr;
  TWall* wall = nullptr;
  x.front = body.HasFrontIntersect(a, b, x.frontPoint, face, wall);
  x.frontFace = face;
  x.back = body.HasBackIntersect(a, b, x.backPoint, face, wall);
  x.backFace = face;
  TWorldBasis* hit = nullptr;
  x.object = body.HasObjectFrontIntersect(a, b, x.objectPoint, hit);
  x.objectHit = hit;
  TBody* worldBody = nullptr;
  x.world = TWorldQueries(world).CheckBodyOnLine(a, b, x.worldPoint, worldBody, face);
  x.worldFace = face;
  x.relief = TWorldQueries(world).CheckReliefOnLine(a, b, x.reliefPoint);
  for (const TOnLineResult& c : TWorldQueries(world).CheckBodiesOnLine(a, b)) {
    x.crossings.push_back(c.Face);
    x.distances.push_back(c.DistToBeg);
  }
  for (const TOnLineResult& c : TWorldQueries(world).CheckForestsOnLine(a, b))
    x.forestCrossings.push_back(c.Face);
  if (world.Relief != nullptr) x.g = world.Relief->GetGBySegment(a, b);
  return x;
}

// A relief of random heights, a soup of random triangles over it, a layer of coplanar
// overlapping triangles (equal distances) and a forest strip of random triangles.
struct RandomScene {
  explicit RandomScene(unsigned seed) : random(seed) {
    std::uniform_real_distribution<double> bump(-3, 3);
    relief = tracetest::AddReliefBlock(world, 0, 0, 100, 100, 12, 12, -20,
                                       [&](double, double) { return bump(random); });
    int k = 0;
    for (const auto& f : relief->Faces) f->Gval = (k++ % 4) / 3.0;
    soup = AddSoup(kBodyBuilding, 220, 4, 25);
    forest = AddSoup(kBodyForest, 160, 0, 15);
    // Coplanar triangles that overlap: a segment through them meets several at one distance.
    std::uniform_real_distribution<double> plan(10, 90);
    for (int i = 0; i < 60; ++i) {
      const double x = plan(random), y = plan(random);
      soup->AddFace(MakeXYZ(x, y, 12), MakeXYZ(x + 9, y + 1, 12), MakeXYZ(x + 2, y + 8, 12), kFaceSide);
    }
    soup->UpdateGeometry(true);
    forest->UpdateGeometry(true);
  }

  TBody* AddSoup(std::uint8_t tip, int count, double zMin, double zMax) {
    auto body = std::make_unique<TBody>(tip);
    std::uniform_real_distribution<double> plan(-5, 105);
    std::uniform_real_distribution<double> size(-12, 12);
    std::uniform_real_distribution<double> height(zMin, zMax);
    for (int i = 0; i < count; ++i) {
      const TXYZ a = MakeXYZ(plan(random), plan(random), height(random));
      const TXYZ b = MakeXYZ(a.x + size(random), a.y + size(random), height(random));
      const TXYZ c = MakeXYZ(a.x + size(random), a.y + size(random), height(random));
      body->AddFace(a, b, c, kFaceSide);
    }
    return world.AddBody(std::move(body), false);
  }

  std::vector<std::pair<TXYZ, TXYZ>> Segments(int count) {
    std::uniform_real_distribution<double> plan(-20, 120);
    std::uniform_real_distribution<double> height(-25, 40);
    std::uniform_int_distribution<int> kind(0, 3);
    std::vector<std::pair<TXYZ, TXYZ>> segments;
    for (int i = 0; i < count; ++i) {
      TXYZ a = MakeXYZ(plan(random), plan(random), height(random));
      TXYZ b = MakeXYZ(plan(random), plan(random), height(random));
      switch (kind(random)) {
        case 0:  // a ground probe: straight down
          b = MakeXYZ(a.x, a.y, a.z - 200);
          break;
        case 1:  // along a grid line of the relief
          a.y = b.y = 100.0 / 12 * (i % 13);
          break;
        case 2:  // short
          b = MakeXYZ(a.x + 0.3, a.y - 0.2, a.z - 1);
          break;
        default:
          break;
      }
      segments.emplace_back(a, b);
    }
    return segments;
  }

  std::mt19937 random;
  TWorld world;
  TBody* relief = nullptr;
  TBody* soup = nullptr;
  TBody* forest = nullptr;
};

}  // namespace

TEST(FaceIndex, IndexedQuestionsGiveTheScansAnswers) {
  int hits = 0, ties = 0;
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    RandomScene scene(seed);
    const auto segments = scene.Segments(400);
    for (TBody* body : {scene.relief, scene.soup, scene.forest}) {
      std::vector<Answers> scanned;
      for (const auto& [a, b] : segments) scanned.push_back(Ask(scene.world, *body, a, b));
      scene.world.BuildFaceIndexes();
      ASSERT_TRUE(body->HasFaceIndex());
      for (std::size_t i = 0; i < segments.size(); ++i) {
        const Answers indexed = Ask(scene.world, *body, segments[i].first, segments[i].second);
        EXPECT_TRUE(indexed == scanned[i]) << "segment " << i;
        hits += scanned[i].front ? 1 : 0;
        for (std::size_t k = 1; k < scanned[i].distances.size(); ++k)
          ties += scanned[i].distances[k] == scanned[i].distances[k - 1] ? 1 : 0;
      }
      for (const auto& b : scene.world.WBodyes) b->DropFaceIndex();
    }
  }
  EXPECT_GT(hits, 500) << "the scenes must be crossed";
  EXPECT_GT(ties, 10) << "equal distances must occur";
}

// Every face a segment crosses, or passes within a millimetre of its boundary (the boundary hits
// of HasObjectIntersect), is a candidate, for segments of every slope over, through and under the
// soup and the relief, and segments grazing the faces' heights.
TEST(FaceIndex, EveryCrossedFaceIsACandidateInListOrder) {
  RandomScene scene(7);
  int crossed = 0, boundary = 0;
  for (TBody* body : {scene.soup, scene.relief}) {
    std::vector<const TFace*> faces;
    for (const auto& f : body->Faces) faces.push_back(f.get());
    const TFaceIndex index(faces);
    std::vector<int> candidates;
    std::vector<std::pair<TXYZ, TXYZ>> segments = scene.Segments(500);
    // Nearly level segments at a face corner's height, a hair above and below it.
    std::uniform_real_distribution<double> plan(-20, 120);
    for (std::size_t i = 0; i < faces.size(); i += 3) {
      const double z = faces[i]->Nodes[i % 3].v->pnt.z;
      for (const double off : {-2e-3, -1e-9, 0.0, 1e-9, 2e-3}) {
        segments.emplace_back(MakeXYZ(plan(scene.random), plan(scene.random), z + off),
                              MakeXYZ(plan(scene.random), plan(scene.random), z + off + 1e-3));
      }
    }
    for (const auto& [a, b] : segments) {
      index.Candidates(a, b, candidates);
      EXPECT_TRUE(std::is_sorted(candidates.begin(), candidates.end()));
      EXPECT_EQ(std::adjacent_find(candidates.begin(), candidates.end()), candidates.end());
      for (std::size_t i = 0; i < faces.size(); ++i) {
        TXYZ x;
        TWorldBasis* hit = nullptr;
        const bool crosses = faces[i]->HasIntersect(a, b, x);
        const bool touches = !crosses && const_cast<TFace*>(faces[i])->HasObjectIntersect(a, b, x, hit);
        if (!crosses && !touches) continue;
        crossed += crosses ? 1 : 0;
        boundary += touches ? 1 : 0;
        EXPECT_TRUE(std::binary_search(candidates.begin(), candidates.end(), static_cast<int>(i)))
            << "face " << i << " is met but not a candidate";
      }
    }
  }
  EXPECT_GT(crossed, 1000);
  EXPECT_GT(boundary, 0);
  std::vector<const TFace*> faces;
  for (const auto& f : scene.soup->Faces) faces.push_back(f.get());
  const TFaceIndex index(faces);
  std::vector<int> candidates;
  // A ground probe looks at a handful of faces, not the whole list.
  index.Candidates(MakeXYZ(50, 50, 40), MakeXYZ(50, 50, -40), candidates);
  EXPECT_LT(candidates.size(), faces.size() / 4);
  // A segment passing over every face of the soup, or under it, takes none of them; one coming
  // down into it takes some.
  index.Candidates(MakeXYZ(-5, -5, 26), MakeXYZ(105, 105, 27), candidates);
  EXPECT_TRUE(candidates.empty()) << candidates.size();
  index.Candidates(MakeXYZ(-5, 105, -1), MakeXYZ(105, -5, -2), candidates);
  EXPECT_TRUE(candidates.empty()) << candidates.size();
  index.Candidates(MakeXYZ(-5, -5, 40), MakeXYZ(105, 105, 10), candidates);
  EXPECT_FALSE(candidates.empty());
}

// A segment passing a hair above a face's highest corner, nearly level, meets the face at that
// corner as a boundary hit (within a millimetre of the node): the face is its candidate though
// the segment stays above every face of the cell, and one passing a centimetre above is not.
TEST(FaceIndex, ABoundaryHitAHairAboveTheHighestCornerIsACandidate) {
  // Upright triangles in the plane x = 50, their highest corner at 10 m, in a row along y.
  TBody row(kBodyScreen);
  for (int k = 0; k < 200; ++k) {
    const double y = 2.0 * k;
    ASSERT_NE(row.AddFace(MakeXYZ(50, y, 0), MakeXYZ(50, y + 1, 0), MakeXYZ(50, y + 0.5, 10), kFaceSide),
              nullptr);
  }
  std::vector<const TFace*> faces;
  for (const auto& f : row.Faces) faces.push_back(f.get());
  TFace* top = row.Faces[100].get();
  const TFaceIndex index(faces);
  const struct {
    double above;
    bool hit;
  } cases[] = {{0.5e-3, true}, {0.9e-3, true}, {1e-2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.above);
    // Across the plane through the top corner of face 100, rising a micrometre over 20 m.
    const TXYZ a = MakeXYZ(40, 200.5, 10 + c.above);
    const TXYZ b = MakeXYZ(60, 200.5, 10 + c.above + 1e-6);
    TXYZ x;
    TWorldBasis* hit = nullptr;
    ASSERT_EQ(top->HasObjectIntersect(a, b, x, hit), c.hit);
    std::vector<int> candidates;
    index.Candidates(a, b, candidates);
    if (c.hit) EXPECT_TRUE(std::binary_search(candidates.begin(), candidates.end(), 100));
    if (!c.hit) EXPECT_TRUE(candidates.empty()) << candidates.size();
  }
}

TEST(FaceIndex, SegmentsThatCannotBeWalkedTakeEveryFace) {
  RandomScene scene(8);
  std::vector<const TFace*> faces;
  for (const auto& f : scene.soup->Faces) faces.push_back(f.get());
  const TFaceIndex index(faces);
  std::vector<int> candidates;
  index.Candidates(MakeXYZ(NAN, 1, 1), MakeXYZ(5, 5, 5), candidates);
  EXPECT_EQ(candidates.size(), faces.size());
  index.Candidates(MakeXYZ(1e9, 1e9, 0), MakeXYZ(2e9, 2e9, 0), candidates);
  EXPECT_TRUE(candidates.empty()) << "far away from every face";
  const TFaceIndex empty({});
  empty.Candidates(MakeXYZ(0, 0, 0), MakeXYZ(1, 1, 1), candidates);
  EXPECT_TRUE(candidates.empty());
}

TEST(FaceIndex, EveryChangeOfTheMeshDropsTheIndex) {
  RandomScene scene(9);
  TBody& soup = *scene.soup;
  const TXYZ above = MakeXYZ(200, 200, 50);
  const TXYZ below = MakeXYZ(200, 200, -50);
  soup.BuildFaceIndex();
  ASSERT_TRUE(soup.HasFaceIndex());
  TFace* added = soup.AddFace(MakeXYZ(195, 195, 0), MakeXYZ(205, 196, 0), MakeXYZ(199, 206, 0), kFaceSide);
  EXPECT_FALSE(soup.HasFaceIndex()) << "a face added";
  TXYZ x;
  TFace* face = nullptr;
  TWall* wall = nullptr;
  ASSERT_TRUE(soup.HasFrontIntersect(above, below, x, face, wall));
  EXPECT_EQ(face, added);

  soup.BuildFaceIndex();
  ASSERT_TRUE(soup.HasFrontIntersect(above, below, x, face, wall)) << "the new face is indexed";
  soup.DeleteFace(added);
  EXPECT_FALSE(soup.HasFaceIndex()) << "a face deleted";
  EXPECT_FALSE(soup.HasFrontIntersect(above, below, x, face, wall));

  soup.BuildFaceIndex();
  soup.UpdateGeometry(true);
  EXPECT_FALSE(soup.HasFaceIndex()) << "the geometry recomputed";

  auto small = std::make_unique<TBody>(kBodyBuilding);
  small->AddFace(MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(0, 1, 0), kFaceSide);
  small->BuildFaceIndex();
  EXPECT_FALSE(small->HasFaceIndex()) << "a small body is scanned";
}

namespace {

// Planes of every kind a section is made by: vertical through random points and through grid
// vertices of the relief, tilted, level at random heights and at the relief's grid heights, and
// planes passing a vertex just inside and just outside the crossing tolerance.
std::vector<std::array<TXYZ, 3>> SectionPlanes(std::mt19937& random, const TBody& relief) {
  std::uniform_real_distribution<double> plan(-20, 120);
  std::uniform_real_distribution<double> height(-25, 40);
  std::vector<std::array<TXYZ, 3>> planes;
  for (int i = 0; i < 60; ++i) {
    const TXYZ a = MakeXYZ(plan(random), plan(random), height(random));
    const TXYZ b = MakeXYZ(plan(random), plan(random), height(random));
    planes.push_back({a, b, MakeXYZ(a.x, a.y, a.z + 100)});
    planes.push_back({a, b, MakeXYZ(a.x + 3, a.y - 7, a.z + 10)});
    planes.push_back({a, MakeXYZ(b.x, b.y, a.z), MakeXYZ(a.x - (b.y - a.y), a.y + (b.x - a.x), a.z)});
  }
  for (std::size_t k = 0; k < relief.Verts.size(); k += 37) {
    const TXYZ v = relief.Verts[k]->pnt;
    planes.push_back({v, MakeXYZ(v.x + 11, v.y + 4, v.z), MakeXYZ(v.x, v.y, v.z + 50)});
    planes.push_back({v, MakeXYZ(v.x + 1, v.y, v.z), MakeXYZ(v.x, v.y + 1, v.z)});
    // The plane value at v is 0.0009 and 0.0011 (the plane's normal has length 1 here).
    for (const double off : {0.0009, 0.0011}) {
      const TXYZ p = MakeXYZ(v.x, v.y, v.z - off);
      planes.push_back({p, MakeXYZ(p.x + 1, p.y, p.z), MakeXYZ(p.x, p.y + 1, p.z)});
    }
  }
  return planes;
}

}  // namespace

TEST(FaceIndex, PlaneSectionsWalkedFromTheIndexEqualTheWholeListsWalk) {
  std::size_t polylines = 0;
  for (unsigned seed : {11u, 12u, 13u}) {
    SCOPED_TRACE(seed);
    RandomScene scene(seed);
    for (TBody* body : {scene.relief, scene.soup}) {
      const auto planes = SectionPlanes(scene.random, *scene.relief);
      std::vector<TAAXYZ> scanned;
      for (const auto& p : planes) scanned.push_back(body->CutByPlane(p[0], p[1], p[2]));
      body->BuildFaceIndex();
      ASSERT_TRUE(body->HasFaceIndex());
      for (std::size_t i = 0; i < planes.size(); ++i) {
        const TAAXYZ indexed = body->CutByPlane(planes[i][0], planes[i][1], planes[i][2]);
        ASSERT_EQ(indexed.size(), scanned[i].size()) << "plane " << i;
        for (std::size_t k = 0; k < indexed.size(); ++k) {
          ASSERT_EQ(indexed[k].size(), scanned[i][k].size()) << "plane " << i;
          for (std::size_t j = 0; j < indexed[k].size(); ++j) {
            // Bit for bit: the same points in the same order.
            EXPECT_EQ(std::memcmp(&indexed[k][j], &scanned[i][k][j], sizeof(TXYZ)), 0) << "plane " << i;
          }
        }
        polylines += scanned[i].size();
      }
      body->DropFaceIndex();
    }
  }
  EXPECT_GT(polylines, 1000u) << "the planes must cut the bodies";
}

TEST(FaceIndex, APlaneTakesOnlyTheFacesNearIt) {
  RandomScene scene(14);
  std::vector<const TFace*> faces;
  for (const auto& f : scene.relief->Faces) faces.push_back(f.get());
  const TFaceIndex index(faces);
  std::vector<int> candidates;
  // A vertical plane across the relief meets a row of its 12 x 12 squares and the side walls.
  index.NearPlane(1, 0, 0, -50.5, 0.001, candidates);
  EXPECT_TRUE(std::is_sorted(candidates.begin(), candidates.end()));
  EXPECT_EQ(std::adjacent_find(candidates.begin(), candidates.end()), candidates.end());
  EXPECT_LT(candidates.size(), faces.size() / 4);
  for (std::size_t i = 0; i < faces.size(); ++i) {
    double lo = INFINITY, hi = -INFINITY;
    for (const TFaceNode& node : faces[i]->Nodes) {
      lo = std::min(lo, node.v->pnt.x - 50.5);
      hi = std::max(hi, node.v->pnt.x - 50.5);
    }
    const bool near = lo < 0.001 && hi > -0.001;
    EXPECT_EQ(std::binary_search(candidates.begin(), candidates.end(), static_cast<int>(i)), near) << i;
  }
  // Far beside the relief: none.
  index.NearPlane(1, 0, 0, -5000, 0.001, candidates);
  EXPECT_TRUE(candidates.empty());
}
