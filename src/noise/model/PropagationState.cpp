// Loading the atmosphere of a calculation and the air absorption coefficient of ISO 9613-1.

#include "noise/model/PropagationState.h"

#include <cmath>

#include "core/IeeeArithmetic.h"
#include "noise/model/SoundCalcParams.h"

namespace {

// Reference atmosphere of ISO 9613-1: 101.325 kPa and 293.15 K; the triple-point isotherm
// 273.16 K of the saturation vapour pressure formula; 0 °C in kelvin.
constexpr double kReferencePressure = 101.325;
constexpr double kReferenceTemperature = 293.15;
constexpr double kTriplePointTemperature = 273.16;
constexpr double kZeroCelsius = 273.15;
// dB/m of the standard to dB/km of the program.
constexpr double kMetresPerKilometre = 1000;

// ISO 9613-1 formula (5) at frequency f, Hz, in dB/m.
double AbsorptionPerMetre(double f, double T, double pr, double Tr, double frO, double frN) {
  const double f2 = f * f;
  return 8.686 * f2 *
         (1.84e-11 * (1 / pr) * std::pow(Tr, 0.5) +
          std::pow(Tr, -2.5) * (0.01275 * std::exp(-2239.1 / T) / (frO + f2 / frO) +
                                0.1068 * std::exp(-3352.0 / T) / (frN + f2 / frN)));
}

}  // namespace

void TPropagationState::InitCalcParams(const TSoundCalcParams& params) {
  SoundVelocity = params.SoundVelocity;
  Temperature = params.Temperature;
  Humidity = params.Humidity;
  Pressure = params.Pressure;
  C2 = params.C2;
  // The nominal band centres, not the exact base-ten mid-band frequencies of ISO 266.
  for (int band = 0; band < kOktavCount; ++band) WaveLength[band] = SoundVelocity / kOktavFrequencies[band];
  CalcAtmAbsorption();
}

void TPropagationState::CalcAtmAbsorption() {
  const double T = Temperature + kZeroCelsius;
  const double pr = Pressure / kReferencePressure;
  const double Tr = T / kReferenceTemperature;
  // Saturation vapour pressure (ISO 9613-1 annex B) and the molar concentration of water
  // vapour h, %, from the relative humidity.
  const double C = -6.8346 * std::pow(kTriplePointTemperature / T, 1.261) + 4.6151;
  const double psat = std::pow(10.0, C) * kReferencePressure;
  const double h = Humidity * (psat / kReferencePressure) / pr;
  // Relaxation frequencies of oxygen and nitrogen, ISO 9613-1 formulas (3) and (4), Hz.
  const double frO = pr * (24 + 40400 * h * (0.02 + h) / (0.391 + h));
  const double frN = pr * std::pow(Tr, -0.5) * (9 + 280 * h * std::exp(-4.17 * (std::pow(Tr, -1.0 / 3.0) - 1)));

  TOktavArray alfa{};
  for (int band = 0; band < kOktavCount; ++band) {
    alfa[band] = AbsorptionPerMetre(kOktavFrequencies[band], T, pr, Tr, frO, frN) * kMetresPerKilometre;
    if (!std::isfinite(alfa[band])) {
      AtmAlfa = kFallbackAtmAlfa;
      return;
    }
  }
  AtmAlfa = alfa;
}
