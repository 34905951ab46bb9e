#pragma once
// The geometry kernel in one include: value types, number and text helpers, vector arithmetic,
// predicates, angles, transforms, the further plane and space routines, and the polygon
// algorithms (rings, triangulation, point lists, offsets, booleans, splitting, detours).

#include "core/Angles.h"
#include "core/Detours.h"
#include "core/GeometryTypes.h"
#include "core/NumberText.h"
#include "core/Offsets.h"
#include "core/PointLists.h"
#include "core/PolygonBooleans.h"
#include "core/PolygonRings.h"
#include "core/PolygonSplit.h"
#include "core/Predicates.h"
#include "core/SpaceRoutines.h"
#include "core/Transforms.h"
#include "core/Triangulation.h"
#include "core/VectorMath.h"
