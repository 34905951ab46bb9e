// The tracing of a sound's way in the world, stage by stage.

#include "noise/propagation/WayTracing.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "core/Angles.h"
#include "core/VectorMath.h"
#include "noise/model/CalcContext.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/GroundAttenuation.h"
#include "noise/propagation/PathTracing.h"
#include "noise/propagation/PiecePower.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Wall.h"
#include "world/queries/IndexedReflections.h"
#include "world/queries/WorldQueries.h"

namespace {

// The stored reflection coefficients of a surface.
const TSoundKoef& Coefficients(const TWallProps& props) {
  return props.SoundProps.Reflection.Koef;
}

// The reflection coefficient per band of one reflection, and whether it is given per band. The
// relief reflects by its ground factor when the parameters take G from the relief; a facade
// wall by its own record; a screen's right side (the current reflection only) by the record of
// its back side; any other surface by its body's record.
TOktavArray ReflectionCoefficient(const TReflectionResult& reflection, bool useReliefG, bool backSide,
                                  bool& octave) {
  const TBody& body = *reflection.RefBody;
  TOktavArray r{};
  if (useReliefG && body.BodyTip == kBodyRelief) {
    r.fill(1 - reflection.RefFace->Gval);
    octave = true;
    return r;
  }
  const TSoundKoef* koef = &Coefficients(body.GlobalWallProps);
  if (reflection.RefWall != nullptr)
    koef = &Coefficients(reflection.RefWall->Props);
  else if (backSide && body.BodyTip == kBodyScreen && body.IsRightFace(reflection.RefFace))
    koef = &Coefficients(body.ShieldBackSideProps);
  octave = koef->isOktav;
  return koef->OktavVals;
}

// The screens of a trace that reports obstacles, with e measured as the rules' screening takes it.
TScreens ScreensOf(TTraceResult& trace, bool barrier) {
  return MeasureScreens(trace, barrier ? TEdgeDistance::AlongPath : TEdgeDistance::Straight);
}

}  // namespace

TWayPiece PieceOf(const TSoundObj& Snd, const TSoundCalcState& state) {
  TWayPiece piece;
  const TInitialSoundVals& data = Snd.InitialData;
  if (Snd.GeomTip == kSoundLine) {
    piece.Length = state.LinePoint.Length;
    if (IsDriveway(data)) {
      piece.Driveway = true;
      piece.Speed = DrivewaySpeed(data.Road);
      piece.Na = data.Road.Na;
      piece.NaNight = data.Road.NaNight;
    } else if (data.SoundTip == kSoundTipTransport && data.Road.RoadTip == kRoadTipMotorway && data.Road.CalcLa) {
      piece.Gradient = true;
      piece.Slope = SlopePercent(state.LinePoint.pBeg, state.LinePoint.pEnd);
      piece.GradientTerm = data.Road.FindDUklon(piece.Slope);
    }
  } else if (Snd.GeomTip == kSoundArea) {
    piece.Area = state.SurfacePoint.S;
  }
  return piece;
}

void SetWaySource(const TSoundObj& Snd, const TSoundCalcState& state, TWaySource& source) {
  source.GeomTip = Snd.GeomTip;
  source.TimeTip = Snd.InitialData.TimeTip;
  source.MaxFromNearestPoint = Snd.InitialData.isMaxFromNearestPoint;
  source.Lw = Snd.Lw;
  source.MaxSpectr = Snd.InitialData.MaxSpectr;
  source.Piece = PieceOf(Snd, state);
}

TWaySource WaySourceOf(const TSoundObj& Snd, const TSoundCalcState& state) {
  TWaySource source;
  SetWaySource(Snd, state, source);
  return source;
}

TWayReceiver WayReceiverOf(const TMicrofObj& Mic) {
  TWayReceiver receiver;
  receiver.TimeTip = Mic.TimeTip;
  receiver.BackgroundDay = Mic.TerrFon.Day.La;
  receiver.BackgroundNight = Mic.TerrFon.Night.La;
  receiver.ShortRoads = Mic.ShortRoads;
  receiver.ShortReflections = Mic.ShortReflections;
  receiver.ShortDifractions = Mic.ShortDifractions;
  return receiver;
}

TOktavArray DirectivityIndex(const TSoundObj& Snd, const TXYZ& direction, const TXYZ& from, const TXYZ& to,
                             double& angle) {
  angle = 0;
  if (!Snd.UseDirection) return {};
  return Snd.InitialData.OktavDirectivity.GetValByDirection(direction, from, to, angle);
}

double DistanceToFacePlane(const TXYZ& point, const TReflectionResult& reflection) {
  TXYZ normal = reflection.RefFace->Normal;
  NormalizeVector(normal);
  return std::fabs(DotVectors3D(SubtractXYZ(point, reflection.RefPnt), normal));
}

const TWorld& PropagationWorld(const TSoundObj& Snd) {
  if (Snd.ParentWorld == nullptr || Snd.Commander == nullptr)
    throw std::runtime_error("a source outside a world");
  return *Snd.ParentWorld;
}

TWorldWayTracer::TWorldWayTracer(const TSoundObj& Snd, const TMicrofObj& Mic, TCalcContext& Context)
    : snd_(Snd),
      mic_(Mic),
      context_(Context),
      world_(PropagationWorld(Snd)),
      params_(Snd.Commander->SoundParams),
      state_(Context.State(Snd)) {}

void TWorldWayTracer::StartWay(const TXYZ& P, TSoundWay& way) {
  SetWaySource(snd_, state_, way.Source);
  way.Receiver = WayReceiverOf(mic_);
  if (state_.Teta == 0) state_.Teta = kFourPi;
  TSoundPath& path = way.Path;
  path.Source = P;
  path.Receiver = mic_.Coord;
  path.Teta = state_.Teta;
  path.Di = DirectivityIndex(snd_, snd_.Direction, path.Source, path.Receiver, path.DiAngle);
  path.Distance = Distance3D(path.Source, path.Receiver);
}

TImageWay TWorldWayTracer::ImageOf(TReflectionResultArray chain) {
  TImageWay image;
  image.Chain = std::move(chain);
  return image;
}

TGroundRegions TWorldWayTracer::StraightGround(const TXYZ& from, double Gs) const {
  return StraightGroundRegions(from, mic_.Coord, Gs, mic_.TerrainG, params_.TerrainG, snd_.HeightToGround,
                               mic_.HeightToGround, world_);
}

TGroundRegions TWorldWayTracer::MirrorGround(const TImageWay& image) const {
  return MirrorGroundRegions(image.Chain, params_.TerrainG, mic_.TerrainG, params_.TerrainG, snd_.HeightToGround,
                             mic_.HeightToGround, world_);
}

void TWorldWayTracer::TraceObstacles(TSoundWay& way) {
  TSoundPath& path = way.Path;
  TraceTo(snd_, path.Source, mic_.Coord, context_);
  TTraceResult& trace = state_.Trace;
  if (!trace.Exists) {
    way.Obstacles = TObstacles::Inside;
    return;
  }
  if (!trace.HasTraces) {
    way.Obstacles = TObstacles::Free;
    path.Ground = StraightGround(path.Source, snd_.TerrainG);
  } else {
    way.Obstacles = TObstacles::Screened;
    way.NearMiss = trace.NoShieldsTraces;
    // The barrier variant takes off the ground of the whole way; the screening adds it for
    // near-miss paths only.
    if (params_.UseGOST56234) path.Ground = StraightGround(path.Source, snd_.TerrainG);
    way.Screens = ScreensOf(trace, params_.UseGOST56234);
    if (way.Screens.Paths.empty()) return;
    if (!params_.UseGOST56234 && way.NearMiss) path.Ground = StraightGround(path.Source, snd_.TerrainG);
  }
  path.FoliageLength = TWorldQueries(world_).GetForestLength(path.Source, path.Receiver);
}

// A reflection counts unless its face passes within NoReflectionRadius of the receiver or of the
// point, or it is the surface the source or the receiver stands on.
bool TWorldWayTracer::Accepted(const TXYZ& P, const TReflectionResult& reflection) const {
  if (reflection.RefFace == nullptr) return false;
  const double radius = params_.NoReflectionRadius;
  if (!(DistanceToFacePlane(mic_.Coord, reflection) > radius)) return false;
  if (!(DistanceToFacePlane(P, reflection) > radius)) return false;
  const auto onSurface = [&reflection](const TWall* wall, const TFace* face) {
    return (reflection.RefWall != nullptr && reflection.RefWall == wall) ||
           (reflection.RefFace != nullptr && reflection.RefFace == face);
  };
  const bool sourceSurface = (snd_.ParentFace != nullptr || snd_.ParentWall != nullptr) &&
                             (snd_.isComplexSound || snd_.KeepParentBody);
  if (sourceSurface && onSurface(snd_.ParentWall, snd_.ParentFace)) return false;
  const bool receiverSurface = (mic_.ParentFace != nullptr || mic_.ParentWall != nullptr) && mic_.useBarier;
  if (receiverSurface && onSurface(mic_.ParentWall, mic_.ParentFace)) return false;
  return true;
}

void TWorldWayTracer::TraceReflections(TSoundWay& way) {
  const TXYZ& P = way.Path.Source;
  // A run prepared once for all its points found the reflectors of its point sources then.
  const TReflectionResultArray reflections =
      context_.SharedPreparationDone() ? ReflectThroughIndex(world_, P, mic_.Coord, snd_.ZeroRadius)
                                       : TWorldQueries(world_).Reflect(P, mic_.Coord, snd_.ZeroRadius);
  way.Images.reserve(reflections.size());
  for (const TReflectionResult& reflection : reflections)
    if (Accepted(P, reflection)) way.Images.emplace_back().Chain.push_back(reflection);
  way.ReflectionsTraced = true;
}

// An image within the order of reflection, on a face, not too near its face; its faces with their
// coefficients, its legs and its whole length, and the source's directivity towards its face.
void TWorldWayTracer::TraceImage(TImageWay& image) {
  const TReflectionResultArray& refs = image.Chain;
  if (refs.empty() || refs.size() > params_.ReflectionDepth) return;
  const TReflectionResult& current = refs.back();
  if (current.RefBody == nullptr || current.RefFace == nullptr) return;
  // A first-order image of a source standing at its surface is the source itself.
  if (refs.size() == 1 && params_.NoReflectionRadius > DistanceToFacePlane(current.Src, current)) return;
  image.InScope = true;
  const std::size_t own = refs.size() - 1;
  image.Faces.resize(refs.size());
  for (std::size_t i = 0; i <= own; ++i) {
    TReflectingFace& face = image.Faces[i];
    face.Body = refs[i].RefBody->Name;
    face.Point = refs[i].RefPnt;
    face.r = ReflectionCoefficient(refs[i], params_.UseReliefG, i == own, face.PerBand);
  }
  TSoundPath& path = image.Path;
  path.Source = current.Src;
  path.Receiver = mic_.Coord;
  image.Toward = current.Target;
  image.R1 = Distance3D(current.Src, current.RefPnt);
  image.R2 = Distance3D(current.RefPnt, mic_.Coord);
  path.Distance = image.R2;
  for (const TReflectionResult& leg : refs) path.Distance += Distance3D(leg.Src, leg.RefPnt);
  // The point's way has put full space for a solid angle of 0 by now.
  path.Teta = state_.Teta == 0 ? kFourPi : state_.Teta;
  path.Di = DirectivityIndex(snd_, snd_.Direction, path.Source, image.Faces.back().Point, path.DiAngle);
}

// The last leg from the image's own face to the receiver: a body on it stops the image unless
// images are diffracted; else the obstacles traced round, the ground under the whole unfolded
// way (or, for near-miss paths of the screening, under the straight leg), the forest along the
// leg and the size of the image's own face.
void TWorldWayTracer::TraceLastLeg(TImageWay& image) {
  const TReflectionResult& current = image.Chain.back();
  const TXYZ& from = current.RefPnt;
  const TWorldQueries queries(world_);
  if (!params_.UseDiffractionOnReflections) {
    TXYZ crossing;
    TBody* body = nullptr;
    TFace* face = nullptr;
    if (queries.CheckBodyOnLine(from, mic_.Coord, crossing, body, face)) {
      image.LastLeg = TObstacles::Blocked;
      return;
    }
    image.LastLeg = TObstacles::Free;
    image.Path.Ground = MirrorGround(image);
  } else {
    TTraceResult trace = queries.TraceSoundRay4(from, mic_.Coord, snd_.ZeroRadius, false);
    if (!trace.Exists) {
      image.LastLeg = TObstacles::Inside;
      return;
    }
    if (params_.UseNoShields && !trace.HasTraces)
      trace = queries.TraceNearRay2(from, mic_.Coord, params_.NoShieldsRadius, false);
    if (!trace.HasTraces) {
      image.LastLeg = TObstacles::Free;
      image.Path.Ground = MirrorGround(image);
    } else {
      image.LastLeg = TObstacles::Screened;
      image.NearMiss = trace.NoShieldsTraces;
      if (params_.UseGOST56234) image.Path.Ground = MirrorGround(image);
      image.LastLegScreens = ScreensOf(trace, params_.UseGOST56234);
      if (image.LastLegScreens.Paths.empty()) return;
      if (!params_.UseGOST56234 && image.NearMiss) image.LastLegGround = StraightGround(from, params_.TerrainG);
    }
  }
  image.Path.FoliageLength = queries.GetForestLength(from, mic_.Coord);
  image.lmin = current.RefBody->ReflectionMinGabarit(current);
}

// The reflections the image's reflection point sees towards the receiver, away from the receiver,
// from the image's own reflection point and from the receiver's own surface.
void TWorldWayTracer::TraceReReflections(TImageWay& image) {
  const TReflectionResult& current = image.Chain.back();
  const double radius = params_.NoReflectionRadius;
  for (const TReflectionResult& next : TWorldQueries(world_).Reflect(current.RefPnt, mic_.Coord)) {
    if (!(Distance3D(next.RefPnt, mic_.Coord) > radius) || !(Distance3D(next.RefPnt, current.RefPnt) > radius)) continue;
    if (mic_.ParentWall != nullptr && mic_.ParentWall == next.RefWall) continue;
    if (mic_.ParentFace != nullptr && mic_.ParentFace == next.RefFace) continue;
    TReflectionResultArray chain = image.Chain;
    chain.push_back(next);
    image.ReReflections.push_back(ImageOf(std::move(chain)));
  }
  image.ReReflectionsTraced = true;
}
