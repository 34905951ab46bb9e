/*
 * Keeps one shared record of propagation hooks that throw until replaced; installing overwrites
 * both hooks at once, through the same accessor that reads them.
 */
#include "noise/model/PropagationServices.h"

#include "core/InstalledRecord.h"

EPropagationMissing::EPropagationMissing()
    : std::logic_error("Расчёт распространения шума на местности не подключён: уровни источников не рассчитаны") {}

// The return types are spelled out because a lambda that only throws is deduced as void, which the
// hook types would not accept.
TPropagationServices::TPropagationServices()
    : SplitLineFromNearestPoint(
          [](const TAXYZ&, const TXYZ&, double) -> TLinePointsArray { throw EPropagationMissing(); }),
      SplitAreaToPoints([](const TAXYZ&, const TXYZ&, double) -> TSurfacePointsArray { throw EPropagationMissing(); }) {}

const TPropagationServices& InstalledPropagationServices() { return InstalledRecord<TPropagationServices>(); }

void SetInstalledPropagationServices(const TPropagationServices& services) {
  InstalledRecord<TPropagationServices>() = services;
}
