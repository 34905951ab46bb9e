#include "platform/ErrorText.h"

#include <exception>

namespace platform {

std::string CurrentErrorText() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "неизвестная ошибка";
  }
}

}  // namespace platform
