// Commands over the world's geometry as a whole, linking, refreshing and the keyboard steps.

#include "app/MainCommands.h"
#include "core/Delone.h"
#include "noise/model/MicrofsGrid.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "platform/Feedback.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/kit/EditOutcomeMessages.h"
#include "views/kit/MirrorWnd.h"
#include "views/kit/SceneShell.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Wall.h"
#include "world/fields/WorldFields.h"
#include "world/selection/WorldSelection.h"

// Applies edits of the bounds, the relief, the links and the step sizes to the active world. A
// command typically takes the world, returns when the object it needs is absent, calls the model,
// then reports the outcome or refreshes the windows and the object tree. World() is used here
// without a null test, because Execute refuses these commands while no world is active. The link
// commands only put a scene window into a mode and leave the rest to its later clicks. The step
// commands share AskStep, which writes straight into the host's values.
void TMainCommands::ChangeBounds(const TCommandSender&) {
  TWorld* world = World();
  const auto& box = world->BoundBox;
  ICommandHost::TBoundsAnswer bounds;
  // The x pair goes first and then the y pair, so corners 0 and 1 of the box alternate. A false
  // answer leaves the bounds as they were.
  if (!host_.AskPlanBounds(FormatFloat("0.00", box[0].x), FormatFloat("0.00", box[1].x),
                           FormatFloat("0.00", box[0].y), FormatFloat("0.00", box[1].y), bounds))
    return;
  // Only the plan extent is asked for, so both corners are passed with z = 0.
  TellEditOutcome(world->ChangeBounds(TXYZ{bounds.xMin, bounds.yMin, 0}, TXYZ{bounds.xMax, bounds.yMax, 0}));
}

void TMainCommands::DoArrangeBodyes(const TCommandSender&) { World()->ArrangeAllBodyes(); }

void TMainCommands::DoSimpleRelief(const TCommandSender&) {
  TWorld* world = World();
  if (!platform::AskYes("Вернуться к рельефу по умолчанию?")) return;
  world->UpdateReliefToSimple();
  // The windows are rebuilt after the relief has been replaced, so they pick up the new geometry.
  world->ReBuildMirrors();
  world->Saved = false;
}

void TMainCommands::AddBodyesToRelief(const TCommandSender&) { World()->AddBodyesToRelief(); }

void TMainCommands::CheckTopology(const TCommandSender&) {
  TWorld* world = World();
  if (!world->Params.CheckTopology) return;
  // The feedback object must live until MakeTopology returns, since the model reports to it during
  // the work.
  platform::PersonFeedback person(kTopologyWork);
  world->MakeTopology(person);
}

void TMainCommands::SimplifyVerts(const TCommandSender&) {
  TWorld* world = World();
  std::string text = "0.1";
  if (!platform::InputQuery("Сглаживание рельефа", "Введите диапазон сглаживания в метрах", text)) return;
  if (world->Relief == nullptr) return;
  // The busy cursor starts only after the question is answered and lasts to the end of the scope,
  // so it covers the simplification and the rebuilding.
  platform::ScopedBusyCursor busy;
  TellEditOutcome(world->Relief->SimplifyVerts(SafeStrToFloat(text)));
  world->ReBuildMirrors();
}

void TMainCommands::FlipRibs(const TCommandSender&) {
  TWorld* world = World();
  if (world->Relief == nullptr) return;
  world->Relief->FlipRibs();
  platform::ShowMessage("flip done");
}

void TMainCommands::FlipAllDelone(const TCommandSender&) {
  TWorld* world = World();
  TDelone* field = world->ActiveDelone;
  if (field == nullptr) return;
  platform::ScopedBusyCursor busy;
  // The flips come before MakeIsolines, so the isolines are taken from the final triangulation.
  // The active window, if there is one, is repainted in between.
  field->OptimizeByFlips();
  if (world->ActiveWnd != nullptr) world->ActiveWnd->RepaintMirror();
  field->MakeIsolines();
  RefreshDelone(*world);
}

void TMainCommands::UndoBodyAddPolygon(const TCommandSender&) {
  TWorld* world = World();
  TBody* relief = world->Relief;
  // A missing relief and an empty history get the same message. The test also guarantees that
  // UndoLastBodyGeometry has a step to take back.
  if (relief == nullptr || relief->BodyGeometryHistory.empty()) {
    platform::ShowMessage(kNothingToUndo);
    return;
  }
  relief->UndoLastBodyGeometry();
  if (ISceneGuide* guide = SceneGuide()) guide->ReAddValuseList();
  world->Saved = false;
}

void TMainCommands::UndoFloorGeometry(const TCommandSender&) {
  TFloor* floor = World()->LastSelectedFloor;
  // Without a selected storey the command ends silently; the message is kept for a storey whose
  // history is empty.
  if (floor == nullptr) return;
  if (floor->FloorGeometryHistory.empty()) {
    platform::ShowMessage(kNothingToUndo);
    return;
  }
  TellEditOutcome(floor->UndoLastFloorGeometry());
  if (ISceneGuide* guide = SceneGuide()) {
    // The tree is refilled for the window it already serves, SenderWnd, and not for the active one
    // as in RefreshGuide.
    guide->FillGuide(guide->SenderWnd());
    guide->ReAddValuseList();
  }
}

namespace {

// The link mode on a scene window: the view links the object to the building clicked.
void StartLink(TWorld& world, bool soundsOnly) {
  TWorldBasis* selected = world.LastSelected;
  // A sound source can be linked in both modes, a body or a TMicrofObj only when soundsOnly is
  // false. With a body selected, LinkObjects therefore starts the mode and LinkSoundObj does
  // nothing. A null selection fails every cast.
  const bool linkable = dynamic_cast<TSoundObj*>(selected) != nullptr ||
                        (!soundsOnly && (dynamic_cast<TBody*>(selected) != nullptr ||
                                         dynamic_cast<TMicrofObj*>(selected) != nullptr));
  TMirrorWnd* view = ActiveMirror(world);
  // The null test must stay ahead of ViewCommandsOf, which takes the dereferenced view.
  if (!linkable || view == nullptr || ViewCommandsOf(*view).MirrorKind() != TMirrorKind::SceneWindow) return;
  // The operation and its state are set together: osBegin marks a link that has not had its first
  // step yet. SetPointer is the command that puts the view back to the default operation.
  view->ActiveOperation = TWorldOperations::wLink;
  view->OperationState = TOperationState::osBegin;
  IViewCommands& commands = ViewCommandsOf(*view);
  commands.SetViewCursor(TViewCursor::crCross);
  commands.SetViewerCursor(TViewCursor::crCross);
  commands.FocusView();
}

}  // namespace

void TMainCommands::LinkObjects(const TCommandSender&) { StartLink(*World(), false); }
void TMainCommands::LinkSoundObj(const TCommandSender&) { StartLink(*World(), true); }

void TMainCommands::UnLinkObjects(const TCommandSender& sender) {
  TWorldBasis* selected = World()->LastSelected;
  // With nothing selected each cast gives null, so no branch runs.
  if (auto* body = dynamic_cast<TBody*>(selected)) {
    body->UnLink();
    // The property sheet is refilled only when the command came from the inspector; refillSheet is
    // not called for other senders.
    if (sender.FromInspector()) sender.refillSheet();
  } else if (auto* sound = dynamic_cast<TSoundObj*>(selected)) {
    sound->UnLink();
  } else if (auto* point = dynamic_cast<TMicrofObj*>(selected)) {
    point->UnLink();
  }
}

void TMainCommands::ClearSelection(const TCommandSender&) {
  // The buffer is emptied before the redraw, so the windows are drawn without the old selection.
  ClearSelectionBuffer(*World());
  World()->ReDrawMirrors();
  // The object tree no longer shows the objects as selected.
  if (ISceneGuide* guide = SceneGuide(); guide != nullptr && World()->ActiveWnd != nullptr)
    guide->ExpandGuide(ActiveMirror(*World()));
}

void TMainCommands::ClearDistances(const TCommandSender&) {
  World()->ClearDistances();
  World()->ReDrawMirrors();
}

void TMainCommands::RefreshGuide(const TCommandSender&) {
  if (ISceneGuide* guide = SceneGuide()) guide->FillGuide(ActiveMirror(*World()));
}

void TMainCommands::Action3(const TCommandSender&) {
  if (TBody* relief = World()->Relief) relief->MarkBadFaces();
}

void TMainCommands::Action4(const TCommandSender&) {
  TWorld* world = World();
  if (world->Relief == nullptr) return;
  int kills = 0;
  // One counter goes through both passes, first with 0 and then with 1, and the message shows what
  // it holds at the end.
  world->Relief->KillBadFaces(kills, 0);
  world->Relief->KillBadFaces(kills, 1);
  world->ReBuildMirrors();
  platform::ShowMessage("BadFaces Killed: " + std::to_string(kills));
}

void TMainCommands::Action5(const TCommandSender&) {
  if (TBody* relief = World()->Relief) TellEditOutcome(relief->MarkBadRibs());
}

void TMainCommands::KillDuplicatedVerts(const TCommandSender&) {
  if (TBody* relief = World()->Relief) TellEditOutcome(relief->KillDuplicatedVerts());
}

void TMainCommands::SetMicrofsGrid(const TCommandSender&) {
  TWorld* world = World();
  if (auto* wall = dynamic_cast<TWall*>(world->LastSelected)) {
    // The world owns a single grid. An existing one is moved to the selected wall; a new one is
    // created only when there is none.
    if (world->MicrofsGrid != nullptr) {
      world->MicrofsGrid->SetWall(wall);
    } else {
      world->MicrofsGrid = std::make_unique<TMicrofsGrid>(wall);
    }
  }
  if (TMirrorWnd* view = ActiveMirror(*world)) ViewCommandsOf(*view).RefreshView();
}

// The step is a reference to the caller's value, so success changes it in place. The question
// starts with the current value, and cancelling leaves both the step and its display alone.
void TMainCommands::AskStep(const std::string& caption, const std::string& prompt, double& step) {
  std::string text = FloatToStr(step);
  if (!platform::InputQuery(caption, prompt, text)) return;
  try {
    // A conversion that throws does so before the assignment. With a step of 0.5 and unreadable
    // text, the step is still 0.5 and ShowSteps is not reached.
    step = CheckedStrToFloat(text);
  } catch (const EConvertError& error) {
    // The step stays; the conversion says what was wrong with the text.
    platform::ShowMessage(error.what());
    return;
  }
  host_.ShowSteps();
}

void TMainCommands::MainDeltaShiftBtnClick(const TCommandSender&) {
  AskStep("Шаг сдвига", "Введите новый шаг сдвига, м", host_.CommandSteps().MainDeltaShift);
}

void TMainCommands::MainAngleShiftBtnClick(const TCommandSender&) {
  AskStep("Угол поворота", "Введите новый угол поворота, °", host_.CommandSteps().MainAngleShift);
}
