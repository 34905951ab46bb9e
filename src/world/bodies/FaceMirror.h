#pragma once
// A reflecting face as a prepared reflection search keeps it: the face with what its mirror test
// takes from the face alone (the length of its plane's normal and its unit normal), found once
// when the list of reflectors is made instead of at every test of a source and a receiver.
//
// The values are read from the face when the list is made: a list lives no longer than the
// calculation's preparation that made it, during which the world does not change.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/GeometryTypes.h"
#include "world/queries/ReflectionResult.h"

class TBody;
class TFace;
class TWall;

struct TFaceMirror {
  TFace* Face = nullptr;
  double NormalLength = 0;
  TXYZ UnitNormal{};
};

TFaceMirror MirrorOf(TFace* face);

// A kept face seen from a point that stays while the other end of the path moves (the receiver
// of a road's pieces): what tells without the reflection point that the point cannot lie on the
// face. The reflection point of a path from M to the fixed point F lies where the line from M to
// F's image meets the plane, and the signed areas the area test adds up are affine in that
// point: from F's side they are kept here, from M's side a few products give them.
struct TMirrorTowards {
  // The face's stored plane, as TFace::PlaneValue reads it: which side of the face a point
  // stands on is asked without the face itself.
  double A = 0;
  double B = 0;
  double C = 0;
  double D = 0;
  // False where the face is a sliver or its stored normal is not that of its plane: no bound.
  bool Usable = false;
  TXYZ Origin{};  // the face's first corner
  // Twice the signed area of the sub-triangle at each side, times the corners' normal length,
  // at Origin + d: At[i] + Slope[i] . d.
  std::array<TXYZ, 3> Slope{};
  double At0 = 0;
  double CornerNormalLength = 0;
  double LongestSide = 0;
  double LongestSide2 = 0;
  // The stored plane: its normal's length, |D| over it, Origin's distance from it.
  double PlaneNormalLength = 0;
  double DOverNormal = 0;
  double OriginOffPlane = 0;
  // The fixed point: its plane value, the areas at its image, the image's L1 distance from
  // Origin and how far rounding may have put the image, the largest of its coordinates.
  double FixedValue = 0;
  std::array<double, 3> ImageAreas{};
  double ImageReach = 0;
  double ImageError = 0;
  double FixedCoordinate = 0;
};

TMirrorTowards MirrorTowards(const TFaceMirror& mirror, const TXYZ& fixed);

// True only where ReflectsOnFace(mirror, moving, fixed, ...) and ReflectsOnFace(mirror, fixed,
// moving, ...) are certainly false because their reflection point lies too far outside the face
// for the area test: movingValue is the face's plane value at `moving`, both plane values
// strictly positive.
bool MirrorPointOffFace(const TMirrorTowards& towards, const TXYZ& moving, double movingValue);

// The positions in `towards` (the bounds of a list of kept faces towards one end of the paths) of
// the faces a path from `moving`, the other end, may still reflect on, ascending, into `near`:
// both ends strictly in front of the face and MirrorPointOffFace not turning the path away.
// ReflectsOnFace with these bounds is false on every other face of the list.
void FacesNotTurnedAway(std::span<const TMirrorTowards> towards, const TXYZ& moving,
                        std::vector<std::uint32_t>& near);

// Whether the face reflects sound from FromPnt to ToPnt at a point on it: TFace::CanReflect with
// RefOnFace true, the same point bit for bit, by the same arithmetic from the kept values.
bool ReflectsOnFace(const TFaceMirror& mirror, const TXYZ& FromPnt, const TXYZ& ToPnt, double ZeroRadius,
                    TXYZ& RefPnt);
// Which end of the path a bound was kept for.
enum class TBoundEnd { From, To };

// The same, first asking the bound kept for one end (towards: MirrorTowards(mirror, that end)).
bool ReflectsOnFace(const TFaceMirror& mirror, const TMirrorTowards& towards, TBoundEnd end, const TXYZ& FromPnt,
                    const TXYZ& ToPnt, double ZeroRadius, TXYZ& RefPnt);

// TBody::CanReflect (FromPnt, ToPnt, ZeroRadius) over the given walls and faces of the body only:
// the same reflections in the same order when they are all the body's walls, or all its faces,
// that can reflect here.
TReflectionResultArray ReflectionsOnKept(const TBody& body, const TXYZ& FromPnt, const TXYZ& ToPnt,
                                         double ZeroRadius, std::span<TWall* const> walls,
                                         std::span<const TFaceMirror> faces);
// The same testing only the faces at the positions `near` gives (FacesNotTurnedAway over the
// faces' bounds, from the end they were not kept for): every other face reflects nothing, and
// those faces' bounds are passed already.
TReflectionResultArray ReflectionsOnKept(const TBody& body, const TXYZ& FromPnt, const TXYZ& ToPnt,
                                         double ZeroRadius, std::span<TWall* const> walls,
                                         std::span<const TFaceMirror> faces,
                                         std::span<const std::uint32_t> near);
