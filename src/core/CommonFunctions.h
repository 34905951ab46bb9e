#pragma once
// The geometry kernel in one include: value types, number and text helpers, vector arithmetic,
// predicates, angles, transforms and the further plane and space routines.

#include "core/Angles.h"
#include "core/GeometryTypes.h"
#include "core/NumberText.h"
#include "core/Predicates.h"
#include "core/SpaceRoutines.h"
#include "core/Transforms.h"
#include "core/VectorMath.h"
