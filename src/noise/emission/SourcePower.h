#pragma once
// The emission models' side of what the commander asks of them (noise/model/SoundPowerHook.h):
// a source's sound power by their dispatcher, and its installation as the hook every commander
// starts with.

#include "noise/model/SoundValues.h"

struct TInitialSoundVals;

// The power of the initial data by the emission models: data.GetLw(doInitComplexSounds).
TDayNightVals EmissionSoundPower(TInitialSoundVals& data, bool doInitComplexSounds);

// EmissionSoundPower as the hook every commander made from now on starts with; called once at the
// program's start (and by the tests' environment) before any world is made.
void InstallEmissionModels();
