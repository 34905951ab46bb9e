// The motor-road branch by ODM 218.2.013-2011: the design hourly intensities of day and night
// from the daily intensity (formulas (6.3), (6.4)), the equivalent level at 7.5 m for standard
// conditions with the speed, lorry, surface and dividing-strip corrections (formulas (6.1),
// (6.2), tables 6.2, 6.3, 6.5, 6.6) and the maximum (formula (6.6)), spread by the road scale.

#include <cmath>
#include <string>

#include "core/NumberText.h"
#include "noise/emission/TransportBranches.h"
#include "noise/emission/TransportProtocol.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/InitialSoundVals.h"
#include "noise/model/ReferenceLists.h"

namespace {

constexpr double kRoadDistance = 7.5;
// Shares of the daily intensity in the design hour of the day and of the night.
constexpr double kDayHourShare = 0.076;
constexpr double kNightHourShare = 0.039;
constexpr double kRowHeight = kTransportValueRowHeight;
constexpr double kStandardLevelRowHeight = 32;

// The corrections that do not change between the periods.
struct TOdmCorrections {
  double lorries;  // ΔLAгруз
  double speed;    // ΔLAск
  double surface;  // ΔLАпок
};

// The equivalent level for standard conditions, formula (6.2).
double StandardLevel(double N) { return 8.8 * std::log10(N) + 50; }

// The equivalent level of a design hour of N vehicles, formula (6.1); the strip correction is
// asked of the record each time.
double OdmLevel(double N, const TOdmCorrections& corrections, const TNRoad& road) {
  return StandardLevel(N) + corrections.lorries + corrections.speed + corrections.surface +
         road.FindODMdRazdWidth();
}

// The maximum, formula (6.6): with lorries in the flow 6 dBA louder.
double MaximumLevel(const TNRoad& road) {
  return 32 * std::log10(road.Va / 50) + (road.TrackPercent > 0 ? 80 : 74);
}

// A period from its equivalent level and maximum: the bands by the road scale.
void FillRoadPeriod(double La, double Lmax, TSoundVals& period, TSoundVals& maxSpectrum) {
  SpreadPeriodByScale(La, Lmax, TransportSpectrum(kMotorRoadSpectrumID), period, maxSpectrum);
}

// ---- Rows ----

std::string SurfaceText(int SurfaceTip) {
  switch (SurfaceTip) {
    case 0: return "шероховатая поверхностная обработка";
    case 1: return "асфальтобетон";
    case 2: return "щебеночно-мастичный асфальтобетон";
    default: return "не задано";
  }
}

TProtocolRow InputRow(TExcelReport& report, const std::string& caption, const std::string& origin,
                      const std::string& value) {
  return TransportValueRow(report, caption, origin, value).Height(kRowHeight);
}

// A correction row: its D shown as Δ, the index after "DL" as subscript.
void CorrectionRow(TExcelReport& report, const std::string& caption, const std::string& origin, double value,
                   const char* pattern, int symbolAt, int indexLength) {
  InputRow(report, caption, origin, FormatFloat(pattern, value))
      .Symbol(1, symbolAt)
      .Subscript(1, symbolAt + 2, indexLength);
}

std::string StandardLevelText(const char* prefix, double N) {
  return N > 0 ? PeriodValueText(prefix, StandardLevel(N), "0.#") : std::string(prefix) + "0";
}

void WriteOdmRows(TExcelReport& report, const TNRoad& road, const TOdmCorrections& corrections,
                  const TDayNightVals& result) {
  InputRow(report, "Вид дорожного покрытия", "исходные данные", SurfaceText(road.SurfaceTip));
  InputRow(report, "Суточная интенсивность движения автотранспорта Nсут, авт./сутки", "исходные данные",
           FormatFloat("0.#", road.NaSut));
  InputRow(report, "Скорость потока при измерении суточной интенсивности, км/ч", "исходные данные",
           FormatFloat("0.#", road.VaForN));
  InputRow(report, "Фактическая скорость потока, км/ч", "исходные данные", FormatFloat("0.#", road.Va));
  InputRow(report, "% грузового транспорта в потоке", "исходные данные", FormatFloat("0.#", road.TrackPercent));
  InputRow(report, "Расчетная интенсивность движения в дневное время Nд, авт./час", "ф-ла (6.3) [16]",
           FormatFloat("0.#", road.Na));
  InputRow(report, "Расчетная интенсивность движения в ночное время Nн, авт./час", "ф-ла (6.4) [16]",
           FormatFloat("0.#", road.NaNight));
  TransportDayNightRow(
      report, "Расчетный эквивалентный уровень звука на расстоянии 7.5 м для стандартных условий LАтрп7.5, дБА ",
      "ф-ла (6.2) [16]", StandardLevelText("Днём: ", road.Na), StandardLevelText("Ночью: ", road.NaNight))
      .Subscript(1, 84, 7)
      .Height(kStandardLevelRowHeight);
  CorrectionRow(report, "Поправка на отличие фактической скорости потока DLAск, дБА", "Табл. 6.3 [16]",
                corrections.speed, "0.#", 49, 3);
  CorrectionRow(report, "Поправка на долю грузового транспорта в потоке DLAгруз, дБА", "Табл. 6.2 [16]",
                corrections.lorries, "0.#", 48, 5);
  CorrectionRow(report, "Поправка на вид дорожного покрытия DLАпок, дБА", "Табл. 6.5 [16]", corrections.surface,
                "0.##", 36, 4);
  CorrectionRow(report, "Поправка на ширину разделительной полосы DLАрп, дБА", "Табл. 6.6 [16]",
                road.FindODMdRazdWidth(), "0.##", 42, 3);
  WriteRoadLevelRows(report, "ф-ла (6.1) [16]", "ф-ла (6.6) [16]", road.La, road.LaNight, road.Lmax, road.LmaxNight,
                     result);
}

}  // namespace

void RoadOdmEmission(TTransportRun& run) {
  TInitialSoundVals& data = run.data;
  TNRoad& road = data.Road;
  const TOdmCorrections corrections{road.FindDTrack(), road.FindDVa(), road.FindODMdSurface()};
  data.Ro = kRoadDistance;
  road.Na = kDayHourShare * road.NaSut;
  road.NaNight = kNightHourShare * road.NaSut;
  if (road.NaSut > 0 && road.Va > 0) {
    road.La = OdmLevel(road.Na, corrections, road);
    road.Lmax = MaximumLevel(road);
    FillRoadPeriod(road.La, road.Lmax, run.result.Day, data.MaxSpectr.Day);
    road.LaNight = OdmLevel(road.NaNight, corrections, road);
    road.LmaxNight = road.Lmax;
    FillRoadPeriod(road.LaNight, road.LmaxNight, run.result.Night, data.MaxSpectr.Night);
  } else {
    // No traffic or no speed: no level; the stored maxima stay.
    road.La = 0;
    road.LaNight = 0;
  }
  road.EffectiveLmax = road.Lmax;
  road.EffectiveLmaxNight = road.LmaxNight;
  if (run.protocol != nullptr) WriteOdmRows(*run.protocol, road, corrections, run.result);
}
