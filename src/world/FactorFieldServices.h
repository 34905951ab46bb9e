#pragma once
// How the world reaches what the factors define (factors/FactorFieldCalc.h) and install at the
// program's start: the managers a new world owns (air dispersion, EMI, the insolation diagrams).
// Until then making a world raises EFactorManagersMissing. The factors' field runs are started
// from the calculation folder (noise/calculation/FieldRuns.h), which calls them directly.

#include <functional>
#include <stdexcept>

class TWorld;

// Gives the new world its managers of the factors (TWorld::ONDManager, EMIManager, SolarManager),
// each bound to the world; called first of all by the world's constructor.
using TFactorManagersMaker = std::function<void(TWorld& world)>;

struct TFactorFieldServices {
  TFactorManagersMaker MakeManagers;

  TFactorFieldServices();
};

// Raised by the making of a world while the factors' managers were never installed.
class EFactorManagersMissing : public std::logic_error {
 public:
  EFactorManagersMissing();
};

// The maker the world calls: the factors' own once installed (on the UI thread, before
// any world is made), else the ones that raise.
const TFactorFieldServices& InstalledFactorFieldServices();
void SetInstalledFactorFieldServices(const TFactorFieldServices& services);
