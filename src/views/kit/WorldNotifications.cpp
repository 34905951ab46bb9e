/*
 * Both entry points hand their step to RunTelling with a failure text of their own, and its
 * catch-all turns whatever the step throws into one message, so the caller carries on as after
 * success.
 */
#include "views/kit/WorldNotifications.h"

#include <string>

#include "platform/ErrorText.h"
#include "platform/UserInteraction.h"
#include "world/WorldObserver.h"

namespace windowkit {
namespace {

void RunTelling(const char* failureText, const std::function<void()>& step) {
  try {
    step();
  } catch (...) {
    platform::ShowMessage(failureText + platform::CurrentErrorText());
  }
}

}  // namespace

void ShowWorldChange(const std::function<void()>& step) {
  RunTelling(kSceneWindowNotUpdatedText, step);
}

void CloseWithWorld(const std::function<void()>& step) {
  RunTelling(kViewNotClosedText, step);
}

}  // namespace windowkit
