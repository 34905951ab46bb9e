#pragma once
// The boundary of a window's handler: a failure is shown as the application shows an error, with
// its reason, and the window stays usable.

#include "platform/ErrorText.h"
#include "platform/UserInteraction.h"

namespace platform {

template <typename Handler>
void ShowingFailure(Handler handler) {
  try {
    handler();
  } catch (...) {
    ShowMessage(CurrentErrorText());
  }
}

}  // namespace platform
