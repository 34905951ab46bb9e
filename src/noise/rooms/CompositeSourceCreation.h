#pragma once
// The creation of composite sources: a source on a wall, a slab, a window or door or a slab
// opening of a room that carries sound out of the room, into the neighbouring room or from
// outdoors into the room. Where its source point and its ComplexPoint (the point whose level
// drives it) go, which rooms and construction it is linked to, its companion point, its size,
// its name; one construction at a time on the user's command, or in bulk for the windows and
// doors of a room, a storey, a building or the whole world. UI thread only.

#include <string>

class TSoundCommander;
class TSoundObj;
class TRoom;
class TRoomWall;
class TGap;
class TRoomFloorWall;
class TFloorGap;
class TFloor;
class TBody;

// Asked by the command of a wall or slab when a source on the same rooms and construction exists.
inline constexpr const char* kCompositeDuplicateQuestion =
    "Уже есть источник с такими параметрами. Создать ещё один?";

// What a construction's command came to: the new source, registered with the commander with its
// companion point; or none, with the refusal of an opening for the command to tell, or (a wall
// or slab) the finding that such a source exists, when the command asks
// kCompositeDuplicateQuestion and on Yes makes it again with the duplicate allowed.
struct TCompositeOutcome {
  TSoundObj* Source = nullptr;
  std::string Refusal;
  bool DuplicateFound = false;
};

// One construction at a time (the commands of walls, slabs and openings); a failure reaches the
// command. isFromRoom: the sound leaves the construction's room, else it enters it;
// DefDeltaShift: the source's distance from the construction, m. The plan is only read from the
// model until the source is made, so a command may ask and make again.
TCompositeOutcome MakeRoomWallComplexSound(TSoundCommander& commander, TRoomWall* RW, bool isFromRoom,
                                           double DefDeltaShift, bool duplicateAllowed = false);
TCompositeOutcome MakeRoomFloorWallComplexSound(TSoundCommander& commander, TRoomFloorWall* RFW,
                                                bool isFromRoom, double DefDeltaShift,
                                                bool duplicateAllowed = false);
TCompositeOutcome MakeGapComplexSound(TSoundCommander& commander, TGap* Gap, bool isFromRoom,
                                      double DefDeltaShift);
TCompositeOutcome MakeFloorGapComplexSound(TSoundCommander& commander, TFloorGap* FloorGap, bool isFromRoom,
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
