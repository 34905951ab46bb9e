#pragma once
// Steps shared by the units of the building interior: deleting the composite sources that a room
// keeps for one of its elements, and sending elements that are about to be freed through the
// world's purge path.

#include <functional>
#include <vector>

class TWorld;
class TWorldBasis;
class TRoom;
class TSoundObj;
class TMicrofObj;

// Deletes through the world every composite source of the room's ComplexSounds, then of its
// AirComplexSounds, each list from the last entry to the first, for which the test holds.
void DeleteRoomComplexSounds(TRoom& room, const std::function<bool(const TSoundObj&)>& belongs);

// The world's purge path for objects about to be freed; nothing when there is no world.
void PurgeFromWorld(TWorld* world, const std::vector<const TWorldBasis*>& objects);

#include <optional>

#include "core/GeometryTypes.h"

// The distance by which the side of a ring from one point to the next moves, from the wall the
// side lies on; nothing when no wall is found for it.
using TSideWidth = std::function<std::optional<double>(const TXYZ& from, const TXYZ& to)>;

// A closed ring with every side moved sideways by the width of its wall (to its left, or to its
// right) and neighbouring moved sides joined where their lines cross (parallel sides: the node
// moved along the next side's normal). A side whose wall is not found takes the wall found at
// the node before; the ring is empty when the first node has none. The result is closed.
TAXYZ OffsetRingSides(const TAXYZ& ring, bool toLeft, const TSideWidth& sideWidth);

// Every insolation diagram of the world's windows that belongs to the opening `from` is handed to
// the opening `to` (a re-made copy of it), so that freeing `from` does not take the diagram along.
void RebindDiagrams(TWorld* world, const TWorldBasis* from, TWorldBasis* to);

// The sources and calculation points of rooms that are about to be replaced, taken out of the
// rooms' lists so that they outlive them; once the new rooms stand they find their room again.
struct TRoomContents {
  std::vector<TSoundObj*> Sounds;
  std::vector<TMicrofObj*> Microfs;

  void TakeFrom(TRoom& room);
  void Rehome() const;
};
