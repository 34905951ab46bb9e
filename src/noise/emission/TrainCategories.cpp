/*
 * Energy-sums the category bands of one period and tracks which category supplies the largest
 * maximum, since its scale shapes the maximum spectrum.
 */
#include "noise/emission/TrainCategories.h"

#include "noise/emission/TransportFrame.h"

void SumTrainCategories(const std::vector<TTrainCategoryPeriod>& categories, TSoundVals& sum, TSoundVals& maxSpectrum,
                        double& roadLa, double& roadLmax) {
  // The list must hold at least one category, as front() needs an element.
  sum.Assign(*categories.front().levels);
  const TTrainCategoryPeriod* supplier = &categories.front();
  for (std::size_t k = 1; k < categories.size(); ++k) {
    const TSoundVals& levels = *categories[k].levels;
    sum.EnSumToOkt(levels.Okt);
    if (levels.MaxLa > sum.MaxLa) {
      sum.MaxLa = levels.MaxLa;
      supplier = &categories[k];
    }
  }
  sum.CalcLa();
  roadLa = sum.La;
  roadLmax = sum.MaxLa;
  // Lifts roadLmax alone: with La 70 and a maximum of 68, roadLmax becomes 70 while the spectrum
  // still spreads 68.
  if (roadLa > roadLmax) roadLmax = roadLa;
  if (roadLa <= 0) roadLmax = 0;
  // A category without trains has the maximum 0 and gives no spectrum.
  if (sum.MaxLa > 0) maxSpectrum.Okt = SpreadByScale(sum.MaxLa, *supplier->scale);
}
