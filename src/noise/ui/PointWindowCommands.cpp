#include "noise/ui/PointWindowCommands.h"

#include "noise/model/MicrofsGroup.h"
#include "noise/model/SoundObj.h"
#include "views/catalogue/Agregats.h"
#include "views/catalogue/CatalogueCommands.h"
#include "views/dialogs/AllMicrofs.h"
#include "views/dialogs/MicrofObjProps.h"
#include "views/dialogs/SoundObjProps.h"
#include "views/kit/CommandCatalogue.h"
#include "world/Architect.h"

namespace {

// The source's dialog, whose «Выбрать из каталога» opens the equipment catalogue.
void OpenSoundDialog(ICommandContext& context, TSoundObj& source) {
  TSoundObjPropsForm::OpenSoundProps(source, KeptWindowAs<TAgregatsForm>(context, kAgregatsWindow));
}

QWidget* MakeAllMicrofsWindow(ICommandContext& context, QWidget* parent) {
  auto* window = new TAllMicrofsForm(parent);
  window->setWindowFlag(Qt::Window);
  // A double click on a point's row opens the point's dialog.
  window->OpenMicrof = [&context](TMicrofObj* point) {
    if (point != nullptr) OpenMicrofDialog(context, *point);
  };
  return window;
}

// The points window on the active world, on the group's points when given.
void ShowAllMicrofsWindow(ICommandContext& context, TMicrofsGroup* group) {
  auto* window = KeptWindowAs<TAllMicrofsForm>(context, kAllMicrofsWindow);
  window->show();
  window->raise();
  window->SetWorld(context.CommandWorld(), group);
}

// The commands below run with an active world, also while it is calculated: they open windows.
void OpenSoundPropsExecute(ICommandContext& context) {
  if (auto* source = dynamic_cast<TSoundObj*>(context.CommandWorld()->LastSelected)) OpenSoundDialog(context, *source);
}

void OpenMicrofExecute(ICommandContext& context) {
  if (auto* point = dynamic_cast<TMicrofObj*>(context.CommandWorld()->LastSelected)) OpenMicrofDialog(context, *point);
}

// The dialog of the selected composite source's calculation point, whose report «Все источники»
// is the protocol of that point.
void OpenComplexMicrofExecute(ICommandContext& context) {
  auto* source = dynamic_cast<TSoundObj*>(context.CommandWorld()->LastSelected);
  if (source != nullptr && source->ComplexMicrof != nullptr) OpenMicrofDialog(context, *source->ComplexMicrof);
}

void ShowMicrofsListExecute(ICommandContext& context) {
  ShowAllMicrofsWindow(context, nullptr);
}

void GroupMicrofsReportExecute(ICommandContext& context) {
  if (auto* group = dynamic_cast<TMicrofsGroup*>(context.CommandWorld()->LastSelected)) ShowAllMicrofsWindow(context, group);
}

}  // namespace

void OpenMicrofDialog(ICommandContext& context, TMicrofObj& point) {
  TMicrofObjPropsForm* dialog = TMicrofObjPropsForm::OpenMicrof(point);
  if (dialog == nullptr) return;
  dialog->OpenSoundProps = [&context](TSoundObj* source) {
    if (source != nullptr) OpenSoundDialog(context, *source);
  };
}

void RegisterPointWindowCommands(TCommandCatalogue& catalogue) {
  using K = TActionKind;
  catalogue.AddAction({"OpenSoundProps", K::Command, "Шум", "Свойства ИШ", "", -1, "", 0, false, false, true, true});
  catalogue.AddAction({"OpenMicrof", K::Command, "Шум", "Свойства РТ", "", -1, "", 0, false, false, true, true});
  catalogue.AddAction({"ShowMicrofsList", K::Command, "Шум", "Список РТ", "Список РТ", -1, "", 0, false, false, true, true});
  catalogue.AddAction({"GroupMicrofsReport", K::Command, "Шум", "Отчёт по группе", "Выводит окно с таблицей результатов расчёта по всей группе", -1, "", 0, false, false, true, true});
  catalogue.AddWindowMaker(kAllMicrofsWindow, MakeAllMicrofsWindow);
  catalogue.AddHandler("OpenSoundProps", WhenWorldOpen(OpenSoundPropsExecute));
  catalogue.AddHandler("OpenMicrof", WhenWorldOpen(OpenMicrofExecute));
  catalogue.AddHandler("ShowMicrofsList", WhenWorldOpen(ShowMicrofsListExecute));
  catalogue.AddHandler("GroupMicrofsReport", WhenWorldOpen(GroupMicrofsReportExecute));
  // Without an action of its own: the button of the composite source's property sheet runs it.
  catalogue.AddHandler("OpenComplexMicrof", WhenWorldOpen(OpenComplexMicrofExecute));
}
