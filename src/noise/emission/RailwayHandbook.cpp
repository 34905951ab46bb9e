// The railway branch by the handbook method: for freight, passenger and suburban trains the
// equivalent level at 25 m (formulas (23.9) to (23.11)) with the track and train-length
// corrections and the maximum (formulas (23.12) to (23.14)), spread by each category's scale;
// then the energy sum of the categories (formula (23.7)) and the largest maximum.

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

// One train category of the method: its texts, constants and fields.
struct THandbookCategory {
  const char* intensityCaption;
  const char* intensityPattern;
  const char* speedCaption;
  const char* lengthPattern;
  const char* levelCaption;
  const char* levelCitation;
  const char* maxCaption;
  const char* maxCitation;
  const char* scaleName;
  // L = 10 lg N + speedFactor lg V + DП + 10 lg(l / referenceLength) + levelConstant;
  // Lmax = maxSpeedFactor lg V + DП + maxConstant.
  double speedFactor;
  double referenceLength;
  double levelConstant;
  double maxSpeedFactor;
  double maxConstant;
  int spectrumID;
  double TNRoad::*dayN;
  double TNRoad::*nightN;
  double TNRoad::*speed;
  double TNRoad::*length;
};

constexpr THandbookCategory kFreight = {
    "Интенсивность движения грузовых поездов Nгр, ед./ч",
    "0.#",
    "Средняя скорость движения грузовых поездов Vгр, км/ч",
    "0.## м",
    "Эквивалентный уровень шума на расстоянии 25 м: Lгр, дБА",
    "ф-ла (23.11) [5]",
    "Максимальный уровень шума на расстоянии 25 м: Lгр_макс, дБА",
    "ф-ла (23.14) [5]",
    "Dкорр_груз.",
    13, 1200, 41, 23, 40, kFreightTrainSpectrumID,
    &TNRoad::GruzRailN, &TNRoad::GruzRailNNight, &TNRoad::GruzRailV, &TNRoad::GruzRailLen};
constexpr THandbookCategory kPassenger = {
    "Интенсивность движения пассажирских поездов Nпс, ед./ч",
    "0.##",
    "Средняя скорость движения пассажирских поездов Vпс, км/ч",
    "0.# м",
    "Эквивалентный уровень шума на расстоянии 25 м: Lпс, дБА",
    "ф-ла (23.10) [5]",
    "Максимальный уровень шума на расстоянии 25 м: Lпс_макс, дБА",
    "ф-ла (23.13) [5]",
    "Dкорр_пасс.",
    13, 500, 34, 23, 37, kPassengerTrainSpectrumID,
    &TNRoad::PassRailN, &TNRoad::PassRailNNight, &TNRoad::PassRailV, &TNRoad::PassRailLen};
// The method's own caption of the suburban speed reads "пассажирских".
constexpr THandbookCategory kSuburban = {
    "Интенсивность движения пригородных поездов Nпр, ед./ч",
    "0.##",
    "Средняя скорость движения пассажирских поездов Vпр, км/ч",
    "0.# м",
    "Эквивалентный уровень шума на расстоянии 25 м: Lпр, дБА",
    "ф-ла (23.9) [5]",
    "Максимальный уровень шума на расстоянии 25 м: Lпр_макс, дБА",
    "ф-ла (23.12) [5]",
    "Dкорр_приг.",
    26, 200, 9, 36, 16, kSuburbanTrainSpectrumID,
    &TNRoad::PrigRailN, &TNRoad::PrigRailNNight, &TNRoad::PrigRailV, &TNRoad::PrigRailLen};

constexpr int kCategoryCount = 3;
// The order of the computation, the rows, the sums and the comparison of the maxima.
constexpr std::array<const THandbookCategory*, kCategoryCount> kCategories = {&kFreight, &kPassenger, &kSuburban};

// The protocol texts of the track kinds (RailSurfaceTip).
constexpr std::array<const char*, 4> kTrackTexts = {
    "с открытыми стыками на железобетонных шпалах", "с открытыми стыками на деревянных шпалах",
    "бесстыковые на железобетонных шпалах", "бесстыковые на деревянных шпалах"};

struct TCategoryLevels {
  TSoundVals day;
  TSoundVals night;
};

// One category in one period with N trains an hour: its equivalent level (La), maximum (MaxLa)
// and octave levels. isempty stays set: the set serves as a spectrum only. Without trains, or
// with a speed or length that is not positive, the set stays cleared.
void ComputePeriod(const THandbookCategory& category, const TNRoad& road, double N, double trackCorrection,
                   TSoundVals& levels) {
  levels.Clear();
  const double V = road.*category.speed;
  const double l = road.*category.length;
  if (!(N > 0) || !(V > 0) || !(l > 0)) return;
  const double lgV = std::log10(V);
  const double La = 10 * std::log10(N) + category.speedFactor * lgV + trackCorrection +
                    10 * std::log10(l / category.referenceLength) + category.levelConstant;
  const double Lmax = category.maxSpeedFactor * lgV + trackCorrection + category.maxConstant;
  if (!std::isfinite(La) || !std::isfinite(Lmax)) return;
  levels.La = La;
  levels.MaxLa = Lmax;
  levels.Okt = SpreadByScale(La, TransportSpectrum(category.spectrumID));
  levels.KillMinuses();
}

std::vector<TTrainCategoryPeriod> Periods(const std::array<TCategoryLevels, kCategoryCount>& levels,
                                          TSoundVals TCategoryLevels::*period) {
  std::vector<TTrainCategoryPeriod> periods;
  for (int k = 0; k < kCategoryCount; ++k)
    periods.push_back({&(levels[k].*period), &TransportSpectrum(kCategories[k]->spectrumID)});
  return periods;
}

// ---- Rows ----

void WriteCategoryRows(TExcelReport& report, const THandbookCategory& category, const TNRoad& road,
                       const TCategoryLevels& levels) {
  const double l = road.*category.length;
  TransportDayNightRow(report, category.intensityCaption, "исходные данные",
                       PeriodValueText("Днём - ", road.*category.dayN, category.intensityPattern),
                       PeriodValueText("Ночью - ", road.*category.nightN, category.intensityPattern));
  TransportValueRow(report, category.speedCaption, "исходные данные", FormatFloat("0.##", road.*category.speed));
  report.NextRow()
      .Merge(1, 2)
      .Merge(kFirstBandColumn, kProtocolColumnCount)
      .Text(1, "Поправка на длину состава DLсост, дБА")
      .Symbol(1, 27)
      .Text(3, "lср. = " + FormatFloat(category.lengthPattern, l))
      .Text(kOriginColumn, "10lg(lср./" + FormatFloat("0", category.referenceLength) + ")")
      .Text(kFirstBandColumn, FormatFloat("0.0", 10 * std::log10(l / category.referenceLength)));
  TransportDayNightRow(report, category.levelCaption, category.levelCitation,
                       PeriodValueText("Днём - ", levels.day.La, "0.0"),
                       PeriodValueText("Ночью - ", levels.night.La, "0.0"));
  TransportDayNightRow(report, category.maxCaption, category.maxCitation,
                       PeriodValueText("Днём - ", levels.day.MaxLa, "0.0"),
                       PeriodValueText("Ночью - ", levels.night.MaxLa, "0.0"));
  TransportScaleRow(report, category.scaleName, "табл. 7 [11]", TransportSpectrum(category.spectrumID));
}

void WriteHandbookRows(TExcelReport& report, const TNRoad& road, double trackCorrection,
                       const std::array<TCategoryLevels, kCategoryCount>& levels, const TDayNightVals& result) {
  const bool knownTrack = road.RailSurfaceTip >= 0 && road.RailSurfaceTip < static_cast<int>(kTrackTexts.size());
  report.NextRow()
      .Height(22)
      .Merge(1, kOriginColumn)
      .Merge(kFirstBandColumn, kProtocolColumnCount)
      .Text(1, "Вид путей")
      .Text(kFirstBandColumn, knownTrack ? kTrackTexts[static_cast<std::size_t>(road.RailSurfaceTip)] : "не выбран");
  TransportValueRow(report, "Поправка на вид путей DП, дБА:", "стр. 440 [5]", FormatFloat("0.0", trackCorrection))
      .Symbol(1, 23);
  for (int k = 0; k < kCategoryCount; ++k) WriteCategoryRows(report, *kCategories[k], road, levels[k]);
  TransportLevelsRow(report, "Общие октавные уровни звукового давления от ж/д на расстоянии 25 м днём: L, дБ",
                     "ф-ла (23.7) [5]", 0, result.Day)
      .Height(kTransportTallRowHeight);
  TransportLevelsRow(report, "Общие октавные уровни звукового давления от ж/д на расстоянии 25 м ночью: L, дБ",
                     "ф-ла (23.7) [5]", 0, result.Night)
      .Height(kTransportTallRowHeight);
}

}  // namespace

void RailwayHandbookEmission(TTransportRun& run) {
  TInitialSoundVals& data = run.data;
  TNRoad& road = data.Road;
  // A track kind outside the table adds nothing.
  const double trackCorrection = ListItemOrNeutral(RailTrackTips, road.RailSurfaceTip).Val;
  std::array<TCategoryLevels, kCategoryCount> levels;
  for (int k = 0; k < kCategoryCount; ++k) {
    const THandbookCategory& category = *kCategories[k];
    ComputePeriod(category, road, road.*category.dayN, trackCorrection, levels[k].day);
    ComputePeriod(category, road, road.*category.nightN, trackCorrection, levels[k].night);
  }
  SumTrainCategories(Periods(levels, &TCategoryLevels::day), run.result.Day, data.MaxSpectr.Day, road.La, road.Lmax);
  SumTrainCategories(Periods(levels, &TCategoryLevels::night), run.result.Night, data.MaxSpectr.Night, road.LaNight,
                     road.LmaxNight);
  road.EffectiveLmax = road.Lmax;
  road.EffectiveLmaxNight = road.LmaxNight;
  data.Ro = kRailwayDistance;
  if (run.protocol != nullptr) WriteHandbookRows(*run.protocol, road, trackCorrection, levels, run.result);
}
