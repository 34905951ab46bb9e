#include "noise/propagation/PropagationHooks.h"

void InstallPropagationServices() {
  TPropagationServices services;
  services.AirReduce = PropagationAirReduce;
  services.GetLossToTarget = PropagationLossToTarget;
  services.SplitLineFromNearestPoint = PropagationLineSplit;
  services.SplitAreaToPoints = PropagationAreaSplit;
  SetInstalledPropagationServices(services);
}
