// The main window's daylight commands: the room type of the selected room, the room daylight
// window and the rays of a window selected in the object tree.

#include "app/main.h"
#include "daylight/ui/GapRayWindows.h"
#include "daylight/ui/KEOView.h"
#include "daylight/ui/RoomLightPropsDlg.h"
#include "views/inspector/GuideForm.h"
#include "views/inspector/GuideTree.h"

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

void TMainForm::ShowGapRayExecute() {
  if (guide_ != nullptr) ShowGapRay(guide_->Model().CurWorld, guide_);
}
