#pragma once
// A daylight sketch of one window for the sheet tests: the room, its window, the rays and the
// sheets of the plan and the section.

#include <memory>
#include <string>

#include "daylight/GapRays.h"
#include "views/drawings/GDIPPlot.h"
#include "world/bodies/InteriorFixtures.h"

namespace sketchtest {

using interiortest::Rect;

// A room of 5 × 6 m on a storey 3 m high; its wall from (0,0) to (5,0) faces south and holds a
// window 1.5 m wide 1 m from its start, 0.8 m above the floor. The calculation point stands on
// the wall's line 2 m from its start and 3 m from its end, the axis pointing south.
struct TWindowSketch {
  interiortest::BuildingWorld building{5, 6, 3};
  TRoom* room = nullptr;
  TGap* window = nullptr;
  TGapRays rays;

  TWindowSketch() {
    TFloor* floor = interiortest::AddPlainFloor(*building.body, Rect(0, 0, 5, 6), 0, 3);
    room = interiortest::AddRoom(*floor, Rect(0, 0, 5, 6), "Комната");
    TRoomWall* wall = interiortest::WallAlong(*room, TXYZ{0, 0, 0}, TXYZ{5, 0, 0});
    window = wall->MakeGap(1.5, 1.5, 1, 0.8);
    rays.Room = room;
    rays.Gap = window;
    TSector& s = rays.RaySector;
    s.BegPnt = {2, 0, 0.8};
    s.EndPnt = {2, -10, 0.8};
    for (TXYZ* p : {&s.LeftPnt, &s.RightPnt, &s.UpPnt, &s.DownPnt, &s.LeftGPnt, &s.RightGPnt, &s.LeftWndGPnt,
                    &s.RightWndGPnt, &s.Cpoint, &s.CLeftPnt, &s.CRightPnt})
      *p = s.BegPnt;
    s.dP = 6;
    s.Lt = 1;
    s.dLst = 0.5;
    s.Hrt = 0.8;
    s.Hpom = 3;
    s.Hpod = 0.8;
    s.Hwnd = 1.5;
    s.b0 = 1.5;
    s.dW = 5;
  }

  TSector OpposingFacade(const std::string& name, bool dead, int subSectors) const {
    TSector facade = rays.RaySector;
    facade.SecName = name;
    facade.SecIDXName = "1";
    facade.isDead = dead;
    facade.Azd = 12.3;
    facade.Lzd = 20;
    facade.Hp = 9;
    facade.Zmax = 9.8;
    facade.Cpoint = {2, -20, 0.8};
    facade.CLeftPnt = {-4, -20, 0.8};
    facade.CRightPnt = {8, -20, 0.8};
    facade.FrontLine = {TXYZ{-4, -20, 0.8}, TXYZ{8, -20, 0.8}};
    for (int k = 0; k < subSectors; ++k) {
      TSubSector part;
      part.SubSecName = "Часть " + std::to_string(k + 1);
      part.SubSecIDXName = std::to_string(k + 1);
      part.LeftPnt = {-1.0 + k, -20, 0.8};
      part.RightPnt = {0.0 + k, -20, 0.8};
      part.UpPnt = {2, -20, 5.0 + k};
      part.DownPnt = {2, -20, 2.0 + k};
      part.N1val = 1.26 + k;
      part.N2val = 2.76;
      facade.SubSectors.push_back(part);
    }
    TSubSector sky;
    sky.isSpace = true;
    facade.SubSectors.push_back(sky);
    return facade;
  }

  TSector Sky(const std::string& name, bool dead) const {
    TSector sky = rays.RaySector;
    sky.SecName = name;
    sky.SecIDXName = name;
    sky.isDead = dead;
    sky.AngleHeight = 35.26;
    sky.N1val = 3.5;
    sky.N2val = 4.5;
    sky.UpPnt = {2, -10, 8};
    return sky;
  }

  std::unique_ptr<TGDIPPlot> Sheet(bool plan) {
    auto plot = std::make_unique<TGDIPPlot>();
    plot->Init(96, rays, plan);
    plot->ParentWorld = &building.world;
    plot->SetPageWidth(900, 96);
    return plot;
  }
};

}  // namespace sketchtest
