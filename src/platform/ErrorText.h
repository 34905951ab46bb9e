#pragma once

#include <exception>
#include <string>

namespace platform {

// The text of the exception being handled, for a message or a log line: what() of a standard
// exception, "неизвестная ошибка" for anything else. Call it inside a catch block (outside one it
// is empty).
std::string CurrentErrorText();
// The same for an error kept to be told later; empty for none.
std::string ErrorTextOf(const std::exception_ptr& error);
// Whether an error kept is the stop the person asked for (platform::WorkStopped), which ends a
// work without being a failure of it.
bool IsWorkStopped(const std::exception_ptr& error);

}  // namespace platform
