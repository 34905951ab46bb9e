/*
 * Moves points between world coordinates and a frame whose z axis is a given unit direction, and
 * turns points by angles. Two routes lead into such a frame: BuildLocalFrame composes a 4x4 pair
 * and lets MoveFrameOrigin add the shift, while PointsToLocalFrame and PointsFromLocalFrame share
 * LocalFrameRotation and shift the points themselves. The routes can differ by a turn about local
 * z, so points must come back by the route that took them in.
 */
#include "core/Transforms.h"

#include <cmath>
#include <numbers>

namespace {

// Below this the direction of BuildLocalFrame lies along the x axis.
constexpr double kFrameDegenerate = 1e-4;
// Below this |V.z| the direction of BuildLocalFrame counts as horizontal.
constexpr double kFrameHorizontal = 0.001;

constexpr double kDegToRad = std::numbers::pi / 180.0;

// The rotation that takes the unit direction V to the local z axis, without thresholds.
TMatrix3x3 LocalFrameRotation(const TXYZ& V) {
  // For a unit V, V x rx = (V.x, 0, c), which ry takes to (0, 0, V.x^2 + c^2) = (0, 0, 1).
  const double c = std::sqrt(V.y * V.y + V.z * V.z);
  const TMatrix3x3 ry{{{c, 0, V.x}, {0, 1, 0}, {-V.x, 0, c}}};
  // V along x: V.z / c would divide by zero, and ry alone takes (1, 0, 0) to (0, 0, 1).
  if (c == 0) return ry;
  const TMatrix3x3 rx{{{1, 0, 0}, {0, V.z / c, V.y / c}, {0, -V.y / c, V.z / c}}};
  return MultiplyMatrix3x3(rx, ry);
}

TMatrix3x3 Transpose3x3(const TMatrix3x3& M) {
  TMatrix3x3 r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[j][i] = M[i][j];
  return r;
}

}  // namespace

TMatrix4x4 IdentityMatrix4x4() {
  TMatrix4x4 m{};
  for (int i = 0; i < 4; ++i) m[i][i] = 1;
  return m;
}

TMatrix4x4 TranslationMatrix4x4(const TXYZ& v) {
  TMatrix4x4 m = IdentityMatrix4x4();
  m[3][0] = v.x;
  m[3][1] = v.y;
  m[3][2] = v.z;
  return m;
}

TMatrix4x4 MultiplyMatrix4x4(const TMatrix4x4& A, const TMatrix4x4& B) {
  // Filled apart from A and B, so a caller may assign the product to one of its factors, as
  // MoveFrameOrigin does.
  TMatrix4x4 r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r[i][j] = A[i][0] * B[0][j] + A[i][1] * B[1][j] + A[i][2] * B[2][j] + A[i][3] * B[3][j];
  return r;
}

TMatrix3x3 MultiplyMatrix3x3(const TMatrix3x3& A, const TMatrix3x3& B) {
  TMatrix3x3 r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i][j] = A[i][0] * B[0][j] + A[i][1] * B[1][j] + A[i][2] * B[2][j];
  return r;
}

TMatrix4x4 TransposeMatrix4x4(const TMatrix4x4& M) {
  TMatrix4x4 r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r[j][i] = M[i][j];
  return r;
}

TXYZ TransformVector3x3(const TXYZ& V, const TMatrix3x3& M3) {
  return TXYZ{V.x * M3[0][0] + V.y * M3[1][0] + V.z * M3[2][0],
              V.x * M3[0][1] + V.y * M3[1][1] + V.z * M3[2][1],
              V.x * M3[0][2] + V.y * M3[1][2] + V.z * M3[2][2]};
}

TAXYZ TransformedPoints(const TAXYZ& Points, const TMatrix4x4& M) {
  TAXYZ result;
  result.reserve(Points.size());
  for (const TXYZ& p : Points) result.push_back(TransformPoint(p, M));
  return result;
}

void TransformPointsInPlace(TAXYZ& Points, const TMatrix4x4& M) {
  for (TXYZ& p : Points) p = TransformPoint(p, M);
}

void MoveFrameOrigin(TMatrix4x4& M, TMatrix4x4& Minv, const TXYZ& P) {
  // With row vectors the left factor acts first: P is taken off before M turns the point, and Minv
  // adds it back last.
  M = MultiplyMatrix4x4(TranslationMatrix4x4(TXYZ{-P.x, -P.y, -P.z}), M);
  Minv = MultiplyMatrix4x4(Minv, TranslationMatrix4x4(P));
}

void BuildLocalFrame(TMatrix4x4& M, TMatrix4x4& Minv, const TXYZ& P, const TXYZ& V, double twist) {
  double s = std::sqrt(V.y * V.y + V.z * V.z);
  double y = V.y;
  if (s < kFrameDegenerate) {
    y = 0;
    s = 0;
  }
  // Horizontal directions pointing to +y turn the other way, so that every horizontal direction
  // keeps its local x axis on the same side.
  if (std::fabs(V.z) < kFrameHorizontal && y > 0) s = -s;
  TMatrix4x4 ry = IdentityMatrix4x4();
  ry[0][0] = s;
  ry[0][2] = V.x;
  ry[2][0] = -V.x;
  ry[2][2] = s;
  // d and e are the cosine and sine of the turn about x. For V = (0, 1, 0) the flipped s = -1
  // gives e = -1, as (0, -1, 0) does with s = 1, so local y points to world +z for both; -1 at s =
  // 0 extends this to the x axis.
  const double d = s == 0 ? 0.0 : V.z / s;
  const double e = s == 0 ? -1.0 : y / s;
  TMatrix4x4 rx = IdentityMatrix4x4();
  rx[1][1] = d;
  rx[1][2] = e;
  rx[2][1] = -e;
  rx[2][2] = d;
  M = MultiplyMatrix4x4(rx, ry);
  // Applied last, so it turns within the frame: a twist of pi / 2 takes local (1, 0) to (0, 1).
  if (twist != 0) {
    TMatrix4x4 rz = IdentityMatrix4x4();
    rz[0][0] = std::cos(twist);
    rz[0][1] = std::sin(twist);
    rz[1][0] = -std::sin(twist);
    rz[1][1] = std::cos(twist);
    M = MultiplyMatrix4x4(M, rz);
  }
  // The transpose inverts a pure rotation only, so it is taken before the shift by P enters M, and
  // V must have unit length.
  Minv = TransposeMatrix4x4(M);
  MoveFrameOrigin(M, Minv, P);
}

TAXYZ PointsToLocalFrame(const TXYZ& P, const TXYZ& V, const TAXYZ& Points) {
  const TMatrix3x3 r = LocalFrameRotation(V);
  TAXYZ result;
  result.reserve(Points.size());
  for (const TXYZ& p : Points) result.push_back(TransformVector3x3(TXYZ{p.x - P.x, p.y - P.y, p.z - P.z}, r));
  return result;
}

TAXYZ PointsFromLocalFrame(const TXYZ& P, const TXYZ& V, const TAXYZ& Points) {
  const TMatrix3x3 back = Transpose3x3(LocalFrameRotation(V));
  TAXYZ result;
  result.reserve(Points.size());
  for (const TXYZ& p : Points) {
    // Undone in reverse order: the rotation first, then the shift by P.
    const TXYZ q = TransformVector3x3(p, back);
    result.push_back(TXYZ{q.x + P.x, q.y + P.y, q.z + P.z});
  }
  return result;
}

// The order matters: with ax = az = 90, (0, 1, 0) goes to (0, 0, 1) and stays there, while z
// before x would give (-1, 0, 0).
TXYZ RotatePointXYZ(const TXYZ& V, double ax, double ay, double az) {
  const double cx = std::cos(ax * kDegToRad), sx = std::sin(ax * kDegToRad);
  const double cy = std::cos(ay * kDegToRad), sy = std::sin(ay * kDegToRad);
  const double cz = std::cos(az * kDegToRad), sz = std::sin(az * kDegToRad);
  // About x, then y, then z, on a column vector: Rz * Ry * Rx * V.
  const TXYZ a{V.x, cx * V.y - sx * V.z, sx * V.y + cx * V.z};
  const TXYZ b{cy * a.x + sy * a.z, a.y, -sy * a.x + cy * a.z};
  return TXYZ{cz * b.x - sz * b.y, sz * b.x + cz * b.y, b.z};
}

TXYZ RotatePointAround(const TXYZ& P, const TXYZ& C, double ax, double ay, double az) {
  const TXYZ r = RotatePointXYZ(TXYZ{P.x - C.x, P.y - C.y, P.z - C.z}, ax, ay, az);
  return TXYZ{r.x + C.x, r.y + C.y, r.z + C.z};
}
