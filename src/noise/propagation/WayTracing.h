#pragma once
// The tracing of a sound's way in the world: what a way's record (SoundPath.h) holds is read from
// the source, the calculation point and the world here, stage by stage as the computation of its
// terms (WayLevels.h) reaches each stage — the source's power and piece, the receiver's periods
// and background, the leg with the source's directivity towards it, the obstacles (TraceTo) with
// the screens round them, the ground under the way (the relief's factors), the forest along it,
// the reflections and, for each image, its faces, its last leg and its re-reflections.

#include "core/GeometryTypes.h"
#include "noise/propagation/SoundPath.h"
#include "noise/propagation/WayLevels.h"
#include "world/queries/ReflectionResult.h"

class TCalcContext;
class TMicrofObj;
class TSoundObj;
class TWorld;
struct TSoundCalcParams;
struct TSoundCalcState;

// The piece the calculation's record of the source holds (its line piece or area part), with the
// driveway's speed and traffic and a motor road's gradient correction; nothing for a point source.
TWayPiece PieceOf(const TSoundObj& Snd, const TSoundCalcState& state);
// What the terms read of the source, its piece from the calculation's record of it.
TWaySource WaySourceOf(const TSoundObj& Snd, const TSoundCalcState& state);
void SetWaySource(const TSoundObj& Snd, const TSoundCalcState& state, TWaySource& source);
// What the terms read of the calculation point.
TWayReceiver WayReceiverOf(const TMicrofObj& Mic);

// The source's directivity index towards a way leaving `from` towards `to` along its main
// `direction`, with the angle between them (degrees) into `angle`; zeros and no angle without a
// main direction.
TOktavArray DirectivityIndex(const TSoundObj& Snd, const TXYZ& direction, const TXYZ& from, const TXYZ& to,
                             double& angle);
// The distance of a point from the plane of a reflection's face (through its reflection point).
double DistanceToFacePlane(const TXYZ& point, const TReflectionResult& reflection);
// The world of a source that is propagated; raises when the source belongs to none.
const TWorld& PropagationWorld(const TSoundObj& Snd);

// Traces the ways of one source to one calculation point in the world. The working values it
// keeps (the trace, the solid angle) go into the calculation's record of the source.
class TWorldWayTracer final : public IWayTracer {
 public:
  TWorldWayTracer(const TSoundObj& Snd, const TMicrofObj& Mic, TCalcContext& Context);

  // The start of the way from the point P of the source into `way`, a way not traced yet: the
  // source's and the receiver's data, the leg and the source's directivity towards the receiver.
  void StartWay(const TXYZ& P, TSoundWay& way);
  // The image of the chain of reflections, not traced yet.
  static TImageWay ImageOf(TReflectionResultArray chain);

  void TraceObstacles(TSoundWay& way) override;
  void TraceReflections(TSoundWay& way) override;
  void TraceImage(TImageWay& image) override;
  void TraceLastLeg(TImageWay& image) override;
  void TraceReReflections(TImageWay& image) override;

 private:
  bool Accepted(const TXYZ& P, const TReflectionResult& reflection) const;
  TGroundRegions StraightGround(const TXYZ& from, double Gs) const;
  TGroundRegions MirrorGround(const TImageWay& image) const;

  const TSoundObj& snd_;
  const TMicrofObj& mic_;
  TCalcContext& context_;
  const TWorld& world_;
  const TSoundCalcParams& params_;
  TSoundCalcState& state_;
};
