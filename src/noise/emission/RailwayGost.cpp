// The railway branch by GOST 33325-2015: for passenger, freight, suburban motor-car and
// high-speed trains the level of one train at 25 m (formulas (1) to (4)), the hourly level of the
// period with the track corrections (formula (5), tables 2 to 4) and the maximum (formulas (8) to
// (11)), spread by each category's scale (table 5); then the energy sum of the categories and
// the largest maximum with its spectrum.

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "noise/emission/TrainCategories.h"
#include "noise/emission/TransportBranches.h"
#include "noise/emission/TransportProtocol.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/InitialSoundVals.h"
#include "noise/model/ReferenceLists.h"

namespace {

constexpr double kRailwayDistance = 25;
// The maximum of low-noise high-speed trains is 3 dBA lower.
constexpr double kLowNoiseCorrection = 3;
constexpr double kSecondsPerHour = 3600;
// km/h into m/s: the passage time of a train of l m at V km/h is 3.6 l / V seconds.
constexpr double kKmhToMs = 3.6;

// One train category of the standard: its texts, constants and fields.
struct TGostCategory {
  // The category in the genitive plural ("пассажирских") and its index ("пс").
  const char* genitive;
  const char* index;
  // The word of the hourly level's caption (the passenger row has always read "зквивалентный").
  const char* hourlyWord;
  const char* scaleName;
  // Formulas of the single train's level and of the maximum.
  int levelFormula;
  int maxFormula;
  // The position of the D of the scale name in the octave rows' formula.
  int octaveSymbolAt;
  // L1 = a lg V + 10 lg(arctg(l / 25)) + b; Lmax = c lg V + d.
  double a, b, c, d;
  int spectrumID;
  double TNRoad::*dayN;
  double TNRoad::*nightN;
  double TNRoad::*speed;
  double TNRoad::*length;
  double TNRoad::*dayTime;
  double TNRoad::*nightTime;
  bool highSpeed;
};

constexpr TGostCategory kPassenger = {
    "пассажирских", "пс", "зквивалентный", "Dкорр_пасс.", 1, 8, 7, 25.3, 33.3, 24, 42.6,
    kGostPassengerTrainSpectrumID, &TNRoad::PassRailN, &TNRoad::PassRailNNight, &TNRoad::PassRailV,
    &TNRoad::PassRailLen, &TNRoad::OnePassRailTime, &TNRoad::OnePassRailNightTime, false};
constexpr TGostCategory kFreight = {
    "грузовых", "гр", "эквивалентный", "Dкорр_гр.", 2, 9, 7, 20.4, 46, 15, 61.7,
    kGostFreightTrainSpectrumID, &TNRoad::GruzRailN, &TNRoad::GruzRailNNight, &TNRoad::GruzRailV,
    &TNRoad::GruzRailLen, &TNRoad::OneGruzRailTime, &TNRoad::OneGruzRailNightTime, false};
constexpr TGostCategory kMotorCar = {
    "моторвагонных", "м", "эквивалентный", "Dкорр_м.", 3, 10, 6, 28.9, 28, 27.1, 37.2,
    kGostMotorCarTrainSpectrumID, &TNRoad::PrigRailN, &TNRoad::PrigRailNNight, &TNRoad::PrigRailV,
    &TNRoad::PrigRailLen, &TNRoad::OnePrigRailTime, &TNRoad::OnePrigRailNightTime, false};
constexpr TGostCategory kHighSpeed = {
    "высокоскоростных", "ск", "эквивалентный", "Dкорр_ск.", 4, 11, 7, 41.1, -12.3, 45.1, -17.8,
    kGostHighSpeedTrainSpectrumID, &TNRoad::SpeedRailN, &TNRoad::SpeedRailNNight, &TNRoad::SpeedRailV,
    &TNRoad::SpeedRailLen, &TNRoad::OneSpeedRailTime, &TNRoad::OneSpeedRailNightTime, true};

constexpr int kCategoryCount = 4;
// The order of the computation and of the rows.
constexpr std::array<const TGostCategory*, kCategoryCount> kRowOrder = {&kPassenger, &kFreight, &kMotorCar,
                                                                      &kHighSpeed};
// The order of the sums and of the comparison of the maxima: freight first.
constexpr std::array<int, kCategoryCount> kSumOrder = {1, 0, 2, 3};

// The levels of one category in one period.
struct TPeriodLevels {
  // The hourly level with all corrections (La), the maximum (MaxLa) and the octave levels.
  TSoundVals period;
  // The level of one train (La) and the maximum (MaxLa), before the corrections.
  TSoundVals single;
};

struct TCategoryLevels {
  TPeriodLevels day;
  TPeriodLevels night;
};

// The periods of the categories in the order of the sums.
std::vector<TTrainCategoryPeriod> InSumOrder(const std::array<TCategoryLevels, kCategoryCount>& levels,
                                             TPeriodLevels TCategoryLevels::*period) {
  std::vector<TTrainCategoryPeriod> ordered;
  for (int k : kSumOrder)
    ordered.push_back({&(levels[k].*period).period, &TransportSpectrum(kRowOrder[k]->spectrumID)});
  return ordered;
}

std::string Citation(int formula) { return "ф-ла (" + std::to_string(formula) + ") [15]"; }

double PassageTime(double length, double speed) { return kKmhToMs * length / speed; }

// One category in one period with N trains an hour. Without trains or speed nothing is computed;
// a train of no length leaves the sets empty, its passage time written.
void ComputePeriod(const TGostCategory& category, TNRoad& road, double N, double TNRoad::*passageTime,
                   double trackCorrection, TPeriodLevels& levels) {
  levels.period.Clear();
  levels.single.Clear();
  const double V = road.*category.speed;
  const double l = road.*category.length;
  if (!(N > 0 && V > 0)) return;
  const double t = PassageTime(l, V);
  road.*passageTime = t;
  if (!(l > 0)) return;
  const double L1 = category.a * std::log10(V) + 10 * std::log10(std::atan(l / kRailwayDistance)) + category.b;
  double Lmax = category.c * std::log10(V) + category.d;
  if (category.highSpeed && road.LowSoundSpeedRail) Lmax -= kLowNoiseCorrection;
  const double La = L1 + 10 * std::log10(t * N / kSecondsPerHour) + trackCorrection;
  if (!std::isfinite(L1) || !std::isfinite(Lmax) || !std::isfinite(La)) return;
  levels.single.isempty = false;
  levels.single.La = L1;
  levels.single.MaxLa = Lmax;
  levels.period.isempty = false;
  levels.period.La = La;
  levels.period.MaxLa = Lmax;
  levels.period.Okt = SpreadByScale(La, TransportSpectrum(category.spectrumID));
  levels.period.KillMinuses();
}

// The track correction: track kind, curves and bridges; a kind outside its table adds nothing.
double TrackCorrection(const TNRoad& road) {
  return ListItemOrNeutral(GostRailTrackTips, road.GostRailSurfaceTip).Val +
         ListItemOrNeutral(GostRailCurveTips, road.GostRailCurveTip).Val +
         ListItemOrNeutral(GostBridgeTips, road.GostBridgeTip).Val;
}

// ---- Rows ----

std::string KindValueText(const TNamedVal& kind) { return FormatFloat("0.0", kind.Val) + " (" + kind.Name + ")"; }

void WriteTrackRows(TExcelReport& report, const TNRoad& road) {
  const TNamedVal& track = ListItemOrNeutral(GostRailTrackTips, road.GostRailSurfaceTip);
  report.NextRow()
      .Height(22)
      .Merge(1, kOriginColumn)
      .Merge(kFirstBandColumn, kProtocolColumnCount)
      .Text(1, "Тип пути")
      .Text(kFirstBandColumn, track.Name);
  TransportValueRow(report, "Поправка на тип пути DLпуть, дБА:", "Таблица (2) [15]", FormatFloat("0.0", track.Val))
      .Symbol(1, 22);
  TransportValueRow(report, "Поправка на прохождение кривых участков пути DLкр, дБА:", "Таблица 3 [15]",
                    KindValueText(ListItemOrNeutral(GostRailCurveTips, road.GostRailCurveTip)))
      .Symbol(1, 46);
  TransportValueRow(report, "Поправка на прохождение мостов DLмост, дБА:", "Таблица 4 [15]",
                    KindValueText(ListItemOrNeutral(GostBridgeTips, road.GostBridgeTip)))
      .Symbol(1, 32);
}

// "Днём: 10.5" or, for a period without trains, "Днём: 0".
std::string PeriodTermText(const char* prefix, double N, double term) {
  return N > 0 ? PeriodValueText(prefix, term, "0.##") : std::string(prefix) + "0";
}

void WriteCategoryRows(TExcelReport& report, const TGostCategory& category, const TNRoad& road,
                       const TCategoryLevels& levels) {
  const std::string genitive = category.genitive;
  const std::string index = category.index;
  const double N = road.*category.dayN, NNight = road.*category.nightN;
  const double V = road.*category.speed, l = road.*category.length;
  const double t = PassageTime(l, V);
  const TSoundVals& single = levels.day.single.isempty ? levels.night.single : levels.day.single;

  TransportDayNightRow(report, "Интенсивность движения " + genitive + " поездов N" + index + ", ед./ч",
                       "исходные данные", PeriodValueText("Днём: ", N, "0.##"),
                       PeriodValueText("Ночью: ", NNight, "0.##"));
  TransportValueRow(report, "Средняя скорость движения " + genitive + " поездов V" + index + ", км/ч",
                    "исходные данные", FormatFloat("0.##", V));
  TransportValueRow(report, "Средняя длина " + genitive + " поездов l" + index + ", м", "исходные данные",
                    FormatFloat("0.# м", l));
  TransportValueRow(report, "Время прохождения одного состава t" + index + ", сек.",
                    "3.6*(l" + index + " / V" + index + ")", FormatFloat("0.0", t));
  TransportValueRow(report, "Эквивалентный уровень шума одного состава на расстоянии 25 м: L" + index + ", дБА",
                    Citation(category.levelFormula), FormatFloat("0.0", single.La));
  TransportDayNightRow(report, "Поправка на время оценки за дневной / ночной период DLh, дБА",
                       "10lg(t" + index + "*N" + index + "/3600)",
                       PeriodTermText("Днём: ", N, 10 * std::log10(t * N / kSecondsPerHour)),
                       PeriodTermText("Ночью: ", NNight, 10 * std::log10(t * NNight / kSecondsPerHour)))
      .Symbol(1, 53);
  TransportDayNightRow(report,
                       "Часовой " + std::string(category.hourlyWord) + " уровень воздействия " + genitive +
                           " поездов La_" + index + " с учётом всех поправок, дБА",
                       "ф-ла (5) [15]", PeriodValueText("Днём: ", levels.day.period.La, "0.##"),
                       PeriodValueText("Ночью: ", levels.night.period.La, "0.##"));
  TProtocolRow maxRow = TransportDayNightRow(
      report, "Максимальный уровень шума на расстоянии 25 м: L" + index + "_макс, дБА", Citation(category.maxFormula),
      PeriodValueText("Днём: ", levels.day.period.MaxLa, "0.##"),
      PeriodValueText("Ночью: ", levels.night.period.MaxLa, "0.##"));
  if (category.highSpeed && road.LowSoundSpeedRail) maxRow.Text(11, "c поправкой -3 дБА на малошумность поездов");
  TransportScaleRow(report, category.scaleName, "Таблица 5 [15]", TransportSpectrum(category.spectrumID));
  const std::string formula = "Lа_" + index + "+" + category.scaleName;
  TransportLevelsRow(report, "Октавные УЗД от " + genitive + " поездов на расстоянии 25 м днём, дБ", formula,
                     category.octaveSymbolAt, levels.day.period);
  TransportLevelsRow(report, "Октавные УЗД от " + genitive + " поездов на расстоянии 25 м ночью, дБ", formula,
                     category.octaveSymbolAt, levels.night.period);
}

void WriteSumRow(TExcelReport& report, const char* period, const TSoundVals& sum) {
  TransportLevelsRow(report,
                     std::string("Суммарные уровни звукового давления от ж/д на расстоянии 25 м ") + period +
                         ": L, дБ; La,Lmax, дБА",
                     "ф-лы (6,7,12,13) [15]", 0, sum)
      .Height(kTransportTallRowHeight);
}

void WriteGostRows(TExcelReport& report, const TNRoad& road,
                   const std::array<TCategoryLevels, kCategoryCount>& levels, const TDayNightVals& result) {
  WriteTrackRows(report, road);
  for (int k = 0; k < kCategoryCount; ++k) {
    const TGostCategory& category = *kRowOrder[k];
    const bool hasLevels = !levels[k].day.period.isempty || !levels[k].night.period.isempty;
    if (hasLevels && road.*category.speed > 0) WriteCategoryRows(report, category, road, levels[k]);
  }
  WriteSumRow(report, "днём", result.Day);
  WriteSumRow(report, "ночью", result.Night);
}

}  // namespace

void RailwayGostEmission(TTransportRun& run) {
  TInitialSoundVals& data = run.data;
  TNRoad& road = data.Road;
  const double trackCorrection = TrackCorrection(road);
  std::array<TCategoryLevels, kCategoryCount> levels;
  for (int k = 0; k < kCategoryCount; ++k) {
    const TGostCategory& category = *kRowOrder[k];
    ComputePeriod(category, road, road.*category.dayN, category.dayTime, trackCorrection, levels[k].day);
    ComputePeriod(category, road, road.*category.nightN, category.nightTime, trackCorrection, levels[k].night);
  }
  SumTrainCategories(InSumOrder(levels, &TCategoryLevels::day), run.result.Day, data.MaxSpectr.Day, road.La,
                     road.Lmax);
  SumTrainCategories(InSumOrder(levels, &TCategoryLevels::night), run.result.Night, data.MaxSpectr.Night,
                     road.LaNight, road.LmaxNight);
  road.EffectiveLmax = road.Lmax;
  road.EffectiveLmaxNight = road.LmaxNight;
  data.Ro = kRailwayDistance;
  if (run.protocol != nullptr) WriteGostRows(*run.protocol, road, levels, run.result);
}
