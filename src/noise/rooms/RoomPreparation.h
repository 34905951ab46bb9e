#pragma once
// The room preparation that runs before every noise calculation: the rooms that hold sound, each
// room's own sound power, and the passing of sound power from room to room through the composite
// sources, loudest room first, so that sound only flows from a louder room into a quieter one.
// A second pass brings outdoor sound in through the air-to-room composite sources and traces
// again. UI thread only, before any point or field node is calculated: they rewrite the
// commander's room lists, the rooms' OwnLw, AllLw and IsPulse and the composite sources' Lw and
// Disabled. They compute each room's acoustic constant (CalcBpom) and each composite source's
// power (GetComplexSoundLw) directly; `answers` are a test's. A failure reaches the calculation that prepares, which tells it and calculates
// nothing.

#include <vector>

#include "noise/rooms/RoomAnswers.h"

class TSoundCommander;
class TRoom;

// SoundRooms := the rooms of the ordinary and air-to-room sources, in the order of Sounds.
void RefreshSoundRooms(TSoundCommander& commander);
// The room's acoustic constant and own power from its visible, well-formed, enabled sources
// (with WithAirSounds also its air-to-room sources that RoomPressureDelta lets in); AllLw
// restarts from it and the room's composite sources are reset for the tracing.
void InitRoomOwnLw(TSoundCommander& commander, TRoom& r, bool WithAirSounds,
                   const TRoomAnswers& answers = DirectRoomAnswers());
// The first loudest-first tracing from SoundRooms; CalcSoundRooms := the rooms processed.
void TraceSoundRoomsLw(TSoundCommander& commander, const TRoomAnswers& answers = DirectRoomAnswers());
// First half of the preparation: room lists, composite sources reset, own powers, tracing.
void GlobalInitSoundRooms(TSoundCommander& commander, const TRoomAnswers& answers = DirectRoomAnswers());
// Second half: outdoor sound through the air-to-room sources, traced again.
void PlusAirToSoundRoomsLw(TSoundCommander& commander, const TRoomAnswers& answers = DirectRoomAnswers());
// Older variants that no command uses. SimpleInitSoundRooms: the rooms with a visible source,
// their composite sources for windows and doors and their own powers, nothing passed between
// rooms. InitSoundRooms: the rooms of visible buildings with visible sources and the rooms
// their composite sources reach, their own powers, then building by building GetLinkedRoomsLw.
void SimpleInitSoundRooms(TSoundCommander& commander, const TRoomAnswers& answers = DirectRoomAnswers());
void InitSoundRooms(TSoundCommander& commander, const TRoomAnswers& answers = DirectRoomAnswers());
// An older ordering that no command uses: the rooms of LinkedList loudest first, each passing
// the power of all its composite sources into their target rooms, sources from rooms not yet
// ordered disabled; LinkedList becomes the rooms in that order.
void GetLinkedRoomsLw(TSoundCommander& commander, std::vector<TRoom*>& LinkedList,
                      const TRoomAnswers& answers = DirectRoomAnswers());
