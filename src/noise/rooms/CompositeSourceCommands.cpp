#include "noise/rooms/CompositeSourceCommands.h"

#include "noise/model/SoundCommander.h"
#include "noise/rooms/CompositeSourceCreation.h"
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

void MakeComplexSoundFrom(TRoomWall& wall) {
  MakeOnWorld(wall.ParentRoom,
              [&](TSoundCommander& c) { MakeRoomWallComplexSound(c, &wall, true, kDefDeltaShift); });
}

void MakeComplexSoundTo(TRoomWall& wall) {
  MakeOnWorld(wall.ParentRoom,
              [&](TSoundCommander& c) { MakeRoomWallComplexSound(c, &wall, false, kDefDeltaShift); });
}

void MakeComplexSoundFrom(TGap& gap) {
  MakeOnWorld(RoomOfWall(gap.RoomWall),
              [&](TSoundCommander& c) { MakeGapComplexSound(c, &gap, true, kDefDeltaShift); });
}

void MakeComplexSoundTo(TGap& gap) {
  MakeOnWorld(RoomOfWall(gap.RoomWall),
              [&](TSoundCommander& c) { MakeGapComplexSound(c, &gap, false, kDefDeltaShift); });
}

void MakeComplexSoundFrom(TRoomFloorWall& slab) {
  MakeOnWorld(slab.ParentRoom,
              [&](TSoundCommander& c) { MakeRoomFloorWallComplexSound(c, &slab, true, kDefDeltaShift); });
}

void MakeComplexSoundTo(TRoomFloorWall& slab) {
  MakeOnWorld(slab.ParentRoom,
              [&](TSoundCommander& c) { MakeRoomFloorWallComplexSound(c, &slab, false, kDefDeltaShift); });
}

void MakeComplexSoundFrom(TFloorGap& slabGap) {
  MakeOnWorld(RoomOfSlab(slabGap.fRoomFloorWall),
              [&](TSoundCommander& c) { MakeFloorGapComplexSound(c, &slabGap, true, kDefDeltaShift); });
}

void MakeComplexSoundTo(TFloorGap& slabGap) {
  MakeOnWorld(RoomOfSlab(slabGap.fRoomFloorWall),
              [&](TSoundCommander& c) { MakeFloorGapComplexSound(c, &slabGap, false, kDefDeltaShift); });
}

void MakeComplexSounds(TBody& body) {
  TWorld* world = body.ParentWorld;
  if (world != nullptr && world->SoundCommander != nullptr)
    MakeBodyComplexSounds(*world->SoundCommander, &body);
}

void MakeComplexSounds(TFloor& floor) {
  TWorld* world = floor.ParentWorld();
  if (world != nullptr && world->SoundCommander != nullptr)
    MakeFloorComplexSounds(*world->SoundCommander, &floor);
}
