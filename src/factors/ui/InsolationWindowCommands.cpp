#include "factors/ui/InsolationWindowCommands.h"

#include <QDialog>

#include "factors/InsolationCommands.h"
#include "factors/InsolationLib.h"
#include "factors/ui/SelectInsolationDateDlg.h"
#include "noise/model/ExcelReport.h"
#include "platform/UserInteraction.h"
#include "views/kit/CommandCatalogue.h"
#include "views/kit/MirrorWnd.h"
#include "views/kit/ReportTelling.h"
#include "views/kit/SceneShell.h"
#include "views/kit/ViewCommands.h"
#include "views/kit/ViewModes.h"
#include "views/scene/SceneCamera.h"
#include "views/scene/SceneView.h"
#include "views/scene/SceneViewer.h"
#include "world/Architect.h"

namespace {

// The camera out of a window: a long lens.
constexpr float kWindowViewFocalLength = 180.0F;
// The third camera of a scene window looks out of windows.
constexpr int kWindowViewCamera = 2;

TVec3d SceneVector(const TXYZ& p) {
  return TVec3d{p.x, p.y, p.z};
}

// The insolation point of the selected window, shown in the active scene window.
void AddGapInsolationExecute(ICommandContext& context) {
  TWorld* world = context.CommandWorld();
  if (world == nullptr) return;
  if (const std::string refusal = GapInsolationRefusal(*world); !refusal.empty()) {
    platform::ShowMessage(refusal);
    return;
  }
  TMeanSolarDiagramm* diagram = AddGapInsolation(*world);
  if (diagram == nullptr) return;
  TMirrorWnd* view = ActiveMirror(*world);
  if (auto* scene = dynamic_cast<TSceneViewForm*>(view)) scene->AddSolarDiagrammToScene(diagram);
  if (ISceneGuide* guide = SceneGuide(); guide != nullptr && view != nullptr) guide->FillGuide(view);
  if (view != nullptr) ViewCommandsOf(*view).RefreshView();
}

// The active scene window looks out of the window of the selected insolation point.
void SetInsolationWindowViewExecute(ICommandContext& context) {
  TWorld* world = context.CommandWorld();
  if (world == nullptr) return;
  auto* diagram = dynamic_cast<TMeanSolarDiagramm*>(world->LastSelected);
  auto* scene = dynamic_cast<TSceneViewForm*>(world->ActiveWnd);
  if (diagram == nullptr || scene == nullptr) return;
  const TXYZ target = InsolationWindowViewTarget(*diagram);
  scene->SetCurrentCamera(kWindowViewCamera);
  TSceneCamera camera = scene->CurrentCamera();
  camera.SetFocalLength(kWindowViewFocalLength);
  // The target carries the camera: it moves first.
  if (TSceneNode* targetObject = camera.TargetObject())
    targetObject->SetAbsolutePosition(SceneVector(scene->PointToSceneXYZ(target)));
  camera.SetAbsolutePosition(SceneVector(scene->PointToSceneXYZ(diagram->SolarPoint)));
  camera.TransformationChanged();
  world->ReDrawMirrors();
}

// "Дата расчёта": the calculation-date dialog on the selected insolation point or on the
// insolation manager, modally, then the tree refilled; nothing for another selection.
void OpenInsolationDateDlgExecute(ICommandContext& context) {
  TWorld* world = context.CommandWorld();
  if (world == nullptr) return;
  auto* dialog = KeptWindowAs<TSelectInsolationDateDlgForm>(context, kInsolationDateDialog);
  if (auto* diagram = dynamic_cast<TMeanSolarDiagramm*>(world->LastSelected)) {
    if (!dialog->SetCurDiagramm(diagram)) return;
  } else if (auto* manager = dynamic_cast<TInsolationManager*>(world->LastSelected)) {
    if (!dialog->SetCurManager(manager)) return;
  } else {
    return;
  }
  if (dialog->exec() != QDialog::Accepted) return;
  world->Saved = false;
  world->ReDrawMirrors();
  context.ExecuteAction("RefreshGuide");
}

// "Отчёт по солнечной диаграмме": the tick table of the site's sun-path diagram; without one
// kNoSunPathDiagram is told.
void SolarDiagrammToExcelExecute(ICommandContext& context) {
  TWorld* world = context.CommandWorld();
  if (world == nullptr) return;
  if (world->SolarDiagramm == nullptr) {
    platform::ShowMessage(kNoSunPathDiagram);
    return;
  }
  TellReport(world->SolarDiagramm->SendToExcel());
}

// "Пересчитать": the selected insolation point cast afresh and the active world repainted.
void DoRayCastSolarDiagramm(ICommandContext& context) {
  auto* diagram = dynamic_cast<TMeanSolarDiagramm*>(context.CommandWorld()->LastSelected);
  if (diagram == nullptr) return;
  if (const std::string refusal = diagram->DoRayCast(); !refusal.empty()) platform::ShowMessage(refusal);
  context.ExecuteAction("RepaintCurWorld");
}

void AddInsolationPointActions(TCommandCatalogue& catalogue) {
  using K = TActionKind;
  catalogue.AddAction({"AddSolarDiagramm", K::Command, "Инсоляция", "Добавить точку инсоляции", "Добавить точку инсоляции", -1, "", 1, false, false, true, true});
  catalogue.AddAction({"SendSolarDiagrammToExcel", K::Command, "Инсоляция", "Отчет в Excel", "Отчет в Excel", -1, "", 0, false, false, true, true});
  catalogue.AddAction({"DoRayCastSolarDiagramm", K::Command, "Инсоляция", "Пересчитать", "Пересчитать", -1, "", 0, false, false, true, true});
  catalogue.AddHandler("AddSolarDiagramm", viewmodes::SceneModeCommand(TWorldOperations::wAddSolarDiagramm));
  catalogue.AddHandler("DoRayCastSolarDiagramm", WhenWorldOpen(DoRayCastSolarDiagramm));
  // The protocol reads the model only: it is written while a calculation runs, too.
  catalogue.AddHandler("SendSolarDiagrammToExcel", WhenWorldOpen([](ICommandContext& context) {
                         TellReport(SendSolarDiagrammToExcel(*context.CommandWorld()));
                       }));
}

// "Солнечная диаграмма участка": the site's sun-path diagram made afresh, drawn in the scene
// windows and listed in the object tree.
void SolarDiagramm(ICommandContext& context) {
  TWorld* world = context.CommandWorld();
  InitSolarDiagramm(*world);
  world->ReDrawMirrors();
  context.ExecuteAction("RefreshGuide");
}

// The tab «Инсоляция и КЕО»: the insolation's buttons; the drawing export, the daylight point, the
// daylight sketches and the balcony put theirs in between.
void AddInsolationTab(TCommandCatalogue& catalogue) {
  using K = TActionKind;
  catalogue.AddAction({"SolarDiagramm", K::Command, "Действия", "Солнечная диаграмма участка", "Солнечная диаграмма участка", 79, "", 0, false, false, true, true});
  catalogue.AddMenuEntry("Редактор", 90, MenuEntry("SolarDiagramm", 79));
  catalogue.AddHandler("SolarDiagramm", WhenWorldOpen(SolarDiagramm));
  catalogue.AddToolTab("TabSheet7", "Инсоляция и КЕО", 70);
  catalogue.AddToolButton("TabSheet7", 10, ToolButton("Добавить точку инсоляции на территории", "AddSolarDiagramm"));
  catalogue.AddToolButton("TabSheet7", 20, ToolButton("Добавить точку инсоляции для проёма", "AddGapInsolation"));
  catalogue.AddToolButton("TabSheet7", 30, ToolButton("Вид из окна", "SetInsolationWindowView"));
  catalogue.AddToolButton("TabSheet7", 80, ToolButton("Солнечная диаграмма участка", "SolarDiagramm"));
  catalogue.AddToolButton("TabSheet7", 90, ToolButton("Отчёт по солнечной диаграмме", kSunPathReportButton));
}

}  // namespace

void RegisterInsolationWindowCommands(TCommandCatalogue& catalogue) {
  using K = TActionKind;
  catalogue.AddAction({"AddGapInsolation", K::Command, "Инсоляция", "Добавить точку инсоляции для проёма", "Добавить точку инсоляции для проёма", -1, "", 0, false, false, true, true});
  catalogue.AddAction({"SetInsolationWindowView", K::Command, "Инсоляция", "Вид из окна", "Вид из окна", -1, "", 0, false, false, true, true});
  catalogue.AddWindowMaker(kInsolationDateDialog, [](ICommandContext&, QWidget* parent) {
    return new TSelectInsolationDateDlgForm(parent);
  });
  catalogue.AddHandler("AddGapInsolation", AddGapInsolationExecute);
  catalogue.AddHandler("SetInsolationWindowView", SetInsolationWindowViewExecute);
  catalogue.AddHandler(kInsolationDateCommand, OpenInsolationDateDlgExecute);
  catalogue.AddHandler(kSunPathReportButton, SolarDiagrammToExcelExecute);
  AddInsolationPointActions(catalogue);
  AddInsolationTab(catalogue);
}
