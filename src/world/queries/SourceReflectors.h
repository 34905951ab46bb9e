#pragma once
// Reflections from the sources that a calculation's preparation named. Which walls and faces can
// reflect sound from a source (facing it, within its zero radius) does not depend on the receiver:
// the preparation finds them once per source and keeps them in the world's body index; the
// reflection search of every receiver then tests only those.

#include "core/GeometryTypes.h"
#include "world/queries/ReflectionResult.h"

class TWorld;

// Preparation, on the UI thread, after the world's indexes are built (TWorld::BuildFaceIndexes):
// keeps the reflectors that can face Src within ZeroRadius. Nothing without a body index.
void PrepareSourceReflectors(TWorld& world, const TXYZ& Src, double ZeroRadius);

// TWorld::Reflect (Src, Target, ZeroRadius) for a calculation whose own preparation ran
// PrepareSourceReflectors: the same reflections in the same order, testing only the reflectors
// kept for Src; for a source the preparation did not name, only those that face Target (found
// once per receiver by each thread). Read only.
TReflectionResultArray ReflectFromPreparedSource(const TWorld& world, const TXYZ& Src, const TXYZ& Target,
                                                 double ZeroRadius);
