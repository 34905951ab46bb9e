#include "noise/model/TransportRecords.h"

#include <cmath>
#include <vector>

#include "core/TableInterpolation.h"

namespace {

// Reference distance of a flow's first lane and of flows without lanes, m.
constexpr double kFirstLaneDistance = 7.5;
// Reference distance of a railway, m.
constexpr double kRailwayDistance = 25;

// A point of a piecewise linear correction: the correction y at the parameter x.
struct CurvePoint {
  double x;
  double y;
};

// The correction at x on a curve whose pieces are open at their lower and closed at their upper
// end; the curve's ends hold outside it.
double PiecewiseLinear(const std::vector<CurvePoint>& curve, double x) {
  if (x <= curve.front().x) return curve.front().y;
  for (std::size_t k = 1; k < curve.size(); ++k) {
    if (x <= curve[k].x) return InterpolateClamped(curve[k - 1].y, curve[k - 1].x, curve[k].y, curve[k].x, x);
  }
  return curve.back().y;
}

// A correction that steps up at thresholds: the value of the first step whose limit x lies
// below (or at, with inclusive limits), else the last value.
struct Step {
  double limit;
  double value;
};

double StepBelow(const std::vector<Step>& steps, double otherwise, double x) {
  for (const Step& step : steps) {
    if (x < step.limit) return step.value;
  }
  return otherwise;
}

double StepAtOrBelow(const std::vector<Step>& steps, double otherwise, double x) {
  for (const Step& step : steps) {
    if (x <= step.limit) return step.value;
  }
  return otherwise;
}

double ZeroUnlessFinite(double x) {
  return std::isfinite(x) ? x : 0.0;
}

// ---- Lorry-share correction ----

double TrackCorrectionHandbook(double x) {
  return StepAtOrBelow({{20, -2}, {35, -1}, {50, 0}, {60, 1}}, 2, x);
}

// The ODM and SP 276 methods share their steps below 60 % and the rise from 60 to 65 %.
double TrackCorrectionODMOrSP(double x, bool sp276) {
  if (x < 60) return StepBelow({{5, -3}, {20, -2}, {35, -1}, {50, 0}}, 1, x);
  if (x <= 65) return InterpolateClamped(1, 60, 2, 65, x);
  if (!sp276) return 3;
  return x < 85 ? 2 : 3;
}

// ---- Speed correction ----

double SpeedCorrectionHandbook(double x) {
  if (x <= 30) return -1.5;
  if (x >= 70) return 4.5;
  return 4.5 - 6 * (70 - x) / 40;
}

// x is the flow's speed less the speed assumed for its intensity.
double SpeedCorrectionODM(double x) {
  if (x <= -12) return PiecewiseLinear({{-20, -3.5}, {-17, -3}, {-12, -2}}, x);
  if (x <= -7) return -2;
  return PiecewiseLinear({{-7, -2}, {0, 0}, {7, 1}, {15, 2}, {20, 2.5}}, x);
}

double SpeedCorrectionSP276(double x) {
  return PiecewiseLinear(
      {{20, -6.5}, {30, -4}, {40, -2.5}, {50, -1}, {60, 0}, {70, 1}, {80, 1.5}, {90, 2.5}, {100, 3}}, x);
}

// ---- Gradient correction ----

// A gradient table of one method: rows by gradient (%), columns by lorry share (%).
struct GradientTable {
  std::vector<double> gradients;
  std::vector<double> lorryShares;
  std::vector<std::vector<double>> values;
};

const GradientTable& GradientTableOf(int method) {
  static const GradientTable kHandbook{{0, 2, 4, 6, 8, 10},
                                       {0, 5, 20, 40, 100},
                                       {{0, 0, 0, 0, 0},
                                        {0.5, 1, 1, 1.5, 1.5},
                                        {1, 1.5, 2.5, 2.5, 3},
                                        {1, 2.5, 3.5, 4, 5},
                                        {1.5, 3.5, 4.5, 5.5, 6.5},
                                        {2, 4.5, 6, 7, 8}}};
  static const GradientTable kODM{
      {0, 2, 4}, {0, 25, 50, 85, 100}, {{0, 0, 0, 0, 0}, {2, 2, 3, 3, 3}, {2, 3, 4, 5, 5}}};
  static const GradientTable kSP276{
      {0, 2, 4, 6, 8, 10},
      {0, 25, 50, 100},
      {{0, 0, 0, 0}, {0.5, 1, 1.5, 1.5}, {1, 2, 2.5, 3}, {1.5, 3, 4, 4.5}, {2, 4.5, 5.5, 6}, {2.5, 6, 7, 8}}};
  switch (method) {
    case kRoadMethodHandbook:
      return kHandbook;
    case kRoadMethodODM:
      return kODM;
    default:
      return kSP276;
  }
}

// Indexes (lower, upper) of the keys around x: the first key not below x is the upper one and
// its predecessor the lower one; both the first key at or below it, both the last key above
// the last.
std::pair<std::size_t, std::size_t> KeysAround(const std::vector<double>& keys, double x) {
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (keys[k] >= x) return {k == 0 ? 0 : k - 1, k};
  }
  return {keys.size() - 1, keys.size() - 1};
}

double GradientCorrection(const GradientTable& table, double uklon, double lorryShare) {
  if (uklon < table.gradients.front()) return 0;
  const auto [lowerRow, upperRow] = KeysAround(table.gradients, uklon);
  std::vector<double> row(table.lorryShares.size());
  for (std::size_t c = 0; c < row.size(); ++c) {
    row[c] = InterpolateClamped(table.values[lowerRow][c], table.gradients[lowerRow],
                                table.values[upperRow][c], table.gradients[upperRow], uklon);
  }
  if (table.lorryShares.front() >= lorryShare) return row.front();
  const auto [lowerColumn, upperColumn] = KeysAround(table.lorryShares, lorryShare);
  return InterpolateClamped(row[lowerColumn], table.lorryShares[lowerColumn], row[upperColumn],
                            table.lorryShares[upperColumn], lorryShare);
}

// ---- Vessel table ----

const std::array<TShipTipData, kShipTipCount>& ShipTable() {
  static const std::array<TShipTipData, kShipTipCount> kTable = {{
      {0,
       false,
       "Пассажирские крупнотоннажные 4-палубные",
       75,
       {53, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65}},
      {1,
       false,
       "Пассажирские крупнотоннажные 2-3-палубные",
       70,
       {48, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60}},
      {2, false, "Пассажирские суда на местных линиях", 73, {52, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64}},
      {3, true, "Глиссирующие типа \"Заря\"", 82, {58, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70}},
      {4,
       true,
       "На воздушной подушке типа \"Зарница\",\"Луч\"",
       76,
       {52, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64}},
      {5,
       true,
       "На подводных крыльях типа \"Ракета\",\"Восход\"",
       80,
       {54, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66}},
      {6, true, "Суда типа \"Метеор\",\"Комета\"", 85, {60, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72}},
      {7, false, "Грузовые суда", 72, {52, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64}},
      {8, false, "Буксиры и толкачи", 75, {57, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69}},
      {9, false, "Катера и моторные лодки", 77, {54, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66}},
      {10, false, "Земснаряды черпаковые", 82, {85, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87, 87}},
      {11, false, "Земснаряды землесосные", 73, {76, 78, 78, 78, 78, 78, 78, 78, 78, 78, 78, 78}},
  }};
  return kTable;
}

}  // namespace

// ---- TNRoad ------------------------------------------------------------------------------------

void TNRoad::CalcRe(double Ro) {
  Re = -1;
  if (RoadTip == kRoadTipMotorway) {
    if (RowsCount == 0) {
      Re = Ro;
      return;
    }
    // Lanes beyond the dividing strip (i > N div 2) lie the strip's width farther away.
    const int lanes = RowsCount;
    const double laneStep = (RoadWidth - RazdWidth) / lanes;
    double product = 1;
    for (int i = 1; i <= lanes; ++i) {
      double distance = kFirstLaneDistance + (i - 1) * laneStep;
      if (i > lanes / 2) distance += RazdWidth;
      product *= distance;
    }
    const double mean = product >= 0 ? std::pow(product, 1.0 / lanes) : NAN;
    Re = std::isfinite(mean) ? mean : kFirstLaneDistance;
  } else if (RoadTip == kRoadTipRailway) {
    Re = kRailwayDistance;
  } else {
    Re = kFirstLaneDistance;
  }
}

double TNRoad::FindDDiesel() const {
  return StepAtOrBelow({{5, 0}, {10, 1}, {20, 2}, {35, 3}}, 4, DieselPercent);
}

double TNRoad::FindDTrack() const {
  switch (MethodTip) {
    case kRoadMethodHandbook:
      return TrackCorrectionHandbook(TrackPercent);
    case kRoadMethodODM:
      return TrackCorrectionODMOrSP(TrackPercent, false);
    case kRoadMethodSP276:
      return TrackCorrectionODMOrSP(TrackPercent, true);
    default:
      return 0;
  }
}

double TNRoad::FindDUklon(double uklon) const {
  if (RoadTip != kRoadTipMotorway) return 0;
  if (std::isnan(uklon) || std::isnan(TrackPercent)) return 0;
  if (MethodTip < kRoadMethodHandbook || MethodTip > kRoadMethodSP276) return 0;
  return ZeroUnlessFinite(GradientCorrection(GradientTableOf(MethodTip), uklon, TrackPercent));
}

double TNRoad::FindDVa() const {
  if (std::isnan(Va) || std::isnan(VaForN)) return 0;
  switch (MethodTip) {
    case kRoadMethodHandbook:
      return ZeroUnlessFinite(SpeedCorrectionHandbook(Va));
    case kRoadMethodODM:
      return ZeroUnlessFinite(SpeedCorrectionODM(Va - VaForN));
    case kRoadMethodSP276:
      return ZeroUnlessFinite(SpeedCorrectionSP276(Va));
    default:
      return 0;
  }
}

double TNRoad::FindODMdRazdWidth() const {
  const double x = RazdWidth;
  if (x < 2) return 0;
  return PiecewiseLinear({{2, 0}, {4, -0.5}, {6, -0.75}, {10, -1}, {20, -1.5}}, x);
}

double TNRoad::FindODMdSurface() const {
  const double carShare = 100 - TrackPercent;
  switch (SurfaceTip) {
    case 0:  // "шероховатая поверхностная обработка"
      return StepBelow({{10, 0}, {30, 0.5}, {55, 1}, {75, 2}, {90, 3}}, 4, carShare);
    case 1:  // "асфальтобетон"
      return StepBelow({{15, 0}, {45, 0.5}, {65, 1}, {90, 1.5}}, 3, carShare);
    case 2:  // "щебеночно-мастичный асфальтобетон (ЩМА)"
      return carShare < 55 ? -1 : -2;
    default:
      return 0;
  }
}

// ---- Vessels -----------------------------------------------------------------------------------

double TShipTipData::GetLaByIntensity(double x) const {
  if (std::isnan(x)) return 0;
  std::size_t k = 0;
  while (k < kShipIntensities.size() && kShipIntensities[k] < x) ++k;
  if (k == 0) return LaVals.front();
  if (k == kShipIntensities.size()) return LaVals.back();
  return ZeroUnlessFinite(
      InterpolateClamped(LaVals[k - 1], kShipIntensities[k - 1], LaVals[k], kShipIntensities[k], x));
}

const TShipTipData& ShipTipData(int ShipTip) {
  static const TShipTipData kNeutral{};
  if (ShipTip < 0 || ShipTip >= kShipTipCount) return kNeutral;
  return ShipTable()[static_cast<std::size_t>(ShipTip)];
}
