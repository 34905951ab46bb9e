/*
 * Runs four installers one after another: emission models, propagation, rooms, factor fields; a
 * repeated call runs them again.
 */
#include "project/Calculations.h"

#include "factors/FactorFieldCalc.h"
#include "noise/emission/SourcePower.h"
#include "noise/propagation/PropagationHooks.h"
#include "noise/rooms/RoomServices.h"

void InstallCalculations() {
  InstallEmissionModels();
  InstallPropagationServices();
  InstallRoomAcoustics();
  InstallFactorFieldServices();
}
