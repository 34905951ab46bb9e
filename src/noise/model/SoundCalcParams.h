#pragma once
// The calculation parameters of a world (the commander's SoundParams): air conditions, ground,
// screening, reflections, backgrounds, the splitting of line sources and the cuts that leave
// sources out of a point's calculation. A calculated field keeps a copy (FieldSoundParams) and
// compares it with SoundCalcParamsEqual to tell whether it was made with the current parameters.

#include <cstdint>

#include "noise/model/SoundValues.h"

class TDelone;

// Cut types of line sources (TSoundCalcParams::RoadPointsCutType).
constexpr int kCutBySectors = 0;         // the sectors seen from the receiver (GOST 31295)
constexpr int kCutFromSegmentStart = 1;  // from each segment's start, pieces by distance
constexpr int kCutFromNearestPoint = 2;  // from the receiver's foot point
constexpr int kCutRegular = 3;           // pieces of RegularRoadPointsLength

struct TSoundCalcParams {
  // Speed of sound, m/s.
  double SoundVelocity = 340;
  // Air temperature, °C.
  double Temperature = 20;
  // Relative humidity, %.
  double Humidity = 70;
  // Air pressure, kPa.
  double Pressure = 101.325;
  // The constant C2 of GOST 31295.
  double C2 = 20;
  // Ground factor G (0..1) of the territory.
  double TerrainG = 0;
  // Horizontal diffraction paths are cut by the ratio HorDiffCutVal.
  bool UseHorDiffCut = true;
  // Ratio of horizontal to vertical path length beyond which horizontal diffraction is cut.
  double HorDiffCutVal = 8;
  // Sound passing around the ends of screens is counted.
  bool UseNoShields = true;
  // Reflected sound (image sources) is counted.
  bool UseReflection = true;
  // Reflections from inclined relief faces are counted.
  bool UseReliefReflection = false;
  // Diffraction is applied to image sources.
  bool UseDiffractionOnReflections = true;
  // Background levels are added to results.
  bool UseFon = false;
  // Single background value, kept and saved.
  double Fon = 0;
  // Default backgrounds for points on the territory and in rooms; empty sets at first.
  TDayNightVals TerrFon = EmptyDayNight();
  TDayNightVals FlatFon = EmptyDayNight();
  // Order of reflections followed.
  std::uint8_t ReflectionDepth = 1;
  // Kept and saved.
  double ReflectionRadius = 0;
  // Radius within which reflections are ignored, m.
  double NoReflectionRadius = 0.2;
  // Radius within which passages around screens are counted, m.
  double NoShieldsRadius = 11;
  // Kind of room calculation, kept and saved.
  int RoomsCalcType = 0;
  // Screen attenuation is limited to 20/25 dB.
  bool Use2025 = true;
  // Corrections of GOST 56234.3 are applied, and applied strictly.
  bool UseGOST56234 = true;
  bool UseStrictGOST56234 = true;
  // Points take their ground factor from the relief.
  bool UseReliefG = false;
  // Composite sources of openings are made only by hand.
  bool ManualCreateComplexSounds = false;
  // Splitting of line sources into equivalent points, 0..3; 0 is GOST 31295 with visibility
  // sectors, 3 cuts segments of RegularRoadPointsLength.
  int RoadPointsCutType = 0;
  // Segment length of splitting method 3, m.
  double RegularRoadPointsLength = 10;
  // A point's summation keeps the larger MaxLa instead of energy-adding the MaxLa values.
  bool DoGrowMax = false;
  // Level difference, dBA, below which an air-to-room composite source is switched off.
  double RoomPressureDelta = 30;
  // Simplified propagation and its kind (0..6).
  bool DoSimpleCalc = false;
  int SimpleType = 0;
  // Sources whose largest sound power is 0 or less take part.
  bool UseZeroSounds = false;
  // A day-only point leaves out night-only sources and a night-only point day-only ones.
  bool UseTimeTipKill = true;
  // Kept; no calculation reads it.
  bool UseOptimization = false;
  // Sources farther than this are left out; active above 0, m.
  double DistanceUpLimit = -1;
  // A source is cut when the point's running maximum exceeds its estimate by more than this;
  // active above 0, dBA.
  double LmaxDiff = -1;
  // Kept and saved.
  double LmaxDiffForRep = -1;
  // Sources whose largest sound power does not exceed this are left out; active above 0.
  double LwMinimum = -1;

 private:
  static TDayNightVals EmptyDayNight() {
    TDayNightVals empty;
    empty.Clear();
    return empty;
  }
};

// Whether two parameter sets give the same calculation: the parameters that shape a result
// match (background bands within 0.001 dB); the cuts, the simplified mode and the kept-only
// fields take no part.
bool SoundCalcParamsEqual(const TSoundCalcParams& p1, const TSoundCalcParams& p2);

// The parameters a field's noise values were calculated with; a field that holds none yet (or
// the record of another calculation) is given the default record.
TSoundCalcParams& FieldSoundParams(TDelone& field);
// The same without giving any: none when the field holds no noise parameters.
const TSoundCalcParams* FindFieldSoundParams(const TDelone& field);
