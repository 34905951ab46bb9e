#pragma once
// The protocol of one source at one calculation point as a trace: while the propagation computes
// a source's level with the protocol on, each step records what its rows show (the way's record
// and its terms, the screens, each image with its way, the sums and the result) as an entry of
// the trace, held by value; once the source's level is computed, WriteTraceRows writes the rows
// of every entry in the order they were recorded. So the computation writes nothing itself, and
// the rows can be checked on a trace written by hand.
//
// A trace is open for the source's computation (TSourceTrace, opened by the entry of the
// propagation); a step called on its own, outside any source's computation, has its rows written
// at once by the same writer. With the protocol off nothing is recorded.

#include <cstddef>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/GeometryTypes.h"
#include "noise/model/CalcContext.h"
#include "noise/model/SoundValues.h"
#include "noise/propagation/BarrierAttenuation.h"
#include "noise/propagation/GroundAttenuation.h"
#include "noise/propagation/ImageSources.h"
#include "noise/propagation/PointProtocol.h"
#include "noise/propagation/Screening.h"
#include "noise/propagation/SoundPath.h"

class TExcelReport;
class TSoundObj;
struct TPropagationState;

// Whom the rows of one propagated point (a point source, a piece of a line or area, an image) are
// about: the source, which lives in the world for the whole calculation, the periods the
// calculation point evaluates and the name of the piece or image.
struct TRowsOwner {
  const TSoundObj* Source = nullptr;
  TRowPeriods Periods;
  std::string Name;
};

// ---- A point's own rows ----

// The header: title, power, directivity, divergence and air absorption.
struct TPointHeaderRows {
  TRowsOwner Owner;
  TSoundPath Path;
  TPointTerms Terms;
};
// The header's parts as the simplified mode records them apart.
struct TPointTitleRow {
  TRowsOwner Owner;
  TSoundPath Path;
};
struct TPointSourceTermsRows {
  TRowsOwner Owner;
  TSoundPath Path;
  TPointTerms Terms;
  bool Simplified = false;
};
struct TAirAbsorptionRows {
  TRowsOwner Owner;
  TPointTerms Terms;
};
// The simplified mode's cut below the background, with the levels L at the cut.
struct TBackgroundCutRows {
  TRowsOwner Owner;
  TDayNightVals L;
};
// The source lies inside an obstacle.
struct TObstacleRows {
  TRowsOwner Owner;
};
// The direct sound L (M: the levels of the maximum sound) before the image sources are added.
struct TDirectSoundRows {
  TRowsOwner Owner;
  TDayNightVals L;
  TDayNightVals M;
};
// Image number Number in short form, with its levels E.
struct TShortImageRow {
  TRowsOwner Owner;
  int Number = 0;
  TDayNightVals E;
};
// The sum W of the images.
struct TImageSumRows {
  TRowsOwner Owner;
  TDayNightVals W;
};
// The level of the point's source at the calculation point.
struct TPointResultRows {
  TRowsOwner Owner;
  TDayNightVals Result;
  bool WithImages = false;
};

// ---- The terms of a way ----

struct TGroundRows {
  TGroundRegions Regions;
  TGroundTerms Terms;
};
struct TFoliageRow {
  double Length = 0;
  TOktavArray Afol{};
};
// The screens of a way: the outcome of the screening (or of the barrier variant), the total after
// the cap, and whether the short form was asked for.
struct TScreeningRows {
  TScreeningOutcome Outcome;
  TOktavArray Total{};
  bool ShortForm = false;
};
struct TBarrierRows {
  TBarrierOutcome Outcome;
  TOktavArray Total{};
  bool ShortForm = false;
};

// ---- An image source's rows ----

struct TImageRows {
  TRowsOwner Owner;
  TImageWay Way;
  TImageTerms Terms;
};
// Why the image is not counted.
struct TImageMessageRow {
  TRowsOwner Owner;
  std::string Text;
};
struct TImageCriterionRow {
  TRowsOwner Owner;
  TImageWay Way;
  TSizeCriterion Criterion;
};
struct TReReflectionsTitleRow {
  TRowsOwner Owner;
};
struct TReReflectionsSumRows {
  TRowsOwner Owner;
  TDayNightVals Sum;
};
struct TImageResultRows {
  TRowsOwner Owner;
  TDayNightVals Result;
};

// ---- Lines, areas and sectors ----

// A line or area split into Count equivalent points: what it is, and its power per period.
struct TEquivalentSourcesHeaderRows {
  const TSoundObj* Source = nullptr;
  TRowPeriods Periods;
  std::string Description;
  std::size_t Count = 0;
  std::string PowerCaption;
  std::string PowerUnit;
};
// The sum V of the equivalent points of a source of the Kind ("линейного", "площадного").
struct TEquivalentSourcesSumRows {
  const TSoundObj* Source = nullptr;
  TRowPeriods Periods;
  std::string Kind;
  TDayNightVals V;
};
struct TSectorHeaderRow {
  const TSoundObj* Source = nullptr;
  TRoadSector Sector;
};
struct TSectorResultRows {
  const TSoundObj* Source = nullptr;
  TRowPeriods Periods;
  TDayNightVals V;
};

using TTraceEntry =
    std::variant<TPointHeaderRows, TPointTitleRow, TPointSourceTermsRows, TAirAbsorptionRows,
                 TBackgroundCutRows, TObstacleRows, TDirectSoundRows, TShortImageRow, TImageSumRows,
                 TPointResultRows, TGroundRows, TFoliageRow, TScreeningRows, TBarrierRows, TImageRows,
                 TImageMessageRow, TImageCriterionRow, TReReflectionsTitleRow, TReReflectionsSumRows,
                 TImageResultRows, TEquivalentSourcesHeaderRows, TEquivalentSourcesSumRows, TSectorHeaderRow,
                 TSectorResultRows>;

// The entries recorded for one source at one calculation point, in the order of the computation.
class TProtocolTrace {
 public:
  void Add(TTraceEntry entry) { entries_.push_back(std::move(entry)); }
  const std::vector<TTraceEntry>& Entries() const { return entries_; }
  // The entries, leaving the trace empty.
  std::vector<TTraceEntry> Take() { return std::exchange(entries_, {}); }

 private:
  std::vector<TTraceEntry> entries_;
};

// The rows of each entry in order, in the calculation's atmosphere air. A failure of the report
// reaches the caller; the rows before it stay written.
void WriteTraceRows(TExcelReport& report, const std::vector<TTraceEntry>& entries,
                    const TPropagationState& air);
void WriteTraceEntry(TExcelReport& report, const TTraceEntry& entry, const TPropagationState& air);

// ---- Recording ----

// Whether a step records its detail rows: the calculation writes them now (the short forms turn
// them off for a while, TDetailRowsOff).
inline bool RecordsDetail(const TCalcContext& context) {
  return context.WritesDetail();
}
// Whether a step records the rows a short form keeps with the detail off: the calculation writes
// a protocol at all.
inline bool RecordsRows(const TCalcContext& context) {
  return context.ProtocolOn() && context.Report() != nullptr;
}
// Adds the entry to the source's open trace; with none open (a step called on its own) its rows
// are written at once. The caller has asked RecordsDetail or RecordsRows first.
void Record(const TCalcContext& context, TTraceEntry entry);

// The trace of one source's computation at one point. Opened by the entry of the propagation when
// the calculation writes a protocol and no trace is open yet (an inner entry then records into
// the outer one's trace); WriteRows writes what was recorded and closes it.
class TSourceTrace {
 public:
  explicit TSourceTrace(TCalcContext& context);
  ~TSourceTrace();
  TSourceTrace(const TSourceTrace&) = delete;
  TSourceTrace& operator=(const TSourceTrace&) = delete;

  // Writes the rows recorded so far; a second call writes nothing.
  void WriteRows();

 private:
  TCalcContext& context_;
  TProtocolTrace trace_;
  bool open_ = false;
};

// Runs compute (a source's computation at one point, returning its levels) with the source's trace
// open, then writes the rows it recorded: after a failure too (the rows of the steps done before
// it stay), and the failure goes on to the caller.
template <class Compute>
auto ComputeThenWriteRows(TCalcContext& context, Compute&& compute) {
  TSourceTrace trace(context);
  try {
    auto levels = compute();
    trace.WriteRows();
    return levels;
  } catch (...) {
    trace.WriteRows();
    throw;
  }
}
