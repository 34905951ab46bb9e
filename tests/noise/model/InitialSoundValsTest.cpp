#include "noise/model/InitialSoundVals.h"

#include <gtest/gtest.h>

// A source's creation fills in the working defaults; the record itself starts from nothing, so
// that a reader can tell what the creation and the project file set.
TEST(InitialSoundVals, NewRecordHoldsNothing) {
  const TInitialSoundVals data;
  EXPECT_EQ(data.Owner, nullptr);
  EXPECT_EQ(data.SoundTip, 0);
  EXPECT_FALSE(data.isOktav);
  EXPECT_EQ(data.Teta, 0);
  EXPECT_EQ(data.KorrScale.Scale, TOktavArray{});
  EXPECT_EQ(data.KorrScale.Source.SourceObj, nullptr);
  EXPECT_FALSE(data.Vent.useKat);
  EXPECT_TRUE(data.Vent.Vozduhovod.empty());
  EXPECT_EQ(data.Road.MethodTip, 0);
  EXPECT_TRUE(data.Road.AxisLine.empty());
  EXPECT_EQ(data.SourceProps.SourceObj, nullptr);
  EXPECT_TRUE(data.OktavDirectivity.Directions.empty());
  EXPECT_FALSE(data.OktavDirectivity.Sorted);
}
