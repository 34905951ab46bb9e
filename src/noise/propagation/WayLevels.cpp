// The terms and the level of a way from its record and the rules alone, ISO 9613-2.
//
// The steps keep the order of the standard's formula (3), which the protocol follows too: the two
// early cuts (below the background, far below the levels already summed at the point) come before
// the obstacles are traced, so that a contribution that cannot matter costs only its free-field
// terms, and an image below the background is dropped before its last leg is traced.

#include "noise/propagation/WayLevels.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/VectorMath.h"
#include "noise/model/PropagationState.h"
#include "noise/model/SoundCalcParams.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/BarrierAttenuation.h"
#include "noise/propagation/FoliageAttenuation.h"
#include "noise/propagation/PiecePower.h"
#include "noise/propagation/Screening.h"

namespace {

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

const TGroundRegions& GroundOf(const std::optional<TGroundRegions>& ground) {
  if (!ground) throw std::logic_error("the way's record holds no ground under it");
  return *ground;
}

// The levels of a way and of its maximum sound, with the operations every step applies to both.
struct TWorkingLevels {
  TDayNightVals L;
  TDayNightVals M;

  void Subtract(const TOktavArray& attenuation) {
    L.MinusToOktNoZero(attenuation);
    M.MinusToOktNoZero(attenuation);
  }
  // The maximum level of the working levels is the A-level of the maximum sound, at least La.
  void MaxFromMaxSpectrum() {
    L.Day.MaxLa = M.Day.La;
    L.Night.MaxLa = M.Night.La;
    L.LaToMax();
  }
};

// The ground and the screening of a way (or of an image's last leg) whose obstacles were traced
// as Screened or Free, subtracted from the levels; false when no path leads round the obstacles.
// `ground` is the ground under the whole way, `nearMissGround` that of the straight way the
// near-miss paths of the screening add.
bool ObstacleTerms(TObstacles obstacles, bool nearMiss, const TScreens& screens,
                   const std::optional<TGroundRegions>& ground,
                   const std::optional<TGroundRegions>& nearMissGround, const TWayRules& rules,
                   TWorkingLevels& levels, TObstacleTerms& terms) {
  if (obstacles == TObstacles::Free) {
    terms.Ground = GroundTermsOf(GroundOf(ground));
    levels.Subtract(terms.Ground->Agr);
    return true;
  }
  if (rules.UseGOST56234) {
    terms.Ground = GroundTermsOf(GroundOf(ground));
    levels.Subtract(terms.Ground->Agr);
    if (screens.Paths.empty()) {
      terms.NoWayRound = true;
      return false;
    }
    terms.Barrier = BarrierOf(screens, rules.Use2025, rules.UseStrictGOST56234, terms.Ground->Agr, rules.Air);
    levels.Subtract(terms.Barrier->Total);
    return true;
  }
  if (screens.Paths.empty()) {
    terms.NoWayRound = true;
    return false;
  }
  terms.Screens = ScreeningOf(screens, rules.Use2025, rules.Air);
  levels.Subtract(terms.Screens->Total);
  // Near-miss paths have no ground term of their own in the screening.
  if (nearMiss) {
    terms.NearMissGround = GroundTermsOf(GroundOf(nearMissGround));
    levels.Subtract(terms.NearMissGround->Agr);
  }
  return true;
}

// Foliage along the way (ISO 9613-2 annex A), when there is enough of it to count.
void FoliageTerms(double length, TWorkingLevels& levels, TOktavArray& Afol) {
  if (!(length >= kLeastFoliageLength)) return;
  Afol = FoliageTermsOf(length);
  levels.Subtract(Afol);
}

// ---- The point's way ----

class TWayComputation {
 public:
  TWayComputation(TSoundWay& way, const TWayRules& rules, IWayTracer& tracer, TWayTerms& terms)
      : way_(way), rules_(rules), tracer_(tracer), terms_(terms) {}

  void Run(const TDayNightVals& sumSoFar);

 private:
  void FreeField();
  std::uint8_t EarlyCut(const TDayNightVals& sumSoFar) const;
  void AddImages();
  void TakeResult(TDayNightVals& result) const;

  TSoundWay& way_;
  const TWayRules& rules_;
  IWayTracer& tracer_;
  TWayTerms& terms_;
  TWorkingLevels levels_;
};

void TWayComputation::Run(const TDayNightVals& sumSoFar) {
  FreeField();
  terms_.Reached = TWayReached::FreeField;
  if (const std::uint8_t reason = EarlyCut(sumSoFar)) {
    terms_.Result.RejectReason = reason;
    terms_.RejectReason = reason;
    terms_.Reached = TWayReached::Stopped;
    return;
  }
  tracer_.TraceObstacles(way_);
  if (way_.Obstacles == TObstacles::Inside) {
    terms_.Reached = TWayReached::Stopped;
    return;
  }
  terms_.Reached = TWayReached::Traced;
  const bool passes = ObstacleTerms(way_.Obstacles, way_.NearMiss, way_.Screens, way_.Path.Ground,
                                    way_.Path.Ground, rules_, levels_, terms_.Obstacles);
  terms_.Reached = TWayReached::Obstacles;
  // Nothing reaches the receiver from a point no path leads out from.
  if (!passes) {
    levels_.L.Clear();
    return;
  }
  FoliageTerms(way_.Path.FoliageLength, levels_, terms_.Afol);
  levels_.L.CalcLa();
  levels_.M.CalcLa();
  levels_.MaxFromMaxSpectrum();
  terms_.Reached = TWayReached::Foliage;
  if (rules_.UseReflection) AddImages();
  terms_.Reached = TWayReached::Images;
  levels_.L.CalcLa();
  levels_.L.LaToMax();
  TakeResult(terms_.Result);
  terms_.Reached = TWayReached::Done;
}

// The power of the propagated point, directivity, divergence (formula (7)) and air absorption
// (formula (8)).
void TWayComputation::FreeField() {
  levels_.L = way_.Source.Lw;
  levels_.M = way_.Source.MaxSpectr;
  TPointTerms& terms = terms_.Point;
  AddPiecePower(way_.Source, levels_.L, levels_.M, terms);
  terms.Directivity = DirectivityOf(way_.Path);
  terms.Adiv = GeometricDivergence(way_.Path.Distance);
  terms.Aatm = AirAbsorption(rules_.Air, way_.Path.Distance);
  for (TDayNightVals* levels : {&levels_.L, &levels_.M}) {
    levels->PlusToOktNoZero(terms.Directivity.Dc);
    levels->MinusToOktNoZero(terms.Adiv);
    levels->MinusToOktNoZero(terms.Aatm);
  }
  levels_.L.CalcLa();
  levels_.M.CalcLa();
  levels_.MaxFromMaxSpectrum();
}

// The free-field maximum more than 10 dBA below the point's background; more than LmaxDiff below
// the maximum summed at the point so far (the summation adds the sources nearest first).
std::uint8_t TWayComputation::EarlyCut(const TDayNightVals& sumSoFar) const {
  const TWayReceiver& receiver = way_.Receiver;
  const TDayNightVals& L = levels_.L;
  if (rules_.UseFon && CutByPeriod(receiver.TimeTip, receiver.BackgroundDay - kBackgroundMargin > L.Day.MaxLa,
                                   receiver.BackgroundNight - kBackgroundMargin > L.Night.MaxLa))
    return kRejectBelowBackground;
  if (rules_.LmaxDiff > 0 && CutByPeriod(receiver.TimeTip, sumSoFar.Day.MaxLa - L.Day.MaxLa > rules_.LmaxDiff,
                                         sumSoFar.Night.MaxLa - L.Night.MaxLa > rules_.LmaxDiff))
    return kRejectBelowRunningMax;
  return 0;
}

// The first-order image sources (each with its re-reflections) added to the direct sound.
void TWayComputation::AddImages() {
  tracer_.TraceReflections(way_);
  if (way_.Images.empty()) return;
  terms_.Direct.emplace(levels_.L, levels_.M);
  terms_.Images.resize(way_.Images.size());
  TDayNightVals W = NoLevels();
  for (std::size_t k = 0; k < way_.Images.size(); ++k) {
    W.EnSum(RunImage(way_.Images[k], way_.Source, way_.Receiver, rules_, tracer_, terms_.Images[k]),
            rules_.DoGrowMax);
  }
  levels_.L.EnSum(W, rules_.DoGrowMax);
  terms_.ImagesSum = std::move(W);
}

// The periods the source works in.
void TWayComputation::TakeResult(TDayNightVals& result) const {
  const int TimeTip = way_.Source.TimeTip;
  if (TimeTip == 0 || TimeTip == 1) result.Day = levels_.L.Day;
  if (TimeTip == 0 || TimeTip == 2) result.Night = levels_.L.Night;
}

// ---- An image's way ----

class TImageComputation {
 public:
  TImageComputation(TImageWay& image, const TWaySource& source, const TWayReceiver& receiver,
                    const TWayRules& rules, IWayTracer& tracer, TImageTerms& terms)
      : image_(image), source_(source), receiver_(receiver), rules_(rules), tracer_(tracer), terms_(terms) {}

  void Run();

 private:
  void ImagePower();
  bool ApplyReflectionCoefficient();
  void FreeField();
  bool BelowBackground() const;
  bool LastLeg();
  void ApplySizeCriterion();
  bool AddReReflections();

  TImageWay& image_;
  const TWaySource& source_;
  const TWayReceiver& receiver_;
  const TWayRules& rules_;
  IWayTracer& tracer_;
  TImageTerms& terms_;
  // The image's levels and those of its maximum sound.
  TWorkingLevels levels_;
};

// The image's levels into terms_.Result, cleared when it does not count.
void TImageComputation::Run() {
  terms_.Result.Clear();
  tracer_.TraceImage(image_);
  if (!image_.InScope) return;
  terms_.Loss = ImageLossOf(image_, rules_.Air);
  ImagePower();
  if (!ApplyReflectionCoefficient()) return;
  FreeField();
  levels_.L.CalcLa();
  if (BelowBackground()) return;
  terms_.Reached = TImageReached::Header;
  tracer_.TraceLastLeg(image_);
  const bool passes = LastLeg();
  terms_.Reached = TImageReached::LastLeg;
  if (!passes) return;
  FoliageTerms(image_.Path.FoliageLength, levels_, terms_.Afol);
  ApplySizeCriterion();
  terms_.Reached = TImageReached::Criterion;
  levels_.M.CalcLa();
  levels_.L.Day.MaxLa = levels_.M.Day.La;
  levels_.L.Night.MaxLa = levels_.M.Night.La;
  if (image_.Faces.size() < static_cast<std::size_t>(rules_.ReflectionDepth) && !AddReReflections()) return;
  levels_.L.CalcLa();
  levels_.L.LaToMax();
  terms_.Result = levels_.L;
  terms_.Reached = TImageReached::Done;
}

// The image's power before its reflection coefficient: the equivalent piece's term goes to the
// levels only, the maximum is that of the source.
void TImageComputation::ImagePower() {
  levels_.L = source_.Lw;
  levels_.M = source_.MaxSpectr;
  const TWayPiece& piece = source_.Piece;
  if (source_.GeomTip == kSoundLine && piece.Driveway) {
    levels_.L.PlusToOktNoZero(DrivewayPieceTerm(piece.Length, piece.Speed));
    levels_.L.Day.PlusToOktNoZero(TrafficTerm(piece.Na));
    levels_.L.Night.PlusToOktNoZero(TrafficTerm(piece.NaNight));
  } else if (source_.GeomTip == kSoundLine) {
    levels_.L.PlusToOktNoZero(10 * std::log10(piece.Length));
  } else if (source_.GeomTip == kSoundArea) {
    levels_.L.PlusToOktNoZero(10 * std::log10(piece.Area));
  }
}

// The reflection coefficient of the whole chain applied per band (formula (20)); false when the
// surface reflects nothing.
bool TImageComputation::ApplyReflectionCoefficient() {
  if (!terms_.Loss.Counts) return false;
  const TOktavArray& r = terms_.Loss.r;
  for (int band = 0; band < kOktavCount; ++band) {
    const double gain = 10 * std::log10(r[band]);
    for (TSoundVals* levels : {&levels_.L.Day, &levels_.L.Night, &levels_.M.Day, &levels_.M.Night}) {
      double& level = levels->Okt[band];
      if (r[band] == 0)
        level = 0;
      else if (level > 0 && !std::isnan(gain))
        level += gain;
    }
  }
  return true;
}

// Directivity from the leg's start towards the reflection point, divergence and air absorption
// along the whole way.
void TImageComputation::FreeField() {
  terms_.Directivity = DirectivityOf(image_.Path);
  levels_.L.PlusToOktNoZero(terms_.Directivity.Dc);
  levels_.M.PlusToOktNoZero(terms_.Directivity.Dc);
  terms_.Power = levels_.L;
  terms_.MaxPower = levels_.M;
  for (TDayNightVals* levels : {&levels_.L, &levels_.M}) {
    levels->MinusToOktNoZero(terms_.Loss.Adiv);
    levels->MinusToOktNoZero(terms_.Loss.Aatm);
  }
}

// An image below the point's background by day and by night adds nothing.
bool TImageComputation::BelowBackground() const {
  return rules_.UseFon && receiver_.BackgroundDay > levels_.L.Day.La &&
         receiver_.BackgroundNight > levels_.L.Night.La;
}

// Ground and screening of the last leg, from the reflection point to the receiver; false when
// the leg is blocked or no path leads round its obstacles.
bool TImageComputation::LastLeg() {
  if (image_.LastLeg == TObstacles::Blocked || image_.LastLeg == TObstacles::Inside) return false;
  return ObstacleTerms(image_.LastLeg, image_.NearMiss, image_.LastLegScreens, image_.Path.Ground,
                       image_.LastLegGround, rules_, levels_, terms_.LastLeg);
}

// The bands the reflecting surface is too small for (formula (19)) are dropped.
void TImageComputation::ApplySizeCriterion() {
  terms_.Criterion = SizeCriterionOf(image_, rules_.Air.WaveLength);
  for (int band = 0; band < kOktavCount; ++band) {
    if (terms_.Criterion.Kept[band]) continue;
    for (TSoundVals* levels : {&levels_.L.Day, &levels_.L.Night, &levels_.M.Day, &levels_.M.Night})
      levels->Okt[band] = 0;
  }
}

// The images of this image in the surfaces it sees, one order higher, added by energy; false when
// the image itself is below the background of the higher orders.
bool TImageComputation::AddReReflections() {
  levels_.L.CalcLa();
  if (rules_.UseFon && rules_.Fon > levels_.L.Day.La && rules_.Fon > levels_.L.Night.La) return false;
  terms_.Reached = TImageReached::ReReflections;
  tracer_.TraceReReflections(image_);
  if (image_.ReReflections.empty()) return true;
  terms_.ReReflections.resize(image_.ReReflections.size());
  TDayNightVals sum = NoLevels();
  for (std::size_t j = 0; j < image_.ReReflections.size(); ++j)
    sum.EnSum(RunImage(image_.ReReflections[j], source_, receiver_, rules_, tracer_, terms_.ReReflections[j]), false);
  levels_.L.EnSum(sum, false);
  terms_.ReReflectionsSum = std::move(sum);
  return true;
}

[[noreturn]] void NotInTheRecord(const char* stage) {
  throw std::logic_error(std::string("the stored way holds no ") + stage);
}

}  // namespace

TDayNightVals NoLevels() {
  TDayNightVals none;
  none.Clear();
  return none;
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

TDirectivityTerms DirectivityOf(const TSoundPath& path) {
  TDirectivityTerms terms;
  terms.Di = path.Di;
  terms.Angle = path.DiAngle;
  terms.DW = 10 * std::log10(kFourPi / path.Teta);
  for (int band = 0; band < kOktavCount; ++band) terms.Dc[band] = terms.Di[band] + terms.DW;
  return terms;
}

void AddPiecePower(const TWaySource& source, TDayNightVals& L, TDayNightVals& M, TPointTerms& terms) {
  const TWayPiece& piece = source.Piece;
  const bool maxPerPiece = !source.MaxFromNearestPoint;
  if (source.GeomTip == kSoundLine) {
    if (piece.Driveway) {
      // The driveway's power is that of one pass: spread over the hour on this piece, times the
      // passes of the period. The maximum stays that of one pass.
      L.PlusToOktNoZero(DrivewayPieceTerm(piece.Length, piece.Speed));
      terms.dLNDay = TrafficTerm(piece.Na);
      terms.dLNNight = TrafficTerm(piece.NaNight);
      L.Day.PlusToOktNoZero(terms.dLNDay);
      L.Night.PlusToOktNoZero(terms.dLNNight);
      return;
    }
    if (piece.Length != 0) {
      L.PlusToOktNoZero(10 * std::log10(piece.Length));
      if (maxPerPiece) M.PlusToOktNoZero(10 * std::log10(piece.Length));
    }
    if (piece.Gradient) {
      L.PlusToOktNoZero(piece.GradientTerm);
      M.PlusToOktNoZero(piece.GradientTerm);
    }
  } else if (source.GeomTip == kSoundArea && piece.Area != 0) {
    L.PlusToOktNoZero(10 * std::log10(piece.Area));
    if (maxPerPiece) M.PlusToOktNoZero(10 * std::log10(piece.Area));
  }
}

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

TWayRules WayRulesOf(const TSoundCalcParams& params, const TPropagationState& air) {
  TWayRules rules;
  rules.UseFon = params.UseFon;
  rules.Fon = params.Fon;
  rules.LmaxDiff = params.LmaxDiff;
  rules.UseGOST56234 = params.UseGOST56234;
  rules.UseStrictGOST56234 = params.UseStrictGOST56234;
  rules.Use2025 = params.Use2025;
  rules.UseReflection = params.UseReflection;
  rules.DoGrowMax = params.DoGrowMax;
  rules.ReflectionDepth = params.ReflectionDepth;
  rules.Air = air;
  return rules;
}

void TRecordedWay::TraceObstacles(TSoundWay& way) {
  if (way.Obstacles == TObstacles::NotTraced) NotInTheRecord("obstacles on its way");
}

void TRecordedWay::TraceReflections(TSoundWay& way) {
  if (!way.ReflectionsTraced) NotInTheRecord("reflections");
}

void TRecordedWay::TraceImage(TImageWay&) {}

void TRecordedWay::TraceLastLeg(TImageWay& image) {
  if (image.LastLeg == TObstacles::NotTraced) NotInTheRecord("last leg of an image");
}

void TRecordedWay::TraceReReflections(TImageWay& image) {
  if (!image.ReReflectionsTraced) NotInTheRecord("re-reflections of an image");
}

void RunWay(TSoundWay& way, const TWayRules& rules, const TDayNightVals& sumSoFar, IWayTracer& tracer,
            TWayTerms& terms) {
  terms.Result.Clear();
  TWayComputation(way, rules, tracer, terms).Run(sumSoFar);
}

const TDayNightVals& RunImage(TImageWay& image, const TWaySource& source, const TWayReceiver& receiver,
                              const TWayRules& rules, IWayTracer& tracer, TImageTerms& terms) {
  TImageComputation(image, source, receiver, rules, tracer, terms).Run();
  terms.Computed = true;
  return terms.Result;
}

TWayTerms TermsOfWay(const TSoundWay& way, const TWayRules& rules, const TDayNightVals& sumSoFar) {
  TSoundWay copy = way;
  TRecordedWay recorded;
  TWayTerms terms;
  RunWay(copy, rules, sumSoFar, recorded, terms);
  return terms;
}
