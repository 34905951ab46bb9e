#pragma once
// Linear interpolation in the tables of the normative methods: between two table points with
// the ends held outside the interval, and the reduction of a value table by one parameter at a
// time (a table of several parameters is evaluated by reducing it parameter after parameter).

#include <vector>

#include "core/GeometryTypes.h"

// The value at x on the line through (x1, y1) and (x2, y2), y1 below x1 and y2 above x2; y1
// when x1 equals x2. The interval is expected ascending: with x1 > x2 the result is y2 for
// every x above x2 and y1 for every other x.
double InterpolateClamped(double y1, double x1, double y2, double x2, double x);

// Interpolates every row of Table along its columns, labelled by Keys (one key per column,
// ascending or descending), at x. Groups, when not empty, gives one value per key; each run of
// equal group values is interpolated on its own and gives one column of the result (without
// groups the result has one column). Empty for fewer than two keys, an empty table or a key
// count other than the column count.
TTabArr TabInterpolateRows(double x, const TTabArr& Table, const std::vector<double>& Keys,
                           const std::vector<double>& Groups);

// The same down the columns: Keys label the rows, and every group gives one row of the result.
TTabArr TabInterpolateCols(double x, const TTabArr& Table, const std::vector<double>& Keys,
                           const std::vector<double>& Groups);
