#include "noise/rooms/RoomServices.h"

#include "noise/rooms/CompositeSourceCreation.h"
#include "noise/rooms/CompositeSourcePower.h"
#include "noise/rooms/IndoorPropagation.h"
#include "noise/rooms/InsulationRows.h"
#include "noise/rooms/RoomConstantSnip.h"
#include "noise/rooms/RoomPreparation.h"

TRoomServices RoomAcousticsServices() {
  TRoomServices services;
  services.GlobalInitSoundRooms = GlobalInitSoundRooms;
  services.PlusAirToSoundRoomsLw = PlusAirToSoundRoomsLw;
  services.GetComplexSoundLw = GetComplexSoundLw;
  services.CalcBpom = CalcBpom;
  services.RoomReduce = RoomReduce;
  services.IsolationToExcel = IsolationToExcel;
  services.KdifByAlfaMean = GetKdifByAlfaMean;
  return services;
}

void InstallRoomAcoustics() {
  InstallRoomServices(RoomAcousticsServices());
}
