// Floor and ceiling slabs of rooms: area, openings and own properties.

#include "world/bodies/RoomFloorWall.h"

#include <algorithm>

#include "core/CommonFunctions.h"
#include "core/ObjectLists.h"
#include "noise/model/SoundObj.h"
#include "world/bodies/Body.h"
#include "world/bodies/FloorGap.h"
#include "world/bodies/InteriorSupport.h"
#include "world/bodies/Room.h"

TRoomFloorWall::TRoomFloorWall(TRoom* fParentRoom) : ParentRoom(fParentRoom) {
  Visible = true;
  IndexInGroup = -1;
}

TRoomFloorWall::~TRoomFloorWall() = default;

double TRoomFloorWall::GetSurface() const {
  return ParentRoom != nullptr ? ParentRoom->RoomSurface : 0;
}

TFloorGap* TRoomFloorWall::MakeGap(const TAXYZ& fPoints) {
  if (fPoints.size() != 4 || ParentRoom == nullptr) return nullptr;
  for (const TXYZ& p : fPoints) {
    if (!ParentRoom->PointInRoom2D(p, false)) return nullptr;
  }
  auto gap = std::make_unique<TFloorGap>(this);
  gap->Points = fPoints;
  // Snapshots keep the first corner, the first side and the width to its left: a clockwise
  // opening is turned round its first corner so that it comes back as it was.
  if (!IsPolygonCCW2D(gap->Points)) std::reverse(gap->Points.begin() + 1, gap->Points.end());
  gap->Recalc();
  Gaps.push_back(std::move(gap));
  return Gaps.back().get();
}

bool TRoomFloorWall::DeleteGap(TFloorGap* Gap) {
  if (!Owns(Gaps, Gap)) return false;
  if (ParentRoom != nullptr) {
    DeleteRoomComplexSounds(*ParentRoom, [Gap](const TSoundObj& s) { return s.ParentFloorGap == Gap; });
    PurgeFromWorld(ParentRoom->ParentWorld(), {Gap});
  }
  TakeOutOf(Gaps, Gap).reset();
  return true;
}

void TRoomFloorWall::ChangeProps() {
  Props.OnFasadMaterialNameChange();
}

void TRoomFloorWall::SetNoDefaultProps() {
  Props.NoDefault = true;
}

void TRoomFloorWall::SetDefaultOrNoProps() {
  if (Props.NoDefault || ParentRoom == nullptr) return;
  if (const TBody* body = ParentRoom->ParentBody()) {
    Props.Assign(isFloor ? body->GlobalRoomFloorProps : body->GlobalRoomUpFloorProps);
  }
  ParentRoom->Recalc();
}

void TRoomFloorWall::CollectOwnedObjects(std::vector<const TWorldBasis*>& out) const {
  for (const auto& gap : Gaps) out.push_back(gap.get());
}

void TRoomFloorWall::WalkReferences(TReferenceWalk& walk) {
  walk.Field(ParentRoom);
}
