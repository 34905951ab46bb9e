// The quick free-field estimate of a source at a calculation point: how far the source is and how
// loud its maximum can be there without ground, screening or air absorption. A point summation
// drops the sources beyond its distance limit by it, adds the rest nearest first and stops
// propagating a source whose estimate lies too far below the levels already summed.

#include "noise/propagation/QuickEstimate.h"

#include <cmath>
#include <stdexcept>

#include "core/VectorMath.h"
#include "noise/model/CalcContext.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/AreaSplitting.h"
#include "noise/propagation/LineSplitting.h"
#include "noise/propagation/PointPropagation.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

namespace {

// The losses of the estimate add this to the spherical spreading of a point, dB.
constexpr double kPointLossTerm = 5;
// That of one equivalent point of a line, dB.
constexpr double kLinePieceLossTerm = 11;
// A transport flow's levels at Ro fall by 10 lg(d / Ro) and this is added back, dB.
constexpr double kTransportLossTerm = -8;

// The solid angle the estimate takes: the source's own; full space when it gives none.
double EstimateTeta(const TSoundObj& snd) {
  const double Teta = snd.InitialData.Teta;
  return Teta > 0 ? Teta : kFourPi;
}

// 20 lg d - 10 lg(4π / Teta) + term: spherical spreading from a point radiating into Teta.
double SpreadingLoss(const TSoundObj& snd, double d, double term) {
  return 20 * std::log10(d) - 10 * std::log10(kFourPi / EstimateTeta(snd)) + term;
}

// The same from a source of the size (length or area) whose power is per unit of it: less
// 10 lg(size). A size of 0 radiates nothing, and the estimate comes out 0.
double SpreadingLoss(const TSoundObj& snd, double d, double size, double term) {
  return SpreadingLoss(snd, d, term) - 10 * std::log10(size);
}

// 10 lg(d / Ro) - 8: a transport flow's levels at Ro carried to d.
double TransportLoss(const TSoundObj& snd, double d) {
  return 10 * std::log10(d / snd.InitialData.Ro) + kTransportLossTerm;
}

bool IsTransport(const TSoundObj& snd) {
  return snd.InitialData.SoundTip == kSoundTipTransport;
}

double LineLength(const TSoundObj& snd) {
  const TPolyLineBody* line = snd.LineGeometry();
  return line != nullptr ? line->LineLength : 0;
}

double AreaSurface(const TSoundObj& snd) {
  const TPolygonBody* area = snd.AreaGeometry();
  return area != nullptr ? area->Surface : 0;
}

// The loss of the source's maximum level over d metres by its kind.
double EstimateLoss(const TSoundObj& snd, double d) {
  // On the source nothing is lost.
  if (d == 0) return 0;
  switch (snd.GeomTip) {
    case kSoundPoint: return SpreadingLoss(snd, d, kPointLossTerm);
    case kSoundLine:
      return IsTransport(snd) ? TransportLoss(snd, d) : SpreadingLoss(snd, d, LineLength(snd), kPointLossTerm);
    case kSoundArea: return SpreadingLoss(snd, d, AreaSurface(snd), kPointLossTerm);
    default: throw std::runtime_error("a source of no known geometry");
  }
}

// A level less the loss, never below 0; a loss that is not a number leaves no estimate (-1).
double EstimatedLevel(double level, double loss) {
  const double estimate = level - loss;
  if (std::isnan(estimate)) return -1;
  return estimate < 0 ? 0 : estimate;
}

double NearestAreaPoint(const TSoundObj& snd, const TXYZ& micPoint) {
  const TPolygonBody* area = snd.AreaGeometry();
  if (area == nullptr) return -1;
  double nearest = -1;
  for (const TSurfacePoint& point : SplitAreaToPoints(AreaSourceOutline(snd, *area), micPoint, area->Surface)) {
    const double d = Distance3D(micPoint, point.p);
    if (nearest < 0 || d < nearest) nearest = d;
  }
  return nearest;
}

}  // namespace

double GetMinimumDistanceToPoint(const TSoundObj& Snd, const TXYZ& micPoint) {
  double d = -1;
  switch (Snd.GeomTip) {
    case kSoundPoint:
      if (const TMyVertex* vertex = Snd.PointGeometry()) d = Distance3D(vertex->pnt, micPoint);
      break;
    case kSoundLine: {
      const TLineSourcePolyline line = LineSourcePolyline(Snd);
      d = DistToShiftedPolyline(line.Points, micPoint, line.Offset);
      break;
    }
    case kSoundArea: d = NearestAreaPoint(Snd, micPoint); break;
    default: break;
  }
  return std::isfinite(d) ? d : -1;
}

void GetLossToTarget(const TSoundObj& Snd, const TXYZ& targetP, TCalcContext& Context) {
  TSoundCalcState& state = Context.State(Snd);
  state.DistToTarget = -1;
  state.LpDayToTarget = -1;
  state.LpNightToTarget = -1;
  const double d = GetMinimumDistanceToPoint(Snd, targetP);
  state.DistToTarget = d;
  if (d < 0) return;
  const double A = EstimateLoss(Snd, d);
  // A transport flow's maxima are those of its traffic, not of its power.
  const bool transport = IsTransport(Snd);
  state.LpDayToTarget = EstimatedLevel(transport ? Snd.InitialData.Road.Lmax : Snd.Lw.Day.MaxLa, A);
  state.LpNightToTarget = EstimatedLevel(transport ? Snd.InitialData.Road.LmaxNight : Snd.Lw.Night.MaxLa, A);
}

void RoadLossToTarget(const TSoundObj& Snd, const TXYZ& /*targetP*/, const TLinePoint& LinePoint,
                      double& DayLoss, double& NightLoss, TCalcContext& Context) {
  DayLoss = -1;
  NightLoss = -1;
  TSoundCalcState& state = Context.State(Snd);
  const double d = LinePoint.DistToMic;
  state.DistToTarget = d;
  double A = 0;
  if (d != 0)
    A = IsTransport(Snd) ? TransportLoss(Snd, d) : SpreadingLoss(Snd, d, LineLength(Snd), kLinePieceLossTerm);
  // The power's maxima, also for a transport flow.
  state.LpDayToTarget = EstimatedLevel(Snd.Lw.Day.MaxLa, A);
  state.LpNightToTarget = EstimatedLevel(Snd.Lw.Night.MaxLa, A);
}
