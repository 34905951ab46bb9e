// Moves of single edges and vertices, used by the editors and by the height ramps of roads and
// screens.

#include <cmath>

#include "core/CommonFunctions.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"

void TMyVertex::SetScale(double scale) {
  pnt.x *= scale;
  pnt.y *= scale;
  pnt.z *= scale;
}

void TEdge::Shift(const TXYZ& TheShift) {
  v1->Shift(TheShift);
  v2->Shift(TheShift);
  ShiftOnlyChilds(TheShift);
}

// Each owner is updated right after a vertex moves, so one owning several is updated repeatedly.
void TEdge::ShiftOnlyChilds(const TXYZ& TheShift) {
  // Copies: an owner's update may change the lists.
  for (TMyVertex* v : std::vector<TMyVertex*>(PLVerts)) {
    v->Shift(TheShift);
    for (TWorldBasis* owner : std::vector<TWorldBasis*>(v->Bodyes)) {
      if (auto* body = dynamic_cast<TBody*>(owner)) {
        body->UpdateGeometry(true);
      } else if (auto* line = dynamic_cast<TPolyLineBody*>(owner)) {
        line->UpdateGeometry();
      }
    }
  }
}

// Moves by the difference from the centre's height, so a tilted edge keeps its tilt: ends at 2 and
// 4 set to 5 become 4 and 6.
void TEdge::SetZ(double zVal) {
  Shift(MakeXYZ(0, 0, zVal - GetCenterPoint().z));
}

void TEdge::ShiftByNormal(double Dist) {
  TXYZ shift = LeftNormal2D(v1->pnt, v2->pnt);
  // The minus sends a positive Dist to the side opposite the left normal.
  ScaleXYZ(shift, -Dist);
  Shift(shift);
}

void TEdge::ExtendV1V2(double Dist) {
  const double length = Distance3D(v1->pnt, v2->pnt);
  if (Dist >= 0) {
    const TXYZ middle = GetCenterPoint();
    const TXYZ towardsV1 = SubtractXYZ(v1->pnt, middle);
    const TXYZ towardsV2 = SubtractXYZ(v2->pnt, middle);
    // Both ends go out by Dist: length 10 and Dist 2 put each 7 from the middle, 14 apart.
    v1->pnt = PointAlongDirection(middle, towardsV1, length / 2 + Dist);
    v2->pnt = PointAlongDirection(middle, towardsV2, length / 2 + Dist);
    return;
  }
  const double step = std::fabs(Dist);
  // Ends drawn in past the middle would change places, so such a step leaves the edge as it is.
  if (step > length / 2) return;
  v1->pnt = PointAlongLine(v1->pnt, v2->pnt, step);
  // The moved v1 still gives the right direction, as it stayed on the edge's line.
  v2->pnt = PointAlongLine(v2->pnt, v1->pnt, step);
}

void TEdge::ExtendV1(double Dist) {
  const double length = Distance3D(v1->pnt, v2->pnt);
  // Measured from the fixed v2, so a negative Dist shortens the edge.
  v1->pnt = PointAlongLine(v2->pnt, v1->pnt, length + Dist);
}

void TEdge::ExtendV2(double Dist) {
  const double length = Distance3D(v1->pnt, v2->pnt);
  v2->pnt = PointAlongLine(v1->pnt, v2->pnt, length + Dist);
}
