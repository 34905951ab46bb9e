/*
 * Puts questions to a single triangle: how a segment meets it, where it mirrors the path between
 * two points, and whether a point lies on it. The triangles have round coordinates in the plane z
 * = 0, so each expected answer can be worked out by hand. Crossings and reflections run through
 * tables of cases, with a new body and face for every row. The body holds the mesh, so it has to
 * stay alive as long as the face pointer is used.
 */
#include <gtest/gtest.h>

#include "core/CommonFunctions.h"
#include "support/PointMatchers.h"
#include "world/bodies/Body.h"

namespace {

// One face in the plane z = 0 facing up, corners (0, 0), (10, 0), (0, 10).
struct GroundFace {
  // The corners run counter-clockwise seen from above, which turns the front to +z; swapping two
  // of them would exchange the front and back answers.
  GroundFace() { face = body.AddFace(MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(0, 10, 0), kFaceRelief); }
  TBody body{kBodyRelief};
  TFace* face = nullptr;
};

TEST(FaceQueries, SegmentCrossings) {
  struct Case {
    const char* name;
    TXYZ from;
    TXYZ to;
    bool crosses;
    bool front;
    bool back;
    const char* hit;  // what HasObjectIntersect reports: "face", "node", "edge" or ""
  };
  // Edge and node hits keep the plain crossing tests false: those accept only the inside, while
  // HasObjectIntersect also reports the boundary. In the tolerance case the plane value is
  // 0.000005 * 100 = 0.0005, so the start counts as on the plane.
  const Case cases[] = {
      {"down through the inside", {2, 2, 5}, {2, 2, -5}, true, true, false, "face"},
      {"up through the inside", {2, 2, -5}, {2, 2, 5}, true, false, true, "face"},
      {"starting on the plane", {2, 2, 0}, {2, 2, -5}, false, false, false, ""},
      // The plane value (not normalised: the normal is 100 long here) stays below 0.001.
      {"starting within the plane tolerance", {2, 2, 0.000005}, {2, 2, -5}, false, false, false, ""},
      {"through an edge", {5, 0, 5}, {5, 0, -5}, false, false, false, "edge"},
      {"through a node", {0, 0, 5}, {0, 0, -5}, false, false, false, "node"},
      {"beside the face", {8, 8, 5}, {8, 8, -5}, false, false, false, ""},
      {"along the plane", {1, 1, 0}, {3, 1, 0}, false, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GroundFace g;
    TXYZ sec;
    EXPECT_EQ(g.face->HasIntersect(c.from, c.to, sec), c.crosses);
    EXPECT_EQ(g.face->HasFrontIntersect(c.from, c.to, sec), c.front);
    EXPECT_EQ(g.face->HasBackIntersect(c.from, c.to, sec), c.back);
    // Starts non-null so that a miss has to clear it to pass.
    TWorldBasis* obj = g.face;
    const bool hit = g.face->HasObjectIntersect(c.from, c.to, sec, obj);
    const std::string expected = c.hit;
    EXPECT_EQ(hit, !expected.empty());
    const TWorldBasis* wanted = nullptr;
    if (expected == "face") wanted = g.face;
    if (expected == "node") wanted = g.face->Nodes[0].v;
    if (expected == "edge") wanted = g.face->Ribs[0].e;
    EXPECT_EQ(obj, wanted);
  }
}

TEST(FaceQueries, ObjectFrontCrossingRefusesAStartBehind) {
  GroundFace g;
  TXYZ sec;
  TWorldBasis* obj = g.face;
  // The same line through the corner is asked both ways, so only the side it starts from decides.
  EXPECT_FALSE(g.face->HasObjectFrontIntersect(MakeXYZ(0, 0, -5), MakeXYZ(0, 0, 5), sec, obj));
  EXPECT_EQ(obj, nullptr);
  EXPECT_TRUE(g.face->HasObjectFrontIntersect(MakeXYZ(0, 0, 5), MakeXYZ(0, 0, -5), sec, obj));
  EXPECT_EQ(obj, g.face->Nodes[0].v);
}

TEST(FaceQueries, MirrorReflection) {
  struct Case {
    const char* name;
    TXYZ from;
    TXYZ to;
    double zeroRadius;
    bool reflects;
    bool onFace;
    TXYZ ref;
  };
  // Mirroring the target to (99, 0, -10) gives a path of sqrt(99² + 20²) = 101. In the last case
  // the slanted side is at x = 40 for y = 20, so (60, 20) is off the triangle: CanReflect still
  // returns true and only onFace is false.
  const Case cases[] = {
      {"no limit", {0, 0, 10}, {99, 0, 10}, 0, true, true, {49.5, 0, 0}},
      {"path of 101 m over a limit of 100", {0, 0, 10}, {99, 0, 10}, 100, false, false, {}},
      {"path of 101 m within 102", {0, 0, 10}, {99, 0, 10}, 102, true, true, {49.5, 0, 0}},
      {"source farther from the plane than the limit", {1, 1, 30}, {2, 1, 30}, 20, false, false, {}},
      {"target behind the plane", {1, 1, 3}, {2, 1, -3}, 0, false, false, {}},
      {"both behind", {1, 1, -3}, {2, 1, -3}, 0, false, false, {}},
      {"target on the plane", {1, 1, 3}, {2, 1, 0}, 0, false, false, {}},
      {"reflection point outside the triangle", {59, 20, 3}, {61, 20, 3}, 0, true, false, {60, 20, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto body = std::make_unique<TBody>(kBodyRelief);
    TFace* face =
        body->AddFace(MakeXYZ(-100, -100, 0), MakeXYZ(100, -100, 0), MakeXYZ(0, 100, 0), kFaceRelief);
    TXYZ ref = MakeXYZ(-7, -7, -7);
    bool onFace = false;
    EXPECT_EQ(face->CanReflect(c.from, c.to, ref, onFace, c.zeroRadius), c.reflects);
    // After a refusal neither ref nor onFace is compared.
    if (c.reflects) {
      EXPECT_EQ(onFace, c.onFace);
      EXPECT_POINT_NEAR(ref, c.ref, 1e-9);
    }
  }
}

TEST(FaceQueries, HiddenFacesNeverReflect) {
  GroundFace g;
  g.face->tip = kFaceHidden;
  TXYZ ref;
  bool onFace = false;
  // Both points are in front and would mirror at (1.5, 1, 0), inside the triangle, so only the
  // hidden type can refuse.
  EXPECT_FALSE(g.face->CanReflect(MakeXYZ(1, 1, 3), MakeXYZ(2, 1, 3), ref, onFace, 0));
}

TEST(FaceQueries, PointOnFaceByAreas) {
  GroundFace g;
  EXPECT_TRUE(g.face->PointOnFace(MakeXYZ(2, 2, 0)));
  EXPECT_TRUE(g.face->PointOnFace(MakeXYZ(5, 0, 0))) << "the boundary counts";
  // The slanted side is x + y = 10, and 6 + 6 = 12 lies past it.
  EXPECT_FALSE(g.face->PointOnFace(MakeXYZ(6, 6, 0)));
  EXPECT_FALSE(g.face->PointOnFace(MakeXYZ(2, 2, 1)));
}

}  // namespace
