/*
 * Forwards requests for the building and raster dialogs to the platform's view services, handing
 * over the object and its world's active mirror. Exceptions are caught here and become a report,
 * so callers carry on after a failed dialog.
 */
#include "views/inspector/ObjectDialogs.h"

#include "platform/ViewServices.h"
#include "views/kit/MirrorWnd.h"
#include "world/Architect.h"
#include "world/Rasters.h"
#include "world/bodies/Body.h"

namespace {

// A null world gives a null view, and the dialog is still requested.
TMirrorWnd* ActiveViewOf(const TWorld* world) {
  return world != nullptr ? ActiveMirror(*world) : nullptr;
}

}  // namespace

void ManageFloors(TBody& body) {
  try {
    platform::IViewServices& views = platform::ViewServices();
    views.ShowFloorsDialog(&body);
    views.SetFloorsDialogSender(ActiveViewOf(body.ParentWorld));
  } catch (...) {
    platform::ReportViewDialogFailure("этажи здания");
  }
}

void ManageShift(TBody& body) {
  try {
    platform::ViewServices().ShowShiftDialog(&body, ActiveViewOf(body.ParentWorld));
  } catch (...) {
    platform::ReportViewDialogFailure("сдвиг здания");
  }
}

void ManageShift(TGLSRaster& raster) {
  try {
    platform::ViewServices().ShowShiftDialog(&raster, ActiveViewOf(raster.ParentWorld));
  } catch (...) {
    platform::ReportViewDialogFailure("сдвиг растра");
  }
}
