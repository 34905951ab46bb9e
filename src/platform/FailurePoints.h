#pragma once
// Named steps deep inside the model or a window where a test can make a pass throw, to show that
// the failure reaches its boundary (the command that tells it, the calculation that marks its
// point, the operation that restores the model, the window that tells what it could not show)
// instead of being lost on the way. The program arms none: while nothing is armed a step costs
// one relaxed atomic load.

#include <atomic>
#include <stdexcept>

namespace platform {

enum class TFailurePoint : unsigned {
  BodyReflection,        // one body's search for the faces a sound path reflects on
  WallReflection,        // one wall's reflection of a sound path
  ImageGroundTerm,       // the ground term of an image source's path
  CompositeOpening,      // a composite source made on one window or door of a room
  ReliefSurface,         // the flat surface a relief is given over the world's extent
  BodyFronts,            // the fronts of a body seen across a plane, for the daylight factor
  ReliefAreaEdit,        // an area edit of the relief (ground factor ring, iso-surface, slope)
  FacadeField,           // one facade or roof field of a building
  FieldDraping,          // one node of a field laid onto the relief
  PointInRoom,           // the room of a point asked of one body
  BodyOutline,           // a building's lower outline asked for its turning sense
  ReferenceRows,         // one row of the reference lists
  ReadWorldPreparation,  // the preparation of a world after its file was read
  MovedBodyRebuild,      // the rebuild of one body moved or turned with everything on it
  SceneWindowUpdate,     // a 3D scene window following what its world told it (a change, its closing)
  RoomsPreparation,      // the preparation of the rooms with sources before a point's calculation
  Count
};

// What an armed step throws.
class EFailurePoint : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace failure_points {
extern std::atomic<unsigned> armed;
// Counts the pass of an armed point and throws when its passes before failing are used up.
void Pass(TFailurePoint point);
}  // namespace failure_points

inline void FailurePoint(TFailurePoint point) {
  const unsigned bit = 1u << static_cast<unsigned>(point);
  if ((failure_points::armed.load(std::memory_order_relaxed) & bit) != 0) [[unlikely]]
    failure_points::Pass(point);
}

// For a test: while it stands, the point lets passesBefore passes through and throws at every
// later one. Arm and disarm outside the tasks of a run.
class TArmedFailurePoint {
 public:
  explicit TArmedFailurePoint(TFailurePoint point, int passesBefore = 0);
  ~TArmedFailurePoint();
  TArmedFailurePoint(const TArmedFailurePoint&) = delete;
  TArmedFailurePoint& operator=(const TArmedFailurePoint&) = delete;
  // How many times the point threw.
  int Failures() const;

 private:
  TFailurePoint point_;
};

}  // namespace platform
