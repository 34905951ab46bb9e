#pragma once
// The creation of composite sources: a source on a wall, a slab, a window or door or a slab
// opening of a room that carries sound out of the room, into the neighbouring room or from
// outdoors into the room. Where its source point and its ComplexPoint (the point whose level
// drives it) go, which rooms and construction it is linked to, its companion point, its size,
// its name; one construction at a time on the user's command, or in bulk for the windows and
// doors of a room, a storey, a building or the whole world. UI thread only.

class TSoundCommander;
class TSoundObj;
class TRoom;
class TRoomWall;
class TGap;
class TRoomFloorWall;
class TFloorGap;
class TFloor;
class TBody;

// One construction at a time (the commands of walls, slabs and openings): the new source,
// registered with the commander with its companion point, or none when the construction is
// refused (with a message) or a duplicate is declined; a failure reaches the command.
// isFromRoom: the sound leaves the construction's room, else it enters it; DefDeltaShift: the
// source's distance from the construction, m.
TSoundObj* MakeRoomWallComplexSound(TSoundCommander& commander, TRoomWall* RW, bool isFromRoom,
                                    double DefDeltaShift);
TSoundObj* MakeRoomFloorWallComplexSound(TSoundCommander& commander, TRoomFloorWall* RFW, bool isFromRoom,
                                         double DefDeltaShift);
TSoundObj* MakeGapComplexSound(TSoundCommander& commander, TGap* Gap, bool isFromRoom, double DefDeltaShift);
TSoundObj* MakeFloorGapComplexSound(TSoundCommander& commander, TFloorGap* FloorGap, bool isFromRoom,
                                    double DefDeltaShift);
// In bulk, for the windows and doors only, never asking or showing anything: the missing
// outward and room-to-room sources of a room, and its missing air-to-room sources (created
// without their power, which the room preparation computes; every caller passes CalcSound
// false); the number created.
int MakeRoomComplexSounds(TSoundCommander& commander, TRoom* r);
int MakeRoomAirComplexSounds(TSoundCommander& commander, TRoom* r, bool CalcSound);
// Both for every room of the storey, whose OwnLw and AllLw are then cleared; for every storey
// of the body; for every body of the world unless ManualCreateComplexSounds is set or every
// source is composite. A failure reaches the caller: the room preparation of a calculation, or
// the preparation of a world read from its file, which tell it.
void MakeFloorComplexSounds(TSoundCommander& commander, TFloor* f);
void MakeBodyComplexSounds(TSoundCommander& commander, TBody* b);
void MakeAllComplexSounds(TSoundCommander& commander);
