// The sheets of the insolation manager and of an insolation diagram.

#include "views/inspector/InsolationSheets.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "factors/InsolationLib.h"
#include "platform/UserInteraction.h"
#include "views/inspector/MainWindowActions.h"
#include "views/kit/ProxyProperties.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Gap.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"

namespace insolationsheets {

namespace {

// A recast from a row of the sheet: a diagram that cannot be cast says why.
template <typename TCast>
void Recast(TCast& cast) {
  // DoRayCast answers with the text of its refusal, and an empty text means the cast went through.
  // The template serves the manager and a single diagram alike.
  if (const std::string refusal = cast.DoRayCast(); !refusal.empty()) platform::ShowMessage(refusal);
}

// Given to the coordinate and window shift rows of a diagram; rows that pass no format get the
// empty default of AddPropertyRow.
constexpr const char* kTwoDecimals = "0.##";

IProxyAction* OpenDateDialogAction() { return MainWindowAction("OpenInsolationDateDlg"); }
// As a row's Action it lets an edit recast the diagram without a hook of its own.
IProxyAction* RecastDiagramAction() { return MainWindowAction("DoRayCastSolarDiagramm"); }

// Makes the row and sets its format and action in one call. The action may be null for a row that
// triggers nothing. The row is returned so that callers can go on to set hooks, the read-only flag
// or name actions.
std::shared_ptr<TProxyItem> AddPropertyRow(TProxyProperties& engine, TProxyItem* parent, TPPKind kind,
                                           const char* caption, Reflectable& obj, const char* property,
                                           IProxyAction* action, const char* format = "") {
  auto row = engine.AddPropertyRow(parent, kind, caption, obj, property);
  row->FormatStr = format;
  row->Action = action;
  return row;
}

// "Дата расчёта": the date dialog of the world's last selected diagram or manager, which the
// tree made the object shown.
void AddDateRow(TProxyProperties& engine, Reflectable& obj) {
  auto date = AddPropertyRow(engine, nullptr, ppkDialog, "Дата расчёта", obj, "DiagDayMonth",
                             MainWindowAction("RepaintCurWorld"));
  // The date can't be typed into the row; the button's dialog is the way to change it.
  date->ReadOnly = true;
  // The action is looked up when the button is pressed, not when the sheet is built. The engine is
  // held by reference and must outlive the row.
  date->BtnProc = [&engine] { OpenDateDialogAction()->Execute(engine); };
}

// Settings that affect the result get two things: a hook that recasts and the repaint action that
// shows the new rays. Settings of the look get the repaint alone.
void AddManagerRows(TProxyProperties& engine, TInsolationManager& manager) {
  IProxyAction* repaint = MainWindowAction("RepaintCurWorld");
  // One closure shared by latitude, hours, segment length and the button at the bottom. It refers
  // to the manager without owning it, so the rows mustn't be used after the manager is gone.
  const std::function<void()> recast = [&manager] { Recast(manager); };
  // A result rather than a setting: read-only and without an action.
  AddPropertyRow(engine, nullptr, ppkText, "Кол-во", manager, "DiagrammsCount", nullptr)->ReadOnly = true;
  AddPropertyRow(engine, nullptr, ppkFloat, "Широта °", manager, "Lat", repaint)->OnAfterChangeProc = recast;
  AddDateRow(engine, manager);
  AddPropertyRow(engine, nullptr, ppkInteger, "Декретые часы", manager, "DecretHours", repaint)->OnAfterChangeProc =
      recast;
  AddPropertyRow(engine, nullptr, ppkFloat, "Длина отрезка, м", manager, "SceneRayLength", repaint)
      ->OnAfterChangeProc = recast;
  AddPropertyRow(engine, nullptr, ppkBoolean, "Цвета по нормативу", manager, "UseNormativColors", repaint)
      ->OnAfterChangeProc = [&engine] { engine.ReAddValuseList(); };
  // The set of rows depends on this flag: two colours when it is on, a single line colour when it
  // is off. That is why changing it rebuilds the sheet.
  if (manager.UseNormativColors()) {
    AddPropertyRow(engine, nullptr, ppkColor, "Цвет линии, если выше норматива", manager, "GoodNormativColor",
                   repaint);
    AddPropertyRow(engine, nullptr, ppkColor, "Цвет линии, если ниже норматива", manager, "BadNormativColor",
                   repaint);
  } else {
    AddPropertyRow(engine, nullptr, ppkColor, "Цвет линии", manager, "LineColor", repaint);
  }
  AddPropertyRow(engine, nullptr, ppkFloat, "Толщина линии, м", manager, "LineWidth", repaint);
  AddPropertyRow(engine, nullptr, ppkColor, "Цвет текста", manager, "TextColor", repaint);
  AddPropertyRow(engine, nullptr, ppkFloat, "Высота текста, м", manager, "TextHeight", repaint);
  // Bound to no property: the row exists for its button, and the arrow is a plain text value.
  auto recastAll = engine.AddRow(nullptr, ppkDialog, pptString, "Пересчитать все точки");
  recastAll->Value = "->";
  recastAll->BtnProc = recast;
  recastAll->Action = repaint;
}

// The text is taken when the sheet is built and isn't tied to the object, so a later change shows
// after the next rebuild.
void AddReadOnlyText(TProxyProperties& engine, const char* caption, const std::string& value) {
  engine.AddFixedRow(nullptr, ppkText, pptString, caption, value);
}

// A read-only header that starts folded. The caller passes the returned row as parent to put rows
// inside it.
std::shared_ptr<TProxyItem> AddClosedGroup(TProxyProperties& engine, const char* caption) {
  auto group = engine.AddRow(nullptr, ppkExpand, pptString, caption);
  group->Expanded = false;
  group->NeedExpandValue = true;
  group->ReadOnly = true;
  return group;
}

// Rows that make sense just for a diagram tied to a window; AddDiagramRows calls this when GapObj
// is set.
void AddWindowRows(TProxyProperties& engine, TMeanSolarDiagramm& diagram) {
  IProxyAction* recastAction = RecastDiagramAction();
  // The action recasts with the new way of placing the point, and the hook rebuilds the sheet so
  // that the two shift rows appear or vanish.
  AddPropertyRow(engine, nullptr, ppkBoolean, "Задавать РТ вручную", diagram, "UseManualSolarPoint", recastAction)
      ->OnAfterChangeProc = [&engine] { engine.ReAddValuseList(); };
  // With the point placed by the program, the shifts have no rows, although the diagram keeps the
  // properties.
  if (diagram.UseManualSolarPoint()) {
    AddPropertyRow(engine, nullptr, ppkFloat, "  Вылет от светопроёма, м", diagram, "ManualShiftByGapNormal",
                   recastAction, kTwoDecimals);
    AddPropertyRow(engine, nullptr, ppkFloat, "  Сдиг от центра светопроёма, м", diagram, "ManualShiftByGapCenter",
                   recastAction, kTwoDecimals);
  }
  AddPropertyRow(engine, nullptr, ppkBoolean, "Учитывать стену слева", diagram, "UseLeftWallBorder", recastAction);
  AddPropertyRow(engine, nullptr, ppkBoolean, "Учитывать стену справа", diagram, "UseRightWallBorder", recastAction);
  // The place is worked out once, at building time, and shown as fixed text; the name icon leads
  // to the window in the scene.
  auto place = engine.AddFixedRow(nullptr, ppkText, pptString, "Помещение", WindowPlace(diagram));
  place->OnAfterChangeProc = [&diagram] { Recast(diagram); };
  place->NameActions.push_back(MainWindowAction("ZoomToSelection"));
}

void AddDiagramRows(TProxyProperties& engine, TMeanSolarDiagramm& diagram) {
  IProxyAction* repaint = MainWindowAction("RepaintCurWorld");
  IProxyAction* recastAction = RecastDiagramAction();
  const std::function<void()> recast = [&diagram] { Recast(diagram); };
  // Decides three things below: whether the print command is offered, whether the window rows are
  // added, and whether the coordinates are locked.
  const bool ofWindow = diagram.GapObj != nullptr;

  // The tree shows the name as well, hence the refresh of the tree instead of a repaint.
  auto name = AddPropertyRow(engine, nullptr, ppkText, "Название", diagram, "Name", MainWindowAction("RefreshGuide"));
  name->NameActions.push_back(MainWindowAction("SendSolarDiagrammToExcel"));
  if (ofWindow) name->NameActions.push_back(MainWindowAction("OpenSolarDiagrammPrint"));
  // Latitude and hours recast through the hook and then repaint, while the window rows and
  // coordinates use the recast action alone.
  AddPropertyRow(engine, nullptr, ppkFloat, "Широта °", diagram, "Lat", repaint)->OnAfterChangeProc = recast;
  AddDateRow(engine, diagram);
  AddPropertyRow(engine, nullptr, ppkInteger, "Декретые часы", diagram, "DecretHours", repaint)->OnAfterChangeProc =
      recast;
  AddReadOnlyText(engine, "Восход", diagram.SolarMinuteToString(diagram.SunriseMinute(), true));
  AddReadOnlyText(engine, "Закат", diagram.SolarMinuteToString(diagram.SunsetMinute(), true));
  auto insolation = AddPropertyRow(engine, nullptr, ppkInteger, "Инсоляция, чч:мм", diagram, "InsolationHourMin", nullptr);
  insolation->ReadOnly = true;
  // The result can't be edited, but its icon starts the calculation anew.
  insolation->NameActions.push_back(recastAction);
  if (ofWindow) AddWindowRows(engine, diagram);

  auto point = AddClosedGroup(engine, "Координаты");
  // Pairs of caption and property name, so the three rows differ in nothing else.
  const std::pair<const char*, const char*> axes[] = {{"X", "SolarPointX"}, {"Y", "SolarPointY"}, {"Z", "SolarPointZ"}};
  // The point of a window follows from the window and the shifts above, so its coordinates are
  // just shown. A point on the site has no window: there they can be edited, and an edit recasts.
  for (const auto& [caption, property] : axes)
    AddPropertyRow(engine, point.get(), ppkFloat, caption, diagram, property, recastAction, kTwoDecimals)->ReadOnly =
        ofWindow;

  auto look = AddClosedGroup(engine, "Оформление");
  // The length needs a recast, unlike the width, colour and text rows below, which just repaint.
  AddPropertyRow(engine, look.get(), ppkFloat, "Длина отрезка, м", diagram, "SceneRayLength", recastAction);
  // The recast and repaint first, the rebuild last: the line colour comes or goes after the new
  // drawing.
  AddPropertyRow(engine, look.get(), ppkBoolean, "Цвета по нормативу", diagram, "UseNormativColors", recastAction)
      ->OnAfterChangeLastProc = [&engine] { engine.ReAddValuseList(); };
  // With the normative colours on, the diagram's own line colour has no row; the two normative
  // colours are set in the manager's sheet.
  if (!diagram.UseNormativColors)
    AddPropertyRow(engine, look.get(), ppkColor, "Цвет линии", diagram, "LineColor", repaint);
  AddPropertyRow(engine, look.get(), ppkFloat, "Толщина линии, м", diagram, "LineWidth", repaint);
  AddPropertyRow(engine, look.get(), ppkColor, "Цвет текста", diagram, "TextColor", repaint);
  AddPropertyRow(engine, look.get(), ppkFloat, "Высота текста, м", diagram, "TextHeight", repaint);
}

}  // namespace

std::string WindowPlace(const TMeanSolarDiagramm& diagram) {
  // The cast also gives null when the diagram has no opening at all or its opening isn't a TGap,
  // and the answer is then empty.
  const auto* window = dynamic_cast<const TGap*>(diagram.GapObj);
  if (window == nullptr || window->RoomWall == nullptr) return "";
  const TRoomWall& wall = *window->RoomWall;
  // Goes up from wall to room, storey and building. A missing link makes the ones above it null
  // too, without ending the method.
  const TRoom* room = wall.ParentRoom;
  const TFloor* floor = room != nullptr ? room->ParentFloor : nullptr;
  const TBody* body = floor != nullptr ? floor->ParentBody : nullptr;
  int index = 0;
  // Counts from zero: the third opening of the wall gets number 2. If the window isn't found, the
  // index stops at the number of openings.
  while (index < static_cast<int>(wall.Gaps.size()) && wall.Gaps[static_cast<std::size_t>(index)].get() != window)
    ++index;
  // Missing names leave empty parts while the separators stay, so a wall without a room gives
  // "|||Проем #0" for its first opening.
  return (body != nullptr ? body->Name : "") + "|" + (floor != nullptr ? floor->Name : "") + "|" +
         (room != nullptr ? room->Name : "") + "|Проем #" + std::to_string(index);
}

// Hands BuildSheet a named closure that calls this function again, which is how the sheet can be
// rebuilt for the same manager, then the world with the shown object, and last the closure that
// adds the rows.
void AddInsolationManagerToProxy(TProxyProperties& engine, TInsolationManager* Obj) {
  engine.BuildSheet(Obj, {"AddInsolationManagerToProxy", [&engine, Obj] { AddInsolationManagerToProxy(engine, Obj); }},
                    {Obj->ParentWorldObj, {Obj}}, [&engine, Obj] { AddManagerRows(engine, *Obj); });
}

// Built on the same scheme as the manager's sheet, apart from the last argument, which picks the
// empty sheet over a partly filled one after a failure.
void AddMeanSolarDiagrammToProxy(TProxyProperties& engine, TMeanSolarDiagramm* Obj) {
  engine.BuildSheet(Obj, {"AddMeanSolarDiagrammToProxy", [&engine, Obj] { AddMeanSolarDiagrammToProxy(engine, Obj); }},
                    {Obj->ParentWorldObj, {Obj}}, [&engine, Obj] { AddDiagramRows(engine, *Obj); },
                    /*emptyOnFailure=*/true);
}

}  // namespace insolationsheets
