/*
 * Tests the data that polylines and polygons derive from their vertices, such as perimeter,
 * length, bounds, borders and surface, and how these objects detach from a parent body. Vertices
 * and faces are put in first; a shift or an explicit update then recalculates the rest, and the
 * assertions read the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

namespace {

TEST(PolyLineBody, AClosedAxisMovesEachVertexOnce) {
  TWorld world;
  world.WPolyLineBodyes.push_back(std::make_unique<TPolyLineBody>());
  TPolyLineBody& ring = *world.WPolyLineBodyes.back();
  // Set by hand because the line goes straight into the list; the check on the world's extent
  // below depends on this link.
  ring.ParentWorld = &world;
  ring.PLBodyTip = kPolyLineClosedScreen;
  for (const TXYZ& p : {MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 0)}) ring.AddVertex(p, 1);
  EXPECT_EQ(ring.AddVertex(MakeXYZ(0.0005, 0, 0), 0), ring.Verts[0])
      << "a point within a millimetre is that vertex";
  // The ring is closed by repeating the pointer, not by a copy. A shift that walked the list
  // naively would move this vertex twice, to (2, 2, 2).
  ring.Verts.push_back(ring.Verts.front());
  ring.ShiftBody(MakeXYZ(1, 1, 1));
  EXPECT_EQ(ring.Verts[0]->pnt, MakeXYZ(1, 1, 1));
  EXPECT_EQ(ring.Verts[2]->pnt, MakeXYZ(11, 11, 1));
  ASSERT_EQ(ring.Perimeter.size(), 4U);
  EXPECT_EQ(ring.Perimeter.back(), MakeXYZ(1, 1, 1));
  // Two sides of 10 and the closing diagonal of sqrt(200), about 34.14 in all.
  EXPECT_NEAR(ring.LineLength, 20 + std::sqrt(200.0), 1e-9);
  EXPECT_EQ(ring.BoundBox[1], MakeXYZ(11, 11, 1));
  // Half the extent on each axis: x runs from 1 to 11, giving 5, and a flat ring gives 0 in z.
  EXPECT_EQ(ring.BoundRadius, MakeXYZ(5, 5, 0));
  EXPECT_GE(world.BoundBox[1].x, 12) << "the world's extent grew to the object with a margin";
  EXPECT_TRUE(ring.TriagnsForDraw.empty()) << "only a road axis gets border lines";
}

TEST(PolyLineBody, ARoadAxisGetsItsBorderLines) {
  TPolyLineBody road;
  road.PLBodyTip = kPolyLineRoad;
  road.Gabarit = 4;
  road.AddVertex(MakeXYZ(0, 0, 1), 1);
  road.AddVertex(MakeXYZ(10, 0, 2), 1);
  road.AddVertex(MakeXYZ(10, 10, 3), 1);
  road.UpdateGeometry();
  ASSERT_EQ(road.LeftBorder.size(), 3U);
  ASSERT_EQ(road.RightBorder.size(), 3U);
  // Half of the Gabarit of 4 goes to each side. The first segment runs along +x, so left is +y.
  EXPECT_NEAR(road.LeftBorder[0].y, 2, 1e-9);
  EXPECT_NEAR(road.RightBorder[0].y, -2, 1e-9);
  EXPECT_DOUBLE_EQ(road.LeftBorder[1].z, 2) << "border points keep the axis height";
  EXPECT_EQ(road.TriagnsForDraw.size(), 4U);
}

TEST(PolyObjects, LeavingTheParentBody) {
  // Declared before the line and the area, so it outlives them even if the test leaves early;
  // their destructors take them out of its lists, which would otherwise keep dangling pointers.
  TBody body(kBodyRoad);
  auto line = std::make_unique<TPolyLineBody>();
  auto area = std::make_unique<TPolygonBody>();
  line->ParentBody = &body;
  area->ParentBody = &body;
  body.LinkedPLBodyes.push_back(line.get());
  body.LinkedPLGBodyes.push_back(area.get());
  line.reset();
  area.reset();
  EXPECT_TRUE(body.LinkedPLBodyes.empty());
  EXPECT_TRUE(body.LinkedPLGBodyes.empty());
}

TEST(PolygonBody, PerimeterSurfaceAndMoves) {
  TPolygonBody area;
  EXPECT_FALSE(area.Visible);
  TMyVertex* v[4] = {area.AddVertex(MakeXYZ(0, 0, 0), 1), area.AddVertex(MakeXYZ(4, 0, 0), 1),
                     area.AddVertex(MakeXYZ(4, 3, 0), 1), area.AddVertex(MakeXYZ(0, 3, 0), 1)};
  TFace* f = area.AddFace(v[0], v[1], v[2], kFaceTop);
  // The same three vertices in rotated order give back the existing face, not a second one on top.
  EXPECT_EQ(area.AddFace(v[1], v[2], v[0], kFaceTop), f);
  area.AddFace(v[0], v[2], v[3], kFaceTop);
  // Four sides plus the diagonal, which the two triangles share as one edge.
  EXPECT_EQ(area.Edges.size(), 5U);
  area.ShiftBody(MakeXYZ(10, 0, 1));
  EXPECT_DOUBLE_EQ(area.Surface, 12);
  ASSERT_EQ(area.Perimeter.size(), 5U);
  EXPECT_EQ(area.Perimeter.front(), area.Perimeter.back());
  EXPECT_EQ(area.Perimeter[0], MakeXYZ(10, 0, 1));
  EXPECT_EQ(area.Perimeter[1], MakeXYZ(14, 0, 1)) << "border edges followed head to tail";
  EXPECT_EQ(area.BoundCentr, MakeXYZ(12, 1.5, 1));
  EXPECT_DOUBLE_EQ(f->Centroid.z, 1);
}

TEST(PolygonBody, AnOpenBorderKeepsThePointsFound) {
  TPolygonBody area;
  TMyVertex* a = area.AddVertex(MakeXYZ(0, 0, 0), 1);
  TMyVertex* b = area.AddVertex(MakeXYZ(4, 0, 0), 1);
  TMyVertex* c = area.AddVertex(MakeXYZ(0, 4, 0), 1);
  area.AddFace(a, b, c, kFaceTop);
  // Turning one border edge round breaks the head-to-tail chain.
  TEdge* ca = area.Edges[2].get();
  std::swap(ca->v1, ca->v2);
  // Swapping the ends recalculates nothing, so the perimeter is asked for again. The walk follows
  // ab and bc, then finds no edge starting at c, because ca now starts at a. It stops with two
  // points and does not close the ring.
  area.GetPerimeter();
  EXPECT_EQ(area.Perimeter.size(), 2U);
}

}  // namespace
