/*
 * Draws leader segments and their end symbols in coordinates where the leader is the x axis.
 * DrawLeaderSegment sets up a TLeaderFrame, strokes the line in the caller's pen and then both
 * caps in a solid one; the frame's destructor puts the canvas back. DrawLeaderCap sets up no frame
 * itself, so one has to be in force when it is called.
 */
#include "views/drawings/LeaderCaps.h"

#include <cmath>

namespace {

// The arrow's strokes reach this many leader widths along the leader and aside it; bars and
// slashes reach kCapSide widths aside.
constexpr int kArrowLength = 8;
constexpr int kCapSide = 3;
// The circles' radii in leader widths, and their sweep, which leaves them a degree open.
constexpr int kStartCircleRadius = 2;
constexpr int kEndCircleRadius = 3;
constexpr float kCircleSweep = 359;

void Stroke(drawing::Canvas& canvas, const drawing::TCanvasPen& pen, float x1, float y1, float x2, float y2) {
  canvas.DrawLine(pen, TGPPointF{x1, y1}, TGPPointF{x2, y2});
}

}  // namespace

TLeaderFrame::TLeaderFrame(drawing::Canvas& canvas, TGPPoint origin, double degrees)
    : canvas_(canvas), origin_(origin), degrees_(static_cast<float>(degrees)) {
  canvas_.TranslateTransform(static_cast<float>(origin_.X), static_cast<float>(origin_.Y));
  if (degrees_ != 0) canvas_.RotateTransform(-degrees_);
}

TLeaderFrame::~TLeaderFrame() {
  if (degrees_ != 0) canvas_.RotateTransform(degrees_);
  canvas_.TranslateTransform(static_cast<float>(-origin_.X), static_cast<float>(-origin_.Y));
}

void DrawLeaderCap(drawing::Canvas& canvas, const drawing::TCanvasPen& pen, int code, TCapPlace place, float x,
                   float length, int w) {
  const bool atStart = place == TCapPlace::Start;
  const auto side = static_cast<float>(kCapSide * w);
  switch (code) {
    case 1: {
      const auto along = static_cast<float>(kArrowLength * w);
      // The strokes need room on the segment: with w = 2 they reach 16 pixels along, so a segment
      // of exactly 16 pixels gets no arrow.
      if (!(length > along)) return;
      // The arrow's point is at x; tip is where its two strokes end.
      const float tip = atStart ? x + along : x - along;
      Stroke(canvas, pen, x, 0, tip, side);
      Stroke(canvas, pen, x, 0, tip, -side);
      return;
    }
    case 2: {
      const int r = (atStart ? kStartCircleRadius : kEndCircleRadius) * w;
      // The arc takes a whole-pixel rectangle: for w = 2 an end cap at x = 40.4 has centre 40, r =
      // 6 and a square 12 pixels wide starting at 34.
      const int centre = static_cast<int>(std::lround(x));
      canvas.DrawArc(pen, TGPRect{centre - r, -r, 2 * r, 2 * r}, 0, kCircleSweep);
      return;
    }
    case 3: Stroke(canvas, pen, x, -side, x, side); return;
    case 4: Stroke(canvas, pen, x - side, -side, x + side, side); return;
    case 5: Stroke(canvas, pen, x + side, -side, x - side, side); return;
    default: return;
  }
}

void DrawLeaderSegment(drawing::Canvas& canvas, drawing::TCanvasPen pen, TGPPoint origin, double degrees,
                       float lengthPx, int w, int startCap, int endCap) {
  const TLeaderFrame frame(canvas, origin, degrees);
  canvas.DrawLine(pen, TGPPointF{0, 0}, TGPPointF{lengthPx, 0});
  // The pen is a copy, so the caller's dash style stays as it was.
  pen.DashStyle = drawing::TDashStyle::Solid;
  DrawLeaderCap(canvas, pen, startCap, TCapPlace::Start, 0, lengthPx, w);
  DrawLeaderCap(canvas, pen, endCap, TCapPlace::End, lengthPx, lengthPx, w);
}
