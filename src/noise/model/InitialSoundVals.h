#pragma once
// The initial data of a noise source: what kind of source it is, how its levels were given and
// the parameter blocks of its kind, from which the emission models compute its sound power.
// A new record is all zeros; the source that creates it fills in its working defaults.

#include <string>

#include "noise/model/Directivity.h"
#include "noise/model/SoundValues.h"
#include "noise/model/SourceLib.h"
#include "noise/model/TransportRecords.h"
#include "noise/model/VentilationRecords.h"

class TSoundObj;

// The octave correction scale that spreads a single A-level over the bands, with its source.
struct TKorrScale {
  // Correction in dB by band; -999 marks a band without data.
  TOktavArray Scale{};
  TSourceProps Source;
};

struct TInitialSoundVals {
  // The source that holds the record (not owned).
  TSoundObj* Owner = nullptr;
  // Source kind: 1 ventilation, 7 a transport flow, other codes the general model.
  int SoundTip = 0;
  // 0 the source works day and night, 1 by day only, 2 by night only.
  int TimeTip = 0;
  // The given levels are A-weighted.
  bool isAkorr = false;
  // The given levels are sound pressure levels at Ro (else sound power).
  bool isLp = false;
  // An octave spectrum is given (else one A-level).
  bool isOktav = false;
  // The noise is impulsive (non-constant).
  bool isPulse = false;
  // Reference distance of the given levels, m.
  double Ro = 0;
  // Solid angle of radiation, sr.
  double Teta = 0;
  // Directivity factor.
  double Fi = 0;
  // Operating hours in the day period (of 16) and the night period (of 8).
  double DayHours = 0;
  double NightHours = 0;
  // Source dimensions, m.
  double SrcLength = 0;
  double SrcWidth = 0;
  // An angle of the source, kept with the data.
  double SrcAng = 0;
  TKorrScale KorrScale;
  TNVent Vent;
  TNRoad Road;
  // Data source of the given values.
  TSourceProps SourceProps;
  TOktavDirectivity OktavDirectivity;
};
