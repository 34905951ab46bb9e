// The trolleybus, vessel and open-metro flows by SP 276.1325800.2016: the equivalent and maximum
// A-levels at the reference distance (trolleybuses tables 6.9 to 6.11 at 7.5 m, vessels table
// 6.20 at 25 m, metro trains formulas (3.60) and (3.64) of SP 23-104-2004 at 25 m), spread by the
// kind's scale (tables 6.12, 6.21, 6.19).

#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/NumberText.h"
#include "core/TableInterpolation.h"
#include "noise/emission/TransportBranches.h"
#include "noise/emission/TransportProtocol.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/InitialSoundVals.h"
#include "noise/model/ReferenceLists.h"

namespace {

constexpr double kTrolleybusDistance = 7.5;
constexpr double kWideDistance = 25;

// ---- Trolleybuses ----

// A table of (argument, value) points, linear between them and held beyond both ends.
using TPiecewiseTable = std::vector<std::pair<double, double>>;

double PiecewiseClamped(const TPiecewiseTable& table, double x) {
  if (std::isnan(x) || table.empty()) return 0;
  if (x <= table.front().first) return table.front().second;
  for (std::size_t k = 1; k < table.size(); ++k) {
    const auto& [x1, y1] = table[k - 1];
    const auto& [x2, y2] = table[k];
    if (x <= x2 || k + 1 == table.size()) return InterpolateClamped(y1, x1, y2, x2, x);
  }
  return table.back().second;
}

constexpr int kTrolleybusModelCount = 2;

// The equivalent level at 7.5 m by the intensity, table 6.9; 0 for a model outside the table.
double TrolleyLaByIntensity(int TrolleyTip, double N) {
  static const TPiecewiseTable kTables[kTrolleybusModelCount] = {
      {{15, 57}, {20, 58}, {30, 60}, {60, 63}},  // "ЗиУ-683"
      {{15, 59}, {20, 60}, {30, 62}, {60, 65}},  // "ЗиУ-682ГОО, ЗиУ-682ГО12"
  };
  if (TrolleyTip < 0 || TrolleyTip >= kTrolleybusModelCount) return 0;
  return PiecewiseClamped(kTables[TrolleyTip], N);
}

// The maximum level at 7.5 m by the speed, table 6.11; 0 for a model outside the table.
double TrolleyLmaxBySpeed(int TrolleyTip, double V) {
  static const TPiecewiseTable kTables[kTrolleybusModelCount] = {
      {{40, 70}, {60, 74}, {70, 77}},
      {{40, 72}, {50, 74}, {60, 77}, {70, 79}},
  };
  if (TrolleyTip < 0 || TrolleyTip >= kTrolleybusModelCount) return 0;
  return PiecewiseClamped(kTables[TrolleyTip], V);
}

// The correction for the number of lanes, table 6.10.
double LaneCorrection(int lanes) {
  if (lanes <= 2) return 3;
  if (lanes <= 4) return 2;
  if (lanes <= 6) return 1.5;
  if (lanes <= 10) return 1;
  return 0;
}

void WriteTrolleybusRows(TExcelReport& report, const TNRoad& road, double D, const TDayNightVals& result) {
  WriteFlowIntensityRow(report, "Интенсивность движения N, ед./ч", road);
  TransportValueRow(report, "Скорость движения троллейбусов, км/ч", "исходные данные",
                    FormatFloat("0.0", road.Va));
  WriteFlowLevelRow(report, "7.5 м", "табл. 6.9 [19]", road);
  TransportValueRow(report, "Коррекция на число полос движения транспорта, дБА", "табл. 6.10 [19]",
                    FormatFloat("0.0", D));
  WriteFlowMaximumRow(report, "7.5 м", "табл. 6.11 [19]", road);
  TransportScaleRow(report, "Dкорр_трол.", "табл. 6.12 [19]", TrolleyKorrScale());
  WriteFlowOctaveRows(report, "Октавные уровни звукового давления от троллейбусов на расстоянии 7.5 м",
                      "Lтрп+Dкорр_трол.", result);
}

// ---- Vessels ----

bool IsVesselKind(int ShipTip) {
  return ShipTip >= 0 && ShipTip < kShipTipCount;
}

void WriteVesselRows(TExcelReport& report, const TNRoad& road, bool fast, const TDayNightVals& result) {
  WriteFlowIntensityRow(report, "Интенсивность движения N, ед./ч", road);
  WriteFlowLevelRow(report, "25 м", "табл. 6.20 [19]", road);
  WriteFlowMaximumRow(report, "25 м", "табл. 6.20 [19]", road);
  // The spectra of vessels are table 6.21 of SP 276.1325800.2016.
  TransportScaleRow(report, fast ? "Dкорр_ск.суд." : "Dкорр_суд.", "табл. 6.21 [19]",
                    fast ? FastShipKorrScale() : ShipKorrScale());
  WriteFlowOctaveRows(report, "Октавные уровни звукового давления от судов на расстоянии 25 м",
                      "Lтрп+Dкорр_суд.", result);
}

// ---- Open metro lines ----

// The equivalent and the maximum level at r = 25 m of N train pairs an hour, SP 23-104-2004
// formulas (3.60) and (3.64); both 0 without trains, speed or train length.
std::pair<double, double> MetroLevels(double N, const TNRoad& road) {
  const double V = road.Va;
  const double l = road.MetroRailLen;
  if (!(N > 0 && V > 0 && l > 0)) return {0, 0};
  const double r = kWideDistance;
  const double La = 10 * std::log10(N) + 24.91 * std::log10(V) + 10 * std::log10(l / r) + 2;
  const double Lmax = 35 * std::log10(V) + 10 * std::log10(std::atan(l / (2 * r)) / r) + 27.7;
  return {La, Lmax};
}

void WriteMetroRows(TExcelReport& report, const TNRoad& road, const TDayNightVals& result) {
  WriteFlowIntensityRow(report, "Интенсивность движения N, пар/ч", road);
  TransportValueRow(report, "Скорость состава, км/ч", "исходные данные", FormatFloat("0.#", road.Va))
      .Height(kTransportValueRowHeight);
  TransportValueRow(report, "Длина состава, м", "исходные данные", FormatFloat("0.#", road.MetroRailLen))
      .Height(kTransportValueRowHeight);
  WriteFlowLevelRow(report, "25 м", "ф-ла (3.60) [20]", road);
  WriteFlowMaximumRow(report, "25 м", "ф-ла (3.64) [20]", road);
  TransportScaleRow(report, "Dкорр_метро", "табл. 6.19 [19]", MetroKorrScale());
  WriteFlowOctaveRows(report, "Октавные уровни звукового давления потока метропоездов на расстоянии 25 м",
                      "Lтрп+Dкорр_метро", result);
}

}  // namespace

void SP276TrolleybusEmission(TTransportRun& run) {
  TNRoad& road = run.data.Road;
  const double D = LaneCorrection(road.RowsCount);
  road.La = road.Na > 0 ? TrolleyLaByIntensity(road.TrolleyTip, road.Na) : 0;
  road.LaNight = road.NaNight > 0 ? TrolleyLaByIntensity(road.TrolleyTip, road.NaNight) : 0;
  road.Lmax = TrolleyLmaxBySpeed(road.TrolleyTip, road.Va);
  road.LmaxNight = road.Lmax;
  FillFlowPeriods(run, TrolleyKorrScale(), D);
  if (run.protocol != nullptr) WriteTrolleybusRows(*run.protocol, road, D, run.result);
  run.data.Ro = kTrolleybusDistance;
}

void SP276VesselEmission(TTransportRun& run) {
  run.data.Ro = kWideDistance;
  TNRoad& road = run.data.Road;
  // A kind outside the table gives no levels.
  const bool known = IsVesselKind(road.ShipTip);
  const TShipTipData& vessels = ShipTipData(road.ShipTip);
  road.La = known && road.Na > 0 ? vessels.GetLaByIntensity(road.Na) : 0;
  road.LaNight = known && road.NaNight > 0 ? vessels.GetLaByIntensity(road.NaNight) : 0;
  road.Lmax = known ? vessels.LmaxVal : 0;
  road.LmaxNight = road.Lmax;
  FillFlowPeriods(run, vessels.isFast ? FastShipKorrScale() : ShipKorrScale());
  if (run.protocol != nullptr) WriteVesselRows(*run.protocol, road, vessels.isFast, run.result);
}

void SP276MetroEmission(TTransportRun& run) {
  run.data.Ro = kWideDistance;
  TNRoad& road = run.data.Road;
  std::tie(road.La, road.Lmax) = MetroLevels(road.Na, road);
  std::tie(road.LaNight, road.LmaxNight) = MetroLevels(road.NaNight, road);
  FillFlowPeriods(run, MetroKorrScale());
  if (run.protocol != nullptr) WriteMetroRows(*run.protocol, road, run.result);
}
