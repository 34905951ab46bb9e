#include "world/bodies/ui/RoomCommands.h"

#include "noise/model/AcousticProps.h"
#include "noise/model/SoundCommander.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/kit/CommandCatalogue.h"
#include "views/kit/EditOutcomeMessages.h"
#include "views/kit/MirrorWnd.h"
#include "views/kit/SceneShell.h"
#include "views/kit/ViewCommands.h"
#include "views/kit/ViewModes.h"
#include "world/Architect.h"
#include "world/bodies/Gap.h"
#include "world/bodies/Room.h"

namespace {

using W = TWorldOperations;
using C = TViewCursor;
using viewmodes::Begin;
using viewmodes::IsPlanEditor;
using viewmodes::IsScene;
using viewmodes::StartPlanLine;

void AddRoomActions(TCommandCatalogue& catalogue) {
  using K = TActionKind;
  const char* const rooms = "Помещения";
  catalogue.AddAction({"CutRoom", K::Command, rooms, "Разрезать комнату", "Разрезать комнату", -1, "", 1, true, false, true, true});
  catalogue.AddAction({"AddWindow", K::Command, rooms, "Добавить проём", "Добавить проём", -1, "", 1, true, false, true, true});
  catalogue.AddAction({"AddDoor", K::Command, rooms, "Добавить дверь", "Добавить дверь", -1, "", 1, true, false, true, true});
  catalogue.AddAction({"SetRoomSplit", K::Command, rooms, "Слить комнаты", "Слить комнаты", -1, "", 1, true, false, true, true});
  catalogue.AddAction({"AddRoom", K::Command, rooms, "Добавить комнату", "Добавить комнату", -1, "", 1, true, false, true, true});
  catalogue.AddAction({"SetRoomWallShift", K::Command, rooms, "Сдвинуть стену", "Сдвинуть стену", -1, "", 1, true, false, true, true});
  catalogue.AddAction({"SetRoomVertexEdit", K::Command, rooms, "Сдвинуть узел", "Сдвинуть узел", -1, "", 1, true, false, true, true});
  catalogue.AddAction({"SetMoveCalcPoint", K::Command, rooms, "Сдвиг РТ КЕО", "Сдвиг РТ КЕО", -1, "", 1, false, false, false, true});
  catalogue.AddAction({"AddAbsorber", K::Command, rooms, "Добавить штучный звукопоглотитель", "Добавить штучный звукопоглотитель", -1, "", 0, false, false, true, true});
  catalogue.AddAction({"DeleteAbsorber", K::Command, rooms, "Удалить штучный звукопоглотитель", "Удалить штучный звукопоглотитель", -1, "", 0, false, false, true, true});
  catalogue.AddAction({"AddOppositeGap", K::Command, rooms, "Добавить смежный проём", "Добавить смежный проём", -1, "", 0, false, false, true, true});
  catalogue.AddAction({"AddFloorGap", K::Command, rooms, "Добавить проём на потолок", "Добавить проём на потолок", -1, "", 0, false, false, true, true});
  catalogue.AddAction({"AddBalcon", K::Command, rooms, "Добавить балкон", "Добавить балкон", -1, "", 0, false, false, true, true});
}

// The tab's buttons (the main window adds its floor-plan editor after them), and two on the tab of
// insolation and daylight.
void AddRoomTab(TCommandCatalogue& catalogue) {
  catalogue.AddToolTab("TabSheet2", "Помещения", 20,
                       {ToolButton("Разрезать комнату", "CutRoom"), ToolButton("Слить комнаты", "SetRoomSplit"),
                        ToolButton("Добавить проём", "AddWindow"), ToolButton("Сдвинуть стену", "SetRoomWallShift", false),
                        ToolButton("Сдвинуть узел", "SetRoomVertexEdit"),
                        ToolButton("Добавить проём на потолок", "AddFloorGap"), ToolButton("Добавить комнату", "AddRoom"),
                        ToolButton("Добавить дверь", "AddDoor")});
  // The daylight point's move and the balcony sit on the tab of insolation and daylight.
  catalogue.AddToolButton("TabSheet7", 50, ToolButton("Сдвиг расчётной точки КЕО", "SetMoveCalcPoint"));
  catalogue.AddToolButton("TabSheet7", 70, ToolButton("Добавить балкон", "AddBalcon"));
}

TMirrorWnd* ActiveView(ICommandContext& context) {
  return ActiveMirror(*context.CommandWorld());
}

// The room modes that reshape what is drawn: the operation from its start, the mode's cursor on a
// scene window's viewer, and the view takes the keyboard.
TCommandHandler RoomMode(TWorldOperations operation, TViewCursor viewerCursor) {
  return WhenWorldOpen([operation, viewerCursor](ICommandContext& context) {
    TMirrorWnd* view = ActiveView(context);
    if (view == nullptr) return;
    IViewCommands& commands = ViewCommandsOf(*view);
    Begin(*view, operation);
    if (IsScene(*view)) {
      commands.SetViewerCursor(viewerCursor);
      commands.RefreshView();
    }
    commands.FocusView();
  });
}

// "Добавить проём на потолок": the points drawn before are dropped.
void AddFloorGap(ICommandContext& context) {
  TMirrorWnd* view = ActiveView(context);
  if (view == nullptr) return;
  view->WndTempPoints.clear();
  viewmodes::ScenePattern(*view, W::wAddFloorGap);
}

void SetMoveCalcPoint(ICommandContext& context) {
  if (TMirrorWnd* view = ActiveView(context)) viewmodes::StartDrag(*view, W::wMoveCalcPoint, C::crMultiDrag);
}

// "Разрезать комнату": a floor-plan editor draws the cut as a polyline; a scene cuts on a wall.
void CutRoom(ICommandContext& context) {
  TMirrorWnd* view = ActiveView(context);
  if (view == nullptr) return;
  if (IsPlanEditor(*view)) {
    StartPlanLine(*view, W::wDrawPolyline);
    return;
  }
  if (!IsScene(*view)) return;
  IViewCommands& commands = ViewCommandsOf(*view);
  Begin(*view, W::wRoomEdit);
  commands.SetViewerCursor(C::crCross);
  commands.FocusView();
}

// "Добавить дверь": drawn on a floor-plan editor only.
void AddDoor(ICommandContext& context) {
  TMirrorWnd* view = ActiveView(context);
  if (view != nullptr && IsPlanEditor(*view)) StartPlanLine(*view, W::wDrawLine);
}

// Asks the size the world keeps for the next placements, offering the fallback when it keeps none;
// false when the answer is no number, and the kept size stays.
bool AskKeptSize(double& kept, double fallback, const std::string& caption, const std::string& prompt,
                 const std::string& pattern) {
  if (kept <= 0) kept = fallback;
  double value = 0;
  if (!AskPositive(caption, prompt, pattern, kept, value)) return false;
  kept = value;
  return true;
}

// "Добавить проём": a floor-plan editor draws it; a scene asks the width of the windows it puts.
void AddWindow(ICommandContext& context) {
  TWorld* world = context.CommandWorld();
  TMirrorWnd* view = ActiveMirror(*world);
  if (view == nullptr) return;
  if (IsPlanEditor(*view)) {
    StartPlanLine(*view, W::wDrawLine);
    return;
  }
  if (!IsScene(*view)) return;
  if (!AskKeptSize(world->Params.GlobalGapWidth, 2, "Добавление окна", "Введите ширину окна в метрах:", "0.###"))
    return;
  IViewCommands& commands = ViewCommandsOf(*view);
  Begin(*view, W::wGapEdit);
  commands.SetViewerCursor(C::crCross);
  commands.FocusView();
}

// "Добавить балкон": on a scene, for the selected storey, with the depth asked.
void AddBalcon(ICommandContext& context) {
  TWorld* world = context.CommandWorld();
  if (world->LastSelectedFloor == nullptr) {
    platform::ShowMessage(kSelectFloorFirst);
    return;
  }
  TMirrorWnd* view = ActiveMirror(*world);
  if (view == nullptr || !IsScene(*view)) return;
  if (!AskKeptSize(world->Params.GlobalBalconDepth, 1, "Добавление балкона",
                   "Введите величину выноса балкона в метрах:", "0.##"))
    return;
  IViewCommands& commands = ViewCommandsOf(*view);
  Begin(*view, W::wAddBalcon);
  commands.SetViewerCursor(C::crDefault);
  view->WndTempPoints.clear();
  view->HelpInt = -1;
  commands.FocusView();
}

// A new absorber of the selected room, numbered after those it has, with the first source.
void AddAbsorber(ICommandContext& context) {
  TWorld* world = context.CommandWorld();
  TRoom* room = world->LastSelectedRoom;
  if (room == nullptr) return;
  auto& absorbers = room->SoundProps.Absorbers;
  TSoundAbsorber absorber;
  absorber.Name = "Поглотитель " + std::to_string(absorbers.size() + 1);
  absorber.Count = 1;
  absorber.ASurface.fill(0);
  if (world->SoundCommander != nullptr) absorber.Source.SourceObj = world->SoundCommander->SourcesList.GetSource(0);
  absorber.Source.SourceID = 0;
  absorber.Source.SubSourceID = 0;
  absorbers.push_back(absorber);
  if (ISceneGuide* guide = SceneGuide()) guide->ReAddValuseList();
}

// The absorber's delete icon names its absorber by the sheet row it sits on.
void DeleteAbsorber(ICommandContext& context) {
  if (ISceneGuide* guide = SceneGuide()) DeleteAbsorberAt(*context.CommandWorld(), guide->ActiveRowTag());
}

void AddOppositeGap(ICommandContext& context) {
  auto* gap = dynamic_cast<TGap*>(context.CommandWorld()->LastSelected);
  if (gap == nullptr) return;
  TellEditOutcome(gap->MakeOppositeGap());
  context.ExecuteAction("RefreshGuide");
  context.ExecuteAction("RefreshBody");
}

void AddRoomHandlers(TCommandCatalogue& catalogue) {
  catalogue.AddHandler("AddRoom", viewmodes::SceneModeCommand(W::wAddRoom));
  catalogue.AddHandler("AddFloorGap", WhenWorldOpen(AddFloorGap));
  catalogue.AddHandler("SetRoomSplit", RoomMode(W::wRoomSplit, C::crDefault));
  catalogue.AddHandler("SetRoomVertexEdit", RoomMode(W::wRoomVertexEdit, C::crCross));
  catalogue.AddHandler("SetRoomWallShift", RoomMode(W::wRWShift, C::crRWShift));
  catalogue.AddHandler("SetMoveCalcPoint", WhenWorldOpen(SetMoveCalcPoint));
  catalogue.AddHandler("CutRoom", WhenWorldOpen(CutRoom));
  catalogue.AddHandler("AddDoor", WhenWorldOpen(AddDoor));
  catalogue.AddHandler("AddWindow", WhenWorldOpen(AddWindow));
  catalogue.AddHandler("AddBalcon", WhenWorldOpen(AddBalcon));
  catalogue.AddHandler("AddAbsorber", WhenWorldOpen(AddAbsorber));
  catalogue.AddHandler("DeleteAbsorber", WhenWorldOpen(DeleteAbsorber));
  catalogue.AddHandler("AddOppositeGap", WhenWorldOpen(AddOppositeGap));
}

}  // namespace

bool AskPositive(const std::string& caption, const std::string& prompt, const std::string& pattern,
                 double defaultValue, double& value) {
  std::string text = FormatFloat(pattern, defaultValue);
  // A cancelled box leaves the default text: the stored value stays and the mode is set.
  platform::InputQuery(caption, prompt, text);
  try {
    value = CheckedStrToFloat(text);
  } catch (const EConvertError&) {
    platform::ShowMessage(kBadNumber);
    return false;
  }
  return true;
}

void DeleteAbsorberAt(TWorld& world, int index) {
  TRoom* room = world.LastSelectedRoom;
  if (room == nullptr) return;
  auto& absorbers = room->SoundProps.Absorbers;
  // Only a row of the room's list names an absorber to delete.
  if (index < 0 || index >= static_cast<int>(absorbers.size())) return;
  if (!platform::AskYes("Вы уверены, что хотите удалить выбранный поглотитель?")) return;
  absorbers.erase(absorbers.begin() + index);
  if (ISceneGuide* guide = SceneGuide()) guide->ReAddValuseList();
}

void RegisterRoomCommands(TCommandCatalogue& catalogue) {
  AddRoomActions(catalogue);
  AddRoomTab(catalogue);
  AddRoomHandlers(catalogue);
}
