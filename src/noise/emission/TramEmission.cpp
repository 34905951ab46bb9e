// The tram branch of a transport flow: the equivalent and maximum A-levels at 7.5 m from the
// track by the handbook method (track-base correction of table 23.4, formula (23.8)), spread over
// the bands with the tram scale (table 7 of the scales' source).

#include <cmath>
#include <string>

#include "core/NumberText.h"
#include "noise/emission/TransportBranches.h"
#include "noise/emission/TransportProtocol.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/InitialSoundVals.h"
#include "noise/model/ReferenceLists.h"

namespace {

constexpr double kTramDistance = 7.5;
// The level of one tram an hour on a sleeper-and-sand track, formula (23.8).
constexpr double kTramLevelConstant = 51;
constexpr const char* kNoBaseName = "не выбрано";

// The track base of the flow; none for a kind outside the table.
const TNamedValMax* TramBase(int TramSurfaceTip) {
  if (TramSurfaceTip < 0 || static_cast<std::size_t>(TramSurfaceTip) >= TramBaseTips.size()) return nullptr;
  return &TramBaseTips[static_cast<std::size_t>(TramSurfaceTip)];
}

// The equivalent level of N trams an hour; 0 without trams.
double TramLevel(double N, double baseCorrection) {
  return N > 0 ? 10 * std::log10(N) + baseCorrection + kTramLevelConstant : 0;
}

// One period with its equivalent level La: the maximum is lifted to La, the bands are La plus the
// tram scale, the maximum spectrum Lmax plus it. Without a level the period stays empty and its
// maximum is 0. True when the period holds levels.
bool FillTramPeriod(double La, double& Lmax, TSoundVals& period, TSoundVals& maxSpectrum) {
  if (La <= 0) {
    Lmax = 0;
    return false;
  }
  if (La > Lmax) Lmax = La;
  SpreadPeriodByScale(La, Lmax, TransportSpectrum(kTramSpectrumID), period, maxSpectrum);
  return true;
}

// "днём = 60"-style texts of the tram rows, cells 5 (day) and 7 (night) over 5-6, 7-8, 9-15.
void WriteTramPairRow(TExcelReport& report, const std::string& caption, const std::string& origin,
                      const std::string& dayText, const std::string& nightText) {
  report.ValueRow(caption, origin)
      .Merge(9, kProtocolColumnCount)
      .Merge(5, 6)
      .Merge(7, 8)
      .Text(5, dayText)
      .Text(7, nightText);
}

void WriteTramRows(TExcelReport& report, const TInitialSoundVals& data, const TDayNightVals& result,
                   const TNamedValMax* base) {
  const TNRoad& road = data.Road;
  report.NextRow()
      .Merge(1, kOriginColumn)
      .Merge(kFirstBandColumn, kProtocolColumnCount)
      .Height(kTransportValueRowHeight)
      .Text(1, "Вид основания путей:")
      .Text(kFirstBandColumn, base != nullptr ? base->Name : kNoBaseName);
  WriteTramPairRow(report, "Интенсивность движения N, ед./ч", "исходные данные",
                   PeriodValueText("днём = ", road.Na, "##0"), PeriodValueText("ночью = ", road.NaNight, "##0"));
  TransportValueRow(report, "Поправка на вид основания путей DОсн, дБА:", "табл. 23.4 [5]",
                    FormatFloat("0.0", base != nullptr ? base->Val : 0))
      .Symbol(1, 33);
  WriteTramPairRow(report, "Эквивалентный уровень шума на расстоянии 7.5 м: Lтрп, дБА", "ф-ла (23.8) [5]",
                   PeriodValueText("днём - ", road.La, "0.0"), PeriodValueText("ночью - ", road.LaNight, "0.0"));
  WriteTramPairRow(report, "Максимальный уровень шума на расстоянии 7.5 м: Lтрп_макс, дБА", "табл. 23.4 [5]",
                   PeriodValueText("днём = ", road.Lmax, "0.0"),
                   PeriodValueText("ночью = ", road.LmaxNight, "0.0"));
  TransportScaleRow(report, "Dкорр_трам.", "табл. 7 [11]", TransportSpectrum(kTramSpectrumID));
  TransportLevelsRow(report, "Октавные уровни звукового давления от трамваев на расстоянии 7.5 м днём: L, дБ",
                     "Lтрп+Dкорр_трам.", 6, result.Day)
      .Height(kTransportTallRowHeight);
  TransportLevelsRow(report, "Октавные уровни звукового давления от трамваев на расстоянии 7.5 м ночью: L, дБ",
                     "Lтрп+Dкорр_трам.", 6, result.Night)
      .Height(kTransportTallRowHeight);
}

// The levels of both periods. A track base outside the table gives no levels.
void ComputeTramLevels(TInitialSoundVals& data, TDayNightVals& result, const TNamedValMax* base) {
  TNRoad& road = data.Road;
  road.La = base != nullptr ? TramLevel(road.Na, base->Val) : 0;
  road.LaNight = base != nullptr ? TramLevel(road.NaNight, base->Val) : 0;
  road.Lmax = base != nullptr ? base->MaxVal : 0;
  road.LmaxNight = road.Lmax;
  if (FillTramPeriod(road.La, road.Lmax, result.Day, data.MaxSpectr.Day)) {
    // The source's given values show the day's computed levels.
    data.SoundVals.La = road.La;
    data.SoundVals.MaxLa = road.Lmax;
  }
  FillTramPeriod(road.LaNight, road.LmaxNight, result.Night, data.MaxSpectr.Night);
  road.EffectiveLmax = road.Lmax;
  road.EffectiveLmaxNight = road.LmaxNight;
}

}  // namespace

TTransportStage TramEmission(TTransportRun& run) {
  return RunGuardedStage([&] {
    const TNamedValMax* base = TramBase(run.data.Road.TramSurfaceTip);
    ComputeTramLevels(run.data, run.result, base);
    if (run.protocol != nullptr) WriteTramRows(*run.protocol, run.data, run.result, base);
    run.data.Ro = kTramDistance;
  });
}
