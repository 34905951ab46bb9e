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
  // By position: the list is read again after the events of each window have run.
  for (std::size_t i = 0; i < world_.MirrorWindows.size(); ++i) {
    TWorldObserver* view = world_.MirrorWindows[i];
    if (!view->IsSceneWindow()) continue;
    // A window that fails to show the step ends the trace; its error reaches the command that
    // traces, and the window keeps no path of a trace that did not finish.
    view->ShowTracePath(path);
    try {
      view->RepaintMirror();
      feedback_.PumpEvents(platform::PendingEvents::PaintOnly);
    } catch (...) {
      view->ShowTracePath({});
      throw;
    }
    view->ShowTracePath({});
  }
  feedback_.Pause(pauseMs);
}
