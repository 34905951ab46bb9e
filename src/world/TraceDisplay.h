#pragma once
// Where a sound-path trace made on the UI thread shows itself: the world's display fields of the
// last trace (TempPolygons, LastVertCut, LastHorCut) and, with step drawing, the selection and the
// scene windows, with the paint events and the pauses of the command's feedback. A trace that
// carries no display (every trace on a worker task) writes nothing shared; the drawing form of a
// trace passes one.

#include "core/GeometryTypes.h"

class TWorld;
class TBody;
namespace platform {
class IFeedback;
}

class TTraceDisplay {
 public:
  TTraceDisplay(TWorld& world, platform::IFeedback& feedback) : world_(world), feedback_(feedback) {}

  // A trace starts: the world's TempPolygons are cleared.
  void TraceStarted();
  // A section polygon made in the vertical plane (LastVertCut) or in the horizontal one
  // (LastHorCut).
  void VerticalSection(const TAXYZ& polygon);
  void HorizontalSection(const TAXYZ& polygon);
  // One step of the step drawing: the body about to be cut is selected, every scene window shows
  // the path and repaints, paint events run through the feedback (no user input, so nothing the
  // trace holds can be deleted meanwhile), the path is taken off again, and the feedback pauses. A
  // failing window is passed over.
  void ShowStep(TBody* body, const TAXYZ& path, int pauseMs);

 private:
  TWorld& world_;
  platform::IFeedback& feedback_;
};
