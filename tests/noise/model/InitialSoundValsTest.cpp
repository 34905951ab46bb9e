/*
 * Checks the record of a source's initial data at two moments: just after construction, and when
 * one record is assigned to another. FilledRecord gives most fields a non-default value, and the
 * assignment tests copy that record into a target holding different ones. Assign has to carry over
 * what was entered, including the nested records and lists, while the target keeps its own Owner,
 * SrcGabarit and MaxSpectr. The last test passes a record to its own Assign.
 */
#include "noise/model/InitialSoundVals.h"

#include <gtest/gtest.h>

#include <string>

#include "core/GeometryTypes.h"
#include "noise/model/SoundObj.h"

// A source's creation fills in the working defaults; the record itself starts from nothing, so
// that a reader can tell what the creation and the project file set.
TEST(InitialSoundVals, NewRecordHoldsNothing) {
  // There are no braces, so the values checked below come from the record's own constructors and
  // member initialisers, not from zeroing by this declaration.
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

namespace {

TInitialSoundVals FilledRecord() {
  TInitialSoundVals data;
  data.SoundTip = 12;
  data.TimeTip = 1;
  data.isAkorr = true;
  data.isLp = true;
  data.isPulse = true;
  data.isMaxFromNearestPoint = true;
  data.InitialVariant = 3;
  data.Ro = 7.5;
  data.Teta = 6.28;
  data.Fi = 2;
  data.DayHours = 12;
  data.NightHours = 3;
  data.Kspec = 4.5;
  data.KspecID = 2;
  data.SrcLength = 1;
  data.SrcWidth = 2;
  data.SrcHeight = 3;
  // Equals the largest of the three sizes above. The copy test gives its target 9 instead, so a
  // copied 3 would be noticed.
  data.SrcGabarit = 3;
  data.SrcAng = 45;
  data.SoundVals.La = 90;
  data.SoundVals.MaxLa = 95;
  data.MaxSpectr.Day.La = 80;
  // Nine different values, so a lost, shifted or repeated element would make the arrays unequal.
  data.KorrScale.Scale = {-999, 1, 2, 3, 4, 5, 6, 7, 8};
  data.AnySound.SSName = "Компрессор";
  data.Vent.VentName = "В-1";
  data.Vent.Vozduhovod.resize(2);
  data.Kond.KondName = "К";
  data.Diesel.MarkaName = "ДГ";
  data.Koguh.Exists = true;
  data.Koguh.Name = "Кожух";
  data.Road.RoadName = "Дорога";
  data.Road.AxisLine = {MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0)};
  data.LossActions.resize(3);
  for (int i = 0; i < 3; ++i) data.LossActions[i].Name = "М" + std::to_string(i);
  return data;
}

TEST(InitialSoundVals, AssignCopiesTheDataButNotWhatTheModelsDerive) {
  const TInitialSoundVals src = FilledRecord();
  TInitialSoundVals target;
  // Only its address matters: the test compares the pointer before and after Assign.
  TSoundObj ownerSource(nullptr);
  TSoundObj* owner = &ownerSource;
  target.Owner = owner;
  target.SrcGabarit = 9;
  target.MaxSpectr.Day.La = 11;
  // Longer than the three entries of the source, so Assign must replace the list; appending would
  // give 8 and overwriting in place would leave 5.
  target.LossActions.resize(5);
  target.Assign(src);

  EXPECT_EQ(target.Owner, owner);
  EXPECT_EQ(target.SrcGabarit, 9);
  EXPECT_EQ(target.MaxSpectr.Day.La, 11);
  EXPECT_EQ(target.SoundTip, 12);
  EXPECT_EQ(target.TimeTip, 1);
  EXPECT_TRUE(target.isAkorr && target.isLp && target.isPulse);
  EXPECT_EQ(target.InitialVariant, 3);
  EXPECT_EQ(target.Ro, 7.5);
  EXPECT_EQ(target.Teta, 6.28);
  EXPECT_EQ(target.Fi, 2);
  EXPECT_EQ(target.DayHours, 12);
  EXPECT_EQ(target.NightHours, 3);
  EXPECT_EQ(target.Kspec, 4.5);
  EXPECT_EQ(target.KspecID, 2);
  EXPECT_EQ(target.SrcHeight, 3);
  EXPECT_EQ(target.SoundVals.MaxLa, 95);
  EXPECT_EQ(target.KorrScale.Scale, src.KorrScale.Scale);
  EXPECT_EQ(target.AnySound.SSName, "Компрессор");
  EXPECT_EQ(target.Vent.VentName, "В-1");
  EXPECT_EQ(target.Vent.Vozduhovod.size(), 2u);
  EXPECT_EQ(target.Kond.KondName, "К");
  EXPECT_EQ(target.Diesel.MarkaName, "ДГ");
  EXPECT_TRUE(target.Koguh.Exists);
  EXPECT_EQ(target.Road.RoadName, "Дорога");
  EXPECT_EQ(target.Road.AxisLine.size(), 2u);
  // Equal sizes but different storage: the target has its own axis points, and editing one
  // record's line cannot move the other's.
  EXPECT_NE(target.Road.AxisLine.data(), src.Road.AxisLine.data());
  ASSERT_EQ(target.LossActions.size(), 3u);
  EXPECT_EQ(target.LossActions[2].Name, "М2");
  // The user's turn of the source and the way its maximum is taken are data, not derived.
  EXPECT_EQ(target.SrcAng, 45);
  EXPECT_TRUE(target.isMaxFromNearestPoint);
}

TEST(InitialSoundVals, AssignOfItselfChangesNothing) {
  TInitialSoundVals data = FilledRecord();
  // A copy that emptied its own list before reading the argument would lose the three actions
  // here, since both are the same object.
  data.Assign(data);
  EXPECT_EQ(data.LossActions.size(), 3u);
  EXPECT_EQ(data.SrcGabarit, 3);
  EXPECT_EQ(data.MaxSpectr.Day.La, 80);
}

}  // namespace
