#pragma once
// Image sources (ISO 9613-2 clause 7.5): the level an image of a source in a reflecting surface
// gives at a calculation point, with its re-reflections (ISOMirrorAirReduce, ImageSources.cpp),
// and the rows that show it in the protocol (ImageSourceProtocol.cpp).

#include <array>
#include <string>

#include "core/GeometryTypes.h"
#include "noise/model/SoundValues.h"
#include "noise/propagation/PointPropagation.h"
#include "noise/propagation/PointProtocol.h"
#include "noise/propagation/SoundPath.h"
#include "world/queries/ReflectionResult.h"

class TCalcContext;
class TExcelReport;
class TSoundObj;
class TMicrofObj;
struct TPropagationState;

// The levels of the image of the source whose reflections Refs lists (the last one the image's
// own, each starting where the one before it reflects), with its re-reflections up to the order
// of the calculation parameters; SubName names it in the protocol. Empty when it does not count.
TDayNightVals ISOMirrorAirReduce(const TSoundObj& Snd, TReflectionResultArray Refs, const TMicrofObj& Mic,
                                 const std::string& SubName, TCalcContext& Context);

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

// What the rows of one image source show besides its way: the loss, and the sound power of the
// image and of its maximum sound (formula (20)) after its directivity, dB.
struct TImageTerms {
  TImageLoss Loss;
  TDayNightVals Power;
  TDayNightVals MaxPower;
};

// The rows of one image source named SubName of source Snd at calculation point Mic.
class TImageProtocol {
 public:
  TImageProtocol(TExcelReport& report, const TSoundObj& Snd, const TMicrofObj& Mic, const std::string& SubName);
  TImageProtocol(TExcelReport& report, const TSoundObj& Snd, TRowPeriods periods, const std::string& SubName);

  // Rows 1 to 13: the image, its reflection point and legs, its power and the free-field terms.
  void WriteImage(const TImageWay& way, const TImageTerms& terms, const TPropagationState& air);
  // Row 14: why the image is not counted (in red).
  void WriteMessage(const std::string& text);
  // Row 15: the criterion of formula (19), "да" for every band kept, "нет" for every band dropped.
  void WriteCriterion(const TImageWay& way, const TSizeCriterion& criterion);
  // Row 16, before the rows of the re-reflections.
  void WriteReReflectionsTitle();
  // Rows 17 and 18: the sum of the re-reflections.
  void WriteReReflectionsSum(const TDayNightVals& sum);
  // Rows 19 to 21: the level of the image at the point and a separator.
  void WriteResult(const TDayNightVals& result);

 private:
  TExcelReport& report_;
  const TSoundObj& snd_;
  std::string subName_;
  bool day_;
  bool night_;
};
