#pragma once
// Image sources (ISO 9613-2 clause 7.5): the level an image of a source in a reflecting surface
// gives at a calculation point, with its re-reflections (ISOMirrorAirReduce, ImageSources.cpp),
// and the rows that show it in the protocol (ImageSourceProtocol.cpp). The image's way is a record
// (TImageWay, SoundPath.h) and its terms are computed from it (WayLevels.h).

#include <string>

#include "core/GeometryTypes.h"
#include "noise/model/SoundValues.h"
#include "noise/propagation/PointProtocol.h"
#include "noise/propagation/SoundPath.h"
#include "noise/propagation/WayLevels.h"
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
