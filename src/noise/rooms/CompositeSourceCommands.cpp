/*
 * Forwards a building object's request for composite sources to the sound commander of the world
 * it belongs to. The single-construction overloads climb from the construction to its room and on
 * to the world, then share one helper that checks, creates and repaints; the From and To forms
 * differ only in the true or false they pass on. The overloads for a whole body or floor take the
 * world from the object itself and call the commander's bulk creation directly.
 */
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
TCompositeOutcome MakeOnWorld(const TRoom* room, Make make) {
  TWorld* world = WorldOf(room);
  // Without a room, a world or a commander the result is a default outcome: make is not called and
  // nothing is repainted.
  if (world == nullptr || world->SoundCommander == nullptr) return {};
  TCompositeOutcome outcome = make(*world->SoundCommander);
  // Repaints whatever outcome came back, but an exception from make skips it.
  world->ReDrawMirrors();
  return outcome;
}

// A null wall gives a null room, which WorldOf turns into a null world, so the callers need no
// check of their own.
const TRoom* RoomOfWall(const TRoomWall* wall) {
  return wall != nullptr ? wall->ParentRoom : nullptr;
}

const TRoom* RoomOfSlab(const TRoomFloorWall* slab) {
  return slab != nullptr ? slab->ParentRoom : nullptr;
}

}  // namespace

TCompositeOutcome MakeComplexSoundFrom(TRoomWall& wall, bool duplicateAllowed) {
  // Capturing the wall by reference holds because MakeOnWorld runs the lambda before it returns.
  return MakeOnWorld(wall.ParentRoom, [&](TSoundCommander& c) {
    return MakeRoomWallComplexSound(c, &wall, true, kDefDeltaShift, duplicateAllowed);
  });
}

TCompositeOutcome MakeComplexSoundTo(TRoomWall& wall, bool duplicateAllowed) {
  return MakeOnWorld(wall.ParentRoom, [&](TSoundCommander& c) {
    return MakeRoomWallComplexSound(c, &wall, false, kDefDeltaShift, duplicateAllowed);
  });
}

TCompositeOutcome MakeComplexSoundFrom(TGap& gap, bool) {
  return MakeOnWorld(RoomOfWall(gap.RoomWall),
                     [&](TSoundCommander& c) { return MakeGapComplexSound(c, &gap, true, kDefDeltaShift); });
}

TCompositeOutcome MakeComplexSoundTo(TGap& gap, bool) {
  return MakeOnWorld(RoomOfWall(gap.RoomWall),
                     [&](TSoundCommander& c) { return MakeGapComplexSound(c, &gap, false, kDefDeltaShift); });
}

TCompositeOutcome MakeComplexSoundFrom(TRoomFloorWall& slab, bool duplicateAllowed) {
  return MakeOnWorld(slab.ParentRoom, [&](TSoundCommander& c) {
    return MakeRoomFloorWallComplexSound(c, &slab, true, kDefDeltaShift, duplicateAllowed);
  });
}

TCompositeOutcome MakeComplexSoundTo(TRoomFloorWall& slab, bool duplicateAllowed) {
  return MakeOnWorld(slab.ParentRoom, [&](TSoundCommander& c) {
    return MakeRoomFloorWallComplexSound(c, &slab, false, kDefDeltaShift, duplicateAllowed);
  });
}

TCompositeOutcome MakeComplexSoundFrom(TFloorGap& slabGap, bool) {
  // The opening reaches its world in three steps, slab, room, world, and a null at any of them
  // ends in the default outcome.
  return MakeOnWorld(RoomOfSlab(slabGap.fRoomFloorWall), [&](TSoundCommander& c) {
    return MakeFloorGapComplexSound(c, &slabGap, true, kDefDeltaShift);
  });
}

TCompositeOutcome MakeComplexSoundTo(TFloorGap& slabGap, bool) {
  return MakeOnWorld(RoomOfSlab(slabGap.fRoomFloorWall), [&](TSoundCommander& c) {
    return MakeFloorGapComplexSound(c, &slabGap, false, kDefDeltaShift);
  });
}

void MakeComplexSounds(TBody& body) {
  TWorld* world = body.ParentWorld;
  // Unlike the single-construction commands, this neither repaints the views itself nor returns an
  // outcome.
  if (world != nullptr && world->SoundCommander != nullptr)
    MakeBodyComplexSounds(*world->SoundCommander, &body);
}

void MakeComplexSounds(TFloor& floor) {
  TWorld* world = floor.ParentWorld();
  if (world != nullptr && world->SoundCommander != nullptr)
    MakeFloorComplexSounds(*world->SoundCommander, &floor);
}
