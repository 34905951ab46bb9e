#pragma once
// The frame of a surface import into a relief (TBody::ImportReliefSurface): what differs between
// the text mesh and the drawing imports is the source of the new faces, given by this interface.

#include <array>
#include <vector>

#include "core/GeometryTypes.h"

class TBody;
class TFace;

namespace platform {
class IFeedback;
}

class TReliefSurfaceSource {
 public:
  virtual ~TReliefSurfaceSource() = default;
  // The smallest box holding every point the import brings, in world coordinates.
  virtual std::array<TXYZ, 2> Box() const = 0;
  // Adds the new surface faces (kind 3) to the body, each made face appended to added, stepping
  // the feedback's progress with ReliefImportStep; false when the person stopped it.
  virtual bool AddFaces(TBody& body, std::vector<TFace*>& added, platform::IFeedback& feedback) = 0;
  // A drawing's stray triangles (no vertex shared with another face) are dropped.
  virtual bool DropsStrayTriangles() const { return false; }
  // The world's zero point moved by shift (a drawing keeps it as its displacement).
  virtual void ZeroPointShifted(const TXYZ& /*shift*/) {}
  // Puts back what ZeroPointShifted changed.
  virtual void ZeroPointRestored() {}
  // After a cancel or an error the body is still updated and selected (the text mesh import).
  virtual bool SelectsAfterFailure() const { return false; }
};

// The progress of item i (from 0): every tenth item moves the feedback's progress and lets the
// window events run through it; false once the person asked to stop.
bool ReliefImportStep(platform::IFeedback& feedback, int i);
