#pragma once
// The sheets of the air-dispersion objects: a stack, a substance of a stack, a substance at a
// calculation point, the manager and a calculation point. The stack and substance sheets serve
// two hosts: the OND-86 check window (its own inspector) and the object tree ("Guide" sheets).
// The rows bind the objects' properties by name; every input row of a stack or a substance
// rebuilds its sheet, so that the derived rows show the new values.

class TProxyProperties;
class TWorld;
class IProxyAction;
class TPointONDSource;
class TSourceIngredient;
class TCalcPointIngredient;
class TONDManager;
class TONDCalcPoint;

namespace airsheets {

// The check window's sheets.
void AddPointONDSourceToProxy(TProxyProperties& engine, TPointONDSource* Obj);
void AddSourceIngredientToProxy(TProxyProperties& engine, TSourceIngredient* Obj);

// The object tree's sheets, on objects of the world (whose deletions empty the sheet). The
// stack's name cell offers addIngredient (the main window's "Добавить вещество") when given;
// the manager's "Рассчитать все точки" refills the tree through the engine's host.
void AddPointONDSourceToGuideProxy(TProxyProperties& engine, TWorld* world, TPointONDSource* Obj,
                                   IProxyAction* addIngredient);
void AddSourceIngredientToGuideProxy(TProxyProperties& engine, TWorld* world, TSourceIngredient* Obj);
void AddCalcPointIngredientToGuideProxy(TProxyProperties& engine, TWorld* world, TCalcPointIngredient* Obj);
void AddONDManagerToGuideProxy(TProxyProperties& engine, TWorld* world, TONDManager* Obj);
void AddONDCalcPointToGuideProxy(TProxyProperties& engine, TWorld* world, TONDCalcPoint* Obj);

}  // namespace airsheets
