// The frame of a transport flow's sound power (GetRoadLw): the entry and header rows, the choice
// of the emission branch, the conversion of the levels at the reference distance into sound power
// per metre of line (or per pass of a single source), the stage of levels the user gives and the
// last step. Every step of it but the branches is shared with the SP 276 frame.

#include "noise/emission/TransportFrame.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "core/NumberText.h"
#include "noise/emission/EmissionProtocol.h"
#include "noise/emission/SourcePower.h"
#include "noise/emission/TransportBranches.h"
#include "noise/emission/TransportProtocol.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/InitialSoundVals.h"
#include "noise/model/SoundObj.h"
#include "world/bodies/PolyLineBody.h"

namespace {

constexpr int kWorksByDay = 1;
constexpr int kWorksByNight = 2;

// Line-source equations (TSoundObj::LineLwEquation).
constexpr int kFiniteLineEquation = 0;
constexpr int kInfiniteLineEquation = 1;

// The maximum sound of a flow spreads as from a point at Ro radiating into a half space:
// 20 lg Ro + 8 (= 20 lg Ro + 10 lg 2π).
double PointPowerTerm(double Ro) {
  return 20 * std::log10(Ro) + 8;
}

// ---- Conversion of the levels at Ro ----------------------------------------------------------

// What the conversion of one period adds.
struct TLevelConversion {
  // To every band that holds a level.
  double bandTerm;
  // To MaxLa.
  double maxLevelTerm;
  // To every band of the period's maximum spectrum that holds a level.
  double maxSpectrumTerm;
  // The bands are power per metre: La is taken again from them and MaxLa converted; a single
  // source's La and MaxLa stay its levels at Ro.
  bool perMetre;

  bool Finite() const {
    return std::isfinite(bandTerm) && std::isfinite(maxLevelTerm) && std::isfinite(maxSpectrumTerm);
  }
};

// Converts one period that holds levels; an empty period (and its MaxDelta) is left alone. A
// conversion that is not finite (a finite line of no length, a distance of 0 or less) leaves the
// period without power rather than with infinite bands.
void ConvertPeriod(TSoundVals& period, TSoundVals& maxSpectrum, double& MaxDelta, const TLevelConversion& c) {
  if (period.isempty) return;
  if (!c.Finite()) {
    period.Clear();
    maxSpectrum.Clear();
    return;
  }
  MaxDelta = period.MaxLa - period.La;
  period.PlusToOktNoZero(c.bandTerm);
  if (c.perMetre) {
    period.KillMinuses();
    period.CalcLa();
    period.MaxLa += c.maxLevelTerm;
    MaxDelta = period.MaxLa - period.La;
  }
  maxSpectrum.PlusToOktNoZero(c.maxSpectrumTerm);
}

void ConvertPeriods(TInitialSoundVals& data, TDayNightVals& result, const TLevelConversion& c) {
  ConvertPeriod(result.Day, data.MaxSpectr.Day, data.Road.MaxDelta, c);
  ConvertPeriod(result.Night, data.MaxSpectr.Night, data.Road.MaxDeltaNight, c);
}

// ---- Rows ------------------------------------------------------------------------------------

std::string RoadKindName(int RoadTip) {
  switch (RoadTip) {
    case kRoadTipMotorway:
      return "автодорога";
    case kRoadTipTram:
      return "трамвайные пути";
    case kRoadTipRailway:
      return "железная дорога";
    case kRoadTipSingleSource:
      return "проезд малой интенсивности";
    case kRoadTipTrolleybus:
      return "поток троллейбусов";
    case kRoadTipVessels:
      return "поток водных судов";
    case kRoadTipOpenMetro:
      return "поток метропоездов на открытых линиях метрополитена";
    default:
      return std::string();
  }
}

std::string LinePowerFormula(int LineLwEquation) {
  switch (LineLwEquation) {
    case kFiniteLineEquation:
      return "Lw = L + 10lg(Ro) + 8 - 10lg(2arctg(l/2Ro))";
    case kInfiniteLineEquation:
      return "Lw = L + 10lg(Ro) + 3";
    default:
      return std::string();
  }
}

std::string DistanceText(double Ro) {
  return "Ro = " + FormatFloat("0.## м", Ro);
}

// The power per metre of one period (C1, C3, F1, F3).
void WritePowerPerMetreRow(TExcelReport& report, const TInitialSoundVals& data, const std::string& caption,
                           const TSoundVals& period) {
  const std::string param =
      DistanceText(data.Ro) + "\nl = " + FormatFloat("0.## м", TransportLineLength(*data.Owner));
  TProtocolRow row = report.ParamRow(caption, param, LinePowerFormula(data.Owner->LineLwEquation));
  row.Height(kTransportTallRowHeight).LevelBands(period.Okt);
  SmallValues(row);
}

// The power of the maximum sound of one period (C2, C4 and the single source's rows).
void WriteMaxPowerRow(TExcelReport& report, const TInitialSoundVals& data, const std::string& caption,
                      const std::string& formula, const TSoundVals& maxSpectrum) {
  TProtocolRow row = report.ParamRow(caption, DistanceText(data.Ro), formula);
  row.Height(kTransportTallRowHeight).LevelBands(maxSpectrum.Okt);
  SmallValues(row);
}

constexpr const char* kMaxPowerDay =
    "Октавные уровни звуковой мощности максимального звука источника днём: Lwmax, дБ";
constexpr const char* kMaxPowerNight =
    "Октавные уровни звуковой мощности максимального звука источника ночью: Lwmax, дБ";

// The rows of one period's conversion: power per metre, then with isPulse the maximum's power.
void WriteConvertedPeriodRows(TExcelReport& report, const TInitialSoundVals& data, const std::string& caption,
                              const char* maxCaption, const TSoundVals& period,
                              const TSoundVals& maxSpectrum) {
  WritePowerPerMetreRow(report, data, caption, period);
  if (data.isPulse) WriteMaxPowerRow(report, data, maxCaption, "Lwmax = Lmax + 20lg(Ro) + 8", maxSpectrum);
}

// Table C: the conversion after a branch, written whether or not a period holds levels.
void WriteConversionRows(TExcelReport& report, const TInitialSoundVals& data, const TDayNightVals& result) {
  WriteConvertedPeriodRows(report, data,
                           "Октавные уровни удельной (на 1 м) звуковой мощности источника днём: Lw, дБ",
                           kMaxPowerDay, result.Day, data.MaxSpectr.Day);
  WriteConvertedPeriodRows(report, data,
                           "Октавные уровни удельной (на 1 м) звуковой мощности источника ночью: Lw, дБ",
                           kMaxPowerNight, result.Night, data.MaxSpectr.Night);
}

// ---- Levels the user gives ---------------------------------------------------------------------

// A period from its given equivalent and maximum level at Ro, spread by the source's scale.
void TakeGivenPeriod(double La, double Lmax, const TOktavArray& scale, TSoundVals& period,
                     TSoundVals& maxSpectrum) {
  if (La <= 0) {
    period.isempty = true;
    return;
  }
  SpreadPeriodByScale(La, Lmax, scale, period, maxSpectrum);
  period.KillMinuses();
}

std::string GivenLevelsCaption(const std::string& start, double Ro, const std::string& end) {
  return start + FormatFloat("0.# м", Ro) + end;
}

// Table E: the given levels at Ro, before the conversion.
void WriteGivenLevelRows(TExcelReport& report, const TInitialSoundVals& data, const TDayNightVals& result) {
  const TNRoad& road = data.Road;
  const bool single = road.RoadTip == kRoadTipSingleSource;
  if (!single)
    TransportDayNightRow(
        report, GivenLevelsCaption("Эквивалентный уровень шума на расстоянии ", data.Ro, ": Lтрп, дБА"),
        "исходные данные", PeriodValueText("Днём - ", road.La, "0.0"),
        PeriodValueText("Ночью - ", road.LaNight, "0.0"));
  TransportDayNightRow(
      report, GivenLevelsCaption("Максимальный уровень шума на расстоянии ", data.Ro, ": Lтрп_макс, дБА"),
      "исходные данные", PeriodValueText("Днём - ", road.Lmax, "0.0"),
      PeriodValueText("Ночью - ", road.LmaxNight, "0.0"));
  report.NextRow()
      .Merge(1, 2)
      .Text(1, "Шкала перевода эквивалентного уровня в октавные УЗД, дБ")
      .Text(3, "Dкорр.")
      .Symbol(3, 1)
      .Text(kOriginColumn, data.KorrScale.Source.Alias())
      .Bands(ShownScale(data.KorrScale.Scale))
      .Small(kFirstBandColumn, kProtocolColumnCount);
  const std::string formula = single ? "Lтрп_макс-Dкорр." : "Lтрп-Dкорр.";
  const auto levelsRow = [&](const char* period, const TSoundVals& levels) {
    TProtocolRow row = report.ValueRow(GivenLevelsCaption("Октавные уровни звукового давления на расстоянии ",
                                                          data.Ro, std::string(" ") + period + ": Lтрп, дБ"),
                                       formula);
    row.Height(kTransportTallRowHeight).Levels(levels);
    SmallValues(row);
  };
  levelsRow("днём", result.Day);
  levelsRow("ночью", result.Night);
}

// Table F: the conversion of the given levels.
void WriteGivenConversionRows(TExcelReport& report, const TInitialSoundVals& data,
                              const TDayNightVals& result) {
  if (data.Road.RoadTip == kRoadTipSingleSource) {
    if (!data.isPulse) return;
    WriteMaxPowerRow(report, data, kMaxPowerDay, "Lwmax = Lтрп + 20lg(Ro) + 8", data.MaxSpectr.Day);
    WriteMaxPowerRow(report, data, kMaxPowerNight, "Lwmax = Lтрп + 20lg(Ro) + 8", data.MaxSpectr.Night);
    return;
  }
  WriteConvertedPeriodRows(report, data,
                           "Удельные (на 1м) октавные уровни звуковой мощности источника днём: Lw, дБ",
                           kMaxPowerDay, result.Day, data.MaxSpectr.Day);
  WriteConvertedPeriodRows(report, data,
                           "Удельные (на 1м) октавные уровни звуковой мощности источника ночью: Lw, дБ",
                           kMaxPowerNight, result.Night, data.MaxSpectr.Night);
}

// Steps of the levels the user gives: taken at Ro, written, converted (a distance of 0 counts as
// 1 m) and written again. A single source becomes the sound power of one pass, its La and MaxLa
// staying its levels at Ro; every other kind power per metre.
void GivenLevelsStage(TInitialSoundVals& data, TDayNightVals& result, TExcelReport* protocol) {
  TNRoad& road = data.Road;
  TakeGivenPeriod(road.La, road.Lmax, data.KorrScale.Scale, result.Day, data.MaxSpectr.Day);
  TakeGivenPeriod(road.LaNight, road.LmaxNight, data.KorrScale.Scale, result.Night, data.MaxSpectr.Night);
  road.EffectiveLmax = road.Lmax;
  road.EffectiveLmaxNight = road.LmaxNight;
  if (protocol != nullptr) WriteGivenLevelRows(*protocol, data, result);

  if (data.Ro == 0) data.Ro = 1;
  const double pointTerm = PointPowerTerm(data.Ro);
  if (road.RoadTip == kRoadTipSingleSource)
    ConvertPeriods(data, result, {pointTerm, 0, pointTerm, false});
  else
    ConvertPeriods(data, result,
                   {LinePowerTerm(data.Owner->LineLwEquation, data.Ro, TransportLineLength(*data.Owner)),
                    pointTerm, pointTerm, true});
  if (protocol != nullptr) WriteGivenConversionRows(*protocol, data, result);
}

// ---- Branches --------------------------------------------------------------------------------

// The branch of a flow whose levels come from its traffic.
void RunEmissionBranch(TTransportRun& run) {
  const TNRoad& road = run.data.Road;
  switch (road.RoadTip) {
    case kRoadTipTram:
      TramEmission(run);
      return;
    case kRoadTipRailway:
      if (road.use54933)
        RailwayGostEmission(run);
      else
        RailwayHandbookEmission(run);
      return;
    default:
      // Every other kind is computed as a motor road.
      if (road.useODM)
        RoadOdmEmission(run);
      else
        RoadHandbookEmission(run);
      return;
  }
}

}  // namespace

TOktavArray SpreadByScale(double level, const TOktavArray& scale) {
  TSoundVals spread;
  spread.Clear();
  spread.PlusToOkt(level);
  spread.PlusToOkt(scale);
  spread.KillMinuses();
  return spread.Okt;
}

void SpreadPeriodByScale(double La, double Lmax, const TOktavArray& scale, TSoundVals& period,
                         TSoundVals& maxSpectrum) {
  period.Okt = SpreadByScale(La, scale);
  period.isempty = false;
  period.La = La;
  period.MaxLa = Lmax;
  maxSpectrum.Okt = SpreadByScale(Lmax, scale);
}

namespace {

// One period of FillFlowPeriods. True when the period holds levels.
bool FillFlowPeriod(double La, double& Lmax, double laneCorrection, const TOktavArray& scale,
                    TSoundVals& period, TSoundVals& maxSpectrum) {
  if (!(La > 0)) {
    Lmax = 0;
    return false;
  }
  // The lane correction is not part of the comparison.
  if (La > Lmax) Lmax = La;
  SpreadPeriodByScale(La + laneCorrection, Lmax, scale, period, maxSpectrum);
  period.KillMinuses();
  return true;
}

}  // namespace

void FillFlowPeriods(TTransportRun& run, const TOktavArray& scale, double laneCorrection) {
  TInitialSoundVals& data = run.data;
  TNRoad& road = data.Road;
  if (FillFlowPeriod(road.La, road.Lmax, laneCorrection, scale, run.result.Day, data.MaxSpectr.Day)) {
    data.SoundVals.La = run.result.Day.La;
    data.SoundVals.MaxLa = road.Lmax;
  }
  FillFlowPeriod(road.LaNight, road.LmaxNight, laneCorrection, scale, run.result.Night, data.MaxSpectr.Night);
  road.EffectiveLmax = road.Lmax;
  road.EffectiveLmaxNight = road.LmaxNight;
}

double TransportLineLength(const TSoundObj& source) {
  const TPolyLineBody* line = source.LineGeometry();
  return line != nullptr ? line->LineLength : 0;
}

double LinePowerTerm(int LineLwEquation, double Ro, double l) {
  switch (LineLwEquation) {
    case kFiniteLineEquation:
      return 10 * std::log10(Ro) + 8 - 10 * std::log10(2 * std::atan(l / (2 * Ro)));
    case kInfiniteLineEquation:
      return 10 * std::log10(Ro) + 3;
    default:
      return 0;
  }
}

void StartTransportPower(TInitialSoundVals& data, TDayNightVals& result) {
  if (data.Owner == nullptr) throw std::logic_error("a transport flow without its source");
  data.isMaxFromNearestPoint = true;
  result.Day.Clear();
  result.Night.Clear();
  data.Owner->Teta = data.Teta;
}

void WriteTransportHeaderRows(TExcelReport& report, const TInitialSoundVals& data) {
  const TNRoad& road = data.Road;
  WriteEmissionHeaderRow(report, "Тип источника шума:", RoadKindName(road.RoadTip));
  report.NextRow()
      .Merge(2, kOriginColumn)
      .Height(kTransportValueRowHeight)
      .Merge(5, 7)
      .Merge(8, 10)
      .Merge(11, kProtocolColumnCount)
      .Text(1, "Название: ")
      .Text(2, road.RoadName)
      .Text(5, "Ширина = " + FormatFloat("0.## м", road.RoadWidth))
      .Text(8, "Кол-во полос = " + std::to_string(road.RowsCount))
      .Text(11, "Ширина разд. полосы = " + FormatFloat("0.## м", road.RazdWidth));
  WriteSolidAngleRow(report, data.Teta);
}

void CloseTransportPower(TInitialSoundVals& data, TDayNightVals& result) {
  ConvertPeriods(data, result,
                 {LinePowerTerm(data.Owner->LineLwEquation, data.Ro, TransportLineLength(*data.Owner)),
                  20 * std::log10(data.Ro) + 10 * std::log10(data.Teta), PointPowerTerm(data.Ro), true});
  if (TExcelReport* protocol = EmissionProtocol(data, false)) WriteConversionRows(*protocol, data, result);
  FinishTransportPower(data, result);
}

void FinishTransportPower(TInitialSoundVals& data, TDayNightVals& result) {
  if (result.Day.La > result.Day.MaxLa) {
    result.Day.MaxLa = result.Day.La;
    data.Road.MaxDelta = 0;
  }
  if (result.Night.La > result.Night.MaxLa) {
    result.Night.MaxLa = result.Night.La;
    data.Road.MaxDeltaNight = 0;
  }
  if (data.TimeTip == kWorksByDay) {
    result.Night.Clear();
    data.MaxSpectr.Night.Clear();
  } else if (data.TimeTip == kWorksByNight) {
    result.Day.Clear();
    data.MaxSpectr.Day.Clear();
  }
}

TDayNightVals GetRoadLw(TInitialSoundVals& data) {
  TDayNightVals result;
  StartTransportPower(data, result);
  if (data.Road.RoadTip == kRoadTipSingleSource) {
    // A single source is described by its maximum level alone.
    data.Road.La = data.Road.Lmax;
    data.Road.LaNight = data.Road.LmaxNight;
  }
  TExcelReport* protocol = EmissionProtocol(data, false);
  if (protocol != nullptr) WriteTransportHeaderRows(*protocol, data);

  if (data.Road.CalcLa) {
    data.Road.CalcRe(data.Ro);
    TTransportRun run{data, result, protocol};
    RunEmissionBranch(run);
    CloseTransportPower(data, result);
    return result;
  }
  GivenLevelsStage(data, result, protocol);
  FinishTransportPower(data, result);
  return result;
}
