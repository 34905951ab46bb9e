#pragma once
// The commander's lists of rooms for the room calculations, kept free of duplicates, the
// emptying of the rooms' incoming lists and the look-up of an existing composite source.

class TSoundCommander;
class TRoom;
class TRoomWall;
class TGap;
class TRoomFloorWall;
class TFloorGap;

// Appends the room to the commander's CalcSoundRooms unless it is listed already.
void AddToCalcSoundRooms(TSoundCommander& commander, TRoom* Item);
// Empties InSounds of every room of every building that holds a room of SoundRooms (each
// building once); the composite sources stay where they are owned and listed otherwise.
void ClearInSounds(TSoundCommander& commander);
// The index in the commander's Sounds of the first composite or room source whose six links are
// these (by identity, none equal to none); -1 when there is none.
int ComplexSoundExists(const TSoundCommander& commander, const TRoom* ParentRoom, const TRoom* ComplexRoom,
                       const TRoomWall* ParentRW, const TGap* ParentGap,
                       const TRoomFloorWall* ParentFloorWall, const TFloorGap* ParentFGap);
