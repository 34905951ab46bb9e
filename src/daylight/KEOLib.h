#pragma once
// The daylight catalogue of room types: every room carries a lighting type (the room categories
// of the daylight code) that fixes its daylight-factor norms and the height of its calculation
// point. The catalogue is a constant table of 83 room types in nine building kinds.

#include <string>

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

// Row 1 of the catalogue, the type of a new room: living rooms.
const TRoomLightProps& DefaultRoomLightProps();
// Row 7 of the catalogue: offices, whose calculation point lies 0.8 m above the floor.
const TRoomLightProps& DefaultOfficeRoomLightProps();

// The first catalogue row of that room type (kinds in index order, rows in order); the default
// living-room row for a number the catalogue does not hold.
TRoomLightProps FindRoomLightProps(int RoomType);
