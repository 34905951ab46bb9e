// The sound-power hook a commander starts with: the one installed when it is made, and without
// one a hook that refuses instead of making up a power.

#include <gtest/gtest.h>

#include <string>

#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundPowerHook.h"
#include "world/Architect.h"

namespace {

TDayNightVals GivenPower(TInitialSoundVals& /*data*/, bool /*doInitComplexSounds*/) {
  TDayNightVals power;
  power.Day.La = 77;
  power.Night.La = 66;
  return power;
}

// Puts back whatever the test program installed, for the tests that follow.
class SoundPowerHook : public ::testing::Test {
 protected:
  ~SoundPowerHook() override { SetInstalledSoundPower(previous_); }

 private:
  TSoundPowerHook previous_ = InstalledSoundPower();
};

TEST_F(SoundPowerHook, ACommanderTakesTheHookInstalledWhenItIsMadeAndKeepsIt) {
  SetInstalledSoundPower(GivenPower);
  TWorld before;
  SetInstalledSoundPower(SoundPowerUnavailable);
  TWorld after;
  TSoundObj snd(&before);
  EXPECT_EQ(before.SoundCommander->SoundPower(snd.InitialData, false).Day.La, 77);
  EXPECT_THROW(after.SoundCommander->SoundPower(snd.InitialData, false), ESoundPowerUnavailable);
}

TEST_F(SoundPowerHook, WithoutEmissionModelsInstalledAPowerIsRefusedInRussian) {
  SetInstalledSoundPower(nullptr);
  TWorld world;
  TSoundObj snd(&world);
  try {
    world.SoundCommander->SoundPower(snd.InitialData, false);
    ADD_FAILURE() << "a power was made up without the emission models";
  } catch (const ESoundPowerUnavailable& e) {
    EXPECT_NE(std::string(e.what()).find("Модели излучения"), std::string::npos) << e.what();
  }
}

}  // namespace
