// The sheets of a building's interior: storeys, rooms, windows and doors, slab openings, room
// walls, slabs and facade walls. Walls, slabs and openings show whether they keep properties of
// their own ("Особые свойства") or follow the common record of their building.

#include <string>
#include <utility>
#include <vector>

#include "daylight/GapRays.h"
#include "daylight/RoomDaylight.h"
#include "factors/InsolationLib.h"
#include "noise/model/AcousticProps.h"
#include "noise/model/OktavCaptions.h"
#include "noise/model/SoundCalcParams.h"
#include "noise/model/SoundCommander.h"
#include "noise/rooms/CompositeSourceCommands.h"
#include "noise/rooms/RoomConstantSP254.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/inspector/MainWindowActions.h"
#include "views/inspector/SoundSheetRows.h"
#include "views/inspector/SurfaceRowGroups.h"
#include "views/kit/EditOutcomeMessages.h"
#include "views/kit/FieldCommands.h"
#include "views/kit/ProxyProperties.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyGeometry.h"
#include "world/bodies/Floor.h"
#include "world/bodies/FloorGap.h"
#include "world/bodies/Gap.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"
#include "world/bodies/Wall.h"

using namespace surfacerows;
using soundsheets::AddCheck;
using soundsheets::AddFloat;
using soundsheets::AddIntList;

namespace {

// The row with that after-change operation.
TRow Hooked(TRow row, THook hook) {
  // Replaces the hook the row had before. The row is returned, so a caller can add an Action or
  // another setting in the same expression.
  row->OnAfterChangeProc = std::move(hook);
  return row;
}

// A read-only row with a button and a fixed text.
TRow AddCommand(TProxyProperties& engine, const std::string& caption, const std::string& text,
                const THook& button, IProxyAction* action = nullptr) {
  // The text is a label for the button, not a bound value. Both the hook and the action are
  // optional in effect: the action defaults to null.
  auto row = engine.AddFixedRow(nullptr, ppkDialog, pptString, caption, text);
  row->BtnProc = button;
  row->Action = action;
  return row;
}

// Turns an operation on an object into a hook. The three overloads are told apart by the
// operation: a method without a result, a method that reports an outcome, or a free function
// taking the object. The object's address is stored, so the object must outlive the row.
template <class T>
THook Call(T* object, void (T::*operation)()) {
  return [object, operation] { (object->*operation)(); };
}

// An edit whose outcome the sheet tells.
template <class T>
THook Call(T* object, TEditOutcome (T::*operation)()) {
  return [object, operation] { TellEditOutcome((object->*operation)()); };
}

// For commands written outside the class, such as AddRoomDeloneCommand, which takes the room by
// reference.
template <class T>
THook Call(T* object, void (*operation)(T&)) {
  return [object, operation] { operation(*object); };
}

// False without a world or without its SoundCommander, so the caller needs no checks of its own.
bool ManualComplexSounds(const TWorld* world) {
  return world != nullptr && world->SoundCommander != nullptr &&
         world->SoundCommander->SoundParams.ManualCreateComplexSounds;
}

// A command that makes a composite source through a construction: a second source on the same
// rooms is made only when the person says so, and a refused opening says why.
template <class T>
THook MakeComposite(T* construction, TCompositeOutcome (*make)(T&, bool)) {
  return [construction, make] {
    // The first attempt forbids a second source on the same rooms. If there is none yet, the
    // source is made here and no question is asked.
    TCompositeOutcome outcome = make(*construction, false);
    // With a yes, the second attempt allows the duplicate and its outcome replaces the first. With
    // a no, the first outcome stands, and the refusal test below looks at that one.
    if (outcome.DuplicateFound && platform::AskYes(kCompositeDuplicateQuestion))
      outcome = make(*construction, true);
    if (!outcome.Refusal.empty()) platform::ShowMessage(outcome.Refusal);
  };
}

// The two commands that make the composite sources through a construction.
template <class T>
void AddComplexSoundCommands(TProxyProperties& engine, T* construction) {
  // Naming T fixes the expected signature, a function of T& and bool, so the command that fits
  // this construction is taken. The same helper serves windows, slab openings, walls and slabs.
  // The tree is refreshed afterwards to show the new source.
  AddCommand(engine, "Создать источник шума из помещения", "-->",
             MakeComposite<T>(construction, &MakeComplexSoundFrom), MainWindowAction("RefreshGuide"));
  AddCommand(engine, "Создать источник шума в помещение", "-->",
             MakeComposite<T>(construction, &MakeComplexSoundTo), MainWindowAction("RefreshGuide"));
}

// ---- Rooms ----------------------------------------------------------------------------------------

// The kinds of one sort, and the kind held when it is of the other sort, so that the row names
// the kind it holds.
std::vector<std::string> KindPicks(const TWorld* world, bool rooms, int held) {
  // Entries have the form "name=number": the row shows the name and stores the number. Without a
  // world the list stays empty.
  std::vector<std::string> picks;
  if (world == nullptr || world->SoundCommander == nullptr) return picks;
  // Take the room list with held equal to 7. If kind 7 is a territory kind, it is still listed
  // among the room kinds; without it the row would have no name for the stored value.
  for (const TNMicrofTips& kind : world->SoundCommander->MicrofTips)
    if (kind.isPom == rooms || kind.Tip == held) picks.push_back(kind.Name + "=" + std::to_string(kind.Tip));
  return picks;
}

// The same "name=number" form, with the row's Index from the table as the number.
std::vector<std::string> AlfaMeanPicks() {
  std::vector<std::string> picks;
  for (const TAlfaMeanRow& row : AlfaMeanList)
    picks.push_back(std::string(row.Name) + "=" + std::to_string(row.Index));
  return picks;
}

// Shows the daylight inputs of the room and the last result. Changing the kind of room or the mean
// reflection runs the calculation through the shared hook.
void AddRoomDaylight(TProxyProperties& engine, TRoom& room) {
  auto group = AddStyledGroup(engine, nullptr, "КЕО", TGroupStyle::Of(ppkExpand));
  group->NameActions = {MainWindowAction("OpenKeoView")};
  // DoKEOCalc returns a message when it has something to tell, and an empty text otherwise. The
  // room is held by reference and must outlive the rows.
  const THook calc = [&room] {
    if (const std::string message = DoKEOCalc(room); !message.empty()) platform::ShowMessage(message);
  };
  // The kind is shown as fixed text and changed by the command on its icon; the two rows under it
  // show the working level and the norm that go with it.
  auto kind =
      engine.AddFixedRow(group.get(), ppkExpand, pptString, "Тип помещения", room.LightProps.RoomTypeName);
  kind->Expanded = true;
  kind->OnAfterChangeProc = calc;
  kind->NameActions = {MainWindowAction("ChangeRoomLightProps")};
  engine.AddFixedRow(kind.get(), ppkFloat, pptFloat, "Высота УРП,м",
                     FormatFloat("0.0", room.LightProps.PointHeight));
  engine.AddFixedRow(kind.get(), ppkFloat, pptFloat, "Норматив по КЕО,%",
                     FormatFloat("0.0", room.LightProps.KEObok));
  auto point = AddStyledGroup(engine, group.get(), "Расчётная точка КЕО",
                              TGroupStyle::Of(ppkExpandDialog).Open().Locked());
  // The coordinates are bound to the point yet locked, so they show its place but can't be typed
  // over.
  AddFloat(engine, point.get(), "X", room.CalcPoint.x)->ReadOnly = true;
  AddFloat(engine, point.get(), "Y", room.CalcPoint.y)->ReadOnly = true;
  // The point's level is the floor's plus the point's height, whatever CalcPoint.z holds.
  engine.AddFixedRow(point.get(), ppkText, pptString, "Z",
                     FormatFloat("0.##", room.Centroid.z + room.CalcPointHeight));
  // Tells whether the point was set by the person; this row has no hook, so changing it doesn't
  // start the calculation.
  AddCheck(engine, point.get(), "РТ задана пользователем", room.UserDefinedCalcPoint);
  Hooked(AddFloat(engine, group.get(), "Средн. коэф. отражения", room.RoSr), calc);
  // GlobalKEO is shown just when the flag says it was calculated. Otherwise a fixed text takes its
  // place, so that an unset number isn't read as a result.
  if (room.KEOCalculated)
    AddFloat(engine, group.get(), "Значение КЕО", room.GlobalKEO)->ReadOnly = true;
  else
    engine.AddFixedRow(group.get(), ppkText, pptString, "Значение КЕО", kKEONotCalculated);
}

// The rows are bound to the elements of the vector itself. Adding or deleting an absorber can move
// the elements, so the sheet has to be rebuilt after such a change before the rows are used again.
void AddAbsorbers(TProxyProperties& engine, TProxyItem* acoustics, std::vector<TSoundAbsorber>& absorbers) {
  auto header = engine.AddRow(acoustics, ppkExpand, pptString, "Штучные звукопоглотители");
  header->Value = std::to_string(absorbers.size());
  header->ValueActions = {MainWindowAction("AddAbsorber")};
  for (std::size_t i = 0; i < absorbers.size(); ++i) {
    TSoundAbsorber& absorber = absorbers[i];
    // People see numbers from one while the Tag counts from zero: the first absorber is "№1" with
    // Tag 0.
    auto group =
        AddStyledGroup(engine, header.get(), "   №" + std::to_string(i + 1), TGroupStyle::Of(ppkExpand));
    // The delete command takes the absorber at the Tag of the row whose icon was clicked.
    group->Tag = static_cast<int>(i);
    group->NameActions = {MainWindowAction("DeleteAbsorber")};
    engine.AddRow(group.get(), ppkText, pptString, "Название")->Bind(absorber.Name);
    engine.AddRow(group.get(), ppkInteger, pptInteger, "Количество")->Bind(absorber.Count);
    auto area = AddStyledGroup(engine, group.get(), "Эквивалентная площадь звукопоглощения, м2",
                               TGroupStyle::Of(ppkExpand));
    // One row per octave band: the same index picks the caption and the band's area, so the two
    // arrays must keep the same order.
    for (std::size_t j = 0; j < OktavCaptions.size(); ++j)
      AddFloat(engine, area.get(), OktavCaptions[j], absorber.ASurface[j]);
  }
}

// Shows the acoustic settings that belong to the chosen calculation method, then the absorbers,
// which are listed for both methods.
void AddRoomAcoustics(TProxyProperties& engine, TRoom& room) {
  TRoomSoundProps& props = room.SoundProps;
  const TWorld* world = room.ParentWorld();
  // Rebuilds the whole sheet, because the choice of method decides which rows exist. The engine is
  // captured as a pointer.
  const THook rebuild = [e = &engine] { e->ReAddValuseList(); };
  auto group = AddStyledGroup(engine, nullptr, "Акустика", TGroupStyle::Of(ppkExpand));
  TProxyItem* g = group.get();
  // Room kinds here and territory kinds in the next row come from the same list, split by the
  // second argument of KindPicks.
  AddIntList(engine, g, "Тип помещения", props.FlatTip, KindPicks(world, true, props.FlatTip));
  AddIntList(engine, g, "Тип территории за окном", props.TerrTip, KindPicks(world, false, props.TerrTip));
  Hooked(AddIntList(engine, g, "Метод расчёта", props.CalcMethod,
                    {"СНиП 23.03.2003=0", "СП 254.1325800.2016=1"}),
         rebuild);
  // Volume of objects, temperature, humidity and the mean absorption matter to method 1 and have
  // rows there alone. With method 0 their values are kept but not shown.
  if (props.CalcMethod == 1) {
    AddFloat(engine, g, "Объём предметов в помещении, м3", props.Vpr);
    AddFloat(engine, g, "Температура в помещении, °C", props.Temperature);
    AddFloat(engine, g, "Влажность в помещении, %", props.Humidity);
    // The choice of a table entry rebuilds the sheet as well, so the other rows are read anew from
    // the room.
    Hooked(AddIntList(engine, g, "Средний коэф. звукопоглощения", props.AlfaMeanListIndex, AlfaMeanPicks()),
           rebuild);
  }
  AddAbsorbers(engine, g, props.Absorbers);
}

// ---- Openings -------------------------------------------------------------------------------------

// The acoustic groups of an opening: reflection, vent or valve, insulation and absorption, each
// marking the properties as own.
void AddOpeningAcoustics(TProxyProperties& engine, TGapProps& props, const THook& own) {
  // One style for the groups below. Carrying the hook inside it makes an edit in a group mark the
  // opening as having its own properties.
  const TGroupStyle style = TGroupStyle::Of(ppkExpandDialog).Locked().Runs(own);
  auto group = AddStyledGroup(engine, nullptr, "Акустические свойства", style);
  AddReflectionGroup(engine, group.get(), "Коэф. звукоотражения", props.SoundProps.Reflection.Koef, style,
                     TReflectionHooks::PerObject);
  auto vent = AddStyledGroup(engine, group.get(), "Форточка/клапан", style);
  // The check also gets the hook directly, in addition to the group it stands in.
  Hooked(AddCheck(engine, vent.get(), "Вентиляционный клапан", props.KlapanExists), own);
  AddFloat(engine, vent.get(), "Площадь форточки/клапана", props.FortochkaS);
  auto valve = AddStyledGroup(engine, vent.get(), "Звукоизоляция клапана, дБ", style);
  // The valve's insulation is kept per octave band, indexed like the captions.
  for (std::size_t j = 0; j < OktavCaptions.size(); ++j)
    AddFloat(engine, valve.get(), OktavCaptions[j], props.KlapanIsolation[j]);
  AddInsulationGroup(engine, group.get(), "Звукоизоляция, дБ", props.SoundProps.Isolation, style, true);
  AddAbsorptionGroup(engine, group.get(), "Коэф. звукопоглощения", props.SoundProps.Absorption, style, true);
}

// The row has no text of its own; it is there for the icon that adds the opposite opening.
void AddOppositeOpeningRow(TProxyProperties& engine) {
  engine.AddRow(nullptr, ppkText, pptString, "Смежный проём")->ValueActions = {
      MainWindowAction("AddOppositeGap")};
}

// Null for an opening without a wall, so callers have to test the world they get.
TWorld* WorldOf(const TGap& gap) {
  return gap.RoomWall != nullptr ? gap.RoomWall->ParentWorld() : nullptr;
}

// The row offers one of two commands, depending on whether the opening has an insolation diagram
// when the sheet is built.
void AddInsolationPoint(TProxyProperties& engine, TGap& gap) {
  auto row = engine.AddFixedRow(nullptr, ppkText, pptString, "Точка инсоляции", {});
  const TWorld* world = WorldOf(gap);
  // The tests stop at the first missing link, so an opening without a wall, or a world without a
  // SolarManager, counts as having no diagram.
  const bool hasDiagram =
      world != nullptr && world->SolarManager != nullptr && world->SolarManager->DiagrammExists(&gap);
  // With a diagram the icon leads to it; without one it adds the point.
  row->NameActions = {MainWindowAction(hasDiagram ? "ZoomToSelection" : "AddGapInsolation")};
}

// ---- Walls and slabs ------------------------------------------------------------------------------

// The three sound groups of a room wall or slab, each marking the properties as own.
void AddConstructionAcoustics(TProxyProperties& engine, TRoomWallProps& props, const THook& own,
                              bool withReference) {
  // The outer group is open and doesn't run the hook; the three inner groups carry it.
  // withReference is passed to insulation and absorption but not to reflection: room walls ask for
  // true, slabs for false.
  auto group = AddStyledGroup(engine, nullptr, "Акустические свойства",
                              TGroupStyle::Of(ppkExpandDialog).Open().Locked());
  const TGroupStyle style = TGroupStyle::Of(ppkExpandDialog).Locked().Runs(own);
  AddReflectionGroup(engine, group.get(), "Коэф. звукоотражения", props.SoundProps.Reflection.Koef, style,
                     TReflectionHooks::PerObject);
  AddInsulationGroup(engine, group.get(), "Звукоизоляция, дБ", props.SoundProps.Isolation, style,
                     withReference);
  AddAbsorptionGroup(engine, group.get(), "Коэф. звукопоглощения", props.SoundProps.Absorption, style,
                     withReference);
}

// The name is bound directly to the object's record. The hook then lets the object take over what
// goes with the chosen material, and each caller passes the ChangeProps of its own class.
TRow AddFinishMaterial(TProxyProperties& engine, TProxyItem* group, std::string& name, const THook& hook) {
  auto row = engine.AddRow(group, ppkDropDown, pptString, "Материал отделки");
  row->Bind(name);
  row->PickList = FacadeMaterialPicks();
  row->OnAfterChangeProc = hook;
  return row;
}

}  // namespace

// Edits the storey's name and heights, offers the commands that act on the whole storey and shows
// some rows just when they apply. BuildSheet gets a closure that calls this method again, so the
// sheet can be rebuilt.
void TProxyProperties::AddFloorToProxy(TFloor* Obj) {
  BuildSheet(Obj, {"AddFloorToProxy", [this, Obj] { AddFloorToProxy(Obj); }}, {Obj->ParentWorld(), {Obj}},
             [this, Obj] {
               auto name = AddRow(nullptr, ppkText, pptString, "Название");
               name->Bind(Obj->Name);
               // The tree shows the storey's name, so it is refreshed after the edit.
               name->Action = MainWindowAction("RefreshGuide");
               // The field holds the new thickness when ChangeBazeDz runs, and the method carries
               // the change into the geometry. The body is refreshed after that.
               auto base = Hooked(AddFloat(*this, nullptr, "Толщина основания, м", Obj->FloorBaseDz),
                                  Call(Obj, &TFloor::ChangeBazeDz));
               // A storey may stand on the one below without a slab of its own.
               base->Range = TPPRange::Offset();
               base->Action = MainWindowAction("RefreshBody");
               Hooked(AddFloat(*this, nullptr, "Высота, м", Obj->FloorHeight), Call(Obj, &TFloor::ChangeHeight))
                   ->Action = MainWindowAction("RefreshBody");
               auto rooms = AddRow(nullptr, ppkDialog, pptInteger, "Помещений");
               // Counted through a closure each time the row asks, so the number follows the
               // storey instead of being fixed when the sheet is built.
               rooms->BindCount([Obj] { return static_cast<int>(Obj->Rooms.size()); });
               AddCommand(*this, "Очистить этаж", {}, Call(Obj, &TFloor::DoClearFloor),
                          MainWindowAction("RefreshBody"));
               // The undo row exists just while there is something to undo; its text is the number
               // of stored steps.
               if (!Obj->FloorGeometryHistory.empty()) {
                 auto undo = AddFixedRow(nullptr, ppkText, pptString, "Отмена изменений геометрии",
                                         std::to_string(Obj->FloorGeometryHistory.size()));
                 undo->ValueActions = {MainWindowAction("UndoFloorGeometry")};
               }
               // Offered when the project is set to make composite sources by hand; without a
               // world the answer is no.
               if (ManualComplexSounds(Obj->ParentWorld()))
                 AddCommand(*this, "Создать комплексные источники для всех помещений", "-->",
                            Call<TFloor>(Obj, &MakeComplexSounds), MainWindowAction("RefreshGuide"));
             });
}

// Room height is handled by a command of the room, the area is shown as a result, and the daylight
// and acoustic groups come from the helpers above.
void TProxyProperties::AddRoomToProxy(TRoom* Obj) {
  BuildSheet(Obj, {"AddRoomToProxy", [this, Obj] { AddRoomToProxy(Obj); }}, {Obj->ParentWorld(), {Obj}},
             [this, Obj] {
               auto name = AddRow(nullptr, ppkText, pptString, "Название");
               name->Bind(Obj->Name);
               name->Action = MainWindowAction("RefreshGuide");
               // The height goes only through the room's change, which moves the ceiling with it.
               auto height = AddRow(nullptr, ppkFloat, pptFloat, "Высота помещения, м");
               // The row shows formatted text and isn't bound to RoomHeight, so an edit can't
               // write the field past ChangeRoomHeight.
               height->Value = FormatFloat("0.##", Obj->RoomHeight);
               // This hook receives the typed text itself; reading it as a number is left to the
               // room.
               height->OnAfterChangeValProc = [Obj](const std::string& text) { Obj->ChangeRoomHeight(text); };
               height->Action = MainWindowAction("RefreshBody");
               AddFixedRow(nullptr, ppkFloat, pptFloat, "Площадь помещения, м2",
                           FormatFloat("0.##", Obj->RoomSurface));
               AddCommand(*this, "Построить карту шума помещения", "->", Call(Obj, &AddRoomDeloneCommand));
               AddRoomDaylight(*this, *Obj);
               AddRoomAcoustics(*this, *Obj);
             });
}

// Size and position edits recalculate the opening, while property edits mark it as having its own
// properties instead of the building's common ones.
void TProxyProperties::AddGapToProxy(TGap* Obj) {
  BuildSheet(Obj, {"AddGapToProxy", [this, Obj] { AddGapToProxy(Obj); }}, {WorldOf(*Obj), {Obj}},
             [this, Obj] {
               // Shared by the four size and shift rows, which all affect the opening's geometry.
               const THook recalc = Call(Obj, &TGap::Recalc);
               // Shared by the daylight and acoustic groups, so that an edit there stops the
               // opening from following the common record.
               const THook own = Call(Obj, &TGap::SetNoDefaultProps);
               Hooked(AddFloat(*this, nullptr, "Высота, м", Obj->GapHeight), recalc);
               Hooked(AddFloat(*this, nullptr, "Ширина, м", Obj->GapWidth), recalc);
               Hooked(AddFloat(*this, nullptr, "Высота подоконника, м", Obj->ZShift), recalc);
               Hooked(AddFloat(*this, nullptr, "Сдвиг от угла, м", Obj->XShift), recalc);
               // The flag has its new value when the hook runs, and the method brings the
               // properties in line with that choice.
               Hooked(AddCheck(*this, nullptr, "Особые свойства", Obj->Props.NoDefault),
                      Call(Obj, &TGap::SetDefaultOrNoProps));
               // Derived from the wall's direction, so it is shown but can't be edited.
               AddFloat(*this, nullptr, "Азимут, °", Obj->AngFromNorth)->ReadOnly = true;
               AddOppositeOpeningRow(*this);
               AddInsolationPoint(*this, *Obj);
               const TWorld* world = WorldOf(*Obj);
               auto daylight =
                   AddStyledGroup(*this, nullptr, "КЕО", TGroupStyle::Of(ppkExpandDialog).Locked().Runs(own));
               // Describes which daylight rows the opening needs; fields left alone keep their
               // defaults.
               TGapDaylightRows rows;
               rows.SizeHook = own;
               // Sizes and names have different hooks: a size just marks the properties as own,
               // while a new name goes through ChangeProps.
               rows.NameHook = Call(Obj, &TGap::ChangeProps);
               // Without a world the method falls back to 0.
               rows.Method = world != nullptr ? world->Params.KEOParams.CalcMethod : 0;
               rows.MaintenanceCaption = "MF (коэф.эксплуатации)";
               AddGapDaylightRows(*this, daylight.get(), Obj->Props, rows);
               AddOpeningAcoustics(*this, Obj->Props, own);
               AddComplexSoundCommands(*this, Obj);
             });
}

// The world is found through slab and room; if either is missing, the sheet is built with a null
// world.
void TProxyProperties::AddFloorGapToProxy(TFloorGap* Obj) {
  TRoomFloorWall* slab = Obj->RoomFloorWall();
  TWorld* world = slab != nullptr && slab->ParentRoom != nullptr ? slab->ParentRoom->ParentWorld() : nullptr;
  BuildSheet(Obj, {"AddFloorGapToProxy", [this, Obj] { AddFloorGapToProxy(Obj); }}, {world, {Obj}},
             [this, Obj] {
               const THook own = Call(Obj, &TFloorGap::SetNoDefaultProps);
               // Both sizes are reached as named properties, not as fields like those of a window.
               // The loop gives the two rows the same format, recalculation and refresh of the
               // body.
               for (auto [caption, property] :
                    {std::pair{"Длина, м", "GapLength"}, std::pair{"Ширина, м", "GapWidth"}}) {
                 auto row = AddPropertyRow(nullptr, ppkFloat, caption, *Obj, property);
                 row->FormatStr = "0.##";
                 row->OnAfterChangeProc = Call(Obj, &TFloorGap::Recalc);
                 row->Action = MainWindowAction("RefreshBody");
               }
               Hooked(AddCheck(*this, nullptr, "Особые свойства", Obj->Props.NoDefault),
                      Call(Obj, &TFloorGap::SetDefaultOrNoProps));
               AddOppositeOpeningRow(*this);
               auto daylight =
                   AddStyledGroup(*this, nullptr, "КЕО", TGroupStyle::Of(ppkExpandDialog).Locked().Runs(own));
               // Uses the rows of a window with other settings: the block rows are left out and
               // the safety factor row is asked for in every case.
               TGapDaylightRows rows;
               rows.BlockRows = false;
               rows.NameHook = Call(Obj, &TFloorGap::ChangeProps);
               rows.AlwaysSafetyFactor = true;
               AddGapDaylightRows(*this, daylight.get(), Obj->Props, rows);
               AddOpeningAcoustics(*this, Obj->Props, own);
               AddComplexSoundCommands(*this, Obj);
             });
}

// Thickness and length act on the geometry, and the remaining groups on the wall's properties,
// which become its own when edited.
void TProxyProperties::AddRoomWallToProxy(TRoomWall* Obj) {
  BuildSheet(
      Obj, {"AddRoomWallToProxy", [this, Obj] { AddRoomWallToProxy(Obj); }}, {Obj->ParentWorld(), {Obj}},
      [this, Obj] {
        TRoomWallProps& props = Obj->Props;
        const THook own = Call(Obj, &TRoomWall::SetNoDefaultProps);
        // Thickness recalculates the wall alone, while a new length goes through ChangeLength and
        // also refreshes the body.
        Hooked(AddFloat(*this, nullptr, "Толщина, м", props.Width), Call(Obj, &TRoomWall::Recalc));
        Hooked(AddFloat(*this, nullptr, "Длина, м", Obj->WallLength), Call(Obj, &TRoomWall::ChangeLength))
            ->Action = MainWindowAction("RefreshBody");
        AddFixedRow(nullptr, ppkFloat, pptFloat, "Площадь, м2", FormatFloat("0.##", Obj->GetSurface()));
        Hooked(AddCheck(*this, nullptr, "Особые свойства", props.NoDefault),
               Call(Obj, &TRoomWall::SetDefaultOrNoProps));
        // A room wall counts as external when it is tied to a wall of the building.
        AddFixedRow(nullptr, ppkText, pptString, "Внешняя стена", Obj->BodyWall != nullptr ? "Да" : "Нет");
        // Offered just for a wall without openings, since the window would take up its whole face.
        if (Obj->Gaps.empty())
          AddCommand(*this, "Окно во всю стену", "-->", Call(Obj, &TRoomWall::MakeWallGap),
                     MainWindowAction("RefreshGuide"));
        Hooked(AddCheck(*this, nullptr, "Рассчитывать изоляцию всех элементов стены",
                        props.SoundProps.UseFullIsolation),
               own);
        AddComplexSoundCommands(*this, Obj);
        auto daylight =
            AddStyledGroup(*this, nullptr, "КЕО", TGroupStyle::Of(ppkExpandDialog).Open().Locked());
        // The hook sits on this row and not on the group. The material row beside it has
        // ChangeProps as its hook instead.
        Hooked(AddFloat(*this, daylight.get(), "Коэф.отр. материала", props.KoefOtrMat), own);
        AddFinishMaterial(*this, daylight.get(), props.FasadMaterialName, Call(Obj, &TRoomWall::ChangeProps));
        // Insulation and absorption are added with reference rows, which the slab's sheet leaves
        // out.
        AddConstructionAcoustics(*this, props, own, true);
      });
}

// Much like the room wall's sheet, but the area comes from the room and there are no rows for
// length or openings.
void TProxyProperties::AddRoomFloorWallToProxy(TRoomFloorWall* Obj) {
  TWorld* world = Obj->ParentRoom != nullptr ? Obj->ParentRoom->ParentWorld() : nullptr;
  BuildSheet(
      Obj, {"AddRoomFloorWallToProxy", [this, Obj] { AddRoomFloorWallToProxy(Obj); }}, {world, {Obj}},
      [this, Obj] {
        TRoomWallProps& props = Obj->Props;
        const THook own = Call(Obj, &TRoomFloorWall::SetNoDefaultProps);
        AddFloat(*this, nullptr, "Толщина, м", props.Width);
        // The slab has the area of its room; without a room zero is shown.
        AddFixedRow(nullptr, ppkFloat, pptFloat, "Площадь, м2",
                    FormatFloat("0.##", Obj->ParentRoom != nullptr ? Obj->ParentRoom->RoomSurface : 0.0));
        Hooked(AddCheck(*this, nullptr, "Особые свойства", props.NoDefault),
               Call(Obj, &TRoomFloorWall::SetDefaultOrNoProps));
        // Here the group carries the hook that marks the properties as own, whereas the room wall
        // puts it on the coefficient row.
        auto daylight =
            AddStyledGroup(*this, nullptr, "КЕО", TGroupStyle::Of(ppkExpandDialog).Open().Locked().Runs(own));
        AddFloat(*this, daylight.get(), "Коэф.отр. материала", props.KoefOtrMat);
        AddFinishMaterial(*this, daylight.get(), props.FasadMaterialName,
                          Call(Obj, &TRoomFloorWall::ChangeProps));
        AddComplexSoundCommands(*this, Obj);
        AddConstructionAcoustics(*this, props, own, false);
      });
}

// The world is found through the building and is null for a wall without one.
void TProxyProperties::AddWallToProxy(TWall* Obj) {
  TWorld* world = Obj->ParentBody != nullptr ? Obj->ParentBody->ParentWorld : nullptr;
  BuildSheet(Obj, {"AddWallToProxy", [this, Obj] { AddWallToProxy(Obj); }}, {world, {Obj}}, [this, Obj] {
    TWallProps& props = Obj->Props;
    // The new thickness is already in the record when OnChangeWidth runs.
    Hooked(AddFloat(*this, nullptr, "Толщина, м", props.Width), Call(Obj, &TWall::OnChangeWidth));
    AddCheck(*this, nullptr, "Особые свойства", props.NoDefault);
    AddFixedRow(nullptr, ppkText, pptString, "Площадь, м2", FormatFloat("0.##", Obj->WallSurface()));
    auto daylight = AddStyledGroup(*this, nullptr, "КЕО", TGroupStyle::Of(ppkExpandDialog).Locked());
    AddFloat(*this, daylight.get(), "Коэф. светоотражения материала", props.KoefOtrMat);
    AddFloat(*this, daylight.get(), "Коэф. светоотражения фасада", props.KoefOtrFas);
    auto material = AddRow(daylight.get(), ppkDropDown, pptString, "Материал фасада");
    // Bound to the name in the wall's record; ChangeProps runs after a pick so that the wall can
    // take over the chosen material.
    material->Bind(props.FasadMaterialName);
    material->PickList = FacadeMaterialPicks();
    material->OnAfterChangeProc = Call(Obj, &TWall::ChangeProps);
    // Reflection edits stay the wall's own values without marking them; absorption marks them.
    AddReflectionGroup(*this, nullptr, "Коэф. звукоотражения", props.SoundProps.Reflection.Koef,
                       TGroupStyle::Of(ppkExpandDialog).Locked(), TReflectionHooks::None);
    // Absorption is shown just for a wall whose building has a ParentRoom, that is, a body
    // standing inside a room. For other buildings the sheet ends with reflection.
    if (Obj->ParentBody != nullptr && Obj->ParentBody->ParentRoom != nullptr)
      AddAbsorptionGroup(*this, nullptr, "Коэф. звукопоглощения", props.SoundProps.Absorption,
                         TGroupStyle::Of(ppkExpandDialog).Locked().Runs(Call(Obj, &TWall::SetNoDefault)),
                         true);
  });
}
