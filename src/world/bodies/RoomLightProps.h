#pragma once
// The catalogue of room types with their daylight-factor norms (the room categories of the
// daylight code): a room's lighting type is one of its rows. The catalogue is constant; the list
// the room-type dialog shows is rebuilt from it by FillRoomKategories on the UI thread.

#include <string>
#include <vector>

// The lighting type of a room, one catalogue row.
struct TRoomLightProps {
  // Room-type number, 1..84 (35 is not used).
  int RoomType = 0;
  // Index of the building kind, 0..8.
  int RoomKategory = 0;
  std::string RoomTypeName;
  // Height of the calculation point (the conventional working surface) above the floor, m.
  double PointHeight = 0;
  // Daylight-factor norms for top and for side lighting, %.
  double KEOup = 0;
  double KEObok = 0;
};

// A building kind of the catalogue with its room types in catalogue order.
struct TRoomKategory {
  int RoomKategory = 0;
  std::string RoomKategoryName;
  std::vector<TRoomLightProps> RoomTypes;
};

// Row 1 of the catalogue, the type of a new room: living rooms.
const TRoomLightProps& DefaultRoomLightProps();
// Row 7 of the catalogue: offices, whose calculation point lies 0.8 m above the floor.
const TRoomLightProps& DefaultOfficeRoomLightProps();

// The first catalogue row of that room type (kinds in index order, rows in order); the default
// living-room row for a number the catalogue does not hold.
TRoomLightProps FindRoomLightProps(int RoomType);

// The catalogue as the room-type dialog lists it: nine building kinds with their room types.
// Rebuilt from the constant catalogue by FillRoomKategories (UI thread only).
const std::vector<TRoomKategory>& RoomKategories();
void FillRoomKategories();
