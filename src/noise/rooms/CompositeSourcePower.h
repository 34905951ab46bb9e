#pragma once
// The sound power of a composite source: a wall, slab, window, door, slab opening or sound channel
// that carries the sound of its room out (into the open air or a neighbouring room), or outdoor
// sound into its room (CompositeSourcePower.cpp tells the method).

#include "noise/model/SoundValues.h"
#include "noise/rooms/RoomAnswers.h"

class TSoundCommander;
class TSoundObj;

// The day and night power of the composite source snd from the level at its companion point,
// the area and insulation of its construction (a sound channel's cross-section and duct
// network), stored in snd.Lw with the companion level in ComplexLp and the maximum spectrum;
// WithAirSounds lets an outward source into a neighbouring room carry the outdoor sound that
// entered its room. Writes the source: the room preparation calls it on the UI thread, never a
// task. Not a composite source: nothing changes and the result is empty. The level at an entering
// source's companion point is its calculation (CalculateCompanionPoint), at an outward source's
// the room's levels there (RoomReduce); `answers` are a test's.
TDayNightVals GetComplexSoundLw(TSoundCommander& commander, TSoundObj& snd, bool WithAirSounds,
                               const TRoomAnswers& answers = DirectRoomAnswers());
