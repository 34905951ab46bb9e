// The calculations installed at once, as the program, the sample generator, the fuzz targets and
// the test programs install them: a world made after calculates with every one of them, and a
// world made without them refuses each calculation instead of making one up.

#include <gtest/gtest.h>

#include <functional>

#include "factors/FactorFieldCalc.h"
#include "noise/model/PropagationServices.h"
#include "noise/model/RoomServicesHook.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundPowerHook.h"
#include "project/Calculations.h"
#include "world/Architect.h"
#include "world/FactorFieldServices.h"

namespace {

// Every installed record emptied for the test; what the test program installed is put back after.
class Calculations : public ::testing::Test {
 protected:
  Calculations() { InstallNothing(); }
  ~Calculations() override {
    SetInstalledSoundPower(power_);
    SetInstalledPropagationServices(propagation_);
    InstallRoomServices(rooms_);
    SetInstalledFactorFieldServices(factors_);
  }

  static void InstallNothing() {
    SetInstalledSoundPower(nullptr);
    SetInstalledPropagationServices(TPropagationServices{});
    InstallRoomServices(TRoomServices{});
    SetInstalledFactorFieldServices(TFactorFieldServices{});
  }

 private:
  TSoundPowerHook power_ = InstalledSoundPower();
  TPropagationServices propagation_ = InstalledPropagationServices();
  TRoomServices rooms_ = InstalledRoomServices();
  TFactorFieldServices factors_ = InstalledFactorFieldServices();
};

template <class ERefusal>
bool Refuses(const std::function<void()>& ask) {
  try {
    ask();
  } catch (const ERefusal&) {
    return true;
  }
  return false;
}

struct TAsked {
  bool power, propagation, rooms;
};

// What a world's commander says when asked for each calculation the model does not hold.
TAsked AskEveryCalculation(TWorld& world) {
  TSoundCommander& commander = *world.SoundCommander;
  TSoundObj snd(&world);
  const TAXYZ road{MakeXYZ(0, 0, 0), MakeXYZ(100, 0, 0)};
  return {Refuses<ESoundPowerUnavailable>([&] { commander.SoundPower(snd.InitialData, false); }),
          Refuses<EPropagationMissing>(
              [&] { commander.Propagation.SplitLineFromNearestPoint(road, MakeXYZ(50, 30, 1.5), 0); }),
          Refuses<ERoomServicesUnavailable>([&] { commander.RoomServices.KdifByAlfaMean(0.3); })};
}

TEST_F(Calculations, AWorldMadeAfterTheInstallationHasEveryCalculation) {
  InstallCalculations();
  TWorld world;
  EXPECT_NE(world.ONDManager, nullptr);
  EXPECT_NE(world.EMIManager, nullptr);
  EXPECT_NE(world.SolarManager, nullptr);
  const TAsked asked = AskEveryCalculation(world);
  EXPECT_FALSE(asked.power) << "the emission models were not installed";
  EXPECT_FALSE(asked.propagation) << "the outdoor propagation was not installed";
  EXPECT_FALSE(asked.rooms) << "the room acoustics were not installed";
}

TEST_F(Calculations, WithoutThemAWorldIsNotMadeAndEachCalculationIsRefused) {
  EXPECT_THROW(TWorld{}, EFactorManagersMissing);
  // A world whose factors alone were installed asks for the rest in vain.
  InstallFactorFieldServices();
  TWorld world;
  const TAsked asked = AskEveryCalculation(world);
  EXPECT_TRUE(asked.power);
  EXPECT_TRUE(asked.propagation);
  EXPECT_TRUE(asked.rooms);
}

}  // namespace
