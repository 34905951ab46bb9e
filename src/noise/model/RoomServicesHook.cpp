#include "noise/model/RoomServicesHook.h"

namespace {

[[noreturn]] void RoomsUnavailable() {
  throw ERoomServicesUnavailable("the room acoustics are not available");
}

}  // namespace

TRoomServices::TRoomServices()
    : GlobalInitSoundRooms([](TSoundCommander&) { RoomsUnavailable(); }),
      PlusAirToSoundRoomsLw([](TSoundCommander&) { RoomsUnavailable(); }),
      GetComplexSoundLw(CompositeSourcePower),
      CalcBpom(RoomAcousticConstant),
      RoomReduce(RoomLevelOfSource),
      IsolationToExcel(CompositeInsulationRows) {}
