#pragma once
// Reflections found through the index of reflecting surfaces that a calculation's preparation
// builds with the bodies' index (TWorld::BuildFaceIndexes, ReflectorIndex.h): the search of a
// source point and a receiver tests only the walls and faces that may carry a reflection between
// them, instead of every wall and face of the world.

#include "core/GeometryTypes.h"
#include "world/queries/ReflectionResult.h"

class TWorld;

// TWorld::Reflect (Src, Target, ZeroRadius) through the index: the same reflections in the same
// order, bit for bit. Without a current index, the world's whole search. Read only.
TReflectionResultArray ReflectThroughIndex(const TWorld& world, const TXYZ& Src, const TXYZ& Target,
                                           double ZeroRadius);
