// What the outdoor propagation asks of the world about a sound path besides its obstacles: the
// length of the path inside forest strips and the mirror reflections between a source and a
// receiver that no other body hides.
//
// Read only: the parallel point calculation asks these from its tasks.

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/Angles.h"
#include "core/PointBits.h"
#include "core/VectorMath.h"
#include "noise/model/SoundCommander.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/FaceMirror.h"
#include "world/bodies/MeshElements.h"
#include "world/queries/BodyIndex.h"
#include "world/queries/SourceReflectors.h"
#include "world/queries/WorldQueries.h"

namespace {

// The sound path through a forest is taken as an arc of this radius curving down at both ends
// (the refraction of a downward-refracting atmosphere), approximated by two chords through its
// top point.
constexpr double kForestArcRadius = 5000;
// A reflection point is moved this far off the reflecting surface along the face's normal, so
// that the image paths start in front of it.
constexpr double kReflectionOffset = 0.1;

// The length of one chord (from its start to the arc's top T) that runs inside forest strips.
double ForestLengthOfChord(const TOnLineResultArray& crossings, const TXYZ& T) {
  if (crossings.empty()) return 0;
  // A chord starting inside a strip runs in the forest up to its first crossing.
  double length = crossings.front().isFront ? 0 : crossings.front().DistToBeg;
  for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
    if (crossings[i].isFront && !crossings[i + 1].isFront) {
      length += Distance3D(crossings[i].sec, crossings[i + 1].sec);
    }
  }
  // A chord ending inside a strip runs in the forest from its last crossing to T.
  if (crossings.back().isFront) length += Distance3D(crossings.back().sec, T);
  return length;
}

}  // namespace

double TWorldQueries::GetForestLength(const TXYZ& SndP, const TXYZ& MicP) const {
  const double halfLength = Distance3D(SndP, MicP) / 2;
  const double radius2 = kForestArcRadius * kForestArcRadius;
  // Farther apart than the arc's diameter there is no such arc.
  if (!(halfLength * halfLength <= radius2)) return 0;
  const TXYZ middle = MakeXYZ((SndP.x + MicP.x) / 2, (SndP.y + MicP.y) / 2, (SndP.z + MicP.z) / 2);
  // The arc's centre lies below the chord, perpendicular to it in the vertical plane.
  const double toCentre = std::sqrt(radius2 - halfLength * halfLength);
  const TXYZ centre =
      PointByPolarAngles(middle, toCentre, DirectionAngle2D(SndP, MicP), SlopeAngle(SndP, MicP) - 90);
  const TXYZ top = PointAlongLine(centre, middle, kForestArcRadius);
  const TOnLineResultArray fromSource = CheckForestsOnLine(SndP, top);
  const TOnLineResultArray fromReceiver = CheckForestsOnLine(MicP, top);
  const double length = ForestLengthOfChord(fromSource, top) + ForestLengthOfChord(fromReceiver, top);
  return std::isfinite(length) ? length : 0;
}

TReflectionResultArray TWorldQueries::Reflect(const TXYZ& Src, const TXYZ& Target) const {
  // Nothing here is expected to fail; whatever does goes to the calculation's boundary, which
  // records the source's contribution as failed, instead of leaving the reflections found so far
  // as if they were all.
  TReflectionResultArray result;
  for (const auto& body : world_.WBodyes) {
    if (body->BodyTip == kBodyForest || !body->Visible) continue;
    TXYZ refPoint;
    TWall* wall = nullptr;
    TFace* face = nullptr;
    if (!body->CanReflect(Src, Target, refPoint, wall, face) || face == nullptr) continue;
    const TXYZ moved = PointAlongDirection(refPoint, face->Normal, kReflectionOffset);
    TXYZ sec;
    TBody* obstacle = nullptr;
    TFace* obstacleFace = nullptr;
    if (CheckBodyOnLine(Src, moved, sec, obstacle, obstacleFace) && obstacleFace != face) continue;
    result.push_back({Src, Target, moved, body.get(), wall, face});
  }
  return result;
}

namespace {

bool ReliefReflects(const TWorld& world) {
  return world.SoundCommander == nullptr || world.SoundCommander->SoundParams.UseReliefReflection;
}

bool ReflectsWithinRadius(const TBody& body, bool reliefReflects) {
  if (body.BodyTip == kBodyForest || !body.Visible) return false;
  return body.BodyTip != kBodyRelief || reliefReflects;
}

// Appends the body's reflections that nothing but their own face hides from their source, each
// point moved off its surface.
void AppendUnhidden(const TWorld& world, TReflectionResultArray reflections, TReflectionResultArray& result) {
  for (TReflectionResult& entry : reflections) {
    TXYZ sec;
    TBody* obstacle = nullptr;
    TFace* obstacleFace = nullptr;
    if (TWorldQueries(world).CheckBodyOnLine(entry.Src, entry.RefPnt, sec, obstacle, obstacleFace) &&
        obstacleFace != entry.RefFace) {
      continue;
    }
    entry.RefPnt = PointAlongDirection(entry.RefPnt, entry.RefFace->Normal, kReflectionOffset);
    result.push_back(entry);
  }
}

// A body other than the relief is searched only when the reflected path past its bounding
// sphere, (source to centre - radius) + (receiver to centre - radius), is within ZeroRadius
// (TBody::CanReflect). The receiver's part is at least -radius, and rounding keeps that order,
// so a source farther than ZeroRadius + 2 radii from the centre reflects on it for no receiver.
bool BeyondReachFrom(const TBody& body, const TXYZ& Src, double ZeroRadius) {
  if (body.BodyTip == kBodyRelief) return false;
  return (Distance3D(body.BoundCentr, Src) - body.MaxBoundRadius) - body.MaxBoundRadius > ZeroRadius;
}

}  // namespace

TReflectionResultArray TWorldQueries::Reflect(const TXYZ& Src, const TXYZ& Target, double ZeroRadius) const {
  // As above, a failure goes to the calculation's boundary.
  TReflectionResultArray result;
  const bool reliefReflects = ReliefReflects(world_);
  for (const auto& body : world_.WBodyes) {
    if (ReflectsWithinRadius(*body, reliefReflects))
      AppendUnhidden(world_, body->CanReflect(Src, Target, ZeroRadius), result);
  }
  return result;
}

namespace {

// The walls and faces of every body that can face `from` within ZeroRadius (ReflectorsFacing), in
// the bodies' order, leaving out the bodies that cannot reflect and those `skip` names.
template <typename Skip>
TReflectorList ReflectorsFacingPoint(const TWorld& world, const TXYZ& from, double ZeroRadius,
                                     bool reliefReflects, Skip skip) {
  TReflectorList reflectors;
  thread_local std::vector<TWall*> walls;
  thread_local std::vector<TFace*> faces;
  for (const auto& body : world.WBodyes) {
    if (!ReflectsWithinRadius(*body, reliefReflects) || skip(*body)) continue;
    walls.clear();
    faces.clear();
    body->ReflectorsFacing(from, ZeroRadius, walls, faces);
    if (!walls.empty() || !faces.empty()) reflectors.Add(body.get(), walls, faces);
  }
  return reflectors;
}

}  // namespace

void PrepareSourceReflectors(TWorld& world, const TXYZ& Src, double ZeroRadius) {
  TBodyIndex* index = world.BodyIndex();
  if (index == nullptr) return;
  const bool reliefReflects = ReliefReflects(world);
  TReflectorList reflectors =
      ReflectorsFacingPoint(world, Src, ZeroRadius, reliefReflects,
                            [&](const TBody& body) { return BeyondReachFrom(body, Src, ZeroRadius); });
  reflectors.KeepBoundsTowards(Src);
  index->KeepReflectors(Src, ZeroRadius, reliefReflects, std::move(reflectors));
}

namespace {

// The reflectors that can face the receiver Target: a reflection towards it lies on a wall or face
// with Target strictly in front (TFace::CanReflect), so these are what ReflectorsFacing keeps with
// Target in the source's place and no radius, in the search's order. The pieces of a line or area
// source reflect towards one receiver after another, so each thread keeps the list of the last
// receiver it asked about, under the index it was found with (a new preparation builds a new
// index, with a new serial).
// Each face with its bound towards the receiver (MirrorTowards).
const TReflectorList& ReflectorsFacingReceiver(const TWorld& world, const TBodyIndex& index,
                                               const TXYZ& Target, bool reliefReflects) {
  struct TKept {
    std::uint64_t serial = 0;
    TXYZ receiver{};
    bool reliefReflects = false;
    TReflectorList reflectors;
  };
  thread_local TKept kept;
  if (kept.serial == index.Serial() && kept.reliefReflects == reliefReflects &&
      SameBits(kept.receiver, Target)) {
    return kept.reflectors;
  }
  kept.serial = 0;
  kept.reflectors =
      ReflectorsFacingPoint(world, Target, 0, reliefReflects, [](const TBody&) { return false; });
  kept.reflectors.KeepBoundsTowards(Target);
  kept.serial = index.Serial();
  kept.receiver = Target;
  kept.reliefReflects = reliefReflects;
  return kept.reflectors;
}

}  // namespace

TReflectionResultArray ReflectFromPreparedSource(const TWorld& world, const TXYZ& Src, const TXYZ& Target,
                                                 double ZeroRadius) {
  const TBodyIndex* index = world.BodyIndex();
  if (index == nullptr) return TWorldQueries(world).Reflect(Src, Target, ZeroRadius);
  const bool reliefReflects = ReliefReflects(world);
  const TReflectorList* reflectors = index->Reflectors(Src, ZeroRadius, reliefReflects);
  // The faces' bounds were kept towards the source, or else towards the receiver.
  const TBoundEnd end = reflectors != nullptr ? TBoundEnd::From : TBoundEnd::To;
  // A source the preparation did not name (a piece of a line or area source) tests the
  // reflectors that face its receiver.
  if (reflectors == nullptr) reflectors = &ReflectorsFacingReceiver(world, *index, Target, reliefReflects);
  // The end the bounds were not kept for is the one that moves from search to search.
  const TXYZ& moving = end == TBoundEnd::From ? Target : Src;
  thread_local std::vector<std::uint32_t> near;
  TReflectionResultArray result;
  for (const TBodyReflectors kept : *reflectors) {
    if (kept.Towards.empty()) {
      const TBody& body = *kept.Body;
      if (ReflectsWithinRadius(body, reliefReflects))
        AppendUnhidden(world, ReflectionsOnKept(body, Src, Target, ZeroRadius, kept.Walls, kept.Faces), result);
      continue;
    }
    // A body whose every face turns the path away reflects nothing: it is passed over without
    // being looked at.
    FacesNotTurnedAway(kept.Towards, moving, near);
    if (near.empty() && kept.Walls.empty()) continue;
    const TBody& body = *kept.Body;
    if (!ReflectsWithinRadius(body, reliefReflects)) continue;
    AppendUnhidden(world,
                   ReflectionsOnKept(body, Src, Target, ZeroRadius, kept.Walls, kept.Faces, near),
                   result);
  }
  return result;
}
