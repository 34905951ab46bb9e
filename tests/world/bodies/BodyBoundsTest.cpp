/*
 * Checks the measures a body derives from its vertices: box, centre, radii, heights, surfaces and
 * lower outline. Some tests preset a field by hand, so that a value kept by the routine can be
 * told from one it wrote.
 */
#include <gtest/gtest.h>

#include "core/CommonFunctions.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/Body.h"

namespace {

// The box spans 10 by 4 by 2, so the half extents are 5, 2 and 1 and the radius is the largest, 5;
// the half diagonal would be about 5.48. The walls give 2 * (10 * 2 + 4 * 2) = 56.
TEST(BodyBounds, ABoxMeasuresItsHalfExtentsNotItsHalfDiagonal) {
  auto box = worldtest::MakeBox(kBodyBuilding, MakeXYZ(0, 0, 3), MakeXYZ(10, 4, 5));
  EXPECT_EQ(box->BoundBox[0], MakeXYZ(0, 0, 3));
  EXPECT_EQ(box->BoundBox[1], MakeXYZ(10, 4, 5));
  EXPECT_EQ(box->BoundCentr, MakeXYZ(5, 2, 4));
  EXPECT_EQ(box->BoundRadiusPnt, MakeXYZ(5, 2, 1));
  EXPECT_DOUBLE_EQ(box->MaxBoundRadius, 5);
  EXPECT_DOUBLE_EQ(box->BodyHeight, 2);
  EXPECT_DOUBLE_EQ(box->PrevBodyHeight, 2);
  EXPECT_DOUBLE_EQ(box->Body0Height, 3);
  EXPECT_DOUBLE_EQ(box->GetSurface(), 2 * (10 * 4 + 10 * 2 + 4 * 2));
  EXPECT_DOUBLE_EQ(box->GetDownSurface(), 40);
  EXPECT_DOUBLE_EQ(box->GetUpSurface(), 40);
  EXPECT_DOUBLE_EQ(box->GetWallsSurface(), 56);
}

TEST(BodyBounds, OnlyABuildingTakesItsHeightsFromTheBox) {
  auto road = worldtest::MakeBox(kBodyRoad, MakeXYZ(0, 0, 3), MakeXYZ(10, 4, 5));
  EXPECT_DOUBLE_EQ(road->BodyHeight, 0);
  EXPECT_DOUBLE_EQ(road->Body0Height, 0);
  EXPECT_DOUBLE_EQ(road->MaxBoundRadius, 5);
}

// One vertex spans no box, so SetBoundBox must leave the preset bounds alone and not shrink them
// to the point at 50.
TEST(BodyBounds, ABodyOfOneVertexKeepsItsBounds) {
  TBody body(kBodyBuilding);
  body.BoundBox = {MakeXYZ(-1, -1, -1), MakeXYZ(1, 1, 1)};
  body.MaxBoundRadius = 1;
  body.AddVertex(MakeXYZ(50, 50, 50), 0, true);
  body.SetBoundBox(true);
  EXPECT_EQ(body.BoundBox[1], MakeXYZ(1, 1, 1));
  EXPECT_DOUBLE_EQ(body.MaxBoundRadius, 1);
}

TEST(BodyBounds, TheLowerOutlineIsClosedWhateverTheRingGives) {
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed);
    TBody body(kBodyBuilding);
    const TXYZ corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    for (const TXYZ& c : corners) body.DownVertsBound.push_back(body.AddVertex(c, kVertexOutline, true));
    // The second pass repeats the first corner in the ring. Both rings, of four and five entries,
    // must give five points and a perimeter of 4 * 10, with no doubled closing point.
    if (closed) body.DownVertsBound.push_back(body.DownVertsBound.front());
    body.GetDownBoundArray();
    ASSERT_EQ(body.DownBound.size(), 5U);
    EXPECT_EQ(body.DownBound.front(), body.DownBound.back());
    EXPECT_DOUBLE_EQ(body.BodyPerimeter, 40);
  }
}

// Only the outline survives an empty ring; the perimeter of 7 is reset to 0.
TEST(BodyBounds, AnEmptyOutlineRingKeepsTheOutline) {
  TBody body(kBodyBuilding);
  body.DownBound = {MakeXYZ(1, 1, 1)};
  body.BodyPerimeter = 7;
  body.GetDownBoundArray();
  EXPECT_EQ(body.DownBound.size(), 1U);
  EXPECT_DOUBLE_EQ(body.BodyPerimeter, 0);
}

}  // namespace
