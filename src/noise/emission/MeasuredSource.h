#pragma once
// The work values of the measured-source model (MeasuredSource.cpp) that its protocol rows
// (MeasuredSourceProtocol.cpp) show: how the given levels became power.

#include "noise/model/SoundValues.h"

class TExcelReport;
struct TInitialSoundVals;

// The measurement surface of levels given at a distance.
enum class TMeasurementSurface {
  None,    // sound power was given
  Box,     // GOST R ISO 3744-2013 box at d around the point source's envelope
  Sphere,  // a sphere part of the solid angle, far from the point source
  Line,    // per metre of a line source
  Area,    // per m² of an area source, by the outline offset by d
};

struct TMeasuredPower {
  TMeasurementSurface Surface = TMeasurementSurface::None;
  // The formula of the box: 9, 10 or 11 of GOST R ISO 3744-2013.
  int BoxFormula = 0;
  // Correction from the given level to power, and for the maximum sound, dB.
  double K = 0;
  double Kmax = 0;
  // The box surface, or the area of an area source, and the surface at d around it, m².
  double S = 0;
  double Sd = 0;
  // The reference distance and a line source's length, m.
  double d = 0;
  double LineLength = 0;
};

// The rows of the measured-source model, in the order the calculation goes: header, given values,
// measurement surface, power, spectral conversion. Raises on a failure of the spreadsheet.
void WriteMeasuredSourceRows(TExcelReport& report, const TInitialSoundVals& data, const TMeasuredPower& work);
