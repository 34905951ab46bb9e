// The noise calculation parameters of a world: propagation switches, the default backgrounds
// that calculation points take over, the atmosphere and the facing of labels.

#include "noise/model/SoundCommander.h"
#include "views/inspector/SoundSheetRows.h"
#include "views/kit/ProxyProperties.h"
#include "world/Architect.h"

using namespace soundsheets;

namespace {

// A default background: an edit of a band goes on to the points that take the defaults.
void AddDefaultBackground(TProxyProperties& engine, TProxyItem* parent, const char* caption, TSoundVals& vals,
                          TSoundCommander& commander) {
  AddBackgroundGroup(engine, parent, caption, vals)->OnAfterChangeProc = [&commander] { commander.UpdateDefaultFon(); };
}

void AcousticsRows(TProxyProperties& engine, TWorld& world) {
  TSoundCommander& commander = *world.SoundCommander;
  TSoundCalcParams& p = commander.SoundParams;
  auto calc = AddGroup(engine, nullptr, "Параметры расчёта");
  calc->Expanded = true;
  TProxyItem* top = calc.get();
  AddCheck(engine, top, "Учитывать отраженный звук", p.UseReflection);
  AddCheck(engine, top, "Учитывать отражения от наклонных поверхностей рельефа", p.UseReliefReflection);
  AddCheck(engine, top, "Учитывать дифракцию мнимых источников", p.UseDiffractionOnReflections);
  engine.AddRow(top, ppkInteger, pptInteger, "Глубина отражений")->BindByte(p.ReflectionDepth);
  AddFloat(engine, top, "Радиус игнорирования отражений, м", p.NoReflectionRadius);
  AddCheck(engine, top, "Надписи обращены к пользователю", commander.UseFacedFonts)->OnAfterChangeProc = [&world] {
    world.ReDrawMirrors();
  };
  AddFloat(engine, top, "Lгориз./Lверт. для отсечки горизонтальной дифракции", p.HorDiffCutVal);
  AddCheck(engine, top, "Установить предел снижения для экранов в 20/25 дБ", p.Use2025);
  AddCheck(engine, top, "С коррекциями по ГОСТ 56234.3", p.UseGOST56234);
  AddCheck(engine, top, "Учитывать прохождение около экранов", p.UseNoShields);
  AddFloat(engine, top, "Радиус учёта прохождений возле экранов, м", p.NoShieldsRadius);

  auto fon = AddGroup(engine, top, "Фон по умолчанию");
  AddCheck(engine, fon.get(), "Учитывать фон", p.UseFon);
  AddDefaultBackground(engine, fon.get(), "Дневной фон для территории", p.TerrFon.Day, commander);
  AddDefaultBackground(engine, fon.get(), "Ночной фон для территории", p.TerrFon.Night, commander);
  AddDefaultBackground(engine, fon.get(), "Дневной фон для помещений", p.FlatFon.Day, commander);
  AddDefaultBackground(engine, fon.get(), "Ночной фон для помещений", p.FlatFon.Night, commander);

  auto air = AddGroup(engine, top, "Атмосферные параметры");
  AddFloat(engine, air.get(), "Температура, °С", p.Temperature);
  AddFloat(engine, air.get(), "Влажность, %", p.Humidity);
  AddFloat(engine, air.get(), "Давление, кПа", p.Pressure);
  AddFloat(engine, air.get(), "Скорость звука, м/с", p.SoundVelocity);

  AddFloat(engine, top, "C2 по ГОСТ 31295", p.C2);
  AddFloat(engine, top, "Коэф.отражения поверхности G (от 0 до 1; по ГОСТ 31295)", p.TerrainG);
  AddCheck(engine, top, "Создавать кИШ для проёмов вручную", p.ManualCreateComplexSounds);
  AddFloat(engine, top, "Разность давлений для выключения вкИШ, дБА", p.RoomPressureDelta);
  AddIntList(engine, top, "Метод разбиения линейных источников", p.RoadPointsCutType,
             {"По ГОСТ 31295 с секторами видимости=0", "По ГОСТ 31295 без секторов видимости=1"});
  AddCheck(engine, top, "Максимальный по самому шумному ИШ", p.DoGrowMax);
  AddFloat(engine, top, "Радиус учёта источников, м", p.DistanceUpLimit);
}

}  // namespace

void TProxyProperties::AddAcousticsToProxy(TWorld* Obj) {
  BuildSheet(Obj, {"AddAcousticsToProxy", [this, Obj] { AddAcousticsToProxy(Obj); }}, {Obj, {Obj->SoundCommander.get()}},
             [this, Obj] { AcousticsRows(*this, *Obj); });
}
