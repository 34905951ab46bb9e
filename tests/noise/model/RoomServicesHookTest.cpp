// The room operation a commander asks for: the one installed when it was made, else that of a
// program without the room acoustics, which refuses, naming what it was asked.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "noise/model/RoomServicesHook.h"
#include "noise/model/SoundCommander.h"
#include "world/Architect.h"
#include "world/bodies/InteriorFixtures.h"

namespace {

// A world made while no room acoustics are installed; what a previous test installed is put
// back after.
class WithoutRoomAcoustics : public ::testing::Test {
 protected:
  ~WithoutRoomAcoustics() override { InstallRoomServices(std::move(previous)); }

  TRoomServices& Rooms() { return building.world.SoundCommander->RoomServices; }

  TRoomServices previous = InstallRoomServices(TRoomServices{});
  interiortest::BuildingWorld building;
};

std::string RefusalOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const ERoomServicesUnavailable& refusal) {
    return refusal.what();
  }
  return "(not refused)";
}

TEST_F(WithoutRoomAcoustics, TheDiffusenessIsRefusedWithWhatWasAsked) {
  EXPECT_EQ(RefusalOf([&] { Rooms().KdifByAlfaMean(0.3); }),
            "Расчёт акустики помещений недоступен в этой программе: коэффициент диффузности помещения.");
}

TEST_F(WithoutRoomAcoustics, ACommanderKeepsTheRecordInstalledWhenItWasMade) {
  TRoomServices marked;
  marked.KdifByAlfaMean = [](double) { return 7.0; };
  const TRoomServices none = InstallRoomServices(marked);
  interiortest::BuildingWorld later;
  InstallRoomServices(none);
  EXPECT_EQ(later.world.SoundCommander->RoomServices.KdifByAlfaMean(0.3), 7);
  EXPECT_NE(RefusalOf([&] { Rooms().KdifByAlfaMean(0.3); }), "(not refused)")
      << "a commander made before keeps its own record";
}

}  // namespace
