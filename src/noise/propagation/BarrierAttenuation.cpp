// Barrier attenuation of GOST R 56234.3, ISO 9613-2 formulas (12) and (13).

#include "noise/propagation/BarrierAttenuation.h"

#include <string>

#include "core/IeeeArithmetic.h"
#include "core/NumberText.h"
#include "noise/model/CalcContext.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/PropagationState.h"
#include "noise/model/SoundCalcParams.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/ProtocolTrace.h"
#include "noise/propagation/Screening.h"
#include "noise/propagation/ScreeningPaths.h"

namespace {

// Down leaves the switch and takes the return after it, so the function returns a caption whatever
// value side holds.
const char* PathSuffix(TScreeningSide side) {
  switch (side) {
    case TScreeningSide::Up:
      return ", Abar_верх., дБ";
    case TScreeningSide::Left:
      return ", Abar_лев., дБ";
    case TScreeningSide::Right:
      return ", Abar_прав., дБ";
    case TScreeningSide::Down:
      break;
  }
  return ", Abar_низ., дБ";
}

const char* AbarFormula(TScreeningSide side) {
  return IsLateral(side) ? "ф-ла (13) [10]" : "ф-ла (12) [10]";
}

// Formula (12) over or under the obstacle at the cap in force, (13) beside it.
void BarrierTerms(TBarrierPath& barrier, const TOktavArray& Agr, bool strict, TBarrierOutcome& outcome) {
  // A reference, so a capped Dz stays in the record and the protocol's Dz row shows the value that
  // Abar was computed from.
  TScreeningPath& path = barrier.Path;
  for (int band = 0; band < kOktavCount; ++band) {
    if (IsLateral(path.Side)) {
      // A path beside the obstacle takes neither the cap nor Agr, and it never sets Capped.
      barrier.Abar[band] = path.Dz[band];
      continue;
    }
    // The cap has to act before Agr is taken off, so Abar itself may exceed it: with Cap 20, Dz 27
    // and Agr -3, Dz becomes 20 and Abar 23, or 20 when strict.
    if (path.Dz[band] > outcome.Cap) {
      path.Dz[band] = outcome.Cap;
      outcome.Capped = true;
    }
    barrier.Abar[band] = OverBarrierAbar(path.Dz[band], Agr[band], strict);
  }
}

void WritePathRows(TExcelReport& report, const TBarrierPath& barrier, const TBarrierOutcome& outcome,
                   bool nearMiss, bool shortForm, double C2) {
  const TScreeningPath& path = barrier.Path;
  if (shortForm) {
    report.ParamRow(PathCaptionStart(path.Side, nearMiss) + PathSuffix(path.Side), PathDifferenceText(path.z),
                    AbarFormula(path.Side))
        .Bands(barrier.Abar, "##0.0");
    return;
  }
  WritePathDetailRows(report, path, nearMiss, C2, 6);
  // The cap never acts on lateral paths, so their Dz row goes without the note.
  const bool capNote = outcome.Capped && !IsLateral(path.Side);
  report.NextRow()
      .Merge(2, 3)
      .Text(2, capNote ? "Dz, дБ (с учётом ограничения эффективности экрана: " + FormatFloat("##", outcome.Cap) + " дБ)"
                       : std::string("Dz, дБ"))
      .Text(kOriginColumn, "ф-ла (14) [10]")
      .Bands(path.Dz, "##0.0");
  report.NextRow()
      .Merge(2, 3)
      .Text(2, "Снижение УЗД, Abar, дБ")
      .Text(kOriginColumn, AbarFormula(path.Side))
      .Bands(barrier.Abar, "##0.0");
}

}  // namespace

// Only formats what the record holds: BarrierTotalOf must already have filled each path's Abar,
// Capped and Cap.
void WriteBarrierRows(TExcelReport& report, const TBarrierOutcome& outcome, const TOktavArray& total,
                      bool shortForm, const TPropagationState& State) {
  const bool nearMiss = outcome.Shape.NearMiss;
  WriteScreeningTitleRow(report);
  if (!shortForm) {
    WriteWaveLengthRow(report, State);
    if (!nearMiss && outcome.Shape.BothSides)
      WriteScreenWidthRow(report, State, outcome.ScreenWidth);
  }
  for (const TBarrierPath& barrier : outcome.Paths)
    WritePathRows(report, barrier, outcome, nearMiss, shortForm, State.C2);
  if (outcome.Paths.size() > 1)
    report.ValueRow("Общее снижение уровня звука препятствием Abar, дБ", "Эн.сумма(-Abar_i)").Bands(total, "##0.0");
  if (nearMiss) WriteNearMissNoteRow(report);
}

double OverBarrierAbar(double Dz, double Agr, bool strict) {
  // Written as a negation so that a Dz that is not a number also gives 0.
  if (!(Dz > 0)) return 0;
  // For Dz 12, Agr 4 gives 8 either way; Agr -3 gives 15, or 12 when strict.
  const double Abar = strict && Agr < 0 ? Dz : Dz - Agr;
  // Ground attenuation larger than Dz, such as Dz 3 with Agr 5, would turn the screen into an
  // amplifier, so the result stops at 0.
  return Abar > 0 ? Abar : 0;
}

// Overwrites the Dz it caps and may raise Cap, so a calculation with other settings has to start
// from a record with uncapped Dz and the initial cap; on a second pass the Dz already capped no
// longer set Capped.
TOktavArray BarrierTotalOf(TBarrierOutcome& outcome, const TOktavArray& Agr, bool strict) {
  TSoundVals total;
  total.Clear();
  // BarrierTerms only ever sets this flag, so a value left from an earlier pass has to be cleared
  // here.
  outcome.Capped = false;
  bool first = true;
  for (TBarrierPath& barrier : outcome.Paths) {
    // The cap in force for this path: raised by it or by an earlier path, never lowered (without
    // the cap of clause 7.4 the record's cap is already above the raised one).
    if (barrier.Path.e > kThickScreenEdgeDistance && outcome.Cap < kThickScreeningCap)
      outcome.Cap = kThickScreeningCap;
    // Runs after the cap is raised, so a thick obstacle's own path gets the higher cap, and before
    // CombinePath, which needs this path's Abar.
    BarrierTerms(barrier, Agr, strict, outcome);
    CombinePath(total, first, barrier.Abar);
    first = false;
  }
  outcome.Total = total.Okt;
  return total.Okt;
}

TBarrierOutcome BarrierOf(const TScreens& screens, bool use2025, bool strict, const TOktavArray& Agr,
                          const TPropagationState& air) {
  TBarrierOutcome outcome;
  outcome.Cap = use2025 ? kScreeningCap : kNoScreeningCap;
  outcome.ScreenWidth = screens.ScreenWidth;
  outcome.Shape = screens.Shape;
  for (const TScreeningPath& path : screens.Paths) {
    // The path is copied, so diffraction and capping change the outcome's record while screens
    // keeps its measured paths.
    TBarrierPath barrier{path};
    DiffractPath(barrier.Path, air, outcome.ScreenWidth);
    outcome.Paths.push_back(barrier);
  }
  // Comes after the loop because capping and summing need the Dz that DiffractPath works out for
  // the paths.
  BarrierTotalOf(outcome, Agr, strict);
  return outcome;
}

void CalcScreeningAbar(TSoundVals& Abar, TTraceResult& Trace, const TSoundObj& Sound,
                       const TMicrofObj& Microf, const TSoundVals& Agr, const TCalcContext& Context) {
  // Cleared before the early return below, so a way with no screening path doesn't keep an earlier
  // result.
  Abar.Clear();
  const TSoundCalcParams& params = Sound.Commander->SoundParams;
  const TScreens screens = MeasureScreens(Trace, TEdgeDistance::AlongPath);
  if (screens.Paths.empty()) return;
  const TBarrierOutcome outcome =
      BarrierOf(screens, params.Use2025, params.UseStrictGOST56234, Agr.Okt, Context.Propagation());
  Abar.Okt = outcome.Total;
  Abar.isempty = false;
  // The protocol entry is built from the finished outcome, with Dz already capped; the attenuation
  // is set whether or not detail is recorded.
  if (RecordsDetail(Context) && ScreeningRowsShown(outcome.Shape, outcome.Total))
    Record(Context, TBarrierRows{outcome, outcome.Total, Microf.ShortDifractions});
}
