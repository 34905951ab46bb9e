#include "noise/propagation/PiecePower.h"

#include <cmath>

#include "noise/model/InitialSoundVals.h"
#include "noise/model/SoundObj.h"

namespace {

// Metres per kilometre: the speed is in km/h, the piece in metres.
constexpr double kMetresPerKilometre = 1000;

}  // namespace

bool IsDriveway(const TInitialSoundVals& data) {
  return data.SoundTip == kSoundTipTransport && data.Road.RoadTip == kRoadTipSingleSource;
}

double DrivewaySpeed(const TNRoad& road) {
  return road.Va <= 0 ? 1.0 : road.Va;
}

double DrivewayPieceTerm(double length, double speed) {
  return 10 * std::log10(length / (kMetresPerKilometre * speed));
}

double TrafficTerm(double intensity) {
  return intensity == 0 ? 0.0 : 10 * std::log10(intensity);
}
