// Sound-path tracing: the ways from a source to a receiver over, under and around the bodies
// between them, outdoors (TraceSoundRay4 and its earlier form TraceSoundRay3) and among the
// bodies of one room (TraceRoomSoundRay).
//
// The tracing works in two section planes through the straight segment: a vertical one for the
// ways over and under the obstacles and one level across the segment for the ways round their
// sides. In each plane the first obstacle is cut together with its linked bodies and the relief,
// the two ways around the section are taken, and each way is refined: while a stretch of it
// crosses a body not dealt with yet, that body is cut too and the way is led around its section.
//
// A trace only reads the world: everything it builds lives in its own context. Only a trace
// given a display (the UI thread's drawing form) writes the world's display fields and draws its
// steps; traces on worker tasks pass none.

#include <algorithm>
#include <cmath>

#include "core/Detours.h"
#include "core/MergePiece.h"
#include "core/PointBits.h"
#include "core/Predicates.h"
#include "core/SpaceRoutines.h"
#include "core/Transforms.h"
#include "core/VectorMath.h"
#include "noise/model/SoundCommander.h"
#include "world/Architect.h"
#include "world/TraceDisplay.h"
#include "world/bodies/Body.h"
#include "world/bodies/LinkedSections.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Room.h"
#include "world/queries/WorldQueries.h"

namespace {

// The helper points that span the two section planes lie this far from the source.
constexpr double kPlaneSpan = 100;
// A way point this close to the relief's lowest level runs along the bottom of the relief block,
// under the ground; the same margin holds at a room's floor and ceiling and for a body standing
// on the floor.
constexpr double kLevelTolerance = 0.001;
// A three-point way whose middle point lies this close to the straight segment only grazes it.
constexpr double kGrazingTolerance = 0.001;

enum class TTraceForm {
  Outdoor,  // TraceSoundRay4
  Room,     // TraceRoomSoundRay
  Earlier,  // TraceSoundRay3
};

enum TPathKind { kDown, kUp, kRight, kLeft, kPathKinds };

// What differs between the four ways (see the refinement of each).
struct TPathRules {
  bool vertical;             // the vertical plane (else the level one across the segment)
  bool firstWay;             // the first way of DetourPathsAroundPolygon (else the second)
  std::size_t fewestPoints;  // a section with fewer points is passed over
  bool counterClockwise;     // DetourPathAroundPolygon (else its twin, the other side)
  int pauseOutdoorMs;        // pauses of the step drawing
  int pauseRoomMs;
};

constexpr TPathRules kPathRules[kPathKinds] = {
    {true, true, 4, true, 500, 100},     // DownTrace
    {true, false, 2, false, 200, 200},   // UpTrace
    {false, true, 4, true, 500, 100},    // RightTrace
    {false, false, 4, false, 500, 500},  // LeftTrace
};

bool IsSidePath(TPathKind kind) {
  return !kPathRules[kind].vertical;
}

// One of the two section planes: the third point that spans it with the segment, its frame
// (origin at the source, local z along the plane's unit normal: the frame the linked cut builds
// for the same three points), the relief's section in that frame and the bodies of the first
// section.
struct TSectionPlane {
  TXYZ third;
  TMatrix4x4 toLocal{};
  TMatrix4x4 toWorld{};
  TAAXYZ reliefSection;
  // The same pieces prepared for the merges of the outdoor form (which then keeps no reliefSection).
  std::vector<TMergePiece> reliefPieces;
  std::vector<TBody*> processed;
};

// Everything one trace builds; freed when the call ends.
class TTraceContext {
 public:
  TTraceContext(const TWorld& world, TTraceForm form, const TRoom* room, double zeroRadius, bool drawSteps,
                TTraceDisplay* display)
      : world_(world),
        form_(form),
        room_(room),
        zeroRadius_(zeroRadius),
        display_(display),
        drawSteps_(drawSteps && display != nullptr) {
    const TSoundCalcParams* params = world.SoundCommander ? &world.SoundCommander->SoundParams : nullptr;
    useHorDiffCut_ = params != nullptr && params->UseHorDiffCut;
    horDiffCutVal_ = params != nullptr ? params->HorDiffCutVal : 0;
    if (form_ != TTraceForm::Room && world.Relief != nullptr) {
      hasReliefBottom_ = true;
      reliefBottom_ = world.Relief->BoundBox[0].z;
    }
    if (room_ != nullptr) {
      floorLevel_ = room_->Centroid.z;
      ceilingLevel_ = floorLevel_ + room_->RoomHeight;
    }
  }

  void Trace(const TXYZ& pBeg, const TXYZ& pEnd, TTraceResult& result);

 private:
  bool FirstObstacle(bool& isFront);
  void PreparePlane(TSectionPlane& plane, const TXYZ& third);
  TAXYZ Section(TBody& body, const TSectionPlane& plane, const TXYZ& secPoint, TFace* face,
                std::vector<TBody*>& done) const;
  void ShowSection(const TSectionPlane& plane, const TAXYZ& polygon) const;
  void TakeWays(TSectionPlane& plane, TPathKind firstKind, TPathKind secondKind);
  void CopyWay(const TAXYZ& way, TPathKind kind);
  bool PointAllowed(TPathKind kind, const TXYZ& p) const;
  bool PathAllowed(TPathKind kind) const;
  void ApplySideLimits(TPathKind kind);
  bool ExceedsSideLimit(TTrace& path) const;
  void VerticalStage();
  void HorizontalStage();
  void Refine(TPathKind kind);
  bool RefineStep(TPathKind kind, bool& changed, std::size_t& from);
  bool NextCrossing(const TXYZ& a, const TXYZ& b, TXYZ& sec, TBody*& body, TFace*& face) const;
  void ApplyGrazingRule();
  // The way of that kind in the result being filled.
  TTrace& Path(TPathKind kind) const;
  TSectionPlane& PlaneOf(TPathKind kind) { return kPathRules[kind].vertical ? vertical_ : horizontal_; }

  const TWorld& world_;
  const TTraceForm form_;
  const TRoom* room_;
  const double zeroRadius_;
  TTraceDisplay* display_;
  const bool drawSteps_;
  bool useHorDiffCut_ = false;
  double horDiffCutVal_ = 0;
  bool hasReliefBottom_ = false;
  double reliefBottom_ = 0;
  double floorLevel_ = 0;
  double ceilingLevel_ = 0;

  TTraceResult* result_ = nullptr;
  TXYZ pBeg_;
  TXYZ pEnd_;
  // The first obstacle: crossing point, body and face.
  TXYZ s0_;
  TBody* b0_ = nullptr;
  TFace* f0_ = nullptr;
  TSectionPlane vertical_;
  TSectionPlane horizontal_;
  // The side limit Lh from the vertical ways.
  double sideLimit_ = 0;
  // The bodies dealt with by the refinement running, and the relief crossings dealt with by any
  // refinement of this trace.
  std::vector<TBody*> filterList_;
  TAXYZ filterPoints_;
  // Scratch of the refinement steps: the bodies of one step's section, the way before a detour,
  // the ways.
  std::vector<TBody*> stepBodies_;
  TAXYZ beforeDetour_;
  TAXYZ firstWay_;
  TAXYZ secondWay_;
};

TTrace& TTraceContext::Path(TPathKind kind) const {
  switch (kind) {
    case kDown:
      return result_->DownTrace;
    case kUp:
      return result_->UpTrace;
    case kRight:
      return result_->RightTrace;
    default:
      return result_->LeftTrace;
  }
}

void TTraceContext::Trace(const TXYZ& pBeg, const TXYZ& pEnd, TTraceResult& result) {
  result_ = &result;
  pBeg_ = pBeg;
  pEnd_ = pEnd;
  bool isFront = false;
  if (!FirstObstacle(isFront)) {
    result.Exists = true;  // a free path
    return;
  }
  if (!isFront) return;  // the source lies inside a body
  result.Exists = true;
  result.HasTraces = true;
  VerticalStage();
  HorizontalStage();
  if (form_ != TTraceForm::Earlier) ApplyGrazingRule();
}

bool TTraceContext::FirstObstacle(bool& isFront) {
  if (form_ == TTraceForm::Room) {
    return TWorldQueries(world_).CheckListBodyOnLine(room_->Bodies, pBeg_, pEnd_, s0_, b0_, f0_, isFront);
  }
  return TWorldQueries(world_).CheckBackFrontBodyOnLine(pBeg_, pEnd_, s0_, b0_, f0_, isFront);
}

void TTraceContext::PreparePlane(TSectionPlane& plane, const TXYZ& third) {
  plane.third = third;
  BuildLocalFrame(plane.toLocal, plane.toWorld, pBeg_, PlaneUnitNormal(pBeg_, pEnd_, third), 0);
  plane.reliefSection.clear();
  plane.reliefPieces.clear();
  if (form_ == TTraceForm::Room || world_.Relief == nullptr) return;
  plane.reliefSection = world_.Relief->CutByPlane(pBeg_, pEnd_, third);
  for (TAXYZ& polyline : plane.reliefSection) TransformPointsInPlace(polyline, plane.toLocal);
  if (form_ == TTraceForm::Earlier) return;
  plane.reliefPieces.reserve(plane.reliefSection.size());
  for (TAXYZ& polyline : plane.reliefSection) plane.reliefPieces.emplace_back(std::move(polyline));
  plane.reliefSection.clear();
}

TAXYZ TTraceContext::Section(TBody& body, const TSectionPlane& plane, const TXYZ& secPoint, TFace* face,
                             std::vector<TBody*>& done) const {
  if (form_ == TTraceForm::Earlier) {
    return body.OneCutByPlaneWithLinkedBodyes(pBeg_, pEnd_, plane.third, face, done, plane.reliefSection);
  }
  return CutWithLinkedBodiesInFrame(body, pBeg_, pEnd_, plane.third, secPoint, face, done, plane.reliefPieces,
                                    plane.toLocal, plane.toWorld);
}

void TTraceContext::ShowSection(const TSectionPlane& plane, const TAXYZ& polygon) const {
  if (display_ == nullptr) return;
  if (&plane == &vertical_) {
    display_->VerticalSection(polygon);
  } else {
    display_->HorizontalSection(polygon);
  }
}

bool TTraceContext::PointAllowed(TPathKind kind, const TXYZ& p) const {
  if (form_ != TTraceForm::Room) {
    // Without a relief there is no bottom to run along.
    return !hasReliefBottom_ || !SameValueEps(p.z, reliefBottom_, kLevelTolerance);
  }
  switch (kind) {
    case kDown:
      return p.z - floorLevel_ >= kLevelTolerance;
    case kUp:
      return !(p.z - ceilingLevel_ > kLevelTolerance);
    default:
      return room_->PointInRoom(p, false, 0);
  }
}

bool TTraceContext::PathAllowed(TPathKind kind) const {
  const TTrace& path = Path(kind);
  return std::all_of(path.TracePoints.begin(), path.TracePoints.end(),
                     [&](const TXYZ& p) { return PointAllowed(kind, p); });
}

// The way is copied point by point up to the first point it may not pass; such a way, and an
// empty one, is not usable.
void TTraceContext::CopyWay(const TAXYZ& way, TPathKind kind) {
  TTrace& path = Path(kind);
  path.TracePoints.clear();
  if (way.empty()) {
    path.OffTrace = true;
    return;
  }
  for (const TXYZ& p : way) {
    if (!PointAllowed(kind, p)) {
      path.OffTrace = true;
      return;
    }
    path.TracePoints.push_back(p);
  }
}

void TTraceContext::TakeWays(TSectionPlane& plane, TPathKind firstKind, TPathKind secondKind) {
  plane.processed.assign(1, b0_);
  TAXYZ polygon = Section(*b0_, plane, s0_, f0_, plane.processed);
  ShowSection(plane, polygon);
  firstWay_.clear();
  secondWay_.clear();
  if (!DetourPathsAroundPolygon(polygon, pBeg_, pEnd_, s0_, plane.toLocal, plane.toWorld, firstWay_,
                                secondWay_)) {
    Path(firstKind).OffTrace = true;
    Path(secondKind).OffTrace = true;
    return;
  }
  CopyWay(firstWay_, firstKind);
  CopyWay(secondWay_, secondKind);
}

// ZeroRadius and the side limit Lh (with UseHorDiffCut) bound the length of a side way; the
// earlier form knows only its own limit, checked before each step (ExceedsSideLimit).
void TTraceContext::ApplySideLimits(TPathKind kind) {
  TTrace& path = Path(kind);
  if (!path.Usable()) return;
  path.CalcTraceDist();
  if (path.TraceDist > zeroRadius_) path.OffTrace = true;
  if (useHorDiffCut_ && sideLimit_ > 0 && path.TraceDist > sideLimit_) path.OffTrace = true;
}

bool TTraceContext::ExceedsSideLimit(TTrace& path) const {
  path.CalcTraceDist();
  return useHorDiffCut_ && sideLimit_ > 0 && path.TraceDist > sideLimit_;
}

void TTraceContext::VerticalStage() {
  PreparePlane(vertical_, AddXYZ(pBeg_, MakeXYZ(0, 0, kPlaneSpan)));
  TakeWays(vertical_, kDown, kUp);
  Refine(kDown);
  Refine(kUp);
  TTrace& down = result_->DownTrace;
  TTrace& up = result_->UpTrace;
  down.CalcTraceDist();
  up.CalcTraceDist();
  // The vertical length Lv: the longer of the usable ways.
  double vertical = 0;
  if (down.Usable() && up.Usable()) {
    vertical = std::max(down.TraceDist, up.TraceDist);
  } else if (down.Usable()) {
    vertical = down.TraceDist;
  } else if (up.Usable()) {
    vertical = up.TraceDist;
  }
  if (form_ == TTraceForm::Earlier) {
    sideLimit_ = 2 * vertical;
  } else {
    sideLimit_ = horDiffCutVal_ >= 1 ? vertical * horDiffCutVal_ : 0;
  }
}

void TTraceContext::HorizontalStage() {
  PreparePlane(horizontal_, PointAlongDirection(pBeg_, LeftNormal2D(pBeg_, pEnd_), kPlaneSpan));
  TakeWays(horizontal_, kRight, kLeft);
  if (form_ == TTraceForm::Outdoor) {
    ApplySideLimits(kRight);
    ApplySideLimits(kLeft);
  }
  Refine(kRight);
  Refine(kLeft);
}

bool TTraceContext::NextCrossing(const TXYZ& a, const TXYZ& b, TXYZ& sec, TBody*& body, TFace*& face) const {
  if (form_ == TTraceForm::Room) {
    return TWorldQueries(world_).CheckListBodyOnLineWithFilterList(room_->Bodies, filterList_, filterPoints_,
                                                                   a, b, sec, body, face);
  }
  return TWorldQueries(world_).CheckBodyOnLineWithFilterList(filterList_, filterPoints_, a, b, sec, body,
                                                             face);
}

void TTraceContext::Refine(TPathKind kind) {
  filterList_ = PlaneOf(kind).processed;
  bool changed = true;
  std::size_t from = 0;
  while (changed) {
    changed = false;
    if (Path(kind).OffTrace) return;
    if (!RefineStep(kind, changed, from)) return;
  }
}

namespace {

// The first segment of the way that a detour changed: the segments before it kept both their
// points bit for bit.
std::size_t FirstChangedSegment(const TAXYZ& before, const TAXYZ& after) {
  std::size_t k = 0;
  while (k < before.size() && k < after.size() && SameBits(before[k], after[k])) ++k;
  return k > 0 ? k - 1 : 0;
}

}  // namespace

// One pass over the way's segments from the source end: the first segment that crosses a body
// not dealt with has that body cut and the way led around its section (changed). False when
// the way became unusable and the refinement stops.
//
// A pass after a detour starts at the first segment the detour changed or the first one whose
// crossing was passed over (from): every segment before it is the same segment as in the pass
// before, found free of bodies then, and the bodies and relief crossings dealt with have only
// grown since, so it is free now too; the pass finds what a pass from the source end would.
bool TTraceContext::RefineStep(TPathKind kind, bool& changed, std::size_t& from) {
  const TPathRules& rules = kPathRules[kind];
  TSectionPlane& plane = PlaneOf(kind);
  TTrace& path = Path(kind);
  std::size_t firstPassedOver = path.TracePoints.size();
  for (std::size_t i = from; i + 1 < path.TracePoints.size(); ++i) {
    TXYZ sec;
    TBody* body = nullptr;
    TFace* face = nullptr;
    if (!NextCrossing(path.TracePoints[i], path.TracePoints[i + 1], sec, body, face)) continue;
    if (body == world_.Relief) {
      if (kind == kDown) {
        path.OffTrace = true;
        return false;
      }
      filterPoints_.push_back(sec);
    }
    // In a room the way under the obstacles cannot pass a body standing on the floor.
    if (form_ == TTraceForm::Room && kind == kDown && body->BoundBox[0].z - floorLevel_ < kLevelTolerance) {
      path.OffTrace = true;
      return false;
    }
    if (form_ == TTraceForm::Earlier && IsSidePath(kind) && ExceedsSideLimit(path)) {
      path.OffTrace = true;
      return false;
    }
    stepBodies_.assign(1, body);
    TAXYZ polygon = Section(*body, plane, sec, face, stepBodies_);
    if (form_ != TTraceForm::Earlier) ShowSection(plane, polygon);
    for (TBody* b : stepBodies_) {
      if (std::find(filterList_.begin(), filterList_.end(), b) == filterList_.end()) filterList_.push_back(b);
    }
    if (polygon.size() < rules.fewestPoints) {
      // The segment may cross a further body now that this one is dealt with.
      firstPassedOver = std::min(firstPassedOver, i);
      continue;
    }
    if (drawSteps_) {
      display_->ShowStep(body, path.TracePoints,
                         form_ == TTraceForm::Room ? rules.pauseRoomMs : rules.pauseOutdoorMs);
    }
    const int index = static_cast<int>(i);
    beforeDetour_ = path.TracePoints;
    const bool detoured =
        rules.counterClockwise
            ? DetourPathAroundPolygon(polygon, sec, index, plane.toLocal, plane.toWorld, path.TracePoints)
            : DetourPathAroundPolygonRev(polygon, sec, index, plane.toLocal, plane.toWorld, path.TracePoints);
    if (!detoured) {
      path.OffTrace = true;
      return false;
    }
    changed = true;
    if (!PathAllowed(kind)) {
      path.OffTrace = true;
      return false;
    }
    if (IsSidePath(kind) && form_ != TTraceForm::Earlier) {
      ApplySideLimits(kind);
      if (path.OffTrace) return false;
    }
    from = std::min({i, firstPassedOver, FirstChangedSegment(beforeDetour_, path.TracePoints)});
    return true;
  }
  return true;
}

// A usable three-point way whose middle point lies on the straight segment means that the
// obstacle only touches the straight path: that way is the only one kept.
void TTraceContext::ApplyGrazingRule() {
  for (TPathKind kind : {kUp, kDown, kRight, kLeft}) {
    const TTrace& path = Path(kind);
    if (!path.Usable() || path.TracePoints.size() != 3) continue;
    const double d = DistanceToSegment3D(path.TracePoints[0], path.TracePoints[2], path.TracePoints[1]);
    if (!(d >= 0 && d < kGrazingTolerance)) continue;
    for (TPathKind other : {kDown, kUp, kRight, kLeft}) {
      if (other == kind) continue;
      Path(other).OffTrace = true;
      Path(other).TracePoints.clear();
    }
    return;
  }
}

// The start common to every form: the display's TempPolygons cleared, the record set to "no
// trace" with the segment's ends.
TTraceResult StartResult(const TXYZ& pBeg, const TXYZ& pEnd, TTraceDisplay* Display) {
  if (Display != nullptr) Display->TraceStarted();
  TTraceResult result;
  result.pBeg = pBeg;
  result.pEnd = pEnd;
  return result;
}

}  // namespace

TTraceResult TWorldQueries::TraceSoundRay4(const TXYZ& pBeg, const TXYZ& pEnd, double ZeroRadius,
                                           bool DrawResult, TTraceDisplay* Display) const {
  TTraceResult result = StartResult(pBeg, pEnd, Display);
  TTraceContext context(world_, TTraceForm::Outdoor, nullptr, ZeroRadius, DrawResult, Display);
  context.Trace(pBeg, pEnd, result);
  return result;
}

TTraceResult TWorldQueries::TraceRoomSoundRay(const TRoom* theRoom, const TXYZ& pBeg, const TXYZ& pEnd,
                                              double ZeroRadius, bool DrawResult,
                                              TTraceDisplay* Display) const {
  TTraceResult result = StartResult(pBeg, pEnd, Display);
  if (theRoom == nullptr) return result;
  TTraceContext context(world_, TTraceForm::Room, theRoom, ZeroRadius, DrawResult, Display);
  context.Trace(pBeg, pEnd, result);
  return result;
}

TTraceResult TWorldQueries::TraceSoundRay3(const TXYZ& pBeg, const TXYZ& pEnd, bool DrawResult,
                                           TTraceDisplay* Display) const {
  TTraceResult result = StartResult(pBeg, pEnd, Display);
  // No zero radius limits this form's side ways; its errors reach the caller.
  TTraceContext context(world_, TTraceForm::Earlier, nullptr, 0, DrawResult, Display);
  context.Trace(pBeg, pEnd, result);
  return result;
}

TTraceResult TWorldQueries::TraceSoundRay(const TXYZ& /*pBeg*/, const TXYZ& /*pEnd*/) const {
  return {};
}

TTraceResult TWorldQueries::TraceSoundRay2(const TXYZ& /*pBeg*/, const TXYZ& /*pEnd*/) const {
  return {};
}
