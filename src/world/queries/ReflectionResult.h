#pragma once
// One mirror reflection between a source and a receiver on a body of the world: the records the
// reflection queries of bodies and of the world return to the outdoor propagation.

#include <vector>

#include "core/GeometryTypes.h"

class TBody;
class TWall;
class TFace;

struct TReflectionResult {
  // Source point (the start of an image-source chain) and receiver point.
  TXYZ Src;
  TXYZ Target;
  TXYZ RefPnt;
  // The results refer to the world read only: calculations keep them in their own context.
  const TBody* RefBody = nullptr;
  // The reflecting facade wall, none when a face reflects.
  const TWall* RefWall = nullptr;
  // The reflecting face; for a wall, the wall face that holds the reflection point.
  const TFace* RefFace = nullptr;
};

using TReflectionResultArray = std::vector<TReflectionResult>;
