/*
 * Tests turning polylines and polygons about a point, and telling which side of a polyline a point
 * is on. Angles are in degrees, counterclockwise seen from above; the turn moves the vertices in
 * place and refreshes what is derived from them.
 */
#include <gtest/gtest.h>

#include "core/CommonFunctions.h"
#include "support/PointMatchers.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

namespace {

TEST(PolyObjectMoves, PolylineTurnsEveryVertexOnce) {
  TPolyLineBody line;
  line.PLBodyTip = kPolyLineClosedScreen;
  TMyVertex* first = line.AddVertex(MakeXYZ(1, 0, 2), 1);
  line.AddVertex(MakeXYZ(1, 1, 2), 1);
  line.Verts.push_back(first);  // a closed axis lists its first vertex again
  // The first vertex is listed twice but must turn once: (1, 0) goes to (0, 1), whereas a second
  // turn would take it on to (-1, 0). The height stays 2.
  line.RotateBody(90, MakeXYZ(0, 0, 0));
  EXPECT_POINT_NEAR(first->pnt, MakeXYZ(0, 1, 2), 1e-12);
  EXPECT_POINT_NEAR(line.Verts[1]->pnt, MakeXYZ(-1, 1, 2), 1e-12);
  EXPECT_POINT_NEAR(line.Perimeter.back(), MakeXYZ(0, 1, 2), 1e-12);
}

TEST(PolyObjectMoves, PolygonTurnsItsMesh) {
  TPolygonBody area;
  TMyVertex* a = area.AddVertex(MakeXYZ(1, 0, 0), 0);
  TMyVertex* b = area.AddVertex(MakeXYZ(2, 0, 0), 0);
  TMyVertex* c = area.AddVertex(MakeXYZ(1, 1, 0), 0);
  TFace* f = area.AddFace(a, b, c, 0);
  area.RotateBody(180, MakeXYZ(0, 0, 0));
  EXPECT_POINT_NEAR(b->pnt, MakeXYZ(-2, 0, 0), 1e-12);
  // The centroid was (4/3, 1/3) before the half turn, so both signs flip.
  EXPECT_POINT_NEAR(f->Centroid, MakeXYZ(-4.0 / 3, -1.0 / 3, 0), 1e-12) << "the faces were updated";
}

TEST(PolyObjectMoves, PointOnRightSideOfTheNearestSegment) {
  TPolyLineBody line;
  line.AddVertex(MakeXYZ(0, 0, 0), 1);
  line.AddVertex(MakeXYZ(10, 0, 0), 1);
  line.AddVertex(MakeXYZ(10, 10, 0), 1);
  struct Case {
    TXYZ p;
    bool right;
  };
  // Right is meant along the direction of travel. The point (9, 5) is 1 from the second segment
  // and 5 from the first, so the second decides.
  const Case cases[] = {
      {{5, -1, 0}, true},  // right of the first segment
      {{5, 1, 0}, false},  // left of it
      {{11, 5, 0}, true},  // right of the second
      {{9, 5, 0}, false},  // nearer the second segment, on its left
      {{5, -1, 7}, true},  // heights play no part
  };
  for (const Case& c : cases) EXPECT_EQ(line.PointOnRightSide(c.p), c.right) << c.p.x << " " << c.p.y;
  // One vertex makes no segment, so the answer is false.
  TPolyLineBody single;
  single.AddVertex(MakeXYZ(0, 0, 0), 1);
  EXPECT_FALSE(single.PointOnRightSide(MakeXYZ(0, -1, 0)));
}

}  // namespace
