// The sheets of the electromagnetic-field objects.

#include "views/inspector/EmiSheets.h"

#include <functional>
#include <string>

#include "factors/EMILib.h"
#include "platform/NumberFormat.h"
#include "views/inspector/GuideHost.h"
#include "views/kit/ProxyProperties.h"
#include "world/Architect.h"

namespace emisheets {

namespace {

// Builds the inspector sheets of antennas, of the points where their field is calculated, and of
// the manager that owns them. Each entry point gives BuildSheet a callback that repeats the call,
// the world the sheet is tied to, and a lambda that adds the rows. Most rows reach their object
// through a property name, while fixed rows show numbers worked out during the build. Edits either
// rebuild the rows, so that dependent values are read again, or redraw the world's views.
constexpr const char* kTwoDecimals = "0.##";

// The repaint of the world that owns the manager; none without a manager or a world.
std::function<void()> RepaintOf(TEmiManager* manager) {
  // Either link may be missing, and the result is then an empty function that rows can store as
  // they would a real one.
  if (manager == nullptr || manager->Owner == nullptr) return {};
  TWorld* world = manager->Owner;
  return [world] { world->ReDrawMirrors(); };
}

// Lets an antenna or point without a manager still have a sheet, tied to no world.
TWorld* WorldOf(TEmiManager* manager) {
  return manager != nullptr ? manager->Owner : nullptr;
}

// The property is found by its text name, so the compiler does not catch a misspelling or a
// renamed property; change both sides together.
std::shared_ptr<TProxyItem> AddPropertyRow(TProxyProperties& engine, TProxyItem* parent, TPPKind kind, const char* caption,
                                           Reflectable& obj, const char* property, const char* format = "") {
  auto row = engine.AddPropertyRow(parent, kind, caption, obj, property);
  row->FormatStr = format;
  return row;
}

// Two separate switches: whether the group starts open, and whether its own line needs a value
// made for it. The coordinate groups start closed with such a value, the list of sources starts
// open without one.
std::shared_ptr<TProxyItem> AddGroup(TProxyProperties& engine, const char* caption, bool expanded, bool summary) {
  auto group = engine.AddRow(nullptr, ppkExpand, pptString, caption);
  group->Expanded = expanded;
  group->NeedExpandValue = summary;
  return group;
}

// Each hook stored in a row is a copy, so the local functions here may end with this call. The
// engine, host and world they point to must outlive the rows.
void AddAntennaRows(TProxyProperties& engine, TPointAntenna& antenna, IProxyAction* antennaFileOpen) {
  const auto rebuild = [&engine] { engine.ReAddValuseList(); };
  const std::function<void()> repaint = RepaintOf(antenna.Manager);
  // The main window repaints the current world after a change of the radiated field.
  IGuideHost* host = engine.GuideHost;
  std::function<void()> repaintCurWorld;
  // Without a host the function stays empty, and the field rows simply get no repaint.
  if (host != nullptr) repaintCurWorld = [host] { host->DrawWorlds(); };

  auto name = AddPropertyRow(engine, nullptr, ppkText, "Название", antenna, "Name");
  if (antennaFileOpen != nullptr) name->NameActions.push_back(antennaFileOpen);
  const struct {
    const char* Caption;
    const char* Property;
    const char* Format;
  } field[] = {{"Мощность, Вт", "EMPower", ""},
               {"Коэф.усиления, разы", "Ga", kTwoDecimals},
               {"Коэф. усиления, дБ", "GainDB", kTwoDecimals},
               {"Потери в АФТ, разы", "Na", ""},
               {"Коэф. влияния подстилающей, разы", "Kf", ""}};
  // These rows need two follow-ups: a rebuild, since the gain is shown both as a ratio and in
  // decibels and both rows must be filled afresh, and a repaint of the worlds.
  for (const auto& f : field) {
    auto row = AddPropertyRow(engine, nullptr, ppkFloat, f.Caption, antenna, f.Property, f.Format);
    row->OnAfterChangeProc = rebuild;
    row->OnAfterChangeLastProc = repaintCurWorld;
  }

  const auto addGroup = [&](const char* caption, std::initializer_list<std::pair<const char*, const char*>> rows) {
    auto group = AddGroup(engine, caption, false, true);
    // Repainting belongs to the group and rebuilding to the rows inside it, so the two hooks sit
    // on different levels.
    group->OnAfterChangeProc = repaint;
    for (const auto& [rowCaption, property] : rows)
      AddPropertyRow(engine, group.get(), ppkFloat, rowCaption, antenna, property, kTwoDecimals)->OnAfterChangeProc =
          rebuild;
  };
  addGroup("Координаты излучателя", {{"X", "PosX"}, {"Y", "PosY"}, {"Z", "PosZ"}});
  addGroup("Направление излучения",
           {{"Горизонтальный угол,°", "DirectionHorizAngle"}, {"Вертикальный угол,°", "DirectionVertAngle"}});

  AddPropertyRow(engine, nullptr, ppkFloat, "Норматив, мкВт/см2", antenna, "PDU")->OnAfterChangeProc = repaint;
  AddPropertyRow(engine, nullptr, ppkBoolean, "Показывать контур норматива", antenna, "ShowPDU")->OnAfterChangeProc =
      repaint;
  AddPropertyRow(engine, nullptr, ppkBoolean, "Показывать контур диаграммы", antenna, "ShowDiagramm")
      ->OnAfterChangeProc = repaint;
}

// The number becomes text at once; the row has no link back to the point and keeps its value until
// the next build.
void AddValueRow(TProxyProperties& engine, TProxyItem& group, const char* caption, double value) {
  engine.AddFixedRow(&group, ppkFloat, pptFloat, caption, FormatFloat(kTwoDecimals, value));
}

void AddPointRows(TProxyProperties& engine, TEmiCalcPoint& point) {
  const auto rebuild = [&engine] { engine.ReAddValuseList(); };
  AddPropertyRow(engine, nullptr, ppkText, "Название", point, "Name");
  AddPropertyRow(engine, nullptr, ppkFloat, "ППЭ, мкВт/см2", point, "PPE", kTwoDecimals)->ReadOnly = true;
  auto total = AddPropertyRow(engine, nullptr, ppkFloat, "Е, В/м", point, "E", kTwoDecimals);
  total->ReadOnly = true;
  total->OnAfterChangeProc = rebuild;

  auto position = AddGroup(engine, "Координаты точки", false, true);
  position->OnAfterChangeProc = RepaintOf(point.Manager);
  // Pointers to the point's own coordinates, so that the rows bind to the point and not to this
  // local array, which ends with the function.
  const std::pair<const char*, double*> axes[] = {
      {"X", &point.Position.x}, {"Y", &point.Position.y}, {"Z", &point.Position.z}};
  for (const auto& [caption, value] : axes) {
    auto row = engine.AddRow(position.get(), ppkFloat, pptFloat, caption);
    row->Bind(*value);
    row->FormatStr = kTwoDecimals;
    row->OnAfterChangeProc = rebuild;
  }

  // What each antenna contributes, as it stands when the sheet is built.
  point.AddSourcesFromManager();
  // Must follow the gathering of sources above, which the count depends on. A point with no
  // sources gets no group, not an empty one.
  if (point.SourcesCount() == 0) return;
  auto sources = AddGroup(engine, "Источники воздействия", true, false);
  // One index addresses the source and its power density, field strength, distance and angles
  // alike, so the list must not change during the loop.
  for (int i = 0; i < point.SourcesCount(); ++i) {
    auto antenna = engine.AddRow(sources.get(), ppkExpand, pptString, point.Sources(i)->Name);
    antenna->Expanded = true;
    antenna->NeedExpandValue = true;
    AddValueRow(engine, *antenna, "ППЭ, мкВт/см2", point.SrcPPE(i));
    AddValueRow(engine, *antenna, "E, В/м", point.SrcE(i));
    AddValueRow(engine, *antenna, "Дистанция, м", point.DistFromSrc(i));
    AddValueRow(engine, *antenna, "Горизонтальный угол,°", point.HorAngFromSrc(i));
    AddValueRow(engine, *antenna, "Вертикальный угол,°", point.VertAngFromSrc(i));
  }
}

}  // namespace

// The file-open action is captured by both lambdas; otherwise a rebuilt sheet would lose the
// action on its name row.
void AddAntennaToProxy(TProxyProperties& engine, TPointAntenna* Obj, IProxyAction* antennaFileOpen) {
  engine.BuildSheet(Obj,
                    {"AddAntennaToProxy",
                     [&engine, Obj, antennaFileOpen] { AddAntennaToProxy(engine, Obj, antennaFileOpen); }},
                    {WorldOf(Obj->Manager), {Obj}},
                    [&engine, Obj, antennaFileOpen] { AddAntennaRows(engine, *Obj, antennaFileOpen); });
}

void AddEmiCalcPointToProxy(TProxyProperties& engine, TEmiCalcPoint* Obj) {
  engine.BuildSheet(Obj, {"AddEmiCalcPointToProxy", [&engine, Obj] { AddEmiCalcPointToProxy(engine, Obj); }},
                    {WorldOf(Obj->Manager), {Obj}}, [&engine, Obj] { AddPointRows(engine, *Obj); });
}

// The manager names its world directly, so no lookup through another object is needed; a null
// owner is passed on as it is.
void AddEmiManagerToProxy(TProxyProperties& engine, TEmiManager* Obj) {
  engine.BuildSheet(Obj, {"AddEmiManagerToProxy", [&engine, Obj] { AddEmiManagerToProxy(engine, Obj); }},
                    {Obj->Owner, {Obj}}, [&engine, Obj] {
                      auto heading = engine.AddRow(nullptr, ppkText, pptString, "Общие свойства");
                      heading->ReadOnly = true;
                      AddPropertyRow(engine, nullptr, ppkBoolean, "Экранировать зданиями", *Obj, "UseShielding");
                    });
}

}  // namespace emisheets
