// The sheet of the room daylight-factor window and the sheets of the older print layout window.

#include "views/inspector/WindowSheets.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "daylight/GapRays.h"
#include "daylight/RoomDaylight.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/inspector/MainWindowActions.h"
#include "views/kit/EditOutcomeMessages.h"
#include "views/kit/ProxyProperties.h"
#include "world/bodies/Body.h"
#include "world/bodies/Gap.h"
#include "world/bodies/PropertyRecords.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"

namespace windowsheets {

namespace {

// The pattern "0.0" keeps one digit after the point even when it is zero, while "0.##" drops
// trailing zeros, so 3 is written as 3.0 by the first and as 3 by the second.
constexpr const char* kOneDecimal = "0.0";
constexpr const char* kTwoDecimals = "0.##";

// The row is bound to the caller's variable by reference, so pass a field of the shown object and
// not a local. The row is returned so that the caller can lock it or hang a hook on it.
std::shared_ptr<TProxyItem> AddReal(TProxyProperties& engine, TProxyItem* parent, const char* caption, double& value) {
  auto row = engine.AddRow(parent, ppkFloat, pptFloat, caption);
  row->Bind(value);
  return row;
}

// A number written once, when the sheet is built.
void AddShownReal(TProxyProperties& engine, TProxyItem* parent, const char* caption, double value,
                  const char* format) {
  // Nothing is bound here: the text is made from a copy of the number, so a later change in the
  // object appears only when the sheet is built again.
  auto row = engine.AddRow(parent, ppkFloat, pptFloat, caption);
  row->FormatStr = format;
  row->Value = FormatFloat(format, value);
  row->ReadOnly = true;
}

// A name picked from a daylight name table, or typed.
std::shared_ptr<TProxyItem> AddNamePick(TProxyProperties& engine, const char* caption, std::string& name,
                                        const TRealNameTable& table) {
  auto row = engine.AddRow(nullptr, ppkDropDown, pptString, caption);
  row->Bind(name);
  row->PickList.clear();
  // A pick list entry has the form "caption=value". The stored value is the name itself, so both
  // halves are the same: an entry named Brick becomes "Brick=Brick".
  for (const TRealNameValue& entry : table.Rows) row->PickList.push_back(entry.Name + "=" + entry.Name);
  return row;
}

void AddRoomRows(TProxyProperties& engine, TRoom& room) {
  engine.AddRow(nullptr, ppkText, pptString, "Название")->Bind(room.Name);

  auto type = engine.AddRow(nullptr, ppkExpand, pptString, "Тип помещения");
  type->Value = room.LightProps.RoomTypeName;
  type->Expanded = true;
  type->ReadOnly = true;
  AddShownReal(engine, type.get(), "Высота УРП,м", room.LightProps.PointHeight, kOneDecimal);
  AddShownReal(engine, type.get(), "Норматив по КЕО,%", room.LightProps.KEObok, kOneDecimal);

  // Without a button procedure the ellipsis runs the calculation through the after-change hook.
  auto point = engine.AddRow(nullptr, ppkExpandDialog, pptString, "Расчётная точка КЕО");
  point->Expanded = true;
  point->NeedExpandValue = true;
  point->ReadOnly = true;
  // DoKEOCalc answers with a message, and an empty one means there is nothing to tell. The hook
  // holds the room by reference, so the room must live as long as this row can still run it.
  point->OnAfterChangeProc = [&room] {
    if (const std::string message = DoKEOCalc(room); !message.empty()) platform::ShowMessage(message);
  };
  AddReal(engine, point.get(), "X", room.CalcPoint.x)->ReadOnly = true;
  AddReal(engine, point.get(), "Y", room.CalcPoint.y)->ReadOnly = true;
  // Z is a sum and has no field of its own to bind, so it is written as text: a centroid at 3 with
  // a point height of 0.8 shows 3.8.
  auto z = engine.AddRow(point.get(), ppkText, pptString, "Z");
  z->FormatStr = kTwoDecimals;
  z->Value = FormatFloat(kTwoDecimals, room.Centroid.z + room.CalcPointHeight);
  z->ReadOnly = true;
  auto userPoint = engine.AddRow(point.get(), ppkBoolean, pptBoolean, "РТ задана пользователем");
  userPoint->Bind(room.UserDefinedCalcPoint);
  // The hook captures the engine and not the room, because the tick itself is stored through Bind.
  // What remains is to have the engine add the list again.
  userPoint->OnAfterChangeProc = [&engine] { engine.ReAddValuseList(); };

  AddReal(engine, nullptr, "Средн. коэф. отражения пола, стен и потолка", room.RoSr);
  // The choice is made while the sheet is built. Without a calculated result the row shows a fixed
  // text, not whatever number GlobalKEO happens to hold.
  if (room.KEOCalculated)
    AddReal(engine, nullptr, "Значение КЕО", room.GlobalKEO);
  else
    engine.AddFixedRow(nullptr, ppkText, pptString, "Значение КЕО", kKEONotCalculated);
}

// Each row writes its field and then calls the wall method that belongs to that kind of change.
// The hooks are not interchangeable: thickness goes through Recalc, length through ChangeLength
// and a picked material through ChangeProps.
void AddRoomWallRows(TProxyProperties& engine, TRoomWall& wall) {
  AddReal(engine, nullptr, "Толщина, м", wall.Props.Width)->OnAfterChangeProc = [&wall] { wall.Recalc(); };
  auto length = AddReal(engine, nullptr, "Длина, м", wall.WallLength);
  length->OnAfterChangeProc = [&wall] { wall.ChangeLength(); };
  length->Action = MainWindowAction("RefreshBody");
  auto own = engine.AddRow(nullptr, ppkBoolean, pptBoolean, "Особые свойства");
  own->Bind(wall.Props.NoDefault);
  // SetDefaultOrNoProps gets no argument, so the new choice can reach it only through the wall, in
  // the NoDefault flag this row is bound to.
  own->OnAfterChangeProc = [&wall] { wall.SetDefaultOrNoProps(); };
  AddReal(engine, nullptr, "Коэф.отр. материала", wall.Props.KoefOtrMat)->OnAfterChangeProc = [&wall] {
    wall.SetNoDefaultProps();
  };
  AddNamePick(engine, "Материал отделки", wall.Props.FasadMaterialName, KEONameTables().FasadMaterials)
      ->OnAfterChangeProc = [&wall] { wall.ChangeProps(); };
}

void AddSlabRows(TProxyProperties& engine, TRoomFloorWall& slab) {
  AddReal(engine, nullptr, "Коэф.отр. материала", slab.Props.KoefOtrMat);
  AddNamePick(engine, "Материал отделки", slab.Props.FasadMaterialName, KEONameTables().FasadMaterials)
      ->OnAfterChangeProc = [&slab] { slab.ChangeProps(); };
  // The area comes from a method and not from a field, so it is shown as a read-only text taken at
  // build time.
  AddShownReal(engine, nullptr, "Площадь, м2", slab.GetSurface(), kTwoDecimals);
}

void AddGapRows(TProxyProperties& engine, TGap& gap) {
  // One hook serves the four size and position rows. Each row keeps its own copy of the lambda,
  // but all copies refer to the same gap, which must outlive them. The outcome of Recalc goes to
  // TellEditOutcome, so keep that wrapper when adding a dimension.
  const auto recalc = [&gap] { TellEditOutcome(gap.Recalc()); };
  AddReal(engine, nullptr, "Высота, м", gap.GapHeight)->OnAfterChangeProc = recalc;
  AddReal(engine, nullptr, "Ширина, м", gap.GapWidth)->OnAfterChangeProc = recalc;
  AddReal(engine, nullptr, "Высота подоконника, м", gap.ZShift)->OnAfterChangeProc = recalc;
  AddReal(engine, nullptr, "Сдвиг от угла, м", gap.XShift)->OnAfterChangeProc = recalc;
  auto own = engine.AddRow(nullptr, ppkBoolean, pptBoolean, "Особые свойства");
  own->Bind(gap.Props.NoDefault);
  own->OnAfterChangeProc = [&gap] { TellEditOutcome(gap.SetDefaultOrNoProps()); };
  AddReal(engine, nullptr, "Азимут, °", gap.AngFromNorth)->ReadOnly = true;

  const TKEONameTables& tables = KEONameTables();
  const auto changeProps = [&gap] { TellEditOutcome(gap.ChangeProps()); };
  // The table holds pointers to fields of the gap and to the shared name tables. The rows bind to
  // what the pointers lead to, so it does no harm that the array itself ends with this function.
  const struct {
    const char* Pick;
    std::string* Name;
    const TRealNameTable* Table;
    const char* Coefficient;
    double* Value;
  } tau[] = {{"Светопропускающий материал", &gap.Props.tau1Name, &tables.Tau1, "t1", &gap.Props.tau1},
             {"Переплёт", &gap.Props.tau2Name, &tables.Tau2, "t2", &gap.Props.tau2},
             {"Несущая конструкция", &gap.Props.tau3Name, &tables.Tau3, "t3", &gap.Props.tau3},
             {"Солнцезащита", &gap.Props.tau4Name, &tables.Tau4, "t4", &gap.Props.tau4}};
  // Each pass adds a name row followed by its coefficient row, which gives eight rows in the order
  // of the table, ahead of t5 and MF.
  for (const auto& t : tau) {
    AddNamePick(engine, t.Pick, *t.Name, *t.Table)->OnAfterChangeProc = changeProps;
    AddReal(engine, nullptr, t.Coefficient, *t.Value);
  }
  AddReal(engine, nullptr, "t5", gap.Props.tau5);
  AddReal(engine, nullptr, "MF (коэф.эксплуатации)", gap.Props.MF);
}

// The room the object belongs to (the room itself for a room).
TRoom* RoomOf(TWorldBasis& obj) {
  // A null result is a normal answer here. It means an object of another class, or one that is not
  // attached to a room, and callers have to test for it.
  if (auto* room = dynamic_cast<TRoom*>(&obj)) return room;
  if (auto* wall = dynamic_cast<TRoomWall*>(&obj)) return wall->ParentRoom;
  if (auto* slab = dynamic_cast<TRoomFloorWall*>(&obj)) return slab->ParentRoom;
  // An opening reaches its room through the wall it sits in, so without a wall there is no room
  // either.
  if (auto* gap = dynamic_cast<TGap*>(&obj)) return gap->RoomWall != nullptr ? gap->RoomWall->ParentRoom : nullptr;
  return nullptr;
}

// The objects the sheet binds into, with the world of the room's building.
TSheetBinding BindingOf(TWorldBasis& obj) {
  // The binding starts with no world and only the object itself, and stays so when no room is
  // found. For a wall in a room it ends as the wall, the room and the world of the room's body.
  TSheetBinding binding{nullptr, {&obj}};
  if (TRoom* room = RoomOf(obj)) {
    // When the object is the room itself it is already in the list, and this test keeps it from
    // being entered twice.
    if (room != &obj) binding.Objects.push_back(room);
    if (TBody* body = room->ParentBody()) binding.World = body->ParentWorld;
  }
  return binding;
}

// The class is tested at run time and the first match wins. RoomOf tests the same four classes, so
// a new kind of object needs a branch in both, or its sheet would lack either its rows or its room
// and world.
void AddRows(TProxyProperties& engine, TWorldBasis& obj) {
  if (auto* room = dynamic_cast<TRoom*>(&obj)) AddRoomRows(engine, *room);
  else if (auto* wall = dynamic_cast<TRoomWall*>(&obj)) AddRoomWallRows(engine, *wall);
  else if (auto* slab = dynamic_cast<TRoomFloorWall*>(&obj)) AddSlabRows(engine, *slab);
  else if (auto* gap = dynamic_cast<TGap*>(&obj)) AddGapRows(engine, *gap);
}

}  // namespace

void AttachKEOViewHost(TProxyProperties& engine, IKEOViewHost& host) {
  // There is one slot for this operation, so attaching a second host replaces the first. The
  // engine keeps a reference to the host, which must therefore stay alive while the engine can
  // still accept edits.
  engine.AfterEachValidateProc = [&host] { host.RecalcAndRefresh(); };
}

void AddKeoViewObjToProxy(TProxyProperties& engine, TWorldBasis* Obj) {
  // This test has to come first, because BindingOf below dereferences the pointer.
  if (Obj == nullptr) {
    engine.AddEmptyList();
    return;
  }
  // The second argument names this call and carries a lambda that repeats it with the same
  // pointer. Both lambdas keep the raw Obj, so the object must exist whenever the engine runs
  // them.
  engine.BuildSheet(Obj, {"AddKeoViewObjToProxy", [&engine, Obj] { AddKeoViewObjToProxy(engine, Obj); }}, BindingOf(*Obj),
                    [&engine, Obj] { AddRows(engine, *Obj); }, /*emptyOnFailure=*/true);
}

}  // namespace windowsheets
