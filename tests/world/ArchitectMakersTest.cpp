/*
 * Checks the world's makers of polygon areas, roads and polylines, for the most part on a flat
 * relief of 40 by 40. An area is made by one of three calls: with a given normal it stands by
 * itself, with just a contour it looks for a carrier under it, and with a body, face or room it
 * has to lie on what is named. A maker returns a pointer to an object held by the world, or null
 * when it refuses, and several tests check that a refusal leaves the world's lists as they were.
 * Areas are named by number, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/CommonFunctions.h"
#include "core/PointLists.h"
#include "world/RoomTestSupport.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/PolyLineBody.h"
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
  // A fresh world for each case makes the area number 1 in it. The second contour is the first one
  // reversed, and the slab's points run counter-clockwise seen from above, so both have to be
  // turned to face the given way.
  for (const Case& c : cases) {
    TWorld world;
    TPolygonBody* area = world.AddPolygonBody(c.contour, kPolygonSoundSurface, c.normal);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(world.WPolygonBodyes.size(), 1U);
    EXPECT_EQ(area->Name, "#1");
    EXPECT_TRUE(area->Visible);
    EXPECT_EQ(area->PLGBodyTip, kPolygonSoundSurface);
    EXPECT_NEAR(area->Surface, c.area, 1e-9);
    // Four corners and the repeated first point: an open contour is closed, and one that comes
    // closed gets no second closing point.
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
  // Starts as saved, to show that the refused calls leave the flag alone and the successful ones
  // clear it.
  world.Saved = true;
  const TAXYZ square{MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(1, 1, 0), MakeXYZ(0, 1, 0)};
  EXPECT_EQ(world.AddPolygonBody(square, kPolygonForest, MakeXYZ(0, 0, 1)), nullptr);
  EXPECT_EQ(
      world.AddPolygonBody({MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0)}, kPolygonSoundSurface, MakeXYZ(0, 0, 1)),
      nullptr);
  EXPECT_TRUE(world.WPolygonBodyes.empty());
  EXPECT_TRUE(world.Saved);
  // The same contour is accepted twice, and the refused calls above used up no number: these two
  // areas are #1 and #2.
  ASSERT_NE(world.AddPolygonBody(square, kPolygonSoundSurface, MakeXYZ(0, 0, 1)), nullptr);
  ASSERT_NE(world.AddPolygonBody(square, kPolygonSoundSurface, MakeXYZ(0, 0, 1)), nullptr);
  EXPECT_EQ(world.WPolygonBodyes.back()->Name, "#2");
  EXPECT_FALSE(world.Saved);
}

// A world with a flat relief of 4 x 4 squares of 10 m closed by its skirt.
struct FlatWorld {
  FlatWorld() {
    relief = world.AddBody(bodytest::MakeReliefGrid(4, 4, 10, bodytest::Flat), false);
    world.Relief = relief;
    world.BoundBox = {MakeXYZ(0, 0, -20), MakeXYZ(40, 40, 20)};
    world.CalcLimits();
  }
  TWorld world;
  // Points at a body that world holds, so it is valid only as long as world is.
  TBody* relief = nullptr;
};

// 6 by 6, so its area is 36. It fits inside the relief square from 10 to 20, and since the relief
// is flat, draping does not enlarge it.
const TAXYZ kSquare = {MakeXYZ(12, 12, 0), MakeXYZ(18, 12, 0), MakeXYZ(18, 18, 0), MakeXYZ(12, 18, 0)};

TEST(AddPolygonBody, AForestAreaIsDrapedOverTheReliefAndNamedByItsNumber) {
  FlatWorld w;
  for (int i = 1; i <= 3; ++i) {
    TPolygonBody* area = w.world.AddPolygonBody(kSquare, kPolygonForest);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->Name, "#" + std::to_string(i));
    EXPECT_TRUE(area->Visible);
    EXPECT_EQ(area->ParentBody, w.relief);
    EXPECT_NEAR(area->Surface, 36, 1e-9);
  }
  EXPECT_EQ(w.relief->LinkedPLGBodyes.size(), 3U);
  TWorld bare;
  EXPECT_EQ(bare.AddPolygonBody(kSquare, kPolygonForest), nullptr) << "no relief, no face";
  EXPECT_TRUE(bare.WPolygonBodyes.empty());
}

TEST(AddPolygonBody, ASourceSurfaceNeedsAFlatCarrierUnderItsFirstPoint) {
  FlatWorld w;
  // Nothing under the first point: no carrier.
  EXPECT_EQ(w.world.AddPolygonBody({MakeXYZ(100, 100, 0), MakeXYZ(110, 100, 0), MakeXYZ(110, 110, 0)},
                                   kPolygonSoundSurface),
            nullptr);
  // A roof of two slopes under it: faces of different normals.
  auto roof = std::make_unique<TBody>(kBodyBuilding);
  // The slopes rise from 5 at y = 20 to a ridge of 8 at y = 25 and fall back to 5 at y = 30. The
  // contour tried below starts at (22, 22), over the first slope at height 5 + 3 * 2 / 5 = 6.2,
  // and runs to y = 28, past the ridge.
  roof->AddFace(MakeXYZ(20, 20, 5), MakeXYZ(30, 20, 5), MakeXYZ(30, 25, 8), kFaceTop);
  roof->AddFace(MakeXYZ(20, 20, 5), MakeXYZ(30, 25, 8), MakeXYZ(20, 25, 8), kFaceTop);
  roof->AddFace(MakeXYZ(20, 25, 8), MakeXYZ(30, 25, 8), MakeXYZ(30, 30, 5), kFaceTop);
  roof->AddFace(MakeXYZ(20, 25, 8), MakeXYZ(30, 30, 5), MakeXYZ(20, 30, 5), kFaceTop);
  roof->SetBoundBox(false);
  roof->Visible = true;
  w.world.AddBody(std::move(roof), false);
  // Counted beforehand to show that a surface refused on the roof is not hung on the relief below
  // it instead.
  const std::size_t before = w.relief->LinkedPLGBodyes.size();
  EXPECT_EQ(w.world.AddPolygonBody({MakeXYZ(22, 22, 9), MakeXYZ(28, 22, 9), MakeXYZ(28, 28, 9), MakeXYZ(22, 28, 9)},
                                   kPolygonSoundSurface),
            nullptr);
  EXPECT_TRUE(w.world.WPolygonBodyes.empty());
  EXPECT_EQ(w.relief->LinkedPLGBodyes.size(), before);
}

TEST(AddPolygonBody, ASurfaceOnAFacadeMustLieOnIt) {
  FlatWorld w;
  TBody* house = bodytest::AddBuilding(w.world, 10, 10, 20, 20, 0, 9);
  house->Visible = true;
  TFace* facade = nullptr;
  for (const auto& f : house->Faces) {
    // Picks a side face that looks towards -y, in the wall at y = 10. When several match, the last
    // one stays.
    if (f->tip == kFaceSide && f->Normal.y < -0.5) facade = f.get();
  }
  ASSERT_NE(facade, nullptr);
  // 3 wide and 2 high in the wall's plane y = 10, hence the area of 6. Moving a single corner 0.2
  // off that plane is enough for the refusal below.
  const TAXYZ onWall = {MakeXYZ(12, 10, 2), MakeXYZ(15, 10, 2), MakeXYZ(15, 10, 4), MakeXYZ(12, 10, 4)};
  TPolygonBody* area = w.world.AddPolygonBody(onWall, kPolygonSoundSurface, house, facade, nullptr, false);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->ParentBody, house);
  EXPECT_NE(std::find(house->LinkedPLGBodyes.begin(), house->LinkedPLGBodyes.end(), area), house->LinkedPLGBodyes.end());
  EXPECT_NEAR(area->Surface, 6, 1e-9);
  for (const auto& f : area->Faces) EXPECT_NEAR(f->Normal.y, -1, 1e-9);
  TAXYZ off = onWall;
  off[2].y = 9.8;  // 0.2 m in front of the wall
  EXPECT_EQ(w.world.AddPolygonBody(off, kPolygonSoundSurface, house, facade, nullptr, false), nullptr);
  EXPECT_EQ(w.world.AddPolygonBody(onWall, kPolygonSoundSurface, house, nullptr, nullptr, false), nullptr);
  EXPECT_EQ(w.world.AddPolygonBody(onWall, kPolygonForest, house, facade, nullptr, false), nullptr);
  EXPECT_EQ(w.world.WPolygonBodyes.size(), 1U);
}

// The wall is two triangles; a corner at its centre lies on their shared edge, where a line
// through the wall crosses neither triangle's inside.
TEST(AddPolygonBody, ASurfaceCornerOnTheEdgeBetweenTheWallsTrianglesLiesOnTheWall) {
  FlatWorld w;
  TBody* house = bodytest::AddBuilding(w.world, 10, 10, 20, 20, 0, 9);
  TFace* facade = nullptr;
  for (const auto& f : house->Faces) {
    if (f->tip == kFaceSide && f->Normal.y < -0.5) facade = f.get();
  }
  ASSERT_NE(facade, nullptr);
  // The wall spans x from 10 to 20 and z from 0 to 9, so its centre is (15, 10, 4.5), the third
  // corner here.
  const TAXYZ toCentre = {MakeXYZ(12, 10, 1), MakeXYZ(18, 10, 1), MakeXYZ(15, 10, 4.5), MakeXYZ(12, 10, 4.5)};
  TPolygonBody* area = w.world.AddPolygonBody(toCentre, kPolygonSoundSurface, house, facade, nullptr, false);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->ParentBody, house);
  TAXYZ behind = toCentre;
  behind[2].y = 10.2;  // inside the house, off the wall
  EXPECT_EQ(w.world.AddPolygonBody(behind, kPolygonSoundSurface, house, facade, nullptr, false), nullptr);
}

TEST(AddPolygonBody, ASurfaceInARoomLiesOnItsFloorUnlessItIsAComposite) {
  FlatWorld w;
  TBody* house = bodytest::AddBuilding(w.world, 10, 10, 20, 20, 0, 9);
  TFloor* storey = worldtest::AddStorey(*house, 10, 10, 20, 20, 0, 3);
  TRoom* room = worldtest::AddRoom(*storey, 11, 11, 19, 19, "к1");
  // The contour is at height 1 while the storey starts at 0, so a plain surface is dropped by 1.
  const TAXYZ inside = {MakeXYZ(12, 12, 1), MakeXYZ(14, 12, 1), MakeXYZ(14, 14, 1), MakeXYZ(12, 14, 1)};
  TPolygonBody* area = w.world.AddPolygonBody(inside, kPolygonSoundSurface, house, nullptr, room, false);
  ASSERT_NE(area, nullptr);
  for (const auto& v : area->Verts) EXPECT_DOUBLE_EQ(v->pnt.z, 0) << "on the room's floor";
  EXPECT_TRUE(house->LinkedPLGBodyes.empty()) << "a room's surface is not the body's";
  // Reaches x = 25, past the room's side at 19. As a plain surface it is refused; with the
  // composite flag it is accepted and keeps its height of 1.
  const TAXYZ across = {MakeXYZ(12, 12, 1), MakeXYZ(25, 12, 1), MakeXYZ(25, 14, 1), MakeXYZ(12, 14, 1)};
  EXPECT_EQ(w.world.AddPolygonBody(across, kPolygonSoundSurface, house, nullptr, room, false), nullptr);
  TPolygonBody* composite = w.world.AddPolygonBody(across, kPolygonSoundSurface, house, nullptr, room, true);
  ASSERT_NE(composite, nullptr);
  for (const auto& v : composite->Verts) EXPECT_DOUBLE_EQ(v->pnt.z, 1) << "at its own heights";
}

TEST(AddRoad, ATopWidthOverAnUndersideAtZero) {
  TWorld world;
  TBody* road = world.AddRoad({MakeXYZ(0, 0, 0), MakeXYZ(20, 0, 0)}, 8, 10, "Шоссе");
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(road->Name, "Шоссе");
  EXPECT_EQ(road->BodyTip, kBodyRoad);
  EXPECT_DOUBLE_EQ(road->BoundBox[0].z, 0);
  EXPECT_DOUBLE_EQ(road->BoundBox[1].z, 0.2);
  double top = 0, under = 0;
  // Top and hidden faces are summed apart, however they are cut into triangles: 20 long by 8 gives
  // 160 above, 20 by 10 gives 200 below. Faces of other kinds are left out.
  for (const auto& f : road->Faces) {
    if (f->tip == kFaceTop) {
      top += f->FaceSurface();
      EXPECT_GT(f->Normal.z, 0);
    }
    if (f->tip == kFaceHidden) {
      under += f->FaceSurface();
      EXPECT_LT(f->Normal.z, 0);
    }
  }
  EXPECT_NEAR(top, 160, 1e-9);
  EXPECT_NEAR(under, 200, 1e-9);
  // A single point gives no segment to build on, so no body is added.
  EXPECT_EQ(world.AddRoad({MakeXYZ(0, 0, 0)}, 8, 10, "x"), nullptr);
  EXPECT_EQ(world.WBodyes.size(), 1U);
}

TEST(AddPolyLineBody, TheReliefFollowsTheGrownExtent) {
  FlatWorld w;
  ASSERT_NE(w.world.AddPolyLineBody({MakeXYZ(50, 60, 0), MakeXYZ(70, 80, 0)}, 4, nullptr), nullptr);
  // The strip ends at (70, 80) and runs at 45 degrees, so half its width of 4 adds 2 / sqrt(2),
  // about 1.41, to x. The bound of 71 lies just under the resulting 71.41.
  EXPECT_GE(w.world.BoundBox[1].x, 71);
  // The height is 0 because the relief is flat.
  const TXYZ corner = MakeXYZ(w.world.BoundBox[1].x, w.world.BoundBox[1].y, 0);
  EXPECT_NE(w.relief->FindVertex(corner), nullptr) << "the frame's corner moved to the world's";
}

}  // namespace
