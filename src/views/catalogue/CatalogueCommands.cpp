#include "views/catalogue/CatalogueCommands.h"

#include "noise/model/DataModuleUnit.h"
#include "views/catalogue/Agregats.h"
#include "views/kit/CommandCatalogue.h"

namespace {

// The catalogue over the reference database; after it changed the database, the reference lists
// are read again by their command.
QWidget* MakeAgregatsWindow(ICommandContext& context, QWidget* parent) {
  if (SQLiteDM == nullptr) return nullptr;
  auto* window = new TAgregatsForm(SQLiteDM->Connection(), parent);
  window->setWindowFlag(Qt::Window);
  window->SetReloadDBLists([&context] { context.ExecuteAction("ReloadDBLists"); });
  return window;
}

void AgregatsShowExecute(ICommandContext& context) {
  if (auto* window = KeptWindowAs<TAgregatsForm>(context, kAgregatsWindow)) window->AgregatsShow();
}

}  // namespace

void RegisterCatalogueCommands(TCommandCatalogue& catalogue) {
  catalogue.AddAction({"AgregatsShow", TActionKind::Command, "Редактор", "Каталог", "Каталог оборудования", 9, "", 0, false, false, true, true});
  catalogue.AddMenuEntry("Редактор", 50, MenuEntry("AgregatsShow", 9));
  catalogue.AddWindowMaker(kAgregatsWindow, MakeAgregatsWindow);
  // Also without a project: the catalogue is the reference database's.
  catalogue.AddHandler("AgregatsShow", AgregatsShowExecute);
}
