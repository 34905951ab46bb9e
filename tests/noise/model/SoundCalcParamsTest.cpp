/*
 * Pins the default calculation parameters, the rules by which SoundCalcParamsEqual compares two
 * sets, and the way a set is stored on a TDelone field. The comparison tests start from two
 * default sets and make them differ in one value, so the outcome hangs on that value alone. For
 * fields, FieldSoundParams supplies a default set where there is none, while FindFieldSoundParams
 * only looks and may return null.
 */
#include "noise/model/SoundCalcParams.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/Delone.h"

TEST(SoundCalcParams, DefaultsOfANewWorld) {
  const TSoundCalcParams p;
  EXPECT_EQ(p.SoundVelocity, 340);
  EXPECT_EQ(p.Pressure, 101.325);
  EXPECT_EQ(p.HorDiffCutVal, 8);
  EXPECT_EQ(p.ReflectionDepth, 1);
  EXPECT_EQ(p.NoReflectionRadius, 0.2);
  EXPECT_EQ(p.NoShieldsRadius, 11);
  EXPECT_EQ(p.RegularRoadPointsLength, 10);
  EXPECT_EQ(p.RoomPressureDelta, 30);
  EXPECT_EQ(p.DistanceUpLimit, -1);
  EXPECT_TRUE(p.UseTimeTipKill);
  EXPECT_FALSE(p.UseReliefReflection);
  EXPECT_TRUE(p.TerrFon.isEmpty());
  EXPECT_TRUE(p.FlatFon.isEmpty());
}

namespace {

// The four background spectra compared: territory day and night, rooms day and night.
TSoundVals& Background(TSoundCalcParams& p, int which) {
  // The index runs from 0 to 3: the first two select TerrFon, the others FlatFon, and an even
  // index means Day. So 3 gives FlatFon.Night. The reference points into p, and callers write
  // through it.
  TDayNightVals& fon = which < 2 ? p.TerrFon : p.FlatFon;
  return which % 2 == 0 ? fon.Day : fon.Night;
}

}  // namespace

TEST(SoundCalcParamsEqual, BackgroundBandsWithinAThousandth) {
  struct Case {
    double shift;
    bool equal;
  };
  // The shifts lie on both sides of the tolerance and have both signs, so a comparison that forgot
  // the absolute value would accept -0.002 and fail here.
  for (const Case c : {Case{0.0005, true}, Case{-0.0009, true}, Case{0.002, false}, Case{-0.002, false}}) {
    for (int which = 0; which < 4; ++which) {
      TSoundCalcParams p1;
      TSoundCalcParams p2;
      // Gives bands 0, 2, 4 and 6, a different one for each background.
      const int band = which * 2;
      Background(p1, which).Okt[band] = 60;
      Background(p2, which).Okt[band] = 60 + c.shift;
      EXPECT_EQ(SoundCalcParamsEqual(p1, p2), c.equal) << "shift " << c.shift << " background " << which;
    }
  }
}

TEST(SoundCalcParamsEqual, ComparedAndIgnoredFields) {
  using Change = std::function<void(TSoundCalcParams&)>;
  struct Case {
    const char* field;
    // Has to move the field away from its default. Otherwise the sets stay equal, which fails a
    // compared field and proves nothing about an ignored one.
    Change change;
    // True when a difference in this field alone must make the sets unequal, false when the
    // comparison must overlook it.
    bool compared;
  };
  // A new parameter is not picked up by itself: it needs a row here that states whether it takes
  // part in the comparison.
  const Case cases[] = {
      {"SoundVelocity", [](TSoundCalcParams& p) { p.SoundVelocity = 343; }, true},
      {"Temperature", [](TSoundCalcParams& p) { p.Temperature = 10; }, true},
      {"Humidity", [](TSoundCalcParams& p) { p.Humidity = 80; }, true},
      {"Pressure", [](TSoundCalcParams& p) { p.Pressure = 100; }, true},
      {"C2", [](TSoundCalcParams& p) { p.C2 = 40; }, true},
      {"TerrainG", [](TSoundCalcParams& p) { p.TerrainG = 1; }, true},
      {"UseHorDiffCut", [](TSoundCalcParams& p) { p.UseHorDiffCut = false; }, true},
      {"UseNoShields", [](TSoundCalcParams& p) { p.UseNoShields = false; }, true},
      {"UseReflection", [](TSoundCalcParams& p) { p.UseReflection = false; }, true},
      {"UseReliefReflection", [](TSoundCalcParams& p) { p.UseReliefReflection = true; }, true},
      {"UseDiffractionOnReflections", [](TSoundCalcParams& p) { p.UseDiffractionOnReflections = false; },
       true},
      {"UseFon", [](TSoundCalcParams& p) { p.UseFon = true; }, true},
      {"Use2025", [](TSoundCalcParams& p) { p.Use2025 = false; }, true},
      {"UseGOST56234", [](TSoundCalcParams& p) { p.UseGOST56234 = false; }, true},
      {"UseReliefG", [](TSoundCalcParams& p) { p.UseReliefG = true; }, true},
      {"Fon", [](TSoundCalcParams& p) { p.Fon = 30; }, true},
      {"ReflectionDepth", [](TSoundCalcParams& p) { p.ReflectionDepth = 2; }, true},
      {"ReflectionRadius", [](TSoundCalcParams& p) { p.ReflectionRadius = 5; }, true},
      {"NoReflectionRadius", [](TSoundCalcParams& p) { p.NoReflectionRadius = 0.5; }, true},
      {"NoShieldsRadius", [](TSoundCalcParams& p) { p.NoShieldsRadius = 20; }, true},
      {"RoomsCalcType", [](TSoundCalcParams& p) { p.RoomsCalcType = 1; }, true},
      {"HorDiffCutVal", [](TSoundCalcParams& p) { p.HorDiffCutVal = 4; }, true},
      {"ManualCreateComplexSounds", [](TSoundCalcParams& p) { p.ManualCreateComplexSounds = true; }, true},
      {"RoadPointsCutType", [](TSoundCalcParams& p) { p.RoadPointsCutType = 3; }, true},
      {"DoGrowMax", [](TSoundCalcParams& p) { p.DoGrowMax = true; }, true},
      {"RoomPressureDelta", [](TSoundCalcParams& p) { p.RoomPressureDelta = 20; }, true},
      {"UseStrictGOST56234", [](TSoundCalcParams& p) { p.UseStrictGOST56234 = false; }, false},
      {"RegularRoadPointsLength", [](TSoundCalcParams& p) { p.RegularRoadPointsLength = 5; }, false},
      {"DoSimpleCalc", [](TSoundCalcParams& p) { p.DoSimpleCalc = true; }, false},
      {"SimpleType", [](TSoundCalcParams& p) { p.SimpleType = 3; }, false},
      {"UseZeroSounds", [](TSoundCalcParams& p) { p.UseZeroSounds = true; }, false},
      {"UseTimeTipKill", [](TSoundCalcParams& p) { p.UseTimeTipKill = false; }, false},
      {"UseOptimization", [](TSoundCalcParams& p) { p.UseOptimization = true; }, false},
      {"DistanceUpLimit", [](TSoundCalcParams& p) { p.DistanceUpLimit = 500; }, false},
      {"LmaxDiff", [](TSoundCalcParams& p) { p.LmaxDiff = 10; }, false},
      {"LmaxDiffForRep", [](TSoundCalcParams& p) { p.LmaxDiffForRep = 10; }, false},
      {"LwMinimum", [](TSoundCalcParams& p) { p.LwMinimum = 20; }, false},
      {"background La", [](TSoundCalcParams& p) { p.TerrFon.Day.La = 45; }, false},
      {"background MaxLa", [](TSoundCalcParams& p) { p.FlatFon.Night.MaxLa = 55; }, false},
  };
  for (const Case& c : cases) {
    TSoundCalcParams p1;
    TSoundCalcParams p2;
    c.change(p2);
    EXPECT_EQ(SoundCalcParamsEqual(p1, p2), !c.compared) << c.field;
    // The same pair in the other order, since the result must not depend on which set comes first.
    EXPECT_EQ(SoundCalcParamsEqual(p2, p1), !c.compared) << c.field;
  }
}

TEST(FieldSoundParams, FieldKeepsItsOwnCopyAndCopiesItWithItself) {
  TDelone field;
  EXPECT_EQ(FindFieldSoundParams(field), nullptr);  // never calculated
  // The first access puts a default set on the field and returns a reference to the stored object.
  // Writes through params therefore change the field itself, and the later look-up must return
  // this same address.
  TSoundCalcParams& params = FieldSoundParams(field);
  EXPECT_TRUE(SoundCalcParamsEqual(params, TSoundCalcParams{}));
  params.Temperature = 31;
  params.TerrFon.Day.Okt[3] = 44;
  ASSERT_EQ(FindFieldSoundParams(field), &params);
  EXPECT_EQ(FieldSoundParams(field).Temperature, 31);  // given once, then kept

  TDelone other;
  other.SoundParams = field.SoundParams;  // the copy is the field's own
  // Written after the copy was made: the first field goes to 12 while the other must still read
  // 31, which would fail if both shared one record.
  params.Temperature = 12;
  ASSERT_NE(FindFieldSoundParams(other), nullptr);
  EXPECT_EQ(FindFieldSoundParams(other)->Temperature, 31);
  EXPECT_EQ(FindFieldSoundParams(other)->TerrFon.Day.Okt[3], 44);

  // SoundParams can hold a value of another type. The look-up must then report null and not treat
  // that value as a parameter set.
  other.SoundParams = 5;  // a record of another calculation is no noise parameter set
  EXPECT_EQ(FindFieldSoundParams(other), nullptr);
  // Asking for the parameters now yields a fresh default set; the 31 held before the foreign value
  // was stored does not come back.
  EXPECT_EQ(FieldSoundParams(other).Temperature, TSoundCalcParams{}.Temperature);
}

