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

namespace {

// The modes that drag on the plan; a scene window shows the mode's own cursor.
void StartDrag(TMirrorWnd& view, TWorldOperations operation, TViewCursor viewerCursor) {
  Begin(view, operation);
  IViewCommands& commands = ViewCommandsOf(view);
  commands.SetViewCursor(C::crMultiDrag);
  if (IsScene(view)) commands.SetViewerCursor(viewerCursor);
}

}  // namespace

void TMainCommands::ScenePattern(TWorldOperations operation) {
  if (TMirrorWnd* view = View()) viewmodes::ScenePattern(*view, operation);
}

void TMainCommands::SetAddSound(const TCommandSender&) { ScenePattern(W::wAddSound); }
void TMainCommands::SetAddMicrof(const TCommandSender&) { ScenePattern(W::wAddMicrof); }
void TMainCommands::AddMicrofsLine(const TCommandSender&) { ScenePattern(W::wAddWallLine); }
void TMainCommands::AddRoom(const TCommandSender&) { ScenePattern(W::wAddRoom); }
void TMainCommands::AddDelonePoint(const TCommandSender&) { ScenePattern(W::wAddDelonePoint); }
void TMainCommands::SetAddVertDelone(const TCommandSender&) { ScenePattern(W::wAddVertDelone); }
void TMainCommands::AddNewNet(const TCommandSender&) { ScenePattern(W::wAddNet); }
void TMainCommands::AddSolarDiagramm(const TCommandSender&) { ScenePattern(W::wAddSolarDiagramm); }

void TMainCommands::SetAddHorDelone(const TCommandSender&) {
  if (TMirrorWnd* view = View()) viewmodes::HorizontalField(*view, false);
  ScenePattern(W::wAddHorDelone);
}

void TMainCommands::SetAdd3dDelone(const TCommandSender&) {
  if (TMirrorWnd* view = View()) viewmodes::HorizontalField(*view, true);
  ScenePattern(W::wAddHorDelone);
}

void TMainCommands::AddFloorGap(const TCommandSender&) {
  if (TMirrorWnd* view = View()) view->WndTempPoints.clear();
  ScenePattern(W::wAddFloorGap);
}

void TMainCommands::SetZeroPoint(const TCommandSender&) {
  platform::ShowMessage(kZeroPointHint);
  ScenePattern(W::wAddZeroPoint);
}

// The line and surface sources are drawn with the side panel open.
void TMainCommands::SourceDrawingMode(TWorldOperations operation) {
  TMirrorWnd* view = View();
  if (view == nullptr) return;
  IViewCommands& commands = ViewCommandsOf(*view);
  Begin(*view, operation);
  if (!IsScene(*view)) return;
  commands.ShowSidePanel(true);
  commands.FillSidePanel();
  commands.SetViewerCursor(C::crCross);
  commands.RefreshView();
}

void TMainCommands::SetAddLineSound(const TCommandSender&) { SourceDrawingMode(W::wAddLineSound); }
void TMainCommands::SetAddSurfaceSound(const TCommandSender&) { SourceDrawingMode(W::wAddSurfaceSound); }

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

void TMainCommands::DrawingMode(TWorldOperations operation, bool polygonPanel, bool toPlan) {
  TMirrorWnd* view = View();
  if (view == nullptr) return;
  IViewCommands& commands = ViewCommandsOf(*view);
  Begin(*view, operation);
  commands.SetViewCursor(C::crCross);
  World()->TempPoints.clear();
  if (toPlan && commands.MirrorKind() == TMirrorKind::RawView) commands.SwitchToPlan();
  if (IsScene(*view)) {
    commands.SetViewerCursor(C::crCross);
    if (polygonPanel) {
      commands.ShowSidePanel(true);
      commands.FillSidePanel();
    } else {
      commands.RefreshView();
    }
  }
  commands.FocusView();
}

void TMainCommands::SetPolyLine(const TCommandSender&) { DrawingMode(W::wDrawPolyline, true, true); }
void TMainCommands::SetPolygon(const TCommandSender&) { DrawingMode(W::wDrawPolygon, true, true); }
void TMainCommands::SetVertexEdit(const TCommandSender&) { DrawingMode(W::wVertexEdit, false, true); }
void TMainCommands::SetEdgeEdit(const TCommandSender&) { DrawingMode(W::wEdgeEdit, false, true); }
void TMainCommands::InsertEdge(const TCommandSender&) { DrawingMode(W::wEdgeInsert, false, false); }

void TMainCommands::SetFaceEdit(const TCommandSender&) {
  TWorld* world = World();
  TMirrorWnd* view = View();
  if (view == nullptr || world->LastSelectedBody == nullptr || world->LastSelectedBody->BodyTip != kBodyRelief) return;
  Begin(*view, W::wFaceEdit);
  IViewCommands& commands = ViewCommandsOf(*view);
  commands.SetViewCursor(C::crCross);
  if (IsScene(*view)) {
    commands.SetViewerCursor(C::crCross);
    commands.RefreshView();
  }
}

void TMainCommands::SetMeasureDistance(const TCommandSender&) {
  if (TMirrorWnd* view = View()) StartDrag(*view, W::wMeasureDistance, C::crMeasure);
}

void TMainCommands::SetMoveCalcPoint(const TCommandSender&) {
  if (TMirrorWnd* view = View()) StartDrag(*view, W::wMoveCalcPoint, C::crMultiDrag);
}

void TMainCommands::SetMoveSelectionExecute(const TCommandSender&) {
  TMirrorWnd* view = View();
  if (view == nullptr) return;
  IViewCommands& commands = ViewCommandsOf(*view);
  // The move starts at once: the selection follows the mouse from the first move.
  Begin(*view, W::wMoveSelection, TOperationState::osInProcess);
  commands.SetViewCursor(C::crMultiDrag);
  if (commands.MirrorKind() == TMirrorKind::RawView) commands.SwitchToPlan();
  if (IsScene(*view)) commands.SetViewerCursor(C::crMultiDrag);
}

void TMainCommands::SetSoundSelect(const TCommandSender&) {
  TMirrorWnd* view = View();
  if (view == nullptr) return;
  IViewCommands& commands = ViewCommandsOf(*view);
  Begin(*view, W::wSoundSelect);
  commands.SetViewCursor(C::crSound);
  commands.FocusView();
  if (IsScene(*view)) {
    commands.SetViewerCursor(C::crSound);
    commands.RefreshView();
  }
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
