#include "support/CalculationServices.h"

#include "factors/FactorFieldCalc.h"
#include "noise/propagation/PropagationHooks.h"

void InstallCalculationServices() {
  InstallPropagationServices();
  InstallFactorFieldServices();
}
