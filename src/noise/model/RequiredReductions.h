#pragma once
// A source's required reductions at a point as its report rows and its point's window show them.

#include <cmath>
#include <cstddef>
#include <limits>

#include "noise/model/SoundValues.h"

// The reductions of the bands in which the source brings a level; NaN (shown as kNoLevelText) in
// a band without one, where no reduction was worked out, rather than a 0 that reads as one.
inline TOktavArray ReductionsWhereHeard(const TOktavArray& reductions, const TOktavArray& levels) {
  TOktavArray shown = reductions;
  for (std::size_t band = 0; band < shown.size(); ++band)
    if (levels[band] == 0 || std::isnan(levels[band])) shown[band] = std::numeric_limits<double>::quiet_NaN();
  return shown;
}
