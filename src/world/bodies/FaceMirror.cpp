// The bound that turns a kept face away from a mirror path before the path's reflection point is
// computed.
//
// Why it is exact. ReflectsOnFace puts the reflection point X' where the segment from FromPnt's
// image to ToPnt crosses the face's stored plane, and accepts it only if the area test
// (PointInTriangleByAreaFull) does; TriangleByArea.cpp shows that the test refuses every point X'
// whose wrong-side area N(X') (the sum of the negative signed areas of the sub-triangles, taken
// along the corners' normal) exceeds 0.01505 + 2.24e-7 R^2 + 1.41e-7 L^2, with R the largest
// distance from X' to a corner and L the longest side. Here N is found without X':
// - In exact numbers the path from M (the moving end) to F's image F* crosses the plane at the
//   same point X as the path from M's image to F, X = F* + t (M - F*) with t = vF / (vM + vF)
//   (vM, vF the plane values, both positive). The signed areas are affine in the point, so
//   (vM + vF) w_i(X) = vM w_i(F*) + vF w_i(M), and X lies between M and F*, so
//   |X - Origin| <= max(|M - Origin|, |F* - Origin|).
// - ReflectsOnFace's X' is off X by rounding only: its image of M is off the exact image by at
//   most 2 d |n' - n| (the stored unit normal against the plane's, below 1e-12 for a usable
//   face) plus a few ulps, and its crossing by a few ulps of the coordinates, D and the distance
//   d of M from the plane, all magnified by at most 1 + |F - M*| / (dM + dF) where the path
//   grazes the plane. ExX below bounds that with 1e-12 in place of the ulps (u = 1.1e-16).
//   The same holds for the kept image of F. The wrong-side area changes by at most 1.5 L per
//   metre the point moves.
// - The affine forms, taken from rounded corner differences and products, are within a few
//   ulps of L^2 + L |d| (in square metres) of the areas they stand for.
// The margin therefore takes the area test's bound with a quarter more (areabound::Margin, as the
// bound of TriangleByArea.cpp does), at the largest distance the point can have, and adds the
// movements and roundings above.

#include "world/bodies/FaceMirror.h"

#include <algorithm>
#include <cmath>

#include "core/TriangleByArea.h"
#include "core/VectorMath.h"
#include "world/bodies/MeshElements.h"

namespace {

using areabound::Cross;
using areabound::Dot;
using areabound::WrongSide;

// The stored unit normal may differ from the stored plane's by this much on any axis.
constexpr double kNormalAgreement = 1e-12;
// Relative rounding allowed for the crossing's place and the image, far above the ulps.
constexpr double kPlaceRounding = 1e-12;
// Relative rounding allowed for the affine areas, in square metres per L (L + |d|).
constexpr double kAreaRounding = 1e-13;

double L1(const TXYZ& v) {
  return std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z);
}

double LargestCoordinate(const TXYZ& p) {
  return std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
}

std::array<double, 3> AreasAt(const TMirrorTowards& t, const TXYZ& p) {
  const TXYZ d = SubtractXYZ(p, t.Origin);
  return {t.At0 + Dot(t.Slope[0], d), Dot(t.Slope[1], d), Dot(t.Slope[2], d)};
}

}  // namespace

TMirrorTowards MirrorTowards(const TFaceMirror& mirror, const TXYZ& fixed) {
  TMirrorTowards t;
  const TFace& face = *mirror.Face;
  t.A = face.A;
  t.B = face.B;
  t.C = face.C;
  t.D = face.D;
  t.FixedValue = face.PlaneValue(fixed);
  const TXYZ& a = face.Nodes[0].v->pnt;
  const TXYZ b = SubtractXYZ(face.Nodes[1].v->pnt, a);
  const TXYZ c = SubtractXYZ(face.Nodes[2].v->pnt, a);
  const TXYZ bc = SubtractXYZ(c, b);
  const TXYZ n = Cross(b, c);
  const double nn = Dot(n, n);
  const double L2 = std::max({Dot(b, b), Dot(c, c), Dot(bc, bc)});
  if (!(nn >= areabound::kSliver * L2 * L2)) return t;
  const double planeLength = mirror.NormalLength;
  if (!(planeLength > 0)) return t;
  const TXYZ planeUnit{face.A / planeLength, face.B / planeLength, face.C / planeLength};
  const TXYZ& unit = mirror.UnitNormal;
  if (!(std::max({std::fabs(unit.x - planeUnit.x), std::fabs(unit.y - planeUnit.y),
                  std::fabs(unit.z - planeUnit.z)}) <= kNormalAgreement)) {
    return t;
  }
  t.Origin = a;
  // At a + d: w_a = n.n + d.((b - c) x n), w_b = d.(c x n), w_c = d.(n x b).
  t.Slope = {Cross(SubtractXYZ(b, c), n), Cross(c, n), Cross(n, b)};
  t.At0 = nn;
  t.CornerNormalLength = std::sqrt(nn);
  t.LongestSide2 = L2;
  t.LongestSide = std::sqrt(L2);
  t.PlaneNormalLength = planeLength;
  t.DOverNormal = std::fabs(face.D) / planeLength;
  t.OriginOffPlane = std::fabs(face.PlaneValue(a)) / planeLength;
  // F's image as ReflectsOnFace would make it.
  const double dist = std::fabs(t.FixedValue) / planeLength;
  const double shift = -2 * dist;
  const TXYZ image{fixed.x + unit.x * shift, fixed.y + unit.y * shift, fixed.z + unit.z * shift};
  t.ImageAreas = AreasAt(t, image);
  t.ImageReach = L1(SubtractXYZ(image, a));
  t.FixedCoordinate = LargestCoordinate(fixed);
  t.ImageError = 2 * dist * kNormalAgreement + kPlaceRounding * (t.FixedCoordinate + 2 * dist);
  const bool finite = std::isfinite(t.At0 + t.CornerNormalLength + t.DOverNormal + t.OriginOffPlane +
                                    t.FixedValue + t.ImageReach + t.ImageError + t.ImageAreas[0] +
                                    t.ImageAreas[1] + t.ImageAreas[2]);
  t.Usable = finite;
  return t;
}

namespace {

// MirrorPointOffFace, with the largest coordinate of `moving` found once for a whole list.
inline bool OffFace(const TMirrorTowards& t, const TXYZ& moving, double movingValue, double movingCoordinate) {
  if (!t.Usable) return false;
  const double vM = movingValue;
  const double vF = t.FixedValue;
  const double sum = vM + vF;
  const std::array<double, 3> w = AreasAt(t, moving);
  // (vM + vF) times twice the signed areas at the reflection point, times |n|.
  const double outside = WrongSide(vM * t.ImageAreas[0] + vF * w[0]) + WrongSide(vM * t.ImageAreas[1] + vF * w[1]) +
                         WrongSide(vM * t.ImageAreas[2] + vF * w[2]);
  const double L = t.LongestSide;
  const double movingReach = L1(SubtractXYZ(moving, t.Origin));
  const double span = movingReach + t.ImageReach + t.ImageError;
  // How far ReflectsOnFace's point may lie from the exact one.
  const double grazing = 1 + span * t.PlaneNormalLength / sum;
  const double coordinates = std::max(movingCoordinate, t.FixedCoordinate);
  const double pointError =
      grazing * (kPlaceRounding * (1 + coordinates + 4 * (movingReach + t.OriginOffPlane) + t.DOverNormal) +
                 t.ImageError);
  const double reach = std::max(movingReach, t.ImageReach + t.ImageError) + L + pointError;
  const double margin = areabound::Margin(reach * reach, t.LongestSide2) + 1.5 * L * (pointError + t.ImageError) +
                        kAreaRounding * (t.LongestSide2 + L * span);
  return outside > 2 * t.CornerNormalLength * sum * margin;
}

}  // namespace

bool MirrorPointOffFace(const TMirrorTowards& t, const TXYZ& moving, double movingValue) {
  return OffFace(t, moving, movingValue, LargestCoordinate(moving));
}

void FacesNotTurnedAway(std::span<const TMirrorTowards> towards, const TXYZ& moving,
                        std::vector<std::uint32_t>& near) {
  near.clear();
  const double movingCoordinate = LargestCoordinate(moving);
  for (std::size_t k = 0; k < towards.size(); ++k) {
    const TMirrorTowards& t = towards[k];
    // TFace::PlaneValue's own expression, so the same value bit for bit as ReflectsOnFace finds.
    const double value = t.A * moving.x + t.B * moving.y + t.C * moving.z + t.D;
    if (value > 0 && t.FixedValue > 0 && !OffFace(t, moving, value, movingCoordinate))
      near.push_back(static_cast<std::uint32_t>(k));
  }
}
