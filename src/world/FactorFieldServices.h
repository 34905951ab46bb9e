#pragma once
// How the world's field commands reach the air-dispersion and EMI calculations of a field, which
// the factors define (factors/FactorFieldCalc.h) and install at the program's start. Until then
// each run raises EFactorFieldMissing, so that a field command fails and says so instead of
// leaving the field as it was without a word.

#include <functional>
#include <stdexcept>

class TDelone;
class TWorld;
struct TFieldRunOutcome;

// The first run of a field (every node with RecalcAll, else the uncalculated ones) and its
// recalculation, as TWorld::CalcFieldByKind and RecalcFieldByKind hand them on.
using TFactorFieldRun = std::function<TFieldRunOutcome(TWorld& world, TDelone* dl, bool RecalcAll)>;
using TFactorFieldRecalc = std::function<TFieldRunOutcome(TWorld& world, TDelone* dl)>;

struct TFactorFieldServices {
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

// The runs the world's field commands call: the factors' own once installed (on the UI thread,
// before any field is calculated), else the ones that raise.
const TFactorFieldServices& InstalledFactorFieldServices();
void SetInstalledFactorFieldServices(const TFactorFieldServices& services);
