// The noise calculation parameters: the world's acoustics sheet, and the group of parameters that
// it shares with a noise field's sheet.

#include "views/inspector/CalcParamsSheets.h"

#include "noise/model/SoundCommander.h"
#include "views/inspector/SoundSheetRows.h"
#include "world/Architect.h"

using namespace soundsheets;

namespace {

constexpr const char* kLevelCutCaption = "Отсечка источников по разности уровней, дБА";
constexpr const char* kLevelCutHint =
    "Источник, оценка уровня которого в точке ниже уже набранного там уровня более чем на это "
    "значение, в расчёт не берётся.\nРасчёт идёт быстрее, но уровень в точке может оказаться "
    "занижен: чем меньше значение, тем быстрее расчёт и тем больше возможное занижение.\n"
    "-1 или 0 — отсечки нет, считаются все источники.";

// The rows of the group on one of its two sheets. On the world's sheet a row edits the world's
// parameter; on a field's sheet it only shows the field's copy (a switch locked, a number
// read-only), and the rows of the world's commander are not there at all.
class TCalcParamsRows {
 public:
  TCalcParamsRows(TProxyProperties& engine, TSoundCalcParams& params, TWorld* world)
      : engine_(engine), p_(params), world_(world) {}

  void Build() {
    auto calc = AddGroup(engine_, nullptr, "Параметры расчёта");
    calc->Expanded = OnWorld();
    TProxyItem* top = calc.get();
    Check(top, "Учитывать отраженный звук", p_.UseReflection);
    if (OnWorld()) Check(top, "Учитывать отражения от наклонных поверхностей рельефа", p_.UseReliefReflection);
    Check(top, "Учитывать дифракцию мнимых источников", p_.UseDiffractionOnReflections);
    auto depth = engine_.AddRow(top, ppkInteger, pptInteger, "Глубина отражений");
    depth->BindByte(p_.ReflectionDepth);
    if (!OnWorld()) depth->ReadOnly = true;
    Float(top, "Радиус игнорирования отражений, м", p_.NoReflectionRadius);
    if (OnWorld()) AddLabelSwitch(top);
    // A field's sheet names the ratio by its heights, as it always has.
    Float(top,
          OnWorld() ? "Lгориз./Lверт. для отсечки горизонтальной дифракции"
                    : "Zгориз./Zверт. для отсечки горизонтальной дифракции",
          p_.HorDiffCutVal);
    Check(top, "Установить предел снижения для экранов в 20/25 дБ", p_.Use2025);
    Check(top, "С коррекциями по ГОСТ 56234.3", p_.UseGOST56234);
    if (!OnWorld()) Check(top, "Строго по ГОСТ 56234.3", p_.UseStrictGOST56234);
    Check(top, "Учитывать прохождение около экранов", p_.UseNoShields);
    Float(top, "Радиус учёта прохождений возле экранов, м", p_.NoShieldsRadius);
    AddBackgrounds(top);
    AddAtmosphere(top);
    Float(top, "C2 по ГОСТ 31295", p_.C2);
    Float(top,
          OnWorld() ? "Коэф.отражения поверхности G (от 0 до 1; по ГОСТ 31295)" : "Плотность поверхности по ГОСТ 31295",
          p_.TerrainG);
    if (OnWorld()) AddWorldOnlyRows(top);
  }

 private:
  bool OnWorld() const { return world_ != nullptr; }

  TRow Check(TProxyItem* parent, const std::string& caption, bool& value) {
    auto row = AddCheck(engine_, parent, caption, value);
    if (!OnWorld()) row->Locked = true;
    return row;
  }

  TRow Float(TProxyItem* parent, const std::string& caption, double& value) {
    auto row = AddFloat(engine_, parent, caption, value);
    if (!OnWorld()) row->ReadOnly = true;
    return row;
  }

  // The labels of sources and points are the commander's, not a calculation's: the world's sheet
  // only, and the scenes draw them again at once.
  void AddLabelSwitch(TProxyItem* top) {
    TWorld& world = *world_;
    AddCheck(engine_, top, "Надписи обращены к пользователю", world.SoundCommander->UseFacedFonts)->OnAfterChangeProc =
        [&world] { world.ReDrawMirrors(); };
  }

  // On the world's sheet an edit of a band goes on to the points that take the defaults.
  void AddBackgrounds(TProxyItem* top) {
    auto fon = AddGroup(engine_, top, "Фон по умолчанию");
    Check(fon.get(), "Учитывать фон", p_.UseFon);
    const std::pair<const char*, TSoundVals*> backgrounds[] = {
        {"Дневной фон для территории", &p_.TerrFon.Day},
        {"Ночной фон для территории", &p_.TerrFon.Night},
        {"Дневной фон для помещений", &p_.FlatFon.Day},
        {"Ночной фон для помещений", &p_.FlatFon.Night},
    };
    for (const auto& [caption, vals] : backgrounds) {
      auto group = AddBackgroundGroup(engine_, fon.get(), caption, *vals, !OnWorld());
      if (!OnWorld()) continue;
      TSoundCommander& commander = *world_->SoundCommander;
      group->OnAfterChangeProc = [&commander] { commander.UpdateDefaultFon(); };
    }
  }

  // The world's sheet gathers the atmosphere in a group with the speed of sound; a field's shows
  // the three readings at the top level.
  void AddAtmosphere(TProxyItem* top) {
    TRow air = OnWorld() ? AddGroup(engine_, top, "Атмосферные параметры") : nullptr;
    TProxyItem* parent = air != nullptr ? air.get() : top;
    Float(parent, "Температура, °С", p_.Temperature);
    Float(parent, "Влажность, %", p_.Humidity);
    Float(parent, "Давление, кПа", p_.Pressure);
    if (OnWorld()) Float(parent, "Скорость звука, м/с", p_.SoundVelocity);
  }

  void AddWorldOnlyRows(TProxyItem* top) {
    Check(top, "Создавать кИШ для проёмов вручную", p_.ManualCreateComplexSounds);
    Float(top, "Разность давлений для выключения вкИШ, дБА", p_.RoomPressureDelta);
    AddIntList(engine_, top, "Метод разбиения линейных источников", p_.RoadPointsCutType,
               {"По ГОСТ 31295 с секторами видимости=0", "По ГОСТ 31295 без секторов видимости=1"});
    Check(top, "Максимальный по самому шумному ИШ", p_.DoGrowMax);
    Float(top, "Радиус учёта источников, м", p_.DistanceUpLimit);
    AddLevelCut(top);
  }

  // The early cut trades exactness for time; the hint says how much of the level it may cost.
  void AddLevelCut(TProxyItem* top) {
    auto cut = Float(top, kLevelCutCaption, p_.LmaxDiff);
    cut->Range = TPPRange::LevelCut();
    cut->Hint = kLevelCutHint;
  }

  TProxyProperties& engine_;
  TSoundCalcParams& p_;
  TWorld* world_;
};

}  // namespace

namespace calcparamssheets {

void AddWorldCalcParams(TProxyProperties& engine, TWorld& world) {
  TCalcParamsRows(engine, world.SoundCommander->SoundParams, &world).Build();
}

void AddFieldCalcParams(TProxyProperties& engine, TSoundCalcParams& params) {
  TCalcParamsRows(engine, params, nullptr).Build();
}

}  // namespace calcparamssheets

void TProxyProperties::AddAcousticsToProxy(TWorld* Obj) {
  BuildSheet(Obj, {"AddAcousticsToProxy", [this, Obj] { AddAcousticsToProxy(Obj); }}, {Obj, {Obj->SoundCommander.get()}},
             [this, Obj] { calcparamssheets::AddWorldCalcParams(*this, *Obj); });
}
