#pragma once
// The emission models' side of what the commander asks of them (noise/model/SoundPowerHook.h):
// a source's sound power by their dispatcher, and its installation as the hook every commander
// starts with.

#include "noise/model/SoundValues.h"

struct TInitialSoundVals;

// The day and night octave sound power of the source of the initial data (per metre of a line,
// per m² of an area), with its MaxSpectr: a composite source's from the room acoustics
// (GetComplexSoundLw, after GlobalInitSoundRooms and PlusAirToSoundRoomsLw rebuilt the rooms when
// doInitComplexSounds), every other kind's from its emission model with the enclosure, the
// noise-reduction measures and the operating-time corrections. Raises what the room acoustics or
// the kind's model raise.
TDayNightVals EmissionSoundPower(TInitialSoundVals& data, bool doInitComplexSounds);

// The emission models of the kinds, as EmissionSoundPower calls them:
// Measured sources (MeasuredSource.cpp): the power from the given levels or power.
TDayNightVals GetSimpleLw(TInitialSoundVals& data);
// Ventilation systems (VentilationFan.cpp): the fan's power through its duct network.
TDayNightVals GetVentLw(TInitialSoundVals& data);
// Transport flows (TransportFrame.cpp) by the handbook, ODM 218.2.013-2011 and GOST 33325-2015
// methods, or from the levels given at Ro: the power per metre of line (per pass of a single
// source), with MaxSpectr and the Road levels of the flow.
TDayNightVals GetRoadLw(TInitialSoundVals& data);
// Transport flows computed from their traffic by SP 276.1325800.2016 (SP276Transport.cpp): motor
// roads, trams, trolleybuses, vessels and open metro lines; the power per metre of line with
// MaxSpectr and the Road levels of the flow. Railways and single sources get no power here.
TDayNightVals GetSP276RoadLw(TInitialSoundVals& data);

// EmissionSoundPower as the hook every commander made from now on starts with; called once at the
// program's start (and by the tests' environment) before any world is made.
void InstallEmissionModels();
