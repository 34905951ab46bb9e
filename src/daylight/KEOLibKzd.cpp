// Table Б.6 of SP 52.13330 appendix Б: Kzd0, the rise of the reflected daylight by an opposing
// facade, and its look-up.
//
// The table has 144 rows in the key order lт/dп (0.9, 0.5, 0.1) > ρф (0.6, 0.5, 0.4, 0.3) >
// ρср (0.55, 0.5, 0.45, 0.4) > Z1 (0.5, 2, 4), each with Kzd0 for Z2 = 0.1, 0.5, 1, 1.5, 2, 4. The
// first value column is 1.0 in every row of the published table. Of the other five columns this
// program holds the five rows quoted below, cell for cell as published; the remaining 139 rows
// could not be read from the published table when this was written and are held as "not read"
// (no number) instead of guessed values. A look-up that needs one of those cells gives no number,
// and the window calculation refuses a facade whose Kzd0 is no number (see TGapRays::CalcKEO).
// Fill a row in by adding it to kPublishedRows.

#include <array>
#include <cmath>
#include <limits>

#include "daylight/KEOLib.h"
#include "daylight/KEOTableLookup.h"

namespace {

constexpr std::array<double, 3> kLtdPKeys = {0.9, 0.5, 0.1};
constexpr std::array<double, 4> kRfKeys = {0.6, 0.5, 0.4, 0.3};
constexpr std::array<double, 4> kRoSrKeys = {0.55, 0.5, 0.45, 0.4};
constexpr std::array<double, 3> kZ1Keys = {0.5, 2, 4};
constexpr std::array<double, 6> kZ2Keys = {0.1, 0.5, 1, 1.5, 2, 4};
constexpr double kNotRead = std::numeric_limits<double>::quiet_NaN();

struct TKzdRow {
  double LtdP, Rf, RoSr, Z1;
  std::array<double, 6> Values;
};

// Rows of table Б.6 (SP 52.13330.2016, appendix Б), each cited by its keys
// (lт/dп, ρф, ρср, Z1: Kzd0 at Z2 = 0.1, 0.5, 1, 1.5, 2, 4).
constexpr std::array<TKzdRow, 5> kPublishedRows = {{
    {0.9, 0.6, 0.55, 0.5, {1.0, 1.65, 1.73, 1.69, 1.42, 1.3}},  // first row of the table
    {0.9, 0.6, 0.55, 4, {1.0, 1.41, 1.5, 1.45, 1.34, 1.25}},
    {0.5, 0.5, 0.45, 0.5, {1.0, 1.29, 1.38, 1.33, 1.19, 1.22}},
    {0.1, 0.3, 0.4, 0.5, {1.0, 0.95, 1.04, 1.0, 1.0, 1.12}},
    {0.1, 0.3, 0.4, 4, {1.0, 1.06, 1.14, 1.1, 0.98, 1.14}},  // last row of the table
}};

using TKzdTable = std::array<TKzdRow, 144>;

// The whole table in its key order: published rows where held, else 1.0 and "not read".
TKzdTable BuildTable() {
  TKzdTable table{};
  std::size_t i = 0;
  for (double ltdp : kLtdPKeys)
    for (double rf : kRfKeys)
      for (double rosr : kRoSrKeys)
        for (double z1 : kZ1Keys) {
          TKzdRow row{ltdp, rf, rosr, z1, {1.0, kNotRead, kNotRead, kNotRead, kNotRead, kNotRead}};
          for (const TKzdRow& published : kPublishedRows) {
            if (published.LtdP == ltdp && published.Rf == rf && published.RoSr == rosr && published.Z1 == z1)
              row = published;
          }
          table[i++] = row;
        }
  return table;
}

const TKzdTable& KzdTable() {
  static const TKzdTable table = BuildTable();
  return table;
}

}  // namespace

double GetKzd0(double Z2, double Z1, double roSr, double rf, double ltdP) {
  const TKzdTable& table = KzdTable();
  std::size_t row = 0;
  std::array<double, 3> byLtdP{};
  for (std::size_t a = 0; a < kLtdPKeys.size(); ++a) {
    std::array<double, 4> byRf{};
    for (std::size_t b = 0; b < kRfKeys.size(); ++b) {
      std::array<double, 4> byRoSr{};
      for (std::size_t c = 0; c < kRoSrKeys.size(); ++c) {
        std::array<double, 3> byZ1{};
        for (std::size_t d = 0; d < kZ1Keys.size(); ++d)
          byZ1[d] = daylight::InterpolateRun(kZ2Keys, table[row++].Values, Z2);
        byRoSr[c] = daylight::InterpolateRun(kZ1Keys, byZ1, Z1);
      }
      byRf[b] = daylight::InterpolateRun(kRoSrKeys, byRoSr, roSr);
    }
    byLtdP[a] = daylight::InterpolateRun(kRfKeys, byRf, rf);
  }
  return daylight::InterpolateRun(kLtdPKeys, byLtdP, ltdP);
}
