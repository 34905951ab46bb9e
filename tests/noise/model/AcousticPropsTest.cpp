/*
 * Checks the acoustic value records: spreading one value over the nine bands, comparing records,
 * copying them, and the text forms of a coefficient and of a room's absorber list. The expected
 * strings fix the field order, and the same texts are then read back. The two readers treat bad
 * input differently: a coefficient takes exactly eleven fields or keeps its old contents, while an
 * absorber list with a fitting token count keeps what was read before the first bad number.
 * TwoAbsorbers supplies the sample list for the writing and token count tests.
 */
#include "noise/model/AcousticProps.h"

#include <gtest/gtest.h>

#include <limits>

TEST(SoundKoef, SetEqValFillsBandsOnlyWithoutBandValues) {
  TSoundKoef single;
  single.isOktav = false;
  single.EqVal = 0.3;
  single.SetEqVal();
  for (double band : single.OktavVals) EXPECT_EQ(band, 0.3);

  TSoundKoef banded;
  banded.isOktav = true;
  banded.EqVal = 0.3;
  // The first and last bands differ from EqVal, so overwriting them with 0.3 would show in the two
  // checks below.
  banded.OktavVals = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};
  banded.SetEqVal();
  EXPECT_EQ(banded.OktavVals[0], 0.1);
  EXPECT_EQ(banded.OktavVals[8], 0.9);
}

TEST(SoundKoef, EqualsComparesEveryField) {
  TSoundKoef base;
  base.isOktav = true;
  base.EqVal = 0.5;
  base.OktavVals = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};
  EXPECT_TRUE(base.Equals(base));

  // Each of these copies differs from the base in a single field, so a comparison that skipped
  // that field would wrongly report equality.
  TSoundKoef last8000 = base;
  last8000.OktavVals[8] = 0.91;
  TSoundKoef otherEq = base;
  otherEq.EqVal = 0.6;
  TSoundKoef otherFlag = base;
  otherFlag.isOktav = false;
  TSoundKoef withNaN = base;
  // NaN is unequal to itself, so a record holding one does not even equal itself; a bytewise
  // comparison would say it does.
  withNaN.OktavVals[4] = std::numeric_limits<double>::quiet_NaN();
  for (const TSoundKoef* other : {&last8000, &otherEq, &otherFlag}) EXPECT_FALSE(base.Equals(*other));
  EXPECT_FALSE(withNaN.Equals(withNaN));
}

TEST(SoundKoefText, WritesAndReadsElevenFields) {
  TSoundKoef koef;
  koef.isOktav = true;
  koef.EqVal = 0.5;
  koef.OktavVals = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};
  // The order is nine bands, the single value, then the flag, with -1 standing for true. The
  // closing semicolon is part of the format.
  EXPECT_EQ(koef.MakePropsString(), "0.1:0.2:0.3:0.4:0.5:0.6:0.7:0.8:0.9:0.5:-1;");

  TSoundKoef read;
  read.RestoreFromPropsString("0.1:0.2:0.3:0.4:0.5:0.6:0.7:0.8:0.9:0.5:-1;");
  EXPECT_TRUE(read.Equals(koef));

  TSoundKoef mixed;
  // Either separator may follow any field here, and this reader accepts a decimal comma: "0,25"
  // becomes 0.25. The final 0 clears the flag.
  mixed.RestoreFromPropsString("1;2:3;4:5;6:7;8:9;0,25:0;");
  EXPECT_FALSE(mixed.isOktav);
  EXPECT_EQ(mixed.EqVal, 0.25);
  EXPECT_EQ(mixed.OktavVals[8], 9);
}

TEST(SoundKoefText, WrongFieldCountLeavesTheRecordUnchanged) {
  TSoundKoef koef;
  koef.isOktav = true;
  koef.EqVal = 0.7;
  koef.OktavVals.fill(0.2);
  const TSoundKoef before = koef;
  // The inputs have two fields, none, eleven values without the closing separator, and twelve
  // values. All are refused before anything is stored.
  for (const char* text : {"0.1;0.2", "", "0.1:0.2:0.3:0.4:0.5:0.6:0.7:0.8:0.9:0.5:-1",
                           "0.1:0.2:0.3:0.4:0.5:0.6:0.7:0.8:0.9:0.5:-1:0;"}) {
    koef.RestoreFromPropsString(text);
    EXPECT_TRUE(koef.Equals(before)) << text;
  }
}

namespace {

TRoomSoundProps TwoAbsorbers() {
  TRoomSoundProps props;
  props.Absorbers.resize(2);
  props.Absorbers[0].Name = "Стул";
  props.Absorbers[0].Count = 12;
  // The fifth value has three decimals while the text keeps two, so 0.125 is written as 0.13 and
  // does not survive the round trip. The second absorber has at most two decimals and comes back
  // exactly.
  props.Absorbers[0].ASurface = {0.02, 0.03, 0.05, 0.1, 0.125, 0.2, 0.25, 0.25, 0.3};
  props.Absorbers[1].Name = "Человек";
  props.Absorbers[1].Count = 3;
  props.Absorbers[1].ASurface = {0.1, 0.15, 0.25, 0.35, 0.42, 0.46, 0.5, 0.5, 0.5};
  return props;
}

}  // namespace

TEST(RoomAbsorbersText, TwoAbsorbersRoundTrip) {
  const TRoomSoundProps props = TwoAbsorbers();
  const std::string text = props.MakeAbsorbersString();
  EXPECT_EQ(text,
            "Стул;12;0.02;0.03;0.05;0.1;0.13;0.2;0.25;0.25;0.3;"
            "Человек;3;0.1;0.15;0.25;0.35;0.42;0.46;0.5;0.5;0.5;");

  TRoomSoundProps read;
  read.RestoreAbsorbersFromString(text);
  ASSERT_EQ(read.Absorbers.size(), 2u);
  EXPECT_EQ(read.Absorbers[0].Name, "Стул");
  EXPECT_EQ(read.Absorbers[0].Count, 12);
  EXPECT_EQ(read.Absorbers[0].ASurface[4], 0.13);
  EXPECT_EQ(read.Absorbers[1].Name, "Человек");
  EXPECT_EQ(read.Absorbers[1].ASurface, props.Absorbers[1].ASurface);
}

TEST(RoomAbsorbersText, TokenCountNotAMultipleOfElevenChangesNothing) {
  TRoomSoundProps props = TwoAbsorbers();
  std::string text = props.MakeAbsorbersString();
  text.erase(text.rfind("0.5;"));  // 21 tokens
  TRoomSoundProps read = TwoAbsorbers();
  // The text describes the same absorbers that are already in the list, so a changed name is
  // needed to tell an untouched list from one read again.
  read.Absorbers[0].Name = "прежний";
  read.RestoreAbsorbersFromString(text);
  ASSERT_EQ(read.Absorbers.size(), 2u);
  EXPECT_EQ(read.Absorbers[0].Name, "прежний");

  read.RestoreAbsorbersFromString("");
  EXPECT_TRUE(read.Absorbers.empty()) << "no tokens are a multiple of eleven: no absorbers";
}

TEST(RoomAbsorbersText, AFieldThatIsNoNumberStopsTheReading) {
  TRoomSoundProps read;
  // There are 22 tokens, so the count check passes and both absorbers are created. Reading stops
  // at "0,15", and the valid 0.25 after it is not stored either.
  read.RestoreAbsorbersFromString(
      "Стул;12;0.02;0.03;0.05;0.1;0.13;0.2;0.25;0.25;0.3;"
      "Человек;3;0.1;0,15;0.25;0.35;0.42;0.46;0.5;0.5;0.5;");
  ASSERT_EQ(read.Absorbers.size(), 2u);
  EXPECT_EQ(read.Absorbers[0].ASurface[8], 0.3);
  EXPECT_EQ(read.Absorbers[1].Name, "Человек");
  EXPECT_EQ(read.Absorbers[1].Count, 3);
  EXPECT_EQ(read.Absorbers[1].ASurface[0], 0.1);
  EXPECT_EQ(read.Absorbers[1].ASurface[1], 0) << "strict reading: a comma is no decimal point";
  EXPECT_EQ(read.Absorbers[1].ASurface[2], 0);

  TRoomSoundProps badCount;
  badCount.RestoreAbsorbersFromString("Стул;много;1;1;1;1;1;1;1;1;1;");
  ASSERT_EQ(badCount.Absorbers.size(), 1u);
  EXPECT_EQ(badCount.Absorbers[0].Name, "Стул");
  EXPECT_EQ(badCount.Absorbers[0].Count, 0);
  EXPECT_EQ(badCount.Absorbers[0].ASurface[0], 0);
}

TEST(SurfaceSoundProps, AssignCopiesTheNestedRecordsAndSharesTheSource) {
  // Both records point to a source made by this list. Being declared first, it is destroyed after
  // them.
  TSourceList sources("исходные данные");
  TSurfaceSoundProps from;
  from.TerrainG = 0.5;
  from.UseFullIsolation = true;
  from.Absorption.Name = "Бетон";
  from.Absorption.Density = 2400;
  from.Absorption.Koef.OktavVals[3] = 0.02;
  from.Isolation.Weight = 300;
  from.Isolation.Source.SourceObj = sources.AddSource("Справочник", 3);
  from.Reflection.Koef.EqVal = 0.8;
  TSurfaceSoundProps to;
  to.Assign(from);
  EXPECT_EQ(to.TerrainG, 0.5);
  EXPECT_TRUE(to.UseFullIsolation);
  EXPECT_EQ(to.Absorption.Name, "Бетон");
  EXPECT_EQ(to.Absorption.Density, 2400);
  EXPECT_EQ(to.Absorption.Koef.OktavVals[3], 0.02);
  EXPECT_EQ(to.Isolation.Weight, 300);
  EXPECT_EQ(to.Isolation.Source.SourceObj, from.Isolation.Source.SourceObj);
  EXPECT_EQ(to.Reflection.Koef.EqVal, 0.8);
  // Count is 2 after a single AddSource, so it includes one entry besides that source. Assign must
  // not register another.
  EXPECT_EQ(sources.Count(), 2);
}
