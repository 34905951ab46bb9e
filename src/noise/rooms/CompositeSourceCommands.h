#pragma once
// The commands of the building objects that ask the world's commander for composite sources:
// one construction at a time from room walls, slabs, windows and doors and slab openings (then
// the views are repainted), and every window and door of a storey or of a building. Each does
// nothing when the object's world has no commander; a failure reaches the command that asked,
// which tells it.

#include "noise/rooms/CompositeSourceCreation.h"

class TRoomWall;
class TGap;
class TRoomFloorWall;
class TFloorGap;
class TBody;
class TFloor;

// The commander's composite source of the construction, 0.1 m off it, carrying sound out of the
// room (From) or into it (To), then the views repainted; what it came to, for the inspector's
// command to ask and tell (TCompositeOutcome). A wall or slab makes a second source on the same
// rooms only with duplicateAllowed; an opening never asks, and ignores it.
TCompositeOutcome MakeComplexSoundFrom(TRoomWall& wall, bool duplicateAllowed = false);
TCompositeOutcome MakeComplexSoundTo(TRoomWall& wall, bool duplicateAllowed = false);
TCompositeOutcome MakeComplexSoundFrom(TGap& gap, bool duplicateAllowed = false);
TCompositeOutcome MakeComplexSoundTo(TGap& gap, bool duplicateAllowed = false);
TCompositeOutcome MakeComplexSoundFrom(TRoomFloorWall& slab, bool duplicateAllowed = false);
TCompositeOutcome MakeComplexSoundTo(TRoomFloorWall& slab, bool duplicateAllowed = false);
TCompositeOutcome MakeComplexSoundFrom(TFloorGap& slabGap, bool duplicateAllowed = false);
TCompositeOutcome MakeComplexSoundTo(TFloorGap& slabGap, bool duplicateAllowed = false);
// The missing composite sources of the windows and doors of every room of the building or of
// the storey.
void MakeComplexSounds(TBody& body);
void MakeComplexSounds(TFloor& floor);
