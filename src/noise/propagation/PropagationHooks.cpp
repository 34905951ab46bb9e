#include "noise/propagation/PropagationHooks.h"

#include "noise/propagation/PropagationEntry.h"
#include "noise/propagation/QuickEstimate.h"

void InstallPropagationServices() {
  TPropagationServices services;
  services.AirReduce = AirReduce;
  services.GetLossToTarget = GetLossToTarget;
  services.SplitLineFromNearestPoint = PropagationLineSplit;
  services.SplitAreaToPoints = PropagationAreaSplit;
  SetInstalledPropagationServices(services);
}
