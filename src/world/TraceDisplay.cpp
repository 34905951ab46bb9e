#include "world/TraceDisplay.h"

#include "platform/Feedback.h"
#include "world/Architect.h"
#include "world/WorldObserver.h"
#include "world/bodies/Body.h"
#include "world/selection/WorldSelection.h"

void TTraceDisplay::TraceStarted() {
  world_.TempPolygons.clear();
}

void TTraceDisplay::VerticalSection(const TAXYZ& polygon) {
  world_.LastVertCut = polygon;
}

void TTraceDisplay::HorizontalSection(const TAXYZ& polygon) {
  world_.LastHorCut = polygon;
}

void TTraceDisplay::ShowStep(TBody* body, const TAXYZ& path, int pauseMs) {
  AddToSelection(world_, body, false, true);
  std::vector<TWorldObserver*> scenes;
  for (TWorldObserver* view : world_.MirrorWindows)
    if (view->IsSceneWindow()) scenes.push_back(view);
  // Every scene window shows the step during the pause; a window that fails to show it ends the
  // trace, its error reaching the command that traces, and no window keeps the path of a trace
  // that did not finish.
  const auto forgetPath = [&scenes] {
    for (TWorldObserver* view : scenes) view->ShowTracePath({});
  };
  try {
    for (TWorldObserver* view : scenes) {
      view->ShowTracePath(path);
      view->RepaintMirror();
    }
    feedback_.Pause(pauseMs);
  } catch (...) {
    forgetPath();
    throw;
  }
  forgetPath();
}
