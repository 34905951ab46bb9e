#include "noise/calculation/MicrofReports.h"

#include "noise/model/CalcContext.h"
#include "noise/model/ContributionFailures.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/NoiseReports.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/ErrorText.h"
#include "platform/Feedback.h"
#include "platform/Workbook.h"
#include "world/Architect.h"

#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr double kSectionHeight = 30;
constexpr const char* kExceedanceOrigin = "Lрт - Lдоп";

// The levels of a period and what they are held against.
void WriteResultRows(TExcelReport& report, TMicrofObj& point) {
  const bool room = point.useBarier;
  const TDayNightVals& levels = room ? point.LpFlat : point.Lp;
  const TNMicrofTips& limits = room ? point.PDUFlat : point.PDUTerr;
  report.TitleRow(std::string("Уровни звукового давления в расчётной точке ") + point.Name +
                      (room ? " (в помещении)" : ""),
                  kSectionHeight);
  if (EvaluatesDay(point.TimeTip))
    report.ValueRow("Уровни звукового давления днём, Lрт, дБ", "расчёт").Levels(levels.Day).Bold();
  if (EvaluatesNight(point.TimeTip))
    report.ValueRow("Уровни звукового давления ночью, Lрт, дБ", "расчёт")
        .Levels(levels.Night)
        .Bold();
  WritePermissibleRows(report, limits, point.TimeTip);
  WriteCorrectionNote(report, point.UseMinus5, point.UsePlus10);
  WriteExceedanceRows(report, levels, limits, point.TimeTip, kExceedanceOrigin);
}

// Switches the sources the filter names off for its lifetime; every source gets its own mark
// back afterwards, whatever happens in between.
class TSectionSources {
 public:
  template <typename LeaveOut>
  TSectionSources(TSoundCommander* commander, LeaveOut leaveOut) {
    if (commander == nullptr) return;
    for (const auto& snd : commander->Sounds) {
      marks_.emplace_back(snd.get(), snd->Disabled);
      if (leaveOut(*snd)) snd->Disabled = true;
    }
  }
  ~TSectionSources() {
    for (const auto& [snd, disabled] : marks_) snd->Disabled = disabled;
  }
  TSectionSources(const TSectionSources&) = delete;
  TSectionSources& operator=(const TSectionSources&) = delete;

 private:
  std::vector<std::pair<TSoundObj*, bool>> marks_;
};

// Whether a protocol tells what its calculation met: a section's is told by the recalculation
// that follows it.
enum class TProtocolTells { Nothing, WhatItMet };

// The protocol of the point's calculation, leaving out the sources the filter names; the window
// events run through the feedback between sources. When it tells, what the calculation has to
// tell (the error that ended it, its messages, then the sources whose contribution failed) goes
// to the feedback once the rows are written, so a protocol of partial levels never reaches the
// person unannounced.
template <typename LeaveOut>
void WriteProtocol(TExcelReport& report, TMicrofObj& point, const TPointAnswers& answers, LeaveOut leaveOut,
                   platform::IFeedback& feedback, TProtocolTells tells = TProtocolTells::Nothing) {
  const bool telling = tells == TProtocolTells::WhatItMet;
  TContributionFailures failures;
  {
    const TSectionSources section(point.ParentWorld->SoundCommander.get(), leaveOut);
    std::optional<TCalculationRunning> running;
    if (point.Commander != nullptr && telling) running.emplace(*point.Commander, &failures, &feedback);
    TCalcContext context(&report, &feedback);
    const std::exception_ptr failure = CalculatePoint(point, context, answers);
    // A protocol the person stopped is not written on.
    if (platform::IsWorkStopped(failure)) std::rethrow_exception(failure);
    if (telling) {
      if (failure) feedback.Tell(PointFailureText(point, failure));
      TellCalculationMessages(context, feedback);
      failures.TakePoint(point, context);
    }
  }
  WriteResultRows(report, point);
  if (telling) TellContributionFailures(failures, feedback);
}

// The point calculated again with the protocol off, keeping the levels of all its sources.
void CalculateWithoutProtocol(TMicrofObj& point, platform::IFeedback& feedback,
                              const TPointAnswers& answers) {
  const bool on = ExcelProtocolOn;
  ExcelProtocolOn = false;
  const std::exception_ptr failure = CalculatePointAloneKeepingItsError(point, feedback, answers);
  ExcelProtocolOn = on;
  if (platform::IsWorkStopped(failure)) std::rethrow_exception(failure);
  if (failure) feedback.Tell(PointFailureText(point, failure));
}

void WriteReport(TExcelReport& report, TMicrofObj& point, int kind, platform::IFeedback& feedback,
                 const TPointAnswers& answers) {
  report.ForceNewSheet();
  report.ForceNoiseHeader("Определение уровней звукового давления в расчётной точке", kPointsHeader);
  if (report.CurSheet != nullptr) report.CurSheet->SetName("Расчет");
  switch (kind) {
    case kMicrofReportPulseApart:
      report.TitleRow("Постоянные источники шума", kSectionHeight);
      WriteProtocol(
          report, point, answers, [](const TSoundObj& snd) { return snd.InitialData.isPulse; }, feedback);
      report.TitleRow("Непостоянные источники шума", kSectionHeight);
      WriteProtocol(
          report, point, answers, [](const TSoundObj& snd) { return !snd.InitialData.isPulse; }, feedback);
      // The point keeps the levels of all its sources.
      CalculateWithoutProtocol(point, feedback, answers);
      break;
    case kMicrofReportSummary:
      CalculateWithoutProtocol(point, feedback, answers);
      WriteResultRows(report, point);
      break;
    default:
      // The sections above are told by the recalculation that follows them; this protocol is the
      // point's only calculation.
      WriteProtocol(
          report, point, answers, [](const TSoundObj&) { return false; }, feedback,
          TProtocolTells::WhatItMet);
      break;
  }
  report.ForceNoisePageEnd();
}

}  // namespace

TReportOutcome MicrofReportToExcel(TMicrofObj& point, int kind, platform::IFeedback& feedback,
                                   const TPointAnswers& answers) {
  TReportOutcome outcome;
  if (point.ParentWorld == nullptr || point.ParentWorld->ExcelReport == nullptr) return outcome;
  TExcelReport& report = *point.ParentWorld->ExcelReport;
  SetExcelProtocol(true);
  if (!report.Init()) {
    SetExcelProtocol(false);
    outcome.Tell(kExcelInitError);
    return outcome;
  }
  const platform::ScopedWait busy(feedback, platform::WaitShown::Cursor);
  try {
    WriteReport(report, point, kind, feedback, answers);
    if (point.ParentWorld->SoundCommander)
      LiteratureToExcel(report, point.ParentWorld->SoundCommander->SourcesList);
  } catch (const platform::WorkStopped&) {
    // The rows of a stopped calculation are not shown as a protocol.
    SetExcelProtocol(false);
    outcome = report.Outcome;
    outcome.Tell("Отчёт по расчётной точке «" + point.Name + "» прерван пользователем: таблица не показана.");
    return outcome;
  } catch (const std::exception& e) {
    SetExcelProtocol(false);
    outcome = report.Outcome;
    outcome.Tell(std::string(kExcelTableError) + "\n\r" + e.what());
    return outcome;
  }
  SetExcelProtocol(false);
  return report.ShowExcel();
}
