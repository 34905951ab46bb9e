// The length of a sound path inside forest strips and the mirror reflections the world finds.

#include <gtest/gtest.h>

#include <cmath>

#include "noise/model/SoundCommander.h"
#include "support/PointMatchers.h"
#include "world/Architect.h"
#include "world/TracingFixtures.h"
#include "world/bodies/MeshElements.h"
#include "world/queries/WorldQueries.h"

namespace {

using tracetest::AddBox;
using tracetest::AddBuilding;

// The chord from the end point to the arc's top: the arc of radius 5000 m over the two points
// rises above their midpoint by the sagitta.
double ChordFraction(double inside, double halfLength) {
  const double sagitta = 5000 - std::sqrt(5000.0 * 5000.0 - halfLength * halfLength);
  return inside / halfLength * std::hypot(halfLength, sagitta);
}

TEST(GetForestLength, ThePathInsideTheStrips) {
  TWorld world;
  // A strip 50 m deep across the path, 20 m high.
  AddBox(world, kBodyForest, MakeXYZ(0, -20, 0), MakeXYZ(50, 20, 20));
  const struct {
    const char* name;
    TXYZ snd;
    TXYZ mic;
    double expected;
  } cases[] = {
      {"source inside the strip, 25 m from its edge", MakeXYZ(25, 0, 2), MakeXYZ(200, 0, 2),
       ChordFraction(25, 87.5)},
      {"receiver inside, seen from the other side", MakeXYZ(200, 0, 2), MakeXYZ(25, 0, 2),
       ChordFraction(25, 87.5)},
      {"the whole strip between source and receiver", MakeXYZ(-25, 0, 2), MakeXYZ(75, 0, 2),
       ChordFraction(25, 50) * 2},
      {"passing above the strip", MakeXYZ(-25, 0, 30), MakeXYZ(75, 0, 30), 0},
      {"no strip on the way", MakeXYZ(60, 0, 2), MakeXYZ(160, 0, 2), 0},
      {"farther apart than the arc allows", MakeXYZ(25, 0, 2), MakeXYZ(10030, 0, 2), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(TWorldQueries(world).GetForestLength(c.snd, c.mic), c.expected, 1e-6);
  }
}

TEST(GetForestLength, AHiddenStripAndABuildingCountNothing) {
  TWorld world;
  TBody* forest = AddBox(world, kBodyForest, MakeXYZ(0, -20, 0), MakeXYZ(50, 20, 20));
  AddBuilding(world, MakeXYZ(60, -20, 0), MakeXYZ(70, 20, 20));
  forest->Visible = false;
  EXPECT_EQ(TWorldQueries(world).GetForestLength(MakeXYZ(-25, 0, 2), MakeXYZ(100, 0, 2)), 0);
}

// A long wall facing -x at x = 10 and a source and a receiver in front of it: the mirror point
// lies at (10, 5, 1).
struct MirrorWorld {
  MirrorWorld() { wall = AddBuilding(world, MakeXYZ(10, -20, 0), MakeXYZ(12, 20, 6)); }
  TWorld world;
  TBody* wall = nullptr;
  const TXYZ src = MakeXYZ(0, 0, 1);
  const TXYZ target = MakeXYZ(0, 10, 1);
};

TEST(Reflect, TheMirrorPointMovedOffTheWall) {
  MirrorWorld m;
  for (const TReflectionResultArray& found : {TWorldQueries(m.world).Reflect(m.src, m.target),
                                              TWorldQueries(m.world).Reflect(m.src, m.target, 100)}) {
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].RefBody, m.wall);
    EXPECT_EQ(found[0].RefWall, nullptr);
    ASSERT_NE(found[0].RefFace, nullptr);
    EXPECT_POINT_NEAR(found[0].RefPnt, MakeXYZ(9.9, 5, 1), 1e-9);
    EXPECT_EQ(found[0].Src, m.src);
    EXPECT_EQ(found[0].Target, m.target);
  }
  EXPECT_TRUE(TWorldQueries(m.world).Reflect(m.src, m.target, 5).empty()) << "beyond the zero radius";
}

TEST(Reflect, AHiddenMirrorPointIsDropped) {
  MirrorWorld m;
  // A kiosk between the source and the mirror point.
  AddBuilding(m.world, MakeXYZ(4, 1.5, 0), MakeXYZ(6, 3.5, 6));
  EXPECT_TRUE(TWorldQueries(m.world).Reflect(m.src, m.target).empty());
  EXPECT_TRUE(TWorldQueries(m.world).Reflect(m.src, m.target, 100).empty());
  m.world.WBodyes.back()->Visible = false;
  EXPECT_EQ(TWorldQueries(m.world).Reflect(m.src, m.target).size(), 1u);
}

TEST(Reflect, ForestsAndHiddenBodiesDoNotReflect) {
  MirrorWorld m;
  m.wall->BodyTip = kBodyForest;
  EXPECT_TRUE(TWorldQueries(m.world).Reflect(m.src, m.target).empty());
  EXPECT_TRUE(TWorldQueries(m.world).Reflect(m.src, m.target, 100).empty());
  m.wall->BodyTip = kBodyBuilding;
  m.wall->Visible = false;
  EXPECT_TRUE(TWorldQueries(m.world).Reflect(m.src, m.target).empty());
  EXPECT_TRUE(TWorldQueries(m.world).Reflect(m.src, m.target, 100).empty());
}

TEST(Reflect, TheReliefReflectsWithinTheRadiusOnlyWhenTheParametersSaySo) {
  TWorld world;
  // A steep bank of the relief facing -x: its active faces stand upright.
  TBody* bank = AddBox(world, kBodyRelief, MakeXYZ(10, -20, 0), MakeXYZ(12, 20, 6));
  for (const auto& f : bank->Faces) bank->ActiveFaces.push_back(f.get());
  world.Relief = bank;
  const TXYZ src = MakeXYZ(0, 0, 1);
  const TXYZ target = MakeXYZ(0, 10, 1);
  world.SoundCommander->SoundParams.UseReliefReflection = false;
  EXPECT_TRUE(TWorldQueries(world).Reflect(src, target, 100).empty());
  world.SoundCommander->SoundParams.UseReliefReflection = true;
  const TReflectionResultArray found = TWorldQueries(world).Reflect(src, target, 100);
  ASSERT_FALSE(found.empty());
  for (const TReflectionResult& r : found) EXPECT_EQ(r.RefBody, bank);
  EXPECT_EQ(TWorldQueries(world).Reflect(src, target).size(), 1u)
      << "without a radius the switch is not asked";
}

}  // namespace
