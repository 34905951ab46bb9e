// The room daylight command as the person runs it on the selected room: a calculated room offers
// its protocol, a room left without a factor says why and offers nothing.

#include "daylight/ui/DaylightCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainCommandsTestSupport.h"
#include "daylight/BoxRoomFixture.h"
#include "daylight/KEOProtocol.h"
#include "support/ProtocolWorkbook.h"
#include "views/kit/CommandCatalogue.h"
#include "world/bodies/Gap.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomLightProps.h"
#include "world/selection/WorldSelection.h"

namespace {

const TCommandCatalogue& Daylight() {
  static const TCommandCatalogue catalogue = [] {
    TCommandCatalogue filled;
    RegisterDaylightCommands(filled);
    return filled;
  }();
  return catalogue;
}

// The box room selected in its world, which the command host works on; the person is the box's.
struct RoomRaysCommand : ::testing::Test {
  RoomRaysCommand() {
    box.room->LightProps = FindRoomLightProps(1);
    f.host.world = &box.building.world;
    AddToSelection(box.building.world, box.room, false, false);
  }
  void Run() {
    const auto handler = Daylight().Handlers().find("GetRoomRays");
    ASSERT_NE(handler, Daylight().Handlers().end());
    handler->second(f.host);
  }
  int Questions() const {
    int n = 0;
    for (const platform::ShownText& shown : box.messages.ui->Shown())
      if (shown.kind == platform::ShownText::Kind::Question && shown.text == kKeoReportQuestion) ++n;
    return n;
  }

  commandtest::CommandFixture f;
  daylighttest::BoxRoomModel box;
  testsupport::ReportFolder reports;
};

TEST_F(RoomRaysCommand, ACalculatedRoomOffersItsProtocolAndYesWritesIt) {
  box.messages.ui->QueueAnswer(platform::Answer::Yes);
  Run();
  EXPECT_TRUE(box.room->KEOCalculated);
  EXPECT_EQ(reports.Desktop().Opened().size(), 1u);
  box.messages.ui->QueueAnswer(platform::Answer::No);
  Run();
  EXPECT_EQ(reports.Desktop().Opened().size(), 1u);
  EXPECT_EQ(Questions(), 2);

  // A room without windows is calculated too and asked; its protocol says it was not calculated.
  box.window->isDoor = true;
  box.messages.ui->QueueAnswer(platform::Answer::Yes);
  Run();
  EXPECT_EQ(Questions(), 3);
  EXPECT_EQ(box.messages.Messages(), std::vector<std::string>{kKeoNotCalculated});
  EXPECT_EQ(box.messages.ui->PendingAnswers(), 0);
}

TEST_F(RoomRaysCommand, ARefusedRoomSaysWhyAndOffersNoProtocol) {
  box.AddHouseInFront();
  Run();
  EXPECT_FALSE(box.room->KEOCalculated);
  EXPECT_EQ(box.messages.Messages(), std::vector<std::string>{box.room->KEORefusal});
  EXPECT_EQ(Questions(), 0);
  EXPECT_TRUE(reports.Desktop().Opened().empty());
}

}  // namespace
