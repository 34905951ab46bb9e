// The main window's insolation commands that work in the active scene window: the insolation point
// of a window and the view out of it.

#include "app/main.h"
#include "factors/InsolationCommands.h"
#include "factors/InsolationLib.h"
#include "factors/ui/SelectInsolationDateDlg.h"
#include "platform/UserInteraction.h"
#include "views/kit/SceneShell.h"
#include "views/kit/ViewCommands.h"
#include "views/scene/SceneCamera.h"
#include "views/scene/SceneView.h"
#include "views/scene/SceneViewer.h"
#include "world/Architect.h"

namespace {

// The camera out of a window: a long lens.
constexpr float kWindowViewFocalLength = 180.0F;
// The third camera of a scene window looks out of windows.
constexpr int kWindowViewCamera = 2;

// Copies the components without scaling, so callers convert with PointToSceneXYZ first.
TVec3d SceneVector(const TXYZ& p) {
  return TVec3d{p.x, p.y, p.z};
}

}  // namespace

void TMainForm::AddGapInsolationExecute() {
  // No diagram is added while a calculation is running.
  if (ActiveWorld == nullptr || commands_.CalculationRunning()) return;
  TMeanSolarDiagramm* diagram = AddGapInsolation(*ActiveWorld);
  if (diagram == nullptr) return;
  // Without an active window the diagram has already been made, and only the view and tree updates
  // are skipped. A view that is not a scene window gets no diagram added but is still refreshed.
  TMirrorWnd* view = ActiveWorld->ActiveWnd;
  if (auto* scene = dynamic_cast<TSceneViewForm*>(view)) scene->AddSolarDiagrammToScene(diagram);
  if (ISceneGuide* guide = SceneGuide(); guide != nullptr && view != nullptr) guide->FillGuide(view);
  if (view != nullptr) ViewCommandsOf(*view).RefreshView();
}

void TMainForm::SetInsolationWindowViewExecute() {
  if (ActiveWorld == nullptr) return;
  // Both are needed: a selected diagram for the point to look from, and an active scene window for
  // the camera.
  auto* diagram = dynamic_cast<TMeanSolarDiagramm*>(ActiveWorld->LastSelected);
  auto* scene = dynamic_cast<TSceneViewForm*>(ActiveWorld->ActiveWnd);
  if (diagram == nullptr || scene == nullptr) return;
  const TXYZ target = InsolationWindowViewTarget(*diagram);
  // The switch comes before CurrentCamera is read, so the long lens and the new position go to the
  // window camera and not to the one in use until now.
  scene->SetCurrentCamera(kWindowViewCamera);
  TSceneCamera camera = scene->CurrentCamera();
  camera.SetFocalLength(kWindowViewFocalLength);
  // The target carries the camera: it moves first.
  if (TSceneNode* targetObject = camera.TargetObject())
    targetObject->SetAbsolutePosition(SceneVector(scene->PointToSceneXYZ(target)));
  camera.SetAbsolutePosition(SceneVector(scene->PointToSceneXYZ(diagram->SolarPoint)));
  camera.TransformationChanged();
  ActiveWorld->ReDrawMirrors();
}

TSelectInsolationDateDlgForm* TMainForm::InsolationDateDlg() {
  // Made on first use and kept for later calls; as its Qt parent, the main window deletes it.
  if (insolationDateDlg_ == nullptr) insolationDateDlg_ = new TSelectInsolationDateDlgForm(this);
  return insolationDateDlg_;
}

void TMainForm::OpenInsolationDateDlgExecute() {
  if (ActiveWorld == nullptr) return;
  TSelectInsolationDateDlgForm* dialog = InsolationDateDlg();
  // The dialog works on one diagram or on a whole manager, depending on the selection. If it turns
  // the object down, it is not opened.
  if (auto* diagram = dynamic_cast<TMeanSolarDiagramm*>(ActiveWorld->LastSelected)) {
    if (!dialog->SetCurDiagramm(diagram)) return;
  } else if (auto* manager = dynamic_cast<TInsolationManager*>(ActiveWorld->LastSelected)) {
    if (!dialog->SetCurManager(manager)) return;
  } else {
    return;
  }
  // Cancelling leaves the project's saved mark untouched and redraws nothing.
  if (dialog->exec() != QDialog::Accepted) return;
  ActiveWorld->Saved = false;
  ActiveWorld->ReDrawMirrors();
  ExecuteAction("RefreshGuide");
}

void TMainForm::SolarDiagrammToExcelExecute() {
  if (ActiveWorld == nullptr) return;
  // This exports the world's own diagram, whatever is selected.
  if (ActiveWorld->SolarDiagramm == nullptr) {
    platform::ShowMessage(kNoSunPathDiagram);
    return;
  }
  ActiveWorld->SolarDiagramm->SendToExcel();
}
