#include "daylight/ui/DaylightCommands.h"

#include <QDialog>

#include "daylight/ui/KEOView.h"
#include "daylight/ui/RoomLightPropsDlg.h"
#include "views/kit/CommandCatalogue.h"

namespace {

// "Изменить тип помещения": the selected room takes the type chosen in the dialog, shown modally.
void ChangeRoomLightPropsExecute(ICommandContext& context) {
  auto* dialog = KeptWindowAs<TRoomLightPropsDlgForm>(context, kRoomLightPropsDialog);
  ChangeRoomLightProps(context.CommandWorld(), *dialog,
                       [](TRoomLightPropsDlgForm& shown) { return shown.exec() == QDialog::Accepted; });
}

}  // namespace

void RegisterDaylightCommands(TCommandCatalogue& catalogue) {
  using K = TActionKind;
  catalogue.AddAction({"ChangeRoomLightProps", K::Command, "Помещения", "ChangeRoomLightProps", "Изменить тип помещения", -1, "", 0, false, false, true, true});
  catalogue.AddAction({"OpenKeoView", K::Command, "", "OpenKeoView", "Расчёт КЕО", -1, "", 0, false, false, true, true});
  catalogue.AddWindowMaker(kRoomLightPropsDialog,
                           [](ICommandContext&, QWidget* parent) { return new TRoomLightPropsDlgForm(parent); });
  catalogue.AddHandler("ChangeRoomLightProps", ChangeRoomLightPropsExecute);
  // "Расчёт КЕО": a new room daylight window on the selected room.
  catalogue.AddHandler("OpenKeoView",
                       [](ICommandContext& context) { OpenKeoView(context.CommandWorld(), context.CommandWindow()); });
}
