// The sector search passes over bodies whose box stands clear of the triangle of the piece and
// the view point, and stops once the whole piece is hidden, and with the bodies' index looks only
// at the bodies the index finds near the plan rectangle; it must find the same sectors as the
// search that cuts every body reaching the triangle's plan rectangle.

#include "world/queries/LineSectorSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

#include "core/VectorMath.h"
#include "world/Architect.h"
#include "world/TracingFixtures.h"
#include "world/queries/BodyIndex.h"

namespace {

using tracetest::AddBuilding;
using tracetest::AddRidgeWall;

// A square house of half side `half` whose plan corner nearest the line p-q stands `gap` beyond
// that line, on the side away from `inside` (a negative gap: that far on the inside), at
// position t along p-q.
void AddHouseBeyondEdge(TWorld& world, const TXYZ& p, const TXYZ& q, const TXYZ& inside, double t, double gap,
                        double half) {
  const double dx = q.x - p.x;
  const double dy = q.y - p.y;
  const double length = std::hypot(dx, dy);
  TXYZ out{dy / length, -dx / length, 0};
  if (out.x * (inside.x - p.x) + out.y * (inside.y - p.y) > 0) out = TXYZ{-out.x, -out.y, 0};
  const double centre = gap + half * (std::fabs(out.x) + std::fabs(out.y));
  const double cx = p.x + t * dx + centre * out.x;
  const double cy = p.y + t * dy + centre * out.y;
  AddBuilding(world, MakeXYZ(cx - half, cy - half, 0), MakeXYZ(cx + half, cy + half, 8));
}

// The sectors, or none and `failed` when the search finds no boundary.
TRoadSectors Search(const TWorld& world, const TXYZ& a, const TXYZ& b, const TXYZ& view, TSectorBodies which,
                    bool& failed, const TBodyIndex* index = nullptr) {
  failed = false;
  try {
    return SearchLineSectors(world.WBodyes, a, b, view, which, index);
  } catch (const std::runtime_error&) {
    failed = true;
    return {};
  }
}

void ExpectSameSectors(const TRoadSectors& plain, const TRoadSectors& skipping, int scene, int piece) {
  ASSERT_EQ(plain.size(), skipping.size()) << scene << " " << piece;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    SCOPED_TRACE(testing::Message() << scene << " " << piece << " " << i);
    EXPECT_EQ(plain[i].blended, skipping[i].blended);
    EXPECT_EQ(plain[i].MinDistToViewPoint, skipping[i].MinDistToViewPoint);
    for (const auto& [a, b] : {std::pair{plain[i].p1, skipping[i].p1}, std::pair{plain[i].p2, skipping[i].p2},
                               std::pair{plain[i].ViewPoint, skipping[i].ViewPoint}}) {
      EXPECT_EQ(a.x, b.x);
      EXPECT_EQ(a.y, b.y);
      EXPECT_EQ(a.z, b.z);
    }
  }
}

// Scenes of houses scattered at random and houses whose corner stands a few centimetres either
// side of an edge of the triangle, with ridge walls, hidden bodies, blocks hiding the whole piece
// before the houses, view points beside, near and above the piece's line, and pieces of every
// direction.
TEST(SearchLineSectors, PassingOverBodiesThatCannotHideKeepsEverySector) {
  std::mt19937 random(39);
  std::uniform_real_distribution<double> plan(-60, 60);
  std::uniform_real_distribution<double> unit(0, 1);
  std::uniform_real_distribution<double> nearGap(-0.04, 0.04);
  std::uniform_real_distribution<double> half(0.5, 6);
  int hiddenStretches = 0, splitPieces = 0, failures = 0, wholeHidden = 0;
  for (int scene = 0; scene < 150; ++scene) {
    TWorld world;
    const TXYZ lp1 = MakeXYZ(plan(random), plan(random), 0.5);
    const TXYZ lp2 = MakeXYZ(plan(random), plan(random), 0.5);
    TXYZ view = MakeXYZ(plan(random), plan(random), 1.5);
    if (scene % 10 == 3) view = MakeXYZ((lp1.x + lp2.x) / 2, (lp1.y + lp2.y) / 2, 4);  // above the line
    if (scene % 10 == 5) view = MakeXYZ(lp1.x + 1.5 * (lp2.x - lp1.x), lp1.y + 1.5 * (lp2.y - lp1.y), 1.5);
    const TXYZ corners[3] = {lp1, view, lp2};
    if (scene % 3 == 1) {
      // A block across the whole view first: the houses after it hide nothing more.
      const double cx = view.x + 0.4 * ((lp1.x + lp2.x) / 2 - view.x);
      const double cy = view.y + 0.4 * ((lp1.y + lp2.y) / 2 - view.y);
      const double reach = 0.5 * std::max(Distance2D(view, lp1), Distance2D(view, lp2));
      AddBuilding(world, MakeXYZ(cx - reach, cy - reach, 0), MakeXYZ(cx + reach, cy + reach, 20));
    }
    for (int h = 0; h < 25; ++h) {
      const int e = h % 3;
      AddHouseBeyondEdge(world, corners[e], corners[(e + 1) % 3], corners[(e + 2) % 3], unit(random),
                         h % 2 == 0 ? nearGap(random) : 3 * nearGap(random), half(random));
    }
    for (int h = 0; h < 15; ++h) {
      const double x = plan(random), y = plan(random);
      AddBuilding(world, MakeXYZ(x, y, 0), MakeXYZ(x + half(random), y + half(random), 3 + 10 * unit(random)));
    }
    const double x = plan(random), y = plan(random);
    AddRidgeWall(world, x, x + 2, y, y + 20, 0, 4);
    world.WBodyes[static_cast<std::size_t>(scene) % world.WBodyes.size()]->Visible = false;
    world.BuildFaceIndexes();

    for (int piece = 0; piece < 3; ++piece) {
      // The piece itself, its reverse, and a shorter stretch of it.
      const TXYZ a = piece == 1 ? lp2 : lp1;
      const TXYZ b = piece == 1 ? lp1 : (piece == 2 ? MakeXYZ((lp1.x + lp2.x) / 2, (lp1.y + lp2.y) / 2, 0.5) : lp2);
      bool plainFailed = false, skippingFailed = false;
      const TRoadSectors plain = Search(world, a, b, view, TSectorBodies::ReachingRectangle, plainFailed);
      const TRoadSectors skipping = Search(world, a, b, view, TSectorBodies::OnlyThoseThatCanHide, skippingFailed);
      bool indexedFailed = false;
      const TRoadSectors indexed =
          Search(world, a, b, view, TSectorBodies::OnlyThoseThatCanHide, indexedFailed, world.BodyIndex());
      EXPECT_EQ(plainFailed, skippingFailed) << scene << " " << piece;
      EXPECT_EQ(plainFailed, indexedFailed) << scene << " " << piece;
      failures += plainFailed ? 1 : 0;
      ExpectSameSectors(plain, skipping, scene, piece);
      ExpectSameSectors(plain, indexed, scene, piece);
      splitPieces += plain.size() > 1 ? 1 : 0;
      wholeHidden += plain.size() == 1 && plain[0].blended ? 1 : 0;
      for (const TRoadSector& sector : plain) hiddenStretches += sector.blended ? 1 : 0;
    }
  }
  EXPECT_GT(splitPieces, 300);
  EXPECT_GT(hiddenStretches, 1000);
  EXPECT_GT(wholeHidden, 60);
  EXPECT_LT(failures, 20);
}

}  // namespace
