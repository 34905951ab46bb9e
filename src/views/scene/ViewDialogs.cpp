/*
 * Two modal dialogs are created on first use and kept in unique_ptr members until this object
 * goes. The Show methods bind the target and then run the dialog, so values set on a dialog
 * earlier, such as the sender window, meet the same instance.
 */
#include "views/scene/ViewDialogs.h"

#include "views/scene/FloorsDlg.h"
#include "views/scene/ShiftDlg.h"

TViewDialogs::TViewDialogs(QWidget* parent) : parent_(parent) {}

TViewDialogs::~TViewDialogs() = default;

TFloorsDlgForm& TViewDialogs::FloorsDialog() {
  if (floors_ == nullptr) floors_ = std::make_unique<TFloorsDlgForm>(parent_);
  return *floors_;
}

TShiftDlgForm& TViewDialogs::ShiftDialog() {
  if (shift_ == nullptr) shift_ = std::make_unique<TShiftDlgForm>(parent_);
  return *shift_;
}

void TViewDialogs::ShowFloorsDialog(TBody* body) {
  TFloorsDlgForm& dialog = FloorsDialog();
  dialog.SetBody(body);
  dialog.exec();
}

// Makes the dialog if it does not exist yet, so this may be called before the first
// ShowFloorsDialog.
void TViewDialogs::SetFloorsDialogSender(TMirrorWnd* wnd) {
  FloorsDialog().SenderWnd = wnd;
}

void TViewDialogs::ShowShiftDialog(TWorldBasis* obj, TMirrorWnd* wnd) {
  TShiftDlgForm& dialog = ShiftDialog();
  dialog.SetObject(obj, wnd);
  // Bound to nothing that moves, the dialog stays closed.
  if (dialog.Obj != nullptr) dialog.exec();
}
