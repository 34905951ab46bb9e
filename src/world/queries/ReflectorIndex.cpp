// The reflecting surfaces in trees of boxes by the direction of their normal, and the questions
// that rule out a group of them for a source and a receiver.
//
// Why a surface ruled out carries no reflection. The search (TWall::CanReflect through the wall's
// first face, ReflectsOnFace for a face) reads the plane A x + B y + C z + D = 0 of the surface
// (the wall's first face), asks both points to stand strictly in front of it (plane values above
// 0), puts F's image behind the plane along the face's stored unit normal n', takes the crossing
// X' of the path from the image to T with the plane (SegmentPlaneIntersectionABCD, which needs
// T's plane value, the same number, at least 0.001), and keeps it only where the area test puts X'
// on one of the surface's faces, and, for a zero radius above 0, where the path through X' is no
// longer than it.
// - Where the area test accepts. TriangleByArea.cpp shows that the test refuses a point P once
//   the wrong-side area N of its projection on the triangle's plane exceeds
//   0.01505 + 2.24e-7 R^2 + 1.41e-7 L^2 (R the largest distance from P to a corner, L the longest
//   side), less than areabound::Margin. A projection at the distance d from the triangle has
//   N >= k d with k = e sin(a / 2) / 2 (e the shortest side, a the smallest angle: beyond an
//   edge the sub-triangle of that edge alone has e d / 2; beyond a corner one of the two edges
//   there is at least d sin(a / 2) away), and R <= d + L + h for a point h off the plane. So
//   every accepted point lies within d0 + h of the triangle, d0 the smaller root of
//   k d = Margin((d + L + h)^2, L^2), up to the larger root d1, which is kept beyond 1e8 m, far
//   past any crossing of the paths asked here. A wall's crossing lies on its first face's plane:
//   its other faces must lie in that plane within 1e-6 (their corners) and turn from it by less
//   than 1e-6, so that h stays small. A surface whose faces give no such box (a sliver, a face
//   too small for the test's tolerance, a wall out of plane) is asked every time.
// - The mirror law. Let X be the exact mirror point on the stored plane with the plane's own unit
//   normal n = (A, B, C) / |(A, B, C)|: the unit vectors from X to F and to T add up to a vector
//   parallel to n, pointing out of the plane. The search's X' differs from X only by the image's
//   error (twice F's distance from the plane times |n' - n|, and the rounding of the distance and
//   the image) and the rounding of the crossing, each magnified by at most
//   1 + |T - image| / (dF + dT) (dF, dT the points' distances from the plane) where the path
//   grazes the plane. dF + dT has a lower bound from the group's box and normals, and dT at least
//   0.001 / |(A, B, C)| from the crossing's own rule. So X lies in the group's box widened by that
//   error; seen from F (from T) that ball spans directions within an angle whose chord is
//   e_F (e_T) of the direction to its centre, so the sum of the unit vectors lies within
//   e_F + e_T of the sum g at the centre, and its direction within asin((e_F + e_T) / |g|) of g's.
//   A group whose normals all lie farther than that from g's direction carries no reflection.
// - Both in front: the planes pass through the group's box, so a point behind every plane of the
//   group (its plane value below the rounding of the test's own) carries none either.
// - The zero radius: the path through X' is at least the distances of F and of T from the box.
// Every bound is taken with room to spare for the rounding of its own computation (relative
// 1e-9 and more, and 1e-6 radians on the angles), which costs nothing of what it rules out.

#include "world/queries/ReflectorIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "core/TriangleByArea.h"
#include "core/VectorMath.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Wall.h"

// What the questions need of a group of surfaces (one surface, or a node of a tree): the box
// every accepted crossing of its surfaces lies in, with its centre and half diagonal; a direction
// every surface's normal lies within Spread radians of, with the cosine and sine of Spread and of
// Spread widened by kAngleSlack; the largest image slack and plane length of its surfaces, and the
// least distance beyond the box out to which their tests refuse every point.
struct TReflectorIndex::TGroup {
  TXYZ Lo{};
  TXYZ Hi{};
  TXYZ Centre{};
  double Radius = 0;
  TXYZ Axis{};
  double CosSpread = 1;
  double SinSpread = 0;
  double CosWide = 1;
  double SinWide = 0;
  double ImageSlack = 0;
  double PlaneLength = 0;
  double Refused = 0;
};

struct TReflectorIndex::TBound : TGroup {
  // The crossing's plane as the search reads it; Axis is its unit normal (A, B, C) / PlaneLength
  // and ImageSlack |n' - Axis|, how far the unit normal the image is made with lies from it.
  double A = 0;
  double B = 0;
  double C = 0;
  double D = 0;
  bool Boxed = false;
  bool Relief = false;
};

struct TReflectorIndex::TNode : TGroup {
  // A leaf's members, Members[First, First + Count); an inner node's children.
  std::uint32_t First = 0;
  std::uint32_t Count = 0;
  std::uint32_t Left = 0;
  std::uint32_t Right = 0;
};

struct TReflectorIndex::TTree {
  bool Relief = false;
  std::vector<TNode> Nodes;
  std::vector<std::uint32_t> Members;
};

namespace {

using areabound::Cross;
using areabound::Dot;

constexpr double kUnitRounding = 0x1p-53;
// The area test's bound: Margin(R^2, L^2) = kMarginBase + kMarginSlope (R^2 + L^2).
constexpr double kMarginBase = 0.02;
constexpr double kMarginSlope = 3e-7;
// An accepted point farther than this from its triangle is not looked for, and the test's bound
// must refuse every point between that and at least kLeastRefusedReach, as far as a question's
// crossing can lie (TBound::Refused).
constexpr double kLargestReach = 100;
constexpr double kLeastRefusedReach = 1e4;
// How far a crossing may lie off the plane it was taken on, for coordinates below 1e7 m.
constexpr double kCrossingRounding = 1e-6;
// A wall's faces lie in its first face's plane within this, and turn from it by less.
constexpr double kWallPlanarity = 1e-6;
// The crossing's rule: both plane values at least this off zero.
constexpr double kCrossingPlaneValue = 0.001;
// Surfaces to a leaf, and the cells of a side of the cube of directions.
constexpr std::size_t kLeafSize = 8;
constexpr int kDirectionCells = 8;
// Room for the rounding of the bounds' own arithmetic.
constexpr double kRelative = 1e-9;
constexpr double kAngleSlack = 1e-6;
// Far beyond the rounding of a cosine computed from a few products and roots.
constexpr double kCosineRounding = 1e-14;

double Length(const TXYZ& v) {
  return std::sqrt(Dot(v, v));
}

double L1(const TXYZ& v) {
  return std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z);
}

bool Finite(const TXYZ& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The angle between two vectors, 0 to pi, accurate for small angles too.
double AngleBetween(const TXYZ& u, const TXYZ& v) {
  return std::atan2(Length(Cross(u, v)), Dot(u, v));
}

TXYZ Scaled(const TXYZ& v, double s) {
  return {v.x * s, v.y * s, v.z * s};
}

void Grow(TXYZ& lo, TXYZ& hi, const TXYZ& p, double by) {
  lo = {std::min(lo.x, p.x - by), std::min(lo.y, p.y - by), std::min(lo.z, p.z - by)};
  hi = {std::max(hi.x, p.x + by), std::max(hi.y, p.y + by), std::max(hi.z, p.z + by)};
}

double BoxDistance(const TXYZ& p, const TXYZ& lo, const TXYZ& hi) {
  const double dx = std::max({lo.x - p.x, 0.0, p.x - hi.x});
  const double dy = std::max({lo.y - p.y, 0.0, p.y - hi.y});
  const double dz = std::max({lo.z - p.z, 0.0, p.z - hi.z});
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// How far outside the triangle (a, b, c) the projection of a point the area test accepts can lie,
// for points at most `off` (plus `tilt` times their distance from the triangle) off its plane,
// and up to where beyond it the test refuses every point: d0 and d1 above; none where the bound
// gives none within kLargestReach or refuses less than kLeastRefusedReach.
struct TAccepted {
  double reach = 0;
  double refused = 0;
};
std::optional<TAccepted> AcceptedReach(const TXYZ& a, const TXYZ& b, const TXYZ& c, double off, double tilt) {
  const TXYZ ab = SubtractXYZ(b, a);
  const TXYZ bc = SubtractXYZ(c, b);
  const TXYZ ca = SubtractXYZ(a, c);
  const double L2 = std::max({Dot(ab, ab), Dot(bc, bc), Dot(ca, ca)});
  const double nn = Dot(Cross(ab, SubtractXYZ(c, a)), Cross(ab, SubtractXYZ(c, a)));
  if (!(nn >= areabound::kSliver * L2 * L2) || !std::isfinite(nn)) return std::nullopt;
  const double L = std::sqrt(L2);
  const double shortest = std::min({Length(ab), Length(bc), Length(ca)});
  const TXYZ ac = SubtractXYZ(c, a);
  const TXYZ ba = SubtractXYZ(a, b);
  const TXYZ cb = SubtractXYZ(b, c);
  const double smallest = std::min({AngleBetween(ab, ac), AngleBetween(bc, ba), AngleBetween(ca, cb)});
  const double k = shortest * std::sin(smallest / 2) / 2 * (1 - kRelative);
  // R <= (1 + tilt) d + L + off: refused where k d > base + slope (((1 + tilt) d + L')^2 + L^2).
  const double grow = 1 + tilt;
  const double Lp = L + off;
  const double qa = kMarginSlope * grow * grow;
  const double qb = k - 2 * kMarginSlope * grow * Lp;
  const double qc = kMarginBase + kMarginSlope * (Lp * Lp + L2);
  const double disc = qb * qb - 4 * qa * qc;
  if (!(qb > 0) || !(disc > 0)) return std::nullopt;
  const double root = std::sqrt(disc);
  const double nearRoot = 2 * qc / (qb + root);
  const double farRoot = (qb + root) / (2 * qa);
  if (!(nearRoot <= kLargestReach) || !(farRoot >= kLeastRefusedReach)) return std::nullopt;
  return TAccepted{nearRoot * (1 + 1e-6) + 1e-9, farRoot * (1 - 1e-6)};
}

// The cell of the cube of directions a unit normal points into; the last one for no direction.
int DirectionCell(const TXYZ& n) {
  const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  int side = 0;
  double major = 0, u = 0, v = 0;
  if (ax >= ay && ax >= az) {
    side = n.x >= 0 ? 0 : 1;
    major = ax;
    u = n.y;
    v = n.z;
  } else if (ay >= az) {
    side = n.y >= 0 ? 2 : 3;
    major = ay;
    u = n.x;
    v = n.z;
  } else {
    side = n.z >= 0 ? 4 : 5;
    major = az;
    u = n.x;
    v = n.y;
  }
  if (!(major > 0)) return 6 * kDirectionCells * kDirectionCells;
  const auto cell = [](double w) {
    const int i = static_cast<int>(std::floor((w + 1) / 2 * kDirectionCells));
    return std::clamp(i, 0, kDirectionCells - 1);
  };
  return (side * kDirectionCells + cell(u / major)) * kDirectionCells + cell(v / major);
}

// A group's centre, half diagonal and the cosines and sines of its spread, plain and widened.
void Finish(TReflectorIndex::TGroup& group, double spread) {
  group.Centre = Scaled(AddXYZ(group.Lo, group.Hi), 0.5);
  group.Radius = Length(SubtractXYZ(group.Hi, group.Lo)) / 2 * (1 + kRelative);
  const double plain = spread * (1 + kRelative) + 4 * kUnitRounding;
  const double wide = plain + kAngleSlack;
  group.CosSpread = std::cos(plain);
  group.SinSpread = std::sin(plain);
  group.CosWide = std::cos(wide);
  group.SinWide = std::sin(wide);
}

// The plane of the face (the crossing's, for a wall its first face's) and what its reflections
// need: the box of the faces that can hold a reflection point, grown by the test's tolerance.
TReflectorIndex::TBound BoundOf(const TFace& plane, const std::vector<const TFace*>& holders, bool relief) {
  TReflectorIndex::TBound bound;
  bound.A = plane.A;
  bound.B = plane.B;
  bound.C = plane.C;
  bound.D = plane.D;
  bound.Relief = relief;
  bound.PlaneLength = std::sqrt(plane.A * plane.A + plane.B * plane.B + plane.C * plane.C);
  if (!(bound.PlaneLength > 0) || !std::isfinite(bound.PlaneLength)) return bound;
  bound.Axis = {plane.A / bound.PlaneLength, plane.B / bound.PlaneLength, plane.C / bound.PlaneLength};
  TXYZ stored = plane.Normal;
  NormalizeVector(stored);
  bound.ImageSlack = Length(SubtractXYZ(stored, bound.Axis)) + 4 * kUnitRounding;
  if (!std::isfinite(bound.ImageSlack)) return bound;
  bound.Lo = {INFINITY, INFINITY, INFINITY};
  bound.Hi = {-INFINITY, -INFINITY, -INFINITY};
  double refused = INFINITY;
  for (const TFace* face : holders) {
    const TXYZ& a = face->Nodes[0].v->pnt;
    const TXYZ& b = face->Nodes[1].v->pnt;
    const TXYZ& c = face->Nodes[2].v->pnt;
    const double largest = std::max({L1(a), L1(b), L1(c)});
    // The crossing lies on the plane up to the rounding of its place (far below a micrometre for
    // coordinates below 1e7 m); on another face of a wall, off that face's plane as far as the
    // face's corners lie off the wall's plane and as it turns from it over the distance.
    double off = kCrossingRounding + 1e-12 * largest;
    double tilt = 0;
    if (face != &plane) {
      const TXYZ corners = Cross(SubtractXYZ(b, a), SubtractXYZ(c, a));
      const double cornersLength = Length(corners);
      if (!(cornersLength > 0)) return bound;
      tilt = Length(Cross(Scaled(corners, 1 / cornersLength), bound.Axis)) + 4 * kUnitRounding;
      double apart = 0;
      for (const TXYZ* p : {&a, &b, &c})
        apart = std::max(apart, std::fabs(plane.PlaneValue(*p)) / bound.PlaneLength);
      if (!(tilt <= kWallPlanarity) || !(apart <= kWallPlanarity)) return bound;
      const double longest = std::sqrt(
          std::max({Dot(SubtractXYZ(b, a), SubtractXYZ(b, a)), Dot(SubtractXYZ(c, b), SubtractXYZ(c, b)),
                    Dot(SubtractXYZ(a, c), SubtractXYZ(a, c))}));
      off = (off + apart + tilt * longest) * (1 + 3 * tilt);
    }
    // Off the plane by at most off + tilt d at the distance d from the triangle.
    const std::optional<TAccepted> accepted = AcceptedReach(a, b, c, off, tilt);
    if (!accepted) return bound;
    const double by = (accepted->reach * (1 + tilt) + off) * (1 + kRelative) + kRelative * largest;
    // Beyond the grown box every point up to `refused` from the triangle is refused; the box
    // reaches at most its diagonal beyond the triangle.
    refused = std::min(refused, accepted->refused);
    for (const TXYZ* p : {&a, &b, &c}) Grow(bound.Lo, bound.Hi, *p, by);
  }
  bound.Refused = refused - Length(SubtractXYZ(bound.Hi, bound.Lo));
  bound.Boxed = Finite(bound.Lo) && Finite(bound.Hi) && bound.Refused > 0;
  if (bound.Boxed) Finish(bound, 0);
  return bound;
}

// What a question needs of its two points.
struct TAsk {
  TXYZ F{};
  TXYZ T{};
  double ZeroRadius = 0;
  double Scale = 0;  // |F|_1 + |T|_1
  double Apart = 0;  // |T - F|
  bool Usable = false;
};

// The chord 2 sin(a / 2) of the angle a whose sine is s (a below pi / 2).
double Chord(double s) {
  const double c = std::sqrt(std::max(0.0, 1 - s * s));
  return s * std::sqrt(2 / (1 + c));
}

// The cosine of the angle from the direction of v (of length vLength) to the group's axis, less
// or plus its spread, each within 0 and pi: from the cosines and sines, without an angle.
struct TTurn {
  double cos = 1;
  double sin = 0;
};
TTurn TurnOf(const TXYZ& v, double vLength, const TXYZ& axis) {
  return {Dot(v, axis) / vLength, Length(Cross(v, axis)) / vLength};
}
double CosLess(const TTurn& t, double cs, double ss) {
  // psi - spread, or 0 when psi is within the spread.
  return t.cos >= cs ? 1 : t.cos * cs + t.sin * ss;
}
double CosMore(const TTurn& t, double cs, double ss) {
  // psi + spread, or pi when that is past it.
  return t.cos <= -cs ? -1 : t.cos * cs - t.sin * ss;
}

// The zero radius: the path through any point of the group's box is at least the distances of F
// and T from the box.
bool BeyondZeroRadius(const TAsk& ask, const TReflectorIndex::TGroup& g) {
  if (!(ask.ZeroRadius > 0)) return false;
  const double toBox = BoxDistance(ask.F, g.Lo, g.Hi) + BoxDistance(ask.T, g.Lo, g.Hi);
  return toBox * (1 - kRelative) - kRelative > ask.ZeroRadius;
}

// The mirror law over the group: F and T at fc and tc from the box's centre (dF and dT away), low
// a lower bound on the two points' distances from a group's plane added up (above 0), around the
// centre's L1 norm and the half diagonal.
bool MirrorRulesOut(const TAsk& ask, const TReflectorIndex::TGroup& g, const TXYZ& fc, const TXYZ& tc,
                    double dF, double dT, double low, double around) {
  const double r = g.Radius;
  const double farF = dF + r;
  const double far = ask.Apart + 2 * farF;
  // The crossing lies between the image and T: so far from the box at most, where it must still
  // be refused outside the box.
  if (!((dT + far + r) * (1 + kRelative) < g.Refused)) return false;
  // The image's error, and the crossing's rounding, magnified where the path grazes the plane;
  // the image must stay well behind the plane for that.
  const double imageError = 2 * farF * g.ImageSlack + 64 * kUnitRounding * (ask.Scale + around + far);
  if (!(imageError < low / 4)) return false;
  const double error = 2 * imageError * (1 + far / low) + kRelative * (1 + r);
  const double reach = r + error;
  if (!(dF > reach * (1 + kRelative)) || !(dT > reach * (1 + kRelative))) return false;
  const double widest = (Chord(reach / dF) + Chord(reach / dT)) * (1 + kRelative);
  const TXYZ sum = AddXYZ(Scaled(fc, 1 / dF), Scaled(tc, 1 / dT));
  const double sumLength = Length(sum);
  if (!(sumLength > widest * (1 + kRelative) + kRelative)) return false;
  // The sum's direction must lie within asin(widest / |sum|) + spread + kAngleSlack of the axis,
  // an angle below pi while the widened spread stays below pi / 2.
  if (!(g.CosWide > 0)) return false;
  const double w = std::min(1.0, widest / sumLength);
  const double cosAllowed = std::sqrt(1 - w * w) * g.CosWide - w * g.SinWide;
  const double cosSum = Dot(sum, g.Axis) / sumLength;
  return cosSum < cosAllowed - kCosineRounding;
}

// Whether no surface of a node carries a reflection for the question.
bool NodeRulesOut(const TAsk& ask, const TReflectorIndex::TGroup& g) {
  if (!ask.Usable) return false;
  if (BeyondZeroRadius(ask, g)) return true;
  const double r = g.Radius;
  const TXYZ fc = SubtractXYZ(ask.F, g.Centre);
  const TXYZ tc = SubtractXYZ(ask.T, g.Centre);
  const double dF = Length(fc);
  const double dT = Length(tc);
  const double around = L1(g.Centre) + r;
  if (!std::isfinite(dF + dT + around) || !(dF > 0) || !(dT > 0)) return false;
  // Both in front: a plane through the box with a normal within the spread of the axis.
  const TTurn turnF = TurnOf(fc, dF, g.Axis);
  const TTurn turnT = TurnOf(tc, dT, g.Axis);
  const double sideSlack = kRelative * (1 + dF + dT + r) + 8 * kUnitRounding * (ask.Scale + around);
  if (dF * CosLess(turnF, g.CosSpread, g.SinSpread) + r < -sideSlack) return true;
  if (dT * CosLess(turnT, g.CosSpread, g.SinSpread) + r < -sideSlack) return true;
  // A lower bound on dF + dT, from the group's planes through the box and, for T, from the
  // crossing's rule.
  const double lowF = std::max(0.0, dF * CosMore(turnF, g.CosSpread, g.SinSpread) - r - sideSlack);
  const double lowT = std::max(
      {0.0, dT * CosMore(turnT, g.CosSpread, g.SinSpread) - r - sideSlack,
       kCrossingPlaneValue / g.PlaneLength * (1 - kRelative) - 8 * kUnitRounding * (L1(ask.T) + around)});
  const double low = lowF + lowT;
  return low > 0 && MirrorRulesOut(ask, g, fc, tc, dF, dT, low, around);
}

// Whether a surface in front of which both points stand carries no reflection for the question;
// known: a lower bound on their distances from its plane added up, from their plane values.
bool SurfaceRulesOut(const TAsk& ask, const TReflectorIndex::TGroup& g, double known) {
  if (!ask.Usable) return false;
  const TXYZ fc = SubtractXYZ(ask.F, g.Centre);
  const TXYZ tc = SubtractXYZ(ask.T, g.Centre);
  const double dF = Length(fc);
  const double dT = Length(tc);
  const double around = L1(g.Centre) + g.Radius;
  if (!std::isfinite(dF + dT + around) || !(dF > 0) || !(dT > 0)) return false;
  if (known > 0 && MirrorRulesOut(ask, g, fc, tc, dF, dT, known, around)) return true;
  return BeyondZeroRadius(ask, g);
}

// A tree of boxes over the surfaces of one direction cell, leaves of kLeafSize.
void BuildTree(TReflectorIndex::TTree& tree, const std::vector<TReflectorIndex::TBound>& bounds) {
  using TNode = TReflectorIndex::TNode;
  struct TPending {
    std::uint32_t node;
    std::uint32_t first;
    std::uint32_t count;
  };
  const auto centre = [&bounds](std::uint32_t k, int axis) {
    const TReflectorIndex::TBound& b = bounds[k];
    return axis == 0 ? b.Lo.x + b.Hi.x : axis == 1 ? b.Lo.y + b.Hi.y : b.Lo.z + b.Hi.z;
  };
  tree.Nodes.push_back({});
  std::vector<TPending> pending{{0, 0, static_cast<std::uint32_t>(tree.Members.size())}};
  while (!pending.empty()) {
    const TPending at = pending.back();
    pending.pop_back();
    const auto begin = tree.Members.begin() + at.first;
    const auto end = begin + at.count;
    TNode node;
    node.Lo = {INFINITY, INFINITY, INFINITY};
    node.Hi = {-INFINITY, -INFINITY, -INFINITY};
    node.Refused = INFINITY;
    TXYZ sum{};
    for (auto it = begin; it != end; ++it) {
      const TReflectorIndex::TBound& b = bounds[*it];
      Grow(node.Lo, node.Hi, b.Lo, 0);
      Grow(node.Lo, node.Hi, b.Hi, 0);
      sum = AddXYZ(sum, b.Axis);
      node.ImageSlack = std::max(node.ImageSlack, b.ImageSlack);
      node.PlaneLength = std::max(node.PlaneLength, b.PlaneLength);
      node.Refused = std::min(node.Refused, b.Refused);
    }
    const double sumLength = Length(sum);
    node.Axis = sumLength > 0 ? Scaled(sum, 1 / sumLength) : bounds[*begin].Axis;
    double spread = 0;
    for (auto it = begin; it != end; ++it)
      spread = std::max(spread, AngleBetween(node.Axis, bounds[*it].Axis));
    Finish(node, spread);
    if (at.count <= kLeafSize) {
      node.First = at.first;
      node.Count = at.count;
      tree.Nodes[at.node] = node;
      continue;
    }
    // Split at the median of the surfaces' centres along the longest side of their spread.
    TXYZ lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
    for (auto it = begin; it != end; ++it) {
      const TXYZ mid{centre(*it, 0), centre(*it, 1), centre(*it, 2)};
      Grow(lo, hi, mid, 0);
    }
    const TXYZ extent = SubtractXYZ(hi, lo);
    const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : extent.y >= extent.z ? 1 : 2;
    const std::uint32_t half = at.count / 2;
    std::nth_element(begin, begin + half, end, [&](std::uint32_t a, std::uint32_t b) {
      const double ca = centre(a, axis), cb = centre(b, axis);
      return ca < cb || (ca == cb && a < b);
    });
    node.Left = static_cast<std::uint32_t>(tree.Nodes.size());
    node.Right = node.Left + 1;
    tree.Nodes[at.node] = node;
    tree.Nodes.push_back({});
    tree.Nodes.push_back({});
    pending.push_back({node.Left, at.first, half});
    pending.push_back({node.Right, at.first + half, at.count - half});
  }
}

}  // namespace

TReflectorIndex::TReflectorIndex(const std::vector<std::unique_ptr<TBody>>& bodies) {
  std::vector<TWall*> walls;
  std::vector<TFace*> faces;
  std::vector<const TFace*> holders;
  for (std::size_t position = 0; position < bodies.size(); ++position) {
    const TBody* body = bodies[position].get();
    if (body == nullptr) continue;
    body->ReflectingSurfaces(walls, faces);
    const bool relief = body->BodyTip == kBodyRelief;
    const auto body32 = static_cast<std::uint32_t>(position);
    for (TWall* wall : walls) {
      holders.assign(wall->WallFaces.begin(), wall->WallFaces.end());
      reflectors_.push_back({body32, wall, {}});
      bounds_.push_back(BoundOf(*wall->WallFaces.front(), holders, relief));
    }
    for (TFace* face : faces) {
      holders.assign(1, face);
      reflectors_.push_back({body32, nullptr, MirrorOf(face)});
      bounds_.push_back(BoundOf(*face, holders, relief));
    }
  }
  // The surfaces by the cell of their normal's direction, relief apart, each cell a tree.
  std::vector<std::pair<int, std::uint32_t>> filed;
  for (std::uint32_t k = 0; k < bounds_.size(); ++k) {
    const TBound& b = bounds_[k];
    if (!b.Boxed) {
      (b.Relief ? reliefAlways_ : always_).push_back(k);
      continue;
    }
    filed.emplace_back(DirectionCell(b.Axis) * 2 + (b.Relief ? 1 : 0), k);
  }
  std::sort(filed.begin(), filed.end());
  for (std::size_t from = 0; from < filed.size();) {
    std::size_t to = from;
    TTree tree;
    tree.Relief = filed[from].first % 2 == 1;
    while (to < filed.size() && filed[to].first == filed[from].first)
      tree.Members.push_back(filed[to++].second);
    BuildTree(tree, bounds_);
    trees_.push_back(std::move(tree));
    from = to;
  }
}

TReflectorIndex::~TReflectorIndex() = default;

std::size_t TReflectorIndex::Filed() const {
  std::size_t filed = 0;
  for (const TTree& tree : trees_) filed += tree.Members.size();
  return filed;
}

std::size_t TReflectorIndex::Bytes() const {
  std::size_t bytes = sizeof(*this) + reflectors_.capacity() * sizeof(TReflector) +
                      bounds_.capacity() * sizeof(TBound) + trees_.capacity() * sizeof(TTree) +
                      (always_.capacity() + reliefAlways_.capacity()) * sizeof(std::uint32_t);
  for (const TTree& tree : trees_)
    bytes += tree.Nodes.capacity() * sizeof(TNode) + tree.Members.capacity() * sizeof(std::uint32_t);
  return bytes;
}

void TReflectorIndex::Candidates(const TXYZ& F, const TXYZ& T, double ZeroRadius, bool withRelief,
                                 std::vector<std::uint32_t>& out) const {
  out.clear();
  TAsk ask;
  ask.F = F;
  ask.T = T;
  ask.ZeroRadius = ZeroRadius;
  ask.Scale = L1(F) + L1(T);
  ask.Apart = Distance3D(F, T);
  ask.Usable = Finite(F) && Finite(T) && std::isfinite(ask.Scale + ask.Apart);
  thread_local std::vector<std::uint32_t> stack;
  for (const TTree& tree : trees_) {
    if (tree.Relief && !withRelief) continue;
    stack.assign(1, 0);
    while (!stack.empty()) {
      const TNode& node = tree.Nodes[stack.back()];
      stack.pop_back();
      if (NodeRulesOut(ask, node)) continue;
      if (node.Left != 0) {
        stack.push_back(node.Right);
        stack.push_back(node.Left);
        continue;
      }
      for (std::uint32_t m = node.First; m < node.First + node.Count; ++m) {
        const std::uint32_t k = tree.Members[m];
        const TBound& b = bounds_[k];
        // Both points strictly in front, by the search's own expression (TFace::PlaneValue).
        const double vF = b.A * F.x + b.B * F.y + b.C * F.z + b.D;
        const double vT = b.A * T.x + b.B * T.y + b.C * T.z + b.D;
        if (ask.Usable && !(vF > 0 && vT > 0)) continue;
        const double rounding = 8 * kUnitRounding * (ask.Scale + L1(b.Lo) + L1(b.Hi));
        const double known = (vF + vT) / b.PlaneLength * (1 - kRelative) - 2 * rounding;
        if (SurfaceRulesOut(ask, b, known)) continue;
        out.push_back(k);
      }
    }
  }
  out.insert(out.end(), always_.begin(), always_.end());
  if (withRelief) out.insert(out.end(), reliefAlways_.begin(), reliefAlways_.end());
  std::sort(out.begin(), out.end());
}
