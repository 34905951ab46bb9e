#pragma once
// A room of a storey: a prism over a closed plan outline at the storey's room-floor level with
// its clear height, its acoustic state, and the lists of the noise objects inside it. The storey
// owns its rooms; the lists of sources, calculation points and bodies hold references only, and
// the world's delete operations take a freed object out of them (TWorld::ForgetObjects).

#include <cstdint>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"
#include "core/WorldBasis.h"
#include "noise/model/AcousticProps.h"

class TFloor;
class TBody;
class TSoundObj;
class TMicrofObj;

// Calculation-point kinds a new room starts with: the room side and the outdoor side.
inline constexpr int kRoomDefaultFlatTip = 9;
inline constexpr int kRoomDefaultTerrTip = 1;

class TRoom : public TWorldBasis {
 public:
  // An empty room of the storey with the storey's height as its own; its air temperature and
  // humidity are the world's calculation parameters.
  explicit TRoom(TFloor* fParentFloor);
  ~TRoom() override;
  TRoom(const TRoom&) = delete;
  TRoom& operator=(const TRoom&) = delete;
  const char* ClassName() const override { return "TRoom"; }

  std::string Name;
  // Floor area, m².
  double RoomSurface = 0;
  std::uint8_t tip = 0;
  double RoSr = 0.5;
  // Clear height, m.
  double RoomHeight = 0;
  double avgRoomLength = 0;
  double avgRoomWidth = 0;
  // Mean of the outline's corner points; its z is the floor level.
  TXYZ Centroid;
  TXYZ CalcPoint;
  TFloor* ParentFloor = nullptr;
  // The outline at floor level, counter-clockwise and closed (last point = first).
  TAXYZ Perimeter;
  // The outline moved outwards by the walls' thickness, closed.
  TAXYZ OutPerimeter;
  TRoomSoundProps SoundProps;
  // Ordinary sources in the room.
  std::vector<TSoundObj*> Sounds;
  // Calculation points in the room.
  std::vector<TMicrofObj*> Microfs;
  // Composite sources leading out of the room, those of other rooms leading into it, and those
  // that bring outdoor sound into it.
  std::vector<TSoundObj*> ComplexSounds;
  std::vector<TSoundObj*> InSounds;
  std::vector<TSoundObj*> AirComplexSounds;
  // Child bodies of the building that lie in the room.
  std::vector<TBody*> Bodies;

  // Whether p lies inside the outline in plan (the outer outline with useOutPerimeter). A room
  // without an outline holds nothing.
  bool PointInRoom2D(const TXYZ& p, bool useOutPerimeter) const;
  // PointInRoom2D, and p.z from the floor level (z of the outline's first point) up to the floor
  // level + RoomHeight + HeightDelta, both ends included.
  bool PointInRoom(const TXYZ& p, bool useOutPerimeter, double HeightDelta) const;
};
