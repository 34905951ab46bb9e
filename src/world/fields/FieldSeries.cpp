/*
 * Lays out a noise field's series names by position, one period builder run for day and night, and
 * derives units from the same positions.
 */
#include "world/fields/FieldSeries.h"

namespace {

constexpr const char* kOctaveNames[9] = {"31.5 Гц", "63 Гц",   "125 Гц",  "250 Гц", "500 Гц",
                                         "1000 Гц", "2000 Гц", "4000 Гц", "8000 Гц"};

// Appends 11 names, so the second call starts at index kNightSeriesStart; the order must match the
// header's offsets.
void AppendPeriod(std::vector<std::string>& names, const std::string& period) {
  names.push_back("Эквивалентный " + period);
  names.push_back("Максимальный " + period);
  for (const char* octave : kOctaveNames) names.push_back(std::string(octave) + " " + period);
}

}  // namespace

std::vector<std::string> StandardFieldSeriesNames() {
  std::vector<std::string> names;
  names.reserve(kNoiseSeriesCount);
  AppendPeriod(names, "(день)");
  AppendPeriod(names, "(ночь)");
  names.push_back("Risk");
  return names;
}

std::vector<std::string> NoiseFieldSeriesNames() {
  std::vector<std::string> names = StandardFieldSeriesNames();
  names[kLastNoiseSeries] = "Lden";
  return names;
}

std::string FieldSeriesUnit(int dataFieldType, int series, const std::string& name) {
  if (dataFieldType != kFieldNoise && dataFieldType != kFieldNoiseInRoom) return {};
  if (series < 0 || series >= kNoiseSeriesCount) return {};
  if (series == kLastNoiseSeries) return name == "Lden" ? "дБ(А)" : "";
  // Series 12 gives 1, a level; 13 gives 2, an octave. Series 22 would give 0, so it is handled
  // before.
  return series % kNightSeriesStart < kOctaveSeriesOffset ? "дБ(А)" : "дБ";
}
