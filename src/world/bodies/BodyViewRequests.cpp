// What a body asks of the windows: its colour scheme chosen in the colour-scheme window, and
// the camera of the first view pointed at it.
#include "platform/MainWindowServices.h"
#include "world/Architect.h"
#include "world/WorldObserver.h"
#include "world/bodies/Body.h"

void TBody::QueryColorSheme() {
  ColorShemeIDX = platform::MainWindow().ChooseColorSheme(this, ColorShemeIDX).ShemeIDX;
}

void TBody::ZoomCamera() {
  if (ParentWorld == nullptr || ParentWorld->MirrorWindows.empty()) return;
  ParentWorld->MirrorWindows.front()->CameraToPoint(BoundCentr);
}
