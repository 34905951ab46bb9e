// Fuzz entry of the daylight method's tables file. The tables are only read, never written: the
// check is the reader's promise to its callers. A text it accepts has every row with the keys of
// the method's layout and every value a positive number (or, in table Б.6 only, a cell not
// given); a text it refuses names a line of the text, or its end.

#include <algorithm>
#include <cmath>
#include <string>

#include "FuzzEntries.h"
#include "daylight/KEOMethodTables.h"

namespace fuzzing {

namespace {

bool PositiveNumber(double value) {
  return std::isfinite(value) && value > 0;
}

// Key columns 0..keys-1 of every row as the shipped tables have them; values positive numbers.
template <typename Table>
void ExpectRows(const Table& read, const Table& shipped, std::size_t keys, std::string_view what) {
  for (std::size_t r = 0; r < read.size(); ++r) {
    for (std::size_t c = 0; c < read[r].size(); ++c) {
      if (c < keys) ExpectTrue(read[r][c] == shipped[r][c], what);
      else ExpectTrue(PositiveNumber(read[r][c]), what);
    }
  }
}

void ExpectMethodLayout(const TKEOMethodTables& read) {
  const TKEOMethodTables& shipped = ShippedKEOMethodTables();
  ExpectRows(read.B2, shipped.B2, 2, "table Б.2 as the layout has it");
  ExpectRows(read.B4, shipped.B4, 2, "table Б.4 as the layout has it");
  ExpectRows(read.B5, shipped.B5, 2, "table Б.5 as the layout has it");
  ExpectRows(read.MN, shipped.MN, 0, "table mN of positive numbers");
  ExpectRows(read.CN, shipped.CN, 0, "table CN of positive numbers");
  for (std::size_t r = 0; r < read.B6.size(); ++r) {
    const TKzdRowKeys& k = read.B6[r].Keys;
    const TKzdRowKeys& s = shipped.B6[r].Keys;
    ExpectTrue(k.LtdP == s.LtdP && k.Rf == s.Rf && k.RoSr == s.RoSr && k.Z1 == s.Z1, "table Б.6 keys as the layout has them");
    for (double value : read.B6[r].Values)
      ExpectTrue(std::isnan(value) || PositiveNumber(value), "table Б.6 cells given or not");
  }
}

}  // namespace

void RunDaylightTables(std::string_view input) {
  const auto lines = static_cast<int>(std::count(input.begin(), input.end(), '\n')) + 1;
  try {
    ExpectMethodLayout(ReadKEOMethodTables(input));
  } catch (const EKEOTablesFormat& refused) {
    ExpectTrue(refused.Line >= 0 && refused.Line <= lines, "a refusal names a line of the text");
  }
}

}  // namespace fuzzing
