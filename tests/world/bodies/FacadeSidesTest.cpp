#include "world/bodies/FacadeSides.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

#include "core/CommonFunctions.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/Floor.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/bodies/Wall.h"

namespace {

// The walk the index stands in for: the last facade wall in the body's order holding both ends.
TWall* LastWallByWalk(const TBody& body, const TXYZ& from, const TXYZ& to) {
  TWall* last = nullptr;
  for (const auto& wall : body.Walls)
    if (wall->tip == kWallFacade && wall->SegmentOnWall(from, to)) last = wall.get();
  return last;
}

// A prism over a ring of n corners round the origin, some of them on one line, some nearly
// repeated, at a random height.
std::unique_ptr<TBody> RandomPrism(std::mt19937& rng, int n) {
  std::uniform_real_distribution<double> radius(8, 40);
  std::uniform_real_distribution<double> unit(0, 1);
  auto body = std::make_unique<TBody>(kBodyBuilding);
  const double z0 = 100 * unit(rng);
  double r = radius(rng);
  for (int i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * i / n;
    if (unit(rng) < 0.6) r = radius(rng);  // else the corner stays on the circle of the last one
    body->DownBound.push_back(MakeXYZ(r * std::cos(a), r * std::sin(a), z0));
  }
  body->Body0Height = z0;
  body->BodyHeight = 3 + 30 * unit(rng);
  body->ReAddBodyFaces();
  return body;
}

// Ends of sides to ask about: corners of the outline at and above the base, points on its sides,
// points just off them by less and by more than the walls' tolerance, and points anywhere.
TXYZ RandomEnd(std::mt19937& rng, const TBody& body) {
  const TAXYZ& ring = body.DownBound;
  std::uniform_int_distribution<std::size_t> corner(0, ring.size() - 1);
  std::uniform_real_distribution<double> unit(0, 1);
  const TXYZ& a = ring[corner(rng)];
  const TXYZ& b = ring[(corner(rng) + 1) % ring.size()];
  const double z = a.z + (unit(rng) < 0.5 ? 0 : body.BodyHeight * (2 * unit(rng) - 0.5));
  switch (rng() % 4) {
    case 0:
      return MakeXYZ(a.x, a.y, z);
    case 1: {
      const double t = unit(rng);
      return MakeXYZ(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), z);
    }
    case 2: {
      const double off = (unit(rng) - 0.5) * (rng() % 2 ? 0.02 : 0.5);
      return MakeXYZ(a.x + off, a.y - off, z);
    }
    default:
      return MakeXYZ(80 * unit(rng) - 40, 80 * unit(rng) - 40, z);
  }
}

// The index answers what the walk over the walls answers, for the sides of the outline itself
// and for segments between any of the ends above.
TEST(FacadeSides, NameTheLastWallTheWalkNames) {
  std::mt19937 rng(108);
  int found = 0, none = 0;
  for (int sample = 0; sample < 60; ++sample) {
    const auto body = RandomPrism(rng, 3 + static_cast<int>(rng() % 40));
    const TFacadeSides facades(*body);
    const TAXYZ& ring = body->DownBound;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const TXYZ& from = ring[i];
      const TXYZ& to = ring[(i + 1) % ring.size()];
      EXPECT_EQ(facades.LastWallUnder(from, to), LastWallByWalk(*body, from, to)) << sample << " side " << i;
    }
    for (int k = 0; k < 600; ++k) {
      const TXYZ from = RandomEnd(rng, *body);
      const TXYZ to = RandomEnd(rng, *body);
      const TWall* expected = LastWallByWalk(*body, from, to);
      ASSERT_EQ(facades.LastWallUnder(from, to), expected) << sample << " segment " << k;
      (expected != nullptr ? found : none) += 1;
    }
  }
  EXPECT_GT(found, 500);
  EXPECT_GT(none, 5000);
}

// Outlines asked side by side, as a storey asks them: each side starts where the one before ended,
// and some corners repeat, stand still (a side from a point to itself) or turn back, so that the
// answers kept from one side to the next meet every case. Every answer is the walk's.
TEST(FacadeSides, SidesAskedInOrderGetWhatTheWalkGives) {
  std::mt19937 rng(1080);
  int found = 0, none = 0;
  for (int sample = 0; sample < 40; ++sample) {
    // Above 32 corners the facade faces are indexed; a few bodies are walked.
    const int corners =
        sample % 8 == 0 ? 3 + static_cast<int>(rng() % 20) : 33 + static_cast<int>(rng() % 90);
    const auto body = RandomPrism(rng, corners);
    const TFacadeSides facades(*body);
    TAXYZ ring;
    for (const TXYZ& p : body->DownBound) {
      ring.push_back(p);
      switch (rng() % 8) {
        case 0:
          ring.push_back(p);  // stands still
          break;
        case 1:
          ring.push_back(RandomEnd(rng, *body));
          ring.push_back(p);  // out and back
          break;
        case 2:
          ring.push_back(RandomEnd(rng, *body));
          break;
        default:
          break;
      }
    }
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const TXYZ& from = ring[i];
      const TXYZ& to = ring[(i + 1) % ring.size()];
      const TWall* expected = LastWallByWalk(*body, from, to);
      ASSERT_EQ(facades.LastWallUnder(from, to), expected) << sample << " side " << i;
      (expected != nullptr ? found : none) += 1;
      // Now and then a question about somewhere else in between.
      if (rng() % 5 == 0) {
        const TXYZ a = RandomEnd(rng, *body);
        ASSERT_EQ(facades.LastWallUnder(a, from), LastWallByWalk(*body, a, from)) << sample << " aside " << i;
      }
    }
  }
  EXPECT_GT(found, 2000);
  EXPECT_GT(none, 300);
}

// The inner outline of a storey as the walk over the facade walls gives it: each side moved
// inwards by the width of the last wall it lies on (a side on none takes the width from the side
// before), the moved sides joined where their lines cross, then cut to its largest loop.
TAXYZ InnerOutlineByWalk(const TBody& body, TAXYZ outline) {
  if (!IsPolygonCCW3D(outline)) ReversePoints(outline);
  std::size_t n = outline.size();
  if (n >= 2 && SamePoint3D(outline.front(), outline.back(), kMeshPointTolerance)) --n;
  if (n < 2) return {};
  const auto width = [&](const TXYZ& from, const TXYZ& to) -> std::optional<double> {
    if (const TWall* wall = LastWallByWalk(body, from, to)) return wall->Props.Width;
    return std::nullopt;
  };
  TAXYZ inner(n + 1);
  std::optional<double> before, after;
  for (std::size_t i = 0; i < n; ++i) {
    const TXYZ& P = outline[(i + n - 1) % n];
    const TXYZ& node = outline[i];
    const TXYZ& N = outline[(i + 1) % n];
    if (const auto w = width(node, N)) after = w;
    if (const auto w = width(P, node)) before = w;
    if (!after || !before) return {};
    const TXYZ n1 = LeftNormal2D(P, node);
    const TXYZ n2 = LeftNormal2D(node, N);
    if (!LinesIntersection2D(PointAlongDirection(P, n1, *before), PointAlongDirection(node, n1, *before),
                             PointAlongDirection(node, n2, *after), PointAlongDirection(N, n2, *after),
                             inner[i]))
      inner[i] = PointAlongDirection(node, n2, *after);
  }
  inner[n] = inner[0];
  LargestLoopOfPolygon(inner);
  return inner;
}

// A storey over the outline of a prism, at its base and higher up, with facade walls of random
// widths: its inner outline is the walk's to the last bit, for outlines whose sides are walked and
// for those whose sides are indexed.
TEST(FacadeSides, StoreyInnerOutlineIsTheWalks) {
  std::mt19937 rng(10800);
  std::uniform_real_distribution<double> width(0.1, 0.9);
  int outlines = 0;
  for (int sample = 0; sample < 60; ++sample) {
    const int corners =
        sample % 6 == 0 ? 3 + static_cast<int>(rng() % 20) : 33 + static_cast<int>(rng() % 200);
    auto body = RandomPrism(rng, corners);
    for (const auto& wall : body->Walls)
      if (wall->tip == kWallFacade && rng() % 3 == 0) wall->Props.Width = width(rng);
    TAXYZ outline = body->DownBound;
    if (rng() % 2 == 0) ReversePoints(outline);
    const double level = body->Body0Height + (rng() % 2 == 0 ? 0 : body->BodyHeight * 0.5);
    SetPointsZ(outline, level);
    const TFloor* storey = interiortest::AddPlainFloor(*body, outline, level, 3);
    const TAXYZ expected = InnerOutlineByWalk(*body, storey->GetPerimeter());
    const TAXYZ& inner = storey->InnerPerimeter;
    ASSERT_EQ(inner.size(), expected.size()) << sample;
    EXPECT_EQ(std::memcmp(inner.data(), expected.data(), inner.size() * sizeof(TXYZ)), 0) << sample;
    outlines += inner.empty() ? 0 : 1;
  }
  EXPECT_GT(outlines, 50);
}

}  // namespace
