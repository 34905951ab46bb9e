#include "world/FactorFieldServices.h"

#include "core/InstalledRecord.h"
#include "world/fields/FieldCalc.h"

EFactorFieldMissing::EFactorFieldMissing()
    : std::logic_error("Расчёт полей загрязнения воздуха и электромагнитного излучения не подключён: поле не рассчитано") {}

EFactorManagersMissing::EFactorManagersMissing()
    : std::logic_error("Расчёты загрязнения воздуха, электромагнитного излучения и инсоляции не подключены: проект не создан") {}

TFactorFieldServices::TFactorFieldServices()
    : MakeManagers([](TWorld&) { throw EFactorManagersMissing(); }),
      CalcDeloneOND([](TWorld&, TDelone*, bool, IFieldRunFeedback&) -> TFieldRunOutcome {
        throw EFactorFieldMissing();
      }),
      CalcDeloneEmi([](TWorld&, TDelone*, bool, IFieldRunFeedback&) -> TFieldRunOutcome {
        throw EFactorFieldMissing();
      }),
      RecalcDeloneOND(
          [](TWorld&, TDelone*, IFieldRunFeedback&) -> TFieldRunOutcome { throw EFactorFieldMissing(); }),
      RecalcDeloneEmi(
          [](TWorld&, TDelone*, IFieldRunFeedback&) -> TFieldRunOutcome { throw EFactorFieldMissing(); }) {}

const TFactorFieldServices& InstalledFactorFieldServices() { return InstalledRecord<TFactorFieldServices>(); }

void SetInstalledFactorFieldServices(const TFactorFieldServices& services) {
  InstalledRecord<TFactorFieldServices>() = services;
}
