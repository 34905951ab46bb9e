#pragma once
// A reflecting face as the index of reflecting surfaces keeps it (ReflectorIndex.h): the face
// with what its mirror test takes from the face alone (the length of its plane's normal and its
// unit normal), found once when the index is made instead of at every test of a source and a
// receiver.
//
// The values are read from the face when the index is made: it lives no longer than the
// calculation's preparation that made it, during which the world does not change.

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

// Whether the face reflects sound from FromPnt to ToPnt at a point on it: TFace::CanReflect with
// RefOnFace true, the same point bit for bit, by the same arithmetic from the kept values.
bool ReflectsOnFace(const TFaceMirror& mirror, const TXYZ& FromPnt, const TXYZ& ToPnt, double ZeroRadius,
                    TXYZ& RefPnt);
// TBody::CanReflect (FromPnt, ToPnt, ZeroRadius) over the given walls (a body with walls) or faces
// (one without) of the body only, in their order: when they hold every one of the body's that can
// carry a reflection from FromPnt to ToPnt, in the body's order, the same reflections in the same
// order.
TReflectionResultArray ReflectionsOnKept(const TBody& body, const TXYZ& FromPnt, const TXYZ& ToPnt,
                                         double ZeroRadius, std::span<TWall* const> walls,
                                         std::span<const TFaceMirror> faces);
