// A body's bounding box, its lower outline and its surface areas.

#include <algorithm>

#include "core/CommonFunctions.h"
#include "world/Architect.h"
#include "world/bodies/BodiesGroup.h"
#include "world/bodies/Body.h"

void TBody::SetBoundBox(bool /*UpdateWorldBounds*/) {
  // The bounds are renewed after every change of the geometry: the face index and the world's
  // index of the bodies' boxes are out of date.
  DropFaceIndex();
  if (ParentWorld != nullptr) ParentWorld->DropBodyIndex();
  if (Verts.size() < 2) return;
  TXYZ min = Verts.front()->pnt;
  TXYZ max = min;
  for (const auto& v : Verts) GrowBox(min, max, v->pnt);
  BoundBox = {min, max};
  if (BodyTip == kBodyBuilding) {
    BodyHeight = max.z - min.z;
    PrevBodyHeight = BodyHeight;
    Body0Height = min.z;
  }
  BoundCentr = MakeXYZ((min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2);
  BoundRadiusPnt = MakeXYZ((max.x - min.x) / 2, (max.y - min.y) / 2, (max.z - min.z) / 2);
  // The largest half extent, not the half diagonal.
  MaxBoundRadius = std::max({BoundRadiusPnt.x, BoundRadiusPnt.y, BoundRadiusPnt.z});
  if (BodyTip == kBodyRelief) SetReliefBackSide();
}

void TBody::GetDownBoundArray() {
  BodyPerimeter = 0;
  if (DownVertsBound.empty()) return;
  DownBound.clear();
  for (const TMyVertex* v : DownVertsBound) {
    if (!DownBound.empty()) BodyPerimeter += Distance2D(DownBound.back(), v->pnt);
    DownBound.push_back(v->pnt);
  }
  if (!SamePoint3D(DownBound.back(), DownBound.front(), kMeshPointTolerance)) {
    BodyPerimeter += Distance2D(DownBound.back(), DownBound.front());
    DownBound.push_back(DownBound.front());
  }
}

namespace {

double SumFaceAreas(const std::vector<std::unique_ptr<TFace>>& faces, int kind) {
  double sum = 0;
  for (const auto& f : faces) {
    if (kind < 0 || f->tip == kind) sum += f->FaceSurface();
  }
  return sum;
}

constexpr int kAnyFace = -1;

}  // namespace

double TBody::GetSurface() const {
  return SumFaceAreas(Faces, kAnyFace);
}

double TBody::GetDownSurface() const {
  return SumFaceAreas(Faces, kFaceBottom);
}

double TBody::GetUpSurface() const {
  return SumFaceAreas(Faces, kFaceTop);
}

double TBody::GetWallsSurface() const {
  return SumFaceAreas(Faces, kFaceSide);
}

TBodiesGroup* TBody::GetBodiesGroup() const {
  if (GroupID < 0 || ParentWorld == nullptr) return nullptr;
  const auto index = static_cast<std::size_t>(GroupID);
  return index < ParentWorld->BodiesGroups.size() ? ParentWorld->BodiesGroups[index] : nullptr;
}
