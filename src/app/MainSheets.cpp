// The main window's commands that open drawing sheets: the plan of the whole world, the facade
// of a point group, the daylight sketches of a window and the sheet of a calculated field. Each
// opens its own editor window, a view of the world, freed when closed.

#include "app/main.h"
#include "core/Delone.h"
#include "daylight/GapRays.h"
#include "factors/InsolationLib.h"
#include "noise/model/MicrofsGroup.h"
#include "platform/UserInteraction.h"
#include "views/drawings/editor/GDIPTests.h"
#include "world/Architect.h"
#include "world/bodies/Gap.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"

TGDIPTestsForm* TMainForm::NewSheetWindow() {
  auto* window = new TGDIPTestsForm(this);
  window->setWindowFlag(Qt::Window);
  // The page is sized to the view: the window takes its size before the sheet is opened.
  window->show();
  return window;
}

void TMainForm::MakeLayout100Execute() {
  if (ActiveWorld == nullptr) return;
  NewSheetWindow()->InitPlot(*ActiveWorld, ActiveWorld->BoundBox[0], ActiveWorld->BoundBox[1]);
}

void TMainForm::MakeFasadePlotExecute() {
  if (ActiveWorld == nullptr) return;
  auto* group = dynamic_cast<TMicrofsGroup*>(ActiveWorld->LastSelected);
  if (group == nullptr) return;
  if (group->ParentWall == nullptr) {
    platform::ShowMessage("Эта группа не привязана к фасаду!");
    return;
  }
  NewSheetWindow()->InitPlot(*ActiveWorld, *group);
}

void TMainForm::OpenKeoPlotsExecute() {
  if (ActiveWorld == nullptr) return;
  auto* gap = dynamic_cast<TGap*>(ActiveWorld->LastSelected);
  if (gap == nullptr || gap->RoomWall == nullptr || gap->RoomWall->ParentRoom == nullptr) return;
  for (const TGapRays& rays : gap->RoomWall->ParentRoom->HorizCuts) {
    if (rays.Gap != gap) continue;
    NewSheetWindow()->InitPlot(*ActiveWorld, rays, true);
    NewSheetWindow()->InitPlot(*ActiveWorld, rays, false);
    return;
  }
}

void TMainForm::PrintDeloneExecute() {
  if (ActiveWorld == nullptr || ActiveWorld->ActiveDelone == nullptr) return;
  NewSheetWindow()->InitPlot(*ActiveWorld, ActiveWorld->ActiveDelone, true);
}

void TMainForm::OpenSolarDiagrammPrintExecute() {
  if (ActiveWorld == nullptr || dynamic_cast<TMeanSolarDiagramm*>(ActiveWorld->LastSelected) == nullptr) return;
  PrintSelectedSolarDiagramm();
}

void TMainForm::PrintSelectedSolarDiagramm() {
  if (ActiveWorld == nullptr) return;
  auto* diagram = dynamic_cast<TMeanSolarDiagramm*>(ActiveWorld->LastSelected);
  if (diagram == nullptr) return;
  // The sketch shows the runs of a fresh cast.
  diagram->DoRayCast();
  NewSheetWindow()->InitPlot(*ActiveWorld, *diagram);
}
