/*
 * Calls the emission, propagation and factor field installers in turn, through one function.
 */
#include "support/CalculationServices.h"

#include "factors/FactorFieldCalc.h"
#include "noise/emission/SourcePower.h"
#include "noise/propagation/PropagationHooks.h"

void InstallCalculationServices() {
  InstallEmissionModels();
  InstallPropagationServices();
  InstallFactorFieldServices();
}
