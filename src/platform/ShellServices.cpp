/*
 * Gives the process one current shell service and works out the folder for settings. Shell() reads
 * an atomic pointer and falls back to a built-in headless service when it is null; a separate
 * unique_ptr owns whatever was installed. Installing replaces both and hands the old service back,
 * which lets a scope object restore it at its end.
 */
#include "platform/ShellServices.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

// The size check keeps the root: "/home/u//" becomes "/home/u", but "/" stays.
std::string WithoutTrailingSeparator(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return std::string(path);
}

HeadlessShellServices& BuiltInDefault() {
  static HeadlessShellServices service;
  return service;
}

std::unique_ptr<IShellServices>& InstalledService() {
  static std::unique_ptr<IShellServices> service;
  return service;
}

// Readers on calculation threads see either the old or the new service, never a torn pointer.
std::atomic<IShellServices*>& Current() {
  static std::atomic<IShellServices*> current{nullptr};
  return current;
}

}  // namespace

std::string SettingsFolderFor(std::string_view programDir, std::string_view userConfigDir,
                              std::string_view folderName) {
  // No user folder known: stay with the program.
  if (userConfigDir.empty()) return WithoutTrailingSeparator(programDir);
  return WithoutTrailingSeparator(std::string(WithoutTrailingSeparator(userConfigDir)) + "/" + std::string(folderName));
}

std::string UserConfigDir() {
  // A variable that is set but empty counts as unset, so HOME is tried next.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg != '\0')
    return WithoutTrailingSeparator(xdg);
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return WithoutTrailingSeparator(home) + "/.config";
  return {};
}

std::string ProgramDir() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return exe.parent_path().string();
}

std::string HeadlessShellServices::GetIniDir() const {
  return SettingsFolderFor(ProgramDir(), UserConfigDir(), kSettingsFolderName);
}

IShellServices& Shell() {
  IShellServices* service = Current().load(std::memory_order_acquire);
  return service ? *service : BuiltInDefault();
}

std::unique_ptr<IShellServices> InstallShellServices(std::unique_ptr<IShellServices> service) {
  // A null service makes Shell() use the built-in one. References to the old service stay usable
  // only while the caller keeps the returned owner.
  Current().store(service.get(), std::memory_order_release);
  std::unique_ptr<IShellServices> previous = std::move(InstalledService());
  InstalledService() = std::move(service);
  return previous;
}

ScopedShellServices::ScopedShellServices(std::unique_ptr<IShellServices> service)
    : previous_(InstallShellServices(std::move(service))) {}

ScopedShellServices::~ScopedShellServices() {
  // The returned owner is dropped at once, which destroys this scope's service; nested scopes must
  // therefore end in reverse order.
  InstallShellServices(std::move(previous_));
}

}  // namespace platform
