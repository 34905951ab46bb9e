#pragma once
// The protocol of one source at one calculation point as a trace: while the propagation computes
// a source's level with the protocol on, it records what the rows show as entries of the trace,
// held by value: each propagated point's whole way with the terms computed from it (TWayRows),
// a line's or area's header and sum, a sector's rows; once the source's level is computed,
// WriteTraceRows writes the rows of every entry in the order they were recorded. So the
// computation writes nothing itself, and the rows can be checked on a trace written by hand.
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
#include "noise/propagation/WayLevels.h"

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

// ---- A way's rows ----

// The rows of one propagated point (a point source, a piece of a line or area) at the calculation
// point, written from its way's record and the terms computed from it, as far as they were
// computed: the header, ground and screening, foliage, the direct sound and each image source
// (in short form when the point asks for it), their sum and the result. A piece of a line or area
// at a point that asks for short pieces shows nothing.
struct TWayRows {
  TRowsOwner Owner;
  TSoundWay Way;
  TWayTerms Terms;
};
// The rows of an image source computed on its own, outside a point's way.
struct TImageWayRows {
  TRowsOwner Owner;
  TImageWay Way;
  TImageTerms Terms;
  // The screens on its last leg in short form.
  bool ShortDifractions = false;
};

// ---- The simplified mode's rows ----

// The header's parts as the simplified mode records them apart.
struct TPointTitleRow {
  TRowsOwner Owner;
  TSoundPath Path;
};
struct TPointSourceTermsRows {
  TRowsOwner Owner;
  TSoundPath Path;
  TWayPiece Piece;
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
// The level of the point's source at the calculation point.
struct TPointResultRows {
  TRowsOwner Owner;
  TDayNightVals Result;
  bool WithImages = false;
};

// ---- The terms of one step called on its own ----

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
    std::variant<TWayRows, TImageWayRows, TPointTitleRow, TPointSourceTermsRows, TAirAbsorptionRows,
                 TBackgroundCutRows, TObstacleRows, TPointResultRows, TGroundRows, TFoliageRow, TScreeningRows,
                 TBarrierRows, TEquivalentSourcesHeaderRows, TEquivalentSourcesSumRows, TSectorHeaderRow,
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
// The rows of a way and of an image computed on its own (WayProtocol.cpp).
void WriteWayRows(TExcelReport& report, const TWayRows& rows, const TPropagationState& air);
void WriteImageWayRows(TExcelReport& report, const TImageWayRows& rows, const TPropagationState& air);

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
