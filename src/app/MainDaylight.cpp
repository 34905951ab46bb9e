// The main window's daylight commands: the room type of the selected room and the room daylight
// window.

#include "app/main.h"
#include "daylight/ui/KEOView.h"
#include "daylight/ui/RoomLightPropsDlg.h"

TRoomLightPropsDlgForm* TMainForm::RoomLightPropsDlg() {
  if (roomLightPropsDlg_ == nullptr) roomLightPropsDlg_ = new TRoomLightPropsDlgForm(this);
  return roomLightPropsDlg_;
}

void TMainForm::ChangeRoomLightPropsExecute() {
  const auto run = RunRoomLightPropsDlg ? RunRoomLightPropsDlg
                                        : [](TRoomLightPropsDlgForm& dlg) { return dlg.exec() == QDialog::Accepted; };
  ChangeRoomLightProps(ActiveWorld, *RoomLightPropsDlg(), run);
}

void TMainForm::OpenKeoViewExecute() {
  OpenKeoView(ActiveWorld, this);
}
