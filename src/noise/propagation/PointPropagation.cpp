// The propagation of one point source, or one equivalent point of a line or area source, to one
// calculation point outdoors by ISO 9613-2: formula (3) of the standard, the level at the
// receiver as the power with the directivity correction less divergence, air absorption, ground,
// screening and foliage, then the image sources of clause 7.5 added by energy.
//
// The steps keep their order: the protocol and the simplified mode refer to them, and the two
// early cuts (below the background, far below the levels already summed at the point) come
// before the path tracing so that a contribution that cannot matter costs only its free-field
// terms. Every step computes its values first and writes its protocol rows after them.

#include "noise/propagation/PointPropagation.h"

#include <cmath>
#include <string>

#include "core/Angles.h"
#include "core/VectorMath.h"
#include "noise/model/CalcContext.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/PropagationState.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/BarrierAttenuation.h"
#include "noise/propagation/FoliageAttenuation.h"
#include "noise/propagation/GroundAttenuation.h"
#include "noise/propagation/ImageSources.h"
#include "noise/propagation/PathTracing.h"
#include "noise/propagation/PiecePower.h"
#include "noise/propagation/PointProtocol.h"
#include "noise/propagation/ProtocolTrace.h"
#include "noise/propagation/Screening.h"
#include "world/bodies/Body.h"
#include "world/queries/SourceReflectors.h"
#include "world/queries/WorldQueries.h"

namespace {

// Reject reasons of a contribution cut before its path was traced.
constexpr std::uint8_t kRejectBelowBackground = 2;
constexpr std::uint8_t kRejectBelowRunningMax = 4;
// A contribution below the point's background by more than this cannot raise it, dBA.
constexpr double kBackgroundMargin = 10;

// The levels of one propagated point through the steps of ISO 9613-2.
class TPointPath {
 public:
  TPointPath(const TSoundObj& snd, const TXYZ& P, const TMicrofObj& mic, const std::string& name,
             TCalcContext& context);
  void Run(TDayNightVals& result);

 private:
  void AddPiecePower();
  void AddFreeFieldTerms();
  bool CutBelowBackground() const;
  bool CutBelowRunningMax() const;
  bool ApplyGroundAndScreening();
  void ApplyFoliage();
  void AddImageSources();
  void TakeResult(TDayNightVals& result) const;

  bool Accepted(const TReflectionResult& reflection) const;
  TSoundVals GroundAttenuation();
  void Subtract(const TSoundVals& attenuation);
  void MaxFromMaxSpectrum();
  TRowsOwner RowsOwner() const { return {&snd_, RowPeriodsOf(mic_), name_}; }

  const TSoundObj& snd_;
  const TXYZ P_;
  const TMicrofObj& mic_;
  const std::string& name_;
  TCalcContext& context_;
  TSoundCalcState& state_;
  const TWorld& world_;
  const TSoundCalcParams& params_;
  // The working levels and the levels of the maximum sound.
  TDayNightVals L_;
  TDayNightVals M_;
  // The way as traced, and the terms its header shows.
  TSoundPath path_;
  TPointTerms terms_;
  int acceptedImages_ = 0;
};

TPointPath::TPointPath(const TSoundObj& snd, const TXYZ& P, const TMicrofObj& mic, const std::string& name,
                       TCalcContext& context)
    : snd_(snd),
      P_(P),
      mic_(mic),
      name_(name),
      context_(context),
      state_(context.State(snd)),
      world_(PropagationWorld(snd)),
      params_(snd.Commander->SoundParams),
      L_(snd.Lw),
      M_(snd.InitialData.MaxSpectr) {
  path_.Source = P;
  path_.Receiver = mic.Coord;
}

void TPointPath::Run(TDayNightVals& result) {
  AddPiecePower();
  AddFreeFieldTerms();
  if (CutBelowBackground()) {
    result.RejectReason = kRejectBelowBackground;
    return;
  }
  if (CutBelowRunningMax()) {
    result.RejectReason = kRejectBelowRunningMax;
    return;
  }
  TraceTo(snd_, P_, mic_.Coord, context_);
  if (!state_.Trace.Exists) return;  // the point lies inside an obstacle
  // The pieces of a line or area are summed in short form when the point asks for it.
  const TDetailRowsOff shortPieces(context_, snd_.GeomTip != kSoundPoint && mic_.ShortRoads);
  if (RecordsDetail(context_)) Record(context_, TPointHeaderRows{RowsOwner(), path_, terms_});
  if (!ApplyGroundAndScreening()) return;
  ApplyFoliage();
  L_.CalcLa();
  M_.CalcLa();
  MaxFromMaxSpectrum();
  if (params_.UseReflection) AddImageSources();
  L_.CalcLa();
  L_.LaToMax();
  TakeResult(result);
  if (RecordsDetail(context_))
    Record(context_, TPointResultRows{RowsOwner(), result, params_.UseReflection && acceptedImages_ > 0});
}

// Step 2: the power the point stands for.
void TPointPath::AddPiecePower() {
  AddEquivalentPointPower(snd_, state_, L_, M_, terms_);
}

// Steps 3 to 6: directivity, divergence (formula (7)) and air absorption (formula (8)).
void TPointPath::AddFreeFieldTerms() {
  if (state_.Teta == 0) state_.Teta = kFourPi;
  path_.Teta = state_.Teta;
  path_.Directivity = SourceDirectivity(snd_, path_.Teta, path_.Source, path_.Receiver);
  path_.Distance = Distance3D(path_.Source, path_.Receiver);
  terms_.Adiv = GeometricDivergence(path_.Distance);
  terms_.Aatm = AirAbsorption(context_.Propagation(), path_.Distance);
  for (TDayNightVals* levels : {&L_, &M_}) {
    levels->PlusToOktNoZero(path_.Directivity.Dc);
    levels->MinusToOktNoZero(terms_.Adiv);
    levels->MinusToOktNoZero(terms_.Aatm);
  }
  L_.CalcLa();
  M_.CalcLa();
  MaxFromMaxSpectrum();
}

// The maximum level of the working levels is the A-level of the maximum sound, at least La.
void TPointPath::MaxFromMaxSpectrum() {
  L_.Day.MaxLa = M_.Day.La;
  L_.Night.MaxLa = M_.Night.La;
  L_.LaToMax();
}

// A cut by period: the day test alone, the night test alone, or both for a day-and-night point.
bool CutByPeriod(int TimeTip, bool dayCut, bool nightCut) {
  switch (TimeTip) {
    case 0:
      return dayCut && nightCut;
    case 1:
      return dayCut;
    case 2:
      return nightCut;
    default:
      return false;
  }
}

// Step 7: the free-field maximum more than 10 dBA below the point's background.
bool TPointPath::CutBelowBackground() const {
  if (!params_.UseFon) return false;
  return CutByPeriod(mic_.TimeTip, mic_.TerrFon.Day.La - kBackgroundMargin > L_.Day.MaxLa,
                     mic_.TerrFon.Night.La - kBackgroundMargin > L_.Night.MaxLa);
}

// Step 8: the free-field maximum more than LmaxDiff below the maximum summed at the point so far
// (the summation adds the sources nearest first).
bool TPointPath::CutBelowRunningMax() const {
  if (!(params_.LmaxDiff > 0)) return false;
  return CutByPeriod(mic_.TimeTip, mic_.Lp.Day.MaxLa - L_.Day.MaxLa > params_.LmaxDiff,
                     mic_.Lp.Night.MaxLa - L_.Night.MaxLa > params_.LmaxDiff);
}

// The ground regions of the way, their terms and rows.
TSoundVals TPointPath::GroundAttenuation() {
  path_.Ground = StraightGroundRegions(path_.Source, path_.Receiver, snd_.TerrainG, mic_.TerrainG, params_.TerrainG,
                                       snd_.HeightToGround, mic_.HeightToGround, world_);
  TSoundVals Agr;
  Agr.Clear();
  GroundAgrOfRegions(Agr, path_.Ground, context_);
  return Agr;
}

void TPointPath::Subtract(const TSoundVals& attenuation) {
  L_.MinusToOktNoZero(attenuation);
  M_.MinusToOktNoZero(attenuation);
}

// Step 12: ground and screening along the traced path; false when no path leads round the
// obstacle the point lies in (nothing reaches the receiver).
bool TPointPath::ApplyGroundAndScreening() {
  TTraceResult& trace = state_.Trace;
  if (!trace.HasTraces) {
    Subtract(GroundAttenuation());
    return true;
  }
  TSoundVals screening;
  if (params_.UseGOST56234) {
    const TSoundVals Agr = GroundAttenuation();
    Subtract(Agr);
    CalcScreeningAbar(screening, trace, snd_, mic_, Agr, context_);
  } else {
    CalcScreeningDz(screening, trace, world_, mic_.ShortDifractions, context_);
  }
  if (screening.isempty) {
    L_.Clear();
    if (RecordsDetail(context_)) Record(context_, TObstacleRows{RowsOwner()});
    return false;
  }
  Subtract(screening);
  // Near-miss paths have no ground term of their own in the screening.
  if (!params_.UseGOST56234 && trace.NoShieldsTraces) Subtract(GroundAttenuation());
  return true;
}

// Step 13: foliage along the path (ISO 9613-2 annex A).
void TPointPath::ApplyFoliage() {
  path_.FoliageLength = TWorldQueries(world_).GetForestLength(path_.Source, path_.Receiver);
  TSoundVals Afol;
  CalcFoliageAfol(Afol, path_.FoliageLength, context_);
  if (!Afol.isempty) Subtract(Afol);
}

// A reflection counts unless its face passes within NoReflectionRadius of the receiver or of the
// point, or it is the surface the source or the receiver stands on.
bool TPointPath::Accepted(const TReflectionResult& reflection) const {
  if (reflection.RefFace == nullptr) return false;
  const double radius = params_.NoReflectionRadius;
  if (!(DistanceToFacePlane(mic_.Coord, reflection) > radius)) return false;
  if (!(DistanceToFacePlane(P_, reflection) > radius)) return false;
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

// Step 15: the first-order image sources (each with its re-reflections) added to the direct sound.
void TPointPath::AddImageSources() {
  TReflectionResultArray accepted;
  // A run prepared once for all its points found the reflectors of its point sources then.
  const TReflectionResultArray reflections =
      context_.SharedPreparationDone() ? ReflectFromPreparedSource(world_, P_, mic_.Coord, snd_.ZeroRadius)
                                       : TWorldQueries(world_).Reflect(P_, mic_.Coord, snd_.ZeroRadius);
  for (const TReflectionResult& reflection : reflections)
    if (Accepted(reflection)) accepted.push_back(reflection);
  acceptedImages_ = static_cast<int>(accepted.size());
  if (accepted.empty()) return;
  if (RecordsDetail(context_)) Record(context_, TDirectSoundRows{RowsOwner(), L_, M_});
  const bool shortImages = RecordsDetail(context_) && mic_.ShortReflections;
  TDayNightVals W;
  W.Clear();
  {
    const TDetailRowsOff imagesInShort(context_, shortImages);
    for (std::size_t k = 0; k < accepted.size(); ++k) {
      const int number = static_cast<int>(k) + 1;
      const TDayNightVals E = ISOMirrorAirReduce(snd_, {accepted[k]}, mic_,
                                                 name_ + "_мн.(" + std::to_string(number) + ")", context_);
      W.EnSum(E, params_.DoGrowMax);
      if (shortImages && RecordsRows(context_)) Record(context_, TShortImageRow{RowsOwner(), number, E});
    }
  }
  L_.EnSum(W, params_.DoGrowMax);
  if (accepted.size() > 1 && RecordsDetail(context_)) Record(context_, TImageSumRows{RowsOwner(), W});
}

// Step 17: the periods the source works in.
void TPointPath::TakeResult(TDayNightVals& result) const {
  const int TimeTip = snd_.InitialData.TimeTip;
  if (TimeTip == 0 || TimeTip == 1) result.Day = L_.Day;
  if (TimeTip == 0 || TimeTip == 2) result.Night = L_.Night;
}

}  // namespace

void AddEquivalentPointPower(const TSoundObj& snd, const TSoundCalcState& state, TDayNightVals& L,
                             TDayNightVals& M, TPointTerms& terms) {
  const TInitialSoundVals& data = snd.InitialData;
  const bool maxPerPiece = !data.isMaxFromNearestPoint;
  if (snd.GeomTip == kSoundLine) {
    terms.LinePoint = state.LinePoint;
    const double length = terms.LinePoint.Length;
    if (IsDriveway(data)) {
      // The driveway's power is that of one pass: spread over the hour on this piece, times the
      // passes of the period. The maximum stays that of one pass.
      terms.DrivewaySpeed = DrivewaySpeed(data.Road);
      L.PlusToOktNoZero(DrivewayPieceTerm(length, terms.DrivewaySpeed));
      terms.dLNDay = TrafficTerm(data.Road.Na);
      terms.dLNNight = TrafficTerm(data.Road.NaNight);
      L.Day.PlusToOktNoZero(terms.dLNDay);
      L.Night.PlusToOktNoZero(terms.dLNNight);
      return;
    }
    if (length != 0) {
      L.PlusToOktNoZero(10 * std::log10(length));
      if (maxPerPiece) M.PlusToOktNoZero(10 * std::log10(length));
    }
    if (data.SoundTip == kSoundTipTransport && data.Road.RoadTip == kRoadTipMotorway && data.Road.CalcLa) {
      terms.GradientApplied = true;
      terms.Slope = SlopePercent(terms.LinePoint.pBeg, terms.LinePoint.pEnd);
      terms.Gradient = data.Road.FindDUklon(terms.Slope);
      L.PlusToOktNoZero(terms.Gradient);
      M.PlusToOktNoZero(terms.Gradient);
    }
  } else if (snd.GeomTip == kSoundArea) {
    terms.SurfacePoint = state.SurfacePoint;
    const double S = terms.SurfacePoint.S;
    if (S != 0) {
      L.PlusToOktNoZero(10 * std::log10(S));
      if (maxPerPiece) M.PlusToOktNoZero(10 * std::log10(S));
    }
  }
}

TDetailRowsOff::TDetailRowsOff(TCalcContext& context, bool active)
    : context_(context), active_(active), was_(context.ProtocolDetail()) {
  if (active_) context_.SetProtocolDetail(false);
}

TDetailRowsOff::~TDetailRowsOff() {
  if (active_) context_.SetProtocolDetail(was_);
}

TDirectivityTerms SourceDirectivity(const TSoundObj& Snd, double Teta, const TXYZ& from, const TXYZ& to) {
  return SourceDirectivity(Snd, Snd.Direction, Teta, from, to);
}

TDirectivityTerms SourceDirectivity(const TSoundObj& Snd, const TXYZ& direction, double Teta,
                                    const TXYZ& from, const TXYZ& to) {
  TDirectivityTerms terms;
  if (Snd.UseDirection)
    terms.Di = Snd.InitialData.OktavDirectivity.GetValByDirection(direction, from, to, terms.Angle);
  terms.DW = 10 * std::log10(kFourPi / Teta);
  for (int band = 0; band < kOktavCount; ++band) terms.Dc[band] = terms.Di[band] + terms.DW;
  return terms;
}

double GeometricDivergence(double d) {
  return d == 0 ? 0.0 : 20 * std::log10(d) + 11;
}

TOktavArray AirAbsorption(const TPropagationState& air, double d) {
  // The coefficients are in dB/km.
  TOktavArray Aatm{};
  for (int band = 0; band < kOktavCount; ++band) Aatm[band] = air.AtmAlfa[band] * d / 1000;
  return Aatm;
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

void ISOAirReduce(const TSoundObj& Snd, TDayNightVals& Result, const TXYZ& P, const TMicrofObj& Mic,
                  const std::string& Name, TCalcContext& Context) {
  Result.Clear();
  TPointPath(Snd, P, Mic, Name, Context).Run(Result);
}
