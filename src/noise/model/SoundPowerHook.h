#pragma once
// How the commander asks the emission models for a source's sound power (the day and night
// octave power of its initial data). The hook is replaceable: a commander starts with the one
// installed when it is made, which the emission models install at the program's start as their
// dispatcher (InstallEmissionModels, noise/emission/SourcePower.h); tests install a fake that
// returns given levels. ESoundPowerUnavailable is raised where no model is available
// (SoundPowerUnavailable, the hook until the models are installed, or a source kind whose models
// are not part of the program), so that every caller's guard ends its operation instead of going
// on with a made-up power.

#include <functional>
#include <stdexcept>

#include "noise/model/SoundValues.h"

struct TInitialSoundVals;

// The power of the initial data; doInitComplexSounds first rebuilds the rooms (composite sources).
// The models write the source's own record as they define it (its maximum spectrum, distance,
// size), so the hook is called only in the preparation of a calculation, on the UI thread, and
// never from a task: the tasks read the power the preparation left on the source.
using TSoundPowerHook = std::function<TDayNightVals(TInitialSoundVals& data, bool doInitComplexSounds)>;

class ESoundPowerUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A hook without emission models: raises ESoundPowerUnavailable.
TDayNightVals SoundPowerUnavailable(TInitialSoundVals& data, bool doInitComplexSounds);

// The hook every commander made from now on starts with (TSoundCommander::SoundPower): the
// emission models' once installed, else SoundPowerUnavailable. Set on the UI thread before any
// world is made, read when a commander is made.
const TSoundPowerHook& InstalledSoundPower();
void SetInstalledSoundPower(const TSoundPowerHook& hook);
