#pragma once
// Storeys and rooms laid out directly for tests that need a building with rooms: plan rectangles
// at given levels, with the outlines and areas the room queries read.

#include <memory>
#include <string>

#include "core/GeometryTypes.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Room.h"

namespace worldtest {

// The closed counter-clockwise rectangle (x0, y0)-(x1, y1) at height z.
inline TAXYZ Rectangle(double x0, double y0, double x1, double y1, double z) {
  return {MakeXYZ(x0, y0, z), MakeXYZ(x1, y0, z), MakeXYZ(x1, y1, z), MakeXYZ(x0, y1, z), MakeXYZ(x0, y0, z)};
}

// A storey of the body over the plan rectangle, rooms from z to z + height.
inline TFloor* AddStorey(TBody& body, double x0, double y0, double x1, double y1, double z, double height) {
  auto floor = std::make_unique<TFloor>(&body);
  floor->FloorHeight = height;
  floor->FloorBaseZ = z;
  floor->BoundBox = {MakeXYZ(x0, y0, z), MakeXYZ(x1, y1, z + height)};
  floor->OuterPerimeter = Rectangle(x0, y0, x1, y1, z);
  if (!body.Floors.empty()) {
    floor->DownFloor = body.Floors.back().get();
    body.Floors.back()->UpFloor = floor.get();
  }
  body.Floors.push_back(std::move(floor));
  return body.Floors.back().get();
}

// A room of the storey over the plan rectangle at the storey's room-floor level.
inline TRoom* AddRoom(TFloor& floor, double x0, double y0, double x1, double y1, const std::string& name) {
  auto room = std::make_unique<TRoom>(&floor);
  room->Name = name;
  room->Perimeter = Rectangle(x0, y0, x1, y1, floor.BoundBox[0].z);
  room->RoomSurface = (x1 - x0) * (y1 - y0);
  room->Centroid = MakeXYZ((x0 + x1) / 2, (y0 + y1) / 2, floor.BoundBox[0].z);
  return floor.AddRoom(std::move(room));
}

}  // namespace worldtest
