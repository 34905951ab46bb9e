#pragma once
// What the two railway branches share: the sum of the train categories' levels of one period
// into the line's levels at 25 m, with the largest maximum and its spectrum.

#include <vector>

#include "noise/model/SoundValues.h"

// The levels of one train category in one period: its octave levels and maximum (MaxLa), and
// the scale that spread them.
struct TTrainCategoryPeriod {
  const TSoundVals* levels;
  const TOktavArray* scale;
};

// Sums the categories, given freight first, into sum: the energy sum of their bands with the
// A-level of that sum, and the largest maximum. The maximum spectrum is that maximum spread by
// the scale of the category that gave it: the first compared (freight) also when two maxima are
// equal. roadLa and roadLmax become the line's levels: the maximum lifted to the level, 0 for a
// period without a level.
void SumTrainCategories(const std::vector<TTrainCategoryPeriod>& categories, TSoundVals& sum, TSoundVals& maxSpectrum,
                        double& roadLa, double& roadLmax);
