/*
 * Puts the pollution, antenna field and risk commands into the program's command catalogue and
 * carries out those that need more than a scene mode. RegisterFactorsCommands runs five steps that
 * add actions, tool tabs, window makers and handlers. These pieces are tied together only by text
 * names and window keys, so a name changed in one step must be changed in the others. Handlers
 * keep no state of their own: each asks the command context for the current world or window when
 * it runs. The two longer handlers, AddIngredient and AntennaFileOpen, work on the object last
 * selected in the world.
 */
#include "factors/ui/FactorsCommands.h"

#include <QDialog>

#include "factors/EMILib.h"
#include "factors/ONDLib.h"
#include "factors/ui/ChangeIngredientDlg.h"
#include "factors/ui/OND86Tests.h"
#include "factors/ui/RiskFormUnit.h"
#include "platform/UserInteraction.h"
#include "views/kit/CommandCatalogue.h"
#include "views/kit/ViewModes.h"
#include "world/Architect.h"

namespace {

// The first field of each record is the name by which the tool buttons, the menu entry and the
// handlers below refer to the action. Each of the twelve names gets exactly one handler, three in
// AddFactorsHandlers and nine in AddFactorsModes.
void AddFactorsActions(TCommandCatalogue& catalogue) {
  using K = TActionKind;
  catalogue.AddAction({"OpenRiskForm", K::Command, "Вид", "Риски", "", 64, "", 0, false, false, true, true});
  catalogue.AddAction({"OpenONDTests", K::Command, "ОНД86", "Открыть форму тестов", "Открыть форму тестов", -1, "", 0, false, false, true, true});
  catalogue.AddAction({"AddIngredient", K::Command, "ОНД86", "AddIngredient", "Добавить вещество", -1, "", 0, false, false, true, true});
  catalogue.AddAction({"AddPointONDSource", K::Command, "ОНД86", "Добавить источник загрязнения", "Добавить источник загрязнения", -1, "", 0, false, false, true, true});
  catalogue.AddAction({"AddONDCalcPoint", K::Command, "ОНД86", "Добавить расчётную точку", "Добавить расчётную точку", -1, "", 0, false, false, true, true});
  catalogue.AddAction({"SetAddHorONDDelone", K::Command, "ОНД86", "SetAddHorONDDelone", "Построить карту распространения", -1, "", 0, false, false, true, true});
  catalogue.AddAction({"SetAddVertONDDelone", K::Command, "ОНД86", "SetAddVertONDDelone", "Высотный разрез распространения", -1, "", 0, false, false, true, true});
  catalogue.AddAction({"AddAntenna", K::Command, "ЭМИ", "Добавить антенну", "Добавить антенну", -1, "", 0, false, false, true, true});
  catalogue.AddAction({"AddEmiCalcPoint", K::Command, "ЭМИ", "Добавить расчётную точку", "Добавить расчётную точку", -1, "", 0, false, false, true, true});
  catalogue.AddAction({"AntennaFileOpen", K::Command, "ЭМИ", "Загрузить диаграмму направленности", "Загрузить диаграмму направленности", -1, "", 0, false, false, true, true});
  catalogue.AddAction({"SetAddHorEmiDelone", K::Command, "ЭМИ", "Рассчитать поле", "Рассчитать поле", -1, "", 0, false, false, true, true});
  catalogue.AddAction({"SetAddVertEmiDelone", K::Command, "ЭМИ", "Рассчитать вертикальный разрез", "Рассчитать вертикальный разрез", -1, "", 0, false, false, true, true});
  // Of these actions only the risk window gets a menu entry here.
  catalogue.AddMenuEntry("Вид", 110, MenuEntry("OpenRiskForm", 64));
}

// Each button pairs its caption with an action name, which must be spelled as in
// AddFactorsActions. AddIngredient and AntennaFileOpen get no button on these two tabs.
void AddFactorsTabs(TCommandCatalogue& catalogue) {
  catalogue.AddToolTab("TabSheet5", "ОНД-86", 50,
                       {ToolButton("Открыть форму тестов", "OpenONDTests"),
                        ToolButton("Добавить расчётную точку", "AddONDCalcPoint"),
                        ToolButton("Добавить источник загрязнения", "AddPointONDSource"),
                        ToolButton("Построить карту распространения", "SetAddHorONDDelone"),
                        ToolButton("Высотный разрез распространения", "SetAddVertONDDelone")});
  catalogue.AddToolTab("TabSheet6", "ЭМИ", 60,
                       {ToolButton("Добавить антенну", "AddAntenna"),
                        ToolButton("Добавить расчётную точку", "AddEmiCalcPoint"),
                        ToolButton("Рассчитать вертикальный разрез", "SetAddVertEmiDelone"),
                        ToolButton("Рассчитать поле", "SetAddHorEmiDelone")});
}

// Shows the window and brings it to the front.
void ShowKept(QWidget* window) {
  window->show();
  // show() changes nothing for a window that is already visible, so a window hidden behind others
  // comes forward only through this call.
  window->raise();
}

// Registers how each window is built, under the key that the handlers later ask for. Nothing is
// constructed here; the lambdas run when a window is wanted.
void AddFactorsWindows(TCommandCatalogue& catalogue) {
  catalogue.AddWindowMaker(kRiskWindow, [](ICommandContext& context, QWidget* parent) {
    // The form gets a function instead of a world pointer, so it sees whichever world is current
    // at each call. The lambda holds the context by reference, so the context must outlive the
    // window.
    auto* window = new TRiskForm([&context] { return context.CommandWorld(); }, parent);
    // A plain widget with a parent is drawn inside that parent; the Window flag makes it a
    // separate window while the parent still owns it.
    window->setWindowFlag(Qt::Window);
    return window;
  });
  catalogue.AddWindowMaker(kOND86TestsWindow, [](ICommandContext&, QWidget* parent) {
    auto* window = new TOND86TestsForm(parent);
    window->setWindowFlag(Qt::Window);
    return window;
  });
  // No flag is needed here, since a QDialog is a top-level window even with a parent.
  catalogue.AddWindowMaker(kIngredientDialog,
                           [](ICommandContext&, QWidget* parent) { return new TChangeIngredientDlgForm(parent); });
}

// "AddIngredient": a substance chosen in the dialog joins the selected stack.
void AddIngredient(ICommandContext& context) {
  TWorld* world = context.CommandWorld();
  if (world == nullptr) return;
  // The cast gives null both when nothing is selected and when the selection is another kind of
  // object, so one check covers the two cases.
  auto* source = dynamic_cast<TPointONDSource*>(world->LastSelected);
  if (source == nullptr) return;
  auto* dialog = KeptWindowAs<TChangeIngredientDlgForm>(context, kIngredientDialog);
  // The list must be filled before the dialog is run. When SetSouce refuses the source, the short
  // circuit skips exec(), so no modal loop starts with an empty or outdated list.
  if (!dialog->SetSouce(source) || dialog->exec() != QDialog::Accepted) return;
  // The world may have let go of the source while the dialog was open.
  world = context.CommandWorld();
  // Only the addresses are compared; the source is not dereferenced until it has proved to be the
  // current selection still.
  if (world == nullptr || world->LastSelected != source) return;
  world->ONDManager->AddIngredientToSource(source, dialog->SelectedIng);
  // Reached only after a substance was handed over; a cancelled dialog leaves the guide as it is.
  context.ExecuteAction("RefreshGuide");
}

// "Загрузить диаграмму направленности": a pattern file read into the selected antenna; a refused
// file is told with its reason.
void AntennaFileOpen(ICommandContext& context) {
  platform::FileNameQuestion question;
  question.kind = platform::FileNameQuestion::Kind::Open;
  // Caption and patterns alternate, separated by bars. Both spellings of the extension are listed
  // for file systems that tell upper from lower case.
  question.filter = "Диаграмма направленности MSI|*.msi;*.MSI|Все файлы|*";
  question.defaultExt = ".msi";
  const std::optional<std::string> file = platform::AskFileName(question);
  // An empty result means the question was cancelled, and nothing is changed or told.
  if (!file) return;
  // The world is fetched after the file question has closed, so no pointer taken earlier has to
  // survive the time it was open. The selection is therefore the one in force at that moment.
  TWorld* world = context.CommandWorld();
  auto* antenna = world != nullptr ? dynamic_cast<TPointAntenna*>(world->LastSelected) : nullptr;
  if (antenna == nullptr) return;
  std::string why;
  // The reason comes back through why and is shown with the file name. Returning here also keeps a
  // refused file from marking the project as unsaved.
  if (!antenna->LoadPatternFile(*file, why)) {
    platform::ShowMessage("Не удалось загрузить диаграмму направленности из файла " + *file + ":\n\r" + why);
    return;
  }
  // The pattern is kept in the project.
  world->Saved = false;
}

// Ties the action names to world operations. Eight commands only need an operation code and take a
// ready-made handler from viewmodes; the two horizontal fields go through HorizontalFieldCommand
// instead of SceneModeCommand.
void AddFactorsModes(TCommandCatalogue& catalogue) {
  using W = TWorldOperations;
  catalogue.AddHandler("AddPointONDSource", viewmodes::SceneModeCommand(W::wAddONDPointSource));
  catalogue.AddHandler("AddONDCalcPoint", viewmodes::SceneModeCommand(W::wAddONDCalcPoint));
  catalogue.AddHandler("SetAddVertONDDelone", viewmodes::SceneModeCommand(W::wAddVertONDDelone));
  catalogue.AddHandler("SetAddHorONDDelone", viewmodes::HorizontalFieldCommand(W::wAddHorONDDelone, false));
  catalogue.AddHandler("AddAntenna", viewmodes::SceneModeCommand(W::wAddAntenna));
  catalogue.AddHandler("AddEmiCalcPoint", viewmodes::SceneModeCommand(W::wAddEmiCalcPoint));
  catalogue.AddHandler("SetAddVertEmiDelone", viewmodes::SceneModeCommand(W::wAddVertEmiDelone));
  catalogue.AddHandler("SetAddHorEmiDelone", viewmodes::HorizontalFieldCommand(W::wAddHorEmiDelone, false));
  // The pattern file is the one command here with its own function. AntennaFileOpen still checks
  // the world for null itself, because it asks for it only after the file question.
  catalogue.AddHandler("AntennaFileOpen", WhenWorldOpen(AntennaFileOpen));
}

void AddFactorsHandlers(TCommandCatalogue& catalogue) {
  // The window is looked up by key at each run, not at registration, so the key must be the one
  // its maker was added under in AddFactorsWindows.
  catalogue.AddHandler("OpenRiskForm", [](ICommandContext& context) { ShowKept(context.KeptWindow(kRiskWindow)); });
  catalogue.AddHandler("OpenONDTests",
                       [](ICommandContext& context) { ShowKept(context.KeptWindow(kOND86TestsWindow)); });
  catalogue.AddHandler("AddIngredient", AddIngredient);
}

}  // namespace

// The single entry point: all five steps must run on the same catalogue, since the actions,
// buttons, makers and handlers find each other there by name.
void RegisterFactorsCommands(TCommandCatalogue& catalogue) {
  AddFactorsActions(catalogue);
  AddFactorsTabs(catalogue);
  AddFactorsWindows(catalogue);
  AddFactorsHandlers(catalogue);
  AddFactorsModes(catalogue);
}
