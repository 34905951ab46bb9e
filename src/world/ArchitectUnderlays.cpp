// The world's coordinate grids.

#include <string>

#include "world/Architect.h"

namespace {

constexpr const char* kMainNetName = "Основная сетка";
constexpr const char* kNetNamePrefix = "Сетка #";
// A grid at height 0 is lifted a little so that it is drawn above a flat relief.
constexpr double kNetLiftOverZero = 0.1;

void LiftOffZero(TNetOptions& options) {
  if (options.NetMin.z == 0) options.NetMin.z = kNetLiftOverZero;
}

}  // namespace

TCoordNet* TWorld::AddCoordNet(const TNetOptions& Options) {
  auto net = std::make_unique<TCoordNet>(Options.NetMin, 0);
  net->Name = Nets.empty() ? kMainNetName : kNetNamePrefix + std::to_string(Nets.size() + 1);
  net->ParentWorld = this;
  net->NetOptions = Options;
  LiftOffZero(net->NetOptions);
  net->NetOptions.NetLen.x -= Options.NetMin.x;
  net->NetOptions.NetLen.y -= Options.NetMin.y;
  Nets.push_back(std::move(net));
  Saved = false;
  return Nets.back().get();
}

TCoordNet* TWorld::AddCoordNet(const TXYZ& fZeroPoint, double fAngle) {
  auto net = std::make_unique<TCoordNet>(fZeroPoint, fAngle);
  LiftOffZero(net->NetOptions);
  if (Nets.empty()) {
    net->Name = kMainNetName;
    net->NetAngle = 0;
  } else {
    net->Name = kNetNamePrefix + std::to_string(Nets.size() + 1);
  }
  net->ParentWorld = this;
  Nets.push_back(std::move(net));
  return Nets.back().get();
}
