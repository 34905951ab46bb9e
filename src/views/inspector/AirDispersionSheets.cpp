// The sheets of the air-dispersion objects.

#include "views/inspector/AirDispersionSheets.h"

#include <string>
#include <utility>
#include <vector>

#include "factors/ONDLib.h"
#include "platform/NumberFormat.h"
#include "views/inspector/GuideHost.h"
#include "views/kit/ProxyProperties.h"

namespace airsheets {

namespace {

// Property is looked up by name at run time, so a misspelt name is not caught by the compiler.
struct TPropertyRow {
  const char* Caption;
  const char* Property;
};

// Inputs rebuild the sheet so that the derived rows show the new values.
void AddInputRows(TProxyProperties& engine, Reflectable& obj, const std::vector<TPropertyRow>& rows) {
  for (const TPropertyRow& r : rows) {
    // The callback needs nothing but the engine. The rows list is a temporary of the caller and
    // must not be captured, since it is gone once the sheet is built.
    engine.AddPropertyRow(nullptr, ppkFloat, r.Caption, obj, r.Property)->OnAfterChangeProc = [&engine] {
      engine.ReAddValuseList();
    };
  }
}

void AddResultRows(TProxyProperties& engine, Reflectable& obj, const std::vector<TPropertyRow>& rows) {
  for (const TPropertyRow& r : rows) {
    // These values are shown but not typed, so they need no callback; they are renewed when an
    // input row rebuilds the sheet.
    engine.AddPropertyRow(nullptr, ppkFloat, r.Caption, obj, r.Property)->ReadOnly = true;
  }
}

// Name, code and permissible concentration of a substance, filled when the sheet is built.
void AddDefinitionRows(TProxyProperties& engine, const TIngredientDef& def) {
  engine.AddFixedRow(nullptr, ppkText, pptString, "Название", def.Name);
  engine.AddFixedRow(nullptr, ppkText, pptString, "Код", def.Kod);
  // The concentration goes in as ready text although the row is of the float kind, because this is
  // a fixed row and not one bound to the definition.
  engine.AddFixedRow(nullptr, ppkFloat, pptFloat, "ПДК", FloatToStr(def.PDK));
}

// Shared by the check window and the object tree, which differ here only in nameAction: the check
// window passes null and its name cell gets no extra action. The name is added apart from the
// inputs, so renaming a stack does not rebuild the sheet.
void StackRows(TProxyProperties& engine, TPointONDSource& src, IProxyAction* nameAction) {
  auto name = engine.AddPropertyRow(nullptr, ppkText, "Название", src, "Name");
  if (nameAction != nullptr) name->NameActions.push_back(nameAction);
  AddInputRows(engine, src,
               {{"Диаметр (D), м", "Diameter"},
                {"Высота (H), м", "SourceHeight"},
                {"Скорость истечения (w), м/с", "StreamSpeed"},
                {"Коэф. стратификации (A)", "Source_A"},
                {"Разность температур (dT),°C", "DeltaT"},
                {"Коэф. рельефа (η)", "Source_nju"}});
  // Added after the inputs. Changing the diameter, for example, runs ReAddValuseList, which builds
  // the sheet anew and so reads V1 and the other values here again.
  AddResultRows(engine, src,
                {{"f", "Source_f"},
                 {"fe", "Source_fe"},
                 {"vm", "Source_vm"},
                 {"v'm", "Source_v1m"},
                 {"V1", "Source_V1"},
                 {"Скорость ветра при Cmax", "Umax"},
                 {"n", "Source_n"},
                 {"m", "Source_m"},
                 {"m'", "Source_m1"},
                 {"d", "Source_d"},
                 {"K", "Source_K"}});
}

// The definition comes from the substance's Props and is fixed, while the settling factor and the
// emission belong to this substance of this stack and can be edited.
void SubstanceRows(TProxyProperties& engine, TSourceIngredient& substance) {
  AddDefinitionRows(engine, substance.Props);
  AddInputRows(engine, substance, {{"Коэф.оседания (F)", "Fkoef"}, {"Выброс, г/сек", "Stream"}});
  AddResultRows(engine, substance, {{"Cmax", "Cmax"}, {"Xmax", "Xmax"}});
}

// The objects a substance's sheet binds into: the substance and its stack.
std::vector<const void*> SubstanceObjects(TSourceIngredient* Obj) {
  // Obj must not be null, because its stack is asked for right away. With a stack the list has two
  // entries, otherwise one; naming the stack lets the sheet be emptied when the stack goes and not
  // just when the substance does.
  std::vector<const void*> objects{Obj};
  if (Obj->ONDSource() != nullptr) objects.push_back(Obj->ONDSource());
  return objects;
}

}  // namespace

void AddPointONDSourceToProxy(TProxyProperties& engine, TPointONDSource* Obj) {
  // The second argument repeats this very call and is what a rebuild runs. The null in the next
  // argument means the sheet is tied to no world.
  engine.BuildSheet(Obj, {"AddPointONDSourceToProxy", [&engine, Obj] { AddPointONDSourceToProxy(engine, Obj); }},
                    {nullptr, {Obj}}, [&engine, Obj] { StackRows(engine, *Obj, nullptr); });
}

void AddSourceIngredientToProxy(TProxyProperties& engine, TSourceIngredient* Obj) {
  // SubstanceObjects reads Obj before BuildSheet is entered, so the caller has to pass a real
  // substance.
  engine.BuildSheet(Obj, {"AddSourceIngredientToProxy", [&engine, Obj] { AddSourceIngredientToProxy(engine, Obj); }},
                    {nullptr, SubstanceObjects(Obj)}, [&engine, Obj] { SubstanceRows(engine, *Obj); });
}

void AddPointONDSourceToGuideProxy(TProxyProperties& engine, TWorld* world, TPointONDSource* Obj,
                                   IProxyAction* addIngredient) {
  // The repeat callback carries addIngredient along; without it the name cell would lose its
  // action after the first edit of an input row.
  engine.BuildSheet(
      Obj,
      {"AddPointONDSourceToGuideProxy",
       [&engine, world, Obj, addIngredient] { AddPointONDSourceToGuideProxy(engine, world, Obj, addIngredient); }},
      {world, {Obj}}, [&engine, Obj, addIngredient] { StackRows(engine, *Obj, addIngredient); });
}

void AddSourceIngredientToGuideProxy(TProxyProperties& engine, TWorld* world, TSourceIngredient* Obj) {
  // Same rows as in the check window; the world is passed in addition, so that deletions there can
  // empty the sheet.
  engine.BuildSheet(
      Obj, {"AddSourceIngredientToGuideProxy", [&engine, world, Obj] { AddSourceIngredientToGuideProxy(engine, world, Obj); }},
      {world, SubstanceObjects(Obj)}, [&engine, Obj] { SubstanceRows(engine, *Obj); });
}

void AddCalcPointIngredientToGuideProxy(TProxyProperties& engine, TWorld* world, TCalcPointIngredient* Obj) {
  std::vector<const void*> objects{Obj};
  // The owning point is listed when there is one, so that its deletion empties the sheet as well.
  if (Obj->Owner != nullptr) objects.push_back(Obj->Owner);
  engine.BuildSheet(Obj,
                    {"AddCalcPointIngredientToGuideProxy",
                     [&engine, world, Obj] { AddCalcPointIngredientToGuideProxy(engine, world, Obj); }},
                    {world, objects}, [&engine, Obj] {
                      AddDefinitionRows(engine, Obj->Props);
                      AddResultRows(engine, *Obj, {{"Концентрация, мг/м3", "PIConc"}});
                      auto group = engine.AddRow(nullptr, ppkExpand, pptString, "Вклады источников");
                      group->NeedExpandValue = true;
                      // The contributions are written as fixed texts under the group, a snapshot
                      // of the moment the sheet is built. A contribution without a source keeps
                      // its value but gets an empty caption.
                      for (int i = 0; i < Obj->ConcItemsCount(); ++i) {
                        const TSrcConcRec item = Obj->ConcItems(i);
                        engine.AddFixedRow(group.get(), ppkText, pptString, item.Src != nullptr ? item.Src->Name : "",
                                           FloatToStr(item.SrcConc));
                      }
                    });
}

void AddONDManagerToGuideProxy(TProxyProperties& engine, TWorld* world, TONDManager* Obj) {
  engine.BuildSheet(Obj, {"AddONDManagerToGuideProxy", [&engine, world, Obj] { AddONDManagerToGuideProxy(engine, world, Obj); }},
                    {world, {Obj}}, [&engine, Obj] {
                      auto calc = engine.AddRow(nullptr, ppkDialog, pptString, "Рассчитать все точки");
                      calc->ReadOnly = true;
                      calc->BtnProc = [Obj] { Obj->CalcAllPoints(); };
                      // The calculation sits in BtnProc and the refill of the tree in Action, so
                      // without a guide host the button still calculates and only the refill is
                      // dropped.
                      if (engine.GuideHost != nullptr) calc->Action = engine.GuideHost->ReFillGuide();
                      const auto add = [&engine, Obj](TProxyItem* parent, TPPKind kind, const char* caption,
                                                      const char* property) {
                        engine.AddPropertyRow(parent, kind, caption, *Obj, property);
                      };
                      // The wind rows attach no recalculation here; the button above is the way to
                      // apply new settings to the points. The two switches do not hide the speed
                      // or the vector when they are off.
                      add(nullptr, ppkBoolean, "Использовать скорость ветра", "UseWindSpeed");
                      add(nullptr, ppkFloat, "Скорость ветра", "WindSpeed");
                      add(nullptr, ppkBoolean, "Использовать направление ветра", "UseWindDirection");
                      auto wind = engine.AddRow(nullptr, ppkExpand, pptString, "Вектор направления ветра");
                      wind->NeedExpandValue = true;
                      add(wind.get(), ppkFloat, "X", "WindDirectionX");
                      add(wind.get(), ppkFloat, "Y", "WindDirectionY");
                    });
}

void AddONDCalcPointToGuideProxy(TProxyProperties& engine, TWorld* world, TONDCalcPoint* Obj) {
  engine.BuildSheet(Obj,
                    {"AddONDCalcPointToGuideProxy", [&engine, world, Obj] { AddONDCalcPointToGuideProxy(engine, world, Obj); }},
                    {world, {Obj}}, [&engine, Obj] {
                      engine.AddPropertyRow(nullptr, ppkText, "Название", *Obj, "Name");
                      // Moving the point recalculates it, then the tree shows its new values.
                      IProxyAction* refill = engine.GuideHost != nullptr ? engine.GuideHost->ReFillGuide() : nullptr;
                      // The array is constant but holds the addresses of the point's own
                      // coordinates, so Bind below receives the real fields and not copies. The
                      // point must therefore live as long as its rows.
                      const std::pair<const char*, double*> axes[] = {
                          {"X", &Obj->Position.x}, {"Y", &Obj->Position.y}, {"Z", &Obj->Position.z}};
                      for (const auto& [caption, value] : axes) {
                        auto row = engine.AddRow(nullptr, ppkFloat, pptFloat, caption);
                        row->Bind(*value);
                        // Captures the point and not the loop's variables, which end with the
                        // builder.
                        row->OnAfterChangeProc = [Obj] { Obj->Calc(); };
                        row->Action = refill;
                      }
                      auto calc = engine.AddRow(nullptr, ppkDialog, pptString, "Расчёт");
                      calc->ReadOnly = true;
                      calc->BtnProc = [Obj] { Obj->Calc(); };
                      // The same refill as for the axes; it is null without a guide host, which
                      // leaves the row with no action.
                      calc->Action = refill;
                    });
}

}  // namespace airsheets
