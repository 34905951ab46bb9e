#pragma once
// The factor windows' tests keep their grabs with the shared helper.

#include "support/WindowGrab.h"

namespace factorui {

using testsupport::KeepGrab;

}  // namespace factorui
