// The sheet of a calculated field: its commands, display switches, statistics, colour scheme,
// isoline and legend settings and, for a noise field, the parameters it was calculated with.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Delone.h"
#include "noise/model/SoundCalcParams.h"
#include "views/inspector/CalcParamsSheets.h"
#include "views/inspector/MainWindowActions.h"
#include "views/inspector/SoundSheetRows.h"
#include "views/kit/ProxyProperties.h"
#include "world/Architect.h"
#include "world/fields/DeloneGroup.h"
#include "world/fields/FieldSeries.h"
#include "world/fields/WorldFields.h"

using namespace soundsheets;

namespace {

const std::vector<std::string>& LegendLayouts() {
  static const std::vector<std::string> picks = {
      "гориз. лево-верх=0", "гориз. центр-верх=1", "гориз. право-верх=2", "гориз. лево-низ=3",
      "гориз. центр-низ=4", "гориз. право-низ=5",  "верт. лево-верх=6",   "верт. лево-низ=7",
      "верт. право-верх=8", "верт. право-низ=9"};
  return picks;
}

// A duration in days as the clock shows a time of day: "01:02:05" for 1 h 2 min 5 s.
std::string ClockText(double days) {
  long long ms = std::llround((days - std::floor(days)) * 86400000.0);
  if (ms >= 86400000) ms = 0;
  const long long seconds = ms / 1000;
  char text[16];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

// The world that holds the field, through the group it is filed in; the tree shows the fields of
// the active world, so this is the world whose active field the display rows recolour.
TWorld* WorldOf(const TDelone& field) {
  const auto* group = dynamic_cast<const TDeloneGroup*>(field.WBGroup);
  return group != nullptr ? group->ParentWorld : nullptr;
}

// Recolours the world's active field and repaints its scenes.
std::function<void()> RefreshDelone(TWorld* world) {
  return [world] {
    if (world != nullptr) RefreshDelone(*world);
  };
}

void AddCheckRefreshing(TProxyProperties& engine, const std::string& caption, bool& value, TWorld* world) {
  AddCheck(engine, nullptr, caption, value)->OnAfterChangeProc = RefreshDelone(world);
}

TRow AddReadOnlyFloat(TProxyProperties& engine, TProxyItem* parent, const std::string& caption, double& value) {
  auto row = AddFloat(engine, parent, caption, value);
  row->ReadOnly = true;
  return row;
}

TRow AddActionsRow(TProxyProperties& engine, const std::string& caption, std::initializer_list<const char*> actions) {
  auto row = engine.AddRow(nullptr, ppkText, pptString, caption);
  row->ReadOnly = true;
  for (const char* name : actions) row->ValueActions.push_back(MainWindowAction(name));
  return row;
}

TRow AddArrowButton(TProxyProperties& engine, const std::string& caption) {
  return engine.AddFixedRow(nullptr, ppkDialog, pptString, caption, "-->");
}

void DeloneRows(TProxyProperties& engine, TDelone& field) {
  TWorld* world = WorldOf(field);
  AddText(engine, nullptr, "Название", field.Name)->Action = MainWindowAction("RefreshGuide");
  AddActionsRow(engine, "Действия",
                {"SaveDelone", "ExportDeloneNodesToTXT", "ExportDeloneNodesToExcel", "DXFSaveAs", "AddCalculatedField"});
  AddActionsRow(engine, "Пересчитать поле", {"RecalcActiveDelone"});
  AddCheckRefreshing(engine, "Изолинии", field.ShowIsolines, world);
  AddCheckRefreshing(engine, "Заливка", field.ShowColorField, world);
  AddCheck(engine, nullptr, "Треугольники", field.ShowTriangs);
  AddCheck(engine, nullptr, "Цветные узлы", field.ShowColorPoints);
  engine.AddRow(nullptr, ppkInteger, pptInteger, "Размер узла")->Bind(field.ColorPointsIntSize);
  engine.AddRow(nullptr, ppkInteger, pptInteger, "Всего точек")->BindCount([&field] { return field.NodesList.Count(); });
  engine.AddRow(nullptr, ppkInteger, pptInteger, "Всего треугольников")->BindCount([&field] {
    return field.TrianglesList.Count();
  });
  AddReadOnlyFloat(engine, nullptr, "Минимум", field.MinVal);
  AddReadOnlyFloat(engine, nullptr, "Максимум", field.MaxVal);
  AddReadOnlyFloat(engine, nullptr, "Начальный шаг сетки, м", field.SuperStep);
  AddFixedText(engine, nullptr, "Длительность последнего расчёта", ClockText(field.LastCalcTime));
  auto scheme = engine.AddFixedRow(nullptr, ppkDialog, pptString, "Цветовая схема", ColorShemeName(field.ColorShemeIDX));
  scheme->BtnProc = MainWindowCommand("ShowColorShemeForDelone");
  scheme->OnAfterChangeProc = RefreshDelone(world);
  AddArrowButton(engine, "Параметры изолиний")->BtnProc = MainWindowCommand("ShowIsolinesForDelone");
  AddFloat(engine, nullptr, "Высота подписей изолиний", field.IsolinesTextHeight)->OnAfterChangeProc =
      RefreshDelone(world);
  AddArrowButton(engine, "Макет для печати")->BtnProc = MainWindowCommand("PrintDelone");
  auto opacity = engine.AddRow(nullptr, ppkDropDownList, pptFloat, "Прозрачность");
  opacity->Bind(field.AlfaBlend);
  opacity->PickList = OpacityPickList();
  opacity->OnAfterChangeProc = RefreshDelone(world);
  AddCheckRefreshing(engine, "Показывать легенду", field.ShowLegend, world);
  AddIntList(engine, nullptr, "Положение легенды", field.LegendLayout, LegendLayouts())->OnAfterChangeProc =
      RefreshDelone(world);
  // The parameters the field was calculated with, as the field keeps them.
  if (field.DataFieldType == kFieldNoise) calcparamssheets::AddFieldCalcParams(engine, FieldSoundParams(field));
}

}  // namespace

void TProxyProperties::AddDeloneToProxy(TDelone* Obj) {
  BuildSheet(Obj, {"AddDeloneToProxy", [this, Obj] { AddDeloneToProxy(Obj); }}, {WorldOf(*Obj), {Obj}},
             [this, Obj] { DeloneRows(*this, *Obj); });
}
