// The look-up of Kzd0 in table Б.6 of SP 52.13330 appendix Б (KEOMethodTables.h): the rise of
// the reflected daylight by an opposing facade.
//
// The table has 144 rows in the key order lт/dп (0.9, 0.5, 0.1) > ρф (0.6, 0.5, 0.4, 0.3) >
// ρср (0.55, 0.5, 0.45, 0.4) > Z1 (0.5, 2, 4), each with Kzd0 for Z2 = 0.1, 0.5, 1, 1.5, 2, 4.
// The shipped tables hold only some of its rows; a look-up that needs a cell not given gives no
// number, and the rows it missed are named (MissingKzd0Rows) so that the window calculation can
// tell the user which rows to complete.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "daylight/KEOLib.h"
#include "daylight/KEOMethodTables.h"
#include "daylight/KEOTableLookup.h"

namespace {

using namespace keotables;
using daylighttables::ReduceRun;

// Successive clamped interpolation, innermost key first: each row over Z2, then runs of rows
// over Z1, ρср, ρф and lт/dп. Only the rows the keys fall between are read; the indices of those
// whose cells read are not given are added to `missing`.
double LookupKzd0(double Z2, double Z1, double roSr, double rf, double ltdP, std::vector<std::size_t>* missing) {
  const auto& table = KEOMethodTables().B6;
  return ReduceRun(kKzdLtdPKeys, ltdP, [&](std::size_t a) {
    return ReduceRun(kKzdRfKeys, rf, [&](std::size_t b) {
      return ReduceRun(kKzdRoSrKeys, roSr, [&](std::size_t c) {
        return ReduceRun(kKzdZ1Keys, Z1, [&](std::size_t d) {
          const std::size_t row = ((a * kKzdRfKeys.size() + b) * kKzdRoSrKeys.size() + c) * kKzdZ1Keys.size() + d;
          const double value = daylighttables::InterpolateRun(kKzdZ2Keys, table[row].Values, Z2);
          if (std::isnan(value) && missing != nullptr) missing->push_back(row);
          return value;
        });
      });
    });
  });
}

}  // namespace

double GetKzd0(double Z2, double Z1, double roSr, double rf, double ltdP) {
  return LookupKzd0(Z2, Z1, roSr, rf, ltdP, nullptr);
}

std::vector<TKzdRowKeys> MissingKzd0Rows(double Z2, double Z1, double roSr, double rf, double ltdP) {
  std::vector<std::size_t> rows;
  LookupKzd0(Z2, Z1, roSr, rf, ltdP, &rows);
  std::sort(rows.begin(), rows.end());
  std::vector<TKzdRowKeys> missing;
  for (std::size_t row : rows) missing.push_back(KEOMethodTables().B6[row].Keys);
  return missing;
}
