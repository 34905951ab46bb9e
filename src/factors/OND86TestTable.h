#pragma once
// The table of the OND-86 check window: the ground concentration of one substance on the plume
// axis at a list of distances, with s1 taken at the distance of the maximum for the same wind
// speed, so that C(x) = Cmax·r(u)·s1(x, xm(u)).

#include <string>
#include <vector>

class TSourceIngredient;

namespace ondtests {

// The distances the table offers at first.
const std::vector<std::string>& DefaultDistances();

// The distances of a column's cells, read from the first on and stopping at the first empty
// cell, at most limit of them; each converted strictly (EConvertError for a text that is no
// number).
std::vector<double> ReadDistances(const std::vector<std::string>& cells, std::size_t limit);

struct TAxisRow {
  double x = 0;
  double s1 = 0;
  double C = 0;
};

// The rows at the distances for wind speed u.
std::vector<TAxisRow> AxisTable(const TSourceIngredient& substance, double u, const std::vector<double>& distances);

// A value as the table shows it ("0.######").
std::string TableText(double value);

}  // namespace ondtests
