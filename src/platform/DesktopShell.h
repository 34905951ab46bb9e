#pragma once
// What model code may ask of the desktop beyond the person at it: opening a file in the
// program the desktop associates with it (a saved report in the spreadsheet program), and a web
// address in the browser.
//
// Model code calls Desktop(); the program installs a desktop-backed service at start-up, tests
// install a recording one, and everything else gets the headless default, which records the
// files it was asked to open.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class IDesktopShell {
 public:
  virtual ~IDesktopShell() = default;
  // Hands the file to the desktop's program for it; false when the desktop could not.
  virtual bool OpenDocument(const std::filesystem::path& file) = 0;
  // Hands the web address to the desktop's browser; false when the desktop could not.
  virtual bool OpenWebAddress(const std::string& address) = 0;
};

// Remembers every file it was asked to open; tells of success unless told to refuse.
class RecordingDesktopShell : public IDesktopShell {
 public:
  bool OpenDocument(const std::filesystem::path& file) override;
  bool OpenWebAddress(const std::string& address) override;
  void RefuseToOpen(bool refuse) { refuse_ = refuse; }
  const std::vector<std::filesystem::path>& Opened() const { return opened_; }
  const std::vector<std::string>& OpenedAddresses() const { return addresses_; }

 private:
  std::vector<std::filesystem::path> opened_;
  std::vector<std::string> addresses_;
  bool refuse_ = false;
};

// The service in force. Never null: the headless default stands until one is installed.
IDesktopShell& Desktop();

// Installs a service and returns the one it replaces (null for the built-in default).
// Installing null restores the headless default.
std::unique_ptr<IDesktopShell> InstallDesktopShell(std::unique_ptr<IDesktopShell> service);

// Installs a service for the lifetime of this object and restores the previous one after.
class ScopedDesktopShell {
 public:
  explicit ScopedDesktopShell(std::unique_ptr<IDesktopShell> service);
  ~ScopedDesktopShell();
  ScopedDesktopShell(const ScopedDesktopShell&) = delete;
  ScopedDesktopShell& operator=(const ScopedDesktopShell&) = delete;

 private:
  std::unique_ptr<IDesktopShell> previous_;
};

}  // namespace platform
