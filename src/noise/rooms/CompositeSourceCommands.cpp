// The commands of the building objects that ask the world's commander for composite sources:
// one construction at a time from room walls, slabs, windows and doors and slab openings (then
// the views are repainted), and every window and door of a storey or of a building. A failure
// reaches the command that asked, which tells it.
//
// Defined here: TRoomWall, TGap, TRoomFloorWall and TFloorGap ::MakeComplexSoundFrom and
// MakeComplexSoundTo; TBody::MakeComplexSounds and TFloor::MakeComplexSounds.

#include "noise/model/SoundCommander.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/FloorGap.h"
#include "world/bodies/Gap.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"

namespace {

// The distance of a source made by a construction's command from that construction, m.
constexpr double kDefDeltaShift = 0.1;

TWorld* WorldOf(const TRoom* room) {
  return room != nullptr ? room->ParentWorld() : nullptr;
}

// Runs the commander's creation on the room's world and repaints its views.
template <typename Make>
void MakeOnWorld(const TRoom* room, Make make) {
  TWorld* world = WorldOf(room);
  if (world == nullptr || world->SoundCommander == nullptr) return;
  make(*world->SoundCommander);
  world->ReDrawMirrors();
}

const TRoom* RoomOfWall(const TRoomWall* wall) {
  return wall != nullptr ? wall->ParentRoom : nullptr;
}

const TRoom* RoomOfSlab(const TRoomFloorWall* slab) {
  return slab != nullptr ? slab->ParentRoom : nullptr;
}

}  // namespace

void TRoomWall::MakeComplexSoundFrom() {
  MakeOnWorld(ParentRoom, [this](TSoundCommander& c) { c.MakeRoomWallComplexSound(this, true, kDefDeltaShift); });
}

void TRoomWall::MakeComplexSoundTo() {
  MakeOnWorld(ParentRoom, [this](TSoundCommander& c) { c.MakeRoomWallComplexSound(this, false, kDefDeltaShift); });
}

void TGap::MakeComplexSoundFrom() {
  MakeOnWorld(RoomOfWall(RoomWall), [this](TSoundCommander& c) { c.MakeGapComplexSound(this, true, kDefDeltaShift); });
}

void TGap::MakeComplexSoundTo() {
  MakeOnWorld(RoomOfWall(RoomWall), [this](TSoundCommander& c) { c.MakeGapComplexSound(this, false, kDefDeltaShift); });
}

void TRoomFloorWall::MakeComplexSoundFrom() {
  MakeOnWorld(ParentRoom, [this](TSoundCommander& c) { c.MakeRoomFloorWallComplexSound(this, true, kDefDeltaShift); });
}

void TRoomFloorWall::MakeComplexSoundTo() {
  MakeOnWorld(ParentRoom, [this](TSoundCommander& c) { c.MakeRoomFloorWallComplexSound(this, false, kDefDeltaShift); });
}

void TFloorGap::MakeComplexSoundFrom() {
  MakeOnWorld(RoomOfSlab(fRoomFloorWall),
              [this](TSoundCommander& c) { c.MakeFloorGapComplexSound(this, true, kDefDeltaShift); });
}

void TFloorGap::MakeComplexSoundTo() {
  MakeOnWorld(RoomOfSlab(fRoomFloorWall),
              [this](TSoundCommander& c) { c.MakeFloorGapComplexSound(this, false, kDefDeltaShift); });
}

void TBody::MakeComplexSounds() {
  if (ParentWorld != nullptr && ParentWorld->SoundCommander != nullptr)
    ParentWorld->SoundCommander->MakeBodyComplexSounds(this);
}

void TFloor::MakeComplexSounds() {
  TWorld* world = ParentWorld();
  if (world != nullptr && world->SoundCommander != nullptr) world->SoundCommander->MakeFloorComplexSounds(this);
}
