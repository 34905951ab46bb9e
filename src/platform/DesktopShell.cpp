/*
 * Keeps one replaceable desktop service for the process: a static owner holds the installed
 * object, and an atomic pointer lets Desktop() find it without touching the owner. A null pointer
 * selects the built-in recorder.
 */
#include "platform/DesktopShell.h"

#include <atomic>

namespace platform {
namespace {

RecordingDesktopShell& BuiltInDefault() {
  static RecordingDesktopShell service;
  return service;
}

std::unique_ptr<IDesktopShell>& InstalledService() {
  static std::unique_ptr<IDesktopShell> service;
  return service;
}

std::atomic<IDesktopShell*>& Current() {
  static std::atomic<IDesktopShell*> current{nullptr};
  return current;
}

}  // namespace

bool RecordingDesktopShell::OpenDocument(const std::filesystem::path& file) {
  opened_.push_back(file);
  return !refuse_;
}

bool RecordingDesktopShell::OpenWebAddress(const std::string& address) {
  addresses_.push_back(address);
  return !refuse_;
}

IDesktopShell& Desktop() {
  IDesktopShell* service = Current().load(std::memory_order_acquire);
  return service ? *service : BuiltInDefault();
}

std::unique_ptr<IDesktopShell> InstallDesktopShell(std::unique_ptr<IDesktopShell> service) {
  // Desktop() is switched first; a reference obtained earlier stays valid only while the returned
  // owner lives.
  Current().store(service.get(), std::memory_order_release);
  std::unique_ptr<IDesktopShell> previous = std::move(InstalledService());
  InstalledService() = std::move(service);
  return previous;
}

ScopedDesktopShell::ScopedDesktopShell(std::unique_ptr<IDesktopShell> service)
    : previous_(InstallDesktopShell(std::move(service))) {}

ScopedDesktopShell::~ScopedDesktopShell() {
  // The replaced service is the discarded result and dies here, so nested scopes must end in
  // reverse order.
  InstallDesktopShell(std::move(previous_));
}

}  // namespace platform
