// The calculation point's sheet of the object tree and the full sheet of the point dialog:
// identity, results, report options, the kind of point, the protected room behind a facade or the
// room that holds the point, and the point's own background levels.

#include <string>
#include <vector>

#include "noise/calculation/PointCalculation.h"
#include "noise/model/AcousticProps.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "platform/Feedback.h"
#include "views/inspector/MainWindowActions.h"
#include "views/inspector/MicrofDialogHost.h"
#include "views/inspector/SoundSheetRows.h"
#include "views/kit/ProxyProperties.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Room.h"

using namespace soundsheets;

namespace {

// The commander's point kinds of one sort, rooms (isPom) or territories, and the kind the row
// holds when it is of the other sort (an older project may give an outdoor point a room's kind):
// the row names the kind it holds, never shows its bare number.
std::vector<std::string> KindPicks(const TMicrofObj& mic, bool rooms, int held) {
  // Without a commander the list is empty. A held number that matches no kind of the commander
  // adds nothing either.
  std::vector<std::string> picks;
  if (mic.Commander == nullptr) return picks;
  // One test covers both reasons to list a kind, so a kind that meets both still appears once.
  // With rooms true and held 7, all room kinds are listed plus the kind with Tip 7 even if it is a
  // territory; short names A and B give "A...B=7".
  for (const TNMicrofTips& kind : mic.Commander->MicrofTips)
    if (kind.isPom == rooms || kind.Tip == held)
      picks.push_back(kind.ShortSourceName + "..." + kind.ShortName + "=" + std::to_string(kind.Tip));
  return picks;
}

// Null when no point dialog hosts the engine, and also when the host offers no such action. The
// rows below store the result unchecked, so a null Action has to remain acceptable for a row.
IProxyAction* RefreshMicView(const TProxyProperties& engine) {
  return engine.MicrofHost != nullptr ? engine.MicrofHost->RefreshMicViewAction() : nullptr;
}

// Every edit of the rows from `first` on changes what the point's levels depend on: the levels
// calculated before no longer stand for it. The kinds of point and room only choose the norms.
void MarkChangedByEdits(TProxyProperties& engine, std::size_t first, TMicrofObj& mic) {
  // Covers the rows present at the time of the call, so it must follow both the adding of the rows
  // and the setting of their own handlers. A handler assigned afterwards would replace the wrapper
  // and lose the marking. Ranges of separate calls should not overlap, or a row would mark the
  // point twice.
  for (std::size_t i = first; i < engine.ProxyItems.size(); ++i) {
    TProxyItem& row = *engine.ProxyItems[i];
    // rfind with position 0 is a "starts with" test, space included. The choice rests on the key's
    // text, so renaming such a list, or adding another that begins this way, changes whether its
    // edits mark the point.
    if (row.Kind == ppkDropDownList && row.Key.rfind("Тип ", 0) == 0) continue;
    // The capture copies the row's existing handler before the assignment replaces it. The point
    // is marked first because that handler may rebuild the sheet, and the new rows should be built
    // from the point's state after marking.
    row.OnAfterChangeProc = [&mic, then = row.OnAfterChangeProc] {
      mic.MarkChanged();
      if (then) then();
    };
  }
}

// The axis rows are added after their group, so the Z row ends the item list.
// AddMicrofPropsToProxy relies on this to reach the group through the last row's parent.
void AddCoordinates(TProxyProperties& engine, TMicrofObj& mic) {
  auto group = AddGroup(engine, nullptr, "Координаты РТ");
  for (auto [axis, value] : {std::pair{"X", &mic.Coord.x}, std::pair{"Y", &mic.Coord.y}, std::pair{"Z", &mic.Coord.z}})
    AddFloat(engine, group.get(), axis, *value);
}

// The levels of a period: "—" until the point is calculated, and for a band without a level.
void AddResults(TProxyProperties& engine, const char* caption, const TMicrofObj& mic, TSoundVals& vals) {
  auto group = AddGroup(engine, nullptr, caption);
  AddFloat(engine, group.get(), "Эквивалентный, дБА", vals.La)->ReadOnly = true;
  AddFloat(engine, group.get(), "Максимальный, дБА", vals.MaxLa)->ReadOnly = true;
  AddBandRows(engine, group.get(), vals.Okt, true);
  // The point is held by reference, so Calculated is read each time the test runs, not once at
  // build time. For a calculated point 45.2 counts as known, while 0 or a negative level does not.
  ShowUnknownAsDash(engine, *group, [&mic](double level) { return mic.Calculated && level > 0; });
}

void AddReportOptions(TProxyProperties& engine, TMicrofObj& mic) {
  // Fetched once for the rows below that need it. These options are added outside the ranges given
  // to MarkChangedByEdits, so changing one does not mark the point as changed.
  IProxyAction* refresh = RefreshMicView(engine);
  auto group = AddGroup(engine, nullptr, "Параметры отчётов");
  group->Expanded = true;
  TProxyItem* g = group.get();
  AddIntList(engine, g, "Тип расчёта", mic.TimeTip, {"день и ночь=0", "только день=1", "только ночь=2"});
  AddCheck(engine, g, "Не выводить требуемое снижение", mic.NoPrintLtreb);
  AddCheck(engine, g, "Краткий отчёт для линейных ИШ", mic.ShortRoads);
  AddCheck(engine, g, "Краткий отчёт для мнимых ИШ", mic.ShortReflections);
  AddCheck(engine, g, "Краткий отчёт для дифракции", mic.ShortDifractions);
  AddCheck(engine, g, "-5 дБ к норме (технологическое оборудование)", mic.UseMinus5)->Action = refresh;
  AddCheck(engine, g, "+10 дБА к норме экв. и макс. уровней звука (транспорт)", mic.UsePlus10)->Action = refresh;
  AddCheck(engine, g, "Каскадный отчёт по помещениям с ИШ", mic.UseCascadeRooms)->Action = refresh;
  AddCheck(engine, g, "Не выводить комплексные источники с нулевой мощностью", mic.NoPrintZeroComplexSounds)->Action =
      refresh;
}

void AddProtectedRoom(TProxyProperties& engine, TMicrofObj& mic) {
  IProxyAction* refresh = RefreshMicView(engine);
  AddIntList(engine, nullptr, "Тип помещения", mic.FlatTip, KindPicks(mic, true, mic.FlatTip));
  // The chosen method decides which rows follow, so a change needs the refresh action to build the
  // sheet again; the rows already shown do not switch by themselves.
  AddIntList(engine, nullptr, "Метод расчёта параметров помещения", mic.BarrierCalcMethod,
             {"по СП 271.1325800.2016=0", "по СНиП 23-03-2003=1"})
      ->Action = refresh;
  // Method 0 gives four single values and method 1 gives two groups of band values. Any other
  // stored number adds neither set.
  if (mic.BarrierCalcMethod == 0) {
    AddFloat(engine, nullptr, "Акустическая постоянная помещения B(1000Гц), м2", mic.Bpom);
    AddFloat(engine, nullptr, "Коэф. диффузности помещения k", mic.Kdif);
    AddFloat(engine, nullptr, "Площадь помещения Sпом, м2", mic.Spom);
    AddFloat(engine, nullptr, "Объём помещения Vпом, м3", mic.Vpom);
  } else if (mic.BarrierCalcMethod == 1) {
    AddBandRows(engine, AddGroup(engine, nullptr, "Акустическая постоянная помещения B, м2").get(), mic.OktBpom, false,
                "на ");
    AddBandRows(engine, AddGroup(engine, nullptr, "Средний коэффициент звукопоглощения").get(), mic.OktAlfaMean, false,
                "на ");
  }
  auto name = engine.AddRow(nullptr, ppkDropDown, pptString, "Название ограждающей конструкции");
  // The row is bound to a string, so both halves of each pick carry the same text, unlike the
  // integer lists, whose picks end in a number.
  name->Bind(mic.BarierName);
  name->PickList = {"окно с открытой форточкой = окно с открытой форточкой", "стеклопакет = стеклопакет"};
  // The area is shown, not bound: its width and height rebuild the sheet after CalcSbar.
  auto area = engine.AddRow(nullptr, ppkExpand, pptString, "Площадь ограждающей конструкции S, м2");
  // This text is a copy of Sbar made while building, so a later CalcSbar does not alter it until
  // the sheet is built again.
  area->Value = FormatFloat("0.00", mic.Sbar);
  area->Expanded = true;
  area->OnAfterChangeProc = [&mic] { mic.CalcSbar(); };
  for (auto [caption, value] : {std::pair{"Ширина ограждающей конструкции, м", &mic.GapWidth},
                                std::pair{"Высота ограждающей конструкции, м", &mic.GapHeight}})
  {
    auto row = AddFloat(engine, area.get(), caption, *value);
    // Left at 0 while the construction is not given.
    row->Range = TPPRange::Offset();
    row->OnAfterChangeProc = [&engine] { engine.ReAddValuseList(); };
  }
  auto insulation = AddGroup(engine, nullptr, "Изоляция воздушного шума ограждающей конструкцией R");
  AddFloat(engine, insulation.get(), "Общая изоляция, дБА", mic.Barier.La);
  // The flag works in reverse: ticked, it leaves just the overall level and drops the band rows.
  // The refresh action is what brings them back or removes them.
  AddCheck(engine, insulation.get(), "Не использовать октавные значения изоляции", mic.Barier.isempty)->Action = refresh;
  if (!mic.Barier.isempty) AddBandRows(engine, insulation.get(), mic.Barier.Okt, false, "Изоляция на ");
}

void AddOutdoorRows(TProxyProperties& engine, TMicrofObj& mic) {
  AddFloat(engine, nullptr, "Коэф.отражения G (от 0 до 1)", mic.TerrainG);
  AddIntList(engine, nullptr, "Тип территории", mic.Tip, KindPicks(mic, false, mic.Tip));
  auto parent = AddFixedText(engine, nullptr, "Родительский объект", mic.ParentBody != nullptr ? mic.ParentBody->Name : "нет");
  // Linking or unlinking changes more than this text: the offset and keep-link rows below exist
  // only while there is a parent, so the whole sheet is filled again.
  parent->OnAfterChangeProc = [&engine] { engine.ReAddValuseList(); };
  parent->ValueActions = {MainWindowAction("LinkObjects"), MainWindowAction("UnLinkObjects")};
  if (mic.ParentBody != nullptr) {
    AddFloat(engine, nullptr, "Отступ от объекта, м", mic.ParentDeltaShift)->OnAfterChangeProc = [&mic] {
      mic.OnChangeParentDeltaShift();
    };
    AddCheck(engine, nullptr, "Поддерживать связь", mic.KeepParentBody);
  }
  // Also decides which backgrounds AddBackgrounds shows, so both places must keep testing the same
  // flag.
  AddCheck(engine, nullptr, "Расчёт проникающего звука", mic.useBarier)->Action = RefreshMicView(engine);
  if (mic.useBarier) AddProtectedRoom(engine, mic);
}

// Needs a point with a ParentRoom, which is read without a test. Room "101" in body "A" on floor
// "2" gives "101 (здание: A; этаж: 2)"; if either the body or the floor is absent, the room's name
// stands alone.
std::string RoomTitle(const TMicrofObj& mic) {
  std::string title = mic.ParentRoom->Name;
  if (mic.ParentBody != nullptr && mic.ParentFloor != nullptr)
    title += " (здание: " + mic.ParentBody->Name + "; этаж: " + mic.ParentFloor->Name + ")";
  return title;
}

void AddRoomRows(TProxyProperties& engine, TMicrofObj& mic) {
  AddIntList(engine, nullptr, "Тип РТ", mic.Tip, KindPicks(mic, true, mic.Tip));
  auto group = AddGroup(engine, nullptr, "Характеристики помещения");
  group->Expanded = true;
  // A reference into the room, not a copy: the territory kind chosen below is stored in the room's
  // own properties, not in the point. The point must have a ParentRoom here.
  TRoomSoundProps& room = mic.ParentRoom->SoundProps;
  AddFixedText(engine, group.get(), "Название помещения", RoomTitle(mic));
  AddFloat(engine, group.get(), "Суммарная площадь ограждающих конструкций, м2", room.Sogr)->ReadOnly = true;
  AddBandGroup(engine, group.get(), "Эквивалентная площадь звукопоглощения, м2", room.Asurf, true);
  AddBandGroup(engine, group.get(), "Средний коэффициент звукопоглощения", room.AlfaMean, true);
  AddBandGroup(engine, group.get(), "Постоянная помещения В, м2", room.Bpom, true);
  AddIntList(engine, group.get(), "Тип территории снаружи помещения", room.TerrTip,
             KindPicks(mic, false, room.TerrTip));
}

// A background period: its bands and its A-level, which the record's CalcLa recomputes.
void AddBackground(TProxyProperties& engine, TProxyItem* parent, const char* caption, TDayNightVals& record,
                   TSoundVals& period) {
  // `period` should be the Day or Night of the same `record`, since CalcLa is called on the record
  // and not on the period. The handler keeps a reference to the record, which here is a member of
  // the point.
  AddBackgroundGroup(engine, parent, caption, period)->OnAfterChangeProc = [&record] { record.CalcLa(); };
}

void AddBackgrounds(TProxyProperties& engine, TMicrofObj& mic) {
  auto group = AddGroup(engine, nullptr, "Фон для РТ");
  AddCheck(engine, group.get(), "Особые свойства", mic.NoDefaultFon);
  // A point in a room, or one with a protected room behind a facade, has an outside and an inside,
  // so it gets four groups from TerrFon and FlatFon. Any other point gets two, both from TerrFon.
  if (mic.ParentRoom != nullptr || mic.useBarier) {
    AddBackground(engine, group.get(), "Дневной фон для территории снаружи", mic.TerrFon, mic.TerrFon.Day);
    AddBackground(engine, group.get(), "Ночной фон для территории снаружи", mic.TerrFon, mic.TerrFon.Night);
    AddBackground(engine, group.get(), "Дневной фон для помещения", mic.FlatFon, mic.FlatFon.Day);
    AddBackground(engine, group.get(), "Ночной фон для помещения", mic.FlatFon, mic.FlatFon.Night);
  } else {
    AddBackground(engine, group.get(), "Дневной фон", mic.TerrFon, mic.TerrFon.Day);
    AddBackground(engine, group.get(), "Ночной фон", mic.TerrFon, mic.TerrFon.Night);
  }
}

}  // namespace

void TProxyProperties::AddMicrofToProxy(TMicrofObj* Obj) {
  // The second argument carries a call of this same method, so a rebuild starts again from the
  // point's current state. The closures and bound rows keep the plain pointer: Obj must not be
  // null and must outlive the sheet.
  BuildSheet(Obj, {"AddMicrofToProxy", [this, Obj] { AddMicrofToProxy(Obj); }}, {Obj->ParentWorld, {Obj}}, [this, Obj] {
    auto name = AddText(*this, nullptr, "Название РТ", Obj->Name);
    name->NameActions = {MainWindowAction("RecalcMicrof"), MainWindowAction("ZoomToSelection")};
    AddText(*this, nullptr, "Комментарий", Obj->Comment);
    AddCheck(*this, nullptr, "Авторасчёт", Obj->AutoCalc)->OnAfterChangeProc = [Obj] {
      // The feedback object is made from the amount of work before the calculation starts and
      // lives until the handler returns, so it spans the whole calculation.
      platform::PersonFeedback person(PointCalculationWork(*Obj));
      CalculatePointAlone(*Obj, person);
    };
    // Taken before the coordinate rows are added, so the marked range starts at their group. The
    // name, comment and auto-calculation rows lie before it, and the result rows are added after
    // the marking; none of them is wrapped.
    const std::size_t coordinates = ProxyItems.size();
    AddCoordinates(*this, *Obj);
    MarkChangedByEdits(*this, coordinates, *Obj);
    AddResults(*this, "Уровни звука (день)", *Obj, Obj->Lp.Day);
    AddResults(*this, "Уровни звука (ночь)", *Obj, Obj->Lp.Night);
  });
}

void TProxyProperties::AddMicrofPropsToProxy(TMicrofObj* Obj) {
  BuildSheet(Obj, {"AddMicrofPropsToProxy", [this, Obj] { AddMicrofPropsToProxy(Obj); }}, {Obj->ParentWorld, {Obj}},
             [this, Obj] {
               AddText(*this, nullptr, "Название РТ", Obj->Name);
               AddText(*this, nullptr, "Комментарий", Obj->Comment);
               IProxyAction* refresh = RefreshMicView(*this);
               AddCheck(*this, nullptr, "Авторасчёт", Obj->AutoCalc)->Action = refresh;
               auto sort = AddIntList(*this, nullptr, "Сортировать результаты", Obj->SortType,
                                      {"по порядку=0", "новые сверху=1", "по убыванию дневных УЗД=2",
                                       "по возрастанию дневных УЗД=3", "по убыванию ночных УЗД=4",
                                       "по возрастанию ночных УЗД=5"});
               // Choosing an order changes just SortType; this call applies it to the point before
               // its results are seen in the new order.
               sort->OnAfterChangeProc = [Obj] { Obj->MainSort(); };
               sort->Action = refresh;
               const std::size_t coordinates = ProxyItems.size();
               AddCoordinates(*this, *Obj);
               // Valid only directly after AddCoordinates, while the last item is still an axis
               // row with a parent.
               auto& coords = *ProxyItems.back()->Parent;
               // Set before MarkChangedByEdits, which wraps it, so the point is marked and then
               // SetRoom runs. The action on the next line hands over the sheet's rebuild, which
               // lets the ParentRoom test below choose again between outdoor and room rows.
               coords.OnAfterChangeProc = [Obj] { Obj->SetRoom(); };
               coords.Action = MainWindowAction("RefreshGuide");
               MarkChangedByEdits(*this, coordinates, *Obj);
               AddReportOptions(*this, *Obj);
               // Starts the second marked range after the report options. It runs through the
               // outdoor or room rows and the backgrounds, so a row added between here and the
               // last call marks the point when edited.
               const std::size_t data = ProxyItems.size();
               // This test is what guarantees a room to AddRoomRows and RoomTitle, which use it
               // unchecked.
               if (Obj->ParentRoom == nullptr)
                 AddOutdoorRows(*this, *Obj);
               else
                 AddRoomRows(*this, *Obj);
               AddBackgrounds(*this, *Obj);
               MarkChangedByEdits(*this, data, *Obj);
             });
}
