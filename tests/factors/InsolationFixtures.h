#pragma once
// Worlds for the insolation tests: a building with a room whose window faces south, boxes and
// slabs standing in the sun's way, and diagrams entered into the world's manager.

#include <memory>
#include <string>

#include "factors/InsolationLib.h"
#include "world/bodies/InteriorFixtures.h"

namespace insolationtest {

using interiortest::AddPlainFloor;
using interiortest::AddRoom;
using interiortest::Rect;

// A box of a body kind standing on the plan rectangle from z0 to z0 + height.
inline TBody* AddBox(TWorld& world, double x0, double y0, double x1, double y1, double z0, double height,
                     std::uint8_t kind = kBodyBuilding) {
  TBody* body = bodytest::AddBuilding(world, x0, y0, x1, y1, z0, height);
  body->BodyTip = kind;
  return body;
}

// A prism building over a counter-clockwise plan outline.
inline TBody* AddPrism(TWorld& world, const TAXYZ& outline, double height) {
  auto body = std::make_unique<TBody>(kBodyBuilding);
  body->DownBound = outline;
  body->Body0Height = outline.front().z;
  body->BodyHeight = height;
  body->ReAddBodyFaces();
  TBody* added = world.AddBody(std::move(body), false);
  world.ArrangeBodyBounds(added, true);
  return added;
}

// The building rebuilt over another plan outline (counter-clockwise), with its bounds.
inline void Reshape(TWorld& world, TBody& body, const TAXYZ& outline) {
  body.DownVertsBound.clear();  // the rebuild would read the old outline from them
  body.DownBound = outline;
  body.ReAddBodyFaces();
  body.SetBoundBox(true);
  world.ArrangeBodyBounds(&body, true);
}

// A world with nothing in the sun's way, its bounds 1 km wide.
struct OpenWorld {
  OpenWorld() {
    world.BoundBox = {MakeXYZ(-500, -500, 0), MakeXYZ(500, 500, 100)};
    world.CalcLimits();
  }
  bodytest::RecordedMessages messages;
  TWorld world;
};

// A diagram entered into the world's manager with the manager's settings.
inline TMeanSolarDiagramm* AddDiagramm(TWorld& world, const TXYZ& point, TGap* gap = nullptr) {
  auto diagram = std::make_unique<TMeanSolarDiagramm>(point);
  diagram->GapObj = gap;
  world.SolarManager->AssignPropsToDiagramm(*diagram);
  return world.SolarManager->AddDiagramm(std::move(diagram));
}

// A building of 20 by 10 m and 12 m high on the origin with its facade walls of 0.5 m, a storey of
// 3 m from the ground and a room inside the facade walls. The room's south wall lies on the
// facade y = 0 (its outer face; offFacade gives it a wall of its own 0.8 m thick, whose outer face
// stands 0.3 m in front of the facade); its window is 1.5 m wide and high with a sill of 0.9 m:
// outer corners (2.2, 0) and (3.7, 0). The window block and its reveal are 0.2 m deep together,
// so the block's inner corners are (2.2, 0.2) and (3.7, 0.2).
struct SouthWindow {
  explicit SouthWindow(bool offFacade = false) {
    floor = AddPlainFloor(*building.body, Rect(0, 0, 20, 10), 0, 3);
    room = AddRoom(*floor, Rect(0.5, 0.5, 6, 9.5), "Комната");
    wall = room->RoomWalls.front().get();
    if (offFacade) {
      wall->Props.NoDefault = true;
      wall->Props.Width = 0.8;
    }
    window = wall->MakeGap(1.5, 1.5, 1.7, 0.9);
    SetBlockDepth(*window);
  }
  static void SetBlockDepth(TGap& gap) {
    gap.Props.BlockSize = 0.15;
    gap.Props.QuartaWidth = 0.05;
  }
  TWorld& world() { return building.world; }

  interiortest::BuildingWorld building;
  TFloor* floor = nullptr;
  TRoom* room = nullptr;
  TRoomWall* wall = nullptr;
  TGap* window = nullptr;
};

// A window 1.5 m wide and high (sill 0.9) in a room wall 0.2 m thick whose outer face is y 0 (x
// 2.2 to 3.7), looking into a loggia room (x 0.5 to 6, y -1.1 to 0) closed by the building's
// facade wall, whose outer face is y -1.6, with an opening from x 1.2 to 4.2 (sill 0.9, 1.2 high).
struct LoggiaWindow {
  LoggiaWindow() {
    TBody& body = *building.body;
    Reshape(building.world, body,
            {MakeXYZ(0, -1.6, 0), MakeXYZ(20, -1.6, 0), MakeXYZ(20, 10, 0), MakeXYZ(0, 10, 0)});
    floor = AddPlainFloor(body, Rect(0, -1.6, 20, 10), 0, 3);
    room = AddRoom(*floor, Rect(0.2, 0.2, 6, 9.8), "Комната");
    room->RoomWalls.front()->Props.Width = 0.2;
    window = room->RoomWalls.front()->MakeGap(1.5, 1.5, 2, 0.9);
    SouthWindow::SetBlockDepth(*window);
    loggia = AddRoom(*floor, Rect(0.5, -1.1, 6, 0), "Лоджия");
    opening = loggia->RoomWalls.front()->MakeGap(3, 1.2, 0.7, 0.9);
  }
  interiortest::BuildingWorld building{20, 10, 12};
  TFloor* floor = nullptr;
  TRoom* room = nullptr;
  TGap* window = nullptr;
  TRoom* loggia = nullptr;
  TGap* opening = nullptr;
};

}  // namespace insolationtest
