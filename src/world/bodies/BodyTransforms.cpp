// Moves, turns and height changes of a whole body with everything that follows it, and the one
// recomputation every geometry change ends with.

#include <algorithm>
#include <cmath>

#include "core/CommonFunctions.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "platform/FailurePoints.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyPlacement.h"
#include "world/bodies/Floor.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Wall.h"

namespace {

// A lower cross edge of a road or screen that reaches its upper edge is put this far below it.
constexpr double kLowerCrossEdgeGap = 0.1;
// Height differences of a ramp below this count as none.
constexpr double kRampMinRise = 0.001;
// Road faces whose shortest edge is not longer than this are too small to reflect.
constexpr double kRoadActiveFaceMinEdge = 0.2;

bool Contains(const std::vector<const TBody*>& bodies, const TBody* body) {
  return std::find(bodies.begin(), bodies.end(), body) != bodies.end();
}

TXYZ TurnAbout(const TXYZ& p, const TXYZ& centre, double ang) {
  return RotatePointAround(p, centre, 0, 0, ang);
}

bool IsLineBody(const TBody& body) {
  return body.BodyTip == kBodyRoad || body.BodyTip == kBodyScreen;
}

bool SameNormal(const TXYZ& a, const TXYZ& b) {
  return SamePoint3D(a, b, kSameNormalTolerance);
}

// Relief edges inside a plane are plain, borders and creases are drawn as feature edges.
void ClassifyReliefEdges(TBody& body) {
  for (const auto& e : body.Edges) {
    if (e->tip == kEdgeReliefSkirt) continue;
    const bool flat = e->Faces.size() == 2 && SameNormal(e->Faces[0]->Normal, e->Faces[1]->Normal);
    e->tip = flat ? kEdgeInterior : kEdgeFeature;
  }
}

void CollectActiveFaces(TBody& body) {
  body.ActiveFaces.clear();
  for (const auto& f : body.Faces) {
    f->SetNormal();
    bool active = false;
    switch (body.BodyTip) {
      case kBodyRoad:
        active = f->GetMinRibLength() > kRoadActiveFaceMinEdge;
        break;
      case kBodyRelief: {
        const double z0 = f->Nodes[0].v->pnt.z;
        const bool level = f->Nodes[1].v->pnt.z == z0 && f->Nodes[2].v->pnt.z == z0;
        active = f->tip != kFaceHidden && !level;
        break;
      }
      case kBodyScreen:
        active = f->tip == kFaceSide;
        break;
      default:
        break;
    }
    if (active) body.ActiveFaces.push_back(f.get());
  }
}

// A lower cross edge that has risen to its upper edge goes back below it.
void KeepLowerCrossEdgesBelow(TBody& body) {
  const std::size_t n = std::min(body.DownPLEdges.size(), body.UpPLEdges.size());
  for (std::size_t i = 0; i < n; ++i) {
    TEdge* down = body.DownPLEdges[i];
    TEdge* up = body.UpPLEdges[i];
    if (down == nullptr || up == nullptr) continue;
    if (down->v1->pnt.z >= up->v1->pnt.z || down->v2->pnt.z >= up->v2->pnt.z) {
      down->v1->pnt.z = up->v1->pnt.z - kLowerCrossEdgeGap;
      down->v2->pnt.z = up->v2->pnt.z - kLowerCrossEdgeGap;
    }
  }
}

double StoreysHeight(const TBody& body) {
  double sum = 0;
  for (const auto& floor : body.Floors) sum += floor->FloorHeight + floor->FloorBaseDz;
  return sum;
}

// Raises every distinct vertex of the roof walls' faces by dz.
void RaiseRoof(TBody& body, double dz) {
  std::vector<TMyVertex*> raised;
  for (const auto& wall : body.Walls) {
    if (wall->tip != kWallRoof) continue;
    for (const TFace* f : wall->WallFaces) {
      for (const TFaceNode& node : f->Nodes) {
        if (std::find(raised.begin(), raised.end(), node.v) != raised.end()) continue;
        raised.push_back(node.v);
        node.v->pnt.z += dz;
      }
    }
  }
}

// The vertex of a forest strip's top that stands above the first vertex in plan.
TMyVertex* ForestTopAboveFirstVertex(const TBody& body) {
  if (body.Verts.empty()) return nullptr;
  const TXYZ& first = body.Verts.front()->pnt;
  for (std::size_t i = 1; i < body.Verts.size(); ++i) {
    TMyVertex* v = body.Verts[i].get();
    if (v->tip == kVertexOutline && SamePoint2D(v->pnt, first, kMeshPointTolerance)) return v;
  }
  return nullptr;
}

std::ptrdiff_t IndexOfEdge(const std::vector<TEdge*>& edges, const TEdge* e) {
  auto it = std::find(edges.begin(), edges.end(), e);
  return it == edges.end() ? -1 : it - edges.begin();
}

}  // namespace

// ---- Moves and turns -----------------------------------------------------------------------------

void TBody::ShiftBody(const TXYZ& shift) {
  MoveWholeOrPutBack(*this, {.KeptOnly = true, .DeeperKeptOnly = true}, [&] {
    std::vector<const TBody*> moved;
    ShiftBodyOnce(shift, moved);
  });
}

void TBody::ShiftBodyOnce(const TXYZ& shift, std::vector<const TBody*>& moved) {
  moved.push_back(this);
  // The points are moved directly: a relief's skirt corner is a vertex of the body itself and
  // must not go along with its paired corner as well.
  for (const auto& v : Verts) v->pnt = AddXYZ(v->pnt, shift);
  for (TXYZ& p : DownBound) p = AddXYZ(p, shift);
  // The storeys compare their tops with the moved body, not with where it stood.
  if (!Floors.empty()) SetBoundBox(true);
  for (const auto& floor : Floors) floor->ShiftFloor(shift);
  for (TPolyLineBody* line : std::vector<TPolyLineBody*>(LinkedPLBodyes)) {
    if (FollowsBody(*line)) line->ShiftBody(shift);
  }
  for (TPolygonBody* area : std::vector<TPolygonBody*>(LinkedPLGBodyes)) {
    if (FollowsBody(*area)) area->ShiftBody(shift);
  }
  for (TSoundObj* sound : std::vector<TSoundObj*>(LinkedSounds)) {
    if (sound->KeepParentBody) sound->ShiftSound(shift, false);
  }
  for (TMicrofObj* microf : std::vector<TMicrofObj*>(LinkedMicrofs)) {
    if (microf->KeepParentBody) microf->Shift(shift);
  }
  for (TBody* child : std::vector<TBody*>(ChildBodyes)) {
    if (!child->KeepParentBody || Contains(moved, child)) continue;
    child->ShiftBodyOnce(shift, moved);
    child->NeedRebuild = true;
  }
  platform::FailurePoint(platform::TFailurePoint::MovedBodyRebuild);
  UpdateGeometry(true);
  UpdateFloors();
}

void TBody::RotateBody(double ang) {
  MoveWholeOrPutBack(*this, {.KeptOnly = true, .DeeperKeptOnly = false}, [&] {
    std::vector<const TBody*> moved;
    RotateBodyOnce(ang, BoundCentr, true, moved);
  });
}

void TBody::RotateBody(double ang, const TXYZ& RotPoint) {
  MoveWholeOrPutBack(*this, {.KeptOnly = false, .DeeperKeptOnly = false}, [&] {
    std::vector<const TBody*> moved;
    RotateBodyOnce(ang, RotPoint, false, moved);
  });
}

// The calculation points attached to the body turn with it in both overloads, so that the points
// of a balcony turned with its building stay on the balcony.
void TBody::RotateBodyOnce(double ang, const TXYZ& centre, bool attachedChildrenOnly,
                           std::vector<const TBody*>& moved) {
  moved.push_back(this);
  for (const auto& v : Verts) v->pnt = TurnAbout(v->pnt, centre, ang);
  for (TXYZ& p : DownBound) p = TurnAbout(p, centre, ang);
  // The storeys turn about the same axis as the body (a child turned about its parent's point
  // keeps its storeys inside it).
  for (const auto& floor : Floors) floor->RotateFloorAround(ang, centre);
  for (TPolyLineBody* line : std::vector<TPolyLineBody*>(LinkedPLBodyes)) {
    if (FollowsBody(*line)) line->RotateBody(ang, centre);
  }
  for (TPolygonBody* area : std::vector<TPolygonBody*>(LinkedPLGBodyes)) {
    if (FollowsBody(*area)) area->RotateBody(ang, centre);
  }
  for (TSoundObj* sound : std::vector<TSoundObj*>(LinkedSounds)) {
    if (sound->KeepParentBody) sound->RotateAroundPoint(ang, centre);
  }
  for (TMicrofObj* microf : std::vector<TMicrofObj*>(LinkedMicrofs)) {
    if (microf->KeepParentBody) microf->RotateAroundPoint(ang, centre);
  }
  for (TBody* child : std::vector<TBody*>(ChildBodyes)) {
    if ((attachedChildrenOnly && !child->KeepParentBody) || Contains(moved, child)) continue;
    // A turned child turns all of its own children about the same point.
    child->RotateBodyOnce(ang, centre, false, moved);
    child->NeedRebuild = true;
  }
  platform::FailurePoint(platform::TFailurePoint::MovedBodyRebuild);
  UpdateGeometry(true);
}

// ---- Heights -------------------------------------------------------------------------------------

void TBody::ChangeBody0Height() {
  ShiftBody(MakeXYZ(0, 0, Body0Height - BoundBox[0].z));
}

TEditOutcome TBody::ChangeBodyHeight() {
  TEditOutcome outcome;
  EditWholeOrUndone([&] {
    if (IsLineBody(*this)) {
      const std::size_t n = std::min(DownPLEdges.size(), UpPLEdges.size());
      for (std::size_t i = 0; i < n; ++i) {
        TEdge* down = DownPLEdges[i];
        TEdge* up = UpPLEdges[i];
        if (down == nullptr || up == nullptr) continue;
        const double d = down->v1->pnt.z + BodyHeight - up->v1->pnt.z;
        up->v1->pnt.z += d;
        up->v2->pnt.z += d;
      }
      UpdateGeometry(true);
      return;
    }
    if (BodyTip == kBodyForest) {
      TMyVertex* top = ForestTopAboveFirstVertex(*this);
      if (top == nullptr) return;
      const double d = Verts.front()->pnt.z + BodyHeight - top->pnt.z;
      for (const auto& v : Verts) {
        if (v->tip == kVertexOutline) v->pnt.z += d;
      }
      UpdateGeometry(true);
      return;
    }
    const double height = BoundBox[1].z - BoundBox[0].z;
    if (height == BodyHeight) return;
    if (height > BodyHeight && !Floors.empty() && StoreysHeight(*this) > BodyHeight) {
      outcome.Refuse("Нельзя настолько уменьшить высоту здания - мешают этажи!");
      BodyHeight = height;
      return;
    }
    if (Walls.empty()) return;
    RaiseRoof(*this, BoundBox[0].z + BodyHeight - BoundBox[1].z);
    UpdateGeometry(true);
    UpdateFloors();
  });
  return outcome;
}

TEditOutcome TBody::ChangeGVal(const std::string& val) {
  const double value = CheckedStrToFloat(val);
  if (value < 0 || value > 1) return TEditOutcome::Refused("Нужно ввести число в диапазоне от 0 до 1");
  Gval = value;
  return {};
}

void TBody::ChangeEdgesHeight(TEdge* e1, TEdge* e2, double z1, double z2) {
  if (!IsLineBody(*this) || e1 == e2 || e1 == nullptr || e2 == nullptr) return;
  EditWholeOrUndone([&] {
    const std::vector<TEdge*>* run = &UpPLEdges;
    std::ptrdiff_t i1 = IndexOfEdge(UpPLEdges, e1);
    std::ptrdiff_t i2 = IndexOfEdge(UpPLEdges, e2);
    if (i1 < 0 || i2 < 0) {
      run = &DownPLEdges;
      i1 = IndexOfEdge(DownPLEdges, e1);
      i2 = IndexOfEdge(DownPLEdges, e2);
      if (i1 < 0 || i2 < 0) return;
    }
    if (i2 < i1) {
      std::swap(i1, i2);
      std::swap(e1, e2);
      std::swap(z1, z2);
    }
    double dz = z2 - z1;
    if (std::fabs(dz) < kRampMinRise) dz = 0;
    const std::vector<TEdge*>& edges = *run;
    double length = 0;
    for (std::ptrdiff_t i = i1; i < i2; ++i) {
      length += Distance2D(edges[i]->GetCenterPoint(), edges[i + 1]->GetCenterPoint());
    }
    const double slope = length > 0 ? dz / length : 0;
    e1->SetZ(z1);
    e2->SetZ(z2);
    double runLength = 0;
    for (std::ptrdiff_t i = i1 + 1; i < i2; ++i) {
      runLength += Distance2D(edges[i - 1]->GetCenterPoint(), edges[i]->GetCenterPoint());
      edges[i]->SetZ(z1 + slope * runLength);
    }
    UpdateGeometry(true);
  });
}

// ---- Recomputation -------------------------------------------------------------------------------

void TBody::UpdateGeometry(bool /*UpdateWorldBounds*/) {
  if (IsLineBody(*this)) KeepLowerCrossEdgesBelow(*this);
  SetBoundBox(true);
  CollectActiveFaces(*this);
  if (BodyTip == kBodyBuilding) GetDownBoundArray();
  for (const auto& wall : Walls) {
    if (!wall->WallFaces.empty()) wall->Normal = wall->WallFaces.front()->Normal;
    wall->SetBoundBox();
  }
  if (ParentWorld != nullptr && ParentWorld->Params.CheckTopology) {
    for (const auto& other : ParentWorld->WBodyes) CheckTopology(other.get(), true);
  }
  if (BodyTip == kBodyRelief) ClassifyReliefEdges(*this);
}
