/*
 * Hands the shipped help page to the desktop after a non-throwing check that it is a regular file.
 */
#include "app/HelpFile.h"

#include <filesystem>
#include <system_error>

#include "platform/DesktopShell.h"

bool OpenHelpFile(const std::string& dataDir) {
  const std::filesystem::path page = std::filesystem::path(dataDir) / kHelpFileName;
  std::error_code error;
  if (!std::filesystem::is_regular_file(page, error)) return false;
  return platform::Desktop().OpenDocument(page);
}
