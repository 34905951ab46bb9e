// What a body asks of the windows: the camera of the first view pointed at it.
#include "world/Architect.h"
#include "world/WorldObserver.h"
#include "world/bodies/Body.h"

void TBody::ZoomCamera() {
  if (ParentWorld == nullptr || ParentWorld->MirrorWindows.empty()) return;
  ParentWorld->MirrorWindows.front()->CameraToPoint(BoundCentr);
}
