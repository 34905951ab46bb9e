#pragma once
// A reflecting face as a prepared reflection search keeps it: the face with what its mirror test
// takes from the face alone (the length of its plane's normal and its unit normal), found once
// when the list of reflectors is made instead of at every test of a source and a receiver.
//
// The values are read from the face when the list is made: a list lives no longer than the
// calculation's preparation that made it, during which the world does not change.

#include <span>

#include "core/GeometryTypes.h"
#include "world/ReflectionResult.h"

class TBody;
class TFace;
class TWall;

struct TFaceMirror {
  TFace* Face = nullptr;
  double NormalLength = 0;
  TXYZ UnitNormal{};
};

TFaceMirror MirrorOf(TFace* face);

// Whether the face reflects sound from FromPnt to ToPnt at a point on it: TFace::CanReflect with
// RefOnFace true, the same point bit for bit, by the same arithmetic from the kept values.
bool ReflectsOnFace(const TFaceMirror& mirror, const TXYZ& FromPnt, const TXYZ& ToPnt, double ZeroRadius,
                    TXYZ& RefPnt);

// TBody::CanReflect (FromPnt, ToPnt, ZeroRadius) over the given walls and faces of the body only:
// the same reflections in the same order when they are all the body's walls, or all its faces,
// that can reflect here.
TReflectionResultArray ReflectionsOnKept(const TBody& body, const TXYZ& FromPnt, const TXYZ& ToPnt,
                                         double ZeroRadius, std::span<TWall* const> walls,
                                         std::span<const TFaceMirror> faces);
