#pragma once
// The teller a test hands a calculation: it shows each message through the platform's services
// the test installed, as the program's commands do.

#include <string>

#include "platform/UserInteraction.h"

namespace testsupport {

inline void TellThePerson(const std::string& message) {
  platform::ShowMessage(message);
}

}  // namespace testsupport
