#pragma once
// The floor slab or the ceiling slab of a room, with its openings (TFloorGap, owned) and its
// properties (thickness and surface properties). The room owns both slabs.

#include <memory>
#include <vector>

#include "core/GeometryTypes.h"
#include "core/WorldBasis.h"
#include "noise/model/SoundValues.h"
#include "world/bodies/PropertyRecords.h"

class TRoom;
class TFloorGap;

class TRoomFloorWall : public TWorldBasis {
 public:
  // The room sets isFloor and Props after creation.
  explicit TRoomFloorWall(TRoom* fParentRoom);
  ~TRoomFloorWall() override;
  TRoomFloorWall(const TRoomFloorWall&) = delete;
  TRoomFloorWall& operator=(const TRoomFloorWall&) = delete;
  const char* ClassName() const override { return "TRoomFloorWall"; }
  void WalkReferences(TReferenceWalk& walk) override;

  bool isFloor = false;
  TRoomWallProps Props;
  TRoom* ParentRoom = nullptr;
  std::vector<std::unique_ptr<TFloorGap>> Gaps;

  // The room's floor area.
  double GetSurface() const;
  // Composite insulation of the slab with its openings, per band (Insulation.cpp).
  TOktavArray GetWallIsolation() const;
  // A new opening over four corners that all lie in the room; null otherwise. New openings get
  // their corners counter-clockwise, the order the storey snapshot keeps.
  TFloorGap* MakeGap(const TAXYZ& fPoints);
  // Deletes an opening of this slab with its composite sources.
  bool DeleteGap(TFloorGap* Gap);

  void ChangeProps();
  void SetNoDefaultProps();
  void SetDefaultOrNoProps();

  void CollectOwnedObjects(std::vector<const TWorldBasis*>& out) const;
};
