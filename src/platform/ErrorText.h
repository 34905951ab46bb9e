#pragma once

#include <string>

namespace platform {

// The text of the exception being handled, for a message or a log line: what() of a standard
// exception, "неизвестная ошибка" for anything else. Call it only inside a catch block.
std::string CurrentErrorText();

}  // namespace platform
