/*
 * Keeps the service in force in two places: an owning pointer and an atomic copy that MainWindow()
 * reads without a lock. Installing changes both and hands the old owner back, which lets the
 * scoped installer restore it later. With nothing installed, calls reach one recording object that
 * lives for the whole run and keeps its records between installs.
 */
#include "platform/MainWindowServices.h"

#include <atomic>

namespace platform {

namespace {

RecordingMainWindow& BuiltInDefault() {
  static RecordingMainWindow service;
  return service;
}

std::unique_ptr<IMainWindowServices>& InstalledService() {
  static std::unique_ptr<IMainWindowServices> service;
  return service;
}

// What MainWindow() reads: a reader on another thread sees the old or the new service, never a
// torn pointer; null means the built-in default.
std::atomic<IMainWindowServices*> current{nullptr};

}  // namespace

IMainWindowServices::TColorShemeChoice IMainWindowServices::ChooseColorSheme(const void* SenderObject,
                                                                           int ShemeIDX) {
  // A cancel at position 3 gives {3, false}.
  const std::optional<int> chosen = QueryColorSheme(SenderObject, ShemeIDX);
  return {chosen.value_or(ShemeIDX), chosen.has_value()};
}

IMainWindowServices::TColorShemeChoice RecordingMainWindow::ChooseColorSheme(const void* SenderObject,
                                                                            int ShemeIDX) {
  colorShemeQueries_.push_back({SenderObject, ShemeIDX});
  // A set answer wins; otherwise a start at 2 with 5 set for a cancel gives {5, false}.
  if (colorShemeAnswer_.has_value()) return {*colorShemeAnswer_, true};
  return {colorShemeShownOnCancel_.value_or(ShemeIDX), false};
}

void RecordingMainWindow::AppendReportLines(const std::vector<std::string>& lines) {
  // Set even when the list of lines is empty.
  shown_ = true;
  report_.insert(report_.end(), lines.begin(), lines.end());
}

IMainWindowServices& MainWindow() {
  IMainWindowServices* service = current.load(std::memory_order_acquire);
  return service != nullptr ? *service : BuiltInDefault();
}

std::unique_ptr<IMainWindowServices> InstallMainWindowServices(std::unique_ptr<IMainWindowServices> service) {
  // The raw pointer is taken before the move below empties service.
  current.store(service.get(), std::memory_order_release);
  std::unique_ptr<IMainWindowServices> previous = std::move(InstalledService());
  InstalledService() = std::move(service);
  return previous;
}

ScopedMainWindowServices::ScopedMainWindowServices(std::unique_ptr<IMainWindowServices> service)
    : previous_(InstallMainWindowServices(std::move(service))) {}

ScopedMainWindowServices::~ScopedMainWindowServices() {
  // The returned scoped service is destroyed here, so nested scopes must end in reverse order.
  InstallMainWindowServices(std::move(previous_));
}

}  // namespace platform
