// The daylight calculation of a room by the graphical-analytical method of SP 52.13330
// appendix Б (members of TRoom kept with the method): the view of every window from the
// calculation point, the facades of opposing buildings seen through it, the split of the sky
// they leave free, the window's daylight factor and the room's sum (formula Б.20).
// The view through a loggia in front of a window is in RoomLoggia.cpp.
//
// Everything runs on the UI thread: the world's MaxDist is the calculation's scratch.

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "daylight/RoomDaylight.h"

#include "core/Angles.h"
#include "core/Predicates.h"
#include "core/SpaceRoutines.h"
#include "core/VectorMath.h"
#include "daylight/DaylightResults.h"
#include "daylight/GapRays.h"
#include "daylight/KEOLib.h"
#include "daylight/KEOMethodTables.h"
#include "daylight/KEOProtocol.h"
#include "daylight/RoomLoggia.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Gap.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"
#include "world/bodies/Wall.h"

namespace {

// The far rays of a room calculation reach this many world extents.
constexpr double kMaxDistPerExtent = 10;
// The calculation point lies on the level of the room's outline within this (m): table Б.5.
constexpr double kOnFloorLevel = 1e-6;
// The point in front of a window that finds a loggia lies this far outside the wall (m).
constexpr double kLoggiaProbe = 0.1;
// Tolerance of the angle comparisons of the sky split, degrees; pieces narrower or lower than
// this are dropped.
constexpr double kSplitTolerance = 0.1;
// The working surface h01 is measured from when the settings ask so (m).
constexpr double kWorkingSurface = 0.8;
const std::string kCalcError = "Ошибка при расчёте КЕО помещения! КЕО не рассчитан.";

TXYZ AtHeight(TXYZ p, double z) {
  p.z = z;
  return p;
}

// The point of the ray from P through q that lies on the vertical plane through end with the
// horizontal normal out: the far bound points of a window's view all lie on that plane. A ray that
// does not run outwards keeps q.
TXYZ OntoViewPlane(const TXYZ& P, const TXYZ& q, const TXYZ& out, double dist) {
  TXYZ dir = SubtractXYZ(q, P);
  NormalizeVector(dir);
  const double along = dir.x * out.x + dir.y * out.y;
  if (along <= 0) return q;
  return PointAlongDirection(P, dir, dist / along);
}

// The world-wide parts of a room's calculation.
struct TRoomCalc {
  TRoom& room;
  TWorld& world;
  TBody& building;
  TXYZ P;
  double M = 0;
  double pointHeight = 0;
};

// ---- One window --------------------------------------------------------------------------------

class TWindowCalc {
 public:
  TWindowCalc(TRoomCalc& calc, TGap& gap, TGapRays& rays) : c_(calc), gap_(gap), rays_(rays), s_(rays.RaySector) {}

  // False when the view through a loggia in front of the window cannot be resolved.
  bool Run() {
    PlanBounds();
    VerticalBounds();
    WindowData();
    if (!Loggia()) return false;
    OwnSector();
    if (s_.FullAng > 0) {
      Facades();
      SplitSky();
    } else {
      rays_.SecSpace = {s_};
    }
    Complete();
    return true;
  }

 private:
  TRoomCalc& c_;
  TGap& gap_;
  TGapRays& rays_;
  TSector& s_;
  TXYZ n_;    // the wall's normal in plan, into the room
  TXYZ out_;  // out of the room

  const TXYZ& P() const { return c_.P; }
  TXYZ Inner(int i) const { return AtHeight(gap_.Points[static_cast<std::size_t>(i)], P().z); }
  TXYZ Outer(int i) const { return AtHeight(gap_.OutPoints[static_cast<std::size_t>(i)], P().z); }
  double Angle(const TXYZ& a, const TXYZ& b) const { return AngleBetweenSegments(P(), a, P(), b); }

  // B: the plan bounds, the more restrictive of the inner and the outer jamb on each side.
  void PlanBounds() {
    n_ = gap_.RoomWall->Normal;
    n_.z = 0;
    NormalizeVector(n_);
    out_ = MakeXYZ(-n_.x, -n_.y, 0);
    s_.BegPnt = P();
    s_.EndPnt = PointAlongDirection(P(), out_, c_.M);
    s_.LeftWndGPnt = Inner(0);
    s_.LeftGPnt = PointAlongLine(Inner(0), Outer(1), c_.M);
    s_.RightWndGPnt = Inner(1);
    s_.RightGPnt = PointAlongLine(Inner(1), Outer(0), c_.M);
    TXYZ A = Outer(0);
    TXYZ B = Outer(1);
    if (Angle(B, Inner(0)) <= Angle(B, A)) A = Inner(0);
    if (Angle(A, Inner(1)) <= Angle(A, B)) B = Inner(1);
    s_.RightPnt = OntoViewPlane(P(), PointAlongLine(P(), A, c_.M), out_, c_.M);
    s_.LeftPnt = OntoViewPlane(P(), PointAlongLine(P(), B, c_.M), out_, c_.M);
    SetPlanAngles();
  }

  void SetPlanAngles() {
    s_.RightAng = 0;
    s_.LeftAng = SignedAngleAtVertex(P(), s_.RightPnt, s_.LeftPnt);
    if (s_.LeftAng <= 0) {
      s_.LeftAng = s_.FullAng = s_.ParentFullAng = 0;
    } else {
      s_.FullAng = s_.ParentFullAng = s_.LeftAng;
    }
  }

  // C: the lower bound at the sill edge, the upper at the head edge; the nearer edge limits a ray
  // rising to it, the farther one a ray falling to it; never below the horizontal.
  void VerticalBounds() {
    const double width = gap_.RoomWall->Props.Width;
    TXYZ L = ProjectPointToLine3D(gap_.OutPoints[0], gap_.OutPoints[1], P());
    TXYZ U = ProjectPointToLine3D(gap_.OutPoints[2], gap_.OutPoints[3], P());
    if (P().z < L.z) L = PointAlongDirection(L, n_, width);
    if (U.z < P().z) U = PointAlongDirection(U, n_, width);
    L = OntoViewPlane(P(), PointAlongLine(P(), L, c_.M), out_, c_.M);
    U = OntoViewPlane(P(), PointAlongLine(P(), U, c_.M), out_, c_.M);
    if (L.z < P().z) L.z = P().z;
    s_.DownPnt = L;
    s_.UpPnt = U;
    s_.Zmin = P().z;
    s_.Zmax = U.z;
  }

  // D: the window and room data the method and the protocol read.
  void WindowData() {
    const TKEOParams& params = c_.world.Params.KEOParams;
    s_.dLst = gap_.RoomWall->Props.Width;
    s_.Hpola = c_.room.Centroid.z;
    s_.Hpod = gap_.ZShift;
    s_.Hwnd = gap_.GapHeight;
    s_.b0 = gap_.GapWidth;
    s_.Hrt = c_.pointHeight;
    s_.Hpom = c_.room.RoomHeight;
    s_.h01 = s_.Hwnd + s_.Hpod - (params.UseURP_for_h01 ? kWorkingSurface : c_.pointHeight);
    double a = 0;
    double b = 0;
    double cc = 0;
    double d = 0;
    PlaneByPointAndNormal(gap_.Points[0], n_, a, b, cc, d);
    TXYZ innerHit;
    s_.Lt = SegmentPlaneIntersectionABCD(P(), s_.EndPnt, a, b, cc, d, innerHit) != kPlaneNoCrossing
                ? Distance3D(P(), innerHit)
                : 0;
    s_.AngFromNorth = AngleAtVertex(P(), AddXYZ(P(), MakeXYZ(0, 1, 0)), s_.EndPnt);
    s_.dP = s_.Lt + DepthBehind();
    s_.dW = Distance2D(gap_.RoomWall->v1->pnt, gap_.RoomWall->v2->pnt);
    ReflectedLight();
    s_.tau0Val = gap_.Props.tau();
  }

  // The plan distance from P into the room to the nearest edge of its outline.
  double DepthBehind() const {
    const TXYZ inside = PointAlongDirection(P(), n_, c_.M);
    double best = -1;
    const TAXYZ& outline = c_.room.Perimeter;
    for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
      TXYZ x;
      if (!SegmentsIntersection2D(P(), inside, outline[i], outline[i + 1], x)) continue;
      const double d = Distance2D(P(), x);
      if (best < 0 || d < best) best = d;
    }
    if (best >= 0) return best;
    return Distance2D(c_.building.BoundBox[0], c_.building.BoundBox[1]);
  }

  // r0 by table Б.5 for a point on the outline's level, else by Б.4; 1 when a key of the table is
  // no number (a window or room of no depth).
  void ReflectedLight() {
    const double h1 = gap_.Points[2].z - P().z;
    s_.R0Args = {s_.dW / s_.dP, c_.room.RoSr, s_.Lt / s_.dP, s_.dP / h1};
    const bool onFloor =
        !c_.room.Perimeter.empty() && SameValueEps(P().z, c_.room.Perimeter.front().z, kOnFloorLevel);
    s_.R0Table = onFloor ? 5 : 4;
    try {
      const auto& a = s_.R0Args;
      s_.r0Val = onFloor ? GetR0TableB5(a[0], a[1], a[2], a[3]) : GetR0TableB4(a[0], a[1], a[2], a[3]);
    } catch (const std::domain_error&) {
      s_.r0Val = 1;  // the method's fallback: no rise by reflected light
    }
  }

  // E: a loggia or glazed balcony in front of the window. False when its view cannot be resolved.
  bool Loggia() {
    TXYZ mid = MakeXYZ((gap_.OutPoints[0].x + gap_.OutPoints[1].x) / 2, (gap_.OutPoints[0].y + gap_.OutPoints[1].y) / 2,
                       (gap_.OutPoints[0].z + gap_.OutPoints[1].z) / 2);
    mid = PointAlongDirection(mid, n_, -kLoggiaProbe);
    TRoom* loggia = c_.building.RoomOfPoint(mid);
    if (loggia == nullptr || loggia == &c_.room) return true;
    bool canResolve = false;
    TGap* target = nullptr;
    const bool inFront = InViewSector(*loggia, P(), s_.RightPnt, s_.LeftPnt, s_.UpPnt, s_.DownPnt, rays_.LeftContur,
                                              rays_.RightContur, rays_.UpContur, rays_.DownContur, canResolve, target);
    rays_.Lodj = target;
    if (inFront && !canResolve) return false;
    if (!inFront || s_.FullAng <= 0 || target == nullptr) return true;
    const TKEOParams& params = c_.world.Params.KEOParams;
    if (params.UseBalkonsTau) s_.tau0Val = s_.tau0Val * target->Props.tau1 * target->Props.tau2;
    if (params.UseBalkons) {
      NarrowByLoggia();
      rays_.NextRoomExists = true;
    }
    return true;
  }

  void NarrowByLoggia() {
    if (!rays_.RightContur.empty()) {
      const TXYZ r = rays_.RightContur.back();
      if (CrossProduct2D(P(), r, s_.RightPnt) < 0) {
        s_.RightPnt = PointAlongLine(P(), r, c_.M);
        s_.RightGPnt = PointAlongLine(Inner(1), r, c_.M);
      }
    }
    if (!rays_.LeftContur.empty()) {
      const TXYZ l = rays_.LeftContur.back();
      if (CrossProduct2D(P(), l, s_.LeftPnt) > 0) {
        s_.LeftPnt = PointAlongLine(P(), l, c_.M);
        s_.LeftGPnt = PointAlongLine(Inner(0), l, c_.M);
      }
    }
    if (!rays_.DownContur.empty()) {
      const TXYZ d = rays_.DownContur.back();
      if (Angle(s_.EndPnt, d) > Angle(s_.EndPnt, s_.DownPnt) && d.z > s_.DownPnt.z)
        s_.DownPnt = PointAlongLine(P(), d, c_.M);
    }
    if (!rays_.UpContur.empty()) {
      const TXYZ u = rays_.UpContur.back();
      if (Angle(s_.EndPnt, u) < Angle(s_.EndPnt, s_.UpPnt)) s_.UpPnt = PointAlongLine(P(), u, c_.M);
    }
  }

  // F: the window's own sector.
  void OwnSector() {
    SetPlanAngles();
    s_.UpAng = SlopeAngle(s_.UpPnt, P());
    s_.DownAng = std::max(0.0, SlopeAngle(s_.DownPnt, P()));
    s_.AngleHeight = s_.DownAng == 0 ? s_.UpAng / 2 : (s_.UpAng + s_.DownAng) / 2;
    CalcSpaceSec(s_);
  }

  // G: the facades of the other bodies seen in the window's view, nearest first.
  void Facades() {
    for (const auto& owned : c_.world.WBodyes) {
      TBody& body = *owned;
      if (!body.Visible || body.BodyTip == kBodyRelief || body.BodyTip == kBodyRoad || body.BodyTip == kBodyForest)
        continue;
      const TAAXYZ cut = body.CutByPlaneXY(P(), s_.RightPnt, s_.LeftPnt);
      for (const TSector& found : body.FindBodyFrontXY(P(), s_.RightPnt, s_.LeftPnt, cut)) {
        if (&body == &c_.building && SeenFromBehind(found)) continue;
        rays_.SecBodies.push_back(found);
        TSector& f = rays_.SecBodies.back();
        CopyWindowData(f);
        CalcPlane(f, n_);
      }
    }
    std::vector<TSector>& list = rays_.SecBodies;
    for (std::size_t i = 0; i < list.size(); ++i)
      for (std::size_t j = i + 1; j < list.size(); ++j)
        if (list[i].Lzd > list[j].Lzd) std::swap(list[i], list[j]);
  }

  // A wall of the window's own building whose back the view bounds cross (a wing of the building
  // seen past the window's own wall).
  bool SeenFromBehind(const TSector& f) const {
    if (f.Wall == nullptr) return false;
    TXYZ x;
    TFace* face = nullptr;
    return f.Wall->HasBackIntersect(P(), s_.RightPnt, x, face) || f.Wall->HasBackIntersect(P(), s_.LeftPnt, x, face);
  }

  void CopyWindowData(TSector& f) const {
    f.AngFromNorth = s_.AngFromNorth;
    f.BegPnt = s_.BegPnt;
    f.DownPnt = s_.DownPnt;
    f.UpPnt = s_.UpPnt;
    f.EndPnt = s_.EndPnt;
    f.dLst = s_.dLst;
    f.Hpola = s_.Hpola;
    f.Hpod = s_.Hpod;
    f.Hrt = s_.Hrt;
    f.Hwnd = s_.Hwnd;
    f.h01 = s_.h01;
    f.Hpom = s_.Hpom;
    f.ParentFullAng = s_.ParentFullAng;
    f.Lt = s_.Lt;
    f.b0 = s_.b0;
    f.dP = s_.dP;
    f.dW = s_.dW;
    f.LeftGPnt = s_.LeftGPnt;
    f.LeftWndGPnt = s_.LeftWndGPnt;
    f.RightGPnt = s_.RightGPnt;
    f.RightWndGPnt = s_.RightWndGPnt;
  }

  // H: the sky pieces the facades leave free, nearest facade first.
  void SplitSky() {
    rays_.SecSpace = {s_};
    for (TSector& f : rays_.SecBodies) {
      if (f.isDead) continue;
      std::vector<TSector> pieces;
      for (const TSector& sky : rays_.SecSpace) SplitPiece(f, sky, pieces);
      std::vector<TSector> kept;
      for (TSector& piece : pieces) {
        if (piece.LeftAng - piece.RightAng <= kSplitTolerance || piece.UpAng - piece.DownAng <= kSplitTolerance)
          continue;
        for (TXYZ* p : {&piece.LeftPnt, &piece.RightPnt, &piece.UpPnt, &piece.DownPnt})
          *p = PointAlongLine(P(), *p, c_.M);
        CalcSpaceSec(piece);
        kept.push_back(std::move(piece));
      }
      rays_.SecSpace = std::move(kept);
      CalcSubSectors(f);
      for (const TSector& sky : rays_.SecSpace) f.SubSectors.push_back(SkyCopy(sky));
    }
  }

  static TSubSector SkyCopy(const TSector& sky) {
    TSubSector copy;
    copy.isSpace = true;
    copy.LeftPnt = sky.LeftPnt;
    copy.RightPnt = sky.RightPnt;
    copy.UpPnt = sky.UpPnt;
    copy.DownPnt = sky.DownPnt;
    copy.LeftAng = sky.LeftAng;
    copy.RightAng = sky.RightAng;
    copy.UpAng = sky.UpAng;
    copy.DownAng = sky.DownAng;
    copy.N1val = sky.N1val;
    copy.N2val = sky.N2val;
    copy.Egeom = sky.Egeom;
    return copy;
  }

  // A sky piece with its lower bound raised to the elevation `elev`.
  TSector Raised(const TSector& sky, double elev) const {
    TSector piece = sky;
    piece.DownPnt = RaiseByAngle(P(), piece.DownPnt, elev);
    piece.DownAng = elev;
    return piece;
  }

  // The part of the sky piece from the plan bound `right` to `left` (angle and point each).
  static TSector Between(const TSector& sky, double rightAng, const TXYZ& right, double leftAng, const TXYZ& left) {
    TSector piece = sky;
    piece.RightAng = rightAng;
    piece.RightPnt = right;
    piece.LeftAng = leftAng;
    piece.LeftPnt = left;
    return piece;
  }

  // The facade f against one sky piece: the pieces it leaves go into `pieces`, and the part of
  // it the piece showed becomes one of its visible parts.
  void SplitPiece(TSector& f, const TSector& S, std::vector<TSector>& pieces) {
    const double tol = kSplitTolerance;
    if (LessOrSame(f.FullUpAng, S.DownAng, tol)) {
      pieces.push_back(S);
      return;
    }
    const bool coversRight = LessOrSame(f.RightAng, S.RightAng, tol);
    const bool coversLeft = GreaterOrSame(f.LeftAng, S.LeftAng, tol);
    const bool lowerTop = f.FullUpAng < S.UpAng;
    if (coversRight && coversLeft) {
      if (GreaterOrSame(f.FullUpAng, S.UpAng, tol))
        f.Blend = true;
      else
        pieces.push_back(Raised(S, f.UpAng));
    } else if (coversRight && S.RightAng < f.LeftAng && f.LeftAng < S.LeftAng) {
      pieces.push_back(Between(S, f.LeftAng, f.LeftPnt, S.LeftAng, S.LeftPnt));
      if (lowerTop) pieces.push_back(Raised(Between(S, S.RightAng, S.RightPnt, f.LeftAng, f.LeftPnt), f.UpAng));
    } else if (f.RightAng > S.RightAng && coversLeft && S.LeftAng > f.RightAng) {
      pieces.push_back(Between(S, S.RightAng, S.RightPnt, f.RightAng, f.RightPnt));
      if (lowerTop) pieces.push_back(Raised(Between(S, f.RightAng, f.RightPnt, S.LeftAng, S.LeftPnt), f.UpAng));
    } else if (f.RightAng > S.RightAng && S.LeftAng > f.LeftAng) {
      pieces.push_back(Between(S, f.LeftAng, f.LeftPnt, S.LeftAng, S.LeftPnt));
      pieces.push_back(Between(S, S.RightAng, S.RightPnt, f.RightAng, f.RightPnt));
      if (lowerTop) pieces.push_back(Raised(Between(S, f.RightAng, f.RightPnt, f.LeftAng, f.LeftPnt), f.UpAng));
    } else {
      pieces.push_back(S);
      return;
    }
    f.SubSectors.push_back(VisiblePart(f, S, coversRight, coversLeft));
  }

  // The part of the facade that the sky piece showed: its plan bounds are the piece's rays cut
  // with the facade's plane where the piece bounds it, the facade's own ends elsewhere.
  TSubSector VisiblePart(const TSector& f, const TSector& S, bool pieceBoundsRight, bool pieceBoundsLeft) const {
    TSubSector part;
    part.RightPnt = pieceBoundsRight ? OnFacadePlane(f, S.RightPnt, f.RightPnt) : f.RightPnt;
    part.LeftPnt = pieceBoundsLeft ? OnFacadePlane(f, S.LeftPnt, f.LeftPnt) : f.LeftPnt;
    part.UpPnt = f.UpPnt;
    part.DownPnt = RaiseByAngle(P(), f.DownPnt, S.DownAng);
    return part;
  }

  TXYZ OnFacadePlane(const TSector& f, const TXYZ& through, const TXYZ& otherwise) const {
    TXYZ hit;
    const TXYZ far = PointAlongLine(P(), through, 2 * c_.M);
    return SegmentPlaneIntersectionABCD(P(), far, f.CA, f.CB, f.CC, f.CD, hit) != kPlaneNoCrossing ? hit : otherwise;
  }

  // I: the window's factor and names.
  void Complete() {
    std::erase_if(rays_.SecBodies, [](const TSector& f) { return f.isDead; });
    rays_.SolarClimatN = WindowLightClimateKoef(c_.world.Params.KEOParams, s_.AngFromNorth);
    // Named first, so that a refusal can name the facades.
    rays_.SetIndexNames();
    rays_.CalcKEO();
    rays_.FindFinalSpacePoints();
  }
};

// The message of a refused room: every refused window with its facades, and where the missing
// rows of table Б.6 are completed.
std::string RefusalMessage(const TRoom& room) {
  std::string text = "КЕО помещения «" + room.Name + "» не рассчитан.";
  bool missingRows = false;
  for (std::size_t k = 0; k < HorizCuts(room).size(); ++k) {
    const TGapRays& rays = HorizCuts(room)[k];
    if (!rays.Refused()) continue;
    missingRows = missingRows || !rays.MissingRows.empty();
    for (const TSector& facade : rays.SecBodies) {
      if (facade.Refusal.empty()) continue;
      text += "\nСветопроём №" + std::to_string(k + 1) + ", фасад «" + facade.SecName + "»: " + facade.Refusal + ".";
    }
  }
  if (missingRows) {
    text += "\nНедостающие строки таблицы Б.6 можно внести в файл " + KEOMethodTablesFileToEdit() +
            " и выбрать «Обновить классификаторы».";
  }
  return text;
}

std::string LoggiaMessage(std::size_t window) {
  return "Не удалось определить обзор из светопроёма №" + std::to_string(window) +
         " через лоджию. КЕО помещения не рассчитан.";
}

}  // namespace

std::string GetRays(TRoom& room, double PointHeight) {
  try {
    room.Recalc();
    room.Perimeter = room.GetPerimeter();
    ClearRoomDaylight(room);
    TWorld* world = room.ParentWorld();
    TBody* building = room.ParentBody();
    if (world == nullptr || building == nullptr) throw std::runtime_error("the room is outside a world");
    world->MaxDist = kMaxDistPerExtent * world->BoundDelta;
    TRoomCalc calc{room, *world, *building, MakeXYZ(room.CalcPoint.x, room.CalcPoint.y, room.Centroid.z + PointHeight),
                   world->MaxDist, PointHeight};
    std::vector<TGapRays>& cuts = HorizCuts(room);
    for (const auto& wall : room.RoomWalls) {
      for (const auto& gap : wall->Gaps) {
        if (gap->isDoor) continue;
        cuts.emplace_back();
        TGapRays& rays = cuts.back();
        rays.Room = &room;
        rays.Gap = gap.get();
        rays.BodyIDX = -1;
        rays.SpaceIDX = -1;
        if (!TWindowCalc(calc, *gap, rays).Run()) {
          const std::size_t window = cuts.size();
          ClearRoomDaylight(room);
          return LoggiaMessage(window);
        }
        if (!rays.Refused()) room.GlobalKEO += rays.KeoVal;
      }
    }
  } catch (...) {
    ClearRoomDaylight(room);
    return kCalcError;
  }
  const std::vector<TGapRays>& cuts = HorizCuts(std::as_const(room));
  if (std::any_of(cuts.begin(), cuts.end(), [](const TGapRays& rays) { return rays.Refused(); })) {
    room.GlobalKEO = 0;
    room.KEORefusal = RefusalMessage(room);
    return room.KEORefusal;
  }
  room.KEOCalculated = true;
  return {};
}

std::string DoKEOCalc(TRoom& room) {
  return GetRays(room, room.CalcPointHeight);
}
