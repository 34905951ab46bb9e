#pragma once
// What model objects ask of the views' dialogs: the floors dialog of a building and the step-by-
// step shift and rotate dialog of a body or a scene raster. The program installs the service that
// shows the real dialogs at start-up; everything else gets the recording default, and tests
// install their own.

#include <memory>
#include <vector>

class TBody;
class TWorldBasis;
class TMirrorWnd;

namespace platform {

class IViewServices {
 public:
  virtual ~IViewServices() = default;
  // Binds the floors dialog to the building and shows it modally.
  virtual void ShowFloorsDialog(TBody* body) = 0;
  // Hands the floors dialog the view that was active when it closed.
  virtual void SetFloorsDialogSender(TMirrorWnd* wnd) = 0;
  // Binds the shift and rotate dialog to the object (a body or a scene raster) and the view it
  // refreshes, and shows it modally.
  virtual void ShowShiftDialog(TWorldBasis* obj, TMirrorWnd* wnd) = 0;
};

// One request to the views, in order, as the recording default keeps it.
struct TViewRequest {
  enum class Kind { FloorsDialog, FloorsSender, ShiftDialog };
  Kind kind;
  const void* object = nullptr;
  const TMirrorWnd* wnd = nullptr;
};

// Remembers the requests; no dialog is shown.
class RecordingViewServices : public IViewServices {
 public:
  void ShowFloorsDialog(TBody* body) override;
  void SetFloorsDialogSender(TMirrorWnd* wnd) override;
  void ShowShiftDialog(TWorldBasis* obj, TMirrorWnd* wnd) override;
  const std::vector<TViewRequest>& Requests() const { return requests_; }

 private:
  std::vector<TViewRequest> requests_;
};

// The service in force; never null. UI thread only.
IViewServices& ViewServices();

// Installs a service and returns the one it replaces (null for the built-in default).
// Installing null restores the default.
std::unique_ptr<IViewServices> InstallViewServices(std::unique_ptr<IViewServices> service);

// Installs a service for the lifetime of this object and restores the previous one after.
class ScopedViewServices {
 public:
  explicit ScopedViewServices(std::unique_ptr<IViewServices> service);
  ~ScopedViewServices();
  ScopedViewServices(const ScopedViewServices&) = delete;
  ScopedViewServices& operator=(const ScopedViewServices&) = delete;

 private:
  std::unique_ptr<IViewServices> previous_;
};

// Call inside a catch block of a model entry point that showed a view's dialog: the failure is
// written to the error stream and told to the person; nothing is thrown on.
void ReportViewDialogFailure(const char* where);

}  // namespace platform
