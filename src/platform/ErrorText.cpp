/*
 * Classifies a kept exception by rethrowing it and catching it at once, since an exception_ptr
 * gives no direct access to its object.
 */
#include "platform/ErrorText.h"

#include "platform/LongWork.h"

#include <exception>

namespace platform {

std::string CurrentErrorText() {
  return ErrorTextOf(std::current_exception());
}

std::string ErrorTextOf(const std::exception_ptr& error) {
  // Rethrowing a null pointer is undefined, so it leaves here.
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "неизвестная ошибка";
  }
}

bool IsWorkStopped(const std::exception_ptr& error) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const WorkStopped&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace platform
