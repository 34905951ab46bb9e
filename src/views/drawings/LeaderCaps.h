#pragma once
// The leaders of callouts and angle callouts are drawn in a frame of their own: the surface moved
// to the leader's start pixel and turned so that the leader runs along +x, with +y to the right
// of its direction. The end symbols (caps) are drawn in that frame by their codes:
// 0 none, 1 arrow, 2 circle, 3 bar, 4 slash, 5 back-slash; other codes draw nothing.

#include "views/drawings/canvas/Canvas.h"

// Moves the surface to origin and turns it by -degrees (degrees counter-clockwise on the sheet,
// page y pointing down) for its lifetime; undone in reverse order when it ends.
class TLeaderFrame {
 public:
  TLeaderFrame(drawing::Canvas& canvas, TGPPoint origin, double degrees);
  ~TLeaderFrame();
  TLeaderFrame(const TLeaderFrame&) = delete;
  TLeaderFrame& operator=(const TLeaderFrame&) = delete;

 private:
  drawing::Canvas& canvas_;
  TGPPoint origin_;
  float degrees_;
};

// Where on its segment a cap sits: a start cap points along the segment, an end cap (also the
// middle cap of a broken leader) back along it.
enum class TCapPlace : bool { Start, End };

// Draws the cap `code` at x on the leader, for a segment of length pixels and a leader w pixels
// wide: arrow strokes to 8w along and 3w aside, only when the segment is longer than 8w; a
// circle of radius 2w at the start and 3w at the end (an arc of 359 degrees); bars and slashes
// reaching 3w aside. The pen is used as it is given (the callers make it solid).
void DrawLeaderCap(drawing::Canvas& canvas, const drawing::TCanvasPen& pen, int code, TCapPlace place, float x,
                   float length, int w);

// A leader segment from the frame's origin along +x for lengthPx pixels in the pen (dashed as
// the pen says), then, in the solid pen, startCap at its start and endCap at its far end.
void DrawLeaderSegment(drawing::Canvas& canvas, drawing::TCanvasPen pen, TGPPoint origin, double degrees,
                       float lengthPx, int w, int startCap, int endCap);
