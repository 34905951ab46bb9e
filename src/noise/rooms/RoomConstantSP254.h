#pragma once
// The acoustic characteristics of a room by SP 254.1325800.2016: the shape group of the room,
// its free volume less the objects standing in it, the mean free path of sound rays
// (formula (4)), the energy attenuation of sound in air at 2000 to 8000 Hz (table 4), screens in
// the room as absorbing surfaces (formula (41)), the mean absorption coefficient of the surfaces
// computed (formula (3)) or taken by kind of room (table 3), corrected for the air (formula (5)),
// the acoustic constant (formula (6)) and k (table 5), stored in the room's SoundProps.

#include <array>

#include "noise/model/SoundValues.h"

class TSoundCommander;
class TRoom;

// A row of table 3: mean absorption coefficients α0 by kind of room.
struct TAlfaMeanRow {
  int Index;
  const char* Name;
  TOktavArray Values;
};

// Table 3; row 0 stands for the coefficients computed from the surfaces. The rows' order is
// their index.
extern const std::array<TAlfaMeanRow, 4> AlfaMeanList;

// An entry of table 4: the energy attenuation constant m of sound in air, 1/m, at 2000, 4000
// and 8000 Hz for a temperature and a relative humidity.
struct TSP254AirAttenuation {
  double Temperature;
  double Humidity;
  std::array<double, 3> m;
};
inline constexpr int kSP254TemperatureRows = 3;
inline constexpr int kSP254HumidityEntries = 5;
// Rows of 10, 20 and 30 °C, each with the entries of 10, 20, 40, 60 and 80 %.
extern const std::array<std::array<TSP254AirAttenuation, kSP254HumidityEntries>, kSP254TemperatureRows>
    SP254AirAttenuationTable;

// m, 1/m, at temperature t (°C) and relative humidity (%) for the band octave (6 2000 Hz,
// 7 4000 Hz, 8 8000 Hz): linear between the table's rows and entries, the nearest row or entry
// outside them; 0 for any other band.
double GetSP254AirAttenuation(double t, double humidity, int octave);
// m along the humidity entries of one temperature row (0 10 °C, 1 20 °C, 2 30 °C).
double GetSP254AirAttenuationRow(int temperatureRow, double humidity, int octave);

// Formula (5): the mean absorption coefficient of a room whose surfaces absorb alfa0, with the
// air's share over ml = m·l̄: alfa0 + (1 - alfa0)·ml below 0.2, else 1 - (1 - alfa0)·e^(-ml).
double SP254AlfaWithAir(double alfa0, double ml);

// Computes and stores the room's characteristics by this method and returns B. While both
// protocol switches are set the rows go to the report of the commander's world. Writes the room:
// call it before the room's points are calculated, never from a task.
TOktavArray CalcBpomSP254(TSoundCommander& commander, TRoom& r);
