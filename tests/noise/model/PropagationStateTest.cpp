/*
 * Checks how InitCalcParams turns a set of calculation parameters into the air absorption and
 * wavelength of each band. Air builds the parameters and Loaded passes them to a fresh state, so a
 * test mostly compares the resulting fields. The cases run from tabulated absorption through input
 * without a finite result to repeated loading and two states side by side.
 */
#include "noise/model/PropagationState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "noise/model/SoundCalcParams.h"

namespace {

TSoundCalcParams Air(double temperature, double humidity, double pressure) {
  TSoundCalcParams params;
  params.Temperature = temperature;
  params.Humidity = humidity;
  params.Pressure = pressure;
  return params;
}

TPropagationState Loaded(const TSoundCalcParams& params) {
  TPropagationState state;
  state.InitCalcParams(params);
  return state;
}

// Half a unit of the last digit the expected values are given with.
double HalfLastDigit(double expected) {
  // Three decimals below 10, two below 100 and one from there on: 0.023 gets a tolerance of
  // 0.0005, 23.09 gets 0.005 and 118.4 gets 0.05.
  const double digits = expected < 1 ? 3 : expected < 10 ? 3 : expected < 100 ? 2 : 1;
  return 0.5 * std::pow(10.0, -digits);
}

}  // namespace

TEST(PropagationState, AirAbsorptionByIso9613Part1) {
  struct Case {
    std::string name;
    TSoundCalcParams params;
    TOktavArray alfa;
  };
  const std::vector<Case> cases = {
      {"20 °C, 70 %", Air(20, 70, 101.325), {0.023, 0.089, 0.335, 1.124, 2.791, 4.978, 9.039, 23.09, 77.63}},
      {"10 °C, 70 %", Air(10, 70, 101.325), {0.032, 0.121, 0.406, 1.038, 1.924, 3.658, 9.702, 33.06, 118.4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TPropagationState state = Loaded(c.params);
    for (int band = 0; band < kOktavCount; ++band)
      EXPECT_NEAR(state.AtmAlfa[band], c.alfa[band], HalfLastDigit(c.alfa[band])) << "band " << band;
  }
}

TEST(PropagationState, DryAirIsValid) {
  const TPropagationState state = Loaded(Air(20, 0, 101.325));
  EXPECT_NEAR(state.AtmAlfa[0], 0.894, 0.0005);
  EXPECT_NEAR(state.AtmAlfa[5], 1.53, 0.005);
  // Zero humidity still has a finite result, so the computed values must stand and the fallback
  // table must not replace them.
  EXPECT_NE(state.AtmAlfa, kFallbackAtmAlfa);
}

// A pressure of 0 makes the formulas divide by zero (NaN and infinities come out), absolute zero
// makes them raise 0 to a negative power: the state takes the fallback table exactly.
TEST(PropagationState, ArithmeticWithoutFiniteResultTakesTheFallbackTable) {
  struct Case {
    std::string name;
    TSoundCalcParams params;
  };
  const std::vector<Case> cases = {
      {"pressure 0", Air(20, 70, 0)},
      {"absolute zero", Air(-273.15, 70, 101.325)},
      {"below absolute zero", Air(-300, 70, 101.325)},
      {"humidity not a number", Air(20, std::numeric_limits<double>::quiet_NaN(), 101.325)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Loaded(c.params).AtmAlfa, kFallbackAtmAlfa);
  }
}

TEST(PropagationState, WaveLengthsAtTheNominalBandCentres) {
  const TPropagationState state = Loaded(TSoundCalcParams{});
  // Wavelength is velocity over frequency: 340 / 31.5 = 10.794 for the lowest band and 340 / 8000
  // = 0.0425 for the highest.
  EXPECT_NEAR(state.WaveLength[0], 10.794, 0.0005);
  EXPECT_NEAR(state.WaveLength[8], 0.0425, 0.00005);
  for (int band = 0; band < kOktavCount; ++band)
    EXPECT_DOUBLE_EQ(state.WaveLength[band], 340 / kOktavFrequencies[band]);

  // A velocity of 0 is accepted and gives a wavelength of 0 in all bands.
  TSoundCalcParams still;
  still.SoundVelocity = 0;
  EXPECT_EQ(Loaded(still).WaveLength, TOktavArray{});
}

TEST(PropagationState, CopiesTheAirValues) {
  TSoundCalcParams params = Air(12.5, 40, 99);
  params.SoundVelocity = 331;
  params.C2 = 40;
  const TPropagationState state = Loaded(params);
  EXPECT_EQ(state.SoundVelocity, 331);
  EXPECT_EQ(state.Temperature, 12.5);
  EXPECT_EQ(state.Humidity, 40);
  EXPECT_EQ(state.Pressure, 99);
  EXPECT_EQ(state.C2, 40);
}

// InitCalcParams has to overwrite and not accumulate, so a second run with equal parameters must
// leave exactly equal arrays.
TEST(PropagationState, LoadingTwiceChangesNothing) {
  TPropagationState state = Loaded(TSoundCalcParams{});
  const TPropagationState first = state;
  state.InitCalcParams(TSoundCalcParams{});
  EXPECT_EQ(state.AtmAlfa, first.AtmAlfa);
  EXPECT_EQ(state.WaveLength, first.WaveLength);
}

// Two calculations made from different parameters (a field's stored copy and the world's own)
// each keep their own atmosphere.
TEST(PropagationState, TwoStatesDoNotDisturbEachOther) {
  TPropagationState world;
  TPropagationState field;
  world.InitCalcParams(Air(20, 70, 101.325));
  // Taken before the other state is loaded, so absorption values shared between the two would show
  // up as a difference from this copy.
  const TPropagationState worldBefore = world;
  field.InitCalcParams(Air(10, 70, 101.325));
  EXPECT_EQ(world.AtmAlfa, worldBefore.AtmAlfa);
  EXPECT_EQ(world.Temperature, 20);
  EXPECT_EQ(field.Temperature, 10);
  EXPECT_NE(world.AtmAlfa, field.AtmAlfa);
}
