/*
 * Checks matrix products, point transforms, local frames and rotations in degrees against values
 * worked out by hand and by round trips. Points act as row vectors, so the left matrix of a
 * product applies first. A local frame is a pair of matrices, m from world to local and minv back,
 * with the frame's origin at zero and its direction along local +z. Whole-number cases are
 * compared exactly; frames and rotations allow 1e-12 for rounding.
 */
#include "core/Transforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/VectorMath.h"
#include "support/PointMatchers.h"

namespace {

// Holds 1 to 16 row by row, all different, so a swapped index changes the result: m[3][0] is 13
// while m[0][3] is 4.
TMatrix4x4 SampleMatrix() {
  TMatrix4x4 m{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] = i * 4 + j + 1;
  return m;
}

TEST(Transforms, MatrixArithmetic) {
  const TMatrix4x4 m = SampleMatrix();
  EXPECT_EQ(MultiplyMatrix4x4(IdentityMatrix4x4(), m), m);
  EXPECT_EQ(MultiplyMatrix4x4(m, IdentityMatrix4x4()), m);
  const TMatrix4x4 mt = TransposeMatrix4x4(m);
  EXPECT_EQ(mt[0][3], 13);
  EXPECT_EQ(mt[3][0], 4);
  const TMatrix4x4 sq = MultiplyMatrix4x4(m, m);
  EXPECT_EQ(sq[0][0], 1 * 1 + 2 * 5 + 3 * 9 + 4 * 13);
  EXPECT_EQ(sq[2][1], 9 * 2 + 10 * 6 + 11 * 10 + 12 * 14);

  const TMatrix3x3 a{{{1, 2, 0}, {0, 1, 0}, {0, 0, 2}}};
  const TMatrix3x3 b{{{1, 0, 0}, {3, 1, 0}, {0, 0, 1}}};
  // The order of the factors shows in ab[0][0]: 1*1 + 2*3 = 7, where b times a would give 1.
  const TMatrix3x3 ab = MultiplyMatrix3x3(a, b);
  EXPECT_EQ(ab[0][0], 7);
  EXPECT_EQ(ab[0][1], 2);
  EXPECT_EQ(ab[2][2], 2);
  // The vector multiplies from the left, so each result is a column sum of a: 1, 2 + 1, 2.
  // Multiplying from the right would give (3, 1, 2).
  EXPECT_EQ(TransformVector3x3({1, 1, 1}, a), (TXYZ{1, 3, 2}));
}

TEST(Transforms, PointsAndLists) {
  const TXYZ p{1, 2, 3};
  EXPECT_EQ(TransformPoint(p, IdentityMatrix4x4()), p);
  EXPECT_EQ(TransformPoint(p, TranslationMatrix4x4({10, 20, 30})), (TXYZ{11, 22, 33}));
  // Applying A x B equals applying A, then B.
  TMatrix4x4 a, unused;
  BuildLocalFrame(a, unused, {1, 0, 0}, {0.6, 0, 0.8}, 0.3);
  const TMatrix4x4 b = TranslationMatrix4x4({0, -5, 2});
  EXPECT_POINT_NEAR(TransformPoint(p, MultiplyMatrix4x4(a, b)), TransformPoint(TransformPoint(p, a), b),
                    1e-12);

  EXPECT_TRUE(TransformedPoints({}, a).empty());
  const TAXYZ list{{0, 0, 0}, {1, 1, 1}};
  const TAXYZ moved = TransformedPoints(list, b);
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_EQ(moved[1], (TXYZ{1, -4, 3}));
  TAXYZ inPlace = list;
  TransformPointsInPlace(inPlace, b);
  EXPECT_EQ(inPlace, moved);
}

TEST(Transforms, LocalFrames) {
  const double kTol = 1e-12;
  // All are unit vectors, which the (0, 0, 1) expected below relies on. The two vertical ones are
  // parallel to world up, where up alone cannot fix the side axes.
  const TXYZ directions[] = {{0, 0, 1},  {1, 0, 0},     {0, 1, 0},        {0, -1, 0},
                             {0, 0, -1}, {0.6, 0, 0.8}, {0.48, 0.6, 0.64}};
  const TXYZ origin{5, -2, 3};
  for (const TXYZ& v : directions) {
    for (double twist : {0.0, 0.7}) {
      TMatrix4x4 m, minv;
      BuildLocalFrame(m, minv, origin, v, twist);
      EXPECT_POINT_NEAR(TransformPoint(origin, m), (TXYZ{0, 0, 0}), kTol);
      EXPECT_POINT_NEAR(TransformPoint(AddXYZ(origin, v), m), (TXYZ{0, 0, 1}), kTol) << v.x << v.y << v.z;
      const TXYZ q{-1.5, 7, 0.25};
      EXPECT_POINT_NEAR(TransformPoint(TransformPoint(q, m), minv), q, kTol);
    }
  }
  TMatrix4x4 m, minv;
  BuildLocalFrame(m, minv, {5, 5, 5}, {0, 0, 1}, 0);
  EXPECT_POINT_NEAR(TransformPoint({6, 5, 5}, m), (TXYZ{1, 0, 0}), kTol);
  EXPECT_POINT_NEAR(TransformPoint({1, 0, 0}, minv), (TXYZ{6, 5, 5}), kTol);
  // Horizontal directions keep their local axes on one side: world up lands on the same local
  // axis for +y and for -y.
  TMatrix4x4 plusY, minusY, unused;
  BuildLocalFrame(plusY, unused, {0, 0, 0}, {0, 1, 0}, 0);
  BuildLocalFrame(minusY, unused, {0, 0, 0}, {0, -1, 0}, 0);
  EXPECT_POINT_NEAR(TransformPoint({0, 0, 1}, plusY), TransformPoint({0, 0, 1}, minusY), kTol);
}

TEST(Transforms, MovingTheFrameOrigin) {
  TMatrix4x4 m, minv;
  // The quarter turn separates local from world axes, so a move that shifted m by the unrotated
  // (1, 1, 0) would miss zero.
  BuildLocalFrame(m, minv, {0, 0, 0}, {0, 0, 1}, std::numbers::pi / 2);
  MoveFrameOrigin(m, minv, {1, 1, 0});
  EXPECT_POINT_NEAR(TransformPoint({1, 1, 0}, m), (TXYZ{0, 0, 0}), 1e-12);
  EXPECT_POINT_NEAR(TransformPoint(TransformPoint({4, -2, 3}, m), minv), (TXYZ{4, -2, 3}), 1e-12);
}

TEST(Transforms, PointListsToAndFromTheLocalFrame) {
  const TAXYZ points{{1, 2, 3}, {-4, 0, 2}, {0, 0, 0}};
  for (const TXYZ& v : {TXYZ{0, 0, 1}, TXYZ{1, 0, 0}, TXYZ{0.48, 0.6, 0.64}, TXYZ{0, -0.6, 0.8}}) {
    const TXYZ p{3, 1, -1};
    const TAXYZ local = PointsToLocalFrame(p, v, points);
    // Only p and v are passed again, so both directions must derive the same frame for the points
    // to return.
    const TAXYZ back = PointsFromLocalFrame(p, v, local);
    ASSERT_EQ(back.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) EXPECT_POINT_NEAR(back[i], points[i], 1e-12);
    const TAXYZ axis = PointsToLocalFrame(p, v, {AddXYZ(p, v)});
    EXPECT_POINT_NEAR(axis[0], (TXYZ{0, 0, 1}), 1e-12) << "V becomes the local z axis";
  }
}

TEST(Transforms, Rotations) {
  // Angles apply in the order x, y, z. For (0, 1, 0) with 90, 90, 0, the x turn gives (0, 0, 1)
  // and the y turn (1, 0, 0); y first would end at (0, 0, 1).
  const struct {
    TXYZ v;
    double ax, ay, az;
    TXYZ expected;
  } cases[] = {
      {{1, 0, 0}, 0, 0, 90, {0, 1, 0}},    {{1, 0, 0}, 0, 90, 0, {0, 0, -1}},
      {{0, 1, 0}, 90, 0, 0, {0, 0, 1}},    {{0, 1, 0}, 90, 90, 0, {1, 0, 0}},  // x first, then y
      {{0, 1, 0}, 90, 0, 90, {0, 0, 1}},                                       // z leaves the z axis alone
      {{1, 2, 3}, 0, 0, 180, {-1, -2, 3}}, {{1, 2, 3}, 0, 0, 0, {1, 2, 3}},
  };
  for (const auto& c : cases)
    EXPECT_POINT_NEAR(RotatePointXYZ(c.v, c.ax, c.ay, c.az), c.expected, 1e-12)
        << c.ax << " " << c.ay << " " << c.az;
  // The offset from the centre, (1, 0, 0), turns to (0, 1, 0) and is added back to (1, 1, 5).
  EXPECT_POINT_NEAR(RotatePointAround({2, 1, 5}, {1, 1, 5}, 0, 0, 90), (TXYZ{1, 2, 5}), 1e-12);
}

}  // namespace
