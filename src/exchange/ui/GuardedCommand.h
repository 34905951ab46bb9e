#pragma once
// The boundary of a command run from the exchange windows: a failure is told with its reason,
// never lost, and the window stays usable.

#include <exception>
#include <functional>
#include <string>

#include "platform/UserInteraction.h"

inline void RunGuardedCommand(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    platform::ShowMessage(std::string("Ошибка: ") + error.what());
  }
}
