#include "noise/model/RoomServicesHook.h"

TRoomServices::TRoomServices()
    : GlobalInitSoundRooms(PrepareSoundRooms),
      PlusAirToSoundRoomsLw(AddOutdoorSoundToRooms),
      GetComplexSoundLw(CompositeSourcePower),
      CalcBpom(RoomAcousticConstant),
      RoomReduce(RoomLevelOfSource),
      IsolationToExcel(CompositeInsulationRows),
      KdifByAlfaMean(GetKdifByAlfaMean) {}
