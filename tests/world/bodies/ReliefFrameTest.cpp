#include <gtest/gtest.h>

#include <algorithm>

#include "core/CommonFunctions.h"
#include "support/PointMatchers.h"
#include "world/Architect.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/BodyGeometry.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/ReliefFrame.h"

namespace {

using bodytest::Flat;

std::vector<TMyVertex*> VerticesOfKind(const TBody& body, std::uint8_t kind) {
  std::vector<TMyVertex*> out;
  for (const auto& v : body.Verts) {
    if (v->tip == kind) out.push_back(v.get());
  }
  return out;
}

int FacesOfKind(const TBody& body, std::uint8_t kind) {
  return static_cast<int>(std::count_if(body.Faces.begin(), body.Faces.end(),
                                        [kind](const auto& f) { return f->tip == kind; }));
}

// Every edge between two faces, each edge's faces running it in opposite directions: a closed
// solid with its faces turned one way.
void ExpectClosedSolid(const TBody& body) {
  for (const auto& e : body.Edges) {
    ASSERT_EQ(e->Faces.size(), 2U) << "edge (" << e->v1->pnt.x << ", " << e->v1->pnt.y << ", " << e->v1->pnt.z
                                   << ")-(" << e->v2->pnt.x << ", " << e->v2->pnt.y << ", " << e->v2->pnt.z << ")";
    int forwards = 0;
    for (const TFace* f : e->Faces) {
      const int slot = f->IndexOfEdge(e.get()) - 1;
      ASSERT_GE(slot, 0);
      if (f->Nodes[static_cast<std::size_t>(slot)].v == e->v1) ++forwards;
    }
    EXPECT_EQ(forwards, 1);
  }
}

TEST(ReliefFrame, TheSkirtHangsFiveMetresBelowTheLowestVertexUnderTheFourCorners) {
  auto relief = bodytest::MakeReliefGrid(2, 2, 10, [](double x, double y) { return 0.1 * x + 0.2 * y; });
  const auto lower = VerticesOfKind(*relief, kVertexFixed);
  ASSERT_EQ(lower.size(), 4U);
  const TXYZ corners[] = {{0, 0, -5}, {20, 0, -5}, {20, 20, -5}, {0, 20, -5}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(lower[i]->pnt, corners[i]) << i;
    ASSERT_NE(lower[i]->PairVertex, nullptr);
    EXPECT_EQ(lower[i]->PairVertex->PairVertex, lower[i]);
    EXPECT_TRUE(SamePoint2D(lower[i]->PairVertex->pnt, corners[i], 1e-9));
  }
  // Each side hangs from the two border edges along it: one face down from the corner and a fan
  // of two over the border, so the sides have three faces each, and the bottom two.
  EXPECT_EQ(FacesOfKind(*relief, kFaceHidden), 14);
  EXPECT_EQ(std::count_if(relief->Edges.begin(), relief->Edges.end(),
                          [](const auto& e) { return e->tip == kEdgeReliefSkirt; }),
            9);
  EXPECT_DOUBLE_EQ(relief->BoundBox[0].z, -5);
  // The closed solid faces outwards: the bottom down, each side away from the centre.
  for (const auto& f : relief->Faces) {
    if (f->tip != kFaceHidden) continue;
    f->SetNormal();
    const TXYZ outwards = SubtractXYZ(f->Centroid, MakeXYZ(10, 10, f->Centroid.z));
    if (std::abs(f->Normal.z) > 0.5) {
      EXPECT_LT(f->Normal.z, 0) << "bottom";
    } else {
      EXPECT_GT(f->Normal.x * outwards.x + f->Normal.y * outwards.y, 0) << "side";
    }
  }
}

TEST(ReliefFrame, TheSkirtIsLoweredWhenAVertexComesDownToItAndNeverRaised) {
  auto relief = bodytest::MakeReliefGrid(2, 2, 10, Flat);
  TMyVertex* middle = relief->FindVertex(MakeXYZ(10, 10, 0));
  ASSERT_NE(middle, nullptr);
  const struct {
    double z;
    double skirt;
  } steps[] = {{-3, -5}, {-5, -10}, {-12, -17}, {50, -17}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.z);
    middle->pnt.z = step.z;
    relief->SetBoundBox(false);
    for (const TMyVertex* v : VerticesOfKind(*relief, kVertexFixed)) EXPECT_DOUBLE_EQ(v->pnt.z, step.skirt);
    EXPECT_EQ(VerticesOfKind(*relief, kVertexFixed).size(), 4U) << "no second skirt";
  }
}

TEST(ReliefFrame, AReliefWithoutItsFourCornersGetsNoSkirt) {
  auto relief = bodytest::MakeOpenReliefGrid(2, 2, 10, Flat);
  // A corner face goes: the box corner (0, 0) keeps no vertex.
  relief->DeleteVertex(relief->FindVertex(MakeXYZ(0, 0, 0)), false);
  relief->SetBoundBox(false);
  EXPECT_TRUE(VerticesOfKind(*relief, kVertexFixed).empty());
}

TEST(ReliefFrame, RefittingMovesTheCornersToTheWorldsExtentAtTheirHeights) {
  TWorld world;
  TBody* relief = world.AddBody(
      bodytest::MakeReliefGrid(2, 2, 10, [](double x, double y) { return 0.1 * x + 0.2 * y; }), false);
  world.BoundBox = {MakeXYZ(-30, -40, -100), MakeXYZ(50, 60, 100)};
  relief->SetReliefBounds();
  const TXYZ upper[] = {{-30, -40, 0}, {50, -40, 2}, {50, 60, 6}, {-30, 60, 4}};
  const auto lower = VerticesOfKind(*relief, kVertexFixed);
  ASSERT_EQ(lower.size(), 4U);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(lower[i]->PairVertex->pnt, upper[i]) << i;
    EXPECT_EQ(lower[i]->pnt, MakeXYZ(upper[i].x, upper[i].y, -5)) << i;
  }
  EXPECT_DOUBLE_EQ(relief->BoundBox[0].x, -30);
  EXPECT_DOUBLE_EQ(relief->BoundBox[1].y, 60);
  EXPECT_EQ(FacesOfKind(*relief, kFaceHidden), 14) << "the bottom is completed, not doubled";
  // The border points between the corners go with their sides, keeping their place along them.
  const TXYZ between[] = {{10, -40, 1}, {50, 10, 4}, {10, 60, 5}, {-30, 10, 2}};
  for (const TXYZ& p : between) EXPECT_NE(relief->FindVertex(p), nullptr) << p.x << " " << p.y;
  EXPECT_EQ(relief->FindVertex(MakeXYZ(10, 0, 1)), nullptr);
  ExpectClosedSolid(*relief);
}

TEST(ReliefFrame, APlacedHouseRefitsTheFrameOnlyWhereItDoesNotStandAtTheWorldsExtent) {
  struct Case {
    const char* what;
    TXYZ worldMax;   // the world's extent before the house, from (0, 0)
    double houseX0;  // the house's footprint from (houseX0, 10), 10 by 10 m
    bool refits;
  };
  const Case cases[] = {
      {"frame at the extent, house inside", MakeXYZ(40, 40, 100), 10, false},
      {"frame at the extent, house beyond it", MakeXYZ(40, 40, 100), 55, true},
      {"extent wider than the frame, house inside", MakeXYZ(70, 50, 100), 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TWorld world;
    TBody* relief = world.AddBody(bodytest::MakeReliefGrid(4, 4, 10, Flat), false);
    world.Relief = relief;
    world.BoundBox = {MakeXYZ(0, 0, -100), MakeXYZ(40, 40, 100)};
    relief->SetReliefBounds();
    world.BoundBox[1] = c.worldMax;
    EXPECT_EQ(ReliefFrameStandsAt(*relief, world.BoundBox), c.worldMax.x == 40 && c.worldMax.y == 40);
    const std::size_t faces = relief->Faces.size();
    const double x = c.houseX0;
    ASSERT_NE(world.AddSimpleHouse(0, 5, 90,
                                   TAXYZ{MakeXYZ(x, 10, 0), MakeXYZ(x + 10, 10, 0), MakeXYZ(x + 10, 20, 0),
                                         MakeXYZ(x, 20, 0)},
                                   "Дом"),
              nullptr);
    // Either way the frame ends at the world's extent, the relief closed and its bottom single.
    EXPECT_TRUE(ReliefFrameStandsAt(*relief, world.BoundBox));
    EXPECT_EQ(relief->BoundBox[1].x, world.BoundBox[1].x);
    EXPECT_EQ(relief->BoundBox[1].y, world.BoundBox[1].y);
    EXPECT_EQ(relief->Faces.size(), faces);
    EXPECT_EQ(world.BoundBox[1].x > 40 || world.BoundBox[1].y > 40, c.refits);
    ExpectClosedSolid(*relief);
  }
}

TEST(ReliefFrame, RefittingAReliefWithoutSkirtDoesNothing) {
  TWorld world;
  TBody* relief = world.AddBody(bodytest::MakeOpenReliefGrid(2, 2, 10, Flat), false);
  world.BoundBox = {MakeXYZ(-30, -40, -100), MakeXYZ(50, 60, 100)};
  relief->SetReliefBounds();
  EXPECT_EQ(relief->FindVertex(MakeXYZ(0, 0, 0)) != nullptr, true);
  EXPECT_EQ(relief->FindVertex(MakeXYZ(-30, -40, 0)), nullptr);
  EXPECT_TRUE(VerticesOfKind(*relief, kVertexFixed).empty());
}

TEST(ReliefFrame, RefittingPairsTheCornersOfAReliefReadWithoutPairs) {
  TWorld world;
  TBody* relief = world.AddBody(bodytest::MakeReliefGrid(1, 1, 10, Flat), false);
  for (const auto& v : relief->Verts) v->PairVertex = nullptr;
  world.BoundBox = {MakeXYZ(-10, -10, -100), MakeXYZ(20, 20, 100)};
  relief->SetReliefBounds();
  for (const TMyVertex* v : VerticesOfKind(*relief, kVertexFixed)) {
    ASSERT_NE(v->PairVertex, nullptr);
    EXPECT_TRUE(SamePoint2D(v->pnt, v->PairVertex->pnt, 1e-9));
  }
  EXPECT_NE(relief->FindVertex(MakeXYZ(-10, -10, -5)), nullptr);
}

// The skirt joins the surface along its whole border, whatever points the border has between the
// corners: the relief is closed, and a vertical plane cuts it in one closed section that runs over
// the surface, down the skirt, along the bottom and up again.
TEST(ReliefFrame, TheSkirtJoinsTheSurfaceAlongItsBorderIntoAClosedSolid) {
  for (const int squares : {1, 3}) {
    SCOPED_TRACE(squares);
    auto relief = bodytest::MakeReliefGrid(squares, squares, 10, Flat);
    ExpectClosedSolid(*relief);
    const double size = 10.0 * squares;
    const TAAXYZ sections =
        relief->CutByPlane(MakeXYZ(-1, 4, 0), MakeXYZ(size + 1, 4, 0), MakeXYZ(size + 1, 4, 10));
    ASSERT_EQ(sections.size(), 1U);
    const TAXYZ& section = sections.front();
    ASSERT_EQ(section.size(), 5U) << "a rectangle, closed";
    EXPECT_EQ(section.front(), section.back());
    double top = -100, bottom = 100;
    for (const TXYZ& p : section) {
      EXPECT_NEAR(p.y, 4, 1e-9);
      top = std::max(top, p.z);
      bottom = std::min(bottom, p.z);
    }
    EXPECT_DOUBLE_EQ(top, 0);
    EXPECT_DOUBLE_EQ(bottom, -5);
  }
}

}  // namespace
