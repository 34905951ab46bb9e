#pragma once
// The dialogs the model's objects open in the views: the floors dialog of a building and the
// shift and rotate dialog of a body or a scene raster, each made once and shown again and again.
// The program installs this as the views service at start-up.

#include <memory>

#include "platform/ViewServices.h"

class QWidget;
class TFloorsDlgForm;
class TShiftDlgForm;

class TViewDialogs : public platform::IViewServices {
 public:
  explicit TViewDialogs(QWidget* parent = nullptr);
  ~TViewDialogs() override;

  void ShowFloorsDialog(TBody* body) override;
  void SetFloorsDialogSender(TMirrorWnd* wnd) override;
  void ShowShiftDialog(TWorldBasis* obj, TMirrorWnd* wnd) override;

  TFloorsDlgForm& FloorsDialog();
  TShiftDlgForm& ShiftDialog();

 private:
  QWidget* parent_;
  std::unique_ptr<TFloorsDlgForm> floors_;
  std::unique_ptr<TShiftDlgForm> shift_;
};
