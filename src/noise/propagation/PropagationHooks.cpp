/*
 * Points the model's splitting services at the propagation's own line and area cutting.
 */
#include "noise/propagation/PropagationHooks.h"


void InstallPropagationServices() {
  TPropagationServices services;
  services.SplitLineFromNearestPoint = PropagationLineSplit;
  services.SplitAreaToPoints = PropagationAreaSplit;
  SetInstalledPropagationServices(services);
}
