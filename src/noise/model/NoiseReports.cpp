// The closing rows every protocol of levels at a point shares, and the bibliography sheet of a
// point's report. The reports that calculate as they write live with the calculations
// (noise/calculation/SourceReports.h, MicrofReports.h).

#include "noise/model/NoiseReports.h"

#include <string>

#include "noise/model/AcousticProps.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "world/Architect.h"

namespace {

constexpr double kValueRowHeight = 40;
constexpr double kNoteRowHeight = 16;
constexpr int kNoteLastColumn = 13;

// One decimal is shown, so an excess of 0.04 dB reads 0.0 here although FindTroubles, which
// compares unrounded levels, still counts it.
const char* const kLevelsPattern = "0.0";

const TSoundVals& PeriodOf(const TDayNightVals& values, bool day) { return day ? values.Day : values.Night; }
const char* PeriodWord(bool day) { return day ? "днём" : "ночью"; }
// A TimeTip outside 0 to 2 matches neither period, so the loops below then write no rows.
bool Evaluates(int TimeTip, bool day) { return day ? EvaluatesDay(TimeTip) : EvaluatesNight(TimeTip); }

}  // namespace

// ---- Closing rows of a protocol of levels ------------------------------------------------------

void WritePermissibleRows(TExcelReport& report, const TNMicrofTips& kind, int TimeTip) {
  for (const bool day : {true, false}) {
    // Tested before NextRow, so a skipped period takes no row: with TimeTip 2 the night row comes
    // first, with no gap above it.
    if (!Evaluates(TimeTip, day)) continue;
    report.NextRow()
        .Height(kValueRowHeight)
        .Merge(2, 3)
        .Text(1, std::string("Допускаемые УЗД ") + PeriodWord(day) + ", Lдоп, дБ")
        .Text(2, kind.Name)
        .Text(kOriginColumn, kind.Source.Alias())
        .Small(2)
        .Small(kOriginColumn)
        .Values(day ? kind.Day : kind.Night, kLevelsPattern);
  }
}

void WriteCorrectionNote(TExcelReport& report, bool UseMinus5, bool UsePlus10) {
  if (!UseMinus5 && !UsePlus10) return;
  // Testing UseMinus5 alone is enough, since the return above leaves UsePlus10 set whenever it is
  // false.
  report.NoteRow(UseMinus5 ? kMinus5Note : kPlus10Note, kNoteRowHeight, kNoteLastColumn).Small(1);
}

void WriteExceedanceRows(TExcelReport& report, const TDayNightVals& levels, const TNMicrofTips& kind,
                         int TimeTip, const std::string& origin, int captionLastCol) {
  for (const bool day : {true, false}) {
    if (!Evaluates(TimeTip, day)) continue;
    // Kept by name because the origin cell is added after the chain, and only on a condition.
    TProtocolRow row = report.NextRow();
    // A captionLastCol of 4 or more merges the caption over the origin's column, so a wider
    // caption belongs with an empty origin. A day La of 58 against a permissible 55 gives 3.
    row.Bold()
        .Height(kValueRowHeight)
        .Merge(1, captionLastCol)
        .Text(1, std::string("Превышение ") + PeriodWord(day) + ", дБ")
        .Values(Exceedance(PeriodOf(levels, day), day ? kind.Day : kind.Night), kLevelsPattern);
    if (!origin.empty()) row.Text(kOriginColumn, origin);
  }
}

// ---- Bibliography --------------------------------------------------------------------------------

void TMicrofObj::LiteratureToExcel() {
  // The leading :: below reaches the free function; without it the lookup would stop at this
  // member, which takes no arguments.
  if (ParentWorld == nullptr || ParentWorld->ExcelReport == nullptr || Commander == nullptr) return;
  ::LiteratureToExcel(*ParentWorld->ExcelReport, Commander->SourcesList);
}
