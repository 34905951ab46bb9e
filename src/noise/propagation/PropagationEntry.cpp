// The entry of the outdoor propagation: the levels one source gives at one calculation point,
// chosen by the source's geometry. A point source is propagated directly; an area source is
// lifted off its carrier surface, split into equivalent point sources (GOST 31295.2) and their
// levels are summed by energy.

#include "noise/propagation/PropagationEntry.h"

#include <string>

#include "core/VectorMath.h"
#include "noise/model/CalcContext.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/AreaSplitting.h"
#include "noise/propagation/LinePropagation.h"
#include "noise/propagation/PointPropagation.h"
#include "noise/propagation/PointProtocol.h"
#include "noise/propagation/ProtocolTrace.h"
#include "noise/propagation/SimplifiedPropagation.h"
#include "platform/NumberFormat.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolygonBody.h"

namespace {

constexpr double kEquivalentSumRowHeight = 40;

void AddPeriod(TSoundVals& sum, const TSoundVals& point, bool maxFromNearestPoint) {
  sum.EnSumToOkt(point.Okt);
  if (maxFromNearestPoint)
    sum.GrowMax(point.MaxLa);
  else
    sum.EnSumToMax(point.MaxLa);
}

}  // namespace

void WriteEquivalentSourcesHeader(TExcelReport& report, const TSoundObj& snd, TRowPeriods periods,
                                  const std::string& description, std::size_t count,
                                  const std::string& powerCaption, const std::string& powerUnit) {
  report.TitleRow(snd.Name);
  report.NextRow()
      .Merge(1, kProtocolColumnCount)
      .Text(1, description + ". По положениям ГОСТ 31295-2 разбит на серию" +
                   " точечных эквивалентных источников. Количество эквивалентных источников: " +
                   std::to_string(count) + ". Расчёт эквивалентных источников шума: ");
  for (const bool day : {true, false}) {
    if (!(day ? periods.Day : periods.Night)) continue;
    // "днем" as the form of these rows has always spelled it.
    report.ValueRow(powerCaption + (day ? "днем" : "ночью") + powerUnit, "исходные данные")
        .Small(kOriginColumn)
        .LevelBands(PeriodOf(snd.Lw, day).Okt);
  }
}

void WriteEquivalentSourcesSum(TExcelReport& report, const TSoundObj& snd, TRowPeriods periods,
                               const std::string& kind, const TDayNightVals& V) {
  for (const bool day : {true, false}) {
    if (!(day ? periods.Day : periods.Night)) continue;
    WriteLevelsRow(report,
                   "Суммарные уровни звукового давления от " + kind + " источника " + snd.Name +
                       " в расчётной точке " + PeriodWord(day) + ", дБ",
                   "ф-ла (19) [1]", PeriodOf(V, day))
        .Height(kEquivalentSumRowHeight);
  }
}

TDayNightVals AreaAirReduce(const TSoundObj& snd, const TMicrofObj& Mic, const TDayNightVals& SumSoFar,
                            TCalcContext& Context, bool simple) {
  const TPolygonBody* area = snd.AreaGeometry();
  if (area == nullptr) throw std::runtime_error("an area source without its polygon");
  // Through the commander's splitting, which the point's display of equivalent points shows too.
  // A splitting that fails (a receiver on the outline) leaves the area without points, as the
  // method gives it, and the lost contribution is recorded.
  const TAXYZ outline = AreaSourceOutline(snd, *area);
  TSurfacePointsArray points;
  try {
    points = snd.Commander != nullptr ? snd.Commander->Propagation.SplitAreaToPoints(outline, Mic.Coord, area->Surface)
                                      : SplitAreaToPoints(outline, Mic.Coord, area->Surface);
  } catch (const std::exception&) {
    Context.ContributionFailed(snd);
  }
  if (RecordsDetail(Context)) {
    Record(
        Context,
        TEquivalentSourcesHeaderRows{
            &snd, RowPeriodsOf(Mic), "Источник площадной, площадь = " + FormatFloat("0.00 м", area->Surface),
            points.size(), "Октавные уровни удельной звуковой мощности источника ", ", Lw, дБ/м2"});
  }
  TDayNightVals V = NoLevels();
  TSoundCalcState& state = Context.State(snd);
  const bool maxFromNearestPoint = snd.InitialData.isMaxFromNearestPoint;
  for (std::size_t k = 0; k < points.size(); ++k) {
    state.SurfacePoint = points[k];
    const std::string name = snd.Name + "_экв(" + std::to_string(k + 1) + ")";
    TDayNightVals E;
    if (simple)
      E = SimpleISOAirReduce(snd, points[k].p, Mic, name, Context);
    else
      ISOAirReduce(snd, E, points[k].p, Mic, SumSoFar, name, Context);
    AddEquivalentPoint(V, E, maxFromNearestPoint);
  }
  V.CalcLa();
  V.LaToMax();
  if (RecordsDetail(Context))
    Record(Context, TEquivalentSourcesSumRows{&snd, RowPeriodsOf(Mic), "площадного", V});
  return V;
}

void AddEquivalentPoint(TDayNightVals& sum, const TDayNightVals& point, bool maxFromNearestPoint) {
  AddPeriod(sum.Day, point.Day, maxFromNearestPoint);
  AddPeriod(sum.Night, point.Night, maxFromNearestPoint);
}

TDayNightVals AirReduce(const TSoundObj& Snd, const TMicrofObj& Mic, const TDayNightVals& SumSoFar,
                        TCalcContext& Context) {
  TSoundCalcState& state = Context.State(Snd);
  state.GoodRoadPoints.clear();
  TDayNightVals result = NoLevels();
  if ((Snd.isComplexSound && Snd.Disabled) || !Snd.Visible) return result;
  // The world's parameters may ask for the simplified mode for every source.
  if (Snd.Commander != nullptr && Snd.Commander->SoundParams.DoSimpleCalc)
    return SimpleAirReduce(Snd, Mic, Snd.Commander->SoundParams.SimpleType, Context);
  try {
    state.Teta = Snd.InitialData.Teta;
    state.Fi = Snd.InitialData.Fi;
    // By the geometry kind; the optimised line propagation when the parameters cut far pieces.
    const TDayNightVals V = ComputeThenWriteRows(Context, [&] {
      TDayNightVals levels = NoLevels();
      switch (Snd.GeomTip) {
        case kSoundPoint:
          if (const TMyVertex* vertex = Snd.PointGeometry())
            ISOAirReduce(Snd, levels, vertex->pnt, Mic, SumSoFar, Snd.Name, Context);
          break;
        case kSoundLine:
          if (Snd.Commander == nullptr) throw std::runtime_error("a line source without its commander");
          levels = Snd.Commander->SoundParams.LmaxDiff > 0 ? ISORoadReduceOptimized(Snd, Mic, SumSoFar, Context)
                                                           : ISORoadReduce(Snd, Mic, SumSoFar, Context);
          break;
        case kSoundArea:
          levels = AreaAirReduce(Snd, Mic, SumSoFar, Context, false);
          break;
        default:
          break;
      }
      return levels;
    });
    // The reject reason of a cut point stays with the point's own propagation.
    result.Assign(V);
  } catch (...) {
    // The source contributes nothing at this point; the rows of the steps done before the failure
    // are written. The failure is recorded: the point is marked and the person told after the
    // run.
    result.Clear();
    Context.ContributionFailed(Snd);
  }
  return result;
}

void AddToGoodRoadPoints(const TSoundObj& Snd, const TXYZ& P, TCalcContext& Context) {
  Context.State(Snd).GoodRoadPoints.push_back(P);
}
