// The writer of a source's protocol from its trace, and the recording of the trace.

#include "noise/propagation/ProtocolTrace.h"

#include "noise/model/ExcelReport.h"
#include "noise/model/PropagationState.h"
#include "noise/propagation/FoliageAttenuation.h"
#include "noise/propagation/PropagationEntry.h"
#include "noise/propagation/SectorMethod.h"

namespace {

// Writes the rows of each kind of entry.
struct TEntryWriter {
  TExcelReport& report;
  // The entries don't carry the atmosphere. It is read from the context when the rows are written,
  // so it must still be the one the levels were computed with.
  const TPropagationState& air;

  // Built anew for each entry from its recorded owner; Source is dereferenced here, so it must be
  // set and still alive when the rows are written.
  TPointProtocol Point(const TRowsOwner& owner) const {
    return TPointProtocol(report, *owner.Source, owner.Periods, owner.Name);
  }

  void operator()(const TWayRows& e) const { WriteWayRows(report, e, air); }
  void operator()(const TImageWayRows& e) const { WriteImageWayRows(report, e, air); }

  void operator()(const TPointTitleRow& e) const { Point(e.Owner).WriteTitleRow(e.Path); }
  void operator()(const TPointSourceTermsRows& e) const {
    Point(e.Owner).WriteSourceTerms(e.Path, e.Piece, e.Terms, e.Simplified);
  }
  void operator()(const TAirAbsorptionRows& e) const { Point(e.Owner).WriteAirAbsorption(e.Terms, air); }
  void operator()(const TBackgroundCutRows& e) const { Point(e.Owner).WriteBackgroundCut(e.L); }
  void operator()(const TObstacleRows& e) const { Point(e.Owner).WriteObstacle(); }
  void operator()(const TPointResultRows& e) const { Point(e.Owner).WriteResult(e.Result, e.WithImages); }

  void operator()(const TGroundRows& e) const { WriteGroundRows(report, e.Regions, e.Terms); }
  void operator()(const TFoliageRow& e) const { WriteFoliageRow(report, e.Length, e.Afol); }
  void operator()(const TScreeningRows& e) const {
    WriteScreeningRows(report, e.Outcome, e.Total, e.ShortForm, air);
  }
  void operator()(const TBarrierRows& e) const {
    WriteBarrierRows(report, e.Outcome, e.Total, e.ShortForm, air);
  }

  void operator()(const TEquivalentSourcesHeaderRows& e) const {
    WriteEquivalentSourcesHeader(report, *e.Source, e.Periods, e.Description, e.Count, e.PowerCaption,
                                 e.PowerUnit);
  }
  void operator()(const TEquivalentSourcesSumRows& e) const {
    WriteEquivalentSourcesSum(report, *e.Source, e.Periods, e.Kind, e.V);
  }
  void operator()(const TSectorHeaderRow& e) const { WriteSectorHeader(report, *e.Source, e.Sector); }
  void operator()(const TSectorResultRows& e) const { WriteSectorResult(report, *e.Source, e.Periods, e.V); }
};

}  // namespace

void WriteTraceEntry(TExcelReport& report, const TTraceEntry& entry, const TPropagationState& air) {
  // The entry's type picks the overload, so a new alternative of TTraceEntry without its own
  // operator() in TEntryWriter fails to compile.
  std::visit(TEntryWriter{report, air}, entry);
}

void WriteTraceRows(TExcelReport& report, const std::vector<TTraceEntry>& entries,
                    const TPropagationState& air) {
  for (const TTraceEntry& entry : entries) WriteTraceEntry(report, entry, air);
}

void Record(const TCalcContext& context, TTraceEntry entry) {
  if (TProtocolTrace* trace = context.OpenTrace())
    trace->Add(std::move(entry));
  else
    WriteTraceEntry(*context.Report(), entry, context.Propagation());
}

TSourceTrace::TSourceTrace(TCalcContext& context) : context_(context) {
  // With a trace already open, open_ stays false: this object's WriteRows and destructor then do
  // nothing, and the outer trace keeps the entries of both in one order.
  if (!RecordsRows(context) || context.OpenTrace() != nullptr) return;
  context.SetOpenTrace(&trace_);
  open_ = true;
}

TSourceTrace::~TSourceTrace() {
  // Reached still open only if WriteRows was not called. The context must not keep a pointer to
  // the dying trace_; entries still in it are dropped unwritten.
  if (open_) context_.SetOpenTrace(nullptr);
}

void TSourceTrace::WriteRows() {
  if (!open_) return;
  // Closed before the writing starts: if the report throws, the catch block of
  // ComputeThenWriteRows calls WriteRows again, and that call returns at once instead of writing
  // the first rows twice.
  context_.SetOpenTrace(nullptr);
  open_ = false;
  WriteTraceRows(*context_.Report(), trace_.Take(), context_.Propagation());
}
