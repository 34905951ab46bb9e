/*
 * Fills an object's bounds from two opposite corners: (2, 0, 0) and (6, 2, 4) give the centre (4,
 * 1, 2) and the half sizes (2, 1, 2).
 */
#include "world/bodies/ObjectBounds.h"

#include "world/Architect.h"

void SetObjectBounds(const std::array<TXYZ, 2>& box, std::array<TXYZ, 2>& BoundBox, TXYZ& BoundCentr,
                     TXYZ& BoundRadius, TWorld* world) {
  const TXYZ& min = box[0];
  const TXYZ& max = box[1];
  BoundBox = box;
  BoundCentr = MakeXYZ((min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2);
  BoundRadius = MakeXYZ((max.x - min.x) / 2, (max.y - min.y) / 2, (max.z - min.z) / 2);
  if (world != nullptr) {
    world->AddPointToBoundBox(min);
    world->AddPointToBoundBox(max);
  }
}
