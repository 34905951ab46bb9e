#pragma once
// The context of one calculation: everything a calculation writes while it runs, so that the
// world, the commander, the sources and the rooms are only read. One context serves one
// calculation on the UI thread, or one task of a parallel run (a point of a group, a strip of a
// field); it is passed down explicitly to every step that needs it.
//
// It holds:
// - the message sink: what the calculation has to tell the person, kept in order; the command
//   that started it tells it after the tasks have joined, context by context in task order
//   (TellCalculationMessages of the calculation folder). While a TCalcTaskScope stands, the
//   platform's messages and questions of the thread come here too;
// - the protocol sink (the world's report, or none) with copies of the two protocol switches
//   taken when the context is made; a step that turns the detail rows off and on again changes
//   its copy, never the process-wide switch;
// - the propagation state: the atmosphere the outdoor propagation reads (air absorption,
//   wavelengths, C2), loaded by InitCalcParams from the parameters the calculation runs with
//   before it starts, and handed to every task of the run;
// - the working values per source (TSoundCalcState), made on first use; a calculation on the UI
//   thread copies them back onto the sources at its end (CopyStatesToSources), so that the views
//   show what the last calculation found. A task never does;
// - whether the shared preparation of the run is done (SharedPreparationDone): the steps that
//   write the world, the commander, the sources or the rooms (preparing sources and rooms, room
//   constants, renumbering groups) were done once on the UI thread, and the calculation skips
//   them. Every task context carries the mark;
// - the sources one point's calculation leaves out of its collection (LeaveOut), such as the
//   composite sources without power of a point that asks not to list them;
// - the sources whose contribution failed (ContributionFailed): their propagation met an error,
//   so the contribution stays empty (or holds what was summed before the error) and the level
//   at the point comes out too low. The UI thread marks the point and tells the person after
//   the run (ContributionFailures.h);
// - the feedback of the command that started a calculation on the UI thread, asked between the
//   sources of a point whether the person wants the calculation stopped (StopWhenAsked). A
//   task's context has none: a task never asks.
//
// A context is used by one thread at a time. It holds no stop flag of its own: a field
// calculation reads the progress window's stop button between its batches on the UI thread
// (FieldNodeLoop.cpp), a point group's recalculation between its points, and a point calculated
// on the UI thread through its feedback between its sources.

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "noise/model/PropagationState.h"
#include "noise/model/SoundCalcState.h"
#include "platform/UserInteraction.h"

class TExcelReport;
class TProtocolTrace;
namespace platform {
class IFeedback;
}
class TSoundObj;
class TSoundCommander;
struct TSoundCalcParams;

class TCalcContext : public platform::ITaskMessageSink {
 public:
  // Protocol rows go to the report (none: no rows), as the two process-wide switches stand now;
  // the window events run between sources through the feedback (none: they wait for the end).
  explicit TCalcContext(TExcelReport* report = nullptr, platform::IFeedback* feedback = nullptr);
  // The context of one task of the run that `run` belongs to: the same propagation state, no
  // protocol (tasks write no protocol rows), no feedback, no messages and no working values yet,
  // the shared preparation marked done, no source left out.
  static TCalcContext TaskOfRun(const TCalcContext& run);

  TCalcContext(TCalcContext&&) = default;
  TCalcContext& operator=(TCalcContext&&) = default;
  TCalcContext(const TCalcContext&) = delete;
  TCalcContext& operator=(const TCalcContext&) = delete;

  // ---- Messages ----
  // A message for the person, told after the calculation.
  void Message(const std::string& text);
  // A message or question that platform code raised on the thread of a TCalcTaskScope.
  void Take(const platform::ShownText& shown) override;
  // Everything collected, in order. Questions were answered with their safe answer on the task
  // and are not asked again.
  const std::vector<platform::ShownText>& Messages() const { return messages_; }

  // ---- Feedback ----
  // Between two sources: throws platform::WorkStopped when the person asked the command that
  // started the calculation to stop (its feedback; the windows answer as it is asked). Never
  // without a feedback.
  void StopWhenAsked() const;

  // ---- Protocol ----
  // The report protocol rows go to; none when the context writes no rows.
  TExcelReport* Report() const { return report_; }
  // The copies of ExcelProtocolOn and ExcelProtocolDetail.
  bool ProtocolOn() const { return protocolOn_; }
  bool ProtocolDetail() const { return protocolDetail_; }
  // Detail rows are written: a report to write into and both copies set.
  bool WritesDetail() const { return report_ != nullptr && protocolOn_ && protocolDetail_; }
  // The report detail rows go to, none when the calculation writes none (WritesDetail).
  TExcelReport* DetailReport() const { return WritesDetail() ? report_ : nullptr; }
  // Turns this calculation's detail rows off and on again.
  void SetProtocolDetail(bool detail) { protocolDetail_ = detail; }
  // The trace the outdoor propagation records a source's rows into while it computes the source
  // (none outside a source's computation); the propagation opens and closes it.
  TProtocolTrace* OpenTrace() const { return openTrace_; }
  void SetOpenTrace(TProtocolTrace* trace) { openTrace_ = trace; }

  // ---- Propagation state ----
  // Loads the atmosphere from the parameters the calculation runs with (the world's own for a
  // point, the copy stored with a field); see TPropagationState::InitCalcParams.
  void InitCalcParams(const TSoundCalcParams& params) { propagation_.InitCalcParams(params); }
  // All zeros until loaded.
  const TPropagationState& Propagation() const { return propagation_; }

  // ---- Working values per source ----
  // The record of the source, made (cleared) on the first call for that source.
  TSoundCalcState& State(const TSoundObj& snd);
  // The record of the source, or none when the calculation has not used the source.
  const TSoundCalcState* FindState(const TSoundObj& snd) const;
  int StateCount() const { return static_cast<int>(states_.size()); }
  // On the UI thread, at the end of a calculation: every source of the commander that this
  // calculation used takes its record as its CalcState.
  void CopyStatesToSources(TSoundCommander& commander) const;

  // ---- Shared preparation ----
  // The shared steps of the run were done on the UI thread before this calculation: it only
  // reads the world, the commander, the sources and the rooms.
  bool SharedPreparationDone() const { return sharedPreparationDone_; }
  void SetSharedPreparationDone(bool done) { sharedPreparationDone_ = done; }

  // ---- Sources whose contribution failed ----
  // The propagation of the source met an error; each source is kept once, by its name, in the
  // order of its first failure.
  void ContributionFailed(const TSoundObj& snd);
  const std::vector<std::string>& FailedContributions() const { return failedNames_; }

  // ---- Sources left out of this calculation ----
  void LeaveOut(const TSoundObj& snd) { leftOut_.insert(&snd); }
  bool LeftOut(const TSoundObj& snd) const { return leftOut_.contains(&snd); }
  void ClearLeftOut() { leftOut_.clear(); }

 private:
  std::vector<platform::ShownText> messages_;
  platform::IFeedback* feedback_ = nullptr;
  TExcelReport* report_ = nullptr;
  bool protocolOn_ = false;
  bool protocolDetail_ = false;
  TProtocolTrace* openTrace_ = nullptr;
  TPropagationState propagation_;
  // Node-based: a record stays where it is while others are added.
  std::unordered_map<const TSoundObj*, TSoundCalcState> states_;
  bool sharedPreparationDone_ = false;
  std::unordered_set<const TSoundObj*> leftOut_;
  std::unordered_set<const TSoundObj*> failed_;
  std::vector<std::string> failedNames_;
};

// For the lifetime of this object the messages and questions that platform code raises on the
// current thread go to the context instead of a dialog. A task of a parallel run makes one at
// its start.
class TCalcTaskScope {
 public:
  explicit TCalcTaskScope(TCalcContext& context) : sink_(context) {}

 private:
  platform::ScopedTaskMessageSink sink_;
};
