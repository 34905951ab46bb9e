// What the outdoor propagation asks of the world about a sound path besides its obstacles: the
// length of the path inside forest strips and the mirror reflections between a source and a
// receiver that no other body hides.
//
// Read only: the parallel point calculation asks these from its tasks.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Angles.h"
#include "core/VectorMath.h"
#include "noise/model/SoundCommander.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/FaceMirror.h"
#include "world/bodies/MeshElements.h"
#include "world/queries/BodyIndex.h"
#include "world/queries/IndexedReflections.h"
#include "world/queries/ReflectorIndex.h"
#include "world/queries/WorldQueries.h"

namespace {

// The sound path through a forest is taken as an arc of this radius curving down at both ends
// (the refraction of a downward-refracting atmosphere), approximated by two chords through its
// top point.
constexpr double kForestArcRadius = 5000;
// A reflection point is moved this far off the reflecting surface along the face's normal, so
// that the image paths start in front of it.
constexpr double kReflectionOffset = 0.1;
// A segment crosses a face's plane only with both ends' plane values at least this off zero.
constexpr double kPlaneCrossingValue = 0.001;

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

// Whether a body hides the reflection point from its source: the nearest face entered on the way
// is another than the reflection's own. The own face cannot be crossed where the point lies on its
// plane (a crossing needs both ends at least 0.001 off it, SegmentPlaneIntersectionABCD), and then
// any face entered on the way hides it, found without looking for the nearest.
bool Hidden(const TWorld& world, const TReflectionResult& entry) {
  const TWorldQueries queries(world);
  if (std::fabs(entry.RefFace->PlaneValue(entry.RefPnt)) < kPlaneCrossingValue)
    return queries.AnyBodyOnLine(entry.Src, entry.RefPnt);
  TXYZ sec;
  TBody* obstacle = nullptr;
  TFace* obstacleFace = nullptr;
  return queries.CheckBodyOnLine(entry.Src, entry.RefPnt, sec, obstacle, obstacleFace) &&
         obstacleFace != entry.RefFace;
}

// Appends the body's reflections that nothing but their own face hides from their source, each
// point moved off its surface.
void AppendUnhidden(const TWorld& world, TReflectionResultArray reflections, TReflectionResultArray& result) {
  for (TReflectionResult& entry : reflections) {
    if (Hidden(world, entry)) continue;
    entry.RefPnt = PointAlongDirection(entry.RefPnt, entry.RefFace->Normal, kReflectionOffset);
    result.push_back(entry);
  }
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

TReflectionResultArray ReflectThroughIndex(const TWorld& world, const TXYZ& Src, const TXYZ& Target,
                                           double ZeroRadius) {
  const TBodyIndex* index = world.BodyIndex();
  if (index == nullptr || !index->Indexes(world.WBodyes))
    return TWorldQueries(world).Reflect(Src, Target, ZeroRadius);
  const bool reliefReflects = ReliefReflects(world);
  const std::vector<TReflectorIndex::TReflector>& surfaces = index->Reflectors().Reflectors();
  thread_local std::vector<std::uint32_t> candidates;
  index->Reflectors().Candidates(Src, Target, ZeroRadius, reliefReflects, candidates);
  for (const std::uint32_t k : candidates) {
    if (!index->Indexes(world.WBodyes, static_cast<int>(surfaces[k].Body)))
      return TWorldQueries(world).Reflect(Src, Target, ZeroRadius);
  }
  // Each body's candidates, in its search's order, searched as the world searches the body.
  thread_local std::vector<TWall*> walls;
  thread_local std::vector<TFaceMirror> faces;
  TReflectionResultArray result;
  for (std::size_t i = 0; i < candidates.size();) {
    const std::uint32_t position = surfaces[candidates[i]].Body;
    walls.clear();
    faces.clear();
    for (; i < candidates.size() && surfaces[candidates[i]].Body == position; ++i) {
      const TReflectorIndex::TReflector& surface = surfaces[candidates[i]];
      if (surface.Wall != nullptr) {
        walls.push_back(surface.Wall);
      } else {
        faces.push_back(surface.Face);
      }
    }
    const TBody& body = *world.WBodyes[position];
    if (ReflectsWithinRadius(body, reliefReflects))
      AppendUnhidden(world, ReflectionsOnKept(body, Src, Target, ZeroRadius, walls, faces), result);
  }
  return result;
}
