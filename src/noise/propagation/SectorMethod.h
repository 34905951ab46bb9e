#pragma once
// The sector method of traffic lines in the simplified mode (RoadReduce, SectorMethod.cpp): the
// road's A-levels at its reference distance turned into the levels one
// road sector gives at a receiver by one of six models (ODM 218.2.013-2011 with or without the
// view angle, or 10 lg of a distance ratio), spread over the bands by the motor-road scale.

#include <vector>

#include "core/GeometryTypes.h"
#include "noise/model/SoundValues.h"
#include "noise/propagation/PointProtocol.h"

class TCalcContext;
class TExcelReport;
class TMicrofObj;
class TSoundObj;

// The geometry of a sector seen from a receiver R.
struct TSectorGeometry {
  // Length of the sector, m.
  double L = 0;
  // Distance from R to the line through the sector, m.
  double r = 0;
  // Distance from R to the sector itself, m.
  double s = 0;
  // Distance from the foot of the perpendicular from R to the sector (0 on it), m.
  double d0 = 0;
  // The angle under which R sees the sector, degrees (0..180).
  double phi = 0;
};

TSectorGeometry SectorGeometryFor(const TRoadSector& sector, const TXYZ& R);

// The distances along the sector the summation of the maximum level takes with the step x, m:
// model 2 from d0 in steps of x over the sector's length, models 1 and 3 from 0 over half of it;
// a single term when the sector is shorter than the step (or half of it), and for a step of 0 or
// less.
std::vector<double> SectorSumDistances(const TSectorGeometry& g, int ModelType, double x);

// The attenuation of the maximum level by summation along the sector, dB:
// 10 lg S(Ro) - 10 lg S(r), S(ρ) = Σ L / (ρ² + dᵢ²); 0 when that is not a number.
double SectorSumReduce(const TSectorGeometry& g, double Ro, int ModelType, double x);

// The A-levels one road sector of the line source gives at the point by the sector model
// ModelType (1..6) from the road's levels at its reference distance; empty for another model, for
// a sector without finite levels and outside the source's periods. Writes the sector's rows.
TDayNightVals RoadReduce(const TSoundObj& Snd, const TRoadSector& rsector, const TMicrofObj& Mic,
                         int ModelType, TCalcContext& Context);

// The sector's rows: its title with the sector's ends, and the levels V it gives at the point in
// the periods the point evaluates.
void WriteSectorHeader(TExcelReport& report, const TSoundObj& snd, const TRoadSector& sector);
void WriteSectorResult(TExcelReport& report, const TSoundObj& snd, TRowPeriods periods,
                       const TDayNightVals& V);
