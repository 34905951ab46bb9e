/*
 * Holds one process-wide service through which model code asks for dialogs, and falls back to a
 * recorder that only lists the requests. Installing swaps the owning pointer and returns the old
 * one, which is how the scoped installer can put it back at the end of its life. Scoped installers
 * must therefore end in the reverse order of their creation.
 */
#include "platform/ViewServices.h"

#include <iostream>
#include <string>

#include "platform/ErrorText.h"
#include "platform/UserInteraction.h"

namespace platform {

namespace {

RecordingViewServices& BuiltInDefault() {
  static RecordingViewServices service;
  return service;
}

std::unique_ptr<IViewServices>& InstalledService() {
  static std::unique_ptr<IViewServices> service;
  return service;
}

}  // namespace

void RecordingViewServices::ShowFloorsDialog(TBody* body) {
  requests_.push_back({TViewRequest::Kind::FloorsDialog, body, nullptr});
}

void RecordingViewServices::SetFloorsDialogSender(TMirrorWnd* wnd) {
  requests_.push_back({TViewRequest::Kind::FloorsSender, nullptr, wnd});
}

void RecordingViewServices::ShowShiftDialog(TWorldBasis* obj, TMirrorWnd* wnd) {
  requests_.push_back({TViewRequest::Kind::ShiftDialog, obj, wnd});
}

IViewServices& ViewServices() {
  std::unique_ptr<IViewServices>& installed = InstalledService();
  return installed != nullptr ? *installed : BuiltInDefault();
}

std::unique_ptr<IViewServices> InstallViewServices(std::unique_ptr<IViewServices> service) {
  // Moved out before the slot is overwritten, since the assignment would otherwise destroy the old
  // service. References taken earlier from ViewServices() live only as long as the caller keeps
  // this result.
  std::unique_ptr<IViewServices> previous = std::move(InstalledService());
  InstalledService() = std::move(service);
  return previous;
}

ScopedViewServices::ScopedViewServices(std::unique_ptr<IViewServices> service)
    : previous_(InstallViewServices(std::move(service))) {}

ScopedViewServices::~ScopedViewServices() {
  InstallViewServices(std::move(previous_));
}

void ReportViewDialogFailure(const char* where) {
  const std::string error = CurrentErrorText();
  std::cerr << "views: " << where << ": " << error << '\n';
  ShowMessage(std::string("Ошибка (") + where + "): " + error);
}

}  // namespace platform
