#include <gtest/gtest.h>

#include "core/PointLists.h"
#include "world/Architect.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolygonBody.h"

namespace {

TEST(AddPolygonBodyWithNormal, FacesTurnAlongTheNormal) {
  struct Case {
    TAXYZ contour;
    TXYZ normal;
    double area;
  };
  const Case cases[] = {
      // A window-like rectangle in the plane y = 0, given both ways round, facing -y.
      {{MakeXYZ(0, 0, 0), MakeXYZ(2, 0, 0), MakeXYZ(2, 0, 1.5), MakeXYZ(0, 0, 1.5)}, MakeXYZ(0, -1, 0), 3},
      {{MakeXYZ(0, 0, 1.5), MakeXYZ(2, 0, 1.5), MakeXYZ(2, 0, 0), MakeXYZ(0, 0, 0)}, MakeXYZ(0, -1, 0), 3},
      // A horizontal slab facing down, closed by a repeated first point.
      {{MakeXYZ(0, 0, 3), MakeXYZ(4, 0, 3), MakeXYZ(4, 5, 3), MakeXYZ(0, 5, 3), MakeXYZ(0, 0, 3)},
       MakeXYZ(0, 0, -1),
       20},
  };
  for (const Case& c : cases) {
    TWorld world;
    TPolygonBody* area = world.AddPolygonBody(c.contour, kPolygonSoundSurface, c.normal);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(world.WPolygonBodyes.size(), 1U);
    EXPECT_EQ(area->Name, "#1");
    EXPECT_TRUE(area->Visible);
    EXPECT_EQ(area->PLGBodyTip, kPolygonSoundSurface);
    EXPECT_NEAR(area->Surface, c.area, 1e-9);
    EXPECT_EQ(area->Perimeter.size(), 5U);
    for (const auto& f : area->Faces) {
      EXPECT_NEAR(f->Normal.x, c.normal.x, 1e-9);
      EXPECT_NEAR(f->Normal.y, c.normal.y, 1e-9);
      EXPECT_NEAR(f->Normal.z, c.normal.z, 1e-9);
    }
  }
}

TEST(AddPolygonBodyWithNormal, OtherKindsAndDegenerateContoursMakeNothing) {
  TWorld world;
  world.Saved = true;
  const TAXYZ square{MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(1, 1, 0), MakeXYZ(0, 1, 0)};
  EXPECT_EQ(world.AddPolygonBody(square, kPolygonForest, MakeXYZ(0, 0, 1)), nullptr);
  EXPECT_EQ(
      world.AddPolygonBody({MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0)}, kPolygonSoundSurface, MakeXYZ(0, 0, 1)),
      nullptr);
  EXPECT_TRUE(world.WPolygonBodyes.empty());
  EXPECT_TRUE(world.Saved);
  ASSERT_NE(world.AddPolygonBody(square, kPolygonSoundSurface, MakeXYZ(0, 0, 1)), nullptr);
  ASSERT_NE(world.AddPolygonBody(square, kPolygonSoundSurface, MakeXYZ(0, 0, 1)), nullptr);
  EXPECT_EQ(world.WPolygonBodyes.back()->Name, "#2");
  EXPECT_FALSE(world.Saved);
}

}  // namespace
