/*
 * Gives each new record an operation that raises, so calling it before anything is installed
 * reports a specific error with a readable message instead of std::bad_function_call.
 */
#include "noise/model/RoomServicesHook.h"

#include <utility>

#include "core/InstalledRecord.h"

TRoomServices::TRoomServices()
    : KdifByAlfaMean([](double) -> double {
        throw ERoomServicesUnavailable(
            "Расчёт акустики помещений недоступен в этой программе: коэффициент диффузности помещения.");
      }) {}

const TRoomServices& InstalledRoomServices() {
  return InstalledRecord<TRoomServices>();
}

TRoomServices InstallRoomServices(TRoomServices services) {
  return std::exchange(InstalledRecord<TRoomServices>(), std::move(services));
}
