/*
 * Checks the makers that turn a plan outline or a rectangle into a closed body of vertices, faces
 * and walls, and the operations that work on the result. Houses are built from outlines of either
 * direction, open or closed, upright or sloped, and refused when the outline or slope cannot give
 * a body. Reliefs are made flat, flattened again in place, or built from contour rings, and have
 * house outlines cut into them. The last test marks where the edges of one body pierce another.
 * Makers signal refusal by a null pointer and leave the world's body list as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/CommonFunctions.h"
#include "support/PointMatchers.h"
#include "world/Architect.h"
#include "world/ArchitectBuildingMakers.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Wall.h"

namespace {

// A clockwise 10 x 20 m rectangle.
TAXYZ ClockwiseRectangle() {
  // The height 7 differs from the base height the tests pass, so a maker that took z from the
  // outline would be noticed.
  return {MakeXYZ(0, 0, 7), MakeXYZ(0, 20, 7), MakeXYZ(10, 20, 7), MakeXYZ(10, 0, 7)};
}

int WallsOfKind(const TBody& body, std::uint8_t kind) {
  return static_cast<int>(
      std::count_if(body.Walls.begin(), body.Walls.end(), [kind](const auto& w) { return w->tip == kind; }));
}

TEST(BuildingMakers, APrismOverAClockwiseRectangle) {
  TWorld world;
  bodytest::RecordedMessages messages;
  // The arguments are the base height, the building's height, the facade angle in degrees, the
  // outline and the name; 90 makes the facades upright.
  TBody* house = world.AddSimpleHouse(0, 10, 90, ClockwiseRectangle(), "Дом");
  ASSERT_NE(house, nullptr);
  EXPECT_EQ(house->Name, "Дом");
  EXPECT_EQ(house->BodyTip, kBodyBuilding);
  // Four corners below and four above give 8 vertices; four facades, a base and a roof give 6
  // walls.
  EXPECT_EQ(house->Verts.size(), 8U);
  ASSERT_EQ(house->Walls.size(), 6U);
  EXPECT_EQ(WallsOfKind(*house, kWallFacade), 4);
  EXPECT_EQ(WallsOfKind(*house, kWallBase), 1);
  EXPECT_EQ(WallsOfKind(*house, kWallRoof), 1);
  EXPECT_TRUE(house->Floors.empty());
  // The outline went in clockwise and is stored counterclockwise.
  EXPECT_TRUE(IsPolygonCCW2D(house->DownBound));
  EXPECT_DOUBLE_EQ(house->BoundBox[0].z, 0) << "standing at H, the outline's z ignored";
  EXPECT_DOUBLE_EQ(house->BodyHeight, 10);
  for (const auto& wall : house->Walls) {
    // Each wall is a quadrangle here and is cut into two triangles.
    EXPECT_EQ(wall->WallFaces.size(), 2U);
    if (wall->tip == kWallFacade) {
      // Corners from the lower start to the upper start.
      EXPECT_DOUBLE_EQ(wall->Points[0].z, 0);
      EXPECT_DOUBLE_EQ(wall->Points[1].z, 0);
      EXPECT_DOUBLE_EQ(wall->Points[2].z, 10);
      EXPECT_DOUBLE_EQ(wall->Points[3].z, 10);
      EXPECT_TRUE(SamePoint2D(wall->Points[1], wall->Points[2], 1e-9));
      EXPECT_TRUE(SamePoint2D(wall->Points[0], wall->Points[3], 1e-9));
      EXPECT_NEAR(wall->Normal.z, 0, 1e-12);
    } else if (wall->tip == kWallBase) {
      EXPECT_NEAR(wall->Normal.z, -1, 1e-12) << "the base faces down";
    } else {
      EXPECT_NEAR(wall->Normal.z, 1, 1e-12);
    }
  }
  // Facades face outwards.
  for (const auto& wall : house->Walls) {
    if (wall->tip != kWallFacade) continue;
    const TXYZ mid = MakeXYZ((wall->Points[0].x + wall->Points[1].x) / 2, (wall->Points[0].y + wall->Points[1].y) / 2, 0);
    // The vector from the plan's centre (5, 10) to the middle of the facade must point the same
    // way as its normal. For the side at x = 10 the vector is (5, 0), so the normal's x has to be
    // positive.
    EXPECT_GT(wall->Normal.x * (mid.x - 5) + wall->Normal.y * (mid.y - 10), 0);
  }
  EXPECT_EQ(world.WBodyes.size(), 1U);
  // Adding the house marks the world as having unsaved changes.
  EXPECT_FALSE(world.Saved);
  EXPECT_TRUE(house->CheckGeometry());
}

TEST(BuildingMakers, ASlopedFacadeMovesTheTopInwards) {
  TWorld world;
  TBody* house = world.AddSimpleHouse(0, 3, 60, ClockwiseRectangle(), "Уклон");
  ASSERT_NE(house, nullptr);
  // Each side moves in by height / tan(slope) = 3 / 1.732 = 1.732 m. The top is therefore 10 -
  // 3.464 = 6.536 wide and 20 - 3.464 = 16.536 deep.
  const double inset = 3 / std::tan(60 * M_PI / 180);
  std::vector<TXYZ> top;
  for (const auto& v : house->Verts) {
    if (v->pnt.z == 3) top.push_back(v->pnt);
  }
  ASSERT_EQ(top.size(), 4U);
  double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
  for (const TXYZ& p : top) {
    xmin = std::min(xmin, p.x);
    xmax = std::max(xmax, p.x);
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
  }
  EXPECT_NEAR(xmin, inset, 1e-9);
  EXPECT_NEAR(xmax - xmin, 6.54, 0.005);
  EXPECT_NEAR(ymax - ymin, 16.54, 0.005);
}

TEST(BuildingMakers, ASlopeTooFlatForTheOutlineMakesNothing) {
  TWorld world;
  bodytest::RecordedMessages messages;
  // At 10 degrees a height of 10 needs an inset of 10 / tan(10°), about 56.7 m, far beyond half
  // the 10 m width, so opposite sides would cross. The reason comes from this function; the maker
  // itself only returns null and shows nothing.
  EXPECT_EQ(HouseSlopeRefusal(ClockwiseRectangle(), 0, 10, 10),
            "Невозможно воссоздать уклон из-за пересечения граней!");
  EXPECT_EQ(world.AddSimpleHouse(0, 10, 10, ClockwiseRectangle(), "Плоский"), nullptr);
  EXPECT_TRUE(messages.Messages().empty()) << "the command tells it";
  EXPECT_TRUE(world.WBodyes.empty());
  // Steep enough, or upright, the same outline makes its building.
  for (const double slope : {60.0, 90.0})
    EXPECT_EQ(HouseSlopeRefusal(ClockwiseRectangle(), 0, 3, slope), "") << slope;
}

TEST(BuildingMakers, AClosedOutlineMakesTheSameBuildingAsTheOpenOne) {
  TWorld world;
  const TAXYZ open = {MakeXYZ(0, 0, 0), MakeXYZ(8, 0, 0), MakeXYZ(8, 8, 0), MakeXYZ(0, 8, 0)};
  TAXYZ closed = open;
  // The repeated first point must be dropped, or it would add a fifth facade of no length.
  closed.push_back(open.front());
  TBody* a = world.AddSimpleHouse(0, 5, 90, open, "a");
  TBody* b = world.AddSimpleHouse(0, 5, 90, closed, "b");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(WallsOfKind(*a, kWallFacade), 4);
  EXPECT_EQ(WallsOfKind(*b, kWallFacade), 4);
  EXPECT_EQ(a->Verts.size(), b->Verts.size());
  EXPECT_EQ(a->Faces.size(), b->Faces.size());
}

TEST(BuildingMakers, TooFewPointsMakeNothing) {
  TWorld world;
  EXPECT_EQ(world.AddSimpleHouse(0, 5, 90, TAXYZ{MakeXYZ(0, 0, 0)}, "x"), nullptr);
  // Three points on one line enclose no area and are refused just like a single point.
  EXPECT_EQ(world.AddSimpleHouse(0, 5, 90, TAXYZ{MakeXYZ(0, 0, 0), MakeXYZ(5, 0, 0), MakeXYZ(10, 0, 0)}, "x"), nullptr);
  const std::vector<TRealXY> xy = {{0, 0}, {4, 0}, {4, 4}};
  EXPECT_NE(world.AddSimpleHouse(0, 5, 90, xy, "from plan points"), nullptr);
  // Only the triangle joined the world, so the refused calls left no half-made body behind.
  EXPECT_EQ(world.WBodyes.size(), 1U);
}

TEST(BuildingMakers, AFlatReliefOverTheRectangleAtZeroBecomesTheRelief) {
  TWorld world;
  // Only x and y of the corners are used: the heights 7 and 30 are ignored and the surface lies at
  // 0, cut into two triangles.
  TBody* relief = world.AddSimpleRelief(MakeXYZ(-100, -50, 7), MakeXYZ(100, 50, 30));
  ASSERT_NE(relief, nullptr);
  EXPECT_EQ(world.Relief, relief);
  EXPECT_EQ(relief->Name, "relief");
  std::vector<const TFace*> surface;
  for (const auto& f : relief->Faces) {
    if (f->tip == kFaceRelief) surface.push_back(f.get());
  }
  ASSERT_EQ(surface.size(), 2U);
  for (const TFace* f : surface) {
    for (const TFaceNode& n : f->Nodes) {
      EXPECT_DOUBLE_EQ(n.v->pnt.z, 0);
      EXPECT_DOUBLE_EQ(std::abs(n.v->pnt.x), 100);
      EXPECT_DOUBLE_EQ(std::abs(n.v->pnt.y), 50);
    }
  }
  EXPECT_EQ(std::count_if(relief->Verts.begin(), relief->Verts.end(), [](const auto& v) { return v->tip == kVertexFixed; }),
            4)
      << "closed underneath";
}

TEST(BuildingMakers, TheReliefGoesBackToAFlatRectangleOverTheExtent) {
  TWorld world;
  TBody* relief = world.AddBody(bodytest::MakeReliefGrid(3, 3, 10, [](double x, double) { return x; }), false);
  world.Relief = relief;
  world.BoundBox = {MakeXYZ(-5, -5, 0), MakeXYZ(40, 40, 0)};
  // The sloping grid is replaced within the same body, so the pointer to it stays usable. The new
  // corners come from the world's box, -5 to 40, and 8 vertices are the four of the surface and
  // four beneath.
  world.UpdateReliefToSimple();
  EXPECT_EQ(relief->Verts.size(), 8U);
  EXPECT_NE(relief->FindVertex(MakeXYZ(-5, -5, 0)), nullptr);
  EXPECT_NE(relief->FindVertex(MakeXYZ(40, 40, 0)), nullptr);
  EXPECT_TRUE(relief->CheckGeometry());
}

TEST(BuildingMakers, AReliefFromContourRingsLeavesTheWorldsRelief) {
  TWorld world;
  const std::vector<TAXYZ> rings = {
      {MakeXYZ(0, 0, 1), MakeXYZ(10, 0, 1), MakeXYZ(10, 10, 1), MakeXYZ(0, 10, 1), MakeXYZ(0, 0, 1)}};
  // This maker returns the body without making it the world's relief, unlike AddSimpleRelief; the
  // caller has to set that.
  TBody* relief = world.AddRelief(MakeXYZ(0, 0, 0), MakeXYZ(10, 10, 0), rings);
  ASSERT_NE(relief, nullptr);
  EXPECT_EQ(world.Relief, nullptr);
  for (const auto& f : relief->Faces) {
    if (f->tip == kFaceRelief) EXPECT_LT(f->Normal.z, 0) << "corners reversed";
  }
}

TEST(BuildingMakers, TheBodiesOutlinesAreCutIntoTheRelief) {
  TWorld world;
  TBody* relief = world.AddBody(bodytest::MakeReliefGrid(4, 4, 10, bodytest::Flat), true);
  world.Relief = relief;
  // The corners at 12, 24 and 27 fall between the lines of a 10 m grid, so finding vertices there
  // later shows that the outline was cut in and not matched to nodes already present.
  TBody* house = world.AddSimpleHouse(0, 5, 90, TAXYZ{MakeXYZ(12, 12, 0), MakeXYZ(27, 12, 0), MakeXYZ(27, 24, 0),
                                                      MakeXYZ(12, 24, 0)},
                                      "h");
  ASSERT_NE(house, nullptr);
  world.AddBodyesToRelief();
  for (const TXYZ& p : house->DownBound) {
    const TMyVertex* v = relief->FindVertex(p);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->tip, kVertexOutline);
  }
}

TEST(BuildingMakers, PiercingPointsOfBodiesApartAreNone) {
  TWorld world;
  TBody* a = bodytest::AddBuilding(world, 0, 0, 10, 10, 0, 5);
  TBody* b = bodytest::AddBuilding(world, 20, 0, 30, 10, 0, 5);
  // The boxes are 10 m apart, so no edge of either meets a face of the other.
  world.SplitBodyes(a, b);
  EXPECT_TRUE(world.WVerts.empty());
  // A box crossing the first one's roof marks where its upright edges pierce it.
  TBody* c = bodytest::AddBuilding(world, 2, 2, 4, 4, 3, 5);
  world.SplitBodyes(a, c);
  // The four upright corner edges and the four side diagonals.
  ASSERT_EQ(world.WVerts.size(), 8U);
  for (const auto& v : world.WVerts) {
    EXPECT_DOUBLE_EQ(v->pnt.z, 5);
    EXPECT_EQ(v->Color, RGBColor(255, 0, 0));
    // The mark refers to the pierced body, not to the one whose edge goes through it.
    EXPECT_EQ(v->Bodyes, std::vector<TWorldBasis*>{a});
  }
  for (const TXYZ& corner : {MakeXYZ(2, 2, 5), MakeXYZ(4, 2, 5), MakeXYZ(4, 4, 5), MakeXYZ(2, 4, 5)}) {
    EXPECT_TRUE(std::any_of(world.WVerts.begin(), world.WVerts.end(),
                            [&](const auto& v) { return SamePoint3D(v->pnt, corner, 1e-9); }));
  }
  // The lower ends of the upright edges lie behind the roof, the upper ones in front: blue.
  EXPECT_EQ(c->FindVertex(MakeXYZ(2, 2, 8))->Color, RGBColor(0, 0, 255));
  EXPECT_NE(c->FindVertex(MakeXYZ(2, 2, 3))->Color, RGBColor(0, 0, 255));
}

}  // namespace
