/*
 * Makes the points of one facade line and repeats it at shifted positions below the facade width.
 */
#include "views/dialogs/MicrofsLineOps.h"

#include "noise/model/MicrofsGrid.h"

std::vector<double> FurtherLineShifts(double leftShift, int count, double step, double facadeWidth) {
  std::vector<double> shifts;
  if (count <= 1 || step <= 0) return shifts;
  for (int i = 1; i < count; ++i) {
    const double shift = leftShift + i * step;
    // A shift equal to the width is dropped: from 1 with step 4, count 4 and width 9 only 5
    // remains.
    if (shift < facadeWidth) shifts.push_back(shift);
  }
  return shifts;
}

int MakeLineSeries(TMicrofsLine& line, int count, double step) {
  line.MakeMicrofs();
  int made = 1;
  for (double shift : FurtherLineShifts(line.LeftShift(), count, step, line.FacadeWidth())) {
    TMicrofsLine further(line.Wall(), shift);
    further.Assign(line);
    further.MakeMicrofs();
    ++made;
  }
  return made;
}
