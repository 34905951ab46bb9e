#pragma once
// The kinds of calculated fields (TDelone::DataFieldType) and their value series: the 23 standard
// series of a noise field and the names a calculation gives a field whose series do not fit what
// it writes.

#include <string>
#include <vector>

// Field kinds: noise, air dispersion, EMI, and noise over the floor of a room (calculated as
// noise).
inline constexpr int kFieldNoise = 0;
inline constexpr int kFieldAirDispersion = 1;
inline constexpr int kFieldEmi = 2;
inline constexpr int kFieldNoiseInRoom = 3;

// Series 0 .. 22 of a noise field: day equivalent and maximum levels and the nine day octave
// levels, the same for the night, then the last series.
inline constexpr int kNoiseSeriesCount = 23;
inline constexpr int kNightSeriesStart = 11;
inline constexpr int kOctaveSeriesOffset = 2;
inline constexpr int kLastNoiseSeries = 22;

// The 23 standard names, the last "Risk".
std::vector<std::string> StandardFieldSeriesNames();
// The names a noise calculation gives: the standard ones with the last "Lden".
std::vector<std::string> NoiseFieldSeriesNames();
// The unit of a series of a field of that kind, by its position and name: "дБ(А)" for the sound
// levels of a noise field (equivalent, maximum and the last series when it is "Lden"), "дБ" for
// its octave levels; empty where the program has none to tell (other kinds, other series).
std::string FieldSeriesUnit(int dataFieldType, int series, const std::string& name);
