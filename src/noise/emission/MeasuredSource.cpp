// The emission model of measured sources (every kind but ventilation systems and transport
// flows): sound power given directly is brought to octave sound power; levels measured at the
// reference distance d are converted into power over a measurement surface: for a point source
// the box of GOST R ISO 3744-2013 formulas (9) to (11) around its envelope or, far from it, a
// sphere part of its solid angle; for a line source power per metre; for an area source power
// per m² by the surface at d around its outline.

#include <cmath>
#include <exception>
#include <stdexcept>

#include "core/Offsets.h"
#include "core/PointLists.h"
#include "core/Triangulation.h"
#include "noise/emission/EmissionProtocol.h"
#include "noise/emission/MeasuredSource.h"
#include "noise/emission/SourcePower.h"
#include "noise/model/InitialSoundVals.h"
#include "noise/model/SoundObj.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

namespace {

constexpr int kWorksDayAndNight = 0;
constexpr int kWorksByDay = 1;
constexpr int kWorksByNight = 2;

// Solid angles above which GOST R ISO 3744-2013 takes the box over a reflecting plane by formula
// (9) (more than a half space), by formula (10) (one plane), else by formula (11) (two planes).
constexpr double kHalfSpaceTeta = 6;
constexpr double kQuarterSpaceTeta = 3;

// Line-source equations (TSoundObj::LineLwEquation): a finite line seen from d, an infinite one.
constexpr int kFiniteLineEquation = 0;
constexpr int kInfiniteLineEquation = 1;

// K of a point source: the box at d around its envelope while d is at most twice one of its
// sizes, else the sphere part of its solid angle.
void PointSourceCorrection(const TInitialSoundVals& data, TMeasuredPower& work) {
  const double d = data.Ro;
  const double l1 = data.SrcLength, l2 = data.SrcWidth, l3 = data.SrcHeight;
  const double W = data.Teta;
  work.d = d;
  if (d <= 2 * l1 || d <= 2 * l2 || d <= 2 * l3) {
    work.Surface = TMeasurementSurface::Box;
    if (W > kHalfSpaceTeta) {
      work.BoxFormula = 9;
      const double a = 0.5 * l1 + d, b = 0.5 * l2 + d, c = l3 + d;
      work.S = 4 * (a * b + a * c + b * c);
    } else if (W > kQuarterSpaceTeta) {
      work.BoxFormula = 10;
      const double a = 0.5 * l2 + 0.5 * d, b = 0.5 * l1 + d, c = l3 + d;
      work.S = 2 * (2 * a * b + 2 * a * c + b * c);
    } else {
      work.BoxFormula = 11;
      const double a = 0.5 * l1 + 0.5 * d, b = 0.5 * l2 + 0.5 * d, c = l3 + d;
      work.S = 2 * (2 * a * b + a * c + b * c);
    }
    work.K = work.S > 0 ? 10 * std::log10(work.S) : 0;
  } else {
    work.Surface = TMeasurementSurface::Sphere;
    work.K = 20 * std::log10(d) + 10 * std::log10(W);
  }
  work.Kmax = work.K;
}

// Kmax of a line or area source: that of a point source at d when its maximum is taken from the
// nearest point, else K.
double ExtendedSourceKmax(const TInitialSoundVals& data, const TMeasuredPower& work) {
  if (data.isMaxFromNearestPoint) return 20 * std::log10(work.d) + 10 * std::log10(data.Teta);
  return work.K;
}

// K per metre of a line source; a line measured at no distance counts as measured at 1 m.
void LineSourceCorrection(TInitialSoundVals& data, TMeasuredPower& work) {
  const TPolyLineBody* line = data.Owner->LineGeometry();
  if (line == nullptr) throw std::runtime_error("a line source without its polyline");
  if (data.Ro == 0) data.Ro = 1;
  work.Surface = TMeasurementSurface::Line;
  work.d = data.Ro;
  work.LineLength = line->LineLength;
  const double d = work.d, l = work.LineLength;
  switch (data.Owner->LineLwEquation) {
    case kFiniteLineEquation:
      work.K = 10 * std::log10(d) + 8 - 10 * std::log10(2 * std::atan(l / (2 * d)));
      break;
    case kInfiniteLineEquation:
      work.K = 10 * std::log10(d) + 3;
      break;
    default:
      // No other conversion is defined: the levels are taken as power per metre.
      work.K = 0;
      break;
  }
  work.Kmax = ExtendedSourceKmax(data, work);
}

// K per m² of an area source: the surface Sd at d around the outline over the area S. The record
// takes the area's extents as its sizes.
void AreaSourceCorrection(TInitialSoundVals& data, TMeasuredPower& work) {
  TPolygonBody* area = data.Owner->AreaGeometry();
  if (area == nullptr) throw std::runtime_error("an area source without its polygon");
  data.SrcLength = area->BoundBox[1].x - area->BoundBox[0].x;
  data.SrcWidth = area->BoundBox[1].y - area->BoundBox[0].y;
  data.SrcHeight = area->BoundBox[1].z - area->BoundBox[0].z;
  work.Surface = TMeasurementSurface::Area;
  work.d = data.Ro;
  area->GetPerimeter();
  TAXYZ outline = area->Perimeter;
  if (!IsPolygonCCW3D(outline)) ReversePoints(outline);
  // The right-hand side of a counter-clockwise outline is its outside.
  work.Sd = PolygonArea(OffsetPolyline(outline, work.d, false));
  work.S = area->Surface;
  work.K = work.S > 0 && work.Sd > 0 ? 10 * std::log10(work.Sd / work.S) : 0;
  work.Kmax = ExtendedSourceKmax(data, work);
}

// Power spectrum of levels given at a distance (steps 5 to 8 of the model).
TSoundVals SpectrumFromLevels(TInitialSoundVals& data, TMeasuredPower& work) {
  switch (data.Owner->GeomTip) {
    case kSoundPoint: PointSourceCorrection(data, work); break;
    case kSoundLine: LineSourceCorrection(data, work); break;
    case kSoundArea: AreaSourceCorrection(data, work); break;
    default: throw std::runtime_error("an unknown source geometry");
  }
  TSoundVals c;
  c.Clear();
  if (data.isOktav) {
    // c.MaxLa stays the given maximum level.
    c.Assign(data.SoundVals);
    c.PlusToOktNoZero(work.K);
    if (data.isAkorr) c.MinusA();
    c.KillMinuses();
    c.CalcLa();
    data.MaxSpectr.AssignSame(c);
    return c;
  }
  // One A-level spread over the bands by the correction scale.
  c.PlusToOkt(data.SoundVals.La);
  c.PlusToOktNoZero(work.K);
  c.PlusToOktNoZero(data.KorrScale.Scale);
  c.KillMinuses();
  c.CalcLa();
  data.SoundVals.GrowMax(data.SoundVals.La);
  for (TSoundVals* maxPeriod : {&data.MaxSpectr.Day, &data.MaxSpectr.Night}) {
    maxPeriod->PlusToOkt(data.SoundVals.MaxLa);
    maxPeriod->PlusToOkt(work.Kmax);
    maxPeriod->PlusToOktNoZero(data.KorrScale.Scale);
    maxPeriod->KillMinuses();
    maxPeriod->CalcLa();
  }
  return c;
}

// Power spectrum of power given directly (step 9 of the model).
TSoundVals SpectrumFromPower(TInitialSoundVals& data) {
  TSoundVals c;
  c.Clear();
  if (data.isOktav) {
    c.Assign(data.SoundVals);
    // A-weighted octave power; plain octave power is taken with the La and MaxLa given.
    if (data.isAkorr) {
      c.MinusA();
      c.KillMinuses();
      c.CalcLa();
    }
  } else {
    c.PlusToOkt(data.SoundVals.La);
    c.PlusToOktNoZero(data.KorrScale.Scale);
    c.CalcLa();
  }
  data.MaxSpectr.AssignSame(c);
  return c;
}

TDayNightVals ByOperatingPeriods(TSoundVals& c, TDayNightVals& MaxSpectr, int TimeTip) {
  TDayNightVals result;
  result.Clear();
  switch (TimeTip) {
    case kWorksDayAndNight:
      result.Day.Assign(c);
      result.Night.Assign(c);
      break;
    case kWorksByDay:
      result.Day.Assign(c);
      MaxSpectr.Night.Clear();
      break;
    case kWorksByNight:
      result.Night.Assign(c);
      MaxSpectr.Day.Clear();
      break;
    default:
      break;
  }
  return result;
}

}  // namespace

TDayNightVals GetSimpleLw(TInitialSoundVals& data) {
  TDayNightVals result;
  result.Clear();
  TMeasuredPower work;
  if (data.Owner == nullptr) throw std::logic_error("initial data without its source");
  // A single level at a distance: the maximum is at least the equivalent level, and is the
  // equivalent level itself for constant noise.
  if (data.isLp && !data.isOktav) {
    data.SoundVals.GrowMax(data.SoundVals.La);
    if (!data.isPulse) data.SoundVals.MaxLa = data.SoundVals.La;
  }
  TSoundVals c = data.isLp ? SpectrumFromLevels(data, work) : SpectrumFromPower(data);
  // An assigned period is never marked empty, even with all its bands at 0.
  c.isempty = false;
  c.KillMinuses();
  data.MaxSpectr.KillMinuses();
  result = ByOperatingPeriods(c, data.MaxSpectr, data.TimeTip);
  WriteProtocolRows(EmissionProtocol(data, false),
                    [&](TExcelReport& report) { WriteMeasuredSourceRows(report, data, work); });
  return result;
}
