/*
 * Checks TWall from the outline up: BuildBound chains the feature edges of WallFaces into Bound,
 * and the corners, the width and the plan line draw on that outline, so an empty Bound leaves them
 * with nothing to give. The queries for reflections, crossings and points on the wall hand back
 * the face they hit. The later tests rebuild the body, delete a vertex or widen a wall, and check
 * that walls and storeys follow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "core/CommonFunctions.h"
#include "support/PointMatchers.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/Floor.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Wall.h"

namespace {

// The first facade wall of a 10 x 4 m building 6 m high: the segment from (0, 0) to (10, 0), its
// outside towards -y. Its first face is the lower left triangle, its second the upper right one.
struct FacadeSegment {
  FacadeSegment() : body(bodytest::MakeBuilding(0, 0, 10, 4, 0, 6)), wall(body->Walls.front().get()) {}
  // Declared before wall, whose initialiser reads it; the wall belongs to this body and goes with
  // it.
  std::unique_ptr<TBody> body;
  TWall* wall;
};

TEST(Wall, FacadeSegmentOutlineAndCorners) {
  FacadeSegment s;
  ASSERT_EQ(s.wall->tip, kWallFacade);
  ASSERT_EQ(s.wall->WallFaces.size(), 2U);
  ASSERT_EQ(s.wall->Bound.size(), 5U);
  EXPECT_EQ(s.wall->Bound.front(), s.wall->Bound.back());
  EXPECT_POINT_NEAR(s.wall->Bound[0]->pnt, MakeXYZ(0, 0, 0), 0);
  EXPECT_POINT_NEAR(s.wall->Bound[1]->pnt, MakeXYZ(10, 0, 0), 0);
  const TXYZ corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 6}, {0, 0, 6}};
  for (int i = 0; i < 4; ++i) EXPECT_POINT_NEAR(s.wall->Points[i], corners[i], 0) << i;
  EXPECT_DOUBLE_EQ(s.wall->GetWallHeight(), s.body->BodyHeight);
  EXPECT_DOUBLE_EQ(s.wall->GetWallWidth(), 10);
  EXPECT_DOUBLE_EQ(s.wall->WallSurface(), 60);
  EXPECT_POINT_NEAR(s.wall->Normal, MakeXYZ(0, -1, 0), 1e-12);
}

TEST(Wall, AnOutlineThatDoesNotCloseLeavesBoundEmpty) {
  TBody body(kBodyBuilding);
  TFace* f1 = body.AddFace(MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(0, 1, 0), kFaceSide);
  TFace* f2 = body.AddFace(MakeXYZ(5, 0, 0), MakeXYZ(6, 0, 0), MakeXYZ(5, 1, 0), kFaceSide);
  // One feature edge per triangle, with no vertex in common, so the second can't continue the
  // first.
  f1->Ribs[0].e->tip = kEdgeFeature;
  f2->Ribs[0].e->tip = kEdgeFeature;
  TWall wall(&body);
  wall.WallFaces = {f1, f2};
  wall.BoundBox = {MakeXYZ(-1, -1, -1), MakeXYZ(1, 1, 1)};
  wall.BuildBound();
  EXPECT_TRUE(wall.Bound.empty());
  EXPECT_POINT_NEAR(wall.BoundBox[1], MakeXYZ(1, 1, 1), 0) << "the bounds keep their previous value";
  EXPECT_DOUBLE_EQ(wall.GetWallWidth(), 0);
  EXPECT_TRUE(wall.GetWallLine(MakeXYZ(0, -1, 0), MakeXYZ(0, 1, 0)).empty());
}

// The chaining of feature edges as a walk over the list: from the first edge on, each step takes
// the earliest listed edge left that touches the last vertex; an edge list that does not chain
// into one outline gives none.
std::vector<TMyVertex*> BoundByWalk(const TWall& wall) {
  // An edge shared by two faces is gathered twice and so walked twice: a lone edge A-B listed by
  // both gives A, B, A. The listing order matters, since it decides which edge is taken at a
  // branch.
  std::vector<TEdge*> edges;
  for (const TFace* f : wall.WallFaces)
    for (const TFaceRib& rib : f->Ribs)
      if (rib.e != nullptr && rib.e->tip == kEdgeFeature) edges.push_back(rib.e);
  if (edges.empty()) return {};
  std::vector<TMyVertex*> bound = {edges.front()->v1, edges.front()->v2};
  edges.erase(edges.begin());
  while (!edges.empty()) {
    const TMyVertex* current = bound.back();
    const auto next = std::find_if(edges.begin(), edges.end(), [current](const TEdge* e) {
      return e->v1 == current || e->v2 == current;
    });
    // Edges are left but none touches the end of the chain, so the whole outline is given up.
    // Coming back to the start is not asked for: a single edge returns its two ends.
    if (next == edges.end()) return {};
    bound.push_back((*next)->v1 == current ? (*next)->v2 : (*next)->v1);
    edges.erase(next);
  }
  return bound;
}

// Faces over a small lattice (shared corners and edges, branching and unclosed feature edges,
// edges listed twice by two faces), in random order and random choice: the outline is the walk's.
TEST(Wall, FeatureEdgesChainAsTheWalkChainsThem) {
  // A fixed seed repeats the same samples from run to run. The coordinates 0 to 3 give just 16
  // possible corners, which makes faces share vertices and edges.
  std::mt19937 rng(108);
  std::uniform_int_distribution<int> coordinate(0, 3);
  int chained = 0, broken = 0;
  for (int sample = 0; sample < 300; ++sample) {
    TBody body(kBodyBuilding);
    TWall wall(&body);
    const int faces = 1 + static_cast<int>(rng() % 12);
    for (int k = 0; k < faces; ++k) {
      const auto corner = [&] { return MakeXYZ(coordinate(rng), coordinate(rng), 0); };
      const TXYZ a = corner(), b = corner(), c = corner();
      // Triangles with two corners in one place are left out, so a sample may hold fewer faces
      // than drawn, even none; the expected outline is then empty.
      if (SamePoint3D(a, b, 0.01) || SamePoint3D(b, c, 0.01) || SamePoint3D(a, c, 0.01)) continue;
      TFace* f = body.AddFace(a, b, c, kFaceSide);
      // Two of the three remainders mark the edge. A mark is not taken back, so a later face can
      // also turn a shared edge of an earlier face into a feature.
      for (TFaceRib& rib : f->Ribs)
        if (rib.e != nullptr && rng() % 3 != 0) rib.e->tip = kEdgeFeature;
      wall.WallFaces.push_back(f);
    }
    std::shuffle(wall.WallFaces.begin(), wall.WallFaces.end(), rng);
    wall.BuildBound();
    // Reads the same shuffled WallFaces as BuildBound did, as another order may take another way
    // at a branch.
    const std::vector<TMyVertex*> expected = BoundByWalk(wall);
    ASSERT_EQ(wall.Bound, expected) << sample;
    (expected.empty() ? broken : chained) += 1;
  }
  // Guards the samples themselves: if nearly all of the 300 chained, or nearly none, the
  // comparison would prove little.
  EXPECT_GT(chained, 30);
  EXPECT_GT(broken, 30);
}

TEST(Wall, CornersOnlyForFourCornersWithAnExactlyLevelFoot) {
  const TXYZ sentinel = MakeXYZ(99, 99, 99);
  // An L-shaped roof has six corners.
  auto lShape = std::make_unique<TBody>(kBodyBuilding);
  lShape->DownBound = {{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {4, 4, 0}, {4, 10, 0}, {0, 10, 0}};
  lShape->BodyHeight = 3;
  lShape->ReAddBodyFaces();
  TWall* roof = lShape->Walls.back().get();
  ASSERT_EQ(roof->tip, kWallRoof);
  ASSERT_EQ(roof->Bound.size(), 7U);
  // The sentinel shows whether SetBoundBox writes the corners: here it fills the box but leaves
  // Points as they were.
  roof->Points.fill(sentinel);
  roof->SetBoundBox();
  EXPECT_POINT_NEAR(roof->BoundBox[0], MakeXYZ(0, 0, 3), 0);
  EXPECT_POINT_NEAR(roof->BoundBox[1], MakeXYZ(10, 10, 3), 0);
  EXPECT_POINT_NEAR(roof->Points[0], sentinel, 0);

  // A facade segment whose foot rises by a millimetre.
  FacadeSegment s;
  s.wall->Bound[1]->pnt.z = 0.001;
  s.wall->Points.fill(sentinel);
  s.wall->SetBoundBox();
  EXPECT_POINT_NEAR(s.wall->Points[0], sentinel, 0);

  // Level again: the corners start at the foot's first corner.
  s.wall->Bound[1]->pnt.z = 0;
  s.wall->SetBoundBox();
  EXPECT_POINT_NEAR(s.wall->Points[0], MakeXYZ(0, 0, 0), 0);
  EXPECT_POINT_NEAR(s.wall->Points[2], MakeXYZ(10, 0, 6), 0);
}

TEST(Wall, ReflectionFallsOnTheFaceThatHoldsIt) {
  struct Case {
    const char* name;
    TXYZ from;
    TXYZ to;
    bool reflects;
    int face;  // index in WallFaces
  };
  // Both ends are 5 m from the plane y = 0, so the reflection falls halfway between them: the
  // first case meets the wall at (1.5, 0, 1). The faces part along the diagonal z = 6 - 0.6x,
  // which is 5.1 there, so the lower face holds the point; at (8.5, 0, 5) the diagonal is at 0.9
  // and the upper face holds it. The third case lands at x = 15.5, past the 10 m width.
  const Case cases[] = {
      {"in the first face", {1, -5, 1}, {2, -5, 1}, true, 0},
      {"on the first face's plane, in the second face", {8, -5, 5}, {9, -5, 5}, true, 1},
      {"on the plane beyond the wall", {15, -5, 1}, {16, -5, 1}, false, -1},
      {"from inside the building", {1, 2, 1}, {2, 2, 1}, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FacadeSegment s;
    TXYZ ref;
    // Passed in as the first face and written by the call: the face hit, or null when nothing
    // reflects.
    TFace* face = s.wall->WallFaces.front();
    EXPECT_EQ(s.wall->CanReflect(c.from, c.to, ref, face, 0), c.reflects);
    if (c.reflects) {
      EXPECT_EQ(face, s.wall->WallFaces[static_cast<std::size_t>(c.face)]);
      EXPECT_NEAR(ref.y, 0, 1e-9);
    } else {
      EXPECT_EQ(face, nullptr);
    }
  }
}

TEST(Wall, SegmentsAndPointsOnTheWall) {
  FacadeSegment s;
  EXPECT_TRUE(s.wall->SegmentOnWall(MakeXYZ(1, 0, 1), MakeXYZ(9, 0, 5))) << "ends in different faces";
  EXPECT_FALSE(s.wall->SegmentOnWall(MakeXYZ(1, 0, 1), MakeXYZ(1, -1, 1))) << "one end 1 m off";
  TFace* face = nullptr;
  EXPECT_TRUE(s.wall->PointOnWall(MakeXYZ(9, 0, 5), face));
  EXPECT_EQ(face, s.wall->WallFaces[1]);
  EXPECT_FALSE(s.wall->PointOnWall(MakeXYZ(9, 0, 7)));
}

TEST(Wall, FrontAndBackCrossings) {
  FacadeSegment s;
  TXYZ crossing;
  TFace* face = nullptr;
  // Going towards +y runs against the outward normal (0, -1, 0), which makes this a front
  // crossing.
  EXPECT_TRUE(s.wall->HasFrontIntersect(MakeXYZ(8, -5, 5), MakeXYZ(8, 5, 5), crossing, face));
  EXPECT_EQ(face, s.wall->WallFaces[1]);
  EXPECT_POINT_NEAR(crossing, MakeXYZ(8, 0, 5), 1e-9);
  // The same segment is no back crossing, and the miss clears the face found before.
  EXPECT_FALSE(s.wall->HasBackIntersect(MakeXYZ(8, -5, 5), MakeXYZ(8, 5, 5), crossing, face));
  EXPECT_EQ(face, nullptr);
  EXPECT_TRUE(s.wall->HasBackIntersect(MakeXYZ(1, 2, 1), MakeXYZ(1, -2, 1), crossing, face));
  EXPECT_EQ(face, s.wall->WallFaces[0]);
}

TEST(Wall, WallLineUnderAPlanSegment) {
  struct Case {
    const char* name;
    TXYZ p1;
    TXYZ p2;
    std::size_t points;
  };
  // A hit gives two points, the crossing on the foot and the one above it at the wall's top, 6 m
  // up; a segment that just touches the base line counts.
  const Case cases[] = {
      {"across", {5, -5, 0}, {5, 5, 0}, 2},
      {"ending on the base line", {5, -5, 0}, {5, 0, 0}, 2},
      {"parallel", {0, -1, 0}, {10, -1, 0}, 0},
      {"short of the wall", {5, -5, 0}, {5, -1, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FacadeSegment s;
    const TAXYZ line = s.wall->GetWallLine(c.p1, c.p2);
    ASSERT_EQ(line.size(), c.points);
    if (c.points == 2) {
      EXPECT_POINT_NEAR(line[0], MakeXYZ(5, 0, 0), 1e-9);
      EXPECT_POINT_NEAR(line[1], MakeXYZ(5, 0, 6), 1e-9);
    }
  }
}

TEST(Wall, DefaultAndOwnProperties) {
  FacadeSegment s;
  s.body->GlobalWallProps.NoDefault = false;
  s.body->GlobalWallProps.Width = 0.7;
  s.wall->Props.Width = 0.2;
  s.wall->SetNoDefault();
  EXPECT_TRUE(s.wall->Props.NoDefault);
  s.wall->SetDefault();
  EXPECT_FALSE(s.wall->Props.NoDefault);
  EXPECT_DOUBLE_EQ(s.wall->Props.Width, 0.7);

  // The material table is shared state, so it is put back at the end; the checks between are
  // EXPECTs, which don't leave the test early.
  TRealNameTable saved = KEONameTables().FasadMaterials;
  KEONameTables().FasadMaterials.Rows = {{"Кирпич", {0.35, 0.45}}};
  s.wall->Props.FasadMaterialName = "Кирпич";
  s.wall->ChangeProps();
  EXPECT_DOUBLE_EQ(s.wall->Props.KoefOtrFas, 0.35);
  EXPECT_DOUBLE_EQ(s.wall->Props.KoefOtrMat, 0.45);
  KEONameTables().FasadMaterials = saved;
}

TEST(Wall, PrismRebuildFromAClockwiseOutline) {
  auto body = std::make_unique<TBody>(kBodyBuilding);
  body->DownBound = {{0, 0, 0}, {0, 4, 0}, {6, 4, 0}, {6, 0, 0}};
  // Lifts the foot to z = 1, so the roof lies at 1 + 3 = 4.
  body->Body0Height = 1;
  body->BodyHeight = 3;
  body->ReAddBodyFaces();
  EXPECT_EQ(body->Verts.size(), 8U);
  ASSERT_EQ(body->Walls.size(), 6U);
  int sides = 0;
  for (const auto& wall : body->Walls) {
    EXPECT_EQ(wall->WallFaces.size(), 2U);
    if (wall->tip == kWallFacade) ++sides;
    // Outward: the wall's centre plus its normal lies outside the box.
    const TXYZ centre = MakeXYZ((wall->BoundBox[0].x + wall->BoundBox[1].x) / 2,
                                (wall->BoundBox[0].y + wall->BoundBox[1].y) / 2,
                                (wall->BoundBox[0].z + wall->BoundBox[1].z) / 2);
    // The normal has length 1, so an inward one would land inside the box: from the foot's centre
    // (3, 2, 1) it would reach (3, 2, 2).
    const TXYZ out = AddXYZ(centre, wall->Normal);
    EXPECT_FALSE(out.x > 0 && out.x < 6 && out.y > 0 && out.y < 4 && out.z > 1 && out.z < 4)
        << int(wall->tip);
    for (const TFace* f : wall->WallFaces) EXPECT_POINT_NEAR(f->Normal, wall->Normal, 1e-12);
  }
  EXPECT_EQ(sides, 4);
  EXPECT_EQ(body->Walls[4]->tip, kWallBase);
  EXPECT_EQ(body->Walls[5]->tip, kWallRoof);
  EXPECT_EQ(body->Faces.size(), 12U);
  EXPECT_DOUBLE_EQ(body->BoundBox[0].z, 1);
  EXPECT_DOUBLE_EQ(body->BoundBox[1].z, 4);
  EXPECT_DOUBLE_EQ(body->BodyPerimeter, 20);
  EXPECT_TRUE(IsPolygonCCW2D(body->DownBound)) << "the outline now runs counter-clockwise";
}

TEST(Wall, AnOutlineThroughADeletedVertexIsDropped) {
  FacadeSegment s;
  // Kept as an address to compare with; nothing here reads through it after the deletion.
  TMyVertex* corner = s.wall->Bound[1];
  s.body->DeleteVertex(corner, false);
  EXPECT_TRUE(s.wall->Bound.empty());
  EXPECT_DOUBLE_EQ(s.wall->GetWallWidth(), 0);
  EXPECT_TRUE(s.wall->GetWallLine(MakeXYZ(5, -5, 0), MakeXYZ(5, 5, 0)).empty());
  s.body->UpdateGeometry(true);
  for (const auto& wall : s.body->Walls) {
    for (const TMyVertex* v : wall->Bound) EXPECT_NE(v, corner);
  }
}

TEST(Wall, AThickerWallNarrowsTheStoreysAndKeepsItsOwnRecord) {
  TWorld world;
  worldtest::RecordingMirror view(world, true);
  TBody* house = bodytest::AddBuilding(world, 0, 0, 10, 10, 0, 6);
  // Set before the storey is added, so that its inner outline starts 0.5 m in from x = 0.
  for (const auto& wall : house->Walls) wall->Props.Width = 0.5;
  TFloor* storey = house->AddFloor(3, 0.3, "1-й этаж");
  ASSERT_NE(storey, nullptr);
  const auto minX = [](const TAXYZ& ring) {
    double x = 1e9;
    for (const TXYZ& p : ring) x = std::min(x, p.x);
    return x;
  };
  ASSERT_NEAR(minX(storey->InnerPerimeter), 0.5, 1e-6);

  TWall* west = house->Walls[3].get();  // the segment from (0, 10) to (0, 0)
  west->Props.Width = 1.5;
  // Cleared so that the true found after OnChangeWidth must come from that call, which marks the
  // record as the wall's own.
  west->Props.NoDefault = false;
  // Adding the house and the storey may have repainted already, so the one expected repaint is
  // counted from here.
  const int repaints = view.repaints;
  west->OnChangeWidth();
  EXPECT_NEAR(minX(storey->InnerPerimeter), 1.5, 1e-6);
  EXPECT_TRUE(west->Props.NoDefault);
  EXPECT_EQ(view.repaints, repaints + 1);
}

}  // namespace
