#include "exchange/ui/ExchangeCommands.h"

#include "exchange/ExcelImport.h"
#include "exchange/ui/ExcelImportForm.h"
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

}  // namespace

void RegisterExchangeCommands(TCommandCatalogue& catalogue) {
  using K = TActionKind;
  catalogue.AddAction({"ImportFromExcel", K::Command, "Редактор", "Импорт из &Excel", "Импорт из Excel", 65, "", 0, false, false, true, true});
  catalogue.AddMenuEntry("Редактор", 110, MenuEntry("ImportFromExcel", 65));
  catalogue.AddHandler("ImportFromExcel", ImportFromExcelExecute);
}
