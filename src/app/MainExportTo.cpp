// The main window's command "Экспорт": the export window bound to the active project.

#include "app/main.h"
#include "exchange/ui/ExportForm.h"

void TMainForm::ExportToExecute() {
  if (ActiveWorld == nullptr) return;
  if (ExportForm == nullptr) ExportForm = new TExportForm(this);
  if (ExportForm->SetCurWorld(ActiveWorld, WorldsList.Worlds())) {
    ExportForm->show();
    ExportForm->raise();
  }
}
