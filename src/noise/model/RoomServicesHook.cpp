#include "noise/model/RoomServicesHook.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/InstalledRecord.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "world/bodies/Room.h"

namespace {

[[noreturn]] void RaiseUnavailable(const std::string& what) {
  throw ERoomServicesUnavailable("Расчёт акустики помещений недоступен в этой программе: " + what + ".");
}

// A source standing in a room or a composite source needs the rooms' preparation.
bool NeedsRooms(const TSoundCommander& commander) {
  return std::any_of(commander.Sounds.begin(), commander.Sounds.end(),
                     [](const auto& snd) { return snd->ParentRoom != nullptr || snd->isComplexSound; });
}

// A preparation without the room acoustics: nothing to do for a world whose sound is all outdoors.
TCommanderRoomsHook PreparationWithoutRooms(const char* what) {
  return [what](TSoundCommander& commander) {
    if (NeedsRooms(commander)) RaiseUnavailable(what);
  };
}

}  // namespace

TRoomServices::TRoomServices()
    : GlobalInitSoundRooms(PreparationWithoutRooms("подготовка помещений")),
      PlusAirToSoundRoomsLw(PreparationWithoutRooms("шум атмосферы в помещениях")),
      GetComplexSoundLw([](TSoundCommander&, TSoundObj& snd, bool) -> TDayNightVals {
        RaiseUnavailable("мощность комплексного источника «" + snd.Name + "»");
      }),
      CalcBpom([](TSoundCommander&, TRoom& room) -> TOktavArray {
        RaiseUnavailable("акустическая постоянная помещения «" + room.Name + "»");
      }),
      RoomReduce([](const TSoundObj& snd, const TMicrofObj&, TCalcContext&) -> TDayNightVals {
        RaiseUnavailable("уровень источника «" + snd.Name + "» в помещении");
      }),
      IsolationToExcel([](TSoundCommander&, const TSoundObj& snd) {
        RaiseUnavailable("звукоизоляция комплексного источника «" + snd.Name + "»");
      }),
      KdifByAlfaMean([](double) -> double { RaiseUnavailable("коэффициент диффузности помещения"); }) {}

const TRoomServices& InstalledRoomServices() {
  return InstalledRecord<TRoomServices>();
}

TRoomServices InstallRoomServices(TRoomServices services) {
  return std::exchange(InstalledRecord<TRoomServices>(), std::move(services));
}
