#include "exchange/ui/ExchangeCommands.h"

#include "exchange/ExcelImport.h"
#include "exchange/ui/ExcelImportForm.h"
#include "exchange/ui/ExportForm.h"
#include "exchange/ui/GISReaderUnit.h"
#include "platform/UserInteraction.h"
#include "views/kit/CommandCatalogue.h"
#include "views/kit/MirrorWnd.h"
#include "views/kit/SceneShell.h"
#include "world/Architect.h"

#include <QObject>
#include <exception>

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

// The main window's part of the GIS import, through the command context; it lives as long as the
// import window it serves.
class TCommandGISShell : public QObject, public IGISImportShell {
 public:
  TCommandGISShell(ICommandContext& context, QObject* window) : QObject(window), context_(context) {}

  std::vector<TWorld*> OpenWorlds() const override { return context_.OpenWorlds(); }
  std::optional<std::array<TXYZ, 2>> AskPlanBounds(const std::array<TXYZ, 2>& extents) override {
    return context_.AskPlanRectangle(extents);
  }
  TWorld* ShowNewWorld(std::unique_ptr<TWorld> world) override {
    TWorld* shown = world.get();
    context_.InitAndShowNewWorld(std::move(world));
    return shown;
  }
  void ShowInObjectTree(TWorld* world) override {
    if (ISceneGuide* guide = SceneGuide(); guide != nullptr && world != nullptr)
      guide->FillGuide(ActiveMirror(*world));
  }
  platform::Answer AskFarLayer(const std::string& question) override {
    return platform::UI().AskYesNoCancel(question);
  }
  bool AskLayerInDegrees(const std::string& question) override { return platform::AskYes(question); }

 private:
  ICommandContext& context_;
};

QWidget* MakeGISReaderWindow(ICommandContext& context, QWidget* parent) {
  auto* window = new TGISReaderForm(parent);
  window->SetShell(new TCommandGISShell(context, window));
  return window;
}

// "GISReader": the GIS import window, made on first use and kept, shown not modal; an error while
// it is made or shown is told with its own text.
void GISReaderExecute(ICommandContext& context) {
  try {
    auto* window = KeptWindowAs<TGISReaderForm>(context, kGISReaderWindow);
    window->show();
    window->raise();
  } catch (const std::exception& error) {
    platform::ShowMessage(error.what());
  }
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
  catalogue.AddAction({"GISReader", K::Command, "Вид", "Импорт слоя &ГИС", "Импорт слоя ГИС", 9, "", 0, false, false, true, true});
  catalogue.AddMenuEntry("Вид", 90, MenuEntry("GISReader", 9));
  catalogue.AddWindowMaker(kGISReaderWindow, MakeGISReaderWindow);
  // Without a project too: the import makes one.
  catalogue.AddHandler("GISReader", GISReaderExecute);
}
