/*
 * Holds the installed factor field services, read and replaced through one shared record. A
 * default record's MakeManagers throws EFactorManagersMissing, so creating managers before
 * installation fails with a message.
 */
#include "world/FactorFieldServices.h"

#include "core/InstalledRecord.h"

EFactorManagersMissing::EFactorManagersMissing()
    : std::logic_error("Расчёты загрязнения воздуха, электромагнитного излучения и инсоляции не подключены: проект не создан") {}

TFactorFieldServices::TFactorFieldServices()
    : MakeManagers([](TWorld&) { throw EFactorManagersMissing(); }) {}

const TFactorFieldServices& InstalledFactorFieldServices() { return InstalledRecord<TFactorFieldServices>(); }

void SetInstalledFactorFieldServices(const TFactorFieldServices& services) {
  InstalledRecord<TFactorFieldServices>() = services;
}
