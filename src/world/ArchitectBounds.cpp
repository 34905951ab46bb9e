// The world's extent: a box square in plan and as tall as it is wide, centred in height on the
// reference height WorldZeroHeight, that grows with the bodies and points placed in the world;
// and moving the whole world to a new zero point.

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "core/CommonFunctions.h"
#include "core/Delone.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

namespace {

// MaxDist, the world's "infinite" distance, in extents.
constexpr double kMaxDistPerExtent = 100;
// Margin by which AddPointToBoundBox grows the extent past a point, m.
constexpr double kPointMargin = 1;

// Grows the box to hold p (no margin); true when it changed.
bool GrowToHold(std::array<TXYZ, 2>& box, const TXYZ& p) {
  bool changed = false;
  const auto grow = [&changed](double v, double& min, double& max) {
    if (v < min) {
      min = v;
      changed = true;
    }
    if (v > max) {
      max = v;
      changed = true;
    }
  };
  grow(p.x, box[0].x, box[1].x);
  grow(p.y, box[0].y, box[1].y);
  grow(p.z, box[0].z, box[1].z);
  return changed;
}

}  // namespace

void TWorld::CalcLimits() {
  TXYZ& min = BoundBox[0];
  TXYZ& max = BoundBox[1];
  const double a = std::abs(max.x - min.x);
  const double b = std::abs(max.y - min.y);
  if (Relief != nullptr) {
    const double rmin = Relief->BoundBox[0].z;
    const double rmax = Relief->BoundBox[1].z;
    const double g = rmax - rmin;
    if (WorldZeroHeight < rmin || WorldZeroHeight > rmax) WorldZeroHeight = rmin + g / 2;
    const double h = std::max({a, b, g});
    max.x += h - a;
    max.y += h - b;
    max.z = WorldZeroHeight + h / 2;
    min.z = WorldZeroHeight - h / 2;
    BoundDelta = std::abs(max.x - min.x);
  } else {
    if (a > b) {
      max.y += a - b;
    } else {
      max.x += b - a;
    }
    BoundDelta = std::abs(max.x - min.x);
    min.z = WorldZeroHeight - BoundDelta / 2;
    max.z = WorldZeroHeight + BoundDelta / 2;
  }
  MaxDist = BoundDelta * kMaxDistPerExtent;
}

void TWorld::GrowBoundBox(const TXYZ& p) {
  if (GrowToHold(BoundBox, p)) CalcLimits();
}

bool TWorld::AddPointToBoundBox(const TXYZ& p) {
  bool changed = false;
  const auto grow = [&changed](double v, double& min, double& max) {
    if (v < min) {
      min = v - kPointMargin;
      changed = true;
    }
    if (v > max) {
      max = v + kPointMargin;
      changed = true;
    }
  };
  grow(p.x, BoundBox[0].x, BoundBox[1].x);
  grow(p.y, BoundBox[0].y, BoundBox[1].y);
  grow(p.z, BoundBox[0].z, BoundBox[1].z);
  CalcLimits();
  return changed;
}

namespace {

// Grows the box to hold the body's box and, with children, those of its child bodies (each once,
// so that a cycle of parent links cannot run away).
bool GrowToHoldBody(std::array<TXYZ, 2>& box, const TBody& body, bool withChildren,
                    std::unordered_set<const TBody*>& visited) {
  if (!visited.insert(&body).second) return false;
  bool changed = GrowToHold(box, body.BoundBox[0]);
  changed = GrowToHold(box, body.BoundBox[1]) || changed;
  if (withChildren) {
    for (const TBody* child : body.ChildBodyes) {
      if (child != nullptr) changed = GrowToHoldBody(box, *child, true, visited) || changed;
    }
  }
  return changed;
}

}  // namespace

void TWorld::ArrangeBodyBounds(TBody* Body, bool WithLinked) {
  if (Body == nullptr) return;
  std::unordered_set<const TBody*> visited;
  if (GrowToHoldBody(BoundBox, *Body, WithLinked, visited)) CalcLimits();
}

void TWorld::ArrangeAllBodyes() {
  for (const auto& body : WBodyes) ArrangeBodyBounds(body.get(), false);
}

TEditOutcome TWorld::ChangeBounds(const TXYZ& newLeftBottom, const TXYZ& newRightTop) {
  if (Relief == nullptr) return {false, {}};
  TEditOutcome outcome;
  BoundBox = {newLeftBottom, newRightTop};
  bool grew = false;
  for (const auto& v : Relief->Verts) {
    if (v->PairVertex == nullptr && v->tip != kVertexFixed) grew = AddPointToBoundBox(v->pnt) || grew;
  }
  // Every body but the relief (wherever the relief stands in the list).
  for (const auto& body : WBodyes) {
    if (body.get() == Relief) continue;
    grew = AddPointToBoundBox(body->BoundBox[0]) || grew;
    grew = AddPointToBoundBox(body->BoundBox[1]) || grew;
  }
  if (grew) {
    outcome.Note(
        "Некоторые объекты сцены не попадали в новые границы.\n\r Границы были расширены с учётом этих "
        "объектов.");
  }
  CalcLimits();
  ReBuildMirrors();
  return outcome;
}

namespace {

// The polyline and polygon objects that move with a body when the body moves: screen axes,
// forest areas and the geometry of the sources that follow it, then the same for the child
// bodies that follow it.
void CollectCarriedByBody(const TBody& body, std::unordered_set<const TWorldBasis*>& carried,
                          std::unordered_set<const TBody*>& visited) {
  if (!visited.insert(&body).second) return;
  for (const TPolyLineBody* pl : body.LinkedPLBodyes) {
    if (pl->PLBodyTip == kPolyLineScreen || pl->PLBodyTip == kPolyLineClosedScreen) carried.insert(pl);
  }
  for (const TPolygonBody* plg : body.LinkedPLGBodyes) {
    if (plg->PLGBodyTip == kPolygonForest) carried.insert(plg);
  }
  for (const TSoundObj* sound : body.LinkedSounds) {
    if (sound->KeepParentBody && !sound->isComplexSound && sound->ShiftMovesGeometry()) {
      carried.insert(sound->Geometry);
    }
  }
  for (const TBody* child : body.ChildBodyes) {
    if (child->KeepParentBody) CollectCarriedByBody(*child, carried, visited);
  }
}

// A body moved by the world's shift itself: one that follows no parent.
bool MovesOnItsOwn(const TBody& body) {
  return body.ParentBody == nullptr || !body.KeepParentBody;
}

}  // namespace

void TWorld::ShiftZeroPoint(const TXYZ& NewZeroPoint, const TXYZ& OldZeroPoint) {
  const TXYZ shift = SubtractXYZ(NewZeroPoint, OldZeroPoint);
  const bool checkTopology = Params.CheckTopology;
  Params.CheckTopology = false;
  BoundBox[0] = AddXYZ(BoundBox[0], shift);
  BoundBox[1] = AddXYZ(BoundBox[1], shift);
  WorldZeroHeight += shift.z;
  NetOptions.NetMin = AddXYZ(NetOptions.NetMin, shift);
  for (const auto& net : Nets) net->ShiftNet(shift);

  // Every polyline or polygon object moves exactly once: with the body or the source that
  // carries it, or on its own.
  std::unordered_set<const TWorldBasis*> carried;
  std::unordered_set<const TBody*> visited;
  for (const auto& body : WBodyes) {
    if (MovesOnItsOwn(*body)) CollectCarriedByBody(*body, carried, visited);
  }

  // A body moves with everything that follows it: its storeys, screens, forests, attached
  // sources and points and the child bodies that keep to it.
  for (const auto& body : WBodyes) {
    if (MovesOnItsOwn(*body)) body->ShiftBody(shift);
  }

  for (const auto& raster : Textures) raster->ShiftRaster(shift);
  for (const auto& texture : BigTextures) texture->ShiftRaster(shift);

  std::vector<TSoundObj*> sounds;
  for (const auto& sound : SoundCommander->Sounds) sounds.push_back(sound.get());
  for (TSoundObj* sound : sounds) {
    const bool followsBody = sound->ParentBody != nullptr && sound->KeepParentBody;
    if (sound->isComplexSound || followsBody) continue;
    if (sound->ShiftMovesGeometry()) carried.insert(sound->Geometry);
    sound->ShiftSound(shift, false);
  }
  for (const auto& microf : SoundCommander->Microfs) {
    if (microf->ParentBody == nullptr) microf->Coord = AddXYZ(microf->Coord, shift);
  }
  for (const auto& pl : WPolyLineBodyes) {
    if (!carried.contains(pl.get())) pl->ShiftBody(shift);
  }
  for (const auto& plg : WPolygonBodyes) {
    if (!carried.contains(plg.get())) plg->ShiftBody(shift);
  }
  for (const auto& field : DeloneList) {
    field->ShiftZeroPoint(shift);
    field->MakeIsolines();
    field->NeedResave = true;
  }
  Params.CheckTopology = checkTopology;
  ReBuildMirrors();
}

TWorld::TExtent TWorld::Extent() const {
  return {BoundBox, BoundDelta, MaxDist, WorldZeroHeight};
}

void TWorld::RestoreExtent(const TExtent& extent) {
  BoundBox = extent.BoundBox;
  BoundDelta = extent.BoundDelta;
  MaxDist = extent.MaxDist;
  WorldZeroHeight = extent.WorldZeroHeight;
}
