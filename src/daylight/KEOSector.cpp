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

void CalcSpaceSec(TSector& s) {
  s.N2val = s.FullAng > 0 ? PlanRays(s.BegPnt, s.LeftPnt, s.RightPnt, s.EndPnt) : 0;
  const double down = SlopeAngle(s.DownPnt, s.BegPnt);
  const double up = SlopeAngle(s.UpPnt, s.BegPnt);
  s.N1val = s.FullAng > 0 ? RaysCountN1(down, up) : 0;
  s.AngleHeight = down + (up - down) / 2;
  s.QiVal = GetQi(s.AngleHeight);
  s.Egeom = 0.01 * s.N1val * s.N2val;
}

void CalcPlane(TSector& s, const TXYZ& Normal) {
  s.Cnormal = Normal;
  s.Cpoint = MakeXYZ((s.LeftPnt.x + s.RightPnt.x) / 2, (s.LeftPnt.y + s.RightPnt.y) / 2,
                     (s.LeftPnt.z + s.RightPnt.z) / 2);
  const double far = kPlaneReach * Distance3D(s.BegPnt, s.Cpoint);
  PlaneByPointAndNormal(s.Cpoint, s.Cnormal, s.CA, s.CB, s.CC, s.CD);
  s.CLeftPnt = s.LeftPnt;
  s.CRightPnt = s.RightPnt;
  if (s.Body == nullptr) return;

  // The ends of the facade's front seen on the reference plane.
  TXYZ hit;
  s.CLeftPnt = RayOnPlane(s, s.BegPnt, s.FrontLine[0], far, hit) ? hit : s.LeftPnt;
  s.CRightPnt = RayOnPlane(s, s.BegPnt, s.FrontLine[1], far, hit) ? hit : s.RightPnt;

  // A front reaching past a bound of the window's view ends at the opening's jamb ray there.
  TXYZ jamb;
  if (SameValueEps(s.RightAng, 0, kOnViewBound) &&
      SegmentsIntersection2D(s.FrontLine[0], s.FrontLine[1], s.RightWndGPnt, s.RightGPnt, jamb)) {
    TXYZ end = s.FrontLine[1];
    TXYZ cross;
    if (SegmentsIntersection2D(s.LeftPnt, PointAlongLine(s.LeftPnt, s.RightPnt, far), s.RightWndGPnt,
                               s.RightGPnt, cross) &&
        Distance2D(cross, s.RightPnt) < Distance2D(end, s.RightPnt))
      end = cross;
    if (RayOnPlane(s, s.BegPnt, end, far, hit)) s.CRightPnt = hit;
  } else if (SameValueEps(s.LeftAng, s.ParentFullAng, kOnViewBound) &&
             SegmentsIntersection2D(s.FrontLine[0], s.FrontLine[1], s.LeftWndGPnt, s.LeftGPnt, jamb)) {
    TXYZ end = s.FrontLine[0];
    TXYZ cross;
    if (SegmentsIntersection2D(s.RightPnt, PointAlongLine(s.RightPnt, s.LeftPnt, far), s.LeftWndGPnt,
                               s.LeftGPnt, cross) &&
        Distance2D(cross, s.LeftPnt) < Distance2D(end, s.LeftPnt))
      end = cross;
    if (RayOnPlane(s, s.BegPnt, end, far, hit)) s.CLeftPnt = hit;
  }

  s.Azd = Distance3D(s.CLeftPnt, s.CRightPnt);
  s.Lzd = Distance3D(s.BegPnt, ProjectPointToLine3D(s.CLeftPnt, s.CRightPnt, s.BegPnt)) - s.dLst - s.Lt;
  s.N2val = PlanRays(s.BegPnt, s.LeftPnt, s.RightPnt, s.EndPnt);
  s.N1val = 0;
  s.Hp = 0;

  // The part of the facade inside the window's vertical view.
  TXYZ downHit;
  TXYZ upHit;
  const bool downMeets = RayOnPlane(s, s.BegPnt, s.DownPnt, far, downHit);
  const bool upMeets = RayOnPlane(s, s.BegPnt, s.UpPnt, far, upHit);
  if (!downMeets || !upMeets || downHit.z < s.Zmin - kOnFacade || downHit.z > s.Zmax + kOnFacade) {
    s.isDead = true;
  } else {
    s.DownPnt = downHit;
    s.DownAng = SlopeAngle(s.DownPnt, s.BegPnt);
    s.UpPnt = upHit;
    if (s.UpPnt.z <= s.Zmax)
      s.Blend = true;
    else
      s.UpPnt.z = s.Zmax;
    s.UpAng = SlopeAngle(s.UpPnt, s.BegPnt);
    s.FullUpAng = SlopeAngle(MakeXYZ(s.UpPnt.x, s.UpPnt.y, s.Zmax), s.BegPnt);
    s.N1val = RaysCountN1(s.DownAng, s.UpAng);
    s.Hp = s.Zmax - s.Hpola;
  }

  const double L = Distance3D(s.BegPnt, s.Cpoint);
  s.Zindex1 = L * s.b0 == 0 ? 0 : s.Azd * (s.Lt + s.dLst) / (L * s.b0);
  s.Zindex2 = L * (s.Hwnd + s.Hpod) == 0 ? 0 : s.Hp * (s.Lt + s.dLst) / (L * (s.Hwnd + s.Hpod));
  const double rf = s.Wall != nullptr ? s.Wall->Props.KoefOtrFas : s.Body->GlobalWallProps.KoefOtrFas;
  s.Kzd0Args = {s.Zindex2, s.Zindex1, kKzdInteriorReflectance, rf, s.Lt / s.dP};
  s.Kzd0 = LookupOrNaN(
      [&] { return GetKzd0(s.Kzd0Args[0], s.Kzd0Args[1], s.Kzd0Args[2], s.Kzd0Args[3], s.Kzd0Args[4]); });
  s.BfVal = LookupOrNaN([&] { return GetBf(rf, s.Lzd, s.Azd, s.Hp); });
}

void CalcSubSectors(TSector& s) {
  if (s.SubSectors.empty()) {
    s.isDead = true;
    return;
  }
  s.isDead = false;
  s.Egeom = 0;
  for (TSubSector& sub : s.SubSectors) {
    sub.RightAng = s.RightAng;
    sub.LeftAng = s.LeftAng;
    sub.N2val = PlanRays(s.BegPnt, sub.LeftPnt, sub.RightPnt, s.EndPnt);
    sub.DownAng = SlopeAngle(sub.DownPnt, s.BegPnt);
    sub.UpAng = SlopeAngle(sub.UpPnt, s.BegPnt);
    sub.N1val = RaysCountN1(sub.DownAng, sub.UpAng);
    sub.Egeom = 0.01 * sub.N1val * sub.N2val;
    if (!sub.isSpace) s.Egeom += sub.Egeom;
  }
}
