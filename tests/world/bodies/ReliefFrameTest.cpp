#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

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

namespace {

// A drawn scene of the placement test: a relief grid of gentle random heights, the world's extent
// at its frame or wider, the topology switch, and houses of random footprints, some beyond the
// extent, some across the relief's border.
struct TPlacementDraw {
  int nx = 0, ny = 0;
  double cell = 0, a = 0, b = 0;
  TXYZ extent;
  bool topology = false;
  struct THouse {
    TAXYZ footprint;
    double base = 0, height = 0;
  };
  std::vector<THouse> houses;
};

TPlacementDraw DrawPlacement(unsigned seed) {
  std::mt19937 rng(seed);
  auto uniform = [&rng](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  TPlacementDraw d;
  d.nx = static_cast<int>(uniform(2, 7));
  d.ny = static_cast<int>(uniform(2, 7));
  d.cell = seed % 3 == 0 ? 7.5 : 10;
  d.a = uniform(0.05, 0.3);
  d.b = uniform(0.05, 0.3);
  const double w = d.nx * d.cell, h = d.ny * d.cell;
  d.extent = seed % 4 == 1 ? MakeXYZ(w + uniform(1, 20), h + uniform(0, 20), 100) : MakeXYZ(w, h, 100);
  d.topology = seed % 5 == 2;
  for (int k = 0; k < 24; ++k) {
    // Mostly inside the relief; one in six reaching beyond its far side or its near corner.
    const bool beyond = uniform(0, 6) < 1;
    const double x = beyond ? uniform(-0.3 * w, 1.1 * w) : uniform(0, 0.8 * w);
    const double y = beyond ? uniform(-0.3 * h, 1.1 * h) : uniform(0, 0.8 * h);
    const double dx = uniform(2, 0.25 * w + 2), dy = uniform(2, 0.25 * h + 2);
    d.houses.push_back(
        {{MakeXYZ(x, y, 0), MakeXYZ(x + dx, y, 0), MakeXYZ(x + dx, y + dy, 0), MakeXYZ(x, y + dy, 0)},
         uniform(0, 2),
         uniform(3, 20)});
  }
  return d;
}

void BuildPlacementWorld(TWorld& world, const TPlacementDraw& d) {
  const double a = d.a, b = d.b;
  TBody* relief = world.AddBody(
      bodytest::MakeReliefGrid(d.nx, d.ny, d.cell,
                               [a, b](double x, double y) { return 2 * std::sin(a * x) * std::cos(b * y); }),
      false);
  world.Relief = relief;
  world.BoundBox = {MakeXYZ(0, 0, -100), MakeXYZ(d.nx * d.cell, d.ny * d.cell, 100)};
  relief->SetReliefBounds();
  world.BoundBox[1] = d.extent;
  world.Params.CheckTopology = d.topology;
}

// The houses one after another; the extent's growths counted.
int PlaceDrawnHouses(TWorld& world, const TPlacementDraw& d) {
  int growths = 0;
  for (std::size_t k = 0; k < d.houses.size(); ++k) {
    const std::array<TXYZ, 2> before = world.BoundBox;
    world.AddSimpleHouse(d.houses[k].base, d.houses[k].height, 90, d.houses[k].footprint,
                         "Дом " + std::to_string(k));
    if (std::memcmp(&before, &world.BoundBox, sizeof before) != 0) ++growths;
  }
  return growths;
}

bool SameBits(const TXYZ& p, const TXYZ& q) {
  return std::memcmp(&p, &q, sizeof p) == 0;
}

// Every body's vertices (place bit for bit, kind, pair), faces (corners, kind) and box alike.
void ExpectSameBodies(const TWorld& one, const TWorld& other) {
  ASSERT_EQ(one.WBodyes.size(), other.WBodyes.size());
  EXPECT_TRUE(SameBits(one.BoundBox[0], other.BoundBox[0]) && SameBits(one.BoundBox[1], other.BoundBox[1]));
  for (std::size_t i = 0; i < one.WBodyes.size(); ++i) {
    const TBody& a = *one.WBodyes[i];
    const TBody& b = *other.WBodyes[i];
    SCOPED_TRACE("body " + std::to_string(i));
    ASSERT_EQ(a.Verts.size(), b.Verts.size());
    ASSERT_EQ(a.Faces.size(), b.Faces.size());
    EXPECT_TRUE(SameBits(a.BoundBox[0], b.BoundBox[0]) && SameBits(a.BoundBox[1], b.BoundBox[1]));
    const auto position = [](const TBody& body, const TMyVertex* v) {
      for (std::size_t k = 0; k < body.Verts.size(); ++k)
        if (body.Verts[k].get() == v) return static_cast<int>(k);
      return -1;
    };
    for (std::size_t k = 0; k < a.Verts.size(); ++k) {
      const TMyVertex& va = *a.Verts[k];
      const TMyVertex& vb = *b.Verts[k];
      ASSERT_TRUE(SameBits(va.pnt, vb.pnt))
          << "vertex " << k << ": " << va.pnt.x << " " << va.pnt.y << " / " << vb.pnt.x << " " << vb.pnt.y;
      EXPECT_EQ(va.tip, vb.tip);
      EXPECT_EQ(position(a, va.PairVertex), position(b, vb.PairVertex));
    }
    for (std::size_t k = 0; k < a.Faces.size(); ++k) {
      EXPECT_EQ(a.Faces[k]->tip, b.Faces[k]->tip);
      for (std::size_t n = 0; n < 3; ++n)
        EXPECT_EQ(position(a, a.Faces[k]->Nodes[n].v), position(b, b.Faces[k]->Nodes[n].v)) << "face " << k;
    }
  }
}

}  // namespace

// Houses placed within a frame scope (as an import places a layer of buildings) leave the world
// exactly as houses placed one by one without it: the same refits of the frame, the same relief
// and houses bit for bit, whether the frame stands at the extent or must follow it as it grows.
TEST(ReliefFrame, HousesPlacedInAFrameScopeLeaveTheWorldAsPlacedWithoutIt) {
  int growths = 0, wider = 0, topology = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const TPlacementDraw d = DrawPlacement(seed);
    TWorld alone;
    TWorld scoped;
    BuildPlacementWorld(alone, d);
    BuildPlacementWorld(scoped, d);
    const int grew = PlaceDrawnHouses(alone, d);
    {
      const TReliefFrameScope frame(scoped.Relief);
      EXPECT_EQ(PlaceDrawnHouses(scoped, d), grew);
    }
    ExpectSameBodies(alone, scoped);
    EXPECT_TRUE(ReliefFrameStandsAt(*scoped.Relief, scoped.BoundBox));
    growths += grew;
    wider += d.extent.x > d.nx * d.cell || d.extent.y > d.ny * d.cell ? 1 : 0;
    topology += d.topology ? 1 : 0;
  }
  // The draws met every case: extents that grew, extents wider than the frame from the start,
  // and the topology switch.
  EXPECT_GT(growths, 20);
  EXPECT_GT(wider, 5);
  EXPECT_GT(topology, 5);
}

// A scope remembers its own relief only: another relief is asked as without one, and a relief
// changed behind the scope (a vertex more) is looked at again.
TEST(ReliefFrame, AFrameScopeAnswersForItsReliefAsItStandsNow) {
  TWorld world;
  TBody* relief = world.AddBody(bodytest::MakeReliefGrid(3, 3, 10, Flat), false);
  world.Relief = relief;
  world.BoundBox = {MakeXYZ(0, 0, -100), MakeXYZ(30, 30, 100)};
  relief->SetReliefBounds();
  TWorld other;
  TBody* otherRelief = other.AddBody(bodytest::MakeReliefGrid(2, 2, 10, Flat), false);
  other.Relief = otherRelief;
  other.BoundBox = {MakeXYZ(0, 0, -100), MakeXYZ(20, 20, 100)};
  otherRelief->SetReliefBounds();

  const TReliefFrameScope frame(relief);
  EXPECT_TRUE(ReliefFrameStandsAt(*relief, world.BoundBox));
  EXPECT_FALSE(ReliefFrameStandsAt(*relief, other.BoundBox));
  EXPECT_TRUE(ReliefFrameStandsAt(*otherRelief, other.BoundBox));
  // A later vertex on the corner (0, 0) is the corner now, and it has no lower pair.
  relief->AddVertex(MakeXYZ(0.0004, 0, 3), kVertexFree, false);
  EXPECT_FALSE(ReliefFrameStandsAt(*relief, world.BoundBox));
}
