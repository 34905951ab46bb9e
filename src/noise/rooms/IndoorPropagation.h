#pragma once
// The one entry through which the level of a noise source at a calculation point inside a room
// is computed: the room whose acoustics apply (for a composite source the room it radiates
// into), the split of a line or area source into equivalent point sources as outdoors (GOST
// 31295.2), each handed to the method of that room (SNiP 23-03-2003 or SP 254.1325800.2016), and
// the energy sum of the pieces, with the line and area blocks of the calculation protocol.

#include "noise/model/SoundValues.h"
#include "noise/propagation/LineSplitting.h"  // RoadSplitShift, as outdoors

class TRoom;
class TSoundObj;
class TMicrofObj;
class TCalcContext;

// Read only: the working values (the copies of Teta and Fi, the current equivalent piece, its
// size, the driveway speed) go into the context's record of the source.
// The room whose acoustics apply to the source: the room a composite source radiates into,
// else the room that holds it; none without either.
TRoom* RoomOfCalc(const TSoundObj& snd);
// Day and night levels, La and MaxLa of the source at the point Mic inside the room: a point
// source directly, a line or area source through its equivalent points, each by the method of
// RoomOfCalc. Empty without ParentRoom and for another geometry kind. The boundary of the
// source's calculation at the point: a failure leaves it empty and is recorded in the context
// (ContributionFailed), which marks the point and tells the person after the run. Writes
// the line and area blocks of the protocol while the context writes detail rows.
TDayNightVals RoomReduce(const TSoundObj& snd, const TMicrofObj& Mic, TCalcContext& ctx);

// The room methods, by TRoomSoundProps::CalcMethod: 1 SP 254.1325800.2016, any other value
// SNiP 23-03-2003.
enum class TRoomMethod { Snip, SP254 };
TRoomMethod RoomMethodOf(const TRoom& room);

// The energy sum of the equivalent points of one source: each piece's bands are added by energy,
// its MaxLa raises the sum's (the greatest, not the energy sum, as the loudest pass is what a
// maximum level means); FinishRoomPieces then takes La from the bands and raises MaxLa to La.
void AddRoomPiece(TDayNightVals& sum, const TDayNightVals& piece);
void FinishRoomPieces(TDayNightVals& sum);
