// The functions of the graphical-analytical daylight method of SP 52.13330 appendix Б over its
// tables (KEOMethodTables.h): ray counts, sky brightness, bf (table Б.2), r0 (tables Б.4, Б.5),
// the compass sectors and the light-climate coefficients (mN, table 4 of the 2011 edition; CN,
// table 5 of the 2016 edition).

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "daylight/KEOLib.h"
#include "daylight/KEOMethodTables.h"
#include "daylight/KEOTableLookup.h"

namespace {

constexpr double kPi = std::numbers::pi;

using keotables::kBfAHrKeys;
using keotables::kR0BdPKeys;
using keotables::kR0RoSrKeys;
// Table Б.2 is addressed as block * kBfBlockRows + k, so these sizes must agree with the row order
// that B2RowKeys lays down: ρф outside, l/a inside.
constexpr int kBfBlockRows = static_cast<int>(keotables::kBfLaKeys.size());
constexpr int kBfBlocks = static_cast<int>(keotables::kBfRfKeys.size());

// The row of the light-climate tables for an opening kind and compass sector; -1 for none.
int ClimateRow(int kind, int sector) {
  // Sector 0, which GetCompassSector gives for an invalid angle, has to stop here: the rows with
  // an empty sector list would otherwise accept it.
  if (sector < 1 || sector > 8) return -1;
  const std::vector<keotables::TClimateRowKeys>& rows = keotables::ClimateRows();
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const auto& sectors = rows[row].Sectors;
    if (rows[row].Kind != kind) continue;
    // An empty list takes any sector 1..8. Kind 1 with sector 8 finds row 1 ({2, 8}); kind 3 with
    // sector 5 finds row 8.
    if (sectors.empty() || std::find(sectors.begin(), sectors.end(), sector) != sectors.end())
      return static_cast<int>(row);
  }
  return -1;
}

double ClimateValue(const TKEOMethodTables::TClimateTable& table, int kind, int sector, int group) {
  const int row = ClimateRow(kind, sector);
  // No matching row gives the neutral factor 1. A group out of range does not: it is clamped, so
  // group 7 reads the column of group 5.
  if (row < 0) return 1;
  const int column = std::clamp(group, 1, keotables::kRegionGroups) - 1;
  return table[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

// ---- r0 ---------------------------------------------------------------------------------------

double GetR0(const TKEOMethodTables::TR0Table& table, double BdP, double roSr, double ltdP, double dPh1) {
  // Each data row reduced over B/dп within every ρср group, then over ρср.
  std::vector<double> byRow(table.size());
  for (std::size_t r = 0; r < table.size(); ++r) {
    std::array<double, 4> byGroup{};
    for (std::size_t g = 0; g < kR0RoSrKeys.size(); ++g) {
      // Columns 0 and 1 hold the row's keys, then come three B/dп cells per ρср group: g = 1 reads
      // columns 5, 6 and 7. The fixed 3 and 4 go with the sizes of kR0BdPKeys and kR0RoSrKeys.
      const std::array<double, 3> cells = {table[r][2 + 3 * g], table[r][3 + 3 * g], table[r][4 + 3 * g]};
      byGroup[g] = daylighttables::InterpolateRun(kR0BdPKeys, cells, BdP);
    }
    byRow[r] = daylighttables::InterpolateRun(kR0RoSrKeys, byGroup, roSr);
  }
  // Blocks of equal dп/h1 reduced over lт/dп, then the block results over dп/h1.
  std::vector<double> blockKeys;
  std::vector<double> blockValues;
  std::size_t first = 0;
  // Blocks are scanned for because their lengths differ: 3 rows for dп/h1 = 1, then 9 each for 3
  // and 5. Exact comparison works since the reader accepts no key that differs from the layout,
  // and equal keys stand together.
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
    // Each block is interpolated over its own keys: lт/dп = 0.2 is a quarter of the way from 0.1
    // to 0.5 in the first block but hits a row in the others.
    blockValues.push_back(daylighttables::InterpolateRun(keys, values, ltdP));
    first = last + 1;
  }
  return daylighttables::InterpolateRun(blockKeys, blockValues, dPh1);
}

}  // namespace

// The absolute value makes the order of the angles irrelevant; 0 and 90 give 50.
double RaysCountN1(double a, double b) {
  return 50 * std::fabs(std::cos(b * kPi / 180) - std::cos(a * kPi / 180));
}

double RaysCountN2Func(double x) {
  const double r = x * kPi / 180;
  return 2 * r + std::sin(2 * r);
}

// The function g is odd, so parts on both sides of the normal add up when the angles keep their
// signs: -90 and 90 give 100, while 0 and 45 give about 40.9.
double RaysCountN2(double a, double b) {
  return 50 / kPi * std::fabs(RaysCountN2Func(b) - RaysCountN2Func(a));
}

// A cubic in degrees, not radians, with no clamping: 0 gives 0.4281 and 90 gives about 1.288.
double GetQi(double theta) {
  return -5e-7 * theta * theta * theta - 2e-5 * theta * theta + 0.0154 * theta + 0.4281;
}

double InterpolateBfRow(int row, double aHr) {
  const auto& table = KEOMethodTables().B2;
  const auto& cells = table[static_cast<std::size_t>(std::clamp(row, 0, static_cast<int>(table.size()) - 1))];
  std::array<double, 7> values{};
  // The first two cells are the keys ρф and l/a, so the seven values start at the third.
  std::copy(cells.begin() + 2, cells.end(), values.begin());
  return daylighttables::InterpolateRun(kBfAHrKeys, values, aHr);
}

double GetBf(double rf, double l, double a, double Hr) {
  const double la = l / a;
  const double aHr = a / Hr;
  // Within each ρф block, the four l/a rows; then the blocks over ρф.
  const auto& table = KEOMethodTables().B2;
  std::array<double, kBfBlocks> blockKeys{};
  std::array<double, kBfBlocks> blockValues{};
  for (int block = 0; block < kBfBlocks; ++block) {
    std::array<double, kBfBlockRows> keys{};
    std::array<double, kBfBlockRows> values{};
    for (int k = 0; k < kBfBlockRows; ++k) {
      const int row = block * kBfBlockRows + k;
      keys[static_cast<std::size_t>(k)] = table[static_cast<std::size_t>(row)][1];
      values[static_cast<std::size_t>(k)] = InterpolateBfRow(row, aHr);
    }
    // The first row of a block supplies the ρф key for the whole block.
    blockKeys[static_cast<std::size_t>(block)] = table[static_cast<std::size_t>(block * kBfBlockRows)][0];
    blockValues[static_cast<std::size_t>(block)] = daylighttables::InterpolateRun(keys, values, la);
  }
  return daylighttables::InterpolateRun(blockKeys, blockValues, rf);
}

double GetR0TableB4(double BdP, double roSr, double ltdP, double dPh1) {
  return GetR0(KEOMethodTables().B4, BdP, roSr, ltdP, dPh1);
}

double GetR0TableB5(double BdP, double roSr, double ltdP, double dPh1) {
  return GetR0(KEOMethodTables().B5, BdP, roSr, ltdP, dPh1);
}

int GetCompassSector(double angle) {
  // Written as a negated range test so that a NaN, which fails both comparisons, also gives 0.
  if (!(angle >= 0 && angle <= 360)) return 0;
  // North is the one sector that wraps round 0, so it is settled before the ascending bounds are
  // searched.
  if (angle <= 22.5 || angle >= 337.5) return 1;
  // Upper bounds of sectors 2..7, each inclusive: 67.5 is still sector 2, 67.6 is sector 3, and
  // 300 passes all six and falls to 8.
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
  return ClimateValue(KEOMethodTables().MN, openingKind, sector, group);
}

double GetCNTable5(int openingKind, int sector, int group) {
  return ClimateValue(KEOMethodTables().CN, openingKind, sector, group);
}

double GetLightClimateKoef(int openingKind, int sector, int group, int method) {
  if (method == 0) return GetMNTable4(openingKind, sector, group);
  if (method == 1) return GetCNTable5(openingKind, sector, group);
  return 1;
}
