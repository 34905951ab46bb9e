#include <gtest/gtest.h>

#include "noise/model/DataModuleUnit.h"
#include "noise/model/SoundCommander.h"
#include "support/ReferenceDatabaseFixture.h"
#include "world/Architect.h"

using testsupport::ReferenceDatabaseTest;

namespace {

class SoundCommanderDefaults : public ReferenceDatabaseTest {};

TEST_F(SoundCommanderDefaults, TheDefaultRecordsComeFromTheDatabaseRows) {
  ASSERT_TRUE(Connect(CopyShipped()));
  TWorld world;
  const TSoundCommander& commander = *world.SoundCommander;
  const struct {
    const char* name;
    int id;
    const TSoundWallAbsorption& record;
  } absorptions[] = {{"walls", 1, commander.DefaultAbsorption},
                     {"openings", 10, commander.DefaultGapAbsorption},
                     {"floors", 6, commander.DefaultFloorAbsorption},
                     {"ceilings", 4, commander.DefaultUpFloorAbsorption}};
  for (const auto& a : absorptions) {
    SCOPED_TRACE(a.name);
    TSoundWallAbsorption expected;
    ASSERT_TRUE(dm.GetAbsorptionByID(a.id, expected));
    EXPECT_FALSE(expected.Name.empty());
    EXPECT_EQ(a.record.Name, expected.Name);
    EXPECT_TRUE(a.record.Koef.Equals(expected.Koef));
  }
  const struct {
    const char* name;
    int id;
    const TSoundWallIsolation& record;
  } isolations[] = {{"walls", 1, commander.DefaultIsolation},
                    {"openings", 45, commander.DefaultGapIsolation},
                    {"slabs", 8, commander.DefaultFloorWallIsolation}};
  for (const auto& i : isolations) {
    SCOPED_TRACE(i.name);
    TSoundWallIsolation expected;
    ASSERT_TRUE(dm.GetIsolationByID(i.id, expected));
    EXPECT_EQ(i.record.Name, expected.Name);
    EXPECT_TRUE(i.record.Koef.Equals(expected.Koef));
  }
  EXPECT_EQ(commander.DefaultReflection.Name, "Стены зданий с окнами");
  EXPECT_TRUE(commander.DefaultReflection.Koef.isOktav);
  EXPECT_DOUBLE_EQ(commander.DefaultReflection.Koef.EqVal, 0.8);
  for (double band : commander.DefaultReflection.Koef.OktavVals) EXPECT_DOUBLE_EQ(band, 0.8);
  EXPECT_EQ(commander.DefaultReflection.Source.SourceID, 10);
  EXPECT_EQ(commander.DefaultReflection.Source.SubSourceID, 13);

  // The world's defaults carry copies of them.
  EXPECT_EQ(world.DefWallProps.SoundProps.Isolation.Name, commander.DefaultIsolation.Name);
  EXPECT_EQ(world.DefRoomUpFloorProps.SoundProps.Absorption.Name, commander.DefaultUpFloorAbsorption.Name);
  EXPECT_EQ(world.DefGapProps.SoundProps.Isolation.Name, commander.DefaultGapIsolation.Name);
}

TEST(SoundCommander, ANewCommanderHasEmptyListsAndTheParameterDefaults) {
  TWorld world;
  const TSoundCommander& commander = *world.SoundCommander;
  EXPECT_TRUE(commander.Sounds.empty());
  EXPECT_TRUE(commander.Microfs.empty());
  EXPECT_TRUE(commander.SoundRooms.empty());
  EXPECT_EQ(commander.MaxSndIndex, -1);
  EXPECT_EQ(commander.MaxMicIndex, -1);
  EXPECT_TRUE(commander.AutoCalc);
  EXPECT_DOUBLE_EQ(commander.SoundParams.SoundVelocity, 340);
  EXPECT_DOUBLE_EQ(commander.SoundParams.RoomPressureDelta, 30);
  EXPECT_TRUE(commander.DefaultAbsorption.Name.empty()) << "without a database the records stay empty";
}

}  // namespace
