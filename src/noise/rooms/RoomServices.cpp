/*
 * Puts the room constant's diffuseness function into a services record and installs that record
 * through InstallRoomServices.
 */
#include "noise/rooms/RoomServices.h"

#include "noise/rooms/RoomConstantSnip.h"

TRoomServices RoomAcousticsServices() {
  TRoomServices services;
  services.KdifByAlfaMean = GetKdifByAlfaMean;
  return services;
}

void InstallRoomAcoustics() {
  InstallRoomServices(RoomAcousticsServices());
}
