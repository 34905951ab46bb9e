// What the outdoor propagation asks of the world about a sound path besides its obstacles: the
// length of the path inside forest strips and the mirror reflections between a source and a
// receiver that no other body hides.
//
// Read only: the parallel point calculation asks these from its tasks.

#include <cmath>

#include "core/Angles.h"
#include "core/VectorMath.h"
#include "noise/model/SoundCommander.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"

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

double TWorld::GetForestLength(const TXYZ& SndP, const TXYZ& MicP) const {
  try {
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
  } catch (...) {
    // No foliage on the path: only arithmetic on the world's finite geometry runs here; the level
    // comes out higher, never too low.
    return 0;
  }
}

TReflectionResultArray TWorld::Reflect(const TXYZ& Src, const TXYZ& Target) const {
  TReflectionResultArray result;
  try {
    for (const auto& body : WBodyes) {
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
  } catch (...) {
    // the reflections found so far stand
  }
  return result;
}

TReflectionResultArray TWorld::Reflect(const TXYZ& Src, const TXYZ& Target, double ZeroRadius) const {
  TReflectionResultArray result;
  try {
    const bool reliefReflects = SoundCommander == nullptr || SoundCommander->SoundParams.UseReliefReflection;
    for (const auto& body : WBodyes) {
      if (body->BodyTip == kBodyForest || !body->Visible) continue;
      if (body->BodyTip == kBodyRelief && !reliefReflects) continue;
      for (TReflectionResult& entry : body->CanReflect(Src, Target, ZeroRadius)) {
        TXYZ sec;
        TBody* obstacle = nullptr;
        TFace* obstacleFace = nullptr;
        if (CheckBodyOnLine(entry.Src, entry.RefPnt, sec, obstacle, obstacleFace) &&
            obstacleFace != entry.RefFace) {
          continue;
        }
        entry.RefPnt = PointAlongDirection(entry.RefPnt, entry.RefFace->Normal, kReflectionOffset);
        result.push_back(entry);
      }
    }
  } catch (...) {
    // the reflections found so far stand
  }
  return result;
}
