#include "world/bodies/FacadeSides.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "world/bodies/Body.h"
#include "world/bodies/BodyFixtures.h"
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

}  // namespace
