// The main window's daylight command: the rays of a window selected in the object tree, in the
// tree window the main window keeps.

#include "app/main.h"
#include "daylight/ui/GapRayWindows.h"
#include "views/inspector/GuideForm.h"
#include "views/inspector/GuideTree.h"

void TMainForm::ShowGapRayExecute() {
  if (guide_ != nullptr) ShowGapRay(guide_->Model().CurWorld, guide_);
}
