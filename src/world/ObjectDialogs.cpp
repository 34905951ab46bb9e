// The dialogs of the views that model objects open through the views service: the floors dialog
// of a building ("Этажи") and the step-by-step shift and rotate dialog of a body or a scene
// raster. Each is shown modally.

#include "platform/ViewServices.h"
#include "world/Architect.h"
#include "world/Rasters.h"
#include "world/bodies/Body.h"

namespace {

TMirrorWnd* ActiveViewOf(const TWorld* world) {
  return world != nullptr ? world->ActiveWnd : nullptr;
}

}  // namespace

void TBody::ManageFloors() {
  try {
    platform::IViewServices& views = platform::ViewServices();
    views.ShowFloorsDialog(this);
    views.SetFloorsDialogSender(ActiveViewOf(ParentWorld));
  } catch (...) {
    platform::ReportViewDialogFailure("этажи здания");
  }
}

void TBody::ManageShift() {
  try {
    platform::ViewServices().ShowShiftDialog(this, ActiveViewOf(ParentWorld));
  } catch (...) {
    platform::ReportViewDialogFailure("сдвиг здания");
  }
}

void TGLSRaster::ManageShift() {
  try {
    platform::ViewServices().ShowShiftDialog(this, ActiveViewOf(ParentWorld));
  } catch (...) {
    platform::ReportViewDialogFailure("сдвиг растра");
  }
}
