#pragma once
// How the world reaches what the factors define (factors/FactorFieldCalc.h) and install at the
// program's start: the managers a new world owns (air dispersion, EMI, the insolation diagrams),
// and the air-dispersion and EMI calculations of a field that the world's field commands call.
// Until then making a world raises EFactorManagersMissing, and each field run raises
// EFactorFieldMissing, so that a field command fails and says so instead of leaving the field as
// it was without a word.

#include <functional>
#include <stdexcept>

class TDelone;
class TWorld;
struct TFieldRunOutcome;
class IFieldRunFeedback;

// Gives the new world its managers of the factors (TWorld::ONDManager, EMIManager, SolarManager),
// each bound to the world; called first of all by the world's constructor.
using TFactorManagersMaker = std::function<void(TWorld& world)>;

// The first run of a field (every node with RecalcAll, else the uncalculated ones) and its
// recalculation, as CalcFieldByKind and RecalcFieldByKind (noise/calculation/FieldRuns.h) hand them on.
using TFactorFieldRun =
    std::function<TFieldRunOutcome(TWorld& world, TDelone* dl, bool RecalcAll, IFieldRunFeedback& feedback)>;
using TFactorFieldRecalc =
    std::function<TFieldRunOutcome(TWorld& world, TDelone* dl, IFieldRunFeedback& feedback)>;

struct TFactorFieldServices {
  TFactorManagersMaker MakeManagers;
  TFactorFieldRun CalcDeloneOND;
  TFactorFieldRun CalcDeloneEmi;
  TFactorFieldRecalc RecalcDeloneOND;
  TFactorFieldRecalc RecalcDeloneEmi;

  TFactorFieldServices();
};

// Raised by a field run that was never installed.
class EFactorFieldMissing : public std::logic_error {
 public:
  EFactorFieldMissing();
};

// Raised by the making of a world while the factors' managers were never installed.
class EFactorManagersMissing : public std::logic_error {
 public:
  EFactorManagersMissing();
};

// The makers and runs the world calls: the factors' own once installed (on the UI thread, before
// any world is made), else the ones that raise.
const TFactorFieldServices& InstalledFactorFieldServices();
void SetInstalledFactorFieldServices(const TFactorFieldServices& services);
