/*
 * Decides whether two parameter sets match and gives access to the set stored inside a field. The
 * comparison is split into groups joined by a short-circuit and, so the first difference settles
 * it. Background bands get a tolerance, while the other compared members must be exactly equal.
 * The field keeps its parameters in a std::any, which the two accessors open by type.
 */
#include "noise/model/SoundCalcParams.h"

#include "core/Delone.h"

namespace {

// Background bands closer than this count as equal (they pass through text forms with three
// decimals).
constexpr double kFonBandTolerance = 0.001;

bool SameAir(const TSoundCalcParams& p1, const TSoundCalcParams& p2) {
  // Exact comparison of doubles: a temperature of 20 against 20.0001 already counts as different
  // air.
  return p1.SoundVelocity == p2.SoundVelocity && p1.Temperature == p2.Temperature &&
         p1.Humidity == p2.Humidity && p1.Pressure == p2.Pressure && p1.C2 == p2.C2 &&
         p1.TerrainG == p2.TerrainG;
}

bool SameSwitches(const TSoundCalcParams& p1, const TSoundCalcParams& p2) {
  return p1.UseHorDiffCut == p2.UseHorDiffCut && p1.UseNoShields == p2.UseNoShields &&
         p1.UseReflection == p2.UseReflection && p1.UseReliefReflection == p2.UseReliefReflection &&
         p1.UseDiffractionOnReflections == p2.UseDiffractionOnReflections && p1.UseFon == p2.UseFon &&
         p1.Use2025 == p2.Use2025 && p1.UseGOST56234 == p2.UseGOST56234 && p1.UseReliefG == p2.UseReliefG;
}

bool SameRadii(const TSoundCalcParams& p1, const TSoundCalcParams& p2) {
  return p1.Fon == p2.Fon && p1.ReflectionDepth == p2.ReflectionDepth &&
         p1.ReflectionRadius == p2.ReflectionRadius && p1.NoReflectionRadius == p2.NoReflectionRadius &&
         p1.NoShieldsRadius == p2.NoShieldsRadius && p1.RoomsCalcType == p2.RoomsCalcType;
}

bool SameBand(const TOktavArray& a, const TOktavArray& b) {
  // The limit is inclusive: 45.1234 against 45.123 differs by 0.0004 and passes, while 45.125
  // against 45.123 does not.
  return MaxOktavArrayDiff(a, b) <= kFonBandTolerance;
}

bool SameBackgrounds(const TSoundCalcParams& p1, const TSoundCalcParams& p2) {
  return SameBand(p1.TerrFon.Day.Okt, p2.TerrFon.Day.Okt) &&
         SameBand(p1.TerrFon.Night.Okt, p2.TerrFon.Night.Okt) &&
         SameBand(p1.FlatFon.Day.Okt, p2.FlatFon.Day.Okt) &&
         SameBand(p1.FlatFon.Night.Okt, p2.FlatFon.Night.Okt);
}

bool SameRest(const TSoundCalcParams& p1, const TSoundCalcParams& p2) {
  return p1.HorDiffCutVal == p2.HorDiffCutVal &&
         p1.ManualCreateComplexSounds == p2.ManualCreateComplexSounds &&
         p1.RoadPointsCutType == p2.RoadPointsCutType && p1.DoGrowMax == p2.DoGrowMax &&
         p1.RoomPressureDelta == p2.RoomPressureDelta;
}

}  // namespace

bool SoundCalcParamsEqual(const TSoundCalcParams& p1, const TSoundCalcParams& p2) {
  return SameAir(p1, p2) && SameSwitches(p1, p2) && SameRadii(p1, p2) && SameBackgrounds(p1, p2) &&
         SameRest(p1, p2);
}

TSoundCalcParams& FieldSoundParams(TDelone& field) {
  // The pointer form of any_cast yields null for an empty or differently typed content instead of
  // throwing. In that case emplace destroys whatever was held, so call this only where losing it
  // is acceptable.
  if (auto* params = std::any_cast<TSoundCalcParams>(&field.SoundParams)) return *params;
  return field.SoundParams.emplace<TSoundCalcParams>();
}

const TSoundCalcParams* FindFieldSoundParams(const TDelone& field) {
  // The pointer refers into the field itself and dangles once SoundParams is given new content or
  // the field is destroyed.
  return std::any_cast<TSoundCalcParams>(&field.SoundParams);
}
