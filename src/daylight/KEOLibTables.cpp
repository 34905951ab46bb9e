// The tables of the graphical-analytical daylight method of SP 52.13330 appendix Б and the
// functions over them: ray counts, sky brightness, bf (table Б.2), r0 (tables Б.4, Б.5), the
// compass sectors and the light-climate coefficients (mN, table 4 of the 2011 edition; CN,
// table 5 of the 2016 edition).

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "daylight/KEOLib.h"
#include "daylight/KEOTableLookup.h"

namespace {

constexpr double kPi = std::numbers::pi;

// ---- Table Б.2: bf, the relative mean brightness of an opposing facade --------------------
// Columns: ρф, l/a, then bf for a/Hr = 0.25, 0.5, 1, 1.5, 2, 3, 4.
constexpr std::array<double, 7> kBfKeys = {0.25, 0.5, 1, 1.5, 2, 3, 4};
constexpr std::array<std::array<double, 9>, 20> kTableB2 = {{
    {0.6, 2, 0.29, 0.33, 0.37, 0.39, 0.4, 0.41, 0.41},
    {0.6, 1, 0.24, 0.27, 0.32, 0.34, 0.35, 0.36, 0.36},
    {0.6, 0.5, 0.2, 0.21, 0.25, 0.28, 0.3, 0.32, 0.33},
    {0.6, 0.25, 0.17, 0.17, 0.18, 0.21, 0.23, 0.27, 0.29},
    {0.5, 2, 0.24, 0.27, 0.31, 0.32, 0.33, 0.34, 0.34},
    {0.5, 1, 0.19, 0.22, 0.26, 0.28, 0.28, 0.29, 0.3},
    {0.5, 0.5, 0.15, 0.16, 0.19, 0.22, 0.24, 0.26, 0.27},
    {0.5, 0.25, 0.12, 0.12, 0.14, 0.16, 0.18, 0.21, 0.23},
    {0.4, 2, 0.19, 0.22, 0.24, 0.25, 0.26, 0.27, 0.27},
    {0.4, 1, 0.15, 0.17, 0.2, 0.22, 0.22, 0.23, 0.24},
    {0.4, 0.5, 0.11, 0.12, 0.15, 0.17, 0.19, 0.2, 0.21},
    {0.4, 0.25, 0.09, 0.09, 0.1, 0.12, 0.14, 0.16, 0.18},
    {0.3, 2, 0.14, 0.16, 0.18, 0.19, 0.2, 0.2, 0.2},
    {0.3, 1, 0.11, 0.12, 0.15, 0.16, 0.17, 0.17, 0.18},
    {0.3, 0.5, 0.08, 0.08, 0.1, 0.12, 0.13, 0.15, 0.15},
    {0.3, 0.25, 0.06, 0.06, 0.07, 0.08, 0.1, 0.12, 0.13},
    {0.2, 2, 0.09, 0.11, 0.12, 0.13, 0.13, 0.13, 0.14},
    {0.2, 1, 0.07, 0.08, 0.1, 0.1, 0.11, 0.11, 0.12},
    {0.2, 0.5, 0.05, 0.05, 0.07, 0.08, 0.09, 0.1, 0.1},
    {0.2, 0.25, 0.04, 0.04, 0.04, 0.05, 0.06, 0.07, 0.08},
}};
constexpr int kBfBlockRows = 4;

// ---- Tables Б.4 and Б.5: r0, the rise of the daylight factor by reflected light ------------
// Columns: dп/h1, lт/dп, then r0 in four groups of ρср = 0.6, 0.5, 0.45, 0.35, each group by
// B/dп = 0.5, 1, 2. The values are those of the published tables, kept cell for cell.
using TR0Row = std::array<double, 14>;
using TR0Table = std::array<TR0Row, 21>;
constexpr std::array<double, 4> kR0RoSrKeys = {0.6, 0.5, 0.45, 0.35};
constexpr std::array<double, 3> kR0BdPKeys = {0.5, 1, 2};

constexpr TR0Table kTableB4 = {{
    {1, 0.1, 1.03, 1.03, 1.02, 1.02, 1.02, 1.02, 1.02, 1.02, 1.01, 1.01, 1.01, 1.01},
    {1, 0.5, 1.66, 1.59, 1.46, 1.47, 1.42, 1.33, 1.37, 1.34, 1.26, 1.19, 1.17, 1.13},
    {1, 0.9, 2.86, 2.67, 2.3, 2.33, 2.19, 1.93, 2.06, 1.95, 1.74, 1.53, 1.48, 1.37},
    {3, 0.1, 1.1, 1.09, 1.07, 1.07, 1.06, 1.05, 1.06, 1.05, 1.04, 1.03, 1.03, 1.02},
    {3, 0.2, 1.32, 1.29, 1.22, 1.23, 1.2, 1.16, 1.18, 1.16, 1.13, 1.09, 1.08, 1.06},
    {3, 0.3, 1.72, 1.64, 1.5, 1.51, 1.46, 1.36, 1.41, 1.37, 1.29, 1.2, 1.18, 1.14},
    {3, 0.4, 2.28, 2.15, 1.9, 1.91, 1.82, 1.64, 1.73, 1.66, 1.51, 1.37, 1.33, 1.26},
    {3, 0.5, 2.97, 2.77, 2.38, 2.4, 2.26, 1.98, 2.12, 2.01, 1.79, 1.56, 1.51, 1.39},
    {3, 0.6, 3.75, 3.47, 2.92, 2.96, 2.76, 2.37, 2.57, 2.41, 2.1, 1.78, 1.71, 1.55},
    {3, 0.7, 4.61, 4.25, 3.52, 3.58, 3.32, 2.8, 3.06, 2.86, 2.44, 2.03, 1.93, 1.72},
    {3, 0.8, 5.55, 5.09, 4.18, 4.25, 3.92, 3.27, 3.6, 3.34, 2.82, 2.3, 2.17, 1.91},
    {3, 0.9, 6.57, 6.01, 4.9, 4.98, 4.58, 3.78, 4.18, 3.86, 3.23, 2.59, 2.43, 2.11},
    {5, 0.1, 1.16, 1.15, 1.11, 1.12, 1.11, 1.08, 1.09, 1.08, 1.07, 1.05, 1.04, 1.03},
    {5, 0.2, 1.53, 1.48, 1.37, 1.38, 1.34, 1.27, 1.3, 1.27, 1.21, 1.15, 1.14, 1.11},
    {5, 0.3, 2.19, 2.07, 1.84, 1.85, 1.77, 1.6, 1.68, 1.61, 1.48, 1.34, 1.31, 1.24},
    {5, 0.4, 3.13, 2.92, 2.49, 2.52, 2.37, 2.07, 2.22, 2.1, 1.85, 1.61, 1.55, 1.43},
    {5, 0.5, 4.28, 3.95, 3.29, 3.34, 3.11, 2.64, 2.87, 2.68, 2.31, 1.94, 1.84, 1.66},
    {5, 0.6, 5.58, 5.12, 4.2, 4.27, 3.94, 3.29, 3.61, 3.35, 2.83, 2.31, 2.18, 1.92},
    {5, 0.7, 7.01, 6.41, 5.21, 5.29, 4.86, 4.01, 4.44, 4.09, 3.4, 2.72, 2.55, 2.2},
    {5, 0.8, 8.58, 7.82, 6.31, 6.41, 5.87, 4.79, 5.33, 4.9, 4.03, 3.17, 2.95, 2.52},
    {5, 0.9, 10.28, 9.35, 7.49, 7.63, 6.96, 5.64, 6.3, 5.77, 4.71, 3.65, 3.39, 2.86},
}};

// In the blocks dп/h1 3 and 5 the row lт/dп 0.2 lies below the row 0.1, and the cell (3, 0.4,
// ρср 0.35, B/dп 1) = 1.09 lies below both its neighbours: so the table is printed.
constexpr TR0Table kTableB5 = {{
    {1, 0.1, 1.05, 1.05, 1.05, 1.04, 1.04, 1.04, 1.04, 1.04, 1.04, 1.03, 1.03, 1.03},
    {1, 0.5, 1.46, 1.41, 1.31, 1.31, 1.27, 1.2, 1.23, 1.2, 1.14, 1.08, 1.06, 1.03},
    {1, 0.9, 2.32, 2.17, 1.88, 1.89, 1.79, 1.57, 1.68, 1.59, 1.42, 1.25, 1.21, 1.12},
    {3, 0.1, 1.07, 1.07, 1.07, 1.06, 1.06, 1.06, 1.05, 1.05, 1.05, 1.05, 1.05, 1.05},
    {3, 0.2, 1.04, 1.04, 1.04, 1.03, 1.03, 1.03, 1.03, 1.03, 1.03, 1.02, 1.02, 1.02},
    {3, 0.3, 1.32, 1.29, 1.23, 1.22, 1.2, 1.16, 1.17, 1.16, 1.12, 1.08, 1.07, 1.05},
    {3, 0.4, 1.85, 1.77, 1.59, 1.6, 1.54, 1.41, 1.47, 1.42, 1.32, 1.21, 1.09, 1.14},
    {3, 0.5, 2.51, 2.36, 2.05, 2.06, 1.95, 1.73, 1.84, 1.75, 1.57, 1.38, 1.34, 1.25},
    {3, 0.6, 3.21, 2.98, 2.53, 2.55, 2.39, 2.06, 2.22, 2.09, 1.83, 1.56, 1.5, 1.37},
    {3, 0.7, 3.9, 3.6, 3, 3.04, 2.83, 2.4, 2.61, 2.44, 2.09, 1.74, 1.66, 1.49},
    {3, 0.8, 4.6, 4.23, 3.48, 3.53, 3.26, 2.73, 2.99, 2.78, 2.36, 1.92, 1.82, 1.61},
    {3, 0.9, 5.29, 4.85, 3.96, 4.02, 3.7, 3.06, 3.38, 3.12, 2.62, 2.1, 1.98, 1.72},
    {5, 0.1, 1.09, 1.09, 1.09, 1.08, 1.07, 1.07, 1.07, 1.07, 1.07, 1.06, 1.06, 1.06},
    {5, 0.2, 1.06, 1.06, 1.06, 1.05, 1.05, 1.05, 1.04, 1.04, 1.04, 1.03, 1.03, 1.03},
    {5, 0.3, 1.53, 1.48, 1.38, 1.38, 1.34, 1.27, 1.3, 1.27, 1.22, 1.15, 1.13, 1.1},
    {5, 0.4, 2.45, 2.3, 2.01, 2.02, 1.92, 1.71, 1.81, 1.73, 1.56, 1.39, 1.35, 1.27},
    {5, 0.5, 3.57, 3.31, 2.79, 2.82, 2.63, 2.26, 2.44, 2.29, 2, 1.69, 1.62, 1.47},
    {5, 0.6, 4.74, 4.36, 3.6, 3.65, 3.38, 2.83, 3.1, 2.88, 2.45, 2.01, 1.9, 1.68},
    {5, 0.7, 5.92, 5.42, 4.42, 4.48, 4.12, 3.41, 3.76, 3.48, 2.91, 2.32, 2.18, 1.9},
    {5, 0.8, 7.09, 6.47, 5.23, 5.31, 4.87, 3.98, 4.42, 4.07, 3.36, 2.64, 2.46, 2.11},
    {5, 0.9, 8.26, 7.52, 6.04, 6.14, 5.61, 4.56, 5.08, 4.66, 3.81, 2.96, 2.75, 2.32},
}};

// ---- Light climate: mN (2011 edition, table 4) and CN (2016 edition, table 5) ---------------
// Rows: kind 1 sector 1; kind 1 sectors 2, 8; 3, 7; 4, 6; 5; kind 2 sectors 1, 5; 2, 4, 6, 8;
// 3, 7; kind 3; kind 4. Columns: region groups 1..5.
using TClimateTable = std::array<std::array<double, 5>, 10>;
constexpr TClimateTable kMNTable4 = {{
    {1.0, 0.9, 1.1, 1.2, 0.8},
    {1.0, 0.9, 1.1, 1.2, 0.8},
    {1.0, 0.9, 1.1, 1.1, 0.8},
    {1.0, 0.85, 1.0, 1.1, 0.8},
    {1.0, 0.85, 1.0, 1.1, 0.75},
    {1.0, 0.9, 1.1, 1.2, 0.75},
    {1.0, 0.9, 1.2, 1.2, 0.7},
    {1.0, 0.9, 1.1, 1.2, 0.7},
    {1.0, 0.9, 1.2, 1.2, 0.7},
    {1.0, 0.9, 1.2, 1.2, 0.75},
}};
constexpr TClimateTable kCNTable5 = {{
    {1.0, 1.11, 0.91, 0.83, 1.25},
    {1.0, 1.11, 0.91, 0.83, 1.25},
    {1.0, 1.11, 0.91, 0.91, 1.25},
    {1.0, 1.18, 1.0, 0.91, 1.25},
    {1.0, 1.18, 1.0, 0.91, 1.33},
    {1.0, 1.11, 0.91, 0.83, 1.33},
    {1.0, 1.11, 0.83, 0.83, 1.43},
    {1.0, 1.11, 0.91, 0.83, 1.43},
    {1.0, 1.11, 0.83, 0.83, 1.43},
    {1.0, 1.11, 0.83, 0.83, 1.33},
}};
constexpr int kRegionGroups = 5;

// The row of the light-climate tables for an opening kind and compass sector; -1 for none.
int ClimateRow(int kind, int sector) {
  if (sector < 1 || sector > 8) return -1;
  switch (kind) {
    case 1: {
      constexpr std::array<int, 9> rows = {-1, 0, 1, 2, 3, 4, 3, 2, 1};
      return rows[static_cast<std::size_t>(sector)];
    }
    case 2:
      if (sector == 1 || sector == 5) return 5;
      return sector % 2 == 0 ? 6 : 7;
    case 3:
      return 8;
    case 4:
      return 9;
    default:
      return -1;
  }
}

double ClimateValue(const TClimateTable& table, int kind, int sector, int group) {
  const int row = ClimateRow(kind, sector);
  if (row < 0) return 1;
  const int column = std::clamp(group, 1, kRegionGroups) - 1;
  return table[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

// ---- r0 ---------------------------------------------------------------------------------------

double GetR0(const TR0Table& table, double BdP, double roSr, double ltdP, double dPh1) {
  // Each data row reduced over B/dп within every ρср group, then over ρср.
  std::array<double, 21> byRow{};
  for (std::size_t r = 0; r < table.size(); ++r) {
    std::array<double, 4> byGroup{};
    for (std::size_t g = 0; g < kR0RoSrKeys.size(); ++g) {
      const std::array<double, 3> cells = {table[r][2 + 3 * g], table[r][3 + 3 * g], table[r][4 + 3 * g]};
      byGroup[g] = daylight::InterpolateRun(kR0BdPKeys, cells, BdP);
    }
    byRow[r] = daylight::InterpolateRun(kR0RoSrKeys, byGroup, roSr);
  }
  // Blocks of equal dп/h1 reduced over lт/dп, then the block results over dп/h1.
  std::vector<double> blockKeys;
  std::vector<double> blockValues;
  std::size_t first = 0;
  while (first < table.size()) {
    std::size_t last = first;
    while (last + 1 < table.size() && table[last + 1][0] == table[first][0]) ++last;
    std::vector<double> keys;
    std::vector<double> values;
    for (std::size_t r = first; r <= last; ++r) {
      keys.push_back(table[r][1]);
      values.push_back(byRow[r]);
    }
    blockKeys.push_back(table[first][0]);
    blockValues.push_back(daylight::InterpolateRun(keys, values, ltdP));
    first = last + 1;
  }
  return daylight::InterpolateRun(blockKeys, blockValues, dPh1);
}

}  // namespace

double RaysCountN1(double a, double b) {
  return 50 * std::fabs(std::cos(b * kPi / 180) - std::cos(a * kPi / 180));
}

double RaysCountN2Func(double x) {
  const double r = x * kPi / 180;
  return 2 * r + std::sin(2 * r);
}

double RaysCountN2(double a, double b) {
  return 50 / kPi * std::fabs(RaysCountN2Func(b) - RaysCountN2Func(a));
}

double GetQi(double theta) {
  return -5e-7 * theta * theta * theta - 2e-5 * theta * theta + 0.0154 * theta + 0.4281;
}

double InterpolateBfRow(int row, double aHr) {
  const auto& cells = kTableB2[static_cast<std::size_t>(std::clamp(row, 0, 19))];
  std::array<double, 7> values{};
  std::copy(cells.begin() + 2, cells.end(), values.begin());
  return daylight::InterpolateRun(kBfKeys, values, aHr);
}

double GetBf(double rf, double l, double a, double Hr) {
  const double la = l / a;
  const double aHr = a / Hr;
  // Within each ρф block, the four l/a rows; then the blocks over ρф.
  std::array<double, 5> blockKeys{};
  std::array<double, 5> blockValues{};
  for (int block = 0; block < 5; ++block) {
    std::array<double, kBfBlockRows> keys{};
    std::array<double, kBfBlockRows> values{};
    for (int k = 0; k < kBfBlockRows; ++k) {
      const int row = block * kBfBlockRows + k;
      keys[static_cast<std::size_t>(k)] = kTableB2[static_cast<std::size_t>(row)][1];
      values[static_cast<std::size_t>(k)] = InterpolateBfRow(row, aHr);
    }
    blockKeys[static_cast<std::size_t>(block)] = kTableB2[static_cast<std::size_t>(block * kBfBlockRows)][0];
    blockValues[static_cast<std::size_t>(block)] = daylight::InterpolateRun(keys, values, la);
  }
  return daylight::InterpolateRun(blockKeys, blockValues, rf);
}

double GetR0TableB4(double BdP, double roSr, double ltdP, double dPh1) {
  return GetR0(kTableB4, BdP, roSr, ltdP, dPh1);
}

double GetR0TableB5(double BdP, double roSr, double ltdP, double dPh1) {
  return GetR0(kTableB5, BdP, roSr, ltdP, dPh1);
}

int GetCompassSector(double angle) {
  if (!(angle >= 0 && angle <= 360)) return 0;
  if (angle <= 22.5 || angle >= 337.5) return 1;
  constexpr std::array<double, 6> upper = {67.5, 112.5, 157.5, 202.5, 247.5, 292.5};
  for (std::size_t i = 0; i < upper.size(); ++i)
    if (angle <= upper[i]) return static_cast<int>(i) + 2;
  return 8;
}

std::string GetCompassShortName(double angle) {
  static const std::array<const char*, 9> names = {"", "C", "СЗ", "З", "ЮЗ", "Ю", "ЮВ", "В", "СВ"};
  return names[static_cast<std::size_t>(GetCompassSector(angle))];
}

std::string GetCompassName(double angle) {
  static const std::array<const char*, 9> names = {
      "", "север", "северо-запад", "запад", "юго-запад", "юг", "юго-восток", "восток", "северо-восток"};
  return names[static_cast<std::size_t>(GetCompassSector(angle))];
}

double GetMNTable4(int openingKind, int sector, int group) {
  return ClimateValue(kMNTable4, openingKind, sector, group);
}

double GetCNTable5(int openingKind, int sector, int group) {
  return ClimateValue(kCNTable5, openingKind, sector, group);
}

double GetLightClimateKoef(int openingKind, int sector, int group, int method) {
  if (method == 0) return GetMNTable4(openingKind, sector, group);
  if (method == 1) return GetCNTable5(openingKind, sector, group);
  return 1;
}
