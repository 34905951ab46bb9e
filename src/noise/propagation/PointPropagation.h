#pragma once
// The propagation of one point of a source to one calculation point outdoors (ISOAirReduce,
// PointPropagation.cpp) and what it shares with its image sources (ISOMirrorAirReduce,
// ImageSources.cpp): the source's directivity towards a path and the holding of the detail rows
// while a calculation point asks for a short protocol.

#include <numbers>
#include <string>

#include "core/GeometryTypes.h"
#include "noise/model/SoundValues.h"
#include "noise/propagation/SoundPath.h"
#include "world/queries/ReflectionResult.h"

class TCalcContext;
class TMicrofObj;
class TSoundObj;
class TWorld;
struct TPointTerms;
struct TPropagationState;
struct TSoundCalcState;

// The solid angle of full space, sr.
inline constexpr double kFourPi = 4 * std::numbers::pi;

// Turns the calculation's detail rows off for its lifetime when `active`, then puts them back as
// they were (also when the calculation ends early or fails).
class TDetailRowsOff {
 public:
  TDetailRowsOff(TCalcContext& context, bool active);
  ~TDetailRowsOff();
  TDetailRowsOff(const TDetailRowsOff&) = delete;
  TDetailRowsOff& operator=(const TDetailRowsOff&) = delete;

 private:
  TCalcContext& context_;
  bool active_;
  bool was_;
};

// The directivity of the source for a path leaving `from` towards `to`, with the solid angle Teta.
TDirectivityTerms SourceDirectivity(const TSoundObj& Snd, double Teta, const TXYZ& from, const TXYZ& to);

// The same with the main direction `direction` instead of the source's own (an equivalent point of
// a line radiates along its piece).
TDirectivityTerms SourceDirectivity(const TSoundObj& Snd, const TXYZ& direction, double Teta,
                                    const TXYZ& from, const TXYZ& to);

// The power an equivalent point stands for (ISO 9613-2 clause 4), added to the working levels L
// and the levels of the maximum sound M: a line piece's 10 lg of its length (a driveway's mean
// power of its traffic instead) with a motor road's gradient correction, an area part's 10 lg of
// its area; M takes the piece term unless the maximum comes from the nearest point. The piece is
// the one the calculation's record of the source holds; a point source keeps its power. terms
// takes what the protocol shows of this step.
void AddEquivalentPointPower(const TSoundObj& Snd, const TSoundCalcState& state, TDayNightVals& L,
                             TDayNightVals& M, TPointTerms& terms);

// Geometric divergence over a path of d metres, ISO 9613-2 formula (7); none over no distance.
double GeometricDivergence(double d);
// Air absorption per band over a path of d metres, ISO 9613-2 formula (8).
TOktavArray AirAbsorption(const TPropagationState& air, double d);
// The distance of a point from the plane of a reflection's face (through its reflection point).
double DistanceToFacePlane(const TXYZ& point, const TReflectionResult& reflection);
// The world of a source that is propagated; raises when the source belongs to none.
const TWorld& PropagationWorld(const TSoundObj& Snd);

// The levels at the calculation point of the point P of the source (its own point or one of its
// equivalent points, whose piece the context holds), named Name in the protocol: directivity,
// divergence, air absorption, the two early cuts (RejectReason 2 below the background, 4 below
// the point's running maximum), ground, screening, foliage and image sources, in the order of
// ISO 9613-2.
void ISOAirReduce(const TSoundObj& Snd, TDayNightVals& Result, const TXYZ& P, const TMicrofObj& Mic,
                  const std::string& Name, TCalcContext& Context);
