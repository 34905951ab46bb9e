// The table of the OND-86 check window.

#include "factors/OND86TestTable.h"

#include "factors/ONDLib.h"
#include "platform/NumberFormat.h"

namespace ondtests {

const std::vector<std::string>& DefaultDistances() {
  static const std::vector<std::string> distances{"0",   "5",   "10",   "20",   "50",   "100",  "200", "300",
                                                  "400", "500", "1000", "2000", "3000", "4000", "5000"};
  return distances;
}

std::vector<double> ReadDistances(const std::vector<std::string>& cells, std::size_t limit) {
  std::vector<double> distances;
  for (const std::string& cell : cells) {
    // The empty test comes before the conversion, so a blank cell ends the list instead of raising
    // an error: "0", "5", "", "20" gives 0 and 5.
    if (cell.empty() || distances.size() >= limit) break;
    distances.push_back(CheckedStrToFloat(cell));
  }
  return distances;
}

std::vector<TAxisRow> AxisTable(const TSourceIngredient& substance, double u, const std::vector<double>& distances) {
  std::vector<TAxisRow> rows;
  rows.reserve(distances.size());
  // Depends on u alone, so one value serves the whole table; Cx derives the same distance itself,
  // which keeps the s1 and C columns consistent.
  const double xu = substance.XmaxByU(u);
  for (double x : distances) rows.push_back({x, substance.Koef_s1(x, xu), substance.Cx(u, x)});
  return rows;
}

std::string TableText(double value) {
  return FormatFloat("0.######", value);
}

}  // namespace ondtests
