// Editing modes of the active view and the placements made at once.

#include "app/MainCommands.h"
#include "noise/model/AcousticProps.h"
#include "noise/model/SoundCommander.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/kit/SceneShell.h"
#include "views/kit/ViewModes.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Gap.h"
#include "world/bodies/Room.h"

using W = TWorldOperations;
using C = TViewCursor;
using viewmodes::Begin;
using viewmodes::IsPlanEditor;
using viewmodes::IsScene;
using viewmodes::StartPlanLine;

void TMainCommands::ScenePattern(TWorldOperations operation) {
  if (TMirrorWnd* view = View()) viewmodes::ScenePattern(*view, operation);
}

void TMainCommands::AddRoom(const TCommandSender&) { ScenePattern(W::wAddRoom); }
void TMainCommands::AddNewNet(const TCommandSender&) { ScenePattern(W::wAddNet); }

void TMainCommands::AddFloorGap(const TCommandSender&) {
  if (TMirrorWnd* view = View()) view->WndTempPoints.clear();
  ScenePattern(W::wAddFloorGap);
}

void TMainCommands::SetZeroPoint(const TCommandSender&) {
  platform::ShowMessage(kZeroPointHint);
  ScenePattern(W::wAddZeroPoint);
}

void TMainCommands::RoomMode(TWorldOperations operation, TViewCursor viewerCursor) {
  TMirrorWnd* view = View();
  if (view == nullptr) return;
  IViewCommands& commands = ViewCommandsOf(*view);
  Begin(*view, operation);
  if (IsScene(*view)) {
    commands.SetViewerCursor(viewerCursor);
    commands.RefreshView();
  }
  commands.FocusView();
}

void TMainCommands::SetRoomSplit(const TCommandSender&) { RoomMode(W::wRoomSplit, C::crDefault); }
void TMainCommands::SetRoomVertexEdit(const TCommandSender&) { RoomMode(W::wRoomVertexEdit, C::crCross); }
void TMainCommands::SetRoomWallShift(const TCommandSender&) { RoomMode(W::wRWShift, C::crRWShift); }

void TMainCommands::SetMoveCalcPoint(const TCommandSender&) {
  if (TMirrorWnd* view = View()) viewmodes::StartDrag(*view, W::wMoveCalcPoint, C::crMultiDrag);
}

void TMainCommands::ChangeWorldBoundsByRect(const TCommandSender&) {
  TMirrorWnd* view = View();
  if (view == nullptr) return;
  IViewCommands& commands = ViewCommandsOf(*view);
  platform::ShowMessage(kWorldRectHint);
  Begin(*view, W::wAddWorldRec);
  commands.SetViewCursor(C::crCross);
  if (IsScene(*view)) {
    commands.SetViewerCursor(C::crCross);
    host_.ExecuteAction("Set2DScene");
  }
  commands.FocusView();
}

void TMainCommands::CutRoom(const TCommandSender&) {
  TMirrorWnd* view = View();
  if (view == nullptr) return;
  IViewCommands& commands = ViewCommandsOf(*view);
  if (IsPlanEditor(*view)) {
    StartPlanLine(*view, W::wDrawPolyline);
    return;
  }
  if (!IsScene(*view)) return;
  Begin(*view, W::wRoomEdit);
  commands.SetViewerCursor(C::crCross);
  commands.FocusView();
}

void TMainCommands::AddDoor(const TCommandSender&) {
  TMirrorWnd* view = View();
  if (view != nullptr && IsPlanEditor(*view)) StartPlanLine(*view, W::wDrawLine);
}

bool TMainCommands::AskPositive(const std::string& caption, const std::string& prompt, const std::string& pattern,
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

void TMainCommands::AddWindow(const TCommandSender&) {
  TMirrorWnd* view = View();
  if (view == nullptr) return;
  IViewCommands& commands = ViewCommandsOf(*view);
  if (IsPlanEditor(*view)) {
    StartPlanLine(*view, W::wDrawLine);
    return;
  }
  if (!IsScene(*view)) return;
  double& width = World()->Params.GlobalGapWidth;
  if (width <= 0) width = 2;
  double value = 0;
  if (!AskPositive("Добавление окна", "Введите ширину окна в метрах:", "0.###", width, value)) return;
  width = value;
  Begin(*view, W::wGapEdit);
  commands.SetViewerCursor(C::crCross);
  commands.FocusView();
}

void TMainCommands::AddBalcon(const TCommandSender&) {
  TWorld* world = World();
  if (world->LastSelectedFloor == nullptr) {
    platform::ShowMessage(kSelectFloorFirst);
    return;
  }
  TMirrorWnd* view = View();
  if (view == nullptr || !IsScene(*view)) return;
  IViewCommands& commands = ViewCommandsOf(*view);
  double& depth = world->Params.GlobalBalconDepth;
  if (depth <= 0) depth = 1;
  double value = 0;
  if (!AskPositive("Добавление балкона", "Введите величину выноса балкона в метрах:", "0.##", depth, value)) return;
  depth = value;
  Begin(*view, W::wAddBalcon);
  commands.SetViewerCursor(C::crDefault);
  view->WndTempPoints.clear();
  view->HelpInt = -1;
  commands.FocusView();
}

void TMainCommands::SetPointer(const TCommandSender&) {
  host_.SetPointerButtonDown();
  TMirrorWnd* view = View();
  if (view == nullptr) return;
  IViewCommands& commands = ViewCommandsOf(*view);
  Begin(*view, W::wDefault, TOperationState::osInProcess);
  commands.SetViewCursor(C::crDefault);
  World()->TempPoints.clear();
  if (IsScene(*view)) {
    commands.SetViewerCursor(C::crDefault);
    view->WndTempPoints.clear();
    commands.ShowSidePanel(false);
    commands.UnlockScene();
  }
  commands.FocusView();
}

namespace {

void SelectCamera(TMirrorWnd* view, ICommandHost& host, bool is2D) {
  if (view == nullptr || !IsScene(*view)) return;
  ViewCommandsOf(*view).SelectCamera(is2D ? 1 : 0);
  host.SetCameraButtons(is2D);
}

}  // namespace

void TMainCommands::Set2DScene(const TCommandSender&) { SelectCamera(View(), host_, true); }
void TMainCommands::Set3DScene(const TCommandSender&) { SelectCamera(View(), host_, false); }

void TMainCommands::AddAbsorber(const TCommandSender&) {
  TWorld* world = World();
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

void TMainCommands::AddOppositeGap(const TCommandSender&) {
  TWorld* world = World();
  auto* gap = dynamic_cast<TGap*>(world->LastSelected);
  if (gap == nullptr) return;
  gap->MakeOppositeGap();
  host_.ExecuteAction("RefreshGuide");
  host_.ExecuteAction("RefreshBody");
}
