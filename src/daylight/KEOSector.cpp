// The method quantities of a window's daylight sectors: sky sectors, facade sectors and the
// visible parts of a facade.

#include "daylight/KEOSector.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/Angles.h"
#include "core/Predicates.h"
#include "core/SpaceRoutines.h"
#include "core/VectorMath.h"
#include "daylight/KEOLib.h"
#include "world/bodies/Body.h"
#include "world/bodies/Wall.h"

namespace {

// A facade sector's ends that lie on the window's view bounds within this (degrees) are clipped
// at the opening's jamb rays.
constexpr double kOnViewBound = 0.1;
// Heights of the lower view ray's hit within this of the facade's extent still hit it (m).
constexpr double kOnFacade = 0.001;
// The reference plane's rays reach this many times the distance to the facade.
constexpr double kPlaneReach = 100;
// Kzd0 is looked up with this interior reflectance, not the room's mean reflectance.
constexpr double kKzdInteriorReflectance = 0.5;

// n2 of the plan bounds `left` and `right` seen from `beg`, against the normal ray to `end`.
double PlanRays(const TXYZ& beg, const TXYZ& left, const TXYZ& right, const TXYZ& end) {
  return RaysCountN2(SignedAngleAtVertex(beg, left, end), SignedAngleAtVertex(beg, right, end));
}

// Where the ray from `from` towards `to`, `reach` long, meets the plane; false when it misses.
bool RayOnPlane(const TSector& s, const TXYZ& from, const TXYZ& to, double reach, TXYZ& hit) {
  const TXYZ far = PointAlongLine(from, to, reach);
  return SegmentPlaneIntersectionABCD(from, far, s.CA, s.CB, s.CC, s.CD, hit) != kPlaneNoCrossing;
}

// A table look-up whose arguments are no number gives no number instead of stopping the run.
template <typename Lookup>
double LookupOrNaN(Lookup lookup) {
  try {
    return lookup();
  } catch (const std::domain_error&) {
    return std::numeric_limits<double>::quiet_NaN();
  }
}

}  // namespace

void TSector::CalcSpaceSec() {
  N2val = FullAng > 0 ? PlanRays(BegPnt, LeftPnt, RightPnt, EndPnt) : 0;
  const double down = SlopeAngle(DownPnt, BegPnt);
  const double up = SlopeAngle(UpPnt, BegPnt);
  N1val = FullAng > 0 ? RaysCountN1(down, up) : 0;
  AngleHeight = down + (up - down) / 2;
  QiVal = GetQi(AngleHeight);
  Egeom = 0.01 * N1val * N2val;
}

void TSector::CalcPlane(const TXYZ& Normal) {
  Cnormal = Normal;
  Cpoint = MakeXYZ((LeftPnt.x + RightPnt.x) / 2, (LeftPnt.y + RightPnt.y) / 2, (LeftPnt.z + RightPnt.z) / 2);
  const double far = kPlaneReach * Distance3D(BegPnt, Cpoint);
  PlaneByPointAndNormal(Cpoint, Cnormal, CA, CB, CC, CD);
  CLeftPnt = LeftPnt;
  CRightPnt = RightPnt;
  if (Body == nullptr) return;

  // The ends of the facade's front seen on the reference plane.
  TXYZ hit;
  CLeftPnt = RayOnPlane(*this, BegPnt, FrontLine[0], far, hit) ? hit : LeftPnt;
  CRightPnt = RayOnPlane(*this, BegPnt, FrontLine[1], far, hit) ? hit : RightPnt;

  // A front reaching past a bound of the window's view ends at the opening's jamb ray there.
  TXYZ jamb;
  if (SameValueEps(RightAng, 0, kOnViewBound) &&
      SegmentsIntersection2D(FrontLine[0], FrontLine[1], RightWndGPnt, RightGPnt, jamb)) {
    TXYZ end = FrontLine[1];
    TXYZ cross;
    if (SegmentsIntersection2D(LeftPnt, PointAlongLine(LeftPnt, RightPnt, far), RightWndGPnt, RightGPnt, cross) &&
        Distance2D(cross, RightPnt) < Distance2D(end, RightPnt))
      end = cross;
    if (RayOnPlane(*this, BegPnt, end, far, hit)) CRightPnt = hit;
  } else if (SameValueEps(LeftAng, ParentFullAng, kOnViewBound) &&
             SegmentsIntersection2D(FrontLine[0], FrontLine[1], LeftWndGPnt, LeftGPnt, jamb)) {
    TXYZ end = FrontLine[0];
    TXYZ cross;
    if (SegmentsIntersection2D(RightPnt, PointAlongLine(RightPnt, LeftPnt, far), LeftWndGPnt, LeftGPnt, cross) &&
        Distance2D(cross, LeftPnt) < Distance2D(end, LeftPnt))
      end = cross;
    if (RayOnPlane(*this, BegPnt, end, far, hit)) CLeftPnt = hit;
  }

  Azd = Distance3D(CLeftPnt, CRightPnt);
  Lzd = Distance3D(BegPnt, ProjectPointToLine3D(CLeftPnt, CRightPnt, BegPnt)) - dLst - Lt;
  N2val = PlanRays(BegPnt, LeftPnt, RightPnt, EndPnt);
  N1val = 0;
  Hp = 0;

  // The part of the facade inside the window's vertical view.
  TXYZ downHit;
  TXYZ upHit;
  const bool downMeets = RayOnPlane(*this, BegPnt, DownPnt, far, downHit);
  const bool upMeets = RayOnPlane(*this, BegPnt, UpPnt, far, upHit);
  if (!downMeets || !upMeets || downHit.z < Zmin - kOnFacade || downHit.z > Zmax + kOnFacade) {
    isDead = true;
  } else {
    DownPnt = downHit;
    DownAng = SlopeAngle(DownPnt, BegPnt);
    UpPnt = upHit;
    if (UpPnt.z <= Zmax)
      Blend = true;
    else
      UpPnt.z = Zmax;
    UpAng = SlopeAngle(UpPnt, BegPnt);
    FullUpAng = SlopeAngle(MakeXYZ(UpPnt.x, UpPnt.y, Zmax), BegPnt);
    N1val = RaysCountN1(DownAng, UpAng);
    Hp = Zmax - Hpola;
  }

  const double L = Distance3D(BegPnt, Cpoint);
  Zindex1 = L * b0 == 0 ? 0 : Azd * (Lt + dLst) / (L * b0);
  Zindex2 = L * (Hwnd + Hpod) == 0 ? 0 : Hp * (Lt + dLst) / (L * (Hwnd + Hpod));
  const double rf = Wall != nullptr ? Wall->Props.KoefOtrFas : Body->GlobalWallProps.KoefOtrFas;
  Kzd0Args = {Zindex2, Zindex1, kKzdInteriorReflectance, rf, Lt / dP};
  Kzd0 = LookupOrNaN([&] { return GetKzd0(Kzd0Args[0], Kzd0Args[1], Kzd0Args[2], Kzd0Args[3], Kzd0Args[4]); });
  BfVal = LookupOrNaN([&] { return GetBf(rf, Lzd, Azd, Hp); });
}

void TSector::CalcSubSectors() {
  if (SubSectors.empty()) {
    isDead = true;
    return;
  }
  isDead = false;
  Egeom = 0;
  for (TSubSector& sub : SubSectors) {
    sub.RightAng = RightAng;
    sub.LeftAng = LeftAng;
    sub.N2val = PlanRays(BegPnt, sub.LeftPnt, sub.RightPnt, EndPnt);
    sub.DownAng = SlopeAngle(sub.DownPnt, BegPnt);
    sub.UpAng = SlopeAngle(sub.UpPnt, BegPnt);
    sub.N1val = RaysCountN1(sub.DownAng, sub.UpAng);
    sub.Egeom = 0.01 * sub.N1val * sub.N2val;
    if (!sub.isSpace) Egeom += sub.Egeom;
  }
}
