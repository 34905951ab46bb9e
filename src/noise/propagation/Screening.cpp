// Screening by obstacles, ISO 9613-2 clause 7.4.

#include "noise/propagation/Screening.h"

#include <string>

#include "core/IeeeArithmetic.h"
#include "core/NumberText.h"
#include "noise/model/CalcContext.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/PropagationState.h"
#include "noise/propagation/ProtocolTrace.h"
#include "noise/propagation/ScreeningPaths.h"

namespace {

// The number comes from the side, not from the position among the paths used: Up gives Dz1 and
// Down gives Dz4, even when Down is the only path.
std::string ShortCaption(TScreeningSide side, bool nearMiss) {
  return PathCaptionStart(side, nearMiss) + ", Dz" + std::to_string(static_cast<int>(side) + 1) + ", дБ";
}

void WritePathRows(TExcelReport& report, const TScreeningPath& path, bool nearMiss, bool shortForm, double C2) {
  if (shortForm) {
    report.ParamRow(ShortCaption(path.Side, nearMiss), PathDifferenceText(path.z), "ф-лы (14-18) [10]")
        .Bands(path.Dz, "##0.0");
    return;
  }
  // The title spans five rows: the four that WritePathDetailRows writes and the Dz row added
  // below. A row added in either place must change this count.
  WritePathDetailRows(report, path, nearMiss, C2, 5);
  report.NextRow()
      .Merge(2, 3)
      .Text(2, "Снижение УЗД, Dz, дБ")
      .Text(kOriginColumn, "ф-ла (14) [10]")
      .Bands(path.Dz, "##0.0");
}

}  // namespace

// Works from the paths' Dz and outcome.Cap alone, so both must be final before the call. Calling
// it again on the same outcome gives the same result, since the total starts cleared and Capped is
// reset.
TOktavArray ScreeningTotalOf(TScreeningOutcome& outcome) {
  TSoundVals total;
  total.Clear();
  bool first = true;
  for (const TScreeningPath& path : outcome.Paths) {
    CombinePath(total, first, path.Dz);
    first = false;
  }
  // The cap of clause 7.4 acts on the total of all paths.
  outcome.Uncapped = total.Okt;
  outcome.Capped = false;
  for (double& band : total.Okt) {
    // A band exactly at the cap does not count as capped. With a cap of 20 dB, 23.4 becomes 20 and
    // sets Capped, while 20.0 stays and sets nothing.
    if (band <= outcome.Cap) continue;
    band = outcome.Cap;
    outcome.Capped = true;
  }
  outcome.Total = total.Okt;
  return total.Okt;
}

TScreeningOutcome ScreeningOf(const TScreens& screens, bool use2025, const TPropagationState& air) {
  TScreeningOutcome outcome;
  outcome.Cap = use2025 ? kScreeningCap : kNoScreeningCap;
  outcome.ScreenWidth = screens.ScreenWidth;
  outcome.Shape = screens.Shape;
  // Each path is taken by value, so the measured screens stay as they were and only the outcome's
  // copy gets Kmet, C3 and Dz.
  for (TScreeningPath path : screens.Paths) {
    // One path with e above 1 m, whichever side it takes, raises the cap for the total of all
    // paths, and no later path lowers it again. At e = 1 the cap stays 20 dB.
    if (path.e > kThickScreenEdgeDistance && use2025) outcome.Cap = kThickScreeningCap;
    DiffractPath(path, air, outcome.ScreenWidth);
    outcome.Paths.push_back(path);
  }
  // Has to follow the loop: only after the last path is the cap known.
  ScreeningTotalOf(outcome);
  return outcome;
}

bool ScreeningRowsShown(const TTraceShape& shape, const TOktavArray& total) {
  return AnyBandAboveZero(total) || !shape.NearMiss;
}

void WriteScreeningRows(TExcelReport& report, const TScreeningOutcome& outcome, const TOktavArray& total,
                        bool shortForm, const TPropagationState& State) {
  const bool nearMiss = outcome.Shape.NearMiss;
  WriteScreeningTitleRow(report);
  // The wavelength and width rows explain the test on lateral paths; they are left out when only
  // one lateral path is used, although DiffractPath applies the test there too.
  if (!shortForm && !nearMiss && outcome.Shape.BothSides) {
    WriteWaveLengthRow(report, State);
    WriteScreenWidthRow(report, State, outcome.ScreenWidth);
  }
  for (const TScreeningPath& path : outcome.Paths) WritePathRows(report, path, nearMiss, shortForm, State.C2);
  // With a single path this row would only repeat that path's own Dz.
  if (outcome.Paths.size() > 1) {
    report.ValueRow("Общее снижение уровня звука препятствием Dz, дБ", "Эн.сумма(-Dzi)")
        .Bands(outcome.Uncapped, "##0.0");
  }
  if (outcome.Capped) {
    report.ValueRow("Общее снижение уровня звука препятствием с учётом ограничения (" +
                        FormatFloat("##", outcome.Cap) + " дБ) для октавных полос Dz, дБ",
                    "Раздел 7.4 [10]")
        .Bands(total, "##0.0");
  }
  if (nearMiss) WriteNearMissNoteRow(report);
}

void CalcScreeningDz(TSoundVals& Dz, TTraceResult& Trace, bool Use2025, bool ShortDifractions,
                     const TCalcContext& Context) {
  Dz.Clear();
  // Clause 7.4 takes e as the straight distance between the first and last edge. The call also
  // marks paths in Trace, which is why Trace is not const.
  const TScreens screens = MeasureScreens(Trace, TEdgeDistance::Straight);
  if (screens.Paths.empty()) return;
  const TScreeningOutcome outcome = ScreeningOf(screens, Use2025, Context.Propagation());
  Dz.Okt = outcome.Total;
  Dz.isempty = false;
  if (RecordsDetail(Context) && ScreeningRowsShown(outcome.Shape, outcome.Total))
    Record(Context, TScreeningRows{outcome, outcome.Total, ShortDifractions});
}
