#pragma once
// The teller a window's command hands a calculation (TCalculationTell): each message the
// calculation met is shown to the person as it arises.

#include <string>

#include "platform/UserInteraction.h"

inline void ShowCalculationMessage(const std::string& message) {
  platform::ShowMessage(message);
}
