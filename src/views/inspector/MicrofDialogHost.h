#pragma once
// What the calculation point dialog's sheet asks of the dialog that hosts its engine: the
// action that refreshes the level header and builds the sheet again.

class IProxyAction;

class IMicrofDialogHost {
 public:
  virtual ~IMicrofDialogHost() = default;
  // "RefreshMicView" as a row action; null when the dialog offers none.
  virtual IProxyAction* RefreshMicViewAction() = 0;
};
