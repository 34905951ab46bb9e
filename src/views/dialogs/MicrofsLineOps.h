#pragma once
// What "OK" of the facade point line dialog does, without the window: the points of the edited
// line, and for a series of lines at a fixed step the points of the further lines that still fit
// on the facade.

#include <vector>

class TMicrofsLine;

// The left shifts of the further lines: shift + i step for i = 1 .. count - 1 that stay below the
// facade width; none for a count of 1 or less or a step of 0 or less.
std::vector<double> FurtherLineShifts(double leftShift, int count, double step, double facadeWidth);

// Makes the points of the line and of the further lines (each with the line's layout, not kept
// after its points are made). The number of lines whose points were made.
int MakeLineSeries(TMicrofsLine& line, int count, double step);
