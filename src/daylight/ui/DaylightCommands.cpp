#include "daylight/ui/DaylightCommands.h"

#include <QDialog>

#include "daylight/KEOProtocol.h"
#include "daylight/RoomDaylight.h"
#include "daylight/ui/GapRayWindows.h"
#include "daylight/ui/KEOView.h"
#include "daylight/ui/RoomLightPropsDlg.h"
#include "platform/Feedback.h"
#include "platform/UserInteraction.h"
#include "views/inspector/GuideForm.h"
#include "views/inspector/GuideTree.h"
#include "views/kit/CommandCatalogue.h"
#include "views/kit/ReportTelling.h"
#include "views/kit/SceneShell.h"
#include "world/Architect.h"
#include "world/bodies/Room.h"

namespace {

// "Изменить тип помещения": the selected room takes the type chosen in the dialog, shown modally.
void ChangeRoomLightPropsExecute(ICommandContext& context) {
  auto* dialog = KeptWindowAs<TRoomLightPropsDlgForm>(context, kRoomLightPropsDialog);
  ChangeRoomLightProps(context.CommandWorld(), *dialog,
                       [](TRoomLightPropsDlgForm& shown) { return shown.exec() == QDialog::Accepted; });
}

// The object tree's "Показать лучи проёма": the rays of the window selected in the tree, owned by
// the tree window.
void ShowGapRayExecute(ICommandContext&) {
  if (auto* guide = dynamic_cast<TGuideForm*>(SceneGuide())) ShowGapRay(guide->Model().CurWorld, guide);
}

// The daylight factor at the floor of the selected room; a calculated room offers its protocol.
void GetRoomRaysExecute(ICommandContext& context) {
  auto* room = dynamic_cast<TRoom*>(context.CommandWorld()->LastSelected);
  if (room == nullptr) return;
  if (const std::string message = GetRays(*room, 0); !message.empty()) {
    platform::ShowMessage(message);
    return;
  }
  if (!platform::AskYes(kKeoReportQuestion)) return;
  platform::PersonFeedback person("Протокол КЕО помещения «" + room->Name + "»");
  TellReport(SendKeoToExcel(*room, person));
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
  catalogue.AddHandler(kGapRayCommand, ShowGapRayExecute);
  catalogue.AddAction({"GetRoomRays", K::Command, "", "GetRoomRays", "", -1, "", 0, false, false, true, true});
  // The calculation writes the room's results: not while another runs.
  catalogue.AddHandler("GetRoomRays", WhenWorldOpen(GetRoomRaysExecute));
}
