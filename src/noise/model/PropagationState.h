#pragma once
// The atmosphere of one calculation as the outdoor propagation reads it: the air conditions
// copied from the calculation parameters, the wavelength and the air absorption coefficient of
// every octave band. Each calculation holds its own copy, loaded by InitCalcParams from the
// parameters it calculates with (the world's own for a point, the stored copy for a field);
// nothing reads a process-wide copy, so two calculations with different parameters never
// disturb each other.
//
// The operations are defined beside it (PropagationState.cpp): the calculation context of the
// model (CalcContext.h) loads its copy at the start of every calculation.

#include "noise/model/SoundValues.h"

struct TSoundCalcParams;

struct TPropagationState {
  // Speed of sound, m/s.
  double SoundVelocity = 0;
  // Air temperature, °C.
  double Temperature = 0;
  // Relative humidity, %.
  double Humidity = 0;
  // Air pressure, kPa.
  double Pressure = 0;
  // The constant C2 of ISO 9613-2 formula (14).
  double C2 = 0;
  // Wavelength at the nominal centre frequency of each band, m.
  TOktavArray WaveLength{};
  // Air absorption coefficient of each band, dB/km (ISO 9613-1).
  TOktavArray AtmAlfa{};

  // Copies the five air values, fills WaveLength, then CalcAtmAbsorption. Checks nothing: a
  // sound velocity of 0 gives wavelengths of 0.
  void InitCalcParams(const TSoundCalcParams& params);
  // AtmAlfa from Temperature, Humidity and Pressure by ISO 9613-1 at the nominal centre
  // frequencies; the fallback table kFallbackAtmAlfa when any band comes out not finite.
  void CalcAtmAbsorption();
};

// Air absorption, dB/km, used when the ISO 9613-1 formulas give no finite value (a pressure of
// 0, a temperature at or below absolute zero).
inline constexpr TOktavArray kFallbackAtmAlfa = {0.1, 0.1, 0.3, 1.1, 2.8, 5.0, 9.0, 22.9, 76.6};
