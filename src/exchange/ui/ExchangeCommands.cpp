#include "exchange/ui/ExchangeCommands.h"

#include "exchange/ExcelImport.h"
#include "exchange/ui/ExcelImportForm.h"
#include "exchange/ui/ExportForm.h"
#include "platform/UserInteraction.h"
#include "views/kit/CommandCatalogue.h"

namespace {

// A new spreadsheet import window; none without an active project (told).
void ImportFromExcelExecute(ICommandContext& context) {
  if (context.CommandWorld() == nullptr) {
    platform::ShowMessage(kNoActiveProject);
    return;
  }
  // Every run opens a window of its own; it imports into the project active at its "Импорт".
  auto* window = new TExcelImportForm([&context] { return context.CommandWorld(); }, context.CommandWindow());
  window->show();
}

// "Экспорт": the export window bound to the active project among the open ones, shown when the
// binding takes it (another project must be open to export to).
void ExportToExecute(ICommandContext& context) {
  auto* window = KeptWindowAs<TExportForm>(context, kExportWindow);
  if (!window->SetCurWorld(context.CommandWorld(), context.OpenWorlds())) return;
  window->show();
  window->raise();
}

}  // namespace

void RegisterExchangeCommands(TCommandCatalogue& catalogue) {
  using K = TActionKind;
  catalogue.AddAction({"ImportFromExcel", K::Command, "Редактор", "Импорт из &Excel", "Импорт из Excel", 65, "", 0, false, false, true, true});
  catalogue.AddMenuEntry("Редактор", 110, MenuEntry("ImportFromExcel", 65));
  catalogue.AddHandler("ImportFromExcel", ImportFromExcelExecute);
  catalogue.AddAction({"ExportTo", K::Command, "Действия", "Экспорт", "Экспорт в другой проект", 71, "", 0, false, false, true, true});
  catalogue.AddMenuEntry("Файл", 60, MenuEntry("ExportTo", 71));
  catalogue.AddWindowMaker(kExportWindow, [](ICommandContext&, QWidget* parent) { return new TExportForm(parent); });
  // Also while a calculation runs: the export reads the project.
  catalogue.AddHandler("ExportTo", WhenWorldOpen(ExportToExecute));
}
