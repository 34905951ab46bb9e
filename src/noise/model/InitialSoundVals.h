#pragma once
// The initial data of a noise source: what kind of source it is, how its levels were given and
// the parameter blocks of its kind, from which the emission models compute its day and night
// octave sound power. A new record is all zeros; the source that creates it fills in its working
// defaults.
//
// The record is model data; its own operations live in these units:
//   noise/model/InitialSoundVals.cpp        Assign (the copy of a source's data)
//   noise/model/InitialKorrScale.cpp        GetKorrScale
//   noise/model/InitialVariants.cpp         GetVariant, SetVariant, SetRoadTipProps, GetSrcGabarit
// The emission models compute the power from it (noise/emission/SourcePower.h: the dispatcher
// EmissionSoundPower with the common corrections, and the models of the kinds). The dispatcher
// and the models write the record (Teta, Fi, the variant flags, SrcGabarit, MaxSpectr and some
// given values): a source's power is computed in the preparation of a calculation, on one thread,
// never by two runs at once.

#include <string>
#include <vector>

#include "noise/model/Directivity.h"
#include "noise/model/SoundValues.h"
#include "noise/model/SourceLib.h"
#include "noise/model/TransportRecords.h"
#include "noise/model/VentilationRecords.h"

class TSoundObj;

// The octave correction scale that spreads a single A-level over the bands, with its source.
struct TKorrScale {
  // Correction in dB by band; kNoScaleBand marks a band without data.
  TOktavArray Scale{};
  TSourceProps Source;
};
// The scale value of a band without data: added to a level it leaves the band below 0 dB, which
// the spreading then clears, so the band holds no level.
inline constexpr double kNoScaleBand = -999;
// Whether a scale value marks a band without data.
inline bool IsNoScaleBand(double value) {
  return value <= kNoScaleBand;
}

// The chosen air conditioner.
struct TNKond {
  std::string KondName;
  int KondID = 0;
};

// Traffic of cars (TNAuto) and of lorries (TNTrack) on a site: vehicles and their time on site.
struct TNAuto {
  double Na = 0;
  double ta = 0;
};
struct TNTrack {
  double Na = 0;
  double ta = 0;
};

// The chosen kind of unloading.
struct TNRazgruz {
  std::string VidName;
  int VidID = 0;
};

// The chosen diesel generator with its enclosure.
struct TNDiesel {
  std::string MarkaName;
  std::string KoguhName;
  int MarkaID = 0;
  bool KoguhExists = false;
  // Insertion loss of the enclosure by band, dB.
  TOktavArray KoguhVals{};
};

// Source kinds (SoundTip) with models of their own; every other kind is a measured source.
inline constexpr int kSoundTipVentilation = 1;

// Input variants (InitialVariant): how the given levels are to be read.
inline constexpr int kVariantOktavLw = 0;         // octave sound power, dB
inline constexpr int kVariantOktavLwA = 1;        // octave A-weighted sound power, dBA
inline constexpr int kVariantOktavLp = 2;         // octave sound pressure at Ro, dB
inline constexpr int kVariantLaAtDistance = 3;    // A-level (and maximum) at Ro with a spectrum index
inline constexpr int kVariantVentilation = 4;     // a ventilation system, its own model
inline constexpr int kVariantTransport = 5;       // a transport flow, its own models
inline constexpr int kVariantOktavLpA = 6;        // octave A-weighted sound pressure at Ro, dBA
inline constexpr int kVariantLwAWithIndex = 7;    // A-weighted sound power with a spectrum index

struct TInitialSoundVals {
  // The source that holds the record (not owned, never copied).
  TSoundObj* Owner = nullptr;
  // Source kind: 1 ventilation, 7 a transport flow, other codes the general (measured) model.
  int SoundTip = 0;
  // 0 the source works day and night, 1 by day only, 2 by night only.
  int TimeTip = 0;
  // The given levels are A-weighted.
  bool isAkorr = false;
  // The given levels are sound pressure levels at Ro (else sound power).
  bool isLp = false;
  // An octave spectrum is given (else one A-level with the spectrum index Kspec).
  bool isOktav = false;
  // The noise is non-constant: operating-time corrections apply, maximum spectra are shown.
  bool isPulse = false;
  // The maximum level of a line or area source at a point is the largest of its pieces' maxima
  // (that of a point source at Ro) rather than their energy sum.
  bool isMaxFromNearestPoint = false;
  // The input variant (kVariant...), derived from the flags by GetVariant.
  int InitialVariant = 0;
  // Reference distance of the given levels, m.
  double Ro = 0;
  // Solid angle of radiation, sr; 0 or less means full space.
  double Teta = 0;
  // Directivity factor; 0 or less means 1.
  double Fi = 0;
  // Operating hours in the day period (of 16) and the night period (of 8).
  double DayHours = 0;
  double NightHours = 0;
  // Spectrum index that selects the correction scale of a single A-level, and its choice.
  double Kspec = 0;
  int KspecID = 0;
  // Sizes of the box that envelops a point source, m.
  double SrcLength = 0;
  double SrcWidth = 0;
  double SrcHeight = 0;
  // The characteristic (largest) size of a point source, m (GetSrcGabarit).
  double SrcGabarit = 0;
  // The turn of the source, degrees.
  double SrcAng = 0;
  // The levels as the user gave them.
  TSoundVals SoundVals;
  // Octave spectra of the maximum sound power, day and night, left by the emission models.
  TDayNightVals MaxSpectr;
  TKorrScale KorrScale;
  TAnySound AnySound;
  TNVent Vent;
  TNKond Kond;
  TNAuto Auto;
  TNTrack Track;
  TNRazgruz Razgruz;
  TNDiesel Diesel;
  // An enclosure fitted to the source.
  TNKoguh Koguh;
  TNRoad Road;
  // Data source of the given values.
  TSourceProps SourceProps;
  TOktavDirectivity OktavDirectivity;
  // Noise-reduction measures, applied in order.
  std::vector<TLossAction> LossActions;

  // ---- Copy (InitialSoundVals.cpp) ----
  // Copies another record's data. Owner, SrcGabarit and MaxSpectr stay the target's own (the
  // latter two are derived again by the emission models).
  void Assign(const TInitialSoundVals& fIniData);

  // The record's sound power is computed by the emission models (noise/emission/SourcePower.h).
  // KorrScale of a single A-level: from the reference database's scale whose range holds Kspec,
  // or a transport flow's spectrum; its data source is registered with the commander. Octave
  // input leaves it untouched. Never raises.
  void GetKorrScale();

  // ---- Input variants (InitialVariants.cpp) ----
  // InitialVariant from the flags and the kind (a transport flow also sets isLp on and isOktav
  // off; no flag at all becomes variant 0).
  void GetVariant();
  // The flags from InitialVariant; 4, 5 and unknown codes leave them.
  void SetVariant();
  // A single transport source is given by its A-level at a distance, never calculated.
  void SetRoadTipProps();
  // SrcGabarit of a point source: the side of a sound channel's square, else the largest size.
  void GetSrcGabarit();
};
