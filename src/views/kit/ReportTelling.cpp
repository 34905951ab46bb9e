#include "views/kit/ReportTelling.h"

#include <optional>
#include <string>

#include "noise/model/ExcelReport.h"
#include "platform/UserInteraction.h"

namespace {

// A written report that no program of the desktop took: where it is, and a copy where the person
// wants it.
void OfferReportCopy(const std::filesystem::path& written) {
  if (!platform::AskYes(ReportNotOpenedQuestion(written.string()))) return;
  platform::FileNameQuestion question;
  question.kind = platform::FileNameQuestion::Kind::Save;
  question.filter = kReportCopyFilter;
  question.defaultExt = ".xlsx";
  const std::optional<std::string> target = platform::AskFileName(question);
  if (!target) return;
  if (const std::string failure = CopyReportFile(written, *target); !failure.empty())
    platform::ShowMessage(failure);
}

}  // namespace

void ShowTableWorkbook(const platform::Workbook& book) {
  TReportOutcome outcome;
  if (!ShowWorkbook(book, outcome)) outcome.Tell(kExcelTableError);
  TellReport(outcome);
}

void TellReport(const TReportOutcome& outcome) {
  for (const TReportStep& step : outcome.Steps) {
    if (step.NotOpened.empty())
      platform::ShowMessage(step.Message);
    else
      OfferReportCopy(step.NotOpened);
  }
}
