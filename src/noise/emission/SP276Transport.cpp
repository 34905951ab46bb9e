// The sound power of a transport flow by SP 276.1325800.2016 (GetSP276RoadLw): the frame that
// the transport frame's entry, header rows and closing serve, with the branch of each kind, and
// the motor-road branch from the daily intensity (formula (2)) or from the hourly ones (formula
// (7)), with its corrections of tables 6.2, 6.3, 6.5 and 6.6 and the maximum of formula (6),
// spread by the scale of table 6.8.

#include <algorithm>
#include <cmath>
#include <string>

#include "core/NumberText.h"
#include "noise/emission/EmissionProtocol.h"
#include "noise/emission/RoadTraffic.h"
#include "noise/emission/SourcePower.h"
#include "noise/emission/TransportBranches.h"
#include "noise/emission/TransportProtocol.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/InitialSoundVals.h"
#include "noise/model/ReferenceLists.h"

namespace {

constexpr double kRoadDistance = 7.5;
constexpr const char* kSP276Source = "[19]";

// The corrections of the flow, looked up once; the strip correction is asked again where the
// method asks for it.
struct TSP276Corrections {
  double lorries;  // ΔLAгруз, table 6.2
  double speed;    // ΔLAск, table 6.3
  double surface;  // ΔLАпок, table 6.5
};

// The level of formula (7) of N vehicles an hour without the surface, strip and crossing terms.
// A share of lorries below 0 counts as none.
double HourlyFormulaLevel(double N, const TNRoad& road) {
  const double lorries = std::max(0.0, road.TrackPercent);
  return 9.51 * std::log10(N) + 12.64 * std::log10(road.Va) + 7.98 * std::log10(lorries + 1) + 11.39;
}

// The terms that both formulas add to their level, formula (1).
double SiteCorrections(const TSP276Corrections& corrections, const TNRoad& road) {
  return corrections.surface + road.FindODMdRazdWidth() + road.DeltaCrossroads;
}

void FillRoadPeriod(double La, double Lmax, TSoundVals& period, TSoundVals& maxSpectrum) {
  SpreadPeriodByScale(La, Lmax, MotorRoadKorrScale(), period, maxSpectrum);
  period.KillMinuses();
}

// Formula (7): each period from its own hourly intensity, the lorry and speed corrections not
// taken. A period without traffic, or a flow without speed, has no level and the maximum 0.
void HourlyIntensityLevels(TTransportRun& run, const TSP276Corrections& corrections) {
  TNRoad& road = run.data.Road;
  const auto period = [&](double N, double& La, double& Lmax, TSoundVals& levels, TSoundVals& maxSpectrum) {
    if (!(N > 0 && road.Va > 0)) {
      La = 0;
      Lmax = 0;
      return;
    }
    La = HourlyFormulaLevel(N, road) + SiteCorrections(corrections, road);
    Lmax = TrafficMaximumLevel(road);
    FillRoadPeriod(La, Lmax, levels, maxSpectrum);
  };
  period(road.Na, road.La, road.Lmax, run.result.Day, run.data.MaxSpectr.Day);
  period(road.NaNight, road.LaNight, road.LmaxNight, run.result.Night, run.data.MaxSpectr.Night);
}

// Formula (2): the design hours from the daily intensity. Without traffic or speed no level, the
// maxima as they were stored.
void DailyIntensityLevels(TTransportRun& run, const TSP276Corrections& corrections) {
  TInitialSoundVals& data = run.data;
  TNRoad& road = data.Road;
  SetDesignHourIntensities(road);
  if (!(road.NaSut > 0 && road.Va > 0)) {
    road.La = 0;
    road.LaNight = 0;
    data.MaxSpectr.Clear();
    return;
  }
  const double commonTerms = corrections.lorries + corrections.speed;
  road.La = StandardTrafficLevel(road.Na) + commonTerms + SiteCorrections(corrections, road);
  road.Lmax = TrafficMaximumLevel(road);
  FillRoadPeriod(road.La, road.Lmax, run.result.Day, data.MaxSpectr.Day);
  road.LaNight = StandardTrafficLevel(road.NaNight) + commonTerms + SiteCorrections(corrections, road);
  road.LmaxNight = road.Lmax;
  FillRoadPeriod(road.LaNight, road.LmaxNight, run.result.Night, data.MaxSpectr.Night);
}

// ---- Rows ----

// The level of formula (7) without the site terms, as its protocol row shows it.
TProtocolRow HourlyFormulaLevelRow(TExcelReport& report, const TNRoad& road) {
  // Characters 66 to 72 are the index "Атрп7.5" of "LАтрп7.5".
  constexpr int kIndexAt = 66;
  constexpr int kIndexLength = 7;
  // Without speed the formula gives no level either.
  const auto text = [&](const char* prefix, double N) {
    const bool hasLevel = N > 0 && road.Va > 0;
    return TrafficLevelText(prefix, hasLevel, hasLevel ? HourlyFormulaLevel(N, road) : 0);
  };
  return TransportDayNightRow(
             report, "Прогнозируемый эквивалентный уровень звука на расстоянии 7.5 м  LАтрп7.5, дБА ",
             "ф-ла (7) [19]", text("Днём: ", road.Na), text("Ночью: ", road.NaNight))
      .Subscript(1, kIndexAt, kIndexLength);
}

void WriteSP276RoadRows(TExcelReport& report, const TNRoad& road, const TSP276Corrections& corrections,
                        const TDayNightVals& result) {
  const bool hourly = road.useTEOFormula;
  TrafficInputRow(report, "Вид дорожного покрытия", "исходные данные", TrafficSurfaceText(road.SurfaceTip));
  if (hourly)
    WriteFlowIntensityRow(report, "Интенсивность движения N, ед./ч", road);
  else
    TrafficInputRow(report, "Суточная интенсивность движения автотранспорта Nсут, авт./сутки",
                    "исходные данные", FormatFloat("0", road.NaSut));
  TrafficInputRow(report, "Скорость потока, км/ч", "исходные данные", FormatFloat("0.#", road.Va));
  TrafficInputRow(report, "% грузового транспорта в потоке", "исходные данные",
                  FormatFloat("0.#", road.TrackPercent));
  TrafficInputRow(report, "Расчетная интенсивность движения в дневное время Nд, авт./час", "ф-ла (3) [19]",
                  FormatFloat("0.#", road.Na));
  TrafficInputRow(report, "Расчетная интенсивность движения в ночное время Nн, авт./час", "ф-ла (4) [19]",
                  FormatFloat("0.#", road.NaNight));
  if (hourly) {
    HourlyFormulaLevelRow(report, road).Height(kTransportTallRowHeight);
  } else {
    StandardTrafficLevelRow(report, "ф-ла (2) [19]", road).Height(kTransportTallRowHeight);
    TrafficCorrectionRow(report, TTrafficCorrection::Lorries, kSP276Source, corrections.lorries);
    TrafficCorrectionRow(report, TTrafficCorrection::Speed, kSP276Source, corrections.speed);
  }
  TrafficCorrectionRow(report, TTrafficCorrection::Surface, kSP276Source, corrections.surface);
  TrafficCorrectionRow(report, TTrafficCorrection::DividingStrip, kSP276Source, road.FindODMdRazdWidth());
  TrafficInputRow(report, "Поправка на пересечение дорог, дБА", "исходные данные",
                  FormatFloat("0.#", road.DeltaCrossroads));
  report.NoteRow(
      "* поправка на продольный уклон дорожного полотна учитывается непосредственно при расчёте каждого из "
      "точечных эквивалентных источников",
      kTransportValueRowHeight);
  TransportDayNightRow(report, "Эквивалентный уровень шума на расстоянии 7.5 м: Lтрп, дБА", "ф-ла (1) [19]",
                       PeriodValueText("Днём - ", road.La, "0.0"),
                       PeriodValueText("Ночью - ", road.LaNight, "0.0"));
  TransportDayNightRow(report, "Максимальный уровень шума на расстоянии 7.5 м: Lтрп_макс, дБА",
                       "ф-ла (6) [19]", PeriodValueText("Днём - ", road.Lmax, "0.0"),
                       PeriodValueText("Ночью - ", road.LmaxNight, "0.0"));
  TransportScaleRow(report, "Dкорр_авт.", "табл. 6.8 [19]", MotorRoadKorrScale());
  WriteFlowOctaveRows(report, "Октавные уровни звукового давления на расстоянии 7.5 м", "Lтрп+Dкорр_авт.",
                      result);
}

// The branch of the flow's kind; railways and single sources have none here.
void RunSP276Branch(TTransportRun& run) {
  switch (run.data.Road.RoadTip) {
    case kRoadTipTram:
      SP276TramEmission(run);
      return;
    case kRoadTipTrolleybus:
      SP276TrolleybusEmission(run);
      return;
    case kRoadTipVessels:
      SP276VesselEmission(run);
      return;
    case kRoadTipOpenMetro:
      SP276MetroEmission(run);
      return;
    case kRoadTipRailway:
    case kRoadTipSingleSource:
      return;
    default:
      // Every other kind is computed as a motor road.
      SP276RoadEmission(run);
      return;
  }
}

}  // namespace

void SP276RoadEmission(TTransportRun& run) {
  TInitialSoundVals& data = run.data;
  TNRoad& road = data.Road;
  const TSP276Corrections corrections{road.FindDTrack(), road.FindDVa(), road.FindODMdSurface()};
  data.Ro = kRoadDistance;
  if (road.useTEOFormula)
    HourlyIntensityLevels(run, corrections);
  else
    DailyIntensityLevels(run, corrections);
  road.EffectiveLmax = road.Lmax;
  road.EffectiveLmaxNight = road.LmaxNight;
  if (run.protocol != nullptr) WriteSP276RoadRows(*run.protocol, road, corrections, run.result);
}

TDayNightVals GetSP276RoadLw(TInitialSoundVals& data) {
  TDayNightVals result;
  StartTransportPower(data, result);
  TExcelReport* protocol = EmissionProtocol(data, false);
  if (protocol != nullptr) WriteTransportHeaderRows(*protocol, data);
  data.Road.CalcRe(data.Ro);
  TTransportRun run{data, result, protocol};
  RunSP276Branch(run);
  CloseTransportPower(data, result);
  return result;
}
