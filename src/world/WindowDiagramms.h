#pragma once
// What the model asks of the world's insolation diagrams of windows and site points, which the
// insolation defines and casts (factors/InsolationLib.h, TInsolationManager): the bodies and the
// world keep each diagram with its window — relinked when a storey is rebuilt, freed with its
// window, and following the windows, rooms and bodies that move. The world reaches the list
// through TWorld::WindowDiagramms(); the model never calls the casts themselves.

#include <cstdint>

#include "core/GeometryTypes.h"

class TWorldBasis;
class TWorld;
class TGap;
class TRoom;

class IWindowDiagramms {
 public:
  virtual ~IWindowDiagramms() = default;

  virtual int DiagrammsCount() const = 0;
  // The diagram at the index, null when the index is out of range.
  virtual TWorldBasis* GetDiagramm(int Index) const = 0;
  // The window (an opening of a room wall) the diagram belongs to, none for a point on the site
  // or an object that is no diagram; and the window it is given instead (none holds it out of
  // its window's purge).
  virtual TWorldBasis* WindowOf(const TWorldBasis& diagram) const = 0;
  virtual void SetWindowOf(TWorldBasis& diagram, TWorldBasis* window) = 0;
  // Takes the diagram out of the list and frees it; false for one the list does not hold.
  virtual bool FreeDiagramm(const TWorldBasis* diagram) = 0;

  // The diagram's point follows its window moved by delta, and its rays are recast.
  virtual void FollowWindow(TWorldBasis& diagram, const TXYZ& delta) = 0;
  // The diagram's rays recast (its window turned or changed).
  virtual void RecastDiagramm(TWorldBasis& diagram) = 0;
  // Every diagram recast, in list order.
  virtual void RecastDiagramms() = 0;
  // The keyboard move of a selected diagram by the step s (shift for a site point): 0 down, 1 up,
  // 2 south, 4 west, 6 east, 8 north. A window's point slides up and down, along the wall (west
  // and east) and across it (south and north). False when the object is no insolation diagram.
  virtual bool ShiftDiagrammByKeys(TWorldBasis& object, std::uint8_t dir, double s, const TXYZ& shift) = 0;
};

// The world's diagrams following the windows that move (world/ArchitectInsolation.cpp); each does
// nothing while the world has no insolation manager.
// Every insolation diagram of the window, from the last to the first, follows the window moved by
// delta (its rays recast).
void ShiftDiagrammsOfGap(const TWorld& world, const TGap* gap, const TXYZ& delta);
// The same for the windows in the room's walls; recasting them after a turn.
void ShiftDiagrammsOfRoom(const TWorld& world, const TRoom* room, const TXYZ& shift);
void RecastDiagrammsOfRoom(const TWorld& world, const TRoom* room);
// Every insolation diagram recast.
void RecastDiagramms(const TWorld& world);
