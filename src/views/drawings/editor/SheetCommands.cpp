#include "views/drawings/editor/SheetCommands.h"

#include "core/Delone.h"
#include "daylight/DaylightResults.h"
#include "daylight/GapRays.h"
#include "factors/InsolationLib.h"
#include "noise/model/MicrofsGroup.h"
#include "platform/UserInteraction.h"
#include "views/drawings/editor/GDIPTests.h"
#include "views/kit/CommandCatalogue.h"
#include "world/Architect.h"
#include "world/bodies/Gap.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"

namespace {

// A new editor window, shown; the sheet is opened by the caller after showing.
TGDIPTestsForm* NewSheetWindow(ICommandContext& context) {
  auto* window = new TGDIPTestsForm(context.CommandWindow());
  window->setWindowFlag(Qt::Window);
  // The page is sized to the view: the window takes its size before the sheet is opened.
  window->show();
  return window;
}

// "Эскиз всего плана": the plan of the whole world.
void MakeLayout100Execute(ICommandContext& context) {
  TWorld* world = context.CommandWorld();
  if (world == nullptr) return;
  NewSheetWindow(context)->InitPlot(*world, world->BoundBox[0], world->BoundBox[1]);
}

// "Показать картинку фасада": the facade sheet of the selected point group on a facade.
void MakeFasadePlotExecute(ICommandContext& context) {
  TWorld* world = context.CommandWorld();
  if (world == nullptr) return;
  auto* group = dynamic_cast<TMicrofsGroup*>(world->LastSelected);
  if (group == nullptr) return;
  if (group->ParentWall == nullptr) {
    platform::ShowMessage("Эта группа не привязана к фасаду!");
    return;
  }
  NewSheetWindow(context)->InitPlot(*world, *group);
}

// The daylight plan and section sketches of the selected window.
void OpenKeoPlotsExecute(ICommandContext& context) {
  TWorld* world = context.CommandWorld();
  if (world == nullptr) return;
  auto* gap = dynamic_cast<TGap*>(world->LastSelected);
  if (gap == nullptr || gap->RoomWall == nullptr || gap->RoomWall->ParentRoom == nullptr) return;
  for (const TGapRays& rays : HorizCuts(*gap->RoomWall->ParentRoom)) {
    if (rays.Gap != gap) continue;
    NewSheetWindow(context)->InitPlot(*world, rays, true);
    NewSheetWindow(context)->InitPlot(*world, rays, false);
    return;
  }
}

// The sheet of the active field ("Макет для печати").
void PrintDeloneExecute(ICommandContext& context) {
  TWorld* world = context.CommandWorld();
  if (world == nullptr || world->ActiveDelone == nullptr) return;
  NewSheetWindow(context)->InitPlot(*world, world->ActiveDelone, true);
}

// The insolation sketch of the selected sun-path diagram, recast first.
void PrintSelectedSolarDiagramm(ICommandContext& context) {
  TWorld* world = context.CommandWorld();
  if (world == nullptr) return;
  auto* diagram = dynamic_cast<TMeanSolarDiagramm*>(world->LastSelected);
  if (diagram == nullptr) return;
  // The sketch shows the runs of a fresh cast.
  if (const std::string refusal = diagram->DoRayCast(); !refusal.empty()) platform::ShowMessage(refusal);
  NewSheetWindow(context)->InitPlot(*world, *diagram);
}

}  // namespace

void RegisterSheetCommands(TCommandCatalogue& catalogue) {
  using K = TActionKind;
  catalogue.AddAction({"MakeLayout100", K::Command, "Сцена", "Эскиз всего плана", "Эскиз всего плана", -1, "", 0, false, false, true, true});
  catalogue.AddAction({"MakeFasadePlot", K::Command, "Шум", "Показать картинку фасада", "Показать картинку фасада", -1, "", 0, false, false, true, true});
  catalogue.AddAction({"OpenKeoPlots", K::Command, "", "OpenKeoPlots", "", -1, "", 0, false, false, true, true});
  catalogue.AddAction({"OpenSolarDiagrammPrint", K::Command, "Инсоляция", "Схема помещения", "Схема помещения", -1, "", 0, false, false, true, true});
  catalogue.AddHandler("MakeLayout100", MakeLayout100Execute);
  catalogue.AddHandler("MakeFasadePlot", MakeFasadePlotExecute);
  catalogue.AddHandler("OpenKeoPlots", OpenKeoPlotsExecute);
  catalogue.AddToolButton("TabSheet7", 60, ToolButton("Эскизы КЕО проёма", "OpenKeoPlots"));
  // "Схема помещения": the same sketch from the menu.
  catalogue.AddHandler("OpenSolarDiagrammPrint", PrintSelectedSolarDiagramm);
  // Without an action of their own: the buttons of property sheet rows run them.
  catalogue.AddHandler("PrintDelone", PrintDeloneExecute);
  catalogue.AddHandler("PrintSelectedSolarDiagramm", PrintSelectedSolarDiagramm);
}
