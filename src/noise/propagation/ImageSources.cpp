// The level of one image source at a calculation point, ISO 9613-2 clause 7.5: the image's power
// (formula (20)) from the source's and the reflection coefficients of the chain, its directivity,
// divergence and air absorption along the whole reflected path, ground, screening and foliage
// on the last leg, the size criterion (formula (19)) per band, then its re-reflections up to the
// order of the calculation parameters, added by energy.

#include "noise/propagation/ImageSources.h"

#include <cmath>
#include <string>

#include "core/VectorMath.h"
#include "noise/model/CalcContext.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/BarrierAttenuation.h"
#include "noise/propagation/FoliageAttenuation.h"
#include "noise/propagation/GroundAttenuation.h"
#include "noise/propagation/PiecePower.h"
#include "noise/propagation/ProtocolTrace.h"
#include "noise/propagation/Screening.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Wall.h"
#include "world/queries/WorldQueries.h"

namespace {

constexpr const char* kLegScreened = "Трасса мнимого источника экранирована. Не принят к расчёту.";
constexpr const char* kInsideObstacle = "Источник внутри препятствия. Не принят к расчёту.";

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

// One image source and its re-reflections.
class TImagePath {
 public:
  TImagePath(const TSoundObj& snd, TReflectionResultArray refs, const TMicrofObj& mic, const std::string& subName,
             TCalcContext& context);
  // The image's levels; empty when it does not count.
  TDayNightVals Run();

 private:
  bool InScope() const;
  void TraceWay();
  void ImagePower();
  bool ApplyReflectionCoefficient();
  void AddFreeFieldTerms();
  bool BelowBackground() const;
  bool ScreenLastLeg();
  void ApplyFoliage();
  void ApplySizeCriterion();
  bool AddReReflections();

  TSoundVals MirrorGround();
  TSoundVals LastLegGround();
  void Subtract(const TSoundVals& attenuation);
  void Message(const char* text);
  TRowsOwner RowsOwner() const { return {&snd_, RowPeriodsOf(mic_), subName_}; }

  const TSoundObj& snd_;
  TReflectionResultArray refs_;
  const TMicrofObj& mic_;
  const std::string& subName_;
  TCalcContext& context_;
  const TWorld& world_;
  const TSoundCalcParams& params_;
  // The image's levels and those of its maximum sound.
  TDayNightVals I_;
  TDayNightVals IM_;
  TImageWay way_;
  TImageTerms terms_;
  // The index of the current reflection in the chain: 0 for a first-order image.
  std::size_t k_ = 0;
};

TImagePath::TImagePath(const TSoundObj& snd, TReflectionResultArray refs, const TMicrofObj& mic,
                       const std::string& subName, TCalcContext& context)
    : snd_(snd),
      refs_(std::move(refs)),
      mic_(mic),
      subName_(subName),
      context_(context),
      world_(PropagationWorld(snd)),
      params_(snd.Commander->SoundParams) {}

TDayNightVals TImagePath::Run() {
  TDayNightVals none;
  none.Clear();
  if (!InScope()) return none;
  TraceWay();
  ImagePower();
  if (!ApplyReflectionCoefficient()) return none;
  AddFreeFieldTerms();
  I_.CalcLa();
  if (BelowBackground()) return none;
  if (RecordsDetail(context_)) Record(context_, TImageRows{RowsOwner(), way_, terms_});
  if (!ScreenLastLeg()) return none;
  ApplyFoliage();
  ApplySizeCriterion();
  IM_.CalcLa();
  I_.Day.MaxLa = IM_.Day.La;
  I_.Night.MaxLa = IM_.Night.La;
  if (k_ + 1 < params_.ReflectionDepth && !AddReReflections()) return none;
  I_.CalcLa();
  I_.LaToMax();
  if (RecordsDetail(context_)) Record(context_, TImageResultRows{RowsOwner(), I_});
  return I_;
}

// Steps 2 to 4: an image within the order of reflection, on a face, not too near its face.
bool TImagePath::InScope() const {
  if (refs_.empty() || refs_.size() > params_.ReflectionDepth) return false;
  const TReflectionResult& current = refs_.back();
  if (current.RefBody == nullptr || current.RefFace == nullptr) return false;
  // A first-order image of a source standing at its surface is the source itself.
  if (refs_.size() == 1 && params_.NoReflectionRadius > DistanceToFacePlane(current.Src, current)) return false;
  return true;
}

// Steps 3 to 5: the way's faces with their coefficients, its legs and its whole length, and its
// loss from that record.
void TImagePath::TraceWay() {
  k_ = refs_.size() - 1;
  const TReflectionResult& current = refs_.back();
  way_.Faces.resize(refs_.size());
  for (std::size_t i = 0; i <= k_; ++i) {
    TReflectingFace& face = way_.Faces[i];
    face.Body = refs_[i].RefBody->Name;
    face.Point = refs_[i].RefPnt;
    face.r = ReflectionCoefficient(refs_[i], params_.UseReliefG, i == k_, face.PerBand);
  }
  way_.Path.Source = current.Src;
  way_.Path.Receiver = mic_.Coord;
  way_.Toward = current.Target;
  way_.R1 = Distance3D(current.Src, current.RefPnt);
  way_.R2 = Distance3D(current.RefPnt, mic_.Coord);
  way_.Path.Distance = way_.R2;
  for (const TReflectionResult& leg : refs_) way_.Path.Distance += Distance3D(leg.Src, leg.RefPnt);
  terms_.Loss = ImageLossOf(way_, context_.Propagation());
}

// Step 6: the image's power before its reflection coefficient: the equivalent piece's term goes
// to the levels only, the maximum is that of the source.
void TImagePath::ImagePower() {
  I_ = snd_.Lw;
  IM_ = snd_.InitialData.MaxSpectr;
  const TInitialSoundVals& data = snd_.InitialData;
  const TSoundCalcState& state = context_.State(snd_);
  if (snd_.GeomTip == kSoundLine && IsDriveway(data)) {
    I_.PlusToOktNoZero(DrivewayPieceTerm(state.LinePoint.Length, DrivewaySpeed(data.Road)));
    I_.Day.PlusToOktNoZero(TrafficTerm(data.Road.Na));
    I_.Night.PlusToOktNoZero(TrafficTerm(data.Road.NaNight));
  } else if (snd_.GeomTip == kSoundLine) {
    I_.PlusToOktNoZero(10 * std::log10(state.LinePoint.Length));
  } else if (snd_.GeomTip == kSoundArea) {
    I_.PlusToOktNoZero(10 * std::log10(state.SurfacePoint.S));
  }
}

// Steps 7 to 9: the reflection coefficient of the whole chain applied per band (formula (20));
// false when the surface reflects nothing.
bool TImagePath::ApplyReflectionCoefficient() {
  if (!terms_.Loss.Counts) return false;
  const TOktavArray& r = terms_.Loss.r;
  for (int band = 0; band < kOktavCount; ++band) {
    const double gain = 10 * std::log10(r[band]);
    for (TSoundVals* levels : {&I_.Day, &I_.Night, &IM_.Day, &IM_.Night}) {
      double& level = levels->Okt[band];
      if (r[band] == 0)
        level = 0;
      else if (level > 0 && !std::isnan(gain))
        level += gain;
    }
  }
  return true;
}

// Steps 10 to 12: directivity from the leg's start towards the reflection point, divergence and
// air absorption along the whole path.
void TImagePath::AddFreeFieldTerms() {
  TSoundPath& path = way_.Path;
  // The point propagation has put full space for a solid angle of 0 by now.
  const double Teta = context_.State(snd_).Teta;
  path.Teta = Teta == 0 ? kFourPi : Teta;
  path.Directivity = SourceDirectivity(snd_, path.Teta, path.Source, way_.Faces.back().Point);
  I_.PlusToOktNoZero(path.Directivity.Dc);
  IM_.PlusToOktNoZero(path.Directivity.Dc);
  terms_.Power = I_;
  terms_.MaxPower = IM_;
  for (TDayNightVals* levels : {&I_, &IM_}) {
    levels->MinusToOktNoZero(terms_.Loss.Adiv);
    levels->MinusToOktNoZero(terms_.Loss.Aatm);
  }
}

// Step 13: an image below the point's background by day and by night adds nothing.
bool TImagePath::BelowBackground() const {
  return params_.UseFon && mic_.TerrFon.Day.La > I_.Day.La && mic_.TerrFon.Night.La > I_.Night.La;
}

// The ground under the whole unfolded way, into the way's record, and its terms from the record.
TSoundVals TImagePath::MirrorGround() {
  way_.Path.Ground = MirrorGroundRegions(refs_, params_.TerrainG, mic_.TerrainG, params_.TerrainG,
                                         snd_.HeightToGround, mic_.HeightToGround, world_);
  TSoundVals Agr;
  Agr.Clear();
  GroundAgrOfRegions(Agr, way_.Path.Ground, context_);
  return Agr;
}

// The ground under the straight last leg, which the near-miss paths of its screening add.
TSoundVals TImagePath::LastLegGround() {
  way_.LastLegGround =
      StraightGroundRegions(refs_.back().RefPnt, mic_.Coord, params_.TerrainG, mic_.TerrainG,
                            params_.TerrainG, snd_.HeightToGround, mic_.HeightToGround, world_);
  TSoundVals Agr;
  Agr.Clear();
  GroundAgrOfRegions(Agr, way_.LastLegGround, context_);
  return Agr;
}

void TImagePath::Subtract(const TSoundVals& attenuation) {
  I_.MinusToOktNoZero(attenuation);
  IM_.MinusToOktNoZero(attenuation);
}

void TImagePath::Message(const char* text) {
  if (RecordsDetail(context_)) Record(context_, TImageMessageRow{RowsOwner(), text});
}

// Step 15: ground and screening of the last leg, from the reflection point to the receiver;
// false when an obstacle stops the image.
bool TImagePath::ScreenLastLeg() {
  const TXYZ& from = refs_.back().RefPnt;
  if (!params_.UseDiffractionOnReflections) {
    TXYZ crossing;
    TBody* body = nullptr;
    TFace* face = nullptr;
    if (TWorldQueries(world_).CheckBodyOnLine(from, mic_.Coord, crossing, body, face)) {
      Message(kLegScreened);
      return false;
    }
    Subtract(MirrorGround());
    return true;
  }
  TTraceResult trace = TWorldQueries(world_).TraceSoundRay4(from, mic_.Coord, snd_.ZeroRadius, false);
  if (!trace.Exists) {
    Message(kInsideObstacle);
    return false;
  }
  if (params_.UseNoShields && !trace.HasTraces)
    trace = TWorldQueries(world_).TraceNearRay2(from, mic_.Coord, params_.NoShieldsRadius, false);
  if (!trace.HasTraces) {
    Subtract(MirrorGround());
    return true;
  }
  TSoundVals screening;
  if (params_.UseGOST56234) {
    const TSoundVals Agr = MirrorGround();
    Subtract(Agr);
    CalcScreeningAbar(screening, trace, snd_, mic_, Agr, context_, &way_.LastLegBarrier.emplace());
  } else {
    CalcScreeningDz(screening, trace, world_, mic_.ShortDifractions, context_,
                    &way_.LastLegScreens.emplace());
  }
  if (screening.isempty) {
    Message(kInsideObstacle);
    return false;
  }
  Subtract(screening);
  if (!params_.UseGOST56234 && trace.NoShieldsTraces) Subtract(LastLegGround());
  return true;
}

// Step 16: foliage on the last leg.
void TImagePath::ApplyFoliage() {
  way_.Path.FoliageLength = TWorldQueries(world_).GetForestLength(refs_.back().RefPnt, mic_.Coord);
  TSoundVals Afol;
  CalcFoliageAfol(Afol, way_.Path.FoliageLength, context_);
  if (!Afol.isempty) Subtract(Afol);
}

// Step 17: the bands the reflecting surface is too small for (formula (19)) are dropped.
void TImagePath::ApplySizeCriterion() {
  const TReflectionResult& current = refs_.back();
  way_.lmin = current.RefBody->ReflectionMinGabarit(current);
  const TSizeCriterion criterion = SizeCriterionOf(way_, context_.Propagation().WaveLength);
  for (int band = 0; band < kOktavCount; ++band) {
    if (criterion.Kept[band]) continue;
    for (TSoundVals* levels : {&I_.Day, &I_.Night, &IM_.Day, &IM_.Night}) levels->Okt[band] = 0;
  }
  if (RecordsDetail(context_)) Record(context_, TImageCriterionRow{RowsOwner(), way_, criterion});
}

// Step 19: the images of this image in the surfaces it sees, one order higher, added by energy;
// false when the image itself is below the background.
bool TImagePath::AddReReflections() {
  I_.CalcLa();
  if (params_.UseFon && params_.Fon > I_.Day.La && params_.Fon > I_.Night.La) return false;
  const TReflectionResult& current = refs_.back();
  const double radius = params_.NoReflectionRadius;
  TReflectionResultArray kept;
  for (const TReflectionResult& next : TWorldQueries(world_).Reflect(current.RefPnt, mic_.Coord)) {
    if (!(Distance3D(next.RefPnt, mic_.Coord) > radius) || !(Distance3D(next.RefPnt, current.RefPnt) > radius)) continue;
    if (mic_.ParentWall != nullptr && mic_.ParentWall == next.RefWall) continue;
    if (mic_.ParentFace != nullptr && mic_.ParentFace == next.RefFace) continue;
    kept.push_back(next);
  }
  if (kept.empty()) return true;
  if (RecordsDetail(context_)) Record(context_, TReReflectionsTitleRow{RowsOwner()});
  TDayNightVals sum;
  sum.Clear();
  for (std::size_t j = 0; j < kept.size(); ++j) {
    TReflectionResultArray chain = refs_;
    chain.push_back(kept[j]);
    sum.EnSum(ISOMirrorAirReduce(snd_, std::move(chain), mic_, subName_ + "_мн.(" + std::to_string(j) + ")",
                                 context_),
              false);
  }
  I_.EnSum(sum, false);
  if (kept.size() > 1 && RecordsDetail(context_)) Record(context_, TReReflectionsSumRows{RowsOwner(), sum});
  return true;
}

}  // namespace

double ReflectionCriterion(const TXYZ& Src, const TXYZ& RefPnt, const TXYZ& Target, double R1, double R2,
                           double lmin) {
  const TXYZ toSource = SubtractXYZ(Src, RefPnt);
  const TXYZ toTarget = SubtractXYZ(Target, RefPnt);
  const double lengths = VectorLength(toSource) * VectorLength(toTarget);
  const double cosBeta = lengths > 0 ? DotVectors3D(toSource, toTarget) / lengths : 1.0;
  const double size = lmin * cosBeta;
  if (size == 0 || R1 + R2 == 0) return 0;
  return 2 / (size * size) * R1 * R2 / (R1 + R2);
}

bool ReflectsBand(double C, double WaveLength) {
  return !(C > 1 / WaveLength);
}

TImageLoss ImageLossOf(const TImageWay& way, const TPropagationState& air) {
  TImageLoss loss;
  const TReflectingFace& own = way.Faces.back();
  loss.r = own.r;
  for (std::size_t i = 0; i + 1 < way.Faces.size(); ++i)
    for (int band = 0; band < kOktavCount; ++band) loss.r[band] *= way.Faces[i].r[band];
  loss.Counts = loss.r[0] > 0 || own.PerBand;
  loss.Adiv = GeometricDivergence(way.Path.Distance);
  loss.Aatm = AirAbsorption(air, way.Path.Distance);
  return loss;
}

TSizeCriterion SizeCriterionOf(const TImageWay& way, const TOktavArray& waveLength) {
  TSizeCriterion criterion;
  criterion.C =
      ReflectionCriterion(way.Path.Source, way.Faces.back().Point, way.Toward, way.R1, way.R2, way.lmin);
  for (int band = 0; band < kOktavCount; ++band)
    criterion.Kept[band] = ReflectsBand(criterion.C, waveLength[band]);
  return criterion;
}

TDayNightVals ISOMirrorAirReduce(const TSoundObj& Snd, TReflectionResultArray Refs, const TMicrofObj& Mic,
                                 const std::string& SubName, TCalcContext& Context) {
  return TImagePath(Snd, std::move(Refs), Mic, SubName, Context).Run();
}
