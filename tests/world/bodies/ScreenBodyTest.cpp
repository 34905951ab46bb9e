/*
 * Checks how an axis polyline becomes a wall of a given height and thickness, and what is left
 * behind when it can't. Each wall test puts an axis into a fresh world, calls the builder, then
 * reads three places: the returned body, the axis itself, which is lifted to the wall's top, and
 * the outcome, which carries success or the refusal text. Failed builds are checked for leftovers
 * in the world. The last test covers the perpendicular query on the axis alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "core/CommonFunctions.h"
#include "support/PointMatchers.h"
#include "world/Architect.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"

namespace {

// The world owns the axis through a unique_ptr, so the returned reference survives growth of the
// list but dangles once the axis is removed from the world. The kind is set before the points are
// added because it affects them: four points under the closed kind give five vertices.
TPolyLineBody& AddAxis(TWorld& world, const TAXYZ& points, std::uint8_t kind) {
  world.WPolyLineBodyes.push_back(std::make_unique<TPolyLineBody>());
  TPolyLineBody& axis = *world.WPolyLineBodyes.back();
  axis.ParentWorld = &world;
  axis.PLBodyTip = kind;
  axis.AddPoints(points);
  return axis;
}

int Count(const TBody& body, std::uint8_t kind) {
  return static_cast<int>(
      std::count_if(body.Faces.begin(), body.Faces.end(), [kind](const auto& f) { return f->tip == kind; }));
}

TEST(ScreenBody, AWallFromTheAxisUpToItsHeightWithTheAxisOnTop) {
  TWorld world;
  TPolyLineBody& axis = AddAxis(world, {MakeXYZ(0, 0, 1), MakeXYZ(10, 0, 1), MakeXYZ(10, 10, 2)}, kPolyLineScreen);
  TEditOutcome made;
  TBody* screen = axis.MakeShieldBody(3, 0.2, made);
  EXPECT_TRUE(made.done);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->BodyTip, kBodyScreen);
  EXPECT_EQ(axis.ParentBody, screen);
  EXPECT_EQ(axis.PLBodyTip, kPolyLineScreen) << "the kind stays";
  EXPECT_DOUBLE_EQ(screen->BodyHeight, 3);
  // The axis is lifted by the wall height: 1 + 3 = 4 here and 2 + 3 = 5 at the far end, while the
  // body's lower bound stays at the original 1.
  EXPECT_DOUBLE_EQ(axis.Verts[0]->pnt.z, 4);
  EXPECT_DOUBLE_EQ(axis.Verts[2]->pnt.z, 5);
  EXPECT_DOUBLE_EQ(screen->BoundBox[0].z, 1);
  EXPECT_DOUBLE_EQ(screen->BoundBox[1].z, 5);
  // Two segments of eight faces and two end caps of two faces.
  EXPECT_EQ(screen->Faces.size(), 20U);
  // Two top faces for each of the two segments.
  EXPECT_EQ(Count(*screen, kFaceTop), 4);
  ASSERT_EQ(screen->UpPLEdges.size(), 3U);
  // The thickness across the ends; the mitred corner is wider by the square root of two.
  const double across[] = {0.2, 0.2 * std::sqrt(2.0), 0.2};
  for (std::size_t i = 0; i < 3; ++i) {
    // Each axis vertex is tied to the top edge that crosses the wall at its own section, in axis
    // order.
    EXPECT_EQ(axis.Verts[i]->PLEdge, screen->UpPLEdges[i]);
    EXPECT_NEAR(Distance2D(screen->UpPLEdges[i]->v1->pnt, screen->UpPLEdges[i]->v2->pnt), across[i], 1e-9);
  }
  EXPECT_TRUE(screen->CheckGeometry());
}

TEST(ScreenBody, AClosedAxisMakesARingWithoutCaps) {
  TWorld world;
  TPolyLineBody& axis = AddAxis(world, {MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 0), MakeXYZ(0, 10, 0)},
                                kPolyLineClosedScreen);
  ASSERT_EQ(axis.Verts.size(), 5U);
  TEditOutcome made;
  TBody* screen = axis.MakeShieldBody(2, 0.4, made);
  ASSERT_NE(screen, nullptr);
  EXPECT_DOUBLE_EQ(axis.Verts.front()->pnt.z, 2) << "the repeated vertex rises once";
  EXPECT_DOUBLE_EQ(screen->BodyHeight, 2);
  EXPECT_EQ(screen->Faces.size(), 32U) << "four segments, no caps";
  // Four sections of four corners each; a separate closing section would give 20.
  EXPECT_EQ(screen->Verts.size(), 16U) << "the last section is the first one found again";
  // A closed ring: every edge has two faces.
  for (const auto& e : screen->Edges) EXPECT_EQ(e->Faces.size(), 2U);
}

TEST(ScreenBody, TheLowerOutlineRunsAlongTheRightCornersAndBackAlongTheLeft) {
  TWorld world;
  TPolyLineBody& axis = AddAxis(world, {MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(20, 0, 0)}, kPolyLineScreen);
  TEditOutcome made;
  TBody* screen = axis.MakeShieldBody(3, 2, made);
  ASSERT_NE(screen, nullptr);
  // Two lower corners for each of the three axis points. Thickness 2 puts them 1 to either side,
  // and since the axis runs along +x, its right is -y. Entries 2 and 3 are therefore the two
  // corners at x = 20, where the outline turns back.
  ASSERT_EQ(screen->DownVertsBound.size(), 6U);
  const double xs[] = {0, 10, 20};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(screen->DownVertsBound[k]->pnt, MakeXYZ(xs[k], -1, 0)) << "right lower corner " << k;
    EXPECT_EQ(screen->DownVertsBound[5 - k]->pnt, MakeXYZ(xs[k], 1, 0)) << "left lower corner " << k;
  }
}

TEST(ScreenBody, AnAxisThatCannotBeBuiltStaysAsItWasAndTheScreenIsToldNotMade) {
  TWorld world;
  bodytest::RecordedMessages messages;
  // The two points differ only in z, so the axis has no direction in plan, although the height and
  // thickness passed below are valid.
  TPolyLineBody& axis = AddAxis(world, {MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 5)}, kPolyLineScreen);
  const TXYZ before = axis.Verts[1]->pnt;
  TEditOutcome refused;
  EXPECT_EQ(axis.MakeShieldBody(3, 0.2, refused), nullptr);
  EXPECT_FALSE(refused.done);
  ASSERT_EQ(refused.messages.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; the
  // next check requires further text after the prefix.
  EXPECT_EQ(refused.messages[0].rfind("Не удалось создать экран.\n\r", 0), 0u) << "refused with its reason";
  EXPECT_GT(refused.messages[0].size(), std::string("Не удалось создать экран.\n\r").size());
  EXPECT_TRUE(messages.Messages().empty()) << "the command tells it";
  EXPECT_TRUE(world.WBodyes.empty());
  EXPECT_EQ(axis.Verts[1]->pnt, before) << "the axis keeps its heights";
  EXPECT_EQ(axis.ParentBody, nullptr);
  EXPECT_EQ(axis.PLBodyTip, kPolyLineScreen);
}

TEST(ScreenBody, AScreenThatIsNotBuiltLeavesNoBareAxis) {
  // Refused (no height) or failed (an axis standing upright): the axis goes either way.
  for (const double height : {0.0, 3.0}) {
    TWorld world;
    bodytest::RecordedMessages messages;
    TPolyLineBody& axis = AddAxis(world, {MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 5)}, kPolyLineScreen);
    TEditOutcome refused;
    // Unlike MakeShieldBody, this call removes the axis on failure, so the reference must not be
    // used afterwards; only the world is examined.
    EXPECT_EQ(MakeScreenOrDropAxis(axis, height, 0.2, refused), nullptr);
    EXPECT_FALSE(refused.done) << height;
    EXPECT_TRUE(world.WPolyLineBodyes.empty()) << height;
    EXPECT_TRUE(world.WBodyes.empty()) << height;
  }
}

TEST(ScreenBody, AScreenWithoutHeightOrThicknessIsNotBuilt) {
  const struct {
    double height, width;
  } cases[] = {{0, 0.2}, {-1, 0.2}, {std::nan(""), 0.2}, {3, 0}, {3, -0.5}, {3, INFINITY}};
  for (const auto& c : cases) {
    TWorld world;
    bodytest::RecordedMessages messages;
    TPolyLineBody& axis = AddAxis(world, {MakeXYZ(0, 0, 1), MakeXYZ(10, 0, 1)}, kPolyLineScreen);
    TEditOutcome refused;
    EXPECT_EQ(axis.MakeShieldBody(c.height, c.width, refused), nullptr) << c.height << " " << c.width;
    // Comparing the whole list demands exactly one message with no reason appended, unlike the
    // refusal of an upright axis.
    EXPECT_EQ(refused.messages, std::vector<std::string>{"Не удалось создать экран."});
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_TRUE(world.WBodyes.empty());
    EXPECT_EQ(axis.Verts[0]->pnt.z, 1) << "the axis keeps its heights";
  }
}

TEST(PolyLineBody, ClosestPerpendicularCrossesTheNearestSegment) {
  TWorld world;
  TPolyLineBody& axis = AddAxis(world, {MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 2), MakeXYZ(10, 10, 2)}, kPolyLineScreen);
  TXYZ p1, p2;
  // The foot is the nearest point in space: (5, 3, 1) projects onto (5, 0, 1).
  axis.ClosestPerpendicular(MakeXYZ(5, 3, 1), p1, p2);
  // The two ends lie 1 to the left and 1 to the right of the foot in plan, at the foot's height.
  EXPECT_POINT_NEAR(p1, MakeXYZ(5, 1, 1), 1e-9);
  EXPECT_POINT_NEAR(p2, MakeXYZ(5, -1, 1), 1e-9);
  TPolyLineBody single;
  single.AddPoints({MakeXYZ(1, 1, 1)});
  // One vertex makes no segment, so both ends become the query point itself. They still hold the
  // previous results here, which shows that they are overwritten.
  single.ClosestPerpendicular(MakeXYZ(5, 3, 9), p1, p2);
  EXPECT_EQ(p1, MakeXYZ(5, 3, 9));
  EXPECT_EQ(p2, MakeXYZ(5, 3, 9));
}

}  // namespace
