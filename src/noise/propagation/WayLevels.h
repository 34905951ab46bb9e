#pragma once
// The terms and the level of a sound's way computed from its record (SoundPath.h) and the rules
// of the calculation alone: ISO 9613-2 formula (3) step by step — the power of the propagated
// point, directivity, divergence (formula (7)) and air absorption (formula (8)), the two early
// cuts, ground (table 3, formula (9)), screening (formulas (12) to (18)), foliage (annex A) and
// the image sources of clause 7.5 (formulas (19) and (20)), added by energy.
//
// A calculation traces a way in stages, since an early cut spares the tracing after it: the
// computation (RunWay) asks a tracer (IWayTracer) for each stage of the record just before it
// computes that stage, and the terms of each stage read the record and the rules only. The
// program's tracer asks the world (WayTracing.h); the tracer of a stored way (TRecordedWay) finds
// every stage already in the record. Both go through the same computation, so a way computed
// again from its record gives its level bit for bit.

#include <array>
#include <cstdint>
#include <numbers>
#include <optional>
#include <vector>

#include "noise/model/SoundValues.h"
#include "noise/propagation/GroundAttenuation.h"
#include "noise/propagation/ScreeningPaths.h"
#include "noise/propagation/SoundPath.h"

struct TPropagationState;

// The solid angle of full space, sr.
inline constexpr double kFourPi = 4 * std::numbers::pi;
// Reject reasons of a contribution cut before its way was traced: below the point's background,
// far below the levels already summed at the point.
inline constexpr std::uint8_t kRejectBelowBackground = 2;
inline constexpr std::uint8_t kRejectBelowRunningMax = 4;

// A contribution below the point's background by more than this cannot raise it, dBA.
inline constexpr double kBackgroundMargin = 10;

// Levels of no sound: both periods cleared, every band, La and MaxLa 0.
TDayNightVals NoLevels();

// ---- Terms of single quantities ----

// Geometric divergence over a path of d metres, ISO 9613-2 formula (7); none over no distance.
double GeometricDivergence(double d);
// Air absorption per band over a path of d metres, ISO 9613-2 formula (8).
TOktavArray AirAbsorption(const TPropagationState& air, double d);
// The directivity correction of the way: the recorded index, the solid angle's 10 lg(4π/Teta)
// and their sum per band.
TDirectivityTerms DirectivityOf(const TSoundPath& path);

// The quantities of one propagated point that its header shows beside its way.
struct TPointTerms {
  // Directivity towards the receiver, divergence Adiv and air absorption Aatm over the way's
  // distance (dB).
  TDirectivityTerms Directivity;
  double Adiv = 0;
  TOktavArray Aatm{};
  // A driveway piece's traffic corrections dLN by day and by night (dB).
  double dLNDay = 0;
  double dLNNight = 0;
};

// The power an equivalent point stands for (ISO 9613-2 clause 4), added to the working levels L
// and the levels of the maximum sound M: a line piece's 10 lg of its length (a driveway's mean
// power of its traffic instead) with a motor road's gradient correction, an area part's 10 lg of
// its area; M takes the piece term unless the maximum comes from the nearest point. A point
// source keeps its power. terms takes the traffic corrections.
void AddPiecePower(const TWaySource& source, TDayNightVals& L, TDayNightVals& M, TPointTerms& terms);

// ---- Image sources ----

// The size criterion of a reflection, ISO 9613-2 formula (19): a band of wavelength λ is
// reflected unless C > 1/λ, with C = 2 / (lmin cos β)² · R1 R2 / (R1 + R2). β is the angle
// between the two legs at the reflection point RefPnt, the one back to Src and the one on to
// Target (a leg of no length gives cos β = 1); lmin the smallest size of the reflecting surface;
// R1 and R2 the lengths of the legs before and after the reflection. Where the formula has no
// value (lmin cos β = 0, legs at right angles or a surface of no size, or R1 + R2 = 0) C is 0 and
// every band is reflected.
double ReflectionCriterion(const TXYZ& Src, const TXYZ& RefPnt, const TXYZ& Target, double R1, double R2,
                           double lmin);

// Whether a band of the wavelength (m) is reflected by a surface of criterion value C: unless C
// exceeds 1/λ; equality reflects.
bool ReflectsBand(double C, double WaveLength);

// The loss along an image source's way.
struct TImageLoss {
  // The reflection coefficient per band of the whole chain: the image's own face's times each
  // earlier face's, in the order the sound meets them.
  TOktavArray r{};
  // Whether the image counts at all: some sound is reflected in the lowest band, or the image's
  // own face gives its coefficients per band.
  bool Counts = false;
  // Divergence (formula (7)) and air absorption (formula (8)) over the whole unfolded way, dB.
  double Adiv = 0;
  TOktavArray Aatm{};
};

// The loss of the way from its faces and its length alone, in the air the calculation assumes.
TImageLoss ImageLossOf(const TImageWay& way, const TPropagationState& air);

// The size criterion (formula (19)) of the image's own face, and the bands it keeps.
struct TSizeCriterion {
  double C = 0;
  std::array<bool, kOktavCount> Kept{};
};

// The criterion from the way's last leg, its own face's reflection point and smallest size, and
// the bands of the given wavelengths (m) it keeps; reads nothing else.
TSizeCriterion SizeCriterionOf(const TImageWay& way, const TOktavArray& waveLength);

// ---- The terms of a whole way ----

// The terms of the obstacles on a way (or on an image's last leg), as far as they were computed.
struct TObstacleTerms {
  // The ground under the whole way: free of obstacles, in the barrier variant, or an image's way
  // while images are not diffracted.
  std::optional<TGroundTerms> Ground;
  // The screens (ISO 9613-2 clause 7.4) or the barrier variant's.
  std::optional<TScreeningOutcome> Screens;
  std::optional<TBarrierOutcome> Barrier;
  // The ground of the straight way, which the near-miss paths of the screening add.
  std::optional<TGroundTerms> NearMissGround;
  // Obstacles stand on the way and no path leads round them.
  bool NoWayRound = false;
};

// How far the computation of an image went.
enum class TImageReached : std::uint8_t {
  // Not reached, or the image does not count (out of scope, reflecting nothing, below the
  // background): nothing to show.
  Nothing,
  // The image counts: its power and free-field terms.
  Header,
  // Its last leg, ending the image when the leg is blocked or no path leads round.
  LastLeg,
  // Its foliage and size criterion.
  Criterion,
  // Its re-reflections were sought (past the background of the higher orders).
  ReReflections,
  // Its level.
  Done,
};

// The terms of an image source's way, and its level at the receiver.
struct TImageTerms {
  // Made member by member: a list of images made at once would first clear every byte of each,
  // the room of its optional terms too.
  TImageTerms() {}

  TImageReached Reached = TImageReached::Nothing;
  TImageLoss Loss;
  TDirectivityTerms Directivity;
  // The sound power of the image and of its maximum sound after its directivity (formula (20)).
  TDayNightVals Power;
  TDayNightVals MaxPower;
  TObstacleTerms LastLeg;
  TOktavArray Afol{};
  TSizeCriterion Criterion;
  // Its re-reflections and their sum, once all were computed.
  std::vector<TImageTerms> ReReflections;
  std::optional<TDayNightVals> ReReflectionsSum;
  // The computation of the image ended, with its levels at the receiver (empty when it does not
  // count).
  bool Computed = false;
  TDayNightVals Result;
};

// How far the computation of a way went.
enum class TWayReached : std::uint8_t {
  Nothing,
  // The free-field terms, before the cuts.
  FreeField,
  // Cut early (RejectReason), or the source lies inside an obstacle: nothing to show.
  Stopped,
  // The obstacles were traced: the header of the rows.
  Traced,
  // Ground and screening, ending the way when no path leads round.
  Obstacles,
  // Foliage: the direct sound.
  Foliage,
  // The image sources were all computed.
  Images,
  // The level.
  Done,
};

// The direct sound at the receiver and that of its maximum sound.
struct TDirectSound {
  TDayNightVals L;
  TDayNightVals M;
};

// The terms of a way and its level at the receiver, as far as they were computed.
struct TWayTerms {
  TWayReached Reached = TWayReached::Nothing;
  TPointTerms Point;
  std::uint8_t RejectReason = 0;
  TObstacleTerms Obstacles;
  TOktavArray Afol{};
  // The direct sound, when images were added to it; the images, and their sum once all were
  // computed.
  std::optional<TDirectSound> Direct;
  std::vector<TImageTerms> Images;
  std::optional<TDayNightVals> ImagesSum;
  // The levels at the receiver (RejectReason 2 or 4 when an early cut dropped the way).
  TDayNightVals Result;
};

// ---- The computation ----

// Fills a way's record stage by stage as the computation reaches each stage.
class IWayTracer {
 public:
  virtual ~IWayTracer() = default;
  // The obstacles on the straight way, the ground under it where the rules need its ground term,
  // the screens round the obstacles and the foliage along it.
  virtual void TraceObstacles(TSoundWay& way) = 0;
  // The accepted reflections of the way, each image with its chain.
  virtual void TraceReflections(TSoundWay& way) = 0;
  // An image's scope and, in scope, its faces, legs and the source's directivity towards it.
  virtual void TraceImage(TImageWay& image) = 0;
  // An image's last leg: its obstacles, ground, screens, foliage and its own face's size.
  virtual void TraceLastLeg(TImageWay& image) = 0;
  // The images of an image one order higher.
  virtual void TraceReReflections(TImageWay& image) = 0;
};

// The tracer of a stored way: every stage the computation reaches is in the record already; a
// stage missing from it raises std::logic_error naming the stage.
class TRecordedWay final : public IWayTracer {
 public:
  void TraceObstacles(TSoundWay& way) override;
  void TraceReflections(TSoundWay& way) override;
  void TraceImage(TImageWay& image) override;
  void TraceLastLeg(TImageWay& image) override;
  void TraceReReflections(TImageWay& image) override;
};

// Every term of the way and its levels at the receiver into `terms` (terms.Result: cleared first;
// RejectReason 2 or 4 when an early cut dropped it, measured against sumSoFar, the levels already
// summed at the point), the record traced stage by stage by `tracer`. A failure of the tracer goes
// on to the caller with `terms` holding what was computed before it.
void RunWay(TSoundWay& way, const TWayRules& rules, const TDayNightVals& sumSoFar, IWayTracer& tracer,
            TWayTerms& terms);

// The levels of one image at the receiver (terms.Result, cleared when it does not count), its
// terms into `terms`; the image belongs to a way from `source` to `receiver`.
const TDayNightVals& RunImage(TImageWay& image, const TWaySource& source, const TWayReceiver& receiver,
                              const TWayRules& rules, IWayTracer& tracer, TImageTerms& terms);

// A stored way computed again from its record alone.
TWayTerms TermsOfWay(const TSoundWay& way, const TWayRules& rules, const TDayNightVals& sumSoFar);
