// The height of a point above the ground: the probe straight down finds the relief under the
// point also where the point stands exactly over an edge or a node of the relief's mesh, as the
// nodes of a field draped over the relief often do.

#include "noise/model/GroundProbe.h"

#include <gtest/gtest.h>

#include "world/Architect.h"
#include "world/TracingFixtures.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"

namespace {

// A relief over 0..100 in squares of 10 m, each split by its diagonal, rising to the north-east.
double Ground(double x, double y) {
  return 0.02 * x + 0.03 * y;
}

TEST(GroundProbe, FindsTheReliefUnderEdgesAndNodes) {
  TWorld world;
  TBody* relief = tracetest::AddReliefBlock(world, 0, 0, 100, 100, 10, 10, -10, Ground);
  world.CalcLimits();
  const struct {
    const char* where;
    double x, y;
  } cases[] = {
      {"inside a face", 23, 47},
      {"over an edge along x", 45, 50},
      {"over an edge along y", 50, 45},
      {"over a diagonal edge", 33.3, 33.3},
      {"over a node", 50, 50},
      {"over the relief's corner node", 100, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    TBody* body = nullptr;
    TFace* face = nullptr;
    const double height = ProbeHeightToGround(world, MakeXYZ(c.x, c.y, Ground(c.x, c.y) + 1.5), body, face);
    EXPECT_NEAR(height, 1.5, 1e-5);
    EXPECT_EQ(body, relief);
    EXPECT_NE(face, nullptr);
  }
}

TEST(GroundProbe, NothingBelowGivesThePointsOwnHeight) {
  TWorld world;
  tracetest::AddReliefBlock(world, 0, 0, 100, 100, 10, 10, -10, Ground);
  world.CalcLimits();
  TBody* body = nullptr;
  TFace* face = nullptr;
  EXPECT_EQ(ProbeHeightToGround(world, MakeXYZ(150, 50, 4), body, face), 4);
  EXPECT_EQ(body, nullptr);
  EXPECT_EQ(ProbeHeightToGround(world, MakeXYZ(150, 50, -4), body, face), 0);
}

}  // namespace
