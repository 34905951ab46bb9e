#pragma once
// A command tells what a model edit returned: each message in its order.

#include <string>

#include "core/EditOutcome.h"
#include "platform/UserInteraction.h"

inline void TellEditOutcome(const TEditOutcome& outcome) {
  for (const std::string& message : outcome.messages) platform::ShowMessage(message);
}
