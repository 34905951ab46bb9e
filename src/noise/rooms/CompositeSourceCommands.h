#pragma once
// The commands of the building objects that ask the world's commander for composite sources:
// one construction at a time from room walls, slabs, windows and doors and slab openings (then
// the views are repainted), and every window and door of a storey or of a building. Each does
// nothing when the object's world has no commander; a failure reaches the command that asked,
// which tells it.

class TRoomWall;
class TGap;
class TRoomFloorWall;
class TFloorGap;
class TBody;
class TFloor;

// The commander's composite source of the construction, 0.1 m off it, carrying sound out of the
// room (From) or into it (To), then the views repainted.
void MakeComplexSoundFrom(TRoomWall& wall);
void MakeComplexSoundTo(TRoomWall& wall);
void MakeComplexSoundFrom(TGap& gap);
void MakeComplexSoundTo(TGap& gap);
void MakeComplexSoundFrom(TRoomFloorWall& slab);
void MakeComplexSoundTo(TRoomFloorWall& slab);
void MakeComplexSoundFrom(TFloorGap& slabGap);
void MakeComplexSoundTo(TFloorGap& slabGap);
// The missing composite sources of the windows and doors of every room of the building or of
// the storey.
void MakeComplexSounds(TBody& body);
void MakeComplexSounds(TFloor& floor);
