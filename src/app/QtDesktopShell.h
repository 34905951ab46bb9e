#pragma once
// The running program's desktop: files are opened in the program the desktop associates with
// them (a saved report in the spreadsheet program), web addresses in the browser.

#include "platform/DesktopShell.h"

class QtDesktopShell : public platform::IDesktopShell {
 public:
  bool OpenDocument(const std::filesystem::path& file) override;
  bool OpenWebAddress(const std::string& address) override;
};
