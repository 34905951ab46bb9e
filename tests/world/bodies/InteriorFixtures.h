#pragma once
// Buildings with storeys and rooms for the tests of the building interior.

#include <memory>
#include <string>
#include <vector>

#include "core/CommonFunctions.h"
#include "core/GeometryTypes.h"
#include "factors/InsolationLib.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/BodyGeometry.h"
#include "world/bodies/Floor.h"
#include "world/bodies/FloorGap.h"
#include "world/bodies/Gap.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/MeshIndex.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"

namespace interiortest {

// A closed rectangle outline, counter-clockwise unless clockwise is asked for.
inline TAXYZ Rect(double x0, double y0, double x1, double y1, double z = 0, bool clockwise = false) {
  TAXYZ ring{{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
  if (clockwise) ring = {{x0, y0, z}, {x0, y1, z}, {x1, y1, z}, {x1, y0, z}};
  ring.push_back(ring.front());
  return ring;
}

// A storey of the body set up by hand (no section of the mesh): room-floor level `level`, room
// height `height`, outline the given ring; appended on top of the body's storeys.
inline TFloor* AddPlainFloor(TBody& body, const TAXYZ& outline, double level, double height,
                             double baseDz = 0) {
  auto floor = std::make_unique<TFloor>(&body);
  TFloor* made = floor.get();
  made->FloorHeight = height;
  made->FloorBaseDz = baseDz;
  made->FloorBaseZ = level - baseDz - body.BoundBox[0].z;
  made->Name = std::to_string(body.Floors.size() + 1) + "-й этаж";
  if (!body.Floors.empty()) {
    made->DownFloor = body.Floors.back().get();
    body.Floors.back()->UpFloor = made;
  }
  body.Floors.push_back(std::move(floor));
  TMeshVertexIndex index(std::vector<TMyVertex*>{});
  for (const TXYZ& p : outline)
    made->DownBound.push_back(made->AddFloorVertex(TXYZ{p.x, p.y, level}, &index));
  made->SetBoundBox();
  return made;
}

inline TRoom* AddRoom(TFloor& floor, const TAXYZ& outline, const std::string& name, double height = 0) {
  floor.AddRoom(
      floor.NewRoom(outline, floor.RoomFloorLevel(), height > 0 ? height : floor.FloorHeight, name));
  return floor.Rooms.back().get();
}

// A world with one building of the plan rectangle and height given, standing at z 0; the
// building starts from the world's default records (facade walls 0.5 m, room walls 0.2 m).
struct BuildingWorld {
  explicit BuildingWorld(double x1 = 20, double y1 = 10, double height = 12) {
    world.MakeDefaultsCurrent();
    body = bodytest::AddBuilding(world, 0, 0, x1, y1, 0, height);
    world.ArrangeBodyBounds(body, true);  // the world's extent, and with it its MaxDist
  }
  TWorld world;
  TBody* body = nullptr;
};

// The room's wall from one plan point to another (none when the room has no such wall).
inline TRoomWall* WallAlong(const TRoom& room, const TXYZ& from, const TXYZ& to) {
  for (const auto& wall : room.RoomWalls) {
    if (SamePoint2D(wall->v1->pnt, from, 1e-6) && SamePoint2D(wall->v2->pnt, to, 1e-6)) return wall.get();
  }
  return nullptr;
}

inline TSoundObj* AddPointSound(TWorld& world, const TXYZ& p) {
  world.SoundCommander->Sounds.push_back(std::make_unique<TSoundObj>(&world));
  TSoundObj* sound = world.SoundCommander->Sounds.back().get();
  sound->SetPointGeometry(p);
  return sound;
}

inline TMicrofObj* AddMicrof(TWorld& world, const TXYZ& p) {
  world.SoundCommander->Microfs.push_back(std::make_unique<TMicrofObj>(&world));
  TMicrofObj* microf = world.SoundCommander->Microfs.back().get();
  microf->Coord = p;
  return microf;
}

// A composite source of the room standing on an element (the test sets the element links).
inline TSoundObj* AddComplexSound(TWorld& world, TRoom& room, const TXYZ& p) {
  TSoundObj* sound = AddPointSound(world, p);
  sound->isComplexSound = true;
  sound->ParentRoom = &room;
  room.ComplexSounds.push_back(sound);
  return sound;
}

inline TMeanSolarDiagramm* AddDiagram(TWorld& world, TGap* gap) {
  auto diagram = std::make_unique<TMeanSolarDiagramm>();
  diagram->GapObj = gap;
  return world.SolarManager->AddDiagramm(std::move(diagram));
}

inline int DiagramsOf(const TWorld& world, const TWorldBasis* gap) {
  int count = 0;
  for (int i = 0; i < world.SolarManager->DiagrammsCount(); ++i) {
    if (world.SolarManager->GetDiagramm(i)->GapObj == gap) ++count;
  }
  return count;
}

}  // namespace interiortest
