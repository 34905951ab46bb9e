// A failure while the facades seen through a window are found leaves the room not calculated
// and is told: a facing building never drops out of the daylight factor in silence.

#include <gtest/gtest.h>

#include <string>

#include "daylight/DaylightResults.h"
#include "daylight/RoomDaylight.h"
#include "daylight/BoxRoomFixture.h"
#include "platform/FailurePoints.h"
#include "world/bodies/BodyFixtures.h"

namespace {

struct BoxRoomFailure : ::testing::Test, daylighttest::BoxRoomModel {};

TEST_F(BoxRoomFailure, AFacingBuildingWhoseFrontsFailLeavesTheRoomNotCalculated) {
  TBody* opposite = bodytest::AddBuilding(building.world, -60, -60, 64, -40.5, 0, 2);
  building.world.ArrangeBodyBounds(opposite, true);
  GetRays(*room, 0.8);
  ASSERT_GT(room->GlobalKEO, 0);
  ASSERT_EQ(Rays().SecBodies.size(), 1U) << "the facing building is seen";
  std::string told;
  {
    const platform::TArmedFailurePoint armed(platform::TFailurePoint::BodyFronts);
    told = GetRays(*room, 0.8);
    EXPECT_GT(armed.Failures(), 0);
  }
  EXPECT_EQ(room->GlobalKEO, 0) << "not a factor without the facing building";
  EXPECT_TRUE(HorizCuts(*room).empty());
  EXPECT_EQ(told, "Ошибка при расчёте КЕО помещения! КЕО не рассчитан.");
  EXPECT_TRUE(messages.Messages().empty()) << "the command tells";
}

}  // namespace
