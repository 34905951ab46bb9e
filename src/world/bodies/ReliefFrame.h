#pragma once
// The relief's frame seen from outside the relief: whether it already stands where refitting it
// to the world's extent would move it.

#include <array>
#include <memory>

#include "core/GeometryTypes.h"

class TBody;

// The relief has its skirt, its upper and lower corners stand in plan exactly on the corners of
// the plan box (min, max), and the skirt's bottom is there: refitting the frame to that box
// would only round its border points again.
bool ReliefFrameStandsAt(const TBody& relief, const std::array<TXYZ, 2>& box);

// While a scope lives, ReliefFrameStandsAt finds the frame's corners of its relief once and then
// remembers them, instead of going over every vertex of the relief at each question: placing
// many houses in a row (an import) then costs on a fine relief what it costs on a coarse one.
// Open it only around code that changes the relief through SetReliefBounds and
// SetReliefBackSide, which forget what was remembered (placing houses, whose maker refits the
// frame only through SetReliefBounds); a question also looks again when the relief's vertex or
// face count or its box has changed. Scopes nest; the innermost one answers for its relief.
class TReliefFrameScope {
 public:
  explicit TReliefFrameScope(const TBody* relief);
  ~TReliefFrameScope();
  TReliefFrameScope(const TReliefFrameScope&) = delete;
  TReliefFrameScope& operator=(const TReliefFrameScope&) = delete;

  // What the scope remembers of its relief's frame (ReliefFrame.cpp).
  struct TMemo;
  // The innermost scope of this thread when it is about this relief; none otherwise.
  static TMemo* MemoOf(const TBody& relief);
  // The relief's frame changes: every scope of this thread about it looks again at its next
  // question.
  static void Forget(const TBody& relief);

 private:
  std::unique_ptr<TMemo> memo_;
  TReliefFrameScope* outer_ = nullptr;
};
