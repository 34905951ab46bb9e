#pragma once
// How the commander asks the emission models for a source's sound power (the day and night
// octave power of its initial data, GetLw). The hook is replaceable: the emission models install
// theirs, tests install a fake that returns given levels. Until the emission models exist the
// default raises ESoundPowerUnavailable, so that every caller's guard ends its operation instead
// of going on with a made-up power.

#include <functional>
#include <stdexcept>

#include "noise/model/SoundValues.h"

struct TInitialSoundVals;

// The power of the initial data; doInitComplexSounds first rebuilds the rooms (composite sources).
using TSoundPowerHook = std::function<TDayNightVals(TInitialSoundVals& data, bool doInitComplexSounds)>;

class ESoundPowerUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The default hook: the emission models are not available; raises ESoundPowerUnavailable.
TDayNightVals SoundPowerUnavailable(TInitialSoundVals& data, bool doInitComplexSounds);
