// Splitting an area source into equivalent point sources. The construction works in the
// polygon's plane: an axis "along" from the side of the polygon nearest the receiver to the far
// side, and an axis "across" it. The rows follow the along axis and are cut so that a view point
// above the near side sees every row under the same angle; each row's stretches inside the
// polygon are cut likewise from a view point above the row's centre. Angles are in radians.

#include "noise/propagation/AreaSplitting.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "core/Angles.h"
#include "core/Offsets.h"
#include "core/PointLists.h"
#include "core/Predicates.h"
#include "core/Transforms.h"
#include "core/VectorMath.h"
#include "noise/propagation/PropagationHooks.h"
#include "noise/model/SoundObj.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolygonBody.h"

namespace {

// Construction lines reach this many times the polygon's radius from its centre.
constexpr double kConstructionReach = 10;
// More rows or pieces than this are refused (only a receiver almost on the outline or an absurd
// size comes near it): the area then has no equivalent points.
constexpr double kMostPieces = 1000000;

class EAreaSplit : public std::runtime_error {
 public:
  EAreaSplit() : std::runtime_error("the area cannot be split") {}
};

TXYZ Along(const TXYZ& p, const TXYZ& v, double d) {
  return TXYZ{p.x + v.x * d, p.y + v.y * d, p.z + v.z * d};
}

TXYZ UnitVector(const TXYZ& from, const TXYZ& to) {
  TXYZ v = SubtractXYZ(to, from);
  NormalizeVector(v);
  return v;
}

// Trunc(total / step) + 1: the number of equal parts no larger than step.
int PartCount(double total, double step) {
  const double parts = std::trunc(total / step) + 1;
  if (!std::isfinite(parts) || parts > kMostPieces || parts < 1) throw EAreaSplit();
  return static_cast<int>(parts);
}

// The polygon in its own plane and the two construction axes.
struct TAreaFrame {
  TAXYZ Q;   // the cleaned ring, closing vertex repeated
  int n = 0;  // distinct vertices
  TXYZ C;    // vertex mean
  double Rmax = 0;
  double Rfar = 0;
  TXYZ N;  // unit normal by the winding of the first three vertices
  TMatrix4x4 M{};
  TMatrix4x4 Minv{};
  TAXYZ QL;  // Q in the frame whose origin is C and whose third axis is N
  // The across line c-d and the along line e-f through C, all in the polygon's plane; e lies on
  // the far side from the receiver. g: unit d->c; a: unit f->e.
  TXYZ c, d, e, f;
  TXYZ g, a;
};

// From the cleaned ring of at least three distinct vertices.
TAreaFrame MakeFrame(TAXYZ ring, const TXYZ& Receiver) {
  TAreaFrame fr;
  fr.Q = std::move(ring);
  fr.n = static_cast<int>(fr.Q.size()) - 1;
  for (int k = 0; k < fr.n; ++k) fr.C = AddXYZ(fr.C, fr.Q[k]);
  ScaleXYZ(fr.C, 1.0 / fr.n);
  for (const TXYZ& V : fr.Q) fr.Rmax = std::max(fr.Rmax, Distance3D(fr.C, V));
  fr.Rfar = kConstructionReach * fr.Rmax;
  fr.N = PlaneUnitNormal(fr.Q[0], fr.Q[1], fr.Q[2]);
  if (VectorLength(fr.N) == 0) throw EAreaSplit();
  BuildLocalFrame(fr.M, fr.Minv, fr.C, fr.N, 0);
  fr.QL = TransformedPoints(fr.Q, fr.M);

  // Across: square to the plan direction from the receiver to C, laid into the plane.
  const TXYZ nc = LeftNormal2D(Receiver, fr.C);
  TXYZ cL = TransformPoint(Along(fr.C, nc, fr.Rfar), fr.M);
  TXYZ dL = TransformPoint(Along(fr.C, nc, -fr.Rfar), fr.M);
  cL.z = 0;
  dL.z = 0;
  // Along: square to it in the plane.
  const TXYZ CL = TransformPoint(fr.C, fr.M);
  const TXYZ ne = LeftNormal2D(cL, dL);
  fr.c = TransformPoint(cL, fr.Minv);
  fr.d = TransformPoint(dL, fr.Minv);
  fr.e = TransformPoint(Along(CL, ne, fr.Rfar), fr.Minv);
  fr.f = TransformPoint(Along(CL, ne, -fr.Rfar), fr.Minv);
  // Which end of the along line the plane's frame puts on the receiver's side depends on the
  // winding (and, for a vertical polygon, on nothing the receiver sees): the rows must start at
  // the receiver, where the pieces have to be smallest, so the near end is always f.
  if (Distance3D(fr.e, Receiver) < Distance3D(fr.f, Receiver)) std::swap(fr.e, fr.f);
  fr.g = UnitVector(fr.d, fr.c);
  fr.a = UnitVector(fr.f, fr.e);
  return fr;
}

// The farthest projections of the outline on the two construction lines: W1 (c's side) and W2
// across, D (far side) and F (near side) along.
struct TExtents {
  TXYZ W1, W2, D, F;
};

// P takes t when t lies farther from C than P does.
void Farthest(TXYZ& P, const TXYZ& t, const TXYZ& C) {
  if (Distance3D(t, C) > Distance3D(P, C)) P = t;
}

TExtents FindExtents(const TAreaFrame& fr) {
  TExtents ex{fr.C, fr.C, fr.C, fr.C};
  for (const TXYZ& V : fr.Q) {
    TXYZ t = ProjectPointToLine3D(fr.c, fr.d, V);
    Farthest(Distance3D(fr.d, t) > Distance3D(fr.c, t) ? ex.W1 : ex.W2, t, fr.C);
    t = ProjectPointToLine3D(fr.e, fr.f, V);
    Farthest(Distance3D(fr.f, t) > Distance3D(fr.e, t) ? ex.D : ex.F, t, fr.C);
  }
  return ex;
}

// The stretch P0-P1 of a row of the given depth (P0 on c's side): one point when it is narrow
// for its distance, else pieces that see equal angles from O, above the row's centre, so that
// they widen away from it.
void SplitStretch(const TAreaFrame& fr, const TXYZ& P0, const TXYZ& P1, const TXYZ& O, double depth,
                  const TXYZ& Receiver, TSurfacePointsArray& out) {
  const double w = Distance3D(P0, P1);
  const TXYZ mid = Along(P0, fr.g, -w / 2);
  if (Distance3D(Receiver, mid) / std::numbers::pi >= w) {
    out.push_back({mid, fr.N, depth * w});
    return;
  }
  const double Rp = Distance3D(Receiver, P0) / std::numbers::pi;
  const TXYZ q1 = Along(P0, fr.g, Rp / 2);
  const TXYZ q2 = Along(P0, fr.g, -Rp / 2);
  const double Btot = AngleBetweenSegmentsRad(O, P0, O, P1);
  const int K = PartCount(Btot, AngleBetweenSegmentsRad(O, q1, O, q2));
  const double dB = Btot / K;
  TXYZ t = RotateTowards(P0, P1, O, dB / 2);
  // The first piece takes the nominal width Rp.
  out.push_back({t, fr.N, depth * Rp});
  const TXYZ far = Along(t, fr.g, -fr.Rfar);
  for (int k = 1; k < K; ++k) {
    const TXYZ B1 = RotateTowards(t, far, O, dB / 2);
    t = RotateTowards(t, far, O, dB);
    const TXYZ B2 = RotateTowards(t, far, O, dB / 2);
    out.push_back({t, fr.N, depth * Distance3D(B1, B2)});
  }
}

// The row centred at R0c: its cut line across the polygon, the stretches inside, their points.
void SplitRow(const TAreaFrame& fr, const TXYZ& R0c, double depth, const TXYZ& Receiver, TSurfacePointsArray& out) {
  const TXYZ c = Along(R0c, fr.g, fr.Rfar);
  const TXYZ d = Along(R0c, fr.g, -fr.Rfar);
  TAXYZ crossings = CutLineCrossings2D(fr.QL, TransformPoint(c, fr.M), TransformPoint(d, fr.M));
  if (crossings.empty()) return;
  TransformPointsInPlace(crossings, fr.Minv);
  crossings = SortPointsByDistance(c, crossings);
  if (crossings.size() % 2 != 0) crossings.pop_back();
  const TXYZ O = Along(R0c, fr.N, fr.Rmax);
  for (std::size_t k = 0; k + 1 < crossings.size(); k += 2)
    SplitStretch(fr, crossings[k], crossings[k + 1], O, depth, Receiver, out);
}

// The rows from F to D: a view point G above F sees each under the same angle, the first seen
// under the angle of a depth of hF = |Receiver F| / pi at F, so the rows deepen away from F.
void SplitIntoRows(const TAreaFrame& fr, const TExtents& ex, const TXYZ& Receiver, TSurfacePointsArray& out) {
  const TXYZ G = Along(ex.F, fr.N, fr.Rmax);
  const double hF = Distance3D(Receiver, ex.F) / std::numbers::pi;
  const TXYZ u1 = Along(ex.F, fr.a, hF / 2);
  const TXYZ u2 = Along(ex.F, fr.a, -hF / 2);
  const double Atot = AngleBetweenSegmentsRad(G, ex.D, G, ex.F);
  const int J = PartCount(Atot, AngleBetweenSegmentsRad(G, u1, G, u2));
  const double dA = Atot / J;
  TXYZ R0c = ex.F;
  for (int r = 0; r < J; ++r) {
    double depth = 0;
    if (r == 0) {
      const TXYZ X = RotateTowards(R0c, ex.D, G, dA / 2);
      depth = 2 * (Distance3D(R0c, ex.D) - Distance3D(X, ex.D));
      R0c = X;
    } else {
      const TXYZ B1 = RotateTowards(R0c, ex.D, G, dA / 2);
      R0c = RotateTowards(R0c, ex.D, G, dA);
      const TXYZ B2 = RotateTowards(R0c, ex.D, G, dA / 2);
      depth = Distance3D(B1, B2);
    }
    SplitRow(fr, R0c, depth, Receiver, out);
    if (out.size() > kMostPieces) throw EAreaSplit();
  }
}

// The pieces' areas only approximate the polygon's: the difference is shared out evenly.
void SpreadAreaDifference(TSurfacePointsArray& points, double Surface) {
  if (points.empty()) return;
  double total = 0;
  for (const TSurfacePoint& p : points) total += p.S;
  const double delta = (Surface - total) / static_cast<double>(points.size());
  for (TSurfacePoint& p : points) p.S += delta;
}

bool IsFinite(const TXYZ& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// A point that is not a number would be propagated as a level that is not one.
void CheckFinite(const TSurfacePointsArray& points) {
  for (const TSurfacePoint& p : points)
    if (!IsFinite(p.p) || !std::isfinite(p.S)) throw EAreaSplit();
}

}  // namespace

TAXYZ CutLineCrossings2D(const TAXYZ& Ring, const TXYZ& A, const TXYZ& B) {
  TAXYZ crossings;
  if (Ring.size() < 4) return crossings;
  const std::size_t n = Ring.size() - 1;
  for (std::size_t k = 0; k + 1 < Ring.size(); ++k) {
    const TXYZ& start = Ring[k];
    const TXYZ& end = Ring[k + 1];
    TXYZ X;
    if (!SegmentsIntersection2D(A, B, start, end, X)) continue;
    if (SamePoint2D(X, start, kCutVertexTolerance)) {
      // Through the vertex: a crossing only when the outline passes to the other side there.
      const TXYZ& before = Ring[k == 0 ? n - 1 : k - 1];
      if (PointToSegmentClass2D(A, B, before) == PointToSegmentClass2D(A, B, end)) continue;
    } else if (SamePoint2D(X, end, kCutVertexTolerance)) {
      continue;  // counted as the next edge's start
    }
    crossings.push_back(X);
  }
  return crossings;
}

TSurfacePointsArray SplitAreaToPoints(const TAXYZ& Polygon, const TXYZ& Receiver, double Surface) {
  TAXYZ ring = Polygon;
  CleanPolygon(ring);
  if (ring.size() < 4) return {};
  const TAreaFrame fr = MakeFrame(std::move(ring), Receiver);
  if (Surface == 0) Surface = PolygonArea(fr.QL);
  const TExtents ex = FindExtents(fr);
  const double h0 = Distance3D(Receiver, fr.C) / std::numbers::pi;
  TSurfacePointsArray points;
  if (Distance3D(ex.W1, ex.W2) <= h0 && Distance3D(ex.D, ex.F) <= h0) {
    points.push_back({fr.C, fr.N, Surface});
  } else {
    SplitIntoRows(fr, ex, Receiver, points);
    SpreadAreaDifference(points, Surface);
  }
  CheckFinite(points);
  return points;
}

TAXYZ AreaSourceOutline(const TSoundObj& Snd, const TPolygonBody& Area) {
  if (Area.Faces.empty()) throw std::runtime_error("an area without faces");
  const TXYZ normal = Area.Faces.front()->Normal;
  TAXYZ outline = Area.Perimeter;
  for (TXYZ& vertex : outline) vertex = PointAlongDirection(vertex, normal, Snd.ParentDeltaShift);
  return outline;
}

TSurfacePointsArray PropagationAreaSplit(const TAXYZ& Polygon, const TXYZ& Receiver, double Surface) {
  return SplitAreaToPoints(Polygon, Receiver, Surface);
}
