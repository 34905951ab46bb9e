// The solar point of a window: from the geometry of the opening, the loggia or balcony in front
// of it and the walls beside it; the manual point placed by two shifts, and its slides.
//
// The window's corners: OutPoints 0 and 1 are the bottom corners on the outer face of the wall
// in the direction of the wall, 2 the top corner above 1 and 3 the top corner above 0; corner 1
// is the start side of the view (the morning side of a window facing south), corner 0 the stop
// side. The wall's normal points into the room.

#include <algorithm>
#include <cmath>

#include "core/CommonFunctions.h"
#include "factors/InsolationLib.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Gap.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"
#include "world/queries/WorldQueries.h"

namespace {

// The points that decide whether the solar point stands in front of the window are looked for
// this far out from the outer face.
constexpr double kFrontProbe = 0.2;
// An automatic point is used only when both view limits lie this near the building's section.
constexpr double kLimitOnSection = 0.1;
// The wall borders stop at the first outline node seen at this angle or more.
constexpr double kBorderAngleLimit = 90;
// Azimuths are measured towards a point this far north.
constexpr double kNorthArm = 10;

TXYZ Midway2D(const TXYZ& A, const TXYZ& B) {
  return PointAlongLine2D(A, B, Distance2D(A, B) / 2);
}

TXYZ AtHeight(const TXYZ& p, double z) {
  return TXYZ{p.x, p.y, z};
}

// The azimuth of P seen from O, clockwise from north, 0..360, in the plane of O's height.
double AzimuthTo(const TXYZ& O, const TXYZ& P) {
  return AngleAtVertex(O, AtHeight(P, O.z), TXYZ{O.x, O.y + kNorthArm, O.z});
}

bool LeftOrOn(std::uint8_t cls) {
  return cls == kSegmentClassLeft || cls == kSegmentClassOn || cls == kSegmentClassBeforeA ||
         cls == kSegmentClassBeyondB;
}

bool RightOrOn(std::uint8_t cls) {
  return cls == kSegmentClassRight || cls == kSegmentClassOn || cls == kSegmentClassBeforeA ||
         cls == kSegmentClassBeyondB;
}

}  // namespace

// The working points of the search for one window.
struct TMeanSolarDiagramm::TWindowFrame {
  TGap* gap = nullptr;
  TXYZ N;    // the wall's normal, into the room
  TXYZ N0;   // the same in plan
  TXYZ wO0;  // the window's own outer bottom corners
  TXYZ wO1;
  TXYZ O0;   // the corners that bound the view: the window's, the loggia's or a wall border's
  TXYZ O1;
  TXYZ A;    // the inner bottom corners of the window block
  TXYZ B;
  TXYZ C;    // the point of AB nearest to the solar point
  TXYZ F;    // far in front of the window's middle
  TXYZ Fp;   // far in front of the solar point
  TXYZ U2;   // the top corners of the outer opening (the loggia's when there is one)
  TXYZ U3;
  TXYZ upper;  // the point that bounds the view from above
  TXYZ startPoint;
  TXYZ stopPoint;
  double maxDist = 0;
};

TGap* TMeanSolarDiagramm::Window() const {
  return dynamic_cast<TGap*>(GapObj);
}

bool TMeanSolarDiagramm::WindowCorners(TXYZ& O0, TXYZ& O1, TXYZ& A, TXYZ& B, TXYZ& N0) const {
  const TGap* gap = Window();
  if (gap == nullptr || gap->RoomWall == nullptr) return false;
  N0 = TXYZ{gap->RoomWall->Normal.x, gap->RoomWall->Normal.y, 0};
  NormalizeVector(N0);
  const double d = gap->Props.BlockSize + gap->Props.QuartaWidth;
  O0 = gap->OutPoints[0];
  O1 = gap->OutPoints[1];
  A = PointAlongDirection(O0, N0, d);
  B = PointAlongDirection(O1, N0, d);
  return true;
}

// ---- The search --------------------------------------------------------------------------------

bool TMeanSolarDiagramm::FindGapSolarPoint() {
  TWorld* world = ParentWorldObj;
  if (world == nullptr) return false;
  TGap* gap = Window();
  if (gap == nullptr) {
    TBody* body = nullptr;
    TFloor* floor = nullptr;
    TRoom* room = nullptr;
    TWorldQueries(*world).FindObjectsOfPoint(SolarPoint, body, floor, room);
    return body == nullptr;
  }
  return FindWindowSolarPoint(*gap, *world);
}

bool TMeanSolarDiagramm::FindWindowSolarPoint(TGap& gap, TWorld& world) {
  NeedHackHeight = false;
  LeftWallContur.clear();
  RightWallContur.clear();
  VertBalconCountur.clear();
  HorizBaclonCountur.clear();
  LodgObj = nullptr;
  BalconObj = nullptr;
  const TBody* body = gap.RoomWall != nullptr ? gap.RoomWall->ParentBody() : nullptr;
  TWindowFrame f;
  if (body == nullptr || !WindowCorners(f.wO0, f.wO1, f.A, f.B, f.N0)) return false;
  f.gap = &gap;
  f.N = gap.RoomWall->Normal;
  NormalizeVector(f.N);
  f.maxDist = world.MaxDist;
  f.O0 = f.wO0;
  f.O1 = f.wO1;
  f.C = Midway2D(f.A, f.B);
  const TXYZ Q = PointAlongDirection(Midway2D(f.O0, f.O1), f.N, -kFrontProbe);
  f.F = PointAlongDirection(Q, f.N, -f.maxDist);

  FindLoggia(f, *body, Q);
  TAXYZ section = body->CutByPlaneWithChilds(f.A, f.F, f.B);
  CleanPolygon(section);
  if (useLeftWallBorder_ || useRightWallBorder_) ApplyWallBorders(f, section);
  const TGap& opening = LodgObj != nullptr ? *LodgObj : gap;
  f.U2 = opening.OutPoints[2];
  f.U3 = opening.OutPoints[3];

  if (useManualSolarPoint_) {
    PlaceManualPoint(f, world);
  } else {
    PlaceAutomaticPoint(f, world);
  }
  if (NeedHackHeight) HackHeight(f);

  GapStartOuterPoint = f.startPoint;
  GapStopOuterPoint = f.stopPoint;
  GapStartInnerPoint = f.B;
  GapStopInnerPoint = f.A;
  GapUpOuterPoint = f.upper;
  GapDownCenterInnerPoint = f.C;
  if (useManualSolarPoint_) return true;
  return std::abs(SignedDistanceToPolygon2D(f.startPoint, section)) <= kLimitOnSection &&
         std::abs(SignedDistanceToPolygon2D(f.stopPoint, section)) <= kLimitOnSection;
}

// A loggia: the room of the building in front of the window, and the opening of its outer wall
// that the line out from the window's middle passes; only the first wall crossed is searched.
void TMeanSolarDiagramm::FindLoggia(TWindowFrame& f, const TBody& body, const TXYZ& Q) {
  const TRoom* room = body.RoomOfPoint(Q);
  if (room == nullptr) return;
  for (const auto& wall : room->RoomWalls) {
    TXYZ X;
    if (!SegmentsIntersection2D(Q, f.F, wall->v1->pnt, wall->v2->pnt, X)) continue;
    for (const auto& opening : wall->Gaps) {
      if (!SegmentsIntersection2D(Q, f.F, opening->OutPoints[0], opening->OutPoints[1], X)) continue;
      LodgObj = opening.get();
      f.O0 = opening->OutPoints[0];
      f.O1 = opening->OutPoints[1];
      BalconLeftPoint = f.O1;
      BalconRightPoint = f.O0;
      return;
    }
    return;
  }
}

namespace {

// From the node s, forward or backward round the ring, the node with the largest angle below a
// right angle; the walk ends at the first angle of a right angle or more.
template <typename Angle>
PPoint BestBorderNode(PPoint s, bool forward, Angle angleAt) {
  PPoint best = s;
  double bestAngle = angleAt(s->pnt);
  int steps = 0;
  for (PPoint n = forward ? s->Next : s->Prev; n != s && ++steps < kRingWalkLimit; n = forward ? n->Next : n->Prev) {
    const double angle = angleAt(n->pnt);
    if (angle >= kBorderAngleLimit) break;
    if (angle > bestAngle) {
      best = n;
      bestAngle = angle;
    }
  }
  return best;
}

// The points of the ring's nodes from `from` forward to `to`, both included.
TAXYZ RingPoints(PPoint from, PPoint to) {
  TAXYZ points;
  int steps = 0;
  for (PPoint n = from; ++steps < kRingWalkLimit; n = n->Next) {
    points.push_back(n->pnt);
    if (n == to) break;
  }
  return points;
}

}  // namespace

// The walls beside the window: from the outline node at a corner, the node that narrows the
// view most (seen from the inner corner on the other side, below a right angle) becomes the
// corner that bounds the view, and the nodes between are the wall's outline. A corner that is not
// on the outline switches its border off.
void TMeanSolarDiagramm::ApplyWallBorders(TWindowFrame& f, const TAXYZ& section) {
  TPolyRingPool pool;
  PPoint ring = section.size() >= 3 ? MakePolyRing(pool, section) : nullptr;
  if (useLeftWallBorder_) {
    const PPoint s = ring != nullptr ? InsertRingPointOnEdge(pool, ring, f.O1) : nullptr;
    if (s == nullptr) {
      useLeftWallBorder_ = false;
    } else if (const PPoint best = BestBorderNode(s, true, [&](const TXYZ& p) { return AngleAtVertex(f.A, p, f.B); });
               best != s) {
      f.O1 = best->pnt;
      LeftWallContur = RingPoints(s, best);
    }
  }
  if (useRightWallBorder_) {
    const PPoint s = ring != nullptr ? InsertRingPointOnEdge(pool, ring, f.O0) : nullptr;
    if (s == nullptr) {
      useRightWallBorder_ = false;
    } else if (const PPoint best = BestBorderNode(s, false, [&](const TXYZ& p) { return AngleAtVertex(f.B, f.A, p); });
               best != s) {
      f.O0 = best->pnt;
      RightWallContur = RingPoints(best, s);
    }
  }
}

// The automatic point: where the diagonals of the opening cross in plan, at the height where the
// vertical there meets the plane from the inner bottom edge to the outer top corner.
void TMeanSolarDiagramm::PlaceAutomaticPoint(TWindowFrame& f, const TWorld& world) {
  TXYZ X;
  if (SegmentsIntersection2D(f.A, f.O1, f.B, f.O0, X)) {
    SolarPoint = AtHeight(X, f.A.z);
    f.C = ClosestPointOnSegment3D(f.A, f.B, SolarPoint);
  } else {
    SolarPoint = f.C;
  }
  FindHeight(f, f.gap->GapHeight, f.U2);
  f.O0.z = f.O1.z = SolarPoint.z;
  startLimit_ = MinuteOfSolarAzimuth(AzimuthTo(SolarPoint, f.O1));
  stopLimit_ = MinuteOfSolarAzimuth(AzimuthTo(SolarPoint, f.O0)) - 1;
  FindUpperPoint(f);
  ApplyLoggiaOrBalcony(f, world);
  f.startPoint = f.O1;
  f.stopPoint = f.O0;
}

// The manual point: placed by its shifts; standing beyond the outer edge of the opening, its view
// is bounded by the lines from the inner corners through it.
void TMeanSolarDiagramm::PlaceManualPoint(TWindowFrame& f, const TWorld& world) {
  SetSolarPointByManualShifts();
  f.C = ClosestPointOnSegment3D(f.A, f.B, SolarPoint);
  TXYZ X;
  if (SegmentsIntersection2D(f.C, SolarPoint, f.O0, f.O1, X)) {
    f.startPoint = AtHeight(PointAlongLine2D(f.A, SolarPoint, 2 * Distance2D(f.A, SolarPoint)), f.A.z);
    f.stopPoint = AtHeight(PointAlongLine2D(f.B, SolarPoint, 2 * Distance2D(f.B, SolarPoint)), f.A.z);
  } else {
    f.startPoint = f.O1;
    f.stopPoint = f.O0;
  }
  SolarPoint.z = f.A.z;
  FindHeight(f, f.gap->GapHeight, f.U2);
  FindUpperPoint(f);
  ApplyLoggiaOrBalcony(f, world);
  f.startPoint.z = f.stopPoint.z = f.O0.z = f.O1.z = SolarPoint.z;
  startLimit_ = MinuteOfSolarAzimuth(AzimuthTo(SolarPoint, f.startPoint));
  stopLimit_ = MinuteOfSolarAzimuth(AzimuthTo(SolarPoint, f.stopPoint)) - 1;
}

// The height: the vertical from the solar point up by `reach` against the plane through A, the
// point given and B; without a meeting point the height is left to HackHeight.
void TMeanSolarDiagramm::FindHeight(TWindowFrame& f, double reach, const TXYZ& planePoint) {
  TXYZ X;
  const TXYZ top{SolarPoint.x, SolarPoint.y, SolarPoint.z + reach};
  switch (SegmentPlaneIntersection(SolarPoint, top, f.A, planePoint, f.B, X)) {
    case kPlaneAtStart:
    case kPlaneAtEnd:
    case kPlaneCrossing:
      SolarPoint = X;
      break;
    default:
      NeedHackHeight = true;
      break;
  }
}

// The upper limit: where the line out from C in front of the solar point passes under the top
// edge of the outer opening.
void TMeanSolarDiagramm::FindUpperPoint(TWindowFrame& f) const {
  f.Fp = PointAlongDirection(SolarPoint, f.N, -f.maxDist);
  TXYZ X;
  if (SegmentsIntersection2D(f.U3, f.U2, f.C, f.Fp, X)) {
    f.upper = AtHeight(X, f.U2.z);
  } else {
    f.upper = AtHeight(SolarPoint, f.U2.z);
  }
}

// A loggia gives the depth to the window's own outer edge; without one, a building or screen
// above the window's view is a balcony, whose section may lower the upper limit and with it the
// solar point.
void TMeanSolarDiagramm::ApplyLoggiaOrBalcony(TWindowFrame& f, const TWorld& world) {
  const auto depth = [&] {
    BalconDepth = Distance2D(f.upper, ProjectPointToLine2D(f.wO0, f.wO1, f.upper));
    BalconUpPoint = f.upper;
  };
  if (LodgObj != nullptr) {
    depth();
    return;
  }
  const TXYZ E = PointAlongLine(f.C, f.upper, 2 * Distance3D(f.C, f.upper));
  TXYZ hit;
  TBody* body = nullptr;
  TFace* face = nullptr;
  if (!TWorldQueries(world).CheckBodyOnLine(f.C, E, hit, body, face) || body == nullptr) return;
  if (body->BodyTip != kBodyBuilding && body->BodyTip != kBodyScreen) return;
  BalconObj = body;
  const TAAXYZ cuts = body->CutByPlane(SolarPoint, f.Fp, hit);
  VertBalconCountur = cuts.empty() ? TAXYZ{} : cuts.front();
  HorizBaclonCountur = body->DownBound;
  // The last point of the section seen lower than the first upper point wins (not the lowest).
  const double s0 = SlopeAngle(f.upper, f.C);
  for (const TXYZ& p : VertBalconCountur) {
    if (SlopeAngle(p, f.C) < s0) f.upper = p;
  }
  depth();
  const TRoom* room = f.gap->RoomWall->ParentRoom;
  SolarPoint.z = f.A.z;
  FindHeight(f, room != nullptr ? room->RoomHeight : f.gap->GapHeight, f.upper);
  f.O0.z = f.O1.z = SolarPoint.z;
}

// Without a height from the window the point is raised to where the day's highest sun, seen
// from C, passes over it.
void TMeanSolarDiagramm::HackHeight(TWindowFrame& f) {
  double hmax = 0;
  bool any = false;
  for (int m = SunStart(); m <= SunStop(); ++m) {
    const double h = SolarHeight(m);
    if (!any || h > hmax) hmax = h;
    any = true;
  }
  HackHeightAngle = hmax;
  SolarPoint = RaiseByAngle(f.C, SolarPoint, hmax);
}

// ---- The manual point --------------------------------------------------------------------------

void TMeanSolarDiagramm::SetSolarPointByManualShifts() {
  TXYZ O0, O1, A, B, N0;
  if (!WindowCorners(O0, O1, A, B, N0)) return;
  const double w = Distance2D(O0, O1) / 2;
  const TXYZ X = PointAlongLine2D(A, B, w - manualShiftByGapCenter_);
  const TXYZ P = PointAlongDirection(X, N0, -manualShiftByGapNormal_);
  if (std::isfinite(P.x) && std::isfinite(P.y)) SolarPoint = AtHeight(P, A.z);
}

void TMeanSolarDiagramm::SetManualShiftsBySolarPoint() {
  TXYZ O0, O1, A, B, N0;
  if (!WindowCorners(O0, O1, A, B, N0)) return;
  manualShiftByGapNormal_ = 0;
  manualShiftByGapCenter_ = 0;
  const TXYZ P = ProjectPointToLine2D(A, B, SolarPoint);
  const double normal = Distance2D(P, SolarPoint);
  const double center = Distance2D(O0, O1) / 2 - Distance2D(A, P);
  if (!std::isfinite(normal) || !std::isfinite(center)) return;
  manualShiftByGapNormal_ = normal;
  manualShiftByGapCenter_ = center;
}

// ---- Moving the point --------------------------------------------------------------------------

void TMeanSolarDiagramm::ShiftSolarPoint(const TXYZ& v) {
  if (Window() == nullptr) SolarPoint = AddXYZ(SolarPoint, v);
  DoRayCast();
}

void TMeanSolarDiagramm::SlideSolarPointHorizontal(double delta, bool slideParallel) {
  const TGap* gap = Window();
  if (gap == nullptr || !useManualSolarPoint_) return;
  TXYZ P;
  bool taken = false;
  if (slideParallel) {
    P = PointAlongDirection(SolarPoint, SubtractXYZ(gap->OutPoints[1], gap->OutPoints[0]), delta);
    // Between the reveals: right of the stop-side reveal, left of the start-side one.
    taken = LeftOrOn(PointToSegmentClass2D(gap->Points[0], gap->OutPoints[0], P)) &&
            RightOrOn(PointToSegmentClass2D(gap->Points[1], gap->OutPoints[1], P));
  } else {
    const TXYZ along = SubtractXYZ(gap->OutPoints[0], gap->OutPoints[1]);
    P = PointAlongDirection(SolarPoint, TXYZ{along.y, -along.x, 0}, delta);
    // Never inside the inner face of the window block.
    taken = RightOrOn(PointToSegmentClass2D(GapStopInnerPoint, GapStartInnerPoint, P));
  }
  if (!taken) return;
  SolarPoint = P;
  SetManualShiftsBySolarPoint();
  DoRayCast();
}

void TMeanSolarDiagramm::SlideSolarPointVertical(double delta) {
  const TGap* gap = Window();
  if (gap == nullptr || !useManualSolarPoint_) return;
  const TXYZ P{SolarPoint.x, SolarPoint.y, SolarPoint.z + delta};
  if (P.z < gap->OutPoints[0].z) return;
  SolarPoint = P;
  DoRayCast();
}
